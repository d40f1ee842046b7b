/*
 * Measures the plug-in offline by running its processor or single nodes block by block. Node
 * measurements prepare one node the way the graph does, capture its impulse response, and read it
 * at any frequency through magnitudeDb and meanDb. Whole-processor measurements build a processor
 * for an amp and preset, prepare it, and push a test signal through render. That signal is
 * synthetic plucked notes and a steady sine in presetLevel, or the guitar phrase in playPhrase.
 * Each measurement builds its own processor or node, so calls share nothing beyond the rate and
 * blockSize values.
 */
#include "Measurements.h"

#include "../../tests/sound/BandLevels.h"
#include "../../tests/sound/GuitarPhrase.h"
#include "engine/nodes/IRProcessor.h"
#include "engine/nodes/ImpulseResponseEq.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"
#include "processor/model/CabIrSettings.h"
#include "processor/model/SoundSettings.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace Measurements
{
namespace
{
    constexpr double pi = 3.14159265358979323846;

    // Plucked notes over a guitar's range: decaying harmonic tones every 0.4 s,
    // peaking near -10 dBFS like a DI guitar.
    float pluckedNotes (int index)
    {
        static const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
        // Six notes of 0.4 s each, cycling: the sample index becomes a time, then the note playing
        // and the time since that note started.
        const auto t = (double) index / rate;
        const auto noteIndex = (int) (t / 0.4);
        const auto f = notes[noteIndex % 6];
        const auto local = t - 0.4 * noteIndex;
        double v = 0.0;

        // Six harmonics at 1 over h squared, then a decay of exp(-1.6), about 0.2, over each 0.4 s
        // note.
        for (int h = 1; h <= 6; ++h)
            v += std::sin (2.0 * pi * f * h * local) / (h * h);

        return (float) (0.25 * v * std::exp (-4.0 * local));
    }

    // As the graph does it; the node loads its responses while it is prepared.
    void prepareNode (juce::AudioProcessor& node, double sampleRate = rate)
    {
        // One input and one output channel at the given rate. prepareToPlay comes last because the
        // node loads its responses there, and every caller here has already called
        // setSoundSettings.
        node.setPlayConfigDetails (1, 1, sampleRate, blockSize);
        node.enableAllBuses();
        node.prepareToPlay (sampleRate, blockSize);
    }

    Response impulseResponse (juce::AudioProcessor& node, int length)
    {
        node.reset();
        juce::AudioBuffer<float> block (1, blockSize);
        juce::MidiBuffer midi;
        Response out;

        for (int start = 0; start < length; start += blockSize)
        {
            block.clear();

            // A unit impulse at the very first sample and silence after it, so the output is the
            // node's response.
            if (start == 0)
                block.setSample (0, 0, 1.0f);

            node.processBlock (block, midi);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        out.resize ((size_t) length);
        return out;
    }

    double toDb (double gain)
    {
        // Gains are floored at 1e-12, so silence reads as -240 dB instead of minus infinity.
        return 20.0 * std::log10 (std::max (gain, 1.0e-12));
    }
}

std::vector<std::shared_ptr<SoundSettings>> factoryAmps()
{
    VantorAudioProcessor processor;
    return processor.getAmpCatalogue().amps;
}

namespace
{
    // Renders `seconds` of `source` through the processor, from its first block on.
    std::vector<float> render (VantorAudioProcessor& processor, double seconds, const std::function<float (int)>& source,
                               double sampleRate = rate)
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        std::vector<float> out;
        // The loop runs while start < total, so the output is whole blocks and can exceed the
        // requested time by up to one block.
        const auto total = (int) (seconds * sampleRate);

        for (int start = 0; start < total; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, source (start + i));

            processor.processBlock (block, midi);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        return out;
    }

    // The amp's default preset; with a band, that tone knob at `knob` and the
    // other three at their middle, where they pass the signal dry.
    std::unique_ptr<VantorAudioProcessor> defaultPreset (int amp, int band = -1, float knob = 0.5f)
    {
        static const juce::String knobIds[] = { ParameterIds::bass, ParameterIds::middle, ParameterIds::treble, ParameterIds::presence };

        auto processor = std::make_unique<VantorAudioProcessor>();
        processor->selectAmp (amp);
        processor->presetChanged();

        if (band >= 0)
            for (int b = 0; b < 4; ++b)
                processor->getParameterState().getParameter (knobIds[b])->setValueNotifyingHost (b == band ? knob : 0.5f);

        return processor;
    }

    // The guitar phrase after the settings mute, then its last notes' ring.
    std::vector<float> playPhrase (VantorAudioProcessor& processor, double sampleRate)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        const auto phrase = GuitarPhrase::render (sampleRate);
        // A quarter second of silence leads in and half a second trails after the phrase. The lead
        // is cut from the result, so the returned samples start where the phrase does.
        const auto lead = (int) (0.25 * sampleRate);
        const auto out = render (processor, 0.25 + GuitarPhrase::lengthInSeconds() + 0.5,
                                 [&] (int i) { return i >= lead && i - lead < (int) phrase.size() ? phrase[(size_t) (i - lead)] : 0.0f; },
                                 sampleRate);
        return { out.begin() + lead, out.end() };
    }
}

double phraseLevelDb (int amp, double sampleRate)
{
    auto processor = defaultPreset (amp);
    const auto out = playPhrase (*processor, sampleRate);
    double sumOfSquares = 0.0;

    for (auto v : out)
        sumOfSquares += (double) v * v;

    return 10.0 * std::log10 (sumOfSquares / (double) out.size());
}

std::array<double, 4> guitarBandLevels (int amp, int band, float knob)
{
    auto processor = defaultPreset (amp, band, knob);
    return BandLevels::measure (playPhrase (*processor, rate), rate);
}

namespace
{
    double harmonicsDb (const std::vector<float>& out, double f0)
    {
        // Whole periods of the last second.
        const auto period = rate / f0;
        // rate / period equals f0, so n spans floor(f0) whole periods: for 196 Hz that is exactly
        // rate samples, and each harmonic's sum then has no leakage.
        const auto n = (size_t) (std::floor (rate / period) * period);
        const auto first = out.size() - n;

        auto amplitude = [&] (double hz)
        {
            double re = 0.0, im = 0.0;

            for (size_t i = 0; i < n; ++i)
            {
                re += out[first + i] * std::cos (2.0 * pi * hz * (double) i / rate);
                im += out[first + i] * std::sin (2.0 * pi * hz * (double) i / rate);
            }

            return std::sqrt (re * re + im * im);
        };

        double harmonics = 0.0;

        // Harmonic powers 2 to 10 are summed, then their root is set against the fundamental: -40
        // dB means the harmonics together reach 1 % of the fundamental's amplitude.
        for (int h = 2; h <= 10; ++h)
            harmonics += std::pow (amplitude (h * f0), 2.0);

        return toDb (std::sqrt (harmonics) / std::max (amplitude (f0), 1.0e-12));
    }
}

Level presetLevel (int amp, int preset, const Adjust& adjust)
{
    VantorAudioProcessor processor;
    processor.selectAmp (amp);
    auto settings = processor.getAmpCatalogue().getCurrentAmp();
    // Sets the preset on the catalogue's own settings; presetChanged then makes the processor
    // apply it.
    settings->selectedPreset = preset;
    processor.presetChanged();

    if (adjust)
        adjust (*settings, processor.getParameterState());

    processor.prepareToPlay (rate, blockSize);
    const auto out = render (processor, 3.0, pluckedNotes);

    // The last 2.4 s: six whole notes, after the settings mute.
    const auto first = out.size() - (size_t) (2.4 * rate);
    double sum = 0.0, sumOfSquares = 0.0, peak = 0.0;

    for (auto i = first; i < out.size(); ++i)
    {
        sum += out[i];
        sumOfSquares += (double) out[i] * out[i];
        peak = std::max (peak, (double) std::abs (out[i]));
    }

    const auto n = (double) (out.size() - first);
    Level level;
    level.rmsDb = toDb (std::sqrt (sumOfSquares / n));
    level.peakDb = toDb (peak);
    level.dcDb = toDb (std::abs (sum / n));

    // Energy by frequency over a 2^16-sample stretch, Hann-windowed.
    constexpr int order = 16;
    // 65536 samples from the start of the 2.4 s window; the buffer is twice that long because
    // JUCE's frequency-only transform works in place on 2 * size floats.
    constexpr int size = 1 << order;
    std::vector<float> data ((size_t) (2 * size), 0.0f);

    for (int i = 0; i < size; ++i)
        data[(size_t) i] = out[first + (size_t) i] * (float) (0.5 - 0.5 * std::cos (2.0 * pi * i / size));

    juce::dsp::FFT fft (order);
    fft.performFrequencyOnlyForwardTransform (data.data());
    double inBand = 0.0, all = 0.0;

    // Skips bin 0, the DC, and stops below Nyquist; bin k lies at k * rate / 65536 Hz.
    for (int k = 1; k < size / 2; ++k)
    {
        const auto hz = k * rate / size;
        const auto e = (double) data[(size_t) k] * data[(size_t) k];
        all += e;

        if (hz >= 80.0 && hz <= 6000.0)
            inBand += e;
    }

    level.shareInBand = all > 0.0 ? inBand / all : 0.0;

    // The same settings fed a steady sine: how hard the amp distorts.
    processor.reset();
    const auto sine = render (processor, 2.0, [] (int i) { return (float) (0.2 * std::sin (2.0 * pi * 196.0 * i / rate)); });
    level.harmonicsDb = harmonicsDb (sine, 196.0);
    return level;
}

double magnitudeDb (const Response& response, double hz, double sampleRate)
{
    // Evaluates the response's discrete-time Fourier transform at this one frequency; the sign
    // chosen for the phase does not change the magnitude.
    const auto w = 2.0 * pi * hz / sampleRate;
    double re = 0.0, im = 0.0;

    for (size_t n = 0; n < response.size(); ++n)
    {
        re += response[n] * std::cos (w * (double) n);
        im -= response[n] * std::sin (w * (double) n);
    }

    return toDb (std::sqrt (re * re + im * im));
}

double meanDb (const Response& response, double lowHz, double highHz)
{
    double sum = 0.0;
    int count = 0;

    // Semitone steps from lowHz; the 1.0001 tolerance keeps highHz when rounding leaves the last
    // step just above it, so 500 Hz to 2 kHz averages 25 points. The mean is taken over dB values,
    // not power.
    for (double hz = lowHz; hz <= highHz * 1.0001; hz *= std::pow (2.0, 1.0 / 12.0), ++count)
        sum += magnitudeDb (response, hz);

    return sum / count;
}

std::vector<Response> bandResponses (std::shared_ptr<SoundSettings> amp, int band, const std::vector<float>& knobs,
                                     double sampleRate)
{
    EQWithIR node (amp, 6.5f, band);
    // The node reads the knob through this pointer, so changing knob between captures moves the
    // band without rebuilding the node.
    std::atomic<float> knob { 0.0f };
    node.bandParameter = &knob;
    node.setSoundSettings (amp);
    prepareNode (node, sampleRate);

    std::vector<Response> responses;

    for (auto k : knobs)
    {
        knob = k;
        // 4096 samples at rate, scaled so every rate covers the same time: twice the rate gives
        // twice the samples.
        responses.push_back (impulseResponse (node, juce::roundToInt (4096 * sampleRate / rate)));
    }

    return responses;
}

Response cabinetResponse (std::shared_ptr<SoundSettings> amp, int cabinet)
{
    CabIrSettings selection;
    selection.selectedFactoryIr = cabinet;
    auto node = CabSimIr::create (amp, selection);
    node->setSoundSettings (amp);
    prepareNode (*node);
    return impulseResponse (*node, (int) (0.5 * rate));
}

Response ampIrResponse (std::shared_ptr<SoundSettings> amp)
{
    auto node = AmpIr::create (amp);
    node->setSoundSettings (amp);
    prepareNode (*node);
    return impulseResponse (*node, 4096);
}

Response postAmpResponse (std::shared_ptr<SoundSettings> amp)
{
    auto node = Torva800PreAndPostAmpEq::create (amp, 1, 0.0f);
    std::atomic<float> master { 1.0f };
    node->masterParameter = &master;
    node->setSoundSettings (amp);
    prepareNode (*node);
    return impulseResponse (*node, 4096);
}
}
