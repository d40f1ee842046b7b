/*
 * Setters that turn a stage's settings into filter coefficients at its sample rate; the sample
 * loop reads the results through TubeStage::Kernel.
 */
#include "engine/tube/TubeStage.h"

void TubeStage::setSampleRate (int newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    inputLowPass.makeLowPass (inputLowPassHz, sampleRate);
    outputHighPass.makeHighPass (outputHighPassHz, sampleRate);
}

void TubeStage::setFeedbackLowPass (double cutoffHz) noexcept
{
    if (cutoffHz <= 0.0)
    {
        feedbackOff = true;
        return;
    }

    feedbackOff = false;
    // The coefficients are built for the current sampleRate, and a later setSampleRate does not
    // redo this filter, so the rate must be set first.
    feedbackLowPass.makeLowPass (cutoffHz, sampleRate);
}

void TubeStage::setOutputHighPass (double cutoffHz) noexcept
{
    // The cutoff is kept as a whole number, so a later setSampleRate rebuilds 5.7 Hz as 5 Hz.
    outputHighPassHz = static_cast<int> (cutoffHz);
    outputHighPass.makeHighPass (cutoffHz, sampleRate);

    if (cutoffHz <= 0.0)
        outputHighPassOff = true;
}

void TubeStage::applyTubeSetting (const TubeStageSettings& setting) noexcept
{
    rk = setting.rk > 0.0 ? setting.rk : 1.0;
    vk0 = setting.vk0;
    vPlus = setting.vPlus;
    setFeedbackLowPass (setting.lowPassFbk);
    rp = setting.rp > 0.0 ? setting.rp : 1.0;
}

void TubeStage::setTubeType (int newTubeType) noexcept
{
    tubeType = newTubeType;
    inputLowPassHz = static_cast<double> (TubeTable::get (tubeType).inputLowPassHz);
    inputLowPass.makeLowPass (inputLowPassHz, sampleRate);
}
