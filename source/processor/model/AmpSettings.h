#pragma once

#include <juce_core/juce_core.h>
#include <array>

// Plain records of one amp definition, read by the engine's nodes. The
// defaults here are what an entry keeps when its definition has no element
// for it.

// One triode stage.
struct TubeSetting
{
    double vPlus = 250.0;
    double rk = 2700.0;
    double vk0 = 2.5;
    double rp = 100000.0;
    double lowPassFbk = 0.0;
    int tubeType = 0;  // index of the tube transfer table
};

// One impulse response of the amp.
struct IRSetting
{
    juce::String irFileName;
    juce::String overridingIrFileName;
    float gain = 6.0f;
};

// One equaliser band: the responses below and above the knob's middle.
struct EQSetting
{
    juce::String lowIrFileName;
    juce::String highIrFileName;
    float gain = 6.0f;
    float realisticGain = 1.0f;
};

// Face image and knob style of the amp.
struct KnobStyleTable
{
    std::array<const char*, 9> knobStyles { "knobA_", "knobB_", "knobC_", "knobD_", "knobE_",
                                            "knobF_", "knobG_", "knobH_", "knobI_" };
    int selectedKnob = 0;
    juce::String mainBackgroundImageFileName;
};

// A gain range in dB.
struct GainRange
{
    float min = -10.0f;
    float max = 10.0f;
};

struct InternalAmpSettings
{
    int inputType = 0;
    std::array<TubeSetting, 5> tubes;  // 0 to 3 the preamp stages, 4 the power stage
    float pellorDrive = 0.5f;
    float pellorPresence = 0.5f;
    IRSetting cabIr;
    IRSetting ampIr;
    int oversampling = 4;
    int amountOfPreampTubes = 1;
    std::array<EQSetting, 5> eq;  // bass, middle, treble, presence, and one spare
    float masterMultiplierOff = 0.0f;
    float masterMultiplier025 = 1.0f;
    float masterMultiplier050 = 1.0f;
    float masterMultiplier075 = 1.0f;
    float masterMultiplier100 = 1.0f;
    juce::String brightFileName;
    float brightEQGain = 0.0f;
    int eqSampleLimit = 0;
};
