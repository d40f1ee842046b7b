#pragma once

#include <juce_dsp/juce_dsp.h>

/** An impulse response as every convolution of the program plays it: one
    channel, scaled so that it plays with the same gain at every processing rate.

    JUCE's convolution resamples a response to the processing rate. Told to
    normalise, it then scales the result to a fixed energy at that rate; since
    a response spans more samples at a higher rate, that makes it about 3 dB
    louder per doubling of the rate. Told not to, it scales the resampled
    response by the ratio of the two rates, which keeps the response's gain at
    every frequency both rates can hold.

    So the program normalises each response once, here, and has JUCE keep that
    gain: the samples are scaled as JUCE's normalisation would scale them at
    48 kHz, the rate the factory sound is calibrated at, and loaded without
    normalisation. A response then plays at every rate, above or below its own,
    as it plays at 48 kHz, and at 48 kHz as it always did. Unlike a correction
    factor of sqrt (response rate / processing rate) on JUCE's normalised
    response, this holds for content the resampling removes too (a response
    with energy above the processing rate's Nyquist frequency), since nothing
    depends on the energy at the processing rate.

    The scale is part of the samples, so it changes exactly when JUCE swaps
    (and crossfades) to the new response, never earlier.
*/
struct NormalisedResponse
{
    juce::AudioBuffer<float> samples;   // one channel
    double sampleRate = 0.0;            // the response's own rate

    bool isEmpty() const noexcept               { return samples.getNumSamples() == 0 || ! (sampleRate > 0.0); }

    /** Scales the first channel of a response recorded at `rate`. Empty without samples or rate. */
    static NormalisedResponse fromSamples (const juce::AudioBuffer<float>& response, double rate);

    /** Hands the samples to the convolution, which builds and swaps in the
        response on its own thread. Moves the samples out without allocating:
        wait-free, like every load call of JUCE's convolution. Nothing when empty. */
    void loadInto (juce::dsp::Convolution& convolution) noexcept;

    /** The response as the convolution holds it at `processingRate`. */
    juce::AudioBuffer<float> asPlayedAt (double processingRate) const;

    /** The factor fromSamples applies to a response recorded at `rate`. */
    static float scaleFor (const juce::AudioBuffer<float>& response, double rate);

    /** Channel 0 resampled from one rate to another as JUCE's convolution does it. */
    static juce::AudioBuffer<float> resampled (const juce::AudioBuffer<float>& response, double fromRate, double toRate);

    static constexpr double calibrationRate = 48000.0;
};
