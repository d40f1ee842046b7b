#pragma once

#include "IrDesign.h"
#include "WavEncoding.h"

#include <juce_core/juce_core.h>

#include <vector>

// The factory impulse responses: their names, their formats and the recipe
// each one is rendered from. The amplifier definitions name the amplifier
// responses through ampIrName, so both always agree.
namespace FactoryIrs
{
    // The nine responses an amplifier definition names for itself.
    enum class Role { amp, bassLow, bassHigh, middleLow, middleHigh, trebleLow, trebleHigh, presenceLow, presenceHigh };

    inline constexpr Role bandRoles[4][2] = {
        { Role::bassLow, Role::bassHigh },
        { Role::middleLow, Role::middleHigh },
        { Role::trebleLow, Role::trebleHigh },
        { Role::presenceLow, Role::presenceHigh },
    };

    // Ten letters: the amp's five-letter tag followed by a five-letter role.
    juce::String ampIrName (int ampIndex, Role role);

    // The response the post-amp equaliser picks for the amp (its name comes from FactoryNames).
    juce::String postAmpIrName (int ampIndex);

    struct File
    {
        juce::String fileName;
        int sampleRate;
        int numFrames;
        IrDesign::Recipe recipe;
        WavEncoding::Header header;
        std::vector<WavEncoding::Chunk> chunksAfterData;
    };

    std::vector<File> ampResponses();      // 36 of 20 ms, then the 4 post-amp ones of 50 ms
    std::vector<File> cabinetResponses();  // in the cabinet menu's order
    File delayResponse();

    std::vector<float> renderSamples (const File& file);
    juce::MemoryBlock encode (const File& file);
}
