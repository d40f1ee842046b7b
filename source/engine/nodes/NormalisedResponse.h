#pragma once

#include <juce_dsp/juce_dsp.h>

/** An impulse response as every convolution of the program plays it: one
    channel, scaled and resampled so that it plays with the same gain at every
    processing rate.

    JUCE's convolution would resample a response to the processing rate itself
    and, told to normalise, scale the result to a fixed energy at that rate;
    since a response spans more samples at a higher rate, that makes it about
    3 dB louder per doubling of the rate. Its resampling is also crude (a
    two-pole low-pass, then linear interpolation): what a response holds above
    the lower Nyquist frequency folds back and shifts the level of a cut by
    decibels, and its phase lags towards the top, so a response blended with
    the dry signal cancels part of the top at in-between settings.

    So the program does both itself, here, once per load: it scales the
    response as JUCE's normalisation would scale it played at 48 kHz, the rate
    the factory sound is calibrated at, and resamples it to the processing rate
    with a band-limited interpolator that keeps its gain and does not move it
    in time. JUCE then gets the response at the processing rate, unnormalised,
    and leaves it as it is. A response plays at every rate, above or below its own, as it
    plays at 48 kHz, content the lower rate cannot hold aside; nothing depends
    on a correction factor that is only right for band-limited content.

    The scale is part of the samples, so it changes exactly when JUCE swaps
    (and crossfades) to the new response, never earlier.
*/
struct NormalisedResponse
{
    juce::AudioBuffer<float> samples;   // one channel
    double sampleRate = 0.0;

    bool isEmpty() const noexcept               { return samples.getNumSamples() == 0 || ! (sampleRate > 0.0); }

    /** Scales the first channel of a response recorded at `rate`. Empty without samples or rate. */
    static NormalisedResponse fromSamples (const juce::AudioBuffer<float>& response, double rate);

    /** The same response at `rate` (BandLimitedResampler), the gain kept. */
    NormalisedResponse at (double rate) const;

    /** Hands the samples, at their rate, to the convolution, which builds and
        swaps in the response on its own thread. Moves the samples out without
        allocating: wait-free, like every load call of JUCE's convolution. The
        convolution should run at the samples' rate (it would resample them
        otherwise, keeping their gain). Nothing when empty. */
    void loadInto (juce::dsp::Convolution& convolution) noexcept;

    /** The factor fromSamples applies to a response recorded at `rate`. */
    static float scaleFor (const juce::AudioBuffer<float>& response, double rate);

    static constexpr double calibrationRate = 48000.0;
};
