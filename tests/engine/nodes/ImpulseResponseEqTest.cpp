/*
 * Checks two impulse-response EQ nodes against hand-computed outputs. BandFixture writes a bass
 * band's low and high responses as single-unit WAV files, gives the band gain 6 and realistic gain
 * 1, and points the node's band knob at an atomic that the tests move between blocks. The EqBand
 * tests trace the knob's blend, the gain used before any settings arrive, a partial settings
 * update and the idle path's history. The PostAmpEq tests check the response name chosen from the
 * amp's name and how the master knob mixes the dry block with the convolution.
 */
#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/ImpulseResponseEq.h"

using namespace NodeTestSupport;

namespace
{
    // A bass band whose low response is a unit at lag 0 and whose high one a unit at lag 2.
    struct BandFixture
    {
        BandFixture()
        {
            auto& band = amp->internalAmpSettings.eq[0];
            band.lowIrFileName = folder.write ("low.wav", unitAt (0, calibrationRate)).getFullPathName();
            band.highIrFileName = folder.write ("high.wav", unitAt (2, calibrationRate)).getFullPathName();
            band.gain = 6.0f;
            band.realisticGain = 1.0f;

            // The node keeps only a pointer to knob; members are destroyed in reverse order, so
            // node goes before knob.
            node.bandParameter = &knob;
        }

        TempFolder folder;
        std::shared_ptr<SoundSettings> amp = makeAmp();
        std::atomic<float> knob { 0.5f };
        // 6.5 is the gain the node uses before setSoundSettings, as the second EqBand test shows.
        EQWithIR node { amp, 6.5f, 0 };
    };

    // Values at the same lag add, so { 0, wet } and { 0, 0.5 } give one sample holding wet plus
    // dry.
    std::vector<float> expectedUnits (std::initializer_list<std::pair<int, float>> units)
    {
        std::vector<float> v ((size_t) blockSize, 0.0f);

        for (auto [lag, value] : units)
            v[(size_t) lag] += value;

        return v;
    }

    void expectNear (const std::vector<float>& actual, const std::vector<float>& expected)
    {
        // An ASSERT stops the helper on a size mismatch before the loop could read past expected;
        // the streamed index names the failing sample.
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR (actual[i], expected[i], 1.0e-5f) << i;
    }
}

TEST (EqBand, BlendsFromTheLowResponseThroughDryToTheHighResponse)
{
    // out = |2p - 1| (p * realisticGain + gain) conv (x) + (1 - |2p - 1|) x
    struct Case { float knob; std::vector<float> expected; };

    // Worked case: at knob 0.25, |2p - 1| is 0.5 and 0.25 * 1 + 6 is 6.25, so the low response at
    // lag 0 gives 0.5 * 6.25 units plus 0.5 dry. At 0.5 the wet weight is 0 and the impulse passes
    // unchanged. At 1 the high response at lag 2 carries 1 * 1 + 6 = 7.
    const Case cases[] = {
        { 0.0f,  expectedUnits ({ { 0, 6.0f * normalisedUnit } }) },
        { 0.25f, expectedUnits ({ { 0, 0.5f * 6.25f * normalisedUnit }, { 0, 0.5f } }) },
        { 0.5f,  expectedUnits ({ { 0, 1.0f } }) },
        { 0.75f, expectedUnits ({ { 2, 0.5f * 6.75f * normalisedUnit }, { 0, 0.5f } }) },
        { 1.0f,  expectedUnits ({ { 2, 7.0f * normalisedUnit } }) },
    };

    BandFixture f;
    // Without this call the node would keep the 6.5 it was built with instead of the band's 6.
    f.node.setSoundSettings (f.amp);
    prepare (f.node, calibrationRate);

    for (const auto& c : cases)
    {
        f.knob = c.knob;
        SCOPED_TRACE (c.knob);
        expectNear (samples (process (f.node, impulse())), c.expected);
    }
}

TEST (EqBand, UsesTheBuildersGainUntilTheFirstDefinitionArrives)
{
    BandFixture f;
    // At knob 0 the term p * realisticGain vanishes, so the expected 6.5 units come from the
    // constructor's gain alone; there is no setSoundSettings call here.
    f.knob = 0.0f;
    prepare (f.node, calibrationRate);
    expectNear (samples (process (f.node, impulse())), expectedUnits ({ { 0, 6.5f * normalisedUnit } }));
}

TEST (EqBand, ANewAmpWithoutALowNameKeepsThePreviousLowResponse)
{
    BandFixture f;
    f.node.setSoundSettings (f.amp);
    prepare (f.node, calibrationRate);

    // The new band names only a high response, at lag 4 with gain 3; its low name stays empty.
    auto next = makeAmp();
    auto& band = next->internalAmpSettings.eq[0];
    band.highIrFileName = f.folder.write ("high2.wav", unitAt (4, calibrationRate)).getFullPathName();
    band.gain = 3.0f;
    band.realisticGain = 1.0f;
    f.node.setSoundSettings (next);

    f.knob = 1.0f;
    // At knob 1 the factor is 1 * 1 + 3 = 4; the lag-4 response is awaited over blocks rather than
    // expected in the first one.
    const auto high = processUntil (f.node, [] (const auto& b) { return isScaledUnitAt (b, 4, 4.0f * normalisedUnit); });
    EXPECT_TRUE (isScaledUnitAt (high, 4, 4.0f * normalisedUnit));

    f.knob = 0.0f;
    // The low path still gives the fixture's old lag-0 response, now scaled by the new gain: 0 * 1
    // + 3 = 3.
    EXPECT_TRUE (isScaledUnitAt (process (f.node, impulse()), 0, 3.0f * normalisedUnit));
    EXPECT_EQ (f.node.getGainsInUse().gain, 3.0f);
}

TEST (EqBand, TheIdleConvolutionKeepsItsStateUntilTheKnobComesBack)
{
    // A high response longer than a block: its tail shows whether the history survived.
    BandFixture f;
    // With units at 0 and at blockSize + 10, an impulse in one block puts the second unit at index
    // 10 of the next high-path block.
    std::vector<float> twoUnits ((size_t) blockSize + 40, 0.0f);
    twoUnits[0] = 1.0f;
    twoUnits[(size_t) blockSize + 10] = 1.0f;
    f.amp->internalAmpSettings.eq[0].highIrFileName = f.folder.write ("long.wav", makeWav (twoUnits, calibrationRate)).getFullPathName();
    f.node.setSoundSettings (f.amp);
    prepare (f.node, calibrationRate);

    f.knob = 1.0f;
    process (f.node, impulse());                        // the late unit falls into the next block of the high path
    f.knob = 0.0f;
    process (f.node, makeBlock ({}));                   // the low path runs meanwhile
    f.knob = 1.0f;

    const auto tail = process (f.node, makeBlock ({}));
    // The factor of 7 at knob 1 is divided by sqrt 2 because the two-unit response is normalised.
    // Had the high path run on the silent block, or been cleared, this tail would not be in this
    // block.
    EXPECT_NEAR (tail.getSample (0, 10), 7.0f * normalisedUnit / std::sqrt (2.0f), 1.0e-5f);
}

//==============================================================================
namespace
{
    struct PostAmpFixture
    {
        explicit PostAmpFixture (const juce::String& ampName)
            : amp (makeAmp (ampName))
        {
            node = Torva800PreAndPostAmpEq::create (amp, 1, 0.0f);
            // The node reads master through this pointer; node is declared last, so it is
            // destroyed before master.
            node->masterParameter = &master;
            node->setSoundSettings (amp);
            prepare (*node, calibrationRate, n);
        }

        // One block length, used both for preparation and for every processed impulse.
        static constexpr int n = 2048;
        std::shared_ptr<SoundSettings> amp;
        std::atomic<float> master { 0.5f };
        std::unique_ptr<Torva800PreAndPostAmpEq> node;
    };
}

TEST (PostAmpEq, NamesItsResponseByTheFactoryAmpsName)
{
    EXPECT_EQ (PostAmpFixture ("Kestrel 50").node->getIrName(), "memory:kstrlPost0");
    EXPECT_EQ (PostAmpFixture ("Raven Lead").node->getIrName(), "memory:ravenPost3");
    // The name lookup is case-sensitive: the lowercase name finds nothing and gives an empty name.
    EXPECT_EQ (PostAmpFixture ("raven lead").node->getIrName(), "");
    // Index 0, passed to the constructor, names the preamp response instead of a post-amp one.
    EXPECT_EQ (Torva800PreAndPostAmpEq (makeAmp ("Kestrel 50"), 0, 0.0f).getIrName(), "memory:torva800_preamp_10.wav");
}

TEST (PostAmpEq, PassesTheBlockUpToHalfMasterThenFadesInTenTimesMasterOfTheConvolution)
{
    PostAmpFixture f ("Kestrel 50");

    ReferenceConvolution reference ("kstrlPost0", calibrationRate, PostAmpFixture::n);
    const auto convolved = reference.process (impulse (PostAmpFixture::n));

    // Master up to 0.5 leaves the impulse untouched, sample for sample.
    for (float master : { 0.0f, 0.5f })
    {
        f.master = master;
        const auto in = impulse (PostAmpFixture::n);
        EXPECT_EQ (samples (process (*f.node, in)), samples (in)) << master;
    }

    struct Case { float master, wet, dry; };

    // At 0.75 the wet share is (0.75 - 0.5) * 2 = 0.5, with gain 10 * 0.75 = 7.5, which leaves 0.5
    // dry. At 1 the share is 1 and the gain 10, with no dry signal.
    for (auto c : { Case { 0.75f, 0.5f * 7.5f, 0.5f }, Case { 1.0f, 10.0f, 0.0f } })
    {
        // A fresh fixture for each case keeps earlier blocks' convolution history out of the
        // comparison.
        PostAmpFixture g ("Kestrel 50");
        g.master = c.master;
        const auto out = process (*g.node, impulse (PostAmpFixture::n));

        for (int i = 0; i < PostAmpFixture::n; ++i)
            ASSERT_NEAR (out.getSample (0, i), c.wet * convolved.getSample (0, i) + (i == 0 ? c.dry : 0.0f), 1.0e-5f)
                << c.master << " at " << i;
    }
}
