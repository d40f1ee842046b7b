#pragma once

#include "engine/dsp/OnePoleFilter.h"
#include "engine/tube/TubeAmpSettings.h"
#include "engine/tube/TubeTable.h"

/** One triode amplifier stage: grid low-pass, filtered cathode feedback, the
    tube's transfer table, the operating-point offset and a DC-blocking output
    high-pass. Runs at its engine's (oversampled) rate.

    The fields are plain values that the owning chain and engine set directly.
*/
class TubeStage
{
public:
    /** The stage as a sample loop runs it: the terms that stay fixed while the
        settings do (the ratios of rk and rp, the tube's curve) worked out once,
        the histories in fields of its own, so that the loop can keep them in
        registers. process() gives exactly what processSample() gives; a loop
        makes a Kernel before a block and stores it back after. */
    struct Kernel
    {
        explicit Kernel (const TubeStage& stage) noexcept
            : inputLowPass (stage.inputLowPass),
              feedbackLowPass (stage.feedbackLowPass),
              outputHighPass (stage.outputHighPass),
              state (stage.state),
              feedbackScale (stage.rk / stage.rp),
              plateOffset (stage.rp / stage.rk * stage.vk0 - stage.vPlus),
              vk0 (stage.vk0),
              curve (TubeTable::get (stage.tubeType).getCurve()),
              feedbackOff (stage.feedbackOff),
              outputHighPassOff (stage.outputHighPassOff)
        {
        }

        double process (double x) noexcept
        {
            const auto u = inputLowPass.processWithOffset (x);

            // The feedback filter keeps running while switched off, so switching
            // it on later continues from a live history.
            const auto filteredFeedback = feedbackLowPass.processWithOffset (feedbackScale * state);
            const auto f = feedbackOff ? 0.0 : filteredFeedback;

            const auto plate = curve.lookup (u + f - vk0);
            const auto out = plateOffset + plate;
            state = out;

            return outputHighPassOff ? out : outputHighPass.processWithOffset (out);
        }

        /** Writes the histories back into the stage. */
        void storeInto (TubeStage& stage) const noexcept
        {
            stage.inputLowPass = inputLowPass;
            stage.feedbackLowPass = feedbackLowPass;
            stage.outputHighPass = outputHighPass;
            stage.state = state;
        }

        OnePoleFilter inputLowPass, feedbackLowPass, outputHighPass;
        double state;
        double feedbackScale;   // rk / rp
        double plateOffset;     // rp / rk * vk0 - vPlus
        double vk0;
        TubeTable::Curve curve;
        bool feedbackOff, outputHighPassOff;
    };

    double processSample (double x) noexcept
    {
        Kernel kernel (*this);
        const auto y = kernel.process (x);
        kernel.storeInto (*this);
        return y;
    }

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

    /** Forgets the signal so far: filter histories and the last plate value. */
    void clearHistory() noexcept
    {
        inputLowPass.clearHistory();
        feedbackLowPass.clearHistory();
        outputHighPass.clearHistory();
        state = 0.0;
    }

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
