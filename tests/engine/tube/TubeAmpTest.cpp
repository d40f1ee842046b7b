/*
 * Checks the tube amp's setup and behaviour. Preparing puts the preamp and both power stages at
 * the base rate times the oversampling factor. applySettings copies only the active tube
 * definitions and the power tube into the stages. Further tests cover the presence high-pass and
 * its boost, silence at master zero, block processing with no heap allocation, and clearHistories
 * returning a spoilt engine to the output of a fresh one. Each test builds its own amp with
 * prepare, which does not apply settings; the tests call applySettings themselves.
 */
#include "engine/tube/TubeAmp.h"
#include "engine/tube/TubeTable.h"

#include "engine/AudioThreadAllocations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    constexpr double twoPi = 6.283185307179586;


    // Three active tubes; the fourth definition is listed but lies beyond amountOfPreampTubes, so
    // its values must never reach stage 3.
    TubeAmpSettings threeTubeAmp()
    {
        TubeAmpSettings s;
        s.inputType = 2;
        s.pellorDrive = 0.6;
        s.pellorPresence = 0.5;
        s.amountOfPreampTubes = 3;
        s.preampTubes = { TubeStageSettings { 300.0, 1500.0, 1.5, 100000.0, 60.0, 2 },
                          TubeStageSettings { 310.0, 1600.0, 1.6, 150000.0, 0.0, 5 },
                          TubeStageSettings { 320.0, 1700.0, 1.7, 220000.0, 90.0, 9 },
                          TubeStageSettings { 999.0, 9.0, 9.0, 9.0, 9.0, 11 } };
        s.powerTube = TubeStageSettings { 450.0, 250.0, 20.0, 3000.0, 200.0, 13 };
        return s;
    }

    // Applies no settings, so right after it the stages hold their defaults. With the defaults the
    // preamp and power section run at 48000 × 4 = 192000.
    void prepare (TubeAmp& amp, int rate = 48000, int factor = 4)
    {
        amp.setSampleRate (rate);
        amp.setMaximumBlockSize (128);
        amp.setOversampling (factor);
        amp.reset();
        amp.setNumChannels (1);
    }

    std::vector<double> guitarBlock (int block, int size = 128)
    {
        std::vector<double> d;

        for (int i = 0; i < size; ++i)
        {
            // Time comes from the absolute sample index, so consecutive blocks join into one
            // continuous signal.
            const auto t = (block * size + i) / 48000.0;
            d.push_back (0.5 * std::sin (twoPi * 110.0 * t) + 0.3 * std::sin (twoPi * 330.0 * t));
        }

        return d;
    }
}

TEST (TubeAmp, PrepareSetsThePowerSectionForTheOversampledRate)
{
    TubeAmp amp;
    prepare (amp);

    // 48000 at factor 4 gives 192000 for the preamp as well as for the power stages below.
    EXPECT_EQ (amp.preamp.sampleRate, 192000);
    OnePoleFilter feedback, output, presence;
    feedback.makeLowPass (338.0, 192000);
    output.makeHighPass (10.0, 192000);
    presence.makeHighPass (20000.0, 192000);

    for (const auto* s : { &amp.powerStageA, &amp.powerStageB })
    {
        EXPECT_EQ (s->sampleRate, 192000);
        // These are the power stages' own values before any settings are applied; applySettings
        // later replaces them from the power tube definition.
        EXPECT_EQ (s->rk, 1.0);
        EXPECT_EQ (s->vPlus, 468.0);
        EXPECT_EQ (s->rp, 3400.0);
        EXPECT_EQ (s->vk0, 0.0);
        EXPECT_EQ (s->outputHighPassHz, 10);
        EXPECT_EQ (s->outputHighPass.a1, output.a1);
        EXPECT_EQ (s->feedbackLowPass.a1, feedback.a1);
        EXPECT_FALSE (s->feedbackOff);
    }

    // The presence filter is also designed at the oversampled rate, here with a 20000 Hz cutoff
    // before settings.
    EXPECT_EQ (amp.presenceHighPass.a1, presence.a1);
}

TEST (TubeAmp, ApplySettingsTakesTheWholeDefinition)
{
    TubeAmp amp;
    prepare (amp);
    const auto settings = threeTubeAmp();
    amp.applySettings (settings);

    // Stage 0 ends with the last listed tube's table; the others keep table 0.
    EXPECT_EQ (amp.preamp.stages[0].tubeType, 9);
    // The table stores its cutoff as a float; the stage holds it widened to double.
    EXPECT_EQ (amp.preamp.stages[0].inputLowPassHz, static_cast<double> (TubeTable::tables[9].inputLowPassHz));

    for (size_t i = 1; i < 4; ++i)
    {
        EXPECT_EQ (amp.preamp.stages[i].tubeType, 0);
        // Stages that no active tube touched keep table 0 and a 1000 Hz input low-pass.
        EXPECT_EQ (amp.preamp.stages[i].inputLowPassHz, 1000.0);
    }

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        const auto& s = amp.preamp.stages[i];
        EXPECT_EQ (s.vPlus, settings.preampTubes[i].vPlus);
        EXPECT_EQ (s.rk, settings.preampTubes[i].rk);
        EXPECT_EQ (s.vk0, settings.preampTubes[i].vk0);
        EXPECT_EQ (s.rp, settings.preampTubes[i].rp);
        // The second tube has lowPassFbk 0.0, so its stage runs with feedback off; the other two
        // keep feedback.
        EXPECT_EQ (s.feedbackOff, settings.preampTubes[i].lowPassFbk <= 0.0);
    }

    EXPECT_EQ (amp.preamp.stages[3].vPlus, 348.0);  // not listed, keeps its own
    EXPECT_EQ (amp.preamp.numActiveStages, 3);
    EXPECT_EQ (amp.preamp.drive, 0.6);
    const auto& inputFilter = amp.preamp.getInputFilter();
    EXPECT_EQ (typeid (inputFilter), typeid (InputFilterMarshall));
    // Input type 2 selects the Marshall input filter, and its frequency follows the drive of 0.6.
    EXPECT_EQ (inputFilter.frequency, InputFilterMarshall::frequencyFor (0.6));

    for (const auto* s : { &amp.powerStageA, &amp.powerStageB })
    {
        EXPECT_EQ (s->tubeType, 13);
        EXPECT_EQ (s->inputLowPassHz, static_cast<double> (TubeTable::tables[13].inputLowPassHz));
        EXPECT_EQ (s->vPlus, 450.0);
        EXPECT_EQ (s->rk, 250.0);
        EXPECT_EQ (s->vk0, 20.0);
        EXPECT_EQ (s->rp, 3000.0);
        // The power stages keep a 10 Hz output high-pass whatever the power tube definition says.
        EXPECT_EQ (s->outputHighPassHz, 10);
    }
}

TEST (TubeAmp, DefinitionWithoutPreampTubesLeavesTheStages)
{
    TubeAmp amp;
    prepare (amp);
    amp.applySettings (threeTubeAmp());

    auto none = threeTubeAmp();
    none.amountOfPreampTubes = 0;
    amp.applySettings (none);

    // With zero tubes the stage count drops to 0, but each stage keeps the values the earlier
    // settings gave it.
    EXPECT_EQ (amp.preamp.numActiveStages, 0);
    EXPECT_EQ (amp.preamp.stages[0].tubeType, 9);
    EXPECT_EQ (amp.preamp.stages[2].vPlus, 320.0);
}

TEST (TubeAmp, PresenceCutoffFollowsTheDefinition)
{
    struct Case { double presence, hz; };

    // The cases fit hz = 20720 − 20000 × presence: 0.5 gives 10720, 0 gives 20720 and 1 gives 720.
    for (const auto c : { Case { 0.5, 10720.0 }, Case { 0.0, 20720.0 }, Case { 1.0, 720.0 } })
    {
        TubeAmp amp;
        prepare (amp);
        auto s = threeTubeAmp();
        s.pellorPresence = c.presence;
        amp.applySettings (s);

        OnePoleFilter expected;
        expected.makeHighPass (c.hz, 192000);
        EXPECT_EQ (amp.presenceHz, c.hz);
        EXPECT_EQ (amp.presenceHighPass.a1, expected.a1);
    }
}

TEST (TubeAmp, PresenceBoostApproachesTwoAndAHalfAboveTheCutoff)
{
    struct Case { double frequency, gain, tolerance; };

    for (const auto c : { Case { 20000.0, 2.5, 0.05 }, Case { 20.0, 1.0, 0.01 } })
    {
        TubeAmp amp;
        prepare (amp);
        auto s = threeTubeAmp();
        s.pellorPresence = 1.0;  // 720 Hz
        amp.applySettings (s);

        double peak = 0.0;

        // One second at 192000; only the second half is measured, so the filter's start-up
        // transient is left out.
        for (int i = 0; i < 192000; ++i)
        {
            const auto y = amp.boostPresence (std::sin (twoPi * c.frequency * i / 192000.0));

            if (i >= 96000)
                peak = std::max (peak, std::abs (y));
        }

        // At 20 kHz, far above the 720 Hz cutoff, the peak gain nears 2.5; at 20 Hz, far below it,
        // the peak stays near 1.0.
        EXPECT_NEAR (peak, c.gain, c.tolerance) << c.frequency;
    }
}

TEST (TubeAmp, MasterZeroSettlesAtZero)
{
    TubeAmp amp;
    prepare (amp);
    amp.applySettings (threeTubeAmp());
    amp.master = 0.0;

    double lastPeak = 1.0;

    // 750 × 128 = 96000 samples, 2 s at 48000.
    for (int block = 0; block < 750; ++block)  // 2 s
    {
        auto data = guitarBlock (block);
        amp.process (data.data(), 128);
        // Reset each block, so only the last block's peak is tested: the output must have decayed
        // by the end of the 2 s.
        lastPeak = 0.0;

        for (auto v : data)
            lastPeak = std::max (lastPeak, std::abs (v));
    }

    EXPECT_LT (lastPeak, 1.0e-6);
}

TEST (TubeAmp, ProcessesWithoutAllocating)
{
    TubeAmp amp;
    prepare (amp);
    const auto settings = threeTubeAmp();
    amp.applySettings (settings);
    amp.master = 0.5;

    std::vector<std::vector<double>> blocks;

    // The input blocks are built before the allocation counter exists, so their own allocations
    // are not counted.
    for (int block = 0; block < 100; ++block)
        blocks.push_back (guitarBlock (block));

    double energy = 0.0;
    const ScopedAllocationCount allocations;

    for (size_t block = 0; block < blocks.size(); ++block)
    {
        // Re-applying settings halfway through must not allocate either.
        if (block == 50)
            amp.applySettings (settings);

        amp.process (blocks[block].data(), 128);

        for (auto v : blocks[block])
            energy += v * v;
    }

    EXPECT_EQ (allocations.getCount(), 0u);
    EXPECT_TRUE (std::isfinite (energy));
    // A finite, nonzero energy shows that the amp produced sound, so a zero allocation count
    // cannot come from skipping the work.
    EXPECT_GT (energy, 0.0);
}

TEST (TubeAmp, ClearedHistoriesSoundExactlyLikeAFreshEngine)
{
    // Every filter, stage and anti-alias history of the chain, with and
    // without oversampling: after a block that left them not-a-number.
    for (auto factor : { 4, 1 })
    {
        TubeAmp spoilt, fresh;
        for (auto* amp : { &spoilt, &fresh })
        {
            prepare (*amp, 48000, factor);
            amp->applySettings (threeTubeAmp());
        }

        auto block = guitarBlock (0);
        spoilt.process (block.data(), (int) block.size());
        block = guitarBlock (1);
        // A NaN at sample 5 spreads into the histories of every filter and stage it passes.
        block[5] = std::nan ("");
        spoilt.process (block.data(), (int) block.size());

        // Must reset every history; otherwise the NaN or the earlier signal would show in the next
        // block and the exact comparison would fail.
        spoilt.clearHistories();

        auto a = guitarBlock (2), b = guitarBlock (2);
        spoilt.process (a.data(), (int) a.size());
        fresh.process (b.data(), (int) b.size());
        // fresh never saw blocks 0 and 1, so equality means nothing from them survives the clear.
        EXPECT_EQ (a, b) << "factor " << factor;
    }
}
