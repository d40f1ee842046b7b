/*
 * Times single 512-sample mono blocks at 48 kHz through the amplifier node, and separately through
 * the gate, overdrive and delay in that order. Each node is prepared with parameter atomics that
 * live in the benchmark function. Every iteration refills the same buffer with a fixed sine, so
 * each block starts from identical input rather than from the previous block's output. No
 * CPU-per-audio counter is reported here, so the result is plain time per block.
 */
#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include "engine/effects/LoFiDelay.h"
#include "engine/nodes/AmpProcessor.h"
#include "engine/nodes/EffectsNGProcessor.h"
#include "engine/nodes/EffectsODProcessor.h"
#include "processor/model/SoundSettings.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    // Writes a sine of amplitude 0.3 into channel 0 only. At 0.02 radians per sample and 48 kHz,
    // that is 0.02 × 48000 / 2π ≈ 153 Hz.
    void fill (juce::AudioBuffer<float>& block)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, i, 0.3f * std::sin (0.02f * (float) i));
    }

    template <typename Node>
    void prepareNode (Node& node)
    {
        // Sets one input and one output channel, the rate and the block size before prepareToPlay
        // runs. All buses are enabled before preparation, too.
        node.setPlayConfigDetails (1, 1, sampleRate, blockSize);
        node.enableAllBuses();
        node.prepareToPlay (sampleRate, blockSize);
    }
}

// One block through the tube amplifier node, oversampled four times.
static void ampNodeBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    // The node reads these through raw pointers, so they must outlive it. Being declared first,
    // they are destroyed after it.
    std::atomic<float> drive { 0.6f }, master { 0.7f };
    auto amp = std::make_shared<SoundSettings>();
    amp->internalAmpSettings.amountOfPreampTubes = 4;

    AmpProcessor node (amp);
    node.driveParameter = &drive;
    node.masterParameter = &master;
    prepareNode (node);

    juce::AudioBuffer<float> block (1, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        fill (block);
        node.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (ampNodeBlock);

// One block through the pedals: noise gate, overdrive and delay.
static void pedalsBlock (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    std::atomic<float> threshold { 0.5f }, drive { 0.5f }, tone { 0.5f }, level { 0.5f };
    std::atomic<float> feedback { 0.5f }, time { 0.4f }, mix { 0.5f };

    // Built with nullptr, so each pedal's parameter pointers are set by hand to the atomics above,
    // which outlive the pedals.
    EffectsNGProcessor gate (nullptr);
    gate.thresholdParameter = &threshold;
    EffectsODProcessor overdrive (nullptr);
    overdrive.driveParameter = &drive;
    overdrive.toneParameter = &tone;
    overdrive.levelParameter = &level;
    prepareNode (gate);
    prepareNode (overdrive);

    LoFiDelay delay;
    delay.feedbackParameter = &feedback;
    delay.timeParameter = &time;
    delay.mixParameter = &mix;
    // The delay is not prepared through prepareNode; it gets its own prepare with the same rate
    // and block size.
    delay.prepare (sampleRate, blockSize);

    juce::AudioBuffer<float> block (1, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        fill (block);
        gate.processBlock (block, midi);
        overdrive.processBlock (block, midi);
        delay.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
}
BENCHMARK (pedalsBlock);
