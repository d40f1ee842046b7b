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

    using SetUp = std::function<void (VantorAudioProcessor&)>;
    using BeforeBlock = std::function<void (VantorAudioProcessor&, juce::AudioBuffer<float>& block, int start)>;

    // Renders guitar through a processor set up by `setUp`; `beforeBlock` may
    // spoil each block before the processor sees it.
    Render render (const SetUp& setUp, const BeforeBlock& beforeBlock)
    {
        VantorAudioProcessor processor;
        setUp (processor);
        processor.prepareToPlay (rate, blockSize);

        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        Render out;

        for (int start = 0; start < (int) (seconds * rate); start += blockSize)
        {
            ProcessorRender::fill (block, start, rate);

            if (beforeBlock != nullptr)
                beforeBlock (processor, block, start);

            processor.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    out.finite = out.finite && std::isfinite (block.getSample (ch, i));

            out.left.insert (out.left.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
        }

        return out;
    }

    void set (VantorAudioProcessor& processor, const char* id, float value)
    {
        auto* p = processor.getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Gate and overdrive on; the delay and the reverb as asked.
    SetUp pedals (bool withDelayAndReverb, float inputKnob)
    {
        return [=] (VantorAudioProcessor& processor)
        {
            for (auto* id : { ParameterIds::ngOn, ParameterIds::odOn })
                set (processor, id, 1.0f);

            for (auto* id : { ParameterIds::delayOn, ParameterIds::reverbOn })
                set (processor, id, withDelayAndReverb ? 1.0f : 0.0f);

            set (processor, ParameterIds::input, inputKnob);
        };
    }

    // Writes the burst over both input channels from one second in.
    BeforeBlock burstOf (int burstLength, const Burst& burst)
    {
        return [=] (VantorAudioProcessor&, juce::AudioBuffer<float>& block, int start)
        {
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto index = start + i - burstAt;

                if (index >= 0 && index < burstLength)
                    for (int ch = 0; ch < block.getNumChannels(); ++ch)
                        burst (block.getWritePointer (ch) + i, index);
            }
        };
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
        EXPECT_TRUE (render (pedals (true, c.inputKnob), burstOf (c.length, c.burst)).finite);

        // Without the delay's and the reverb's tails, the sound one second
        // after the burst is what it would have been without it.
        const auto clean = render (pedals (false, c.inputKnob), nullptr);
        const auto hit = render (pedals (false, c.inputKnob), burstOf (c.length, c.burst));
        ASSERT_TRUE (hit.finite);
        EXPECT_NEAR (levelDb (hit.left, 2.0), levelDb (clean.left, 2.0), 1.0);
    }
}

TEST (BadInput, ABlockThatGoesWrongInsideIsSilencedAndEverythingStartsAfresh)
{
    // A value no host should send reaches the reverb through a parameter's raw
    // value for one block, where the input guard cannot see it; the reverb
    // turns it into output that is not a number.
    const auto withReverbAndDelay = [] (VantorAudioProcessor& processor)
    {
        for (auto* id : { ParameterIds::reverbOn, ParameterIds::delayOn })
            set (processor, id, 1.0f);
    };

    const auto badBlockStart = (burstAt / blockSize) * blockSize;
    const auto spoilt = render (withReverbAndDelay, [=] (VantorAudioProcessor& processor, juce::AudioBuffer<float>&, int start)
    {
        auto& state = processor.getParameterState();
        const auto* parameter = state.getParameter (ParameterIds::reverbTime);
        *state.getRawParameterValue (ParameterIds::reverbTime)
            = start == badBlockStart ? std::numeric_limits<float>::quiet_NaN()
                                     : parameter->convertFrom0to1 (parameter->getDefaultValue());
    });

    EXPECT_TRUE (spoilt.finite);
    EXPECT_NEAR (levelDb (spoilt.left, 2.0), levelDb (render (withReverbAndDelay, nullptr).left, 2.0), 1.0);
}
