// JUCE's zero-latency convolution with a cabinet-length response (0.5 s at
// 48 kHz), uniformly partitioned (head 0) and with a uniform head of the
// given size followed by a tail in longer partitions.

#include "AudioCpuCounter.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>


static void cabinetConvolution (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr double sampleRate = 48000.0;
    const auto headSize = (int) state.range (0);
    const auto blockSize = (int) state.range (1);

    juce::AudioBuffer<float> response (1, (int) sampleRate / 2);
    juce::Random random (1);

    for (int i = 0; i < response.getNumSamples(); ++i)
        response.setSample (0, i, (random.nextFloat() - 0.5f) * std::exp (-8.0f * (float) i / (float) sampleRate));

    juce::dsp::Convolution convolution { juce::dsp::Convolution::NonUniform { headSize } };
    convolution.loadImpulseResponse (std::move (response), sampleRate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::yes);
    convolution.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
    convolution.reset();

    juce::AudioBuffer<float> block (1, blockSize);
    auto run = [&]
    {
        for (int i = 0; i < blockSize; ++i)
            block.setSample (0, i, random.nextFloat() - 0.5f);

        juce::dsp::AudioBlock<float> audio (block);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
        benchmark::DoNotOptimize (block.getReadPointer (0));
    };

    // Past the engine's crossfade onto the loaded response.
    for (int i = 0; i < (int) sampleRate / blockSize; ++i)
        run();

    AudioCpuCounter counter (sampleRate);

    for (auto _ : state)
    {
        run();
        counter.addSamples (blockSize);
    }

    counter.report (state);
}

BENCHMARK (cabinetConvolution)->ArgsProduct ({ { 0, 512, 1024, 2048, 4096 }, { 128, 512 } })
    ->Unit (benchmark::kMicrosecond);
