/*
 * Checks PreampTubeChain's default stages, how numActiveStages limits the stages that run and
 * halves the result, and which input filter createInputFilter makes for each input type. It also
 * checks that a new filter starts with empty history, and what setSampleRate changes. The chain's
 * drive becomes the new filter's value: with drive 0.5, the guitar kit gets 1450 Hz and Fender
 * gets 0.25, as in the input-filter table.
 */
#include "engine/tube/PreampTubeChain.h"

#include "engine/AudioThreadAllocations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
    double guitar (int i)
    {
        return 0.4 * std::sin (0.013 * i) + 0.2 * std::sin (0.071 * i);
    }

    // The order matters: the filter is created last, so it takes the rate and drive set just
    // before.
    void prepare (PreampTubeChain& chain, int inputType, double drive)
    {
        chain.setSampleRate (192000);
        chain.drive = drive;
        chain.createInputFilter (inputType);
    }
}

TEST (PreampTubeChain, ConstructionValues)
{
    struct Row { double vPlus, rk, vk0, rp; bool feedbackOff; };
    // Default stage values. The fourth has feedback off, rk 100000 and rp 1, and its feedback
    // filter is not compared below.
    const Row rows[] = {
        { 334.0, 2700.0,   2.2,  100000.0, false },
        { 334.0, 820.0,    3.3,  100000.0, false },
        { 348.0, 820.0,    1.2,  100000.0, false },
        { 348.0, 100000.0, 3.82, 1.0,      true },
    };

    PreampTubeChain chain;
    OnePoleFilter feedback, output;
    // Compared with filters made at 44100 Hz, since no rate has been set on a new chain yet.
    feedback.makeLowPass (86.0, 44100);
    output.makeHighPass (30.0, 44100);

    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const auto& s = chain.stages[i];
        EXPECT_EQ (s.vPlus, rows[i].vPlus);
        EXPECT_EQ (s.rk, rows[i].rk);
        EXPECT_EQ (s.vk0, rows[i].vk0);
        EXPECT_EQ (s.rp, rows[i].rp);
        EXPECT_EQ (s.feedbackOff, rows[i].feedbackOff);
        EXPECT_EQ (s.outputHighPassHz, 30);
        EXPECT_EQ (s.outputHighPass.a1, output.a1);
        EXPECT_EQ (s.tubeType, 0);
        EXPECT_EQ (s.inputLowPassHz, 1000.0);

        if (! rows[i].feedbackOff)
        {
            EXPECT_EQ (s.feedbackLowPass.a1, feedback.a1);
        }
    }

    EXPECT_EQ (chain.numActiveStages, 3);
    EXPECT_EQ (chain.drive, 1.0);
}

TEST (PreampTubeChain, HalvesTheLastActiveStage)
{
    // numActiveStages -> stages that run after the input filter.
    const std::array<std::pair<int, int>, 7> cases { { { -1, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 4 }, { 6, 4 } } };

    for (const auto& [active, running] : cases)
    {
        SCOPED_TRACE (active);
        PreampTubeChain chain;
        // Fender at drive 1 has gain 1, so the reference stages can be fed the raw input for an
        // exact match.
        prepare (chain, 1, 1.0);  // Fender at full drive: gain 1
        chain.numActiveStages = active;
        // The copy is taken before processing, so both start from the same stage histories.
        auto reference = chain.stages;

        for (int i = 0; i < 2000; ++i)
        {
            auto q = reference[0].processSample (guitar (i));

            for (int k = 1; k < running; ++k)
                q = reference[static_cast<size_t> (k)].processSample (q);

            // The chain output must be exactly half of what the running stages give.
            ASSERT_EQ (chain.processSample (guitar (i)), 0.5 * q) << i;
        }
    }
}

TEST (PreampTubeChain, SilentInputFilterCutsOffTheFirstStage)
{
    PreampTubeChain driven, silent;
    // Fender at drive 0 has gain 0, so the first stage sees zero whatever is played.
    prepare (driven, 1, 0.0);
    prepare (silent, 1, 0.0);

    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (driven.processSample (guitar (i)), silent.processSample (0.0)) << i;
}

TEST (PreampTubeChain, CreatesTheFilterOfTheInputType)
{
    struct Case { int type; const std::type_info& filter; };
    // Types 1, 2 and 3 select Fender, Marshall and Mesa; any other type, such as 0, 4 or -1, falls
    // back to the guitar kit.
    const Case cases[] = {
        { 1, typeid (InputFilterFender) }, { 2, typeid (InputFilterMarshall) }, { 3, typeid (InputFilterMesa) },
        { 0, typeid (InputFilterGuitarKit) }, { 4, typeid (InputFilterGuitarKit) }, { -1, typeid (InputFilterGuitarKit) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        PreampTubeChain chain;
        prepare (chain, c.type, 0.5);
        auto& f = chain.getInputFilter();
        EXPECT_EQ (typeid (f), c.filter);
        EXPECT_EQ (f.sampleRate, 192000);

        if (c.filter == typeid (InputFilterGuitarKit))
        {
            EXPECT_EQ (f.frequency, 1450.0);
        }
        else if (c.filter == typeid (InputFilterFender))
        {
            EXPECT_EQ (f.value, 0.25);
        }
        else
        {
            EXPECT_NE (f.frequency, 0.0);
        }
    }
}

TEST (PreampTubeChain, NewFilterStartsWithFreshHistory)
{
    PreampTubeChain chain;
    prepare (chain, 2, 0.4);

    for (int i = 0; i < 500; ++i)
    {
        auto s = guitar (i);
        chain.getInputFilter().processSample (s);
    }

    // Re-creating a filter of the same type must drop the 500 samples of history built up above.
    chain.createInputFilter (2);

    InputFilterMarshall fresh;
    fresh.sampleRate = 192000;
    fresh.setValue (0.4);

    for (int i = 0; i < 100; ++i)
    {
        auto a = guitar (i), b = guitar (i);
        chain.getInputFilter().processSample (a);
        fresh.processSample (b);
        ASSERT_EQ (a, b) << i;
    }
}

TEST (PreampTubeChain, RateChangeLeavesFilterCoefficientsForTheNextValue)
{
    PreampTubeChain chain;
    prepare (chain, 0, 0.5);
    const auto before = dynamic_cast<InputFilterGuitarKit&> (chain.getInputFilter()).highPass.a1;

    // The filter takes the new rate but keeps its coefficients until its value is set again. The
    // stages' 1000 Hz input low-pass, however, is recomputed at once.
    chain.setSampleRate (96000);
    auto& f = dynamic_cast<InputFilterGuitarKit&> (chain.getInputFilter());
    EXPECT_EQ (f.sampleRate, 96000);
    EXPECT_EQ (f.highPass.a1, before);

    OnePoleFilter stageInput;
    stageInput.makeLowPass (1000.0, 96000);

    for (const auto& s : chain.stages)
        EXPECT_EQ (s.inputLowPass.a1, stageInput.a1);
}

TEST (PreampTubeChain, ReplacingFiltersAllocatesNothing)
{
    PreampTubeChain chain;
    chain.setSampleRate (192000);
    // No availability check here, so a zero count is expected unconditionally.
    const ScopedAllocationCount allocations;

    for (int i = 0; i < 1000; ++i)
    {
        // Cycles through types 0 to 4, processing a sample between replacements.
        chain.createInputFilter (i % 5);
        chain.processSample (0.1);
    }

    EXPECT_EQ (allocations.getCount(), 0u);
}
