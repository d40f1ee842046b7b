#include "editor/ClipLed.h"

ClipLed::ClipLed()
{
    // The lamp stays on; what changes is whether it is visible.
    setOn (true);
    startTimer (timerIntervalMs);
}

ClipLed::~ClipLed()
{
    stopTimer();
}

void ClipLed::paint (juce::Graphics& g)
{
    OnOffLed::paint (g);
}

void ClipLed::timerCallback()
{
    auto* source = meterSource.get();

    if (source == nullptr || ! source->checkNewDataFlag() || source->getNumChannels() <= 0)
        return;

    const auto peakDb = juce::Decibels::gainToDecibels (source->getMaxOverallLevel (0), -100.0f);
    source->resetMaxOverallLevel (0);

    if (peakDb > peakThresholdDb)
        flash();

    source->resetNewDataFlag();
}

void ClipLed::flash()
{
    // Drop the old fading snapshot where it is, then start again at full
    // brightness. The fade runs on a proxy, so the LED itself hides at once.
    animator.cancelAnimation (this, false);
    setVisible (true);
    setAlpha (1.0f);
    animator.fadeOut (this, fadeOutMs);
}
