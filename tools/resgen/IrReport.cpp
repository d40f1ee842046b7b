/*
 * Prints a table of how each factory response measures once the program's convolution has loaded
 * it at a chosen rate, then the gains IrCalibration derives. loadedResponse feeds a unit impulse
 * through a juce::dsp::Convolution block by block and records what comes out. printRow reads that
 * recording at fixed probe frequencies and as a mid-band average, all in dB.
 */
#include "IrReport.h"

#include "FactoryIrs.h"
#include "IrCalibration.h"
#include "IrDesign.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>

namespace IrReport
{
namespace
{
    constexpr double probeHz[] = { 50, 100, 200, 500, 1000, 2000, 5000, 10000 };

    // The response as the program's convolution applies it, at `rate`.
    std::vector<float> loadedResponse (const FactoryIrs::File& file, double rate, int length)
    {
        using juce::dsp::Convolution;
        constexpr int blockSize = 512;

        // Loaded before preparing: the engine is built while it prepares, so
        // the response is in use from the first block.
        Convolution convolution;
        IrCalibration::normalised (file).at (rate).loadInto (convolution);
        convolution.prepare ({ rate, (juce::uint32) blockSize, 1 });

        juce::AudioBuffer<float> buffer (1, blockSize);

        auto run = [&]
        {
            juce::dsp::AudioBlock<float> block (buffer);
            convolution.process (juce::dsp::ProcessContextReplacing<float> (block));
        };

        std::vector<float> response;
        bool first = true;

        // Only the first block carries the impulse; the silent blocks after it collect the tail.
        // Output is gathered in whole blocks, then trimmed. For example, a length of 1000 takes
        // two blocks, 1024 samples, cut to 1000.
        while ((int) response.size() < length)
        {
            buffer.clear();

            if (first)
                buffer.setSample (0, 0, 1.0f);

            first = false;
            run();

            for (int i = 0; i < blockSize; ++i)
                response.push_back (buffer.getSample (0, i));
        }

        response.resize ((size_t) length);
        return response;
    }

    double toDb (double gain)
    {
        return 20.0 * std::log10 (std::max (gain, 1.0e-9));
    }

    // Average gain over 200 Hz to 4 kHz, the band a guitar signal mostly lives in.
    double midBandGain (const std::vector<float>& response, double rate)
    {
        double sumDb = 0.0;
        int count = 0;

        // Uses the same sixth-octave points as IrCalibration::averageGain over this range, 26 in
        // all.
        for (double hz = 200.0; hz <= 4000.0; hz *= std::pow (2.0, 1.0 / 6.0), ++count)
            sumDb += toDb (IrDesign::magnitudeAt (response, rate, hz));

        return std::pow (10.0, sumDb / count / 20.0);
    }

    struct Measured
    {
        juce::String name;
        std::vector<float> response;
    };

    Measured measure (const FactoryIrs::File& file, double rate)
    {
        // The file's length converted to the new rate, plus 64 samples to spare. 2048 frames at
        // 44100 Hz measured at 48000 Hz give ceil(2229.1) + 64 = 2294.
        const auto length = (int) std::ceil ((double) file.numFrames * rate / file.sampleRate) + 64;
        return { file.fileName, loadedResponse (file, rate, length) };
    }

    void printRow (const Measured& m, double rate, juce::OutputStream& out)
    {
        out << m.name.paddedRight (' ', 24);

        // One dB column per probe frequency, one decimal each, with the mid-band average last.
        for (auto hz : probeHz)
            out << juce::String (toDb (IrDesign::magnitudeAt (m.response, rate, hz)), 1).paddedLeft (' ', 8);

        out << juce::String (toDb (midBandGain (m.response, rate)), 1).paddedLeft (' ', 9) << "\n";
    }
}

void print (double rate, juce::OutputStream& out)
{
    out << "Loaded responses at " << rate << " Hz, gain in dB (as the program normalises them)\n";
    out << juce::String ("response").paddedRight (' ', 24);

    for (auto hz : probeHz)
        out << juce::String (hz, 0).paddedLeft (' ', 8);

    out << "  mid-band\n";

    // The rows follow the order of the loops: amp responses, then cabinets, then the delay
    // response.
    for (const auto& f : FactoryIrs::ampResponses())
        printRow (measure (f, rate), rate, out);

    for (const auto& f : FactoryIrs::cabinetResponses())
        printRow (measure (f, rate), rate, out);

    printRow (measure (FactoryIrs::delayResponse(), rate), rate, out);

    // These gains are always measured at referenceRate, whatever `rate` the table above used.
    out << "\nGains of the definitions (IrCalibration, for " << IrCalibration::referenceRate << " Hz):\n";
    out << "cabinets: " << IrCalibration::cabinetGain() << "\n";

    // The loops fix the count at four amps with four bands each.
    for (int a = 0; a < 4; ++a)
    {
        // The amp's name goes first, then its ampIrGain. Each band follows as its knob-down gain
        // plus the share the knob adds.
        out << FactoryIrs::ampIrName (a, FactoryIrs::Role::amp) << ": ampIrGain " << IrCalibration::ampIrGain (a);

        for (int b = 0; b < 4; ++b)
        {
            const auto g = IrCalibration::bandGains (a, b);
            out << "  band " << b << " " << g.gain << " + " << g.realisticGain;
        }

        out << "\n";
    }
}
}
