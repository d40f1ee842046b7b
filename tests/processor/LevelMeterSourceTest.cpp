/*
 * Feeds blocks through measureBlock and reads back the overall maximum, held peak, RMS, channel
 * count and new-data flag. It covers a reset followed by silence, channel indices outside the
 * measured range, more input channels than the source keeps, and hold times of one minute and
 * zero.
 */
#include <gtest/gtest.h>

#include "processor/meter/LevelMeterSource.h"

namespace
{
    // Builds a 64-sample block that is silent except sample 10: channel 0 gets peak and every
    // other channel gets -peak/2, so with peak 0.6 channel 1 reads 0.3 as an absolute level.
    juce::AudioBuffer<float> blockWithPeak (int channels, float peak)
    {
        juce::AudioBuffer<float> buffer (channels, 64);
        buffer.clear();
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, 10, ch == 0 ? peak : -peak * 0.5f);
        return buffer;
    }
}

TEST (LevelMeterSource, OverallMaximumHoldsUntilResetThenTakesTheNextPeak)
{
    FFAU::LevelMeterSource source (500);
    EXPECT_EQ (source.getHoldTimeMs(), 500);
    EXPECT_EQ (source.getNumChannels(), 0);
    EXPECT_FALSE (source.checkNewDataFlag());

    source.measureBlock (blockWithPeak (1, 0.8f));
    source.measureBlock (blockWithPeak (1, 0.3f));
    EXPECT_EQ (source.getNumChannels(), 1);
    EXPECT_TRUE (source.checkNewDataFlag());
    EXPECT_FLOAT_EQ (source.getMaxOverallLevel (0), 0.8f);

    source.resetMaxOverallLevel (0);
    // A reset overall maximum reads as a negative value rather than as zero.
    EXPECT_LT (source.getMaxOverallLevel (0), 0.0f);

    // Even a silent block replaces a reset maximum.
    source.measureBlock (blockWithPeak (1, 0.0f));
    EXPECT_EQ (source.getMaxOverallLevel (0), 0.0f);

    source.resetNewDataFlag();
    EXPECT_FALSE (source.checkNewDataFlag());
}

TEST (LevelMeterSource, ChannelsAreMeasuredApartAndOutOfRangeChannelsAreSafe)
{
    FFAU::LevelMeterSource source;
    source.measureBlock (blockWithPeak (2, 0.6f));

    EXPECT_EQ (source.getNumChannels(), 2);
    EXPECT_FLOAT_EQ (source.getMaxOverallLevel (0), 0.6f);
    EXPECT_FLOAT_EQ (source.getMaxOverallLevel (1), 0.3f);
    EXPECT_FLOAT_EQ (source.getMaxLevel (0), 0.6f);
    EXPECT_GT (source.getRMSLevel (0), 0.0f);

    // Indices outside the two measured channels, 5 and -1, read back as a negative overall maximum
    // and a zero held level, and resetting index 7 is accepted.
    EXPECT_LT (source.getMaxOverallLevel (5), 0.0f);
    EXPECT_EQ (source.getMaxLevel (-1), 0.0f);
    source.resetMaxOverallLevel (7);

    // More channels than the source keeps: the extra ones are ignored.
    source.measureBlock (blockWithPeak (4, 0.2f));
    EXPECT_EQ (source.getNumChannels(), FFAU::LevelMeterSource::maxChannels);
}

TEST (LevelMeterSource, PeakIsHeldForTheHoldTime)
{
    FFAU::LevelMeterSource source (60000);
    source.measureBlock (blockWithPeak (1, 0.9f));
    source.measureBlock (blockWithPeak (1, 0.1f));
    EXPECT_FLOAT_EQ (source.getMaxLevel (0), 0.9f);

    // With zero hold time the held level follows the latest block, 0.1, where the one-minute hold
    // above keeps 0.9.
    FFAU::LevelMeterSource noHold (0);
    noHold.measureBlock (blockWithPeak (1, 0.9f));
    noHold.measureBlock (blockWithPeak (1, 0.1f));
    EXPECT_FLOAT_EQ (noHold.getMaxLevel (0), 0.1f);
}
