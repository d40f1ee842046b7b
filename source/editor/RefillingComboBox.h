#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

// A combo box that its owner may refill just before its list opens, so that
// the list shows what is current then.
class RefillingComboBox : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    void showPopup() override
    {
        if (onOpening != nullptr)
            onOpening();

        juce::ComboBox::showPopup();
    }

    std::function<void()> onOpening;
};
