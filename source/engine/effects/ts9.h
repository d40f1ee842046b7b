#pragma once

#include "engine/dsp/DspFilters.h"
#include "engine/dsp/OnePoleFilter.h"
#include "engine/effects/EffectsODAudioProcessor.h"

/** The overdrive pedal's engine: input high-pass, soft clipper, drive low-pass
    with the clean signal blended back, a rational saturator, a tone control
    that blends a darkened and a treble-lifted path, the output level with a
    drive-dependent compensation, and a final saturator that keeps the output
    within +-0.33. Runs at the node's own rate (factor 1, mix 1).

    The owning node writes gain, cutoff, tone, level and driveCurve before every
    block.
*/
class ts9 final : public Effects_OD::AudioProcessor
{
public:
    ts9();

    void processOversampled (double* data, int numFrames) noexcept override;
    void prepare() override;

    void clearHistories() noexcept override
    {
        Effects_OD::AudioProcessor::clearHistories();

        for (auto* filter : { &inputHighPass, &driveLowPass, &outputLowPass, &toneHighPass })
            filter->clearHistory();

        toneShelf.clearHistories();
    }

    /** Recomputes the drive low-pass for `cutoff` at the engine's rate. */
    void updateDriveLowPass() noexcept;

    /** The rational saturator shared by both clipping points, before the 0.33 scale. */
    static double saturate (double u) noexcept;

    static constexpr double inputHighPassHz = 720.0;
    static constexpr double outputLowPassHz = (double) 723.4f;
    static constexpr double toneShelfHz = 1600.0;
    static constexpr double toneShelfDb = 15.0;
    static constexpr double toneShelfSlope = 0.707;
    static constexpr double toneHighPassHz = 3170.0;

    OnePoleFilter inputHighPass;
    OnePoleFilter driveLowPass;
    OnePoleFilter outputLowPass;
    Dsp::Cascade<1, 1> toneShelf;
    OnePoleFilter toneHighPass;

    double gain = 0.0;          // pre-clipper gain
    double cutoff = 20000.0;    // drive low-pass cutoff (Hz)
    double tone = 0.5;          // 0 dark path only, 1 shelved path only
    double level = 1.0;         // output level
    double driveCurve = 1.0;    // drive to the fourth power
};
