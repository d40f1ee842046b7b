#pragma once

#include <array>

/** Component values of one triode stage, as an amplifier definition gives them. */
struct TubeStageSettings
{
    double vPlus = 250.0;       // supply voltage (V)
    double rk = 2700.0;         // cathode resistance (ohm)
    double vk0 = 2.5;           // cathode bias voltage (V)
    double rp = 100000.0;       // plate load resistance (ohm)
    double lowPassFbk = 0.0;    // cathode feedback low-pass (Hz); 0 or less turns the feedback off
    int tubeType = 0;           // tube table index
};

/** Everything an amplifier definition sets in the tube amplifier engine.

    Plain values, so the message thread can build a complete set and hand it
    over; the engine takes it whole between two blocks (TubeAmp::applySettings).
*/
struct TubeAmpSettings
{
    static constexpr int maxPreampTubes = 4;

    int inputType = 0;              // 1 Fender, 2 Marshall, 3 Mesa, anything else GuitarKit
    double pellorDrive = 0.5;       // input filter value
    double pellorPresence = 0.5;    // presence: 0 gives 20720 Hz, 1 gives 720 Hz
    int amountOfPreampTubes = 1;
    std::array<TubeStageSettings, maxPreampTubes> preampTubes {};
    TubeStageSettings powerTube {};
};
