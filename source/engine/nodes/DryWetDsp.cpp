/*
 * Blends a processed block with a dry copy. The owner calls copyDry before its own processing;
 * process then scales the wet block by mix, scales the stored copy by 1 - mix in place and adds
 * it. Because the copy is scaled in place, each process needs a fresh copyDry.
 */
#include "engine/nodes/DryWetDsp.h"

DryWetDsp::DryWetDsp()
{
    wetGain.setGainLinear (1.0f);
    dryGain.setGainLinear (1.0f);
}

void DryWetDsp::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto channels = (int) spec.numChannels;
    const auto samples = (int) spec.maximumBlockSize;

    if (channels != dryBuffer.getNumChannels() || samples != dryBuffer.getNumSamples())
        dryBuffer.setSize (channels, samples);
}

void DryWetDsp::copyDry (const juce::AudioBuffer<float>& block)
{
    dryBuffer.makeCopyOf (block, true);
}

void DryWetDsp::process (const juce::dsp::ProcessContextReplacing<float>& context)
{
    // E.g. mix 0.3 gives wet gain 0.3 and dry gain 0.7; each gain is written only when it differs.
    if (wetGain.getGainLinear() != mix)
        wetGain.setGainLinear (mix);

    if (dryGain.getGainLinear() != 1.0f - mix)
        dryGain.setGainLinear (1.0f - mix);

    auto& wet = context.getOutputBlock();
    wetGain.process (context);

    // Only the overlap of wet and dry is mixed; wet samples beyond the dry copy keep just the wet
    // gain.
    const auto channels = juce::jmin ((int) wet.getNumChannels(), dryBuffer.getNumChannels());
    const auto samples = juce::jmin ((int) wet.getNumSamples(), dryBuffer.getNumSamples());

    if (channels <= 0 || samples <= 0)
        return;

    auto dry = juce::dsp::AudioBlock<float> (dryBuffer).getSubsetChannelBlock (0, (size_t) channels)
                                                       .getSubBlock (0, (size_t) samples);
    dryGain.process (juce::dsp::ProcessContextReplacing<float> (dry));

    wet.getSubsetChannelBlock (0, (size_t) channels).getSubBlock (0, (size_t) samples).add (dry);
}

void DryWetDsp::reset()
{
    wetGain.reset();
    dryGain.reset();
}
