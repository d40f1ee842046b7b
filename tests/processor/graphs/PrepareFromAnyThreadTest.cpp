/*
 * Stresses prepareToPlay, releaseResources and processBlock on threads other than the message
 * thread while another thread switches amps, presets and cabinet IRs. The file also checks offline
 * rendering and that blocks never wait on the change lock. finishesOnAnotherThread runs work under
 * a deadline so that a hang becomes a failed check, and renderPluckedNotes renders a tone either
 * flat out or paced to the clock. The stress test runs the message loop on the test thread until a
 * watcher thread reports that both workers have ended.
 */
#include <gtest/gtest.h>

#include "MessageLoop.h"
#include "ProcessorRenderSupport.h"
#include "processor/ParameterIds.h"
#include "processor/VantorAudioProcessor.h"
#include "processor/model/FactoryNames.h"

#include <atomic>
#include <chrono>
#include <thread>

// Hosts prepare from threads of their own choosing; the graphs must then be
// ready for the next block without any help from the message thread.
namespace
{
    void setParameter (VantorAudioProcessor& processor, const char* id, float value)
    {
        auto* p = processor.getParameterState().getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (value));
    }

    // Returns false at the first non-finite sample it finds.
    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (ch, i)))
                    return false;

        return true;
    }

    // Runs `work` on a thread of its own and waits for it at most `seconds`.
    // A thread that did not finish is left behind, so the failure is reported
    // instead of hanging the test binary.
    template <typename Work>
    bool finishesOnAnotherThread (Work&& work, int seconds)
    {
        // Shared ownership keeps the flag alive for a detached thread that ends after this
        // function has returned; work is moved into the thread so it lives there too.
        auto done = std::make_shared<std::atomic<bool>> (false);
        std::thread thread ([done, work = std::forward<Work> (work)]() mutable
        {
            work();
            *done = true;
        });

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (seconds);
        // Polls every 5 ms until the work ends or the deadline passes.
        while (! *done && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

        if (*done)
            thread.join();
        else
            thread.detach();

        return *done;
    }
}

TEST (PrepareFromAnyThread, PreparesOverAndOverWhileTheMessageLoopRunsAndAnotherThreadChangesTheSound)
{
    VantorAudioProcessor processor;
    for (auto* id : { ParameterIds::ngOn, ParameterIds::odOn, ParameterIds::delayOn, ParameterIds::reverbOn })
        setParameter (processor, id, 1.0f);

    std::atomic<bool> preparing { true }, switching { true };
    std::atomic<bool> finite { true };

    std::thread host ([&]
    {
        const double rates[] = { 44100.0, 48000.0, 96000.0 };
        const int blockSizes[] = { 512, 128, 256, 64 };

        // Rates cycle every three rounds and block sizes every four, so twelve rounds cover each
        // pair once and 24 rounds cover each pair twice.
        for (int round = 0; round < 24; ++round)
        {
            const auto blockSize = blockSizes[round % 4];
            const auto rate = rates[round % 3];
            processor.prepareToPlay (rate, blockSize);

            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;

            for (int b = 0; b < 6; ++b)
            {
                ProcessorRender::fill (block, b * blockSize, rate);
                processor.processBlock (block, midi);
                // Once false, the flag stays false, so one bad block anywhere fails the test.
                finite = finite && allFinite (block);
            }

            // Rounds 4, 9, 14 and 19 release resources, so the next prepare starts from a released
            // processor.
            if (round % 5 == 4)
                processor.releaseResources();
        }

        preparing = false;
    });

    std::thread editor ([&]
    {
        const auto numAmps = (int) std::size (FactoryNames::amps);

        // The loop runs only while the host still prepares, so it can end after any number of
        // passes.
        for (int i = 0; preparing; ++i)
        {
            processor.selectAmp (i % numAmps);
            // The preset changes once per full pass over the amps, cycling through five.
            processor.selectPreset ((i / numAmps) % 5);

            // The three cabinet fields are written and the IR reloaded while the change lock is
            // held, so any code that takes the lock sees them change together.
            const juce::ScopedLock lock (processor.getChangeLock());
            auto& cabinet = processor.getAmpCatalogue().cabIrSettings;
            cabinet.selectedFactoryIr = i % 4;
            cabinet.customIrInUse = false;
            cabinet.cabIrOn = i % 3 != 0;
            processor.reloadCabIr();
        }

        switching = false;
    });

    std::atomic<bool> bothDone { false };
    // Joins the two workers off the test thread, which must stay free to run the message loop.
    std::thread watcher ([&]
    {
        host.join();
        editor.join();
        bothDone = true;
    });

    // Pumps messages until both workers end, for at most five minutes.
    MessageLoop::runUntil ([&] { return bothDone.load(); }, std::chrono::minutes (5));
    watcher.join();

    EXPECT_TRUE (finite);
    // The editor loop leaves only after the host has finished all its rounds.
    EXPECT_FALSE (switching);
    EXPECT_TRUE (processor.getAmpGraph().isReadyToRender());
    EXPECT_TRUE (processor.getEffectsGraph().isReadyToRender());
}

//==============================================================================
namespace
{
    constexpr double renderRate = 48000.0;
    constexpr int renderBlock = 256;

    // A plucked note every second, rendered block by block on the calling
    // thread; `paceInRealTime` waits for each block's time to come.
    std::vector<float> renderPluckedNotes (double seconds, bool paceInRealTime)
    {
        VantorAudioProcessor processor;
        // Paced renders run as real time and unpaced renders as offline; both must give the same
        // samples.
        processor.setNonRealtime (! paceInRealTime);
        processor.prepareToPlay (renderRate, renderBlock);

        juce::AudioBuffer<float> block (2, renderBlock);
        juce::MidiBuffer midi;
        std::vector<float> out;
        const auto start = std::chrono::steady_clock::now();

        // 3 s at 48 kHz is 144000 samples, which rounds up to 563 whole blocks, or 144128 samples.
        for (int first = 0; first < (int) (seconds * renderRate); first += renderBlock)
        {
            for (int i = 0; i < renderBlock; ++i)
            {
                // t is the time within the current second, so a new 110 Hz note decaying as
                // exp(-3t) starts on each whole second.
                const auto t = std::fmod ((first + i) / renderRate, 1.0);
                const auto v = (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t) * std::exp (-3.0 * t));
                block.setSample (0, i, v);
                block.setSample (1, i, v);
            }

            processor.processBlock (block, midi);
            out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + renderBlock);

            if (paceInRealTime)
                std::this_thread::sleep_until (start + std::chrono::microseconds ((juce::int64) ((first + renderBlock) * 1.0e6 / renderRate)));
        }

        return out;
    }

    double rmsOf (const std::vector<float>& samples, double fromSeconds, double toSeconds)
    {
        const auto from = (size_t) (fromSeconds * renderRate);
        // The end is clamped to the take, and a divisor of at least one keeps an empty range from
        // dividing by zero.
        const auto to = std::min (samples.size(), (size_t) (toSeconds * renderRate));
        double sum = 0.0;

        for (auto i = from; i < to; ++i)
            sum += (double) samples[i] * samples[i];

        return std::sqrt (sum / (double) std::max<size_t> (1, to - from));
    }
}

TEST (OfflineRender, SoundsFromTheFirstSecondAndEqualsARenderPacedInRealTime)
{
    // No message loop runs while these render on threads of their own.
    std::vector<float> offline, paced;
    // Each render gets 60 s; a render still running then is left detached, and the test stops.
    ASSERT_TRUE (finishesOnAnotherThread ([&] { offline = renderPluckedNotes (3.0, false); }, 60));
    ASSERT_TRUE (finishesOnAnotherThread ([&] { paced = renderPluckedNotes (3.0, true); }, 60));

    ASSERT_EQ (offline.size(), paced.size());
    EXPECT_EQ (rmsOf (offline, 0.0, 0.19), 0.0);             // the amp's settings mute after preparing
    // Sound must have started by 0.3 s and must still be present for the third note at 2 s.
    EXPECT_GT (rmsOf (offline, 0.3, 0.5), 1.0e-3);
    EXPECT_GT (rmsOf (offline, 2.0, 2.3), 1.0e-3);

    // Pacing may not change any sample by more than 1e-6.
    for (size_t i = 0; i < offline.size(); ++i)
        ASSERT_NEAR (offline[i], paced[i], 1.0e-6f) << "sample " << i;
}

TEST (PrepareFromAnyThread, BlocksNeverWaitForTheChangeLock)
{
    VantorAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    // The message thread holds the lock (a save, a preset change) while the
    // audio thread keeps processing.
    const juce::ScopedLock heldByTheMessageThread (processor.getChangeLock());

    // The test thread holds the lock throughout. If processBlock took the lock, the worker would
    // wait, the 30 s deadline would pass, and the check would fail.
    EXPECT_TRUE (finishesOnAnotherThread ([&]
    {
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;

        for (int b = 0; b < 200; ++b)
        {
            ProcessorRender::fill (block, b * 256, 48000.0);
            processor.processBlock (block, midi);
        }
    }, 30));
}
