#pragma once

#include "WavEncoding.h"

#include <juce_core/juce_core.h>

#include <vector>

// The factory impulse responses: their names, their formats and their designs.
// The amplifier definitions name the amplifier responses through ampIrName, so
// both always agree.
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

    // Where each tone band acts most, for every amp (bass, middle, treble,
    // presence): the calibration sets each band's responses to unity over the
    // other bands' ranges, and soundcheck's band table measures over them.
    // What a guitarist hears each knob in is wider (the guitar bands of
    // tests/sound/BandLevels.h, where treble and presence overlap).
    struct Range
    {
        double lowHz, highHz;
    };

    inline constexpr Range bandRanges[4] = { { 60.0, 200.0 }, { 550.0, 1300.0 }, { 1900.0, 3200.0 }, { 4000.0, 8000.0 } };

    // Ten letters: the amp's five-letter tag followed by a five-letter role.
    juce::String ampIrName (int ampIndex, Role role);

    // The response the post-amp equaliser picks for the amp (its name comes from FactoryNames).
    juce::String postAmpIrName (int ampIndex);

    struct File
    {
        juce::String fileName;
        int sampleRate;
        int numFrames;
        std::vector<float> samples;
        WavEncoding::Header header;
        std::vector<WavEncoding::Chunk> chunksAfterData;
    };

    // One amp's nine responses (its own, then each band's low and high) in Role order.
    std::vector<File> ampResponsesOf (int ampIndex);

    std::vector<File> ampResponses();      // 36 of 20 ms, then the 4 post-amp ones of 50 ms
    std::vector<File> cabinetResponses();  // in the cabinet menu's order
    File delayResponse();

    juce::MemoryBlock encode (const File& file);
}
