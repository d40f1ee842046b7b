#pragma once

#include "engine/dsp/OnePoleFilter.h"
#include "engine/tube/TubeAmpSettings.h"

/** One triode amplifier stage: grid low-pass, filtered cathode feedback, the
    tube's transfer table, the operating-point offset and a DC-blocking output
    high-pass. Runs at its engine's (oversampled) rate.

    The fields are plain values that the owning chain and engine set directly.
*/
class TubeStage
{
public:
    double processSample (double x) noexcept;

    /** Recomputes the input low-pass and output high-pass for the rate; the
        feedback low-pass keeps its coefficients. */
    void setSampleRate (int newSampleRate) noexcept;

    /** A cutoff of 0 or less turns the feedback off and keeps the old coefficients. */
    void setFeedbackLowPass (double cutoffHz) noexcept;

    /** A cutoff of 0 or less switches the output high-pass off for good. */
    void setOutputHighPass (double cutoffHz) noexcept;

    /** Takes rk, vk0, vPlus, the feedback low-pass and rp; rk and rp of 0 or less
        become 1 since they are divisors. Tube type and input low-pass stay. */
    void applyTubeSetting (const TubeStageSettings& setting) noexcept;

    /** Chooses the transfer table and the input low-pass that goes with it. */
    void setTubeType (int newTubeType) noexcept;

    int tubeType = 0;
    int sampleRate = 44100;
    int outputHighPassHz = 5;
    bool feedbackOff = false;
    bool outputHighPassOff = false;
    double vPlus = 250.0;
    double rk = 2700.0;
    double vk0 = 2.5;
    double rp = 100000.0;
    double state = 0.0;             // last plate value, before the output high-pass
    double inputLowPassHz = 1000.0;
    OnePoleFilter feedbackLowPass;
    OnePoleFilter outputHighPass;
    OnePoleFilter inputLowPass;
};
