#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A processor graph that the processor runs on its one processed channel.
class VantorMonoAudioGraph : public juce::AudioProcessorGraph
{
public:
    VantorMonoAudioGraph() = default;
};
