#pragma once

#include <memory>

struct SoundSettings;

// What the editor needs of the processor when the user picks an amp or preset.
class ISoundSettingsChanged
{
public:
    virtual ~ISoundSettingsChanged() {}

    virtual void ampChanged (bool keepParameters) = 0;
    virtual void presetChanged() = 0;
    virtual std::shared_ptr<SoundSettings> getCurrentAmp() = 0;
};
