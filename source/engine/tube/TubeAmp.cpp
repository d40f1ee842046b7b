#include "engine/tube/TubeAmp.h"

#include "engine/dsp/PipelinedChain.h"
#include "engine/tube/TubeStagePair.h"
#include "engine/tube/TubeTable.h"

#include <algorithm>
#include <type_traits>

namespace
{
    // Slightly unequal grid bias of the two power tubes: a little even-order
    // asymmetry, as in a real, imperfectly matched pair.
    constexpr double biasA = 27.01;
    constexpr double biasB = 27.0;

    using Lanes = TubeStagePair::Lanes;

    /** The pipelined iterations in which every step has a sample, with the
        stages that work side by side in pairs: stages 0 and 1, stages 2 and 3,
        and the two power stages. The chain's steps are stage 0, the input
        filter, stages 1 to NumPreampStages - 1, the presence boost and the
        push-pull pair; each pair reads both its inputs from what the previous
        iteration carried, as the single steps would. */
    template <int NumPreampStages, typename Chain, typename Shape, typename Boost>
    void runPairedIterations (Chain& chain, double* data, int from, int to,
                              TubeStage::Kernel& s0, TubeStage::Kernel& s1,
                              TubeStage::Kernel& s2, TubeStage::Kernel& s3,
                              TubeStage::Kernel& a, TubeStage::Kernel& b,
                              Shape& shapeInput, Boost& boost) noexcept
    {
        constexpr auto pairs = NumPreampStages / 2;      // preamp pairs: 0-1, then 2-3
        constexpr auto boostStep = NumPreampStages + 1;
        constexpr auto depth = NumPreampStages + 2;

        const auto pairable = TubeStagePair::canPair (a, b)
                           && (pairs < 1 || TubeStagePair::canPair (s0, s1))
                           && (pairs < 2 || TubeStagePair::canPair (s2, s3));

        if (! pairable)
        {
            chain.runBusy (data, from, to);
            return;
        }

        TubeStagePair power (a, b), first (s0, s1), second (s2, s3);
        auto c = chain.carried;

        for (int n = from; n < to; ++n)
        {
            auto next = c;

            if constexpr (pairs >= 1)
            {
                const auto out = first.process (Lanes { data[n], c[1] });
                next[0] = out[0];
                next[2] = out[1];
            }
            else
            {
                next[0] = s0.process (data[n]);
            }

            if constexpr (pairs >= 2)
            {
                const auto out = second.process (Lanes { c[2], c[3] });
                next[3] = out[0];
                next[4] = out[1];
            }
            else if constexpr (NumPreampStages == 3)
            {
                next[3] = s2.process (c[2]);
            }

            next[1] = shapeInput (c[0]);
            next[boostStep] = boost (c[boostStep - 1]);

            const auto p = c[depth - 1];
            const auto pushPull = power.process (Lanes { p - biasA, -p - biasB });
            data[n - depth] = (pushPull[0] - pushPull[1]) / TubeAmp::powerSupplyVolts;

            c = next;
        }

        chain.carried = c;
        power.storeInto (a, b);

        if constexpr (pairs >= 1)
            first.storeInto (s0, s1);

        if constexpr (pairs >= 2)
            second.storeInto (s2, s3);
    }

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
    preamp.visitInputFilter ([&] (auto& filter)
    {
        switch (preamp.getNumRunningStages())
        {
            case 1:  runSampleLoop<1> (filter, data, numFrames); break;
            case 2:  runSampleLoop<2> (filter, data, numFrames); break;
            case 3:  runSampleLoop<3> (filter, data, numFrames); break;
            default: runSampleLoop<4> (filter, data, numFrames); break;
        }
    });
}

template <int NumPreampStages, typename Filter>
void TubeAmp::runSampleLoop (Filter& inputFilter, double* data, int numFrames) noexcept
{
    // The block runs on kernels of the stages and copies of the filters,
    // stored back after it: what stays fixed is worked out once, and the
    // histories are the loop's own, where members would be stored and
    // reloaded on every sample (the data might alias them). The chain runs
    // software-pipelined, which gives the same values as sample by sample.
    TubeStage::Kernel s0 (preamp.stages[0]), s1 (preamp.stages[1]), s2 (preamp.stages[2]), s3 (preamp.stages[3]);
    TubeStage::Kernel a (powerStageA), b (powerStageB);
    auto filter = inputFilter;
    auto presence = presenceHighPass;
    const auto gain = master;

    auto stage0 = [&] (double x) noexcept { return s0.process (x); };
    auto stage1 = [&] (double x) noexcept { return s1.process (x); };
    auto stage2 = [&] (double x) noexcept { return s2.process (x); };
    auto stage3 = [&] (double x) noexcept { return s3.process (x); };
    auto shapeInput = [&] (double x) noexcept { filter.processSample (x); return x; };

    auto boost = [&] (double preampOut) noexcept
    {
        const auto q = gain * (0.5 * preampOut);
        return q + presenceBoost * presence.processWithOffset (q);
    };

    auto pushPull = [&] (double p) noexcept
    {
        const auto pushed = a.process (p - biasA);
        const auto pulled = b.process (-p - biasB);
        return (pushed - pulled) / powerSupplyVolts;
    };

    auto run = [&] (auto&&... steps)
    {
        Dsp::PipelinedChain<std::remove_reference_t<decltype (steps)>...> chain (steps...);

        // Every channel runs through the same histories, one value after the
        // other; the owner uses one channel.
        chain.process (data, numFrames * getValuesPerFrame(), [&] (double* d, int from, int to)
        {
            runPairedIterations<NumPreampStages> (chain, d, from, to, s0, s1, s2, s3, a, b, shapeInput, boost);
        });
    };

    if constexpr (NumPreampStages == 1)
        run (stage0, shapeInput, boost, pushPull);
    else if constexpr (NumPreampStages == 2)
        run (stage0, shapeInput, stage1, boost, pushPull);
    else if constexpr (NumPreampStages == 3)
        run (stage0, shapeInput, stage1, stage2, boost, pushPull);
    else
        run (stage0, shapeInput, stage1, stage2, stage3, boost, pushPull);

    s0.storeInto (preamp.stages[0]);
    s1.storeInto (preamp.stages[1]);
    s2.storeInto (preamp.stages[2]);
    s3.storeInto (preamp.stages[3]);
    a.storeInto (powerStageA);
    b.storeInto (powerStageB);
    inputFilter = filter;
    presenceHighPass = presence;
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
