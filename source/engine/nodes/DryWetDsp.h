#pragma once

#include <juce_dsp/juce_dsp.h>

/** Mixes a processed block with the dry copy its owner took before processing:
    out = mix * wet + (1 - mix) * dry. */
class DryWetDsp : public juce::dsp::ProcessorBase
{
public:
    DryWetDsp();

    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void process (const juce::dsp::ProcessContextReplacing<float>& context) override;
    void reset() override;

    /** Keeps a copy of the block as the dry signal; reuses the memory when it is large enough. */
    void copyDry (const juce::AudioBuffer<float>& block);

    float mix = 0.5f;                       // wet share, written by the owner before process
    juce::AudioBuffer<float> dryBuffer;

private:
    juce::dsp::Gain<float> wetGain, dryGain;
};
