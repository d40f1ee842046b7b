/*
 * Tests the two LED components. OnOffLed paints its on image only while switched on. ClipLed polls
 * a level meter source on its timer and flashes when the peak measured since the last tick is high
 * enough. The ClipLedTest fixture keeps the LED hidden, counts its visibility changes with a
 * listener and points it at a local meter source. flashedOnTick runs one timer tick directly and
 * reports whether a flash happened. Blocks go in through measurePeak, so each case controls
 * exactly which maximum the LED sees.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "editor/ClipLed.h"
#include "editor/EditorImageNames.h"
#include "editor/lookandfeel/NamedImage.h"

namespace
{
    // True only when every pixel has zero alpha.
    bool isBlank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    // Counts the LED's visibility changes: a flash shows the LED and hides it
    // again (off screen the fade has nothing to animate).
    struct VisibilityCounter : public juce::ComponentListener
    {
        void componentVisibilityChanged (juce::Component&) override { ++changes; }
        int changes = 0;
    };

    // One silent 64-sample mono block with a single sample set. The sample is negative, so the
    // expectations below hold only if the meter measures magnitude.
    void measurePeak (FFAU::LevelMeterSource& source, float peak)
    {
        juce::AudioBuffer<float> block (1, 64);
        block.clear();
        block.setSample (0, 10, -peak);
        source.measureBlock (block);
    }

    struct ClipLedTest : public ::testing::Test
    {
        ClipLedTest()
        {
            led.setBounds (0, 0, 22, 22);
            led.setVisible (false);
            led.addComponentListener (&counter);
            led.meterSource = &source;
        }

        // Removes the listener before the members are destroyed; counter is declared after led and
        // is destroyed first.
        ~ClipLedTest() override { led.removeComponentListener (&counter); }

        bool flashedOnTick()
        {
            // Alpha is set to 0.25 before each tick. A flash shows as a jump to 1.0, and a tick
            // without one leaves 0.25.
            led.setAlpha (0.25f);
            const auto before = counter.changes;
            led.timerCallback();
            // While the LED is hidden, a flash shows it and hides it again, so any flash raises
            // the count and no flash leaves it unchanged.
            return counter.changes > before;
        }

        FFAU::LevelMeterSource source;
        ClipLed led;
        VisibilityCounter counter;
    };
}

TEST (OnOffLedTest, DrawsTheLedImageOnlyWhileOn)
{
    OnOffLed led;
    led.setBounds (0, 0, 22, 22);

    EXPECT_FALSE (led.isOn());
    EXPECT_TRUE (isBlank (EditorTest::render (led)));

    led.setOn (true);
    const auto lit = EditorTest::render (led);
    const auto image = NamedImage::get (EditorImageNames::ledOn);
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (22, 22));
    // Only the centre pixel is compared with the embedded image.
    EXPECT_EQ (lit.getPixelAt (11, 11), image.getPixelAt (11, 11));

    led.setOn (false);
    EXPECT_TRUE (isBlank (EditorTest::render (led)));
}

TEST_F (ClipLedTest, StartsSwitchedOnWithTheTimerRunningAndLightsNothingWithoutAPeak)
{
    EXPECT_TRUE (led.isOn());
    EXPECT_FALSE (flashedOnTick()) << "no block measured yet";
}

TEST_F (ClipLedTest, LightsOnlyAboveMinusSixDecibels)
{
    struct Row { float peak; bool lights; };

    // 0.5 is -6.02 dB, 0.502 is -5.99 dB; 0 counts as -100 dB.
    const Row rows[] = { { 0.5f, false }, { 0.502f, true }, { 0.0f, false }, { 1.0f, true }, { 0.3f, false } };

    // The rows run in turn on one source and one LED, so each relies on the previous tick having
    // reset the maximum.
    for (const auto& row : rows)
    {
        measurePeak (source, row.peak);
        EXPECT_EQ (flashedOnTick(), row.lights) << "peak " << row.peak;

        // Every tick that saw new data resets the maximum and the flag.
        EXPECT_LT (source.getMaxOverallLevel (0), 0.0f);
        EXPECT_FALSE (source.checkNewDataFlag());

        if (row.lights)
        {
            EXPECT_FLOAT_EQ (led.getAlpha(), 1.0f);
            EXPECT_FALSE (led.isVisible()) << "off screen the LED hides again in the same tick";
        }
        else
        {
            EXPECT_NEAR (led.getAlpha(), 0.25f, 0.01f) << "left as it was";
        }
    }
}

TEST_F (ClipLedTest, TheMaximumSinceTheLastLookCounts)
{
    // The second, quieter block does not lower the held maximum, so 0.9 still counts at the tick.
    measurePeak (source, 0.9f);
    measurePeak (source, 0.1f);
    EXPECT_TRUE (flashedOnTick());
}

TEST_F (ClipLedTest, WithoutNewBlocksNothingChanges)
{
    measurePeak (source, 0.9f);
    // With the flag cleared, the tick treats the data as seen and skips both the level check and
    // the reset.
    source.resetNewDataFlag();

    EXPECT_FALSE (flashedOnTick());
    EXPECT_FLOAT_EQ (source.getMaxOverallLevel (0), 0.9f) << "the maximum is left for the next block";
}

TEST_F (ClipLedTest, AGoneOrMissingSourceKeepsTheLedDark)
{
    {
        // The source is destroyed at the end of this block while the LED still refers to it. The
        // tick must then light nothing, just as it must with no source at all.
        auto shortLived = std::make_unique<FFAU::LevelMeterSource>();
        measurePeak (*shortLived, 1.0f);
        led.meterSource = shortLived.get();
    }

    EXPECT_FALSE (flashedOnTick());

    led.meterSource = nullptr;
    EXPECT_FALSE (flashedOnTick());
}
