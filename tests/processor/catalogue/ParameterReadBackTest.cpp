#include <gtest/gtest.h>

#include "ProcessorFixture.h"

#include <functional>
#include <map>

namespace P = ParameterIds;

// After a state restore or a preset change every parameter must read back what
// the state or preset holds, wherever the host had left it: a host shows,
// automates and saves what it reads, not what the sound makes of it.
namespace
{
    // The value a state or preset holds, and where the host leaves the
    // parameter (normalised) just before it is applied.
    struct Case
    {
        float stored;
        float parked;
    };

    // A switch between its steps already reads as the nearer one; so does a
    // continuous parameter between two of its 0.01 steps.
    const std::vector<Case> switchCases { { 0.0f, 0.3f }, { 0.0f, 0.7f }, { 1.0f, 0.7f }, { 1.0f, 0.3f } };
    const std::vector<Case> continuousCases { { 0.44f, 0.4437f }, { 0.44f, 0.4463f }, { 0.44f, 0.9f }, { 0.71f, 0.0f } };

    // As JUCE's VST3 wrapper passes on a host's change, and as a host that
    // sets the value without telling anyone (pluginval does).
    enum class Park { notifying, silently };

    struct ParameterReadBackTest : ::testing::Test, ProcessorFixture
    {
        juce::RangedAudioParameter& parameter (const char* id)
        {
            return *processor.getParameterState().getParameter (id);
        }

        // Every parameter at a value of its own, the one under test at `stored`.
        void setAllTo (const char* testedId, float stored)
        {
            const auto ids = allParameterIds();

            for (size_t i = 0; i < ids.size(); ++i)
                setValue (ids[i], juce::String (ids[i]) == testedId ? stored
                                  : isSwitch (ids[i]) ? (float) (i % 2) : 0.01f * (float) (3 * i + 5));
        }

        std::map<juce::String, float> currentValues()
        {
            std::map<juce::String, float> values;

            for (auto* id : allParameterIds())
                values[id] = value (id);

            return values;
        }

        void park (const char* id, float normalised, Park how)
        {
            auto& p = parameter (id);

            if (how == Park::notifying)
                p.setValueNotifyingHost (normalised);
            else
                p.setValue (normalised);
        }

        void expectReadBack (const std::map<juce::String, float>& expected)
        {
            for (const auto& [id, stored] : expected)
            {
                SCOPED_TRACE (id);
                auto& p = parameter (id.toRawUTF8());
                EXPECT_NEAR (p.getValue(), p.convertTo0to1 (stored), 1e-6);
                EXPECT_NEAR (value (id.toRawUTF8()), stored, 1e-6);
            }
        }

        template <typename Apply>
        void runTable (Apply apply)
        {
            for (auto* id : allParameterIds())
                for (const auto& c : isSwitch (id) ? switchCases : continuousCases)
                    for (auto how : { Park::notifying, Park::silently })
                    {
                        SCOPED_TRACE (juce::String (id) + " stored " + juce::String (c.stored) + " parked "
                                      + juce::String (c.parked) + (how == Park::notifying ? " notifying" : " silently"));
                        apply (id, c, how);
                    }
        }

        void addPresetWithCurrentState()
        {
            auto preset = std::make_shared<PresetSetting>();
            preset->name = "Read back";
            preset->stateXml = std::shared_ptr<juce::XmlElement> (processor.getParameterState().copyState().createXml());
            catalogue.amps[0]->presets.push_back (preset);
        }
    };

    struct ParameterChangeCounter : juce::AudioProcessorListener
    {
        std::vector<std::pair<int, float>> changes;

        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
        {
            changes.emplace_back (index, newValue);
        }

        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    };
}

TEST_F (ParameterReadBackTest, StateRestoreLeavesEveryParameterAtTheStoredValue)
{
    runTable ([this] (const char* id, const Case& c, Park how)
    {
        setAllTo (id, c.stored);
        const auto expected = currentValues();

        juce::MemoryBlock block;
        processor.getStateInformation (block);

        park (id, c.parked, how);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        expectReadBack (expected);
    });
}

TEST_F (ParameterReadBackTest, PresetChangeLeavesEveryParameterAtThePresetsValue)
{
    const auto presetIndex = (int) catalogue.amps[0]->presets.size();

    runTable ([this, presetIndex] (const char* id, const Case& c, Park how)
    {
        setAllTo (id, c.stored);
        addPresetWithCurrentState();
        auto expected = currentValues();

        park (id, c.parked, how);

        // The player's input level, output level and input channel stay as
        // the processor holds them.
        for (auto* kept : { P::input, P::output, P::leftRightInputSwitch })
            expected[kept] = value (kept);

        processor.selectPreset (presetIndex);
        ASSERT_EQ (catalogue.amps[0]->selectedPreset, presetIndex);

        expectReadBack (expected);
        catalogue.amps[0]->presets.pop_back();
    });
}

TEST_F (ParameterReadBackTest, OnlyParametersThatDifferNotifyTheHost)
{
    const auto fxIndex = parameter (P::fx).getParameterIndex();
    setAllTo (P::fx, 0.0f);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    addPresetWithCurrentState();
    const auto presetIndex = (int) catalogue.amps[0]->presets.size() - 1;

    ParameterChangeCounter counter;
    processor.addListener (&counter);

    processor.setStateInformation (block.getData(), (int) block.getSize());
    processor.selectPreset (presetIndex);
    EXPECT_TRUE (counter.changes.empty());

    for (auto apply : { std::function<void()> ([&] { processor.setStateInformation (block.getData(), (int) block.getSize()); }),
                        std::function<void()> ([&] { processor.selectPreset (presetIndex); }) })
    {
        park (P::fx, 0.3f, Park::notifying);
        counter.changes.clear();

        apply();

        ASSERT_EQ (counter.changes.size(), 1u);
        EXPECT_EQ (counter.changes[0].first, fxIndex);
        EXPECT_EQ (counter.changes[0].second, 0.0f);
    }

    processor.removeListener (&counter);
}
