/*
 * Tests AmpProcessor, built on a SoundSettings amp with its drive and master knobs bound to
 * fixture atomics. It covers how drive and master combine into the engine's master gain, how the
 * rate sets oversampling, and how new settings arrive at the next block. It also covers the mute
 * that follows preparation and each hand-over. The node stays silent for its mute length in
 * samples, then ramps in over one block and becomes idle; tests count blocks and compare against a
 * twin node fed alike.
 */
#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/AmpProcessor.h"

using namespace NodeTestSupport;

namespace
{
    // An amp node with its two parameters.
    struct AmpFixture
    {
        // The parameter pointers are set here, but preparation is left to each test, so a test can
        // pick its own rate and block size.
        explicit AmpFixture (std::shared_ptr<SoundSettings> amp = makeAmp())
            : node (amp)
        {
            node.driveParameter = &drive;
            node.masterParameter = &master;
        }

        juce::AudioBuffer<float> run (juce::AudioBuffer<float> block)
        {
            return process (node, std::move (block));
        }

        static juce::AudioBuffer<float> sine (int numSamples = blockSize)
        {
            juce::AudioBuffer<float> block (1, numSamples);

            for (int i = 0; i < numSamples; ++i)
                block.setSample (0, i, 0.3f * std::sin (0.05f * (float) i));

            return block;
        }

        std::atomic<float> drive { 0.5f }, master { 0.5f };
        AmpProcessor node;
    };

    bool isSilent (const juce::AudioBuffer<float>& block)
    {
        // Silence means an exact zero in every sample.
        return block.getMagnitude (0, block.getNumSamples()) == 0.0f;
    }
}

TEST (AmpNode, InterpolatesTheMasterCurveSegmentBySegment)
{
    auto amp = makeAmp();
    auto& s = amp->internalAmpSettings;
    s.masterMultiplierOff = 0.0f;
    s.masterMultiplier025 = 2.0f;
    s.masterMultiplier050 = 3.0f;
    s.masterMultiplier075 = 5.0f;
    s.masterMultiplier100 = 8.0f;

    AmpFixture f (amp);
    prepare (f.node);

    struct Case { float drive, master, expected; };

    // The engine master is the multiplier interpolated between the points at drive 0, 0.25, 0.5,
    // 0.75 and 1, times the master knob. Drive 0.6 gives 3 + 0.4 × (5 - 3) = 3.8, and drive 0.375
    // with master 0.5 gives 2.5 × 0.5 = 1.25.
    for (auto c : { Case { 0.0f, 1.0f, 0.0f }, Case { 0.125f, 1.0f, 1.0f }, Case { 0.25f, 1.0f, 2.0f },
                    Case { 0.375f, 0.5f, 1.25f }, Case { 0.5f, 1.0f, 3.0f }, Case { 0.6f, 1.0f, 3.8f },
                    Case { 0.75f, 2.0f, 10.0f }, Case { 0.9f, 1.0f, 6.8f }, Case { 1.0f, 0.5f, 4.0f } })
    {
        f.drive = c.drive;
        f.master = c.master;
        f.run (impulse());
        EXPECT_NEAR (f.node.getEngine().master, c.expected, 1.0e-5) << "drive " << c.drive << " master " << c.master;
    }
}

TEST (AmpNode, DefaultCurveRisesWithDriveToAQuarterThenHoldsTheMaster)
{
    AmpFixture f;
    prepare (f.node);
    f.master = 0.8f;

    // The default multiplier rises from 0 to 1 over drive 0 to 0.25 and then stays at 1, so drive
    // 0.1 gives 0.4 × 0.8 = 0.32.
    for (auto [drive, expected] : { std::pair { 0.0f, 0.0f }, std::pair { 0.1f, 0.32f }, std::pair { 0.25f, 0.8f },
                                    std::pair { 0.7f, 0.8f }, std::pair { 1.0f, 0.8f } })
    {
        f.drive = drive;
        f.run (impulse());
        EXPECT_NEAR (f.node.getEngine().master, expected, 1.0e-6) << drive;
    }
}

TEST (AmpNode, HalvesTheOversamplingAbove48kAndAgainAbove96k)
{
    // The factor is 4 up to 48 kHz, 2 up to 96 kHz and 1 above, so in each case the rate times the
    // factor is at most 192 kHz.
    for (auto [sampleRate, factor] : { std::pair { 44100.0, 4 }, std::pair { 48000.0, 4 }, std::pair { 88200.0, 2 },
                                       std::pair { 96000.0, 2 }, std::pair { 176400.0, 1 }, std::pair { 192000.0, 1 } })
    {
        AmpFixture f;
        prepare (f.node, sampleRate, 256);
        EXPECT_EQ (f.node.getEngine().getOversamplingFactor(), factor) << sampleRate;
        // The engine reports the node's rate, not the oversampled one.
        EXPECT_EQ (f.node.getEngine().getSampleRate(), (int) sampleRate);
    }
}

TEST (AmpNode, PresenceCutoffFollowsTheDefinition)
{
    // The cutoff falls linearly with presence: 20720 - 20000 × presence.
    for (auto [presence, cutoff] : { std::pair { 0.0f, 20720.0 }, std::pair { 0.5f, 10720.0 }, std::pair { 1.0f, 720.0 } })
    {
        auto amp = makeAmp();
        amp->internalAmpSettings.pellorPresence = presence;
        AmpFixture f (amp);
        prepare (f.node);
        EXPECT_DOUBLE_EQ (f.node.getEngine().presenceHz, cutoff) << presence;
    }
}

TEST (AmpNode, NewEngineSettingsArriveWholeAtTheNextBlock)
{
    auto first = makeAmp();
    first->internalAmpSettings.amountOfPreampTubes = 2;
    first->internalAmpSettings.pellorDrive = 0.25f;

    auto second = makeAmp();
    second->internalAmpSettings.amountOfPreampTubes = 9;   // more stages than the engine has
    second->internalAmpSettings.pellorDrive = 0.75f;
    second->internalAmpSettings.tubes[4].vPlus = 410.0;

    AmpFixture f (first);
    prepare (f.node);
    EXPECT_EQ (f.node.getEngine().preamp.numActiveStages, 2);

    f.node.setSoundSettings (second);
    // setSoundSettings only stores the new settings; the engine keeps the old ones until a block
    // is processed.
    EXPECT_EQ (f.node.getEngine().preamp.numActiveStages, 2);
    EXPECT_EQ (f.node.getEngine().preamp.drive, 0.25);

    f.run (impulse());
    // The nine requested stages are held to the engine's 4.
    EXPECT_EQ (f.node.getEngine().preamp.numActiveStages, 4);
    EXPECT_EQ (f.node.getEngine().preamp.drive, 0.75);
    EXPECT_EQ (f.node.getEngine().powerStageA.vPlus, 410.0);
    // The vPlus of tubes[4] reaches both power stages.
    EXPECT_EQ (f.node.getEngine().powerStageB.vPlus, 410.0);
}

TEST (AmpNode, StaysSilentFor200MillisecondsOfAudioAfterAHandOverThenRampsInOverOneBlock)
{
    // Two nodes fed alike; only `muted` gets a second hand-over (of the same
    // amp, which leaves the engine's state alone), so `reference` shows the
    // unmuted output that `muted` must ramp into.
    auto amp = makeAmp();
    AmpFixture muted (amp), reference (amp);
    prepare (muted.node);
    prepare (reference.node);

    // 8820 samples is 0.2 s at the test rate.
    ASSERT_EQ (muted.node.getMuteLength(), 8820);
    // Rounded up, so the mute ends within the last of these blocks.
    const auto muteBlocks = (8820 + blockSize - 1) / blockSize;

    // Preparation itself starts a mute, so one block past the mute is run to bring both nodes to
    // idle.
    for (int i = 0; i <= muteBlocks; ++i)
    {
        muted.run (AmpFixture::sine());
        reference.run (AmpFixture::sine());
    }

    ASSERT_EQ (muted.node.getFadeState(), AmpProcessor::idle);
    ASSERT_EQ (reference.node.getFadeState(), AmpProcessor::idle);

    muted.node.setSoundSettings (amp);

    for (int i = 0; i < muteBlocks; ++i)
    {
        EXPECT_TRUE (isSilent (muted.run (AmpFixture::sine()))) << i;
        reference.run (AmpFixture::sine());
    }

    const auto faded = muted.run (AmpFixture::sine());
    const auto full = reference.run (AmpFixture::sine());
    ASSERT_FALSE (isSilent (full));

    // The ramp is i / blockSize, so its first sample is exactly zero and its last is just short of
    // full level.
    EXPECT_EQ (faded.getSample (0, 0), 0.0f);

    for (int i = 1; i < blockSize; ++i)
        EXPECT_NEAR (faded.getSample (0, i), full.getSample (0, i) * (float) i / (float) blockSize, 1.0e-6f) << i;

    EXPECT_EQ (muted.node.getFadeState(), AmpProcessor::idle);
    // Once idle, the muted node must match the reference exactly, which shows that the hand-over
    // of the same amp left the engine state unchanged.
    EXPECT_EQ (samples (muted.run (AmpFixture::sine())), samples (reference.run (AmpFixture::sine())));
}

TEST (AmpNode, TheMuteLastsTheSameAudioTimeAtEveryRateAndBlockSize)
{
    // The first block that starts at least 200 ms of audio after the hand-over
    // is the one that fades in.
    for (auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (auto block : { 1, 64, 441, 512 })
        {
            AmpFixture f;
            prepare (f.node, rate, block);

            const auto muteLength = juce::roundToInt (0.2 * rate);
            EXPECT_EQ (f.node.getMuteLength(), muteLength);

            // Silent blocks, then the fade-in block.
            int blocks = 0;
            bool silentUntilTheFade = true;

            // The cap on blocks ends the loop if the node never reaches idle.
            while (blocks < 100000 && f.node.getFadeState() != AmpProcessor::idle)
            {
                const auto out = f.run (AmpFixture::sine (block));
                ++blocks;

                // Only the blocks before the fade-in must be silent; the fade-in block itself ends
                // with the node idle.
                if (f.node.getFadeState() != AmpProcessor::idle)
                    silentUntilTheFade = silentUntilTheFade && isSilent (out);
            }

            EXPECT_TRUE (silentUntilTheFade);
            // Whole blocks to cover the mute, rounded up, plus the fade-in block. At 44100 Hz with
            // 441-sample blocks, 8820 / 441 = 20 silent blocks, so 21 blocks in all.
            EXPECT_EQ (blocks, (muteLength + block - 1) / block + 1) << rate << " Hz, block " << block;
        }
}

TEST (AmpNode, AHandOverDuringTheMuteStartsItAgain)
{
    AmpFixture f;
    prepare (f.node);
    const auto muteBlocks = (f.node.getMuteLength() + blockSize - 1) / blockSize;

    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE (isSilent (f.run (AmpFixture::sine())));

    // A hand-over inside the mute restarts the count, so a full muteBlocks of silence follows
    // rather than the rest of the first mute.
    f.node.setSoundSettings (makeAmp());

    for (int i = 0; i < muteBlocks; ++i)
        EXPECT_TRUE (isSilent (f.run (AmpFixture::sine()))) << i;

    EXPECT_FALSE (isSilent (f.run (AmpFixture::sine())));
    EXPECT_EQ (f.node.getFadeState(), AmpProcessor::idle);

    f.node.setSoundSettings (makeAmp());
    // A hand-over after the node is idle mutes it again from the next block.
    EXPECT_TRUE (isSilent (f.run (AmpFixture::sine())));
}
