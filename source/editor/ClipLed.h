#pragma once

#include "editor/OnOffLed.h"
#include "processor/meter/LevelMeterSource.h"

// The clip indicator: every 100 ms it looks at the input meter's overall
// maximum and, when the input peaked above -6 dB since the last look, shows
// at full brightness and fades out over two seconds.
class ClipLed : public OnOffLed,
                private juce::Timer
{
public:
    ClipLed();
    ~ClipLed() override;

    void paint (juce::Graphics&) override;

    // One look at the meter; the timer calls it every 100 ms.
    void timerCallback() override;

    static constexpr int timerIntervalMs = 100;
    static constexpr int fadeOutMs = 2000;
    static constexpr float peakThresholdDb = -6.0f;

    // The source the LED watches; without one the LED never lights.
    juce::WeakReference<FFAU::LevelMeterSource> meterSource;

private:
    void flash();

    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClipLed)
};
