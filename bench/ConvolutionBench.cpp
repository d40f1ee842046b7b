// JUCE's zero-latency convolution at 48 kHz with a response of the given
// length, uniformly partitioned (head 0) or with a uniform head of the given
// size followed by a tail in longer partitions.

#include "AudioCpuCounter.h"

#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>


static void convolution (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    constexpr double sampleRate = 48000.0;
    const auto length = (int) state.range (0);
    const auto headSize = (int) state.range (1);
    const auto blockSize = (int) state.range (2);

    juce::AudioBuffer<float> response (1, length);
    juce::Random random (1);

    for (int i = 0; i < response.getNumSamples(); ++i)
        response.setSample (0, i, (random.nextFloat() - 0.5f) * std::exp (-8.0f * (float) i / (float) length));

    juce::dsp::Convolution engine { juce::dsp::Convolution::NonUniform { headSize } };
    engine.loadImpulseResponse (std::move (response), sampleRate, juce::dsp::Convolution::Stereo::no,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::yes);
    engine.prepare ({ sampleRate, (juce::uint32) blockSize, 1 });
    engine.reset();

    juce::AudioBuffer<float> block (1, blockSize);
    auto run = [&]
    {
        for (int i = 0; i < blockSize; ++i)
            block.setSample (0, i, random.nextFloat() - 0.5f);

        juce::dsp::AudioBlock<float> audio (block);
        engine.process (juce::dsp::ProcessContextReplacing<float> (audio));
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

// The cabinet (0.5 s), then the post-amp equaliser (50 ms), the amplifier and
// band responses (20 ms) and the delay's (10 ms).
BENCHMARK (convolution)->ArgsProduct ({ { 24000 }, { 0, 512, 1024, 2048, 4096 }, { 128, 512 } })
    ->ArgsProduct ({ { 2400, 960, 480 }, { 0 }, { 128, 512 } })
    ->Unit (benchmark::kMicrosecond);
