#pragma once

#include <vector>

// The factory amplifiers as data: everything their definitions carry besides
// the impulse responses and their gains (FactoryIrs, IrCalibration). One
// function per amp fills the record, with the reason for each value beside it.
namespace AmpData
{
    struct Tube
    {
        double vPlus;       // supply voltage (V)
        double rk;          // cathode resistance (ohm)
        double vk0;         // cathode bias (V)
        double rp;          // plate load (ohm)
        double lowPassFbk;  // cathode-feedback low-pass (Hz), 0 = no feedback
        int tubeType;       // transfer table 0 to 15
    };

    struct GainRange
    {
        double min, max;    // dB
    };

    struct Setting
    {
        const char* parameterId;
        float value;
    };

    struct Preset
    {
        const char* name;
        int factoryCabinet;            // index into the cabinet menu
        std::vector<Setting> settings; // parameters that differ from their defaults
    };

    struct Amp
    {
        int inputType = 0;
        double pellorDrive = 0.5;
        double pellorPresence = 0.5;
        double masterMultipliers[5] {};   // drive at 0, 0.25, 0.5, 0.75 and 1

        GainRange inputLevel {}, outputGain {}, inputGain {};

        int amountOfPreampTubes = 1;
        Tube preampTubes[4] {};
        Tube powerTube {};

        int eqSampleLimit = 0;

        int defaultPresetIndex = 0;
        std::vector<Preset> presets;
    };

    // Catalogue order, as FactoryNames lists the amps.
    const Amp& amp (int ampIndex);
}
