#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A lamp that shows the LED image while on and nothing while off.
class OnOffLed : public juce::Component
{
public:
    OnOffLed();

    // Repaints only when the state changes.
    void setOn (bool shouldBeOn);
    bool isOn() const noexcept { return on; }

    void paint (juce::Graphics&) override;

private:
    bool on = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffLed)
};
