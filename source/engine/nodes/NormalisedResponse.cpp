/*
 * Builds the one-channel responses the convolutions play. fromSamples copies the first channel and
 * scales it by scaleFor. at resamples the scaled samples to another rate. loadInto hands them to
 * JUCE's convolution without further scaling.
 */
#include "engine/nodes/NormalisedResponse.h"

#include "engine/dsp/BandLimitedResampler.h"

#include <numeric>

NormalisedResponse NormalisedResponse::fromSamples (const juce::AudioBuffer<float>& response, double rate)
{
    // Rejects empty buffers and rates that are zero or negative; a NaN rate is rejected too,
    // because the comparison is negated.
    if (response.getNumChannels() < 1 || response.getNumSamples() < 1 || ! (rate > 0.0))
        return {};

    NormalisedResponse result;
    result.sampleRate = rate;
    result.samples.setSize (1, response.getNumSamples());
    result.samples.copyFrom (0, 0, response, 0, 0, response.getNumSamples());
    // Only channel 0 is kept, whatever the input holds.
    result.samples.applyGain (scaleFor (result.samples, rate));
    return result;
}

float NormalisedResponse::scaleFor (const juce::AudioBuffer<float>& response, double rate)
{
    // JUCE's own normalisation, as it would scale the response played at the calibration rate.
    const auto atCalibration = BandLimitedResampler::resample (response, rate, calibrationRate);
    const auto* first = atCalibration.getReadPointer (0);
    const auto energy = std::accumulate (first, first + atCalibration.getNumSamples(), 0.0f,
                                         [] (float sum, float sample) { return sum + sample * sample; });
    // The scale is 0.125 over the square root of the energy measured at 48 kHz, so an energy of 4
    // gives 0.0625. A near-silent response (energy below 1e-8) keeps a scale of 1 instead of being
    // blown up.
    return energy < 1.0e-8f ? 1.0f : 0.125f / std::sqrt (energy);
}

NormalisedResponse NormalisedResponse::at (double rate) const
{
    if (isEmpty() || ! (rate > 0.0))
        return {};

    return { BandLimitedResampler::resample (samples, sampleRate, rate), rate };
}

void NormalisedResponse::loadInto (juce::dsp::Convolution& convolution) noexcept
{
    if (isEmpty())
        return;

    using Conv = juce::dsp::Convolution;
    // Stereo::no and Normalise::no stop JUCE from treating the mono response as stereo or scaling
    // it a second time.
    convolution.loadImpulseResponse (std::move (samples), sampleRate, Conv::Stereo::no, Conv::Trim::no, Conv::Normalise::no);
}
