#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ClipLed.h"

class VantorAudioProcessor;

// What every knob row has: the parameter state its controls attach to and the
// clip LED that watches the processor's input meter.
class AmpButtonBarBase : public juce::Component
{
public:
    AmpButtonBarBase (juce::AudioProcessorValueTreeState& parameterState, VantorAudioProcessor& processor);

    void resized() override;

protected:
    juce::AudioProcessorValueTreeState& parameterState;
    ClipLed clipLed;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpButtonBarBase)
};
