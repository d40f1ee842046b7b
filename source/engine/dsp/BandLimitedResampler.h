#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Resamples an impulse response from one rate to another: a Kaiser-windowed
    sinc with its band edge at the lower rate's Nyquist frequency, aligned with
    the response's start, so that a unit sample stays a unit sample at any
    lower rate. Band-limiting a response that starts abruptly rings a little
    before its start; that ringing is added to the first sample rather than
    moving the response later, which would make it lag a dry signal it is
    blended with: its level and its lows and mids stay exact, only the very
    top moves.

    The gain is kept: a response at a higher rate has proportionally smaller
    samples, as it has more of them.
*/
namespace BandLimitedResampler
{
    /** Channel 0 of `response`, recorded at `fromRate`, at `toRate`. */
    juce::AudioBuffer<float> resample (const juce::AudioBuffer<float>& response, double fromRate, double toRate);
}
