#include "engine/tube/TubeAmp.h"

#include "engine/tube/TubeTable.h"

#include <algorithm>

namespace
{
    // Slightly unequal grid bias of the two power tubes: a little even-order
    // asymmetry, as in a real, imperfectly matched pair.
    constexpr double biasA = 27.01;
    constexpr double biasB = 27.0;

    void setPowerStageDefaults (TubeStage& stage) noexcept
    {
        stage.rk = 1.0;
        stage.vPlus = TubeAmp::powerSupplyVolts;
        stage.rp = 3400.0;
        stage.vk0 = 0.0;
        stage.setOutputHighPass (10.0);
        stage.setFeedbackLowPass (338.0);
    }
}

void TubeAmp::prepare()
{
    const auto rate = getOversampledRate();

    preamp.setSampleRate (rate);
    powerStageA.setSampleRate (rate);
    powerStageB.setSampleRate (rate);
    setPowerStageDefaults (powerStageA);
    setPowerStageDefaults (powerStageB);
    presenceHighPass.makeHighPass (presenceHz, rate);
}

void TubeAmp::processOversampled (double* data, int numFrames) noexcept
{
    // Every channel runs through the same histories; the owner uses one channel.
    const auto channels = getValuesPerFrame();

    for (int frame = 0; frame < numFrames; ++frame)
    {
        for (int j = 0; j < channels; ++j)
        {
            auto& sample = data[frame * channels + j];

            const auto q = master * preamp.processSample (sample);
            const auto p = boostPresence (q);
            const auto a = powerStageA.processSample (p - biasA);
            const auto b = powerStageB.processSample (-p - biasB);
            sample = (a - b) / powerSupplyVolts;
        }
    }
}

void TubeAmp::setPresence (double cutoffHz) noexcept
{
    presenceHz = cutoffHz;
    presenceHighPass.makeHighPass (presenceHz, getOversampledRate());
}

void TubeAmp::applySettings (const TubeAmpSettings& settings) noexcept
{
    preamp.createInputFilter (settings.inputType);

    for (auto* stage : { &powerStageA, &powerStageB })
        stage->setTubeType (settings.powerTube.tubeType);

    powerStageA.applyTubeSetting (settings.powerTube);
    powerStageB.applyTubeSetting (settings.powerTube);

    // Stage 0 takes the tube table of every listed tube in turn and so ends with
    // the last one's; the later stages keep their own table.
    const auto numTubes = std::min (settings.amountOfPreampTubes, TubeAmpSettings::maxPreampTubes);

    for (int i = 0; i < numTubes; ++i)
    {
        const auto& tube = settings.preampTubes[static_cast<size_t> (i)];
        preamp.stages[static_cast<size_t> (i)].applyTubeSetting (tube);
        preamp.stages[0].setTubeType (tube.tubeType);
    }

    preamp.numActiveStages = numTubes;
    preamp.drive = settings.pellorDrive;
    preamp.getInputFilter().setValue (settings.pellorDrive);

    setPresence ((1.0 - settings.pellorPresence) * 20000.0 + 720.0);
}
