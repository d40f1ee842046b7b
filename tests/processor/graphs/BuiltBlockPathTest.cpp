/*
 * Each check builds its own Take, which prepares a processor at 48 kHz with 256-sample blocks,
 * sets parameters in their own units and renders synthetic guitar or silence. Take keeps a running
 * sample position, so successive runs continue one signal. Checks compare rendered samples, read
 * bypass flags of graph nodes by fixed index, or read the delay and reverb state the processor
 * exposes. All rows run in order inside one test.
 */
#include <gtest/gtest.h>

#include "ProcessorRenderSupport.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"

#include <functional>

// The block path once prepareToPlay has built the graphs: what the switches
// skip, bypass and clear, the reverb's settings, and a second preparation at
// the same rate.
namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 256;

    // Prepares in its constructor, so a Take can render as soon as it exists; the processor member
    // is already constructed when the constructor body runs.
    struct Take
    {
        Take()
        {
            processor.prepareToPlay (rate, blockSize);
        }

        // Converts the value from the parameter's own range to 0..1 before setting it, so callers
        // pass real knob values.
        void set (const char* id, float value)
        {
            auto* p = processor.getParameterState().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        }

        // Renders guitar (or silence) for `seconds`; returns the left channel.
        std::vector<float> run (double seconds, bool silence = false)
        {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;
            std::vector<float> out;

            // Renders whole blocks only: 0.6 s is 28800 samples, which gives 112 blocks after
            // truncating 112.5, and 1/48 s is 1000 samples, which gives 3 blocks. The position
            // advances for silence too.
            for (int n = 0; n < (int) (seconds * rate / blockSize); ++n, position += blockSize)
            {
                if (silence)
                    block.clear();
                else
                    ProcessorRender::fill (block, position, rate);

                processor.processBlock (block, midi);
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            }

            return out;
        }

        bool isBypassed (const juce::ReferenceCountedArray<juce::AudioProcessorGraph::Node>& nodes, int index) const
        {
            return nodes[index]->isBypassed();
        }

        // Gate and overdrive are nodes 0 and 1 of the effects graph; the cabinet is node 8 of the
        // amp graph.
        bool gateBypassed() const       { return isBypassed (processor.getEffectsNodes(), 0); }
        bool overdriveBypassed() const  { return isBypassed (processor.getEffectsNodes(), 1); }
        bool cabinetBypassed() const    { return isBypassed (processor.getAmpNodes(), 8); }

        VantorAudioProcessor processor;
        int position = 0;
    };

    double rms (const std::vector<float>& samples)
    {
        double sum = 0.0;
        for (auto v : samples)
            sum += (double) v * v;
        // An empty vector gives 0 instead of dividing by zero.
        return samples.empty() ? 0.0 : std::sqrt (sum / (double) samples.size());
    }

    void switchEveryPedal (Take& take, bool on)
    {
        for (auto* id : { ParameterIds::ngOn, ParameterIds::odOn, ParameterIds::delayOn, ParameterIds::reverbOn })
            take.set (id, on ? 1.0f : 0.0f);
    }

    struct Row
    {
        const char* name;
        std::function<void()> check;
    };
}

TEST (BuiltBlockPath, SwitchesBypassesClearsAndPreparesAsTheTableSays)
{
    const Row rows[] = {
        { "fx on leaves out the effects graph, the delay and the reverb", []
          {
              // Every pedal on, or every pedal off: with "fx" on both sound alike.
              Take pedalsOn, pedalsOff;
              switchEveryPedal (pedalsOn, true);
              switchEveryPedal (pedalsOff, false);
              // Only pedalsOn has full drive, so the two takes would differ wherever the pedals
              // are heard.
              pedalsOn.set (ParameterIds::odDrive, 1.0f);

              for (auto* take : { &pedalsOn, &pedalsOff })
                  take->set (ParameterIds::fx, 1.0f);

              const auto a = pedalsOn.run (0.6);
              EXPECT_GT (rms (a), 1.0e-3);
              // Exact sample equality: with fx on, the pedal switches and the drive have no effect
              // at all on the output.
              EXPECT_EQ (a, pedalsOff.run (0.6));

              // With "fx" off the same pedals change the sound.
              for (auto* take : { &pedalsOn, &pedalsOff })
                  take->set (ParameterIds::fx, 0.0f);

              EXPECT_NE (pedalsOn.run (0.3), pedalsOff.run (0.3));
          } },

        { "fx on clears the delay's tail once, and the delay starts from silence", []
          {
              Take take;
              take.set (ParameterIds::delayOn, 1.0f);
              take.set (ParameterIds::delayFeedback, 0.8f);
              // Half a second of guitar with high feedback fills the delay line before fx goes on.
              take.run (0.5);
              const auto& delay = take.processor.getDelay();
              ASSERT_FALSE (delay.delayTailCleared);
              ASSERT_GT (delay.delayLine.getMagnitude (0, delay.delayLine.getNumSamples()), 0.0f);

              take.set (ParameterIds::fx, 1.0f);
              // One short run of 3 blocks with fx on is enough for the clear.
              take.run (1.0 / 48.0);
              EXPECT_TRUE (delay.delayTailCleared);
              EXPECT_EQ (delay.delayLine.getMagnitude (0, delay.delayLine.getNumSamples()), 0.0f);

              // The flag stays set while fx stays on.
              take.run (0.1);
              EXPECT_TRUE (delay.delayTailCleared);
          } },

        { "the gate, overdrive and cabinet follow their switches, the cabinet also with fx on", []
          {
              Take take;
              auto& cabIrOn = take.processor.getAmpCatalogue().cabIrSettings.cabIrOn;

              // Covers all 16 combinations: bits 1, 2, 4 and 8 choose the gate, overdrive, cabinet
              // and fx. For example, 9 turns on the gate and fx and leaves overdrive and the
              // cabinet off.
              for (int bits = 0; bits < 16; ++bits)
              {
                  const bool gate = bits & 1, overdrive = bits & 2, cabinet = bits & 4, fx = bits & 8;
                  take.set (ParameterIds::ngOn, gate ? 1.0f : 0.0f);
                  take.set (ParameterIds::odOn, overdrive ? 1.0f : 0.0f);
                  take.set (ParameterIds::fx, fx ? 1.0f : 0.0f);
                  // The cabinet switch is the catalogue's cabIrOn, written directly rather than
                  // through a parameter.
                  cabIrOn = cabinet;
                  take.run (1.0 / 48.0);

                  EXPECT_EQ (take.gateBypassed(), ! gate) << bits;
                  EXPECT_EQ (take.overdriveBypassed(), ! overdrive) << bits;
                  // Each bypass flag is the inverse of its switch, whatever fx says.
                  EXPECT_EQ (take.cabinetBypassed(), ! cabinet) << bits;
              }

              // The bypassed cabinet passes the amp's sound on without it.
              take.set (ParameterIds::fx, 1.0f);
              cabIrOn = false;
              EXPECT_GT (rms (take.run (0.4)), 1.0e-3);
          } },

        { "the reverb knobs map onto the reverb's settings", []
          {
              Take take;
              take.set (ParameterIds::reverbOn, 1.0f);
              take.set (ParameterIds::reverbTime, 0.7f);
              take.set (ParameterIds::reverbTone, 0.25f);
              take.set (ParameterIds::reverbMix, 1.0f);
              take.run (1.0 / 48.0);

              // Room size follows the time knob directly, and damping is one minus the tone, so
              // 0.25 gives 0.75. A full mix gives wet 0.5 with no dry signal.
              const auto& p = take.processor.getReverbParameters();
              EXPECT_FLOAT_EQ (p.roomSize, 0.7f);
              EXPECT_FLOAT_EQ (p.damping, 0.75f);
              EXPECT_FLOAT_EQ (p.wetLevel, 0.5f);
              EXPECT_FLOAT_EQ (p.dryLevel, 0.0f);
              EXPECT_FLOAT_EQ (p.width, 1.0f);
          } },

        { "a second prepare at the same rate keeps the graphs and clears reverb and delay", []
          {
              Take take;
              take.set (ParameterIds::reverbOn, 1.0f);
              take.set (ParameterIds::reverbTime, 0.9f);
              take.set (ParameterIds::delayOn, 1.0f);
              take.set (ParameterIds::delayFeedback, 0.8f);
              take.run (0.6);
              // Half a second of silence after the guitar leaves only the reverb and delay tails
              // in the output.
              take.run (0.5, true);
              EXPECT_GT (rms (take.run (0.05, true)), 1.0e-4);     // the tails still sound

              // The node's address before and after the second prepare shows whether the amp graph
              // was rebuilt.
              const auto* ampNode = take.processor.getAmpNodes()[1].get();
              take.processor.prepareToPlay (rate, blockSize);

              EXPECT_EQ (take.processor.getAmpNodes()[1].get(), ampNode);
              EXPECT_TRUE (take.processor.getDelay().delayTailCleared);
              // The tails are gone at once, so silence in gives near-zero out.
              EXPECT_LT (rms (take.run (0.05, true)), 1.0e-6);
          } },
    };

    // The trace names the row, so a failure shows which row produced it.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        row.check();
    }
}
