// The whole processor with every pedal on (gate, overdrive, delay, reverb),
// the factory cabinet and 4x oversampling, as a host runs it.

#include "AudioCpuCounter.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <thread>
#include <vector>

static void wholeProcessor (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);

    VantorAudioProcessor processor;
    for (auto* id : { ParameterIds::ngOn, ParameterIds::odOn, ParameterIds::delayOn, ParameterIds::reverbOn })
        processor.getParameterState().getParameter (id)->setValueNotifyingHost (1.0f);

    processor.prepareToPlay (sampleRate, blockSize);

    // One second of a decaying 110 Hz tone, made before timing so that the
    // figure holds the processor alone.
    std::vector<float> signal ((size_t) sampleRate);

    for (size_t i = 0; i < signal.size(); ++i)
    {
        const auto t = (double) i / sampleRate;
        signal[i] = (float) (0.3 * std::exp (-3.0 * t) * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t));
    }

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    size_t position = 0;

    auto run = [&]
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const auto v = signal[(position + (size_t) i) % signal.size()];
            block.setSample (0, i, v);
            block.setSample (1, i, v);
        }
        position = (position + (size_t) blockSize) % signal.size();
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    };

    // Past the amp's settings mute and the impulse-response loads, as in real time.
    run();
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    for (int i = 0; i < 50; ++i)
        run();

    AudioCpuCounter counter (sampleRate);
    for (auto _ : state)
    {
        run();
        counter.addSamples (blockSize);
    }
    counter.report (state);
}

BENCHMARK (wholeProcessor)->Args ({ 48000, 128 })->Args ({ 48000, 512 })->Args ({ 44100, 128 })
    ->Unit (benchmark::kMicrosecond);
