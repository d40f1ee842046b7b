#pragma once

#include "processor/model/FactoryNames.h"

#include <juce_core/juce_core.h>

// File names of the generated resources that more than one writer needs.
namespace ResourceNames
{
    inline constexpr const char* memoryPrefix = "memory:";

    // "Kestrel 50" gives "ORRIN-VALE-kestrel50.png".
    inline juce::String faceFileName (int ampIndex)
    {
        return "ORRIN-VALE-" + juce::String (FactoryNames::amps[ampIndex].name).toLowerCase().removeCharacters (" ") + ".png";
    }

    inline juce::String definitionFileName (int ampIndex)
    {
        return juce::String (FactoryNames::amps[ampIndex].name) + ".vndx";
    }

    inline juce::String cabinetFileName (int cabinetIndex)
    {
        return juce::String (FactoryNames::cabinets[cabinetIndex]) + ".wav";
    }

    // Film-strip frames: prefix, the frame number in two digits, ".png".
    inline juce::String filmStripFrame (const char* prefix, int frame)
    {
        return prefix + juce::String (frame).paddedLeft ('0', 2) + ".png";
    }
}
