/*
 * Checks the lo-fi delay against exact sample positions and gains. A fixture prepares a LoFiDelay
 * at the test rate with a unit-impulse response, points its three parameter pointers at atomics it
 * owns, and feeds blocks through process. Several tests read or set the delay's delayLine,
 * readPos, writePos and delayTailCleared directly, to place taps at the line's edges or to fill
 * the line with its own indices. The expected echo gain is the normalised unit response times
 * repeatGain, so with feedback f the nth repeat is echo times (f times echo) to the power n minus
 * one.
 */
#include <gtest/gtest.h>

#include <random>

#include "../NodeTestSupport.h"
#include "engine/effects/LoFiDelay.h"
#include "engine/nodes/NormalisedResponse.h"

using namespace NodeTestSupport;

namespace
{
    // A delay whose response is a unit impulse at the processing rate, so a
    // pass through a convolution only scales.
    struct DelayFixture
    {
        // The response member is declared before delay, so it is built first and its data is valid
        // when the delay's constructor takes its pointer and size. The atomics are declared before
        // delay, so they outlive it, and the pointers are set before prepare.
        explicit DelayFixture (int preparedBlockSize = 512)
            : response (unitAt (0)), delay (response.getData(), response.getSize())
        {
            delay.feedbackParameter = &feedback;
            delay.timeParameter = &time;
            delay.mixParameter = &mix;
            delay.prepare (rate, preparedBlockSize);
        }

        // Takes the block by value and returns the processed copy, so the caller's buffer keeps
        // its input for comparison, as the mix-zero test relies on.
        juce::AudioBuffer<float> run (juce::AudioBuffer<float> block)
        {
            delay.process (block);
            return block;
        }

        // Runs `total` samples in blocks, with an impulse at sample `at`; returns the whole output.
        std::vector<float> runImpulse (int total, int at, int block = 512)
        {
            std::vector<float> out;

            // Total is rounded up to whole blocks: 46080 is exactly 90 blocks of 512, and a total
            // that is no multiple still runs a last full block, so the output can be longer than
            // total.
            for (int start = 0; start < total; start += block)
            {
                auto b = makeBlock ({}, block);

                // An `at` outside every block, such as -1, places no impulse, and the whole run is
                // fed silence.
                if (at >= start && at < start + block)
                    b.setSample (0, at - start, 1.0f);

                const auto processed = samples (run (b));
                out.insert (out.end(), processed.begin(), processed.end());
            }

            return out;
        }

        // Fills the line with its own sample numbers so that taps can be told apart.
        void numberTheLine()
        {
            // Each sample holds its own index, so an output equal to k, or to k scaled by a ramp,
            // shows that the tap read position k.
            for (int i = 0; i < delay.delayLine.getNumSamples(); ++i)
                delay.delayLine.setSample (0, i, (float) i);
        }

        juce::MemoryBlock response;
        // The defaults are no feedback, a half-line time and a fully wet mix; tests change them
        // between blocks through these atomics.
        std::atomic<float> feedback { 0.0f }, time { 0.5f }, mix { 1.0f };
        LoFiDelay delay;
    };

    // One pass: convolved with the fixture's unit response as every
    // convolution plays it (recorded at 44.1 kHz, normalised as at 48 kHz),
    // then lifted by 4 dB.
    const float echo = NormalisedResponse::scaleFor (makeBlock ({ 1.0f }, 8), rate) * LoFiDelay::repeatGain;
}

TEST (LoFiDelay, FullTimeAt44100GivesAnEchoExactly44100SamplesLater)
{
    DelayFixture f;
    f.time = 1.0f;
    const auto out = f.runImpulse (46080, 1000);

    // The dry signal passes at full level even with mix 1, so the impulse itself comes out
    // unchanged at sample 1000.
    EXPECT_EQ (out[1000], 1.0f);
    EXPECT_NEAR (out[1000 + 44100], echo, 1.0e-5f);

    // Apart from the impulse and its one echo, every sample of the 90 blocks must stay silent,
    // which also shows that zero feedback gives no second repeat.
    for (size_t i = 0; i < out.size(); ++i)
    {
        if (i != 1000 && i != 1000 + 44100)
        {
            ASSERT_NEAR (out[i], 0.0f, 1.0e-5f) << i;
        }
    }
}

TEST (LoFiDelay, FeedbackMakesEveryRepeatPassTheConvolutionAgain)
{
    DelayFixture f;
    f.time = 0.25f;                 // 11025 samples
    f.feedback = 0.5f;
    const auto out = f.runImpulse (35840, 100);

    EXPECT_NEAR (out[100 + 11025], echo, 1.0e-5f);
    // The second repeat has gone once through the feedback gain 0.5 and once more through the
    // convolution: echo times 0.5 times echo.
    EXPECT_NEAR (out[100 + 2 * 11025], echo * 0.5f * echo, 1.0e-5f);
    EXPECT_NEAR (out[100 + 3 * 11025], echo * std::pow (0.5f * echo, 2.0f), 1.0e-6f);
}

TEST (LoFiDelay, TimeZeroTapsTheBlockJustWritten)
{
    DelayFixture f;
    // With time 0 the tap reads what this block has just written, so the echo of a sample lands on
    // that same sample.
    f.time = 0.0f;
    f.feedback = 0.9f;
    f.mix = 0.5f;
    // The first block after preparation ramps the tap in, so a silent block is run first to keep
    // the ramp out of the measured block.
    f.run (makeBlock ({}, 512));    // past the first block's fade-in

    const auto out = f.run (makeBlock ({ 0.0f, 0.8f }, 512));
    // The dry 0.8 plus its echo scaled by mix 0.5. Sample 2 must stay silent even with feedback
    // 0.9.
    EXPECT_NEAR (out.getSample (0, 1), 0.8f + 0.5f * 0.8f * echo, 1.0e-5f);
    EXPECT_NEAR (out.getSample (0, 2), 0.0f, 1.0e-5f);
}

TEST (LoFiDelay, MixZeroGivesTheInputExactly)
{
    DelayFixture f;
    f.mix = 0.0f;
    f.feedback = 0.7f;
    // A fixed seed makes the 100 random blocks the same on every run.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> dist (-1.0f, 1.0f);

    for (int b = 0; b < 100; ++b)
    {
        juce::AudioBuffer<float> block (1, 512);

        for (int i = 0; i < 512; ++i)
            block.setSample (0, i, dist (random));

        // Exact equality: with mix 0 the wet path adds nothing, not even rounding, while feedback
        // 0.7 keeps the line filled.
        ASSERT_EQ (samples (f.run (block)), samples (block));
    }
}

TEST (LoFiDelay, TheFirstBlockAfterPreparationFadesTheTapIn)
{
    DelayFixture f (64);
    f.numberTheLine();
    f.time = 0.5f;              // 22050 samples behind the write position 0

    const auto out = f.run (makeBlock ({}, 64));
    // The write position starts at 0, so a tap 22050 behind it wraps to the line's end. Each
    // output sample is that index times the ramp i/64.
    const auto tapStart = f.delay.delayLine.getNumSamples() - 22050;

    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR (out.getSample (0, i), (float) (tapStart + i) * (float) i / 64.0f, 0.02f) << i;
}

TEST (LoFiDelay, ATimeChangeCrossfadesFromTheOldTapToTheNewOneWithinABlock)
{
    DelayFixture f (64);
    f.time = 0.5f;
    f.run (makeBlock ({}, 64));
    f.numberTheLine();

    // After one block the continuing tap sits at readPos. The new tap for time 0.25 is 11025
    // samples behind writePos, wrapped by adding length before the modulo.
    const auto oldTap = f.delay.readPos;
    f.time = 0.25f;
    const auto length = f.delay.delayLine.getNumSamples();
    const auto newTap = (f.delay.writePos - 11025 + length) % length;
    const auto out = f.run (makeBlock ({}, 64));

    for (int i = 0; i < 64; ++i)
    {
        const auto t = (float) i / 64.0f;
        // A linear crossfade over the block, with weight 1 - i/64 on the old tap and i/64 on the
        // new one, both advancing one sample per output.
        EXPECT_NEAR (out.getSample (0, i), (float) (oldTap + i) * (1.0f - t) + (float) (newTap + i) * t, 0.05f) << i;
    }

    // After the crossfade only the new tap continues, advanced by the block's 64 samples.
    EXPECT_EQ (f.delay.readPos, newTap + 64);
}

TEST (LoFiDelay, ATapEndingAtTheLinesEndDoesNotWrapAndOneSampleMoreDoes)
{
    for (int overshoot : { 0, 1 })
    {
        DelayFixture f (64);
        const auto length = f.delay.delayLine.getNumSamples();
        f.time = 0.5f;
        f.run (makeBlock ({}, 64));
        f.numberTheLine();

        // Place the continuing tap so that the next block ends at (or one past) the line's end.
        f.delay.readPos = length - 64 + overshoot;
        // Keeps the tap 22050 samples behind the write position, the distance that time 0.5 asks
        // for.
        f.delay.writePos = (f.delay.readPos + 22050) % length;
        const auto out = f.run (makeBlock ({}, 64));

        EXPECT_EQ (out.getSample (0, 62), (float) (length - 2 + overshoot));
        // With overshoot 0 the last read is index length - 1. With overshoot 1 it wraps to index
        // 0, which the numbering set to 0.
        EXPECT_EQ (out.getSample (0, 63), overshoot == 0 ? (float) (length - 1) : 0.0f);
    }
}

TEST (LoFiDelay, AWriteEndingAtTheLinesEndDoesNotWrapAndOneSampleMoreDoes)
{
    for (int overshoot : { 0, 1 })
    {
        DelayFixture f (64);
        const auto length = f.delay.delayLine.getNumSamples();
        f.run (makeBlock ({}, 64));
        f.numberTheLine();
        f.delay.writePos = length - 64 + overshoot;
        // Preparation leaves readPos at -1 too, as the preparation test checks.
        f.delay.readPos = -1;

        juce::AudioBuffer<float> ones (1, 64);
        juce::FloatVectorOperations::fill (ones.getWritePointer (0), 1.0f, 64);
        f.run (ones);

        const auto& line = f.delay.delayLine;
        const auto firstWritten = length - 64 + overshoot;
        EXPECT_EQ (line.getSample (0, firstWritten - 1), (float) (firstWritten - 1));   // untouched before the write
        // With the unit response and no feedback, each written sample is the input 1 times echo.
        EXPECT_NEAR (line.getSample (0, firstWritten), echo, 1.0e-5f);
        EXPECT_NEAR (line.getSample (0, length - 1), echo, 1.0e-5f);
        // Index 0 is written only when the write runs one sample past the end; otherwise it keeps
        // its number 0. Index 1 keeps its number 1 in both cases, so the write wraps by at most
        // that one sample.
        EXPECT_NEAR (line.getSample (0, 0), overshoot == 0 ? 0.0f : echo, 1.0e-5f);
        EXPECT_EQ (line.getSample (0, 1), 1.0f);
        // The write position ends just past the block: at the line's end it wraps to 0, and one
        // sample further it is 1.
        EXPECT_EQ (f.delay.writePos, overshoot);
    }
}

TEST (LoFiDelay, ClearingTheTailLeavesNoEchoesOfEarlierMaterial)
{
    DelayFixture f;
    f.time = 0.25f;
    f.runImpulse (2048, 100);
    EXPECT_FALSE (f.delay.delayTailCleared);

    // What the block path does on the first block without the delay.
    f.delay.delayTailCleared = true;
    f.delay.writeConvolution.reset();
    f.delay.feedbackConvolution.reset();
    f.delay.delayLine.clear();

    // With at = -1 only silence goes in, so any non-zero output would be an echo of the earlier
    // impulse left in a convolution or the line.
    const auto out = f.runImpulse (22528, -1);
    EXPECT_EQ (out, std::vector<float> (out.size(), 0.0f));
    // The flag is false again once a block has been processed.
    EXPECT_FALSE (f.delay.delayTailCleared);
}

TEST (LoFiDelay, PreparationSizesTheLineAndKeepsPositionsInsideIt)
{
    DelayFixture f (512);
    // The line holds one second at the rate plus one prepared block: 44100 + 512.
    EXPECT_EQ (f.delay.delayLine.getNumSamples(), 44100 + 512);
    EXPECT_TRUE (f.delay.delayTailCleared);

    f.delay.writePos = 44000;
    f.delay.prepare (22050.0, 256);
    EXPECT_EQ (f.delay.delayLine.getNumSamples(), 22050 + 256);
    // Position 44000 lies outside the new 22306-sample line, so preparation must bring it back
    // inside.
    EXPECT_LT (f.delay.writePos, f.delay.delayLine.getNumSamples());
    EXPECT_EQ (f.delay.readPos, -1);

    f.delay.prepare (0.5, 256);     // unusable: nothing changes
    EXPECT_EQ (f.delay.delayLine.getNumSamples(), 22050 + 256);
}

TEST (LoFiDelay, LeavesBlocksAloneBeforeItsFirstPreparation)
{
    LoFiDelay delay;
    std::atomic<float> value { 0.5f };
    // One atomic serves all three parameters, so the unprepared delay sees non-zero feedback and
    // mix and must still pass the block unchanged.
    delay.feedbackParameter = delay.timeParameter = delay.mixParameter = &value;

    const auto in = makeBlock ({ 0.3f, -0.2f }, 128);
    auto block = in;
    delay.process (block);
    EXPECT_EQ (samples (block), samples (in));
}

TEST (LoFiDelay, BlocksLargerThanPreparedRunInPiecesWithTheSameEchoes)
{
    DelayFixture small (256), large (256);
    // Both delays are prepared for 256, but `large` is fed 1024-sample blocks. Its output must
    // match the 256-sample run to 1e-6.
    small.time = large.time = 0.01f;          // 441 samples

    const auto inPieces = small.runImpulse (2048, 10, 256);
    const auto inOne = large.runImpulse (2048, 10, 1024);

    EXPECT_NEAR (inOne[10 + 441], echo, 1.0e-5f);

    for (size_t i = 0; i < inPieces.size(); ++i)
        ASSERT_NEAR (inOne[i], inPieces[i], 1.0e-6f) << i;
}

TEST (LoFiDelay, UsesTheEmbeddedResponseByDefault)
{
    LoFiDelay delay;
    std::atomic<float> feedback { 0.0f }, time { 0.01f }, mix { 1.0f };
    delay.feedbackParameter = &feedback;
    delay.timeParameter = &time;
    delay.mixParameter = &mix;
    // The default constructor is used here, unlike in the fixture, so the delay convolves with its
    // embedded response.
    delay.prepare (rate, 512);

    auto block = impulse (512);
    delay.process (block);

    // The embedded 10 ms response is no unit impulse: the echo spreads over several samples.
    int nonZero = 0;

    // Counts the samples from the 441-sample delay time onwards whose magnitude is above 1e-6.
    for (int i = 441; i < 512; ++i)
        nonZero += std::abs (block.getSample (0, i)) > 1.0e-6f ? 1 : 0;

    EXPECT_GT (nonZero, 5);
}

TEST (LoFiDelay, FullFeedbackRepeatsDieAwayAtEveryRate)
{
    // The echo scale depends on the rate through the normalised response, so each rate is tried
    // with feedback 1.
    for (auto sampleRate : { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        LoFiDelay delay;
        std::atomic<float> feedback { 1.0f }, time { 0.05f }, mix { 1.0f };
        delay.feedbackParameter = &feedback;
        delay.timeParameter = &time;
        delay.mixParameter = &mix;
        delay.prepare (sampleRate, 512);

        // Half a second of samples. The run lasts six such windows, three seconds in all.
        const auto window = (int) (0.5 * sampleRate);
        const auto total = 6 * window;
        float early = 0.0f, late = 0.0f;

        for (int start = 0; start < total; start += 512)
        {
            auto block = start == 0 ? impulse (512) : makeBlock ({}, 512);
            delay.process (block);
            const auto peak = block.getMagnitude (0, 0, 512);
            // Early peaks come from 0.1 s to 0.5 s, which leaves out the first block with the dry
            // impulse; late peaks come from the last half second.
            if (start >= window / 5 && start < window)
                early = std::max (early, peak);
            if (start >= total - window)
                late = std::max (late, peak);
        }

        EXPECT_GT (early, 0.0f) << sampleRate;
        // The late peak must be below a tenth of the early peak.
        EXPECT_LT (late, early * 0.1f) << sampleRate;
    }
}
