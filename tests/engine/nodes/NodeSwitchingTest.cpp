/*
 * Checks that a full amp chain keeps producing finite samples, and allocates nothing while
 * processing, while another thread keeps swapping its amp settings and cabinet choice. A second
 * check covers a gate, an overdrive and a delay. AmpChain builds its nodes in signal order, gives
 * each the same SoundSettings and prepares them once. After that, the audio thread calls process
 * while the main thread calls setAmp and selectCabinetIr. Allocations are counted only around the
 * processing calls, and the zero-allocation checks run only where ScopedAllocationCount is
 * available.
 */
#include <gtest/gtest.h>

#include <thread>

#include "../AudioThreadAllocations.h"
#include "../NodeTestSupport.h"
#include "engine/effects/LoFiDelay.h"
#include "engine/nodes/AmpProcessor.h"
#include "engine/nodes/EffectsNGProcessor.h"
#include "engine/nodes/EffectsODProcessor.h"
#include "engine/nodes/GainProcessor.h"
#include "engine/nodes/IRProcessor.h"
#include "engine/nodes/ImpulseResponseEq.h"
#include "processor/model/CabIrSettings.h"

using namespace NodeTestSupport;

namespace
{
    // Builds settings whose fields all move with variant, so a switch between two of them changes
    // real values. For example, variant 0 against 2 gives 1 against 3 preamp tubes and an amp IR
    // gain of 5 against 7. Every IR name is "memory:" followed by the prefix and a suffix.
    std::shared_ptr<SoundSettings> makeFactoryLikeAmp (const juce::String& name, const juce::String& prefix, int variant)
    {
        auto amp = makeAmp (name);
        auto& s = amp->internalAmpSettings;
        s.inputType = variant;
        s.amountOfPreampTubes = 1 + variant;
        s.pellorPresence = 0.2f * (float) variant;
        // Index 4 must exist in tubes; the type is 0, 3 or 6 for variants 0, 1 or 2.
        s.tubes[4].tubeType = 3 * variant;
        s.ampIr = { "memory:" + prefix + "AmpIr", {}, 5.0f + (float) variant };
        s.cabIr.gain = 4.0f + (float) variant;

        // Each band gets a low and a high name, such as prefix followed by "BassL" and "BassH".
        const char* bands[] = { "Bass", "Midd", "Treb", "Pres" };

        for (int b = 0; b < 4; ++b)
        {
            s.eq[(size_t) b].lowIrFileName = "memory:" + prefix + bands[b] + "L";
            s.eq[(size_t) b].highIrFileName = "memory:" + prefix + bands[b] + "H";
            s.eq[(size_t) b].gain = 5.0f + (float) variant;
            s.eq[(size_t) b].realisticGain = 1.0f;
        }

        // The ranges shift with variant: variant 2 gives {-12, 10} for entry 1 and {-20, 18} for
        // entry 2.
        amp->MaxMinSettings[1] = { -10.0f - (float) variant, 10.0f };
        amp->MaxMinSettings[2] = { -20.0f, 20.0f - (float) variant };
        return amp;
    }

    // The amp chain in signal order, as the graph builder makes it, with its
    // parameters.
    struct AmpChain
    {
        // Every parameter pointer refers to an atomic member of this object. Drive feeds both the
        // input gain and the amp node, and master feeds the amp and the post-amp EQ.
        explicit AmpChain (std::shared_ptr<SoundSettings> amp)
        {
            auto inputGain = GainProcessor::create (amp, 2);
            inputGain->gainParameter = &drive;
            auto ampNode = std::make_unique<AmpProcessor> (amp);
            ampNode->driveParameter = &drive;
            ampNode->masterParameter = &master;
            auto postAmp = Torva800PreAndPostAmpEq::create (amp, 1, 0.0f);
            postAmp->masterParameter = &master;
            auto ampIr = AmpIr::create (amp);

            nodes.push_back (std::move (inputGain));
            nodes.push_back (std::move (ampNode));
            nodes.push_back (std::move (postAmp));
            nodes.push_back (std::move (ampIr));

            for (int band = 0; band < 4; ++band)
            {
                auto eq = EQWithIR::create (amp, 6.5f, band);
                eq->bandParameter = &knobs[band];
                nodes.push_back (std::move (eq));
            }

            auto cab = CabSimIr::create (amp, cabinet);
            // The raw pointer is taken before the move; the node keeps its address inside the
            // vector's unique_ptr.
            cabNode = cab.get();
            nodes.push_back (std::move (cab));

            auto outputGain = GainProcessor::create (amp, 1);
            outputGain->gainParameter = &output;
            nodes.push_back (std::move (outputGain));

            // All nodes get the settings and are prepared here, before any thread processes.
            for (auto& node : nodes)
            {
                node->setSoundSettings (amp);
                prepare (*node, rate, blockSize);
            }
        }

        // Called from the main thread while process runs on the audio thread; the nodes themselves
        // must make this hand-over safe.
        void setAmp (std::shared_ptr<SoundSettings> amp)
        {
            for (auto& node : nodes)
                node->setSoundSettings (amp);
        }

        // Each node works in place on the same block, in vector order.
        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;

            for (auto& node : nodes)
                node->processBlock (block, midi);
        }

        std::atomic<float> drive { 0.6f }, master { 0.8f }, output { 0.5f };
        std::atomic<float> knobs[4] { { 0.2f }, { 0.5f }, { 0.7f }, { 1.0f } };
        CabIrSettings cabinet;
        CabSimIr* cabNode = nullptr;
        std::vector<std::unique_ptr<VantorAudioProcessorBase>> nodes;
    };

    // Writes channel 0 only, with amplitude 0.2 and 0.03 radians per sample. The phase carries
    // over between calls, so consecutive blocks join without a jump.
    void fillSine (juce::AudioBuffer<float>& block, int& phase)
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (0, i, 0.2f * std::sin (0.03f * (float) phase++));
    }
}

TEST (NodeSwitching, AmpAndCabinetChangesWhileAnotherThreadProcessesAreSafeAndAllocateNothingThere)
{
    TempFolder folder;
    const auto customCabinet = folder.write ("cab.wav", unitAt (3));

    const auto first = makeFactoryLikeAmp ("Kestrel 50", "kstrl", 0);
    const auto second = makeFactoryLikeAmp ("Heron Clean", "heron", 2);
    AmpChain chain (first);

    std::atomic<bool> stop { false };
    std::atomic<int> blocksProcessed { 0 };
    // Only the audio thread writes these, and they are read only after join, so plain types
    // suffice.
    std::size_t allocations = 0;
    bool allFinite = true;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> block (1, blockSize);
        int phase = 0;

        while (! stop.load())
        {
            fillSine (block, phase);
            {
                // The count covers chain.process alone, not filling the block or checking it.
                const ScopedAllocationCount count;
                chain.process (block);
                allocations += count.getCount();
            }

            for (int i = 0; i < blockSize; ++i)
                allFinite = allFinite && std::isfinite (block.getSample (0, i));

            ++blocksProcessed;
        }
    });

    // 120 switches, 2 ms apart; even i selects second, odd i selects first.
    for (int i = 0; i < 120; ++i)
    {
        chain.setAmp (i % 2 == 0 ? second : first);

        auto& cab = chain.cabinet;
        // selectedFactoryIr cycles through 0 to 4.
        cab.selectedFactoryIr = i % 5;                          // 4 lies outside the list
        cab.customIrInUse = i % 3 == 0;
        // The custom file is real only when i is a multiple of 6. At i = 3, 9, 15 and so on, a
        // custom IR is in use with a missing path, which makes the load fail.
        cab.customIrFilename = i % 6 == 0 ? customCabinet.getFullPathName() : "/no/such/cab.wav";
        // Called after all cabinet fields are set, so it reads one consistent choice.
        chain.cabNode->selectCabinetIr();

        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    // Let the last loads arrive while processing goes on.
    const auto target = blocksProcessed.load() + 200;

    // Waits for 200 further blocks after the last switch.
    while (blocksProcessed.load() < target)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    // Stopping and joining must come before allFinite and allocations are read.
    stop = true;
    audio.join();

    EXPECT_TRUE (allFinite);

    if (ScopedAllocationCount::isAvailable())
    {
        EXPECT_EQ (allocations, 0u);
    }

    // More than 200 blocks shows the audio thread kept running through the switches.
    EXPECT_GT (blocksProcessed.load(), 200);
}

TEST (NodeSwitching, EffectsAndDelayAllocateNothingWhileProcessing)
{
    std::atomic<float> threshold { 0.7f }, drive { 0.6f }, tone { 0.4f }, level { 0.8f };
    std::atomic<float> feedback { 0.5f }, time { 0.3f }, mix { 0.5f };

    EffectsNGProcessor gate (makeAmp());
    gate.thresholdParameter = &threshold;
    EffectsODProcessor overdrive (makeAmp());
    overdrive.driveParameter = &drive;
    overdrive.toneParameter = &tone;
    overdrive.levelParameter = &level;
    // Prepared for 512 samples to match the block below.
    prepare (gate, rate, 512);
    prepare (overdrive, rate, 512);

    LoFiDelay delay;
    delay.feedbackParameter = &feedback;
    delay.timeParameter = &time;
    delay.mixParameter = &mix;
    delay.prepare (rate, 512);

    juce::AudioBuffer<float> block (1, 512);
    juce::MidiBuffer midi;
    int phase = 0;
    std::size_t allocations = 0;

    for (int i = 0; i < 200; ++i)
    {
        fillSine (block, phase);
        // The delay time jumps at block 100, so the delay-time change is also inside the counted
        // processing.
        time = i < 100 ? 0.3f : 0.6f;
        // Constructed after fillSine, so the count covers only the three processing calls.
        const ScopedAllocationCount count;
        gate.processBlock (block, midi);
        overdrive.processBlock (block, midi);
        delay.process (block);
        allocations += count.getCount();
    }

    if (ScopedAllocationCount::isAvailable())
    {
        EXPECT_EQ (allocations, 0u);
    }
}
