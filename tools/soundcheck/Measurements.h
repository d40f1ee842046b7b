#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct SoundSettings;

// Measurements of the factory sound through the plug-in's own processor and
// nodes. Every node and processor loads its responses while it is prepared,
// so everything is measured from its first block on, past the amp's settings
// mute (counted in samples): offline, as fast as it runs.
namespace Measurements
{
    constexpr double rate = 48000.0;   // the calibration rate, unless a measurement names its own
    constexpr int blockSize = 512;

    // The four catalogue amps as the processor loads them.
    std::vector<std::shared_ptr<SoundSettings>> factoryAmps();

    //==============================================================================
    struct Level
    {
        double rmsDb = 0, peakDb = 0, dcDb = 0;
        double shareInBand = 0;   // share of the energy between 80 Hz and 6 kHz
        double harmonicsDb = 0;   // harmonics 2 to 10 against the fundamental, 196 Hz sine of peak 0.2
    };

    // Changes to the amp and the parameters before a measurement (see Main's explore).
    using Adjust = std::function<void (SoundSettings&, juce::AudioProcessorValueTreeState&)>;

    // The processor with amp `amp` and its preset `preset` applied, fed plucked notes.
    Level presetLevel (int amp, int preset, const Adjust& adjust = {});

    // RMS (dBFS) of the amp's default preset playing the guitar phrase at `sampleRate`.
    double phraseLevelDb (int amp, double sampleRate);

    // Levels (dB) of the guitar bands (BandLevels) in the amp's default preset
    // playing the guitar phrase at 48 kHz, with tone knob `band` at `knob` and
    // the other tone knobs at their middle.
    std::array<double, 4> guitarBandLevels (int amp, int band, float knob);

    //==============================================================================
    // An impulse response of a node, `length` samples at `rate` unless a
    // measurement says otherwise.
    using Response = std::vector<float>;

    double magnitudeDb (const Response& response, double hz, double sampleRate = rate);

    // Mean of the decibels over [lowHz, highHz] at twelfth-octave steps.
    double meanDb (const Response& response, double lowHz, double highHz);

    // The band node of `band` for the amp, at each of `knobs`, at `sampleRate`.
    std::vector<Response> bandResponses (std::shared_ptr<SoundSettings> amp, int band, const std::vector<float>& knobs,
                                         double sampleRate = rate);

    // The cabinet node with factory cabinet `cabinet` and the amp's cabinet gain.
    Response cabinetResponse (std::shared_ptr<SoundSettings> amp, int cabinet);

    // The amp's own response node (its tone stack) and the post-amp node at master 1.
    Response ampIrResponse (std::shared_ptr<SoundSettings> amp);
    Response postAmpResponse (std::shared_ptr<SoundSettings> amp);
}
