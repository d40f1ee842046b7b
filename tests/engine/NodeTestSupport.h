#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/nodes/HandedOverConvolution.h"
#include "engine/nodes/ImpulseResponseNames.h"
#include "processor/model/SoundSettings.h"

// Shared helpers of the node and effect tests: mono node preparation, blocks,
// WAV fixtures and waiting for the convolution engine's background loads.
namespace NodeTestSupport
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 64;

    inline std::shared_ptr<SoundSettings> makeAmp (const juce::String& name = "Test Amp")
    {
        auto amp = std::make_shared<SoundSettings>();
        amp->name = name;
        return amp;
    }

    // What the graph builder and the graph do before the first block.
    inline void prepare (juce::AudioProcessor& node, double sampleRate = rate, int maximumBlockSize = blockSize)
    {
        node.setPlayConfigDetails (1, 1, sampleRate, maximumBlockSize);
        node.enableAllBuses();
        node.prepareToPlay (sampleRate, maximumBlockSize);
    }

    inline juce::AudioBuffer<float> makeBlock (std::initializer_list<float> start, int numSamples = blockSize)
    {
        juce::AudioBuffer<float> block (1, numSamples);
        block.clear();
        int i = 0;

        for (auto v : start)
            block.setSample (0, i++, v);

        return block;
    }

    inline juce::AudioBuffer<float> impulse (int numSamples = blockSize)  { return makeBlock ({ 1.0f }, numSamples); }

    inline juce::AudioBuffer<float> process (juce::AudioProcessor& node, juce::AudioBuffer<float> block)
    {
        juce::MidiBuffer midi;
        node.processBlock (block, midi);
        return block;
    }

    inline std::vector<float> samples (const juce::AudioBuffer<float>& block)
    {
        return { block.getReadPointer (0), block.getReadPointer (0) + block.getNumSamples() };
    }

    // A one-channel 24-bit WAV file image holding the given samples.
    inline juce::MemoryBlock makeWav (const std::vector<float>& values, double sampleRate = rate)
    {
        juce::MemoryBlock bytes;
        {
            juce::WavAudioFormat wav;
            std::unique_ptr<juce::AudioFormatWriter> writer (
                wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), sampleRate, 1, 24, {}, 0));

            juce::AudioBuffer<float> buffer (1, (int) values.size());

            for (size_t i = 0; i < values.size(); ++i)
                buffer.setSample (0, (int) i, values[i]);

            writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        }
        return bytes;
    }

    // Every response is normalised as JUCE normalises it at this rate: a
    // response recorded and played there plays exactly as JUCE's own
    // normalisation makes it. The impulse-response node tests work at it.
    constexpr double calibrationRate = 48000.0;

    // A response that is one unit sample after `lag` silent ones. Recorded and
    // played at the calibration rate, it delays the signal by `lag` and scales
    // it by 1/8 (`normalisedUnit`).
    inline juce::MemoryBlock unitAt (int lag, double sampleRate = rate)
    {
        std::vector<float> values ((size_t) lag + 8, 0.0f);
        values[(size_t) lag] = 1.0f;
        return makeWav (values, sampleRate);
    }

    constexpr float normalisedUnit = 0.125f;

    // A bare convolution with an embedded response, loaded as every node loads it.
    struct ReferenceConvolution
    {
        ReferenceConvolution (const juce::String& resourceFileName, double sampleRate, int numSamples)
        {
            convolution.requestLoad (ImpulseResponseNames::embedded ("memory:" + resourceFileName, 0));
            convolution.prepare ({ sampleRate, (juce::uint32) numSamples, 1 });
            convolution.reset();
        }

        juce::AudioBuffer<float> process (juce::AudioBuffer<float> block)
        {
            convolution.process (juce::dsp::AudioBlock<float> (block));
            return block;
        }

        HandedOverConvolution convolution;
    };

    // A folder in the temporary directory, deleted with the object.
    struct TempFolder
    {
        TempFolder()
            : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vantor-ir", {}, false))
        {
            folder.createDirectory();
        }

        ~TempFolder() { folder.deleteRecursively(); }

        juce::File write (const juce::String& name, const juce::MemoryBlock& bytes) const
        {
            auto file = folder.getChildFile (name);
            file.replaceWithData (bytes.getData(), bytes.getSize());
            return file;
        }

        juce::File folder;
    };

    // Processes impulse blocks until the response settles to what `matches`
    // expects (the convolution engine loads on its own thread and crossfades),
    // or gives up after a few seconds. Returns the last output.
    inline juce::AudioBuffer<float> processUntil (juce::AudioProcessor& node,
                                                  const std::function<bool (const juce::AudioBuffer<float>&)>& matches,
                                                  int numSamples = blockSize)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (5);
        auto out = process (node, impulse (numSamples));
        int settled = 0;

        // Several matching blocks in a row: a crossfade still in progress is not a match.
        while (settled < 8 && std::chrono::steady_clock::now() < deadline)
        {
            settled = matches (out) ? settled + 1 : 0;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            out = process (node, impulse (numSamples));
        }

        return out;
    }

    // True when the block holds `value` at `lag` and nothing else (within tolerance).
    inline bool isScaledUnitAt (const juce::AudioBuffer<float>& block, int lag, float value, float tolerance = 1.0e-4f)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            if (std::abs (block.getSample (0, i) - (i == lag ? value : 0.0f)) > tolerance)
                return false;

        return true;
    }
}
