#pragma once

#include <gtest/gtest.h>
#include <algorithm>
#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/VantorAudioProcessorEditor.h"
#include "processor/VantorAudioProcessor.h"

// A processor whose catalogue holds two small amps in place of the factory
// ones, so that the editor tests know every name: "Alpha" with the factory
// presets "Clean" (drive 0.2) and "Lead" (drive 0.8), "Beta" with "Warm"
// (drive 0.3) and "Hot" (drive 0.9).
namespace EditorTest
{
    inline std::shared_ptr<juce::XmlElement> stateWith (std::initializer_list<std::pair<const char*, double>> values)
    {
        auto state = std::make_shared<juce::XmlElement> ("VantorV100");

        for (auto& [id, value] : values)
        {
            auto* param = state->createNewChildElement ("PARAM");
            param->setAttribute ("id", id);
            param->setAttribute ("value", value);
        }

        return state;
    }

    inline std::shared_ptr<PresetSetting> makePreset (const juce::String& name, double drive, bool isUser = false)
    {
        auto preset = std::make_shared<PresetSetting>();
        preset->name = name;
        // The preset's own input level never reaches the parameters.
        preset->stateXml = stateWith ({ { "drive", drive }, { "input", 0.9 } });
        preset->isUser = isUser;
        return preset;
    }

    inline std::shared_ptr<SoundSettings> makeAmp (const juce::String& name,
                                                   std::initializer_list<std::pair<const char*, double>> presets)
    {
        auto amp = std::make_shared<SoundSettings>();
        amp->name = name;
        amp->presetFileOptions = SoundSettings::makePresetFileOptions (name);

        for (auto& [presetName, drive] : presets)
            amp->presets.push_back (makePreset (presetName, drive));

        return amp;
    }

    // Removes the fixture amps' user-preset files, which live under the test
    // run's temporary HOME.
    inline void removeUserPresetFiles()
    {
        for (auto* name : { "Alpha", "Beta" })
        {
            const auto file = SoundSettings::makePresetFileOptions (name).getDefaultFile();

            if (file.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory)))
                file.deleteFile();
        }
    }

    struct Fixture : public ::testing::Test
    {
        Fixture()
        {
            removeUserPresetFiles();
            catalogue.amps = { makeAmp ("Alpha", { { "Clean", 0.2 }, { "Lead", 0.8 } }),
                               makeAmp ("Beta", { { "Warm", 0.3 }, { "Hot", 0.9 } }) };
            catalogue.selectedAmp = 0;
        }

        ~Fixture() override
        {
            removeUserPresetFiles();
        }

        float value (const char* id) { return state.getRawParameterValue (id)->load(); }

        void setValue (const char* id, float newValue)
        {
            auto* parameter = state.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
        }

        VantorAudioProcessor processor;
        AmpCatalogue& catalogue = processor.getAmpCatalogue();
        juce::AudioProcessorValueTreeState& state = processor.getParameterState();
    };

    // The processor's own editor (the plug-in flavour), registered as its
    // active editor so that the processor's calls reach it.
    inline std::unique_ptr<VantorAudioProcessorEditor> openEditor (VantorAudioProcessor& processor)
    {
        return std::unique_ptr<VantorAudioProcessorEditor> (
            dynamic_cast<VantorAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    }

    template <typename Type>
    Type& childAt (juce::Component& parent, int index)
    {
        auto* child = dynamic_cast<Type*> (parent.getChildComponent (index));

        if (child == nullptr)
            throw std::runtime_error ("child " + std::to_string (index) + " is missing or of another type");

        return *child;
    }

    inline juce::Image render (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    // Pixels read back from a rendered image are unpremultiplied, so faint
    // pixels lose colour precision.
    inline bool sameColour (juce::Colour a, juce::Colour b)
    {
        if (std::abs (a.getAlpha() - b.getAlpha()) > 2)
            return false;

        const auto tolerance = 2 + 255 / juce::jmax (1, (int) a.getAlpha());
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    struct Comparison
    {
        int compared = 0;
        int mismatched = 0;
    };

    // Compares the opaque pixels of an image with the snapshot where the
    // image should have been drawn, skipping the areas given.
    inline Comparison compareOpaque (const juce::Image& snapshot, const juce::Image& image, juce::Point<int> at,
                              const std::vector<juce::Rectangle<int>>& skip = {})
    {
        Comparison result;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                const juce::Point<int> p (at.x + x, at.y + y);

                if (pixel.getAlpha() != 0xff
                    || std::any_of (skip.begin(), skip.end(), [&] (auto r) { return r.contains (p); }))
                    continue;

                ++result.compared;

                if (! sameColour (snapshot.getPixelAt (p.x, p.y), pixel))
                    ++result.mismatched;
            }

        return result;
    }

    inline void expectDrawnAt (const juce::Image& snapshot, const juce::Image& image, juce::Point<int> at,
                        const char* what, const std::vector<juce::Rectangle<int>>& skip = {})
    {
        ASSERT_TRUE (image.isValid()) << what;
        const auto result = compareOpaque (snapshot, image, at, skip);
        EXPECT_GT (result.compared, 20) << what << ": too few opaque pixels to tell";
        EXPECT_EQ (result.mismatched, 0) << what << " at " << at.toString();
    }
}
