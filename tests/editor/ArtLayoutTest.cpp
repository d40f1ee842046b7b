/*
 * Checks that every control of a real editor sits exactly where ArtLayout says the art expects it.
 * The fixture walks the editor's tree once into `all`, then finds each control by behaviour:
 * `controlOf` moves a parameter and keeps the one control whose reading changed, `ledOf` lights a
 * single pedal lamp, and `only` picks by predicate. Each found control's bounds are compared with
 * its ArtLayout box in editor coordinates, or in pedal board coordinates for pedal parts. Each
 * compared control goes into `checked`, and the test ends by failing on any collected control that
 * was never compared.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "EditorFixture.h"
#include "editor/ClipLed.h"
#include "editor/EffectsBar.h"
#include "editor/MultiIrComponent.h"
#include "processor/ParameterIds.h"
#include "resgen/ArtLayout.h"

using namespace EditorTest;

namespace
{
    namespace P = ParameterIds;

    // The pictures paint scales, sockets and recesses where ArtLayout says the
    // controls are. This finds every control of a real editor by what it does
    // (the parameter it follows, its text, its type) and holds its bounds
    // against those places, so neither side can move alone.
    struct ArtLayoutTest : Fixture
    {
        ArtLayoutTest()
        {
            // `pedalBoard` ends as the last EffectsBar in `all`, and the test asserts it was found
            // before any pedal lookup uses it.
            collect (editor);

            for (auto* c : all)
                if (auto* bar = dynamic_cast<EffectsBar*> (c))
                    pedalBoard = bar;
        }

        void collect (juce::Component& c)
        {
            // A combo box's own label is part of the box.
            if (dynamic_cast<juce::ComboBox*> (&c) != nullptr)
            {
                all.push_back (&c);
                // Returning here keeps the box's children, such as its label, out of `all`. Other
                // collected types are still descended into, so a label inside a slider would be
                // collected too.
                return;
            }

            if (dynamic_cast<juce::Slider*> (&c) != nullptr || dynamic_cast<juce::Button*> (&c) != nullptr
                || dynamic_cast<juce::Label*> (&c) != nullptr || dynamic_cast<OnOffLed*> (&c) != nullptr
                || dynamic_cast<MultiIrComponent*> (&c) != nullptr || dynamic_cast<EffectsBar*> (&c) != nullptr)
                all.push_back (&c);

            for (auto* child : c.getChildren())
                collect (*child);
        }

        template <typename Type>
        std::vector<Type*> allOf()
        {
            std::vector<Type*> found;

            for (auto* c : all)
                if (auto* typed = dynamic_cast<Type*> (c))
                    found.push_back (typed);

            return found;
        }

        // The one component the predicate picks, or null.
        template <typename Type, typename Predicate>
        Type* only (Predicate&& picks, const juce::String& what)
        {
            std::vector<Type*> picked;

            for (auto* c : allOf<Type>())
                if (picks (*c))
                    picked.push_back (c);

            // Zero matches and several matches both fail with the count, and the null that is
            // returned makes `expectAt` skip that check.
            if (picked.size() != 1)
            {
                ADD_FAILURE() << what << ": " << picked.size() << " components";
                return nullptr;
            }

            return picked.front();
        }

        // The slider or switch that follows the parameter.
        juce::Component* controlOf (const char* id)
        {
            // Bool parameters are treated as switches because they only take 0 and 1, so moving
            // them between the knob values used below might not change the control.
            const auto isSwitch = dynamic_cast<juce::AudioParameterBool*> (state.getParameter (id)) != nullptr;
            // Gives one reading per entry of `all`, in the same order, with 0 for types that have
            // no value, so two readings can be compared index by index.
            const auto read = [this]
            {
                std::vector<double> values;

                for (auto* c : all)
                {
                    if (auto* slider = dynamic_cast<juce::Slider*> (c))
                        values.push_back (slider->getValue());
                    else if (auto* button = dynamic_cast<juce::Button*> (c))
                        values.push_back (button->getToggleState() ? 1.0 : 0.0);
                    else
                        values.push_back (0.0);
                }

                return values;
            };

            // `setValue` converts from the parameter's own range, so a knob goes from 0.13 to 0.87
            // in its real units. A control that follows it changes, for example from 0.13 to 0.87
            // on a slider over the same range, while every other reading stays put.
            setValue (id, isSwitch ? 0.0f : 0.13f);
            const auto before = read();
            setValue (id, isSwitch ? 1.0f : 0.87f);
            const auto after = read();

            std::vector<juce::Component*> moved;

            // This depends on `all` not changing between the two reads.
            for (size_t i = 0; i < all.size(); ++i)
                if (after[i] != before[i])
                    moved.push_back (all[i]);

            if (moved.size() != 1)
            {
                ADD_FAILURE() << id << ": " << moved.size() << " controls follow it";
                return nullptr;
            }

            return moved.front();
        }

        // The pedal lamp that lights with the footswitch parameter alone.
        juce::Component* ledOf (const char* switchId)
        {
            // All four footswitches go off first so that only the lamp of `switchId` can be lit.
            for (auto* id : { P::ngOn, P::odOn, P::delayOn, P::reverbOn })
                setValue (id, 0.0f);

            setValue (switchId, 1.0f);
            // ClipLed is an OnOffLed too and is excluded, so the clip lamp is never taken for a
            // pedal lamp.
            return only<OnOffLed> ([] (OnOffLed& led) { return led.isOn() && dynamic_cast<ClipLed*> (&led) == nullptr; },
                                   juce::String ("lamp of ") + switchId);
        }

        // Checks a component's bounds, relative to `origin`, against a box.
        void expectAt (juce::Component* c, ArtLayout::Box box, juce::Component& origin, const juce::String& what)
        {
            if (c == nullptr)
                return;

            // Recorded before the comparison, so a control in the wrong place still counts as
            // placed in the final sweep and is reported only once.
            checked.insert (c);
            // The rectangles are compared as strings so that a failure prints both of them.
            EXPECT_EQ (origin.getLocalArea (c, c->getLocalBounds()).toString(),
                       juce::Rectangle<int> (box.x, box.y, box.w, box.h).toString()) << what;
        }

        VantorAudioProcessorEditor editor { processor, state, true };
        std::vector<juce::Component*> all;
        std::set<juce::Component*> checked;
        EffectsBar* pedalBoard = nullptr;
    };

    // Maps the labels in ArtLayout's panel controls to parameters. Any label that is neither here
    // nor "CAB" fails the check that follows the lookup.
    const std::map<juce::String, const char*> panelParameters {
        { "INPUT", P::input },   { "FX", P::fx },         { "DRIVE", P::drive },       { "BASS", P::bass },
        { "MIDDLE", P::middle }, { "TREBLE", P::treble }, { "PRESENCE", P::presence }, { "MASTER", P::master },
        { "OUTPUT", P::output },
    };

    struct PedalParameters
    {
        const char* footswitch;
        std::vector<const char*> knobs;   // in the order of ArtLayout's knobs
    };

    // Keyed by ArtLayout's pedal names; each knob list must match the pedal's `numKnobs`.
    const std::map<juce::String, PedalParameters> pedalParameters {
        { "NOISE GATE", { P::ngOn, { P::ngThreshold } } },
        { "OVERDRIVE", { P::odOn, { P::odDrive, P::odTone, P::odLevel } } },
        { "DELAY", { P::delayOn, { P::delayTime, P::delayFeedback, P::delayMix } } },
        { "REVERB", { P::reverbOn, { P::reverbTime, P::reverbTone, P::reverbMix } } },
    };
}

TEST_F (ArtLayoutTest, EveryControlSitsWhereThePicturesExpectIt)
{
    namespace L = ArtLayout;
    // ASSERT rather than EXPECT, because the pedal checks dereference `pedalBoard`.
    ASSERT_NE (pedalBoard, nullptr);

    for (const auto& control : L::panelControls)
    {
        const juce::String label (control.label);
        // The cabinet switch is the single MultiIrComponent rather than a parameter's control.
        auto* component = label == "CAB" ? only<MultiIrComponent> ([] (auto&) { return true; }, "cabinet switch")
                                         : (panelParameters.count (label) != 0 ? controlOf (panelParameters.at (label)) : nullptr);
        EXPECT_TRUE (label == "CAB" || panelParameters.count (label) != 0) << "no control known for " << label;
        expectAt (component, control.box(), editor, label);
    }

    expectAt (only<ClipLed> ([] (auto&) { return true; }, "clip lamp"), L::clipLed, editor, "clip lamp");

    const auto labelReading = [this] (const char* text)
    {
        return only<juce::Label> ([text] (juce::Label& l) { return l.getText().trim() == text; }, text);
    };
    const auto buttonReading = [this] (const char* text)
    {
        return only<juce::TextButton> ([text] (juce::TextButton& b) { return b.getButtonText() == text; }, text);
    };
    const auto boxListing = [this] (const juce::String& firstItem)
    {
        return only<juce::ComboBox> ([firstItem] (juce::ComboBox& b) { return b.getItemText (0) == firstItem; }, firstItem);
    };

    expectAt (labelReading ("AMP"), L::ampCaption, editor, "amp caption");
    expectAt (labelReading ("PRESET"), L::presetCaption, editor, "preset caption");
    // The boxes are told apart by their first items: the fixture's first amp is "Alpha" and its
    // first preset is "Clean".
    expectAt (boxListing (catalogue.amps[0]->name), L::ampBox, editor, "amp box");
    expectAt (boxListing (catalogue.amps[0]->presets[0]->name), L::presetBox, editor, "preset box");
    expectAt (buttonReading ("SAVE"), L::saveButton, editor, "SAVE");
    expectAt (buttonReading ("DELETE"), L::deleteButton, editor, "DELETE");
    expectAt (buttonReading ("PEDALBOARD"), L::pedalboardButton, editor, "PEDALBOARD");
    expectAt (pedalBoard, L::pedalBoard, editor, "pedal board");
    expectAt (controlOf (P::leftRightInputSwitch), L::inputSwitch, editor, "input switch");
    expectAt (labelReading (MainComponent::versionText), L::versionLabel, editor, "version label");

    for (const auto& pedal : L::pedals)
    {
        const juce::String name (pedal.name);
        SCOPED_TRACE (pedal.name);
        // The counts are asserted first, so that `at` and the knob indexing below cannot run past
        // the known controls.
        ASSERT_EQ (pedalParameters.count (name), 1u) << "no controls known for " << name;
        const auto& parameters = pedalParameters.at (name);
        ASSERT_EQ ((size_t) pedal.numKnobs, parameters.knobs.size());

        expectAt (controlOf (parameters.footswitch), pedal.footswitch(), *pedalBoard, "footswitch");
        // `ledOf` switches the other three pedals off; the knob lookups that follow do not depend
        // on the footswitches.
        expectAt (ledOf (parameters.footswitch), pedal.led(), *pedalBoard, "lamp");

        // Knob boxes are relative to the pedal board, and each failure is labelled with the knob's
        // name from ArtLayout.
        for (int k = 0; k < pedal.numKnobs; ++k)
            expectAt (controlOf (parameters.knobs[(size_t) k]), pedal.knobs[k].box(), *pedalBoard, pedal.knobs[k].label);
    }

    // And the editor has no control that the pictures leave out.
    for (auto* c : all)
        EXPECT_EQ (checked.count (c), 1u) << "not in the art's layout: a " << typeid (*c).name()
                                          << " at " << editor.getLocalArea (c, c->getLocalBounds()).toString();
}
