#include <gtest/gtest.h>

#include "ProcessorRenderSupport.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"

#include <functional>
#include <limits>

// Whatever the plug-in before this one hands over, one bad burst must not
// silence the chain for good, and nothing that is not a number comes out.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double seconds = 3.0;
    constexpr int burstAt = 48000;          // one second in

    using Burst = std::function<void (float* samples, int index)>;   // index from the burst's start

    struct Render
    {
        std::vector<float> left;
        bool finite = true;
    };

    Render render (bool withDelayAndReverb, float inputKnob, int burstLength, const Burst& burst)
    {
        VantorAudioProcessor processor;

        auto set = [&] (const char* id, float value)
        {
            auto* p = processor.getParameterState().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        };

        for (auto* id : { ParameterIds::ngOn, ParameterIds::odOn })
            set (id, 1.0f);

        for (auto* id : { ParameterIds::delayOn, ParameterIds::reverbOn })
            set (id, withDelayAndReverb ? 1.0f : 0.0f);

        set (ParameterIds::input, inputKnob);
        processor.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        Render out;

        for (int start = 0; start < (int) (seconds * rate); start += blockSize)
        {
            ProcessorRender::fill (block, start, rate);

            for (int i = 0; i < blockSize; ++i)
            {
                const auto index = start + i - burstAt;

                if (burst != nullptr && index >= 0 && index < burstLength)
                    for (int ch = 0; ch < 2; ++ch)
                        burst (block.getWritePointer (ch) + i, index);
            }

            processor.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    out.finite = out.finite && std::isfinite (block.getSample (ch, i));

            out.left.insert (out.left.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        return out;
    }

    double levelDb (const std::vector<float>& samples, double fromSeconds)
    {
        double sum = 0.0;
        const auto from = (size_t) (fromSeconds * rate);

        for (auto i = from; i < samples.size(); ++i)
            sum += (double) samples[i] * samples[i];

        return 10.0 * std::log10 (sum / (double) (samples.size() - from) + 1.0e-30);
    }

    Burst constant (float value)
    {
        return [value] (float* sample, int) { *sample = value; };
    }

    struct BurstCase
    {
        const char* name;
        int length;
        Burst burst;
        float inputKnob = 0.5f;
    };
}

TEST (BadInput, ABurstFromUpstreamLeavesTheOutputFiniteAndTheSoundAsItWas)
{
    constexpr auto inf = std::numeric_limits<float>::infinity();

    const BurstCase cases[] = {
        { "NaN", 10, constant (std::numeric_limits<float>::quiet_NaN()) },
        { "+Inf", 10, constant (inf) },
        { "-Inf", 10, constant (-inf) },
        { "+-1e30", 10, [] (float* sample, int index) { *sample = index % 2 == 0 ? 1.0e30f : -1.0e30f; } },
        { "one denormal", 1, constant (1.0e-40f) },
        { "0 dBFS square at full input gain", 9600,
          [] (float* sample, int index) { *sample = (index / 100) % 2 == 0 ? 1.0f : -1.0f; }, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Every pedal on: nothing that is not a number comes out.
        EXPECT_TRUE (render (true, c.inputKnob, c.length, c.burst).finite);

        // Without the delay's and the reverb's tails, the sound one second
        // after the burst is what it would have been without it.
        const auto clean = render (false, c.inputKnob, 0, nullptr);
        const auto hit = render (false, c.inputKnob, c.length, c.burst);
        ASSERT_TRUE (hit.finite);
        EXPECT_NEAR (levelDb (hit.left, 2.0), levelDb (clean.left, 2.0), 1.0);
    }
}

TEST (BadInput, ABlockThatGoesWrongInsideIsSilencedAndEverythingStartsAfresh)
{
    // A value no host should send reaches the reverb through a parameter's raw
    // value for one block, where the input guard cannot see it; the reverb
    // turns it into output that is not a number.
    auto renderWithReverb = [] (bool spoilOneBlock)
    {
        VantorAudioProcessor processor;
        auto& state = processor.getParameterState();
        for (auto* id : { ParameterIds::reverbOn, ParameterIds::delayOn })
            state.getParameter (id)->setValueNotifyingHost (1.0f);

        processor.prepareToPlay (rate, blockSize);
        auto* roomSize = state.getRawParameterValue (ParameterIds::reverbTime);
        const auto goodValue = roomSize->load();
        const auto badBlockStart = (burstAt / blockSize) * blockSize;

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        Render out;

        for (int start = 0; start < (int) (seconds * rate); start += blockSize)
        {
            *roomSize = spoilOneBlock && start == badBlockStart ? std::numeric_limits<float>::quiet_NaN() : goodValue;

            ProcessorRender::fill (block, start, rate);
            processor.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    out.finite = out.finite && std::isfinite (block.getSample (ch, i));

            out.left.insert (out.left.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        return out;
    };

    const auto spoilt = renderWithReverb (true);
    EXPECT_TRUE (spoilt.finite);
    EXPECT_NEAR (levelDb (spoilt.left, 2.0), levelDb (renderWithReverb (false).left, 2.0), 1.0);
}
