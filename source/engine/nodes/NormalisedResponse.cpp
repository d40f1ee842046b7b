#include "engine/nodes/NormalisedResponse.h"

#include <numeric>

NormalisedResponse NormalisedResponse::fromSamples (const juce::AudioBuffer<float>& response, double rate)
{
    if (response.getNumChannels() < 1 || response.getNumSamples() < 1 || ! (rate > 0.0))
        return {};

    NormalisedResponse result;
    result.sampleRate = rate;
    result.samples.setSize (1, response.getNumSamples());
    result.samples.copyFrom (0, 0, response, 0, 0, response.getNumSamples());
    result.samples.applyGain (scaleFor (result.samples, rate));
    return result;
}

float NormalisedResponse::scaleFor (const juce::AudioBuffer<float>& response, double rate)
{
    // JUCE's own normalisation, as it would scale the response at the calibration rate ...
    const auto atCalibration = resampled (response, rate, calibrationRate);
    const auto* first = atCalibration.getReadPointer (0);
    const auto energy = std::accumulate (first, first + atCalibration.getNumSamples(), 0.0f,
                                         [] (float sum, float sample) { return sum + sample * sample; });
    const auto normalisation = energy < 1.0e-8f ? 1.0f : 0.125f / std::sqrt (energy);

    // ... less the ratio of the rates that JUCE applies to a response it does not normalise.
    return normalisation * (float) (calibrationRate / rate);
}

juce::AudioBuffer<float> NormalisedResponse::resampled (const juce::AudioBuffer<float>& response,
                                                        double fromRate, double toRate)
{
    juce::AudioBuffer<float> original (1, response.getNumSamples());
    original.copyFrom (0, 0, response, 0, 0, response.getNumSamples());

    if (fromRate == toRate)
        return original;

    // The steps of JUCE's convolution: its resampling source at the ratio of
    // the rates, into round (length / ratio) samples.
    const auto ratio = fromRate / toRate;
    const auto finalSize = juce::roundToInt (juce::jmax (1.0, original.getNumSamples() / ratio));

    juce::MemoryAudioSource memory (original, false);
    juce::ResamplingAudioSource resampler (&memory, false, 1);
    resampler.setResamplingRatio (ratio);
    resampler.prepareToPlay (finalSize, fromRate);

    juce::AudioBuffer<float> result (1, finalSize);
    resampler.getNextAudioBlock ({ &result, 0, finalSize });
    return result;
}

juce::AudioBuffer<float> NormalisedResponse::asPlayedAt (double processingRate) const
{
    if (isEmpty() || ! (processingRate > 0.0))
        return {};

    auto result = resampled (samples, sampleRate, processingRate);
    result.applyGain ((float) (sampleRate / processingRate));
    return result;
}

void NormalisedResponse::loadInto (juce::dsp::Convolution& convolution) noexcept
{
    if (isEmpty())
        return;

    using Conv = juce::dsp::Convolution;
    convolution.loadImpulseResponse (std::move (samples), sampleRate, Conv::Stereo::no, Conv::Trim::no, Conv::Normalise::no);
}
