/*
 * Checks what a host sees of the processor: parameter order, IDs, names, ranges and kinds against
 * a table, how knob and switch values snap, IDs that must have no parameter, starting values, the
 * simple overrides, the default buses, the shared bus-layout table and the editor size. The
 * fixture gives each test a processor of its own.
 */
#include <gtest/gtest.h>

#include "BusLayoutCases.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"

namespace
{
    // One expected parameter: its ID, its display name, and whether it is a bool switch rather
    // than a float knob.
    struct ParameterRow
    {
        const char* id;
        const char* name;
        bool isSwitch;
    };

    // The host-visible order; every knob is 0..1 in steps of 0.01 with 0.5 as
    // default, every switch starts off.
    const ParameterRow expectedParameters[] = {
        { "input", "Input", false },
        { "fx", "FX", true },
        { "drive", "Drive", false },
        { "bass", "Bass", false },
        { "middle", "Middle", false },
        { "trebble", "Treble", false },
        { "presence", "Presence", false },
        { "master", "Master", false },
        { "output", "Output", false },
        { "effects_od_drive", "OD Drive", false },
        { "effects_od_tone", "OD Tone", false },
        { "effects_od_level", "OD Level", false },
        { "effects_od_on", "OD on", true },
        { "effects_ng_on", "NG on", true },
        { "leftRightInputSwitch", "Input L/R", true },
        { "effects_ng_threshold", "NG Threshold", false },
        { "effects_dly_on", "Delay On", true },
        { "effects_dly_time", "Delay Time", false },
        { "effects_dly_fb", "Delay Feedback", false },
        { "effects_dly_mix", "Delay Mix", false },
        { "effects_reverb_on", "Reverb On", true },
        { "effects_reverb_time", "Reverb Time", false },
        { "effects_reverb_tone", "Reverb Tone", false },
        { "effects_reverb_mix", "Reverb Mix", false },
    };

    // GoogleTest builds a new fixture for every TEST_F, so a value set in one test never reaches
    // another.
    struct ParametersTest : ::testing::Test
    {
        VantorAudioProcessor processor;
    };
}

TEST_F (ParametersTest, LayoutHasTheTableOrderNamesRangesAndKinds)
{
    const auto& params = processor.getParameters();
    // Asserting the count first keeps the index loop from reading past the end of the table when
    // the processor has more parameters.
    ASSERT_EQ (params.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < params.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        // Tags every failure in this iteration with the parameter ID, so a mismatch names its row.
        SCOPED_TRACE (expected.id);

        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), expected.id);
        EXPECT_EQ (withId->getVersionHint(), 1);
        // The 100-character limit lets names be compared whole rather than shortened.
        EXPECT_EQ (params[i]->getName (100), expected.name);
        EXPECT_EQ (params[i]->getLabel(), juce::String());

        if (expected.isSwitch)
        {
            auto* b = dynamic_cast<juce::AudioParameterBool*> (params[i]);
            ASSERT_NE (b, nullptr);
            EXPECT_FALSE (b->get());
        }
        else
        {
            auto* f = dynamic_cast<juce::AudioParameterFloat*> (params[i]);
            ASSERT_NE (f, nullptr);
            EXPECT_EQ (f->range.start, 0.0f);
            EXPECT_EQ (f->range.end, 1.0f);
            EXPECT_EQ (f->range.interval, 0.01f);
            EXPECT_EQ (f->range.skew, 1.0f);
            // getDefaultValue is normalised; convertFrom0to1 maps it back to the real range, which
            // for 0..1 is the same number.
            EXPECT_FLOAT_EQ (f->convertFrom0to1 (params[i]->getDefaultValue()), 0.5f);
        }
    }
}

TEST_F (ParametersTest, KnobsSnapToHundredthsAndSwitchesReadZeroOrOne)
{
    auto& state = processor.getParameterState();
    auto* drive = state.getParameter (ParameterIds::drive);
    auto* raw = state.getRawParameterValue (ParameterIds::drive);

    // A normalised value snaps to the 0.01 interval before it reaches the raw atomic value: 0.123
    // becomes 0.12 and 0.456 becomes 0.46, while the ends 0 and 1 pass unchanged.
    for (auto [normalised, expected] : { std::pair { 0.123f, 0.12f }, { 0.456f, 0.46f }, { 1.0f, 1.0f }, { 0.0f, 0.0f } })
    {
        drive->setValueNotifyingHost (normalised);
        EXPECT_NEAR (raw->load(), expected, 1.0e-6f);
    }

    auto* fx = state.getParameter (ParameterIds::fx);
    // A bool parameter rounds 0.7 up to on, so its raw value reads exactly 1.
    fx->setValueNotifyingHost (0.7f);
    EXPECT_EQ (state.getRawParameterValue (ParameterIds::fx)->load(), 1.0f);
}

TEST_F (ParametersTest, DepthBrightAndTrebleNameNoParameter)
{
    auto& state = processor.getParameterState();
    // depth and bright are IDs in ParameterIds with no parameter behind them, and the spelling
    // "treble" finds nothing because the registered ID is "trebble".
    EXPECT_EQ (state.getParameter (ParameterIds::depth), nullptr);
    EXPECT_EQ (state.getParameter (ParameterIds::bright), nullptr);
    EXPECT_EQ (state.getParameter ("treble"), nullptr);
    EXPECT_NE (state.getParameter ("trebble"), nullptr);
}

TEST_F (ParametersTest, CarriedOverParametersKeepTheirDefaultsAtConstruction)
{
    auto& state = processor.getParameterState();
    EXPECT_FLOAT_EQ (state.getRawParameterValue (ParameterIds::input)->load(), 0.5f);
    EXPECT_FLOAT_EQ (state.getRawParameterValue (ParameterIds::output)->load(), 0.5f);
    EXPECT_EQ (state.getRawParameterValue (ParameterIds::leftRightInputSwitch)->load(), 0.0f);
}

TEST_F (ParametersTest, SimpleOverrides)
{
    // The fixed answers of the simple AudioProcessor overrides: one program named "Default", no
    // tail, no MIDI in or out, and an editor.
    EXPECT_EQ (processor.getName(), "Vantor - Orrin Vale");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
}

TEST_F (ParametersTest, DefaultBusesAreStereoInAndOut)
{
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST_F (ParametersTest, BusLayoutTable)
{
    // Every row of the shared table is checked; on failure the streamed descriptions name the
    // input and output sets.
    for (const auto& c : BusLayoutCases::all())
        EXPECT_EQ (processor.checkBusesLayoutSupported (BusLayoutCases::layoutOf (c)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F (ParametersTest, EditorIsTheFixedSizeWindow)
{
    // createEditor hands over ownership, so the unique_ptr deletes the editor at the end of the
    // test body, before the fixture's processor is destroyed.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1200);
    EXPECT_EQ (editor->getHeight(), 600);
}
