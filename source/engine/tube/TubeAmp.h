#pragma once

#include "engine/tube/PellorAudioProcessor.h"
#include "engine/tube/PreampTubeChain.h"
#include "engine/tube/TubeAmpSettings.h"

/** The tube amplifier engine: preamp chain, master gain, presence boost and a
    push-pull power section of two triodes driven in opposite phase, all at the
    oversampled rate.

    The values an amplifier definition sets arrive as one TubeAmpSettings
    through applySettings(); the owner calls it between blocks on the thread
    that runs process(), so a block never sees half of a change.
*/
class TubeAmp final : public PellorAudioProcessor
{
public:
    TubeAmp() = default;

    void processOversampled (double* data, int numFrames) noexcept override;
    void prepare() override;

    /** Takes a complete set of amplifier values: a fresh input filter, the power
        and preamp stage values, the active stage count, the drive and the
        presence. Allocates nothing; call it between blocks. */
    void applySettings (const TubeAmpSettings& settings) noexcept;

    void clearHistories() noexcept override
    {
        PellorAudioProcessor::clearHistories();
        preamp.clearHistories();
        powerStageA.clearHistory();
        powerStageB.clearHistory();
        presenceHighPass.clearHistory();
    }

    /** Sets the presence high-pass cutoff for the oversampled rate. */
    void setPresence (double cutoffHz) noexcept;

    /** One step of the presence boost: adds 1.5 times the high-passed signal,
        so the gain rises from 1 well below the cutoff towards 2.5 above it. */
    double boostPresence (double q) noexcept
    {
        return q + presenceBoost * presenceHighPass.processWithOffset (q);
    }

    PreampTubeChain preamp;
    TubeStage powerStageA;      // driven with the signal
    TubeStage powerStageB;      // driven with the inverted signal
    double master = 0.5;        // the owner rewrites it before every block
    double presenceHz = 20000.0;
    OnePoleFilter presenceHighPass;

    static constexpr double powerSupplyVolts = 468.0;
    static constexpr double presenceBoost = 1.5;

protected:
    /** Runs the anti-alias filters, the chain and the mix in one loop. */
    void processHeldFrames (double* frames, int numFrames) noexcept override;

private:
    template <bool WithAntiAliasing>
    void runChain (double* data, int numFrames) noexcept;
};
