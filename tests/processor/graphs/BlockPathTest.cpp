/*
 * Runs 32-sample blocks of constant values through the fixture's processor and reads single
 * samples back, so each test sees one stage's effect on a known value. The constructor gives the
 * first two amps a symmetric level range before any test runs. Each test sets its knobs with
 * setValue before calling run.
 */
#include <gtest/gtest.h>

#include "../catalogue/ProcessorFixture.h"

// The block path before any graph exists: input choice, input level, the
// output copy, delay and reverb, in isolation from the amp's sound.
namespace
{
    struct BlockPathTest : ::testing::Test, ProcessorFixture
    {
        BlockPathTest()
        {
            // A symmetric level range makes the knob's middle exactly unity.
            catalogue.amps[0]->MaxMinSettings[0] = { -24.0f, 24.0f };
            catalogue.amps[1]->MaxMinSettings[0] = { -24.0f, 24.0f };
        }

        // Fills the left channel with left and, in a stereo block, the right channel with right.
        // The block is processed in place and returned.
        juce::AudioBuffer<float> run (float left, float right, int channels = 2)
        {
            juce::AudioBuffer<float> block (channels, 32);
            for (int i = 0; i < 32; ++i)
            {
                block.setSample (0, i, left);
                if (channels > 1)
                    block.setSample (1, i, right);
            }
            juce::MidiBuffer midi;
            processor.processBlock (block, midi);
            return block;
        }
    };
}

TEST_F (BlockPathTest, InputLevelMapsTheKnobIntoTheAmpsDecibelRange)
{
    // The knob maps linearly onto -24..24 dB, so 0.75 gives 12 dB: 10^(0.05*12) ≈ 3.98, and an
    // input of 0.01 comes out near 0.0398. The bottom position is silence rather than -24 dB.
    struct Row { float knob; float expectedGain; };
    const Row rows[] = {
        { 0.0f, 0.0f },                                   // the lowest position is silence
        { 0.5f, 1.0f },                                   // 0 dB: samples untouched
        { 1.0f, std::pow (10.0f, 0.05f * 24.0f) },
        { 0.75f, std::pow (10.0f, 0.05f * 12.0f) },
    };

    for (const auto& row : rows)
    {
        setValue (ParameterIds::input, row.knob);
        const auto out = run (0.01f, 0.0f);
        EXPECT_NEAR (out.getSample (0, 5), 0.01f * row.expectedGain, 1.0e-6f) << row.knob;
        // The right output copies the left whatever the right input held, which is 0 here.
        EXPECT_EQ (out.getSample (1, 5), out.getSample (0, 5));
    }
}

TEST_F (BlockPathTest, InputSwitchChoosesTheChannelThatFeedsBothOutputs)
{
    setValue (ParameterIds::leftRightInputSwitch, 0.0f);
    auto out = run (0.1f, 0.2f);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.1f);
    EXPECT_FLOAT_EQ (out.getSample (1, 0), 0.1f);

    setValue (ParameterIds::leftRightInputSwitch, 1.0f);
    out = run (0.1f, 0.2f);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.2f);
    EXPECT_FLOAT_EQ (out.getSample (1, 0), 0.2f);

    // One channel: always the left, whatever the switch says.
    out = run (0.1f, 0.0f, 1);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.1f);
}

TEST_F (BlockPathTest, MonoInputWithStereoOutputIgnoresTheSwitch)
{
    // A mono input bus with a stereo output: even with the switch set to the right, both outputs
    // carry the only input.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor.setBusesLayout (layout));

    setValue (ParameterIds::leftRightInputSwitch, 1.0f);
    const auto out = run (0.1f, 0.7f);
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.1f);
    EXPECT_FLOAT_EQ (out.getSample (1, 0), 0.1f);
}

// An empty block must be accepted without affecting the next one: 0.3 on the left still arrives
// unchanged at the last sample of the right output.
TEST_F (BlockPathTest, ZeroLengthBlockChangesNothingForTheNextOne)
{
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    processor.processBlock (empty, midi);

    const auto out = run (0.3f, 0.0f);
    EXPECT_FLOAT_EQ (out.getSample (1, 31), 0.3f);
}
