#include "engine/tube/TubeAmp.h"

#include "engine/dsp/BiquadKernel.h"
#include "engine/dsp/PipelinedChain.h"
#include "engine/tube/TubeStagePair.h"
#include "engine/tube/TubeTable.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

namespace
{
    // Slightly unequal grid bias of the two power tubes: a little even-order
    // asymmetry, as in a real, imperfectly matched pair.
    constexpr double biasA = 27.01;
    constexpr double biasB = 27.0;

    using Lanes = Dsp::DoubleLanes;

    void setPowerStageDefaults (TubeStage& stage) noexcept
    {
        stage.rk = 1.0;
        stage.vPlus = TubeAmp::powerSupplyVolts;
        stage.rp = 3400.0;
        stage.vk0 = 0.0;
        stage.setOutputHighPass (10.0);
        stage.setFeedbackLowPass (338.0);
    }

    /** The anti-alias cascades around the chain, when the block runs them too. */
    struct AntiAliasing
    {
        using Cascade = Dsp::ChebyIILowPass<6, 1>;
        static constexpr int numStages = Cascade::maxStages;

        Cascade& up;
        Cascade& down;
        double mix;
    };

    /** One block of the engine's chain, software-pipelined (Dsp::PipelinedChain):
        stage 0, the input filter, stages 1 to NumPreampStages - 1, the presence
        boost and the push-pull pair; with anti-aliasing, also the up filter's
        three stages before it and, after it, the mix with the up-filtered value
        and the down filter's three stages.

        It runs on kernels of the stages and cascade stages and on copies of the
        filters, stored back after the block: what stays fixed is worked out
        once, and the histories are the loop's own, where members would be
        stored and reloaded on every sample (the data might alias them). Where
        every step has a sample, the stages and cascade stages run side by side
        in pairs. Every value comes out exactly as sample by sample.
    */
    template <int NumPreampStages, bool WithAntiAliasing, typename Filter>
    class ChainBlock
    {
    public:
        ChainBlock (TubeAmp& ampToUse, Filter& filterToUse, std::optional<AntiAliasing> antiAliasingToUse) noexcept
            : amp (ampToUse), inputFilter (filterToUse), antiAliasing (antiAliasingToUse),
              s0 (amp.preamp.stages[0]), s1 (amp.preamp.stages[1]), s2 (amp.preamp.stages[2]), s3 (amp.preamp.stages[3]),
              a (amp.powerStageA), b (amp.powerStageB),
              filter (inputFilter), presence (amp.presenceHighPass), gain (amp.master),
              up (kernelsOf (antiAliasing, true)), down (kernelsOf (antiAliasing, false)),
              dryGain (antiAliasing ? 1.0 - antiAliasing->mix : 0.0)
        {
        }

        ~ChainBlock()
        {
            s0.storeInto (amp.preamp.stages[0]);
            s1.storeInto (amp.preamp.stages[1]);
            s2.storeInto (amp.preamp.stages[2]);
            s3.storeInto (amp.preamp.stages[3]);
            a.storeInto (amp.powerStageA);
            b.storeInto (amp.powerStageB);
            inputFilter = filter;
            amp.presenceHighPass = presence;

            if constexpr (WithAntiAliasing)
            {
                for (int i = 0; i < AntiAliasing::numStages; ++i)
                {
                    antiAliasing->up.getState (0, i) = up[(size_t) i].state;
                    antiAliasing->down.getState (0, i) = down[(size_t) i].state;
                }
            }
        }

        ChainBlock (const ChainBlock&) = delete;
        ChainBlock& operator= (const ChainBlock&) = delete;

        void process (double* data, int count) noexcept
        {
            auto stage0 = [this] (double x) noexcept { return s0.process (x); };
            auto stage1 = [this] (double x) noexcept { return s1.process (x); };
            auto stage2 = [this] (double x) noexcept { return s2.process (x); };
            auto stage3 = [this] (double x) noexcept { return s3.process (x); };
            auto shapeInput = [this] (double x) noexcept { return shape (x); };
            auto boostPresence = [this] (double x) noexcept { return boost (x); };
            auto powerStages = [this] (double p) noexcept { return power (pushPull (p)); };

            if constexpr (WithAntiAliasing)
            {
                auto up0 = [this] (double x) noexcept { return up[0].process (x); };
                auto up1 = [this] (double x) noexcept { return up[1].process (x); };
                auto up2 = [this] (double x) noexcept { return tapDry (up[2].process (x)); };
                auto down0 = [this] (double x) noexcept { return down[0].process (x); };
                auto down1 = [this] (double x) noexcept { return down[1].process (x); };
                auto down2 = [this] (double x) noexcept { return down[2].process (x); };

                withStages (stage0, stage1, stage2, stage3, shapeInput, boostPresence, [&] (auto&... chain)
                {
                    run (data, count, up0, up1, up2, chain..., powerStages, down0, down1, down2);
                });
            }
            else
            {
                withStages (stage0, stage1, stage2, stage3, shapeInput, boostPresence, [&] (auto&... chain)
                {
                    run (data, count, chain..., powerStages);
                });
            }
        }

    private:
        // Positions of the steps in the chain.
        static constexpr int first = WithAntiAliasing ? AntiAliasing::numStages : 0;   // stage 0
        static constexpr int boostStep = first + NumPreampStages + 1;
        static constexpr int powerStep = boostStep + 1;
        static constexpr int depth = powerStep + (WithAntiAliasing ? AntiAliasing::numStages : 0);

        static std::array<Dsp::BiquadKernel, AntiAliasing::numStages> kernelsOf (const std::optional<AntiAliasing>& aa, bool upFilter) noexcept
        {
            std::array<Dsp::BiquadKernel, AntiAliasing::numStages> kernels {
                Dsp::BiquadKernel { {}, {} }, Dsp::BiquadKernel { {}, {} }, Dsp::BiquadKernel { {}, {} } };

            if (aa)
            {
                auto& cascade = upFilter ? aa->up : aa->down;

                for (int i = 0; i < AntiAliasing::numStages; ++i)
                    kernels[(size_t) i] = { cascade.getStage (i), cascade.getState (0, i) };
            }

            return kernels;
        }

        /** Calls use with stage 0, the input filter, the running further stages and the boost. */
        template <typename S0, typename S1, typename S2, typename S3, typename Shape, typename Boost, typename Use>
        static void withStages (S0& st0, S1& st1, S2& st2, S3& st3, Shape& shapeStep, Boost& boostStep_, Use&& use)
        {
            if constexpr (NumPreampStages == 1)       use (st0, shapeStep, boostStep_);
            else if constexpr (NumPreampStages == 2)  use (st0, shapeStep, st1, boostStep_);
            else if constexpr (NumPreampStages == 3)  use (st0, shapeStep, st1, st2, boostStep_);
            else                                      use (st0, shapeStep, st1, st2, st3, boostStep_);
        }

        template <typename... Steps>
        void run (double* data, int count, Steps&... steps) noexcept
        {
            Dsp::PipelinedChain<Steps...> chain (steps...);
            chain.process (data, count, [&] (double* d, int from, int to) { runPaired (chain, d, from, to); });
        }

        double shape (double x) noexcept
        {
            filter.processSample (x);
            return x;
        }

        double boost (double preampOut) noexcept
        {
            const auto q = gain * (0.5 * preampOut);
            return q + TubeAmp::presenceBoost * presence.processWithOffset (q);
        }

        double pushPull (double p) noexcept
        {
            const auto pushed = a.process (p - biasA);
            const auto pulled = b.process (-p - biasB);
            return (pushed - pulled) / TubeAmp::powerSupplyVolts;
        }

        /** The power section's output, mixed with the dry value when the block also runs the anti-aliasing. */
        double power (double wet) noexcept
        {
            if constexpr (WithAntiAliasing)
                return antiAliasing->mix * wet + dryGain * dry[(mixed++) % dry.size()];
            else
                return wet;
        }

        double tapDry (double upFiltered) noexcept
        {
            dry[(tapped++) % dry.size()] = upFiltered;
            return upFiltered;
        }

        /** The iterations in which every step has a sample, with the stages
            side by side: stages 0 and 1, stages 2 and 3, the power stages, and
            the cascade stages up 0 and 1, up 2 and down 0, down 1 and 2. A stage
            without a partner shares a pair with an idle copy of itself. Each
            pair reads its inputs from what the previous iteration carried, as
            the single steps would. Stages that cannot be paired leave it all to
            the chain's own steps. */
        template <typename Chain>
        void runPaired (Chain& chain, double* data, int from, int to) noexcept
        {
            auto idleFirst = s0, idleSecond = s2;
            auto& partner1 = NumPreampStages >= 2 ? s1 : idleFirst;
            auto& partner3 = NumPreampStages >= 4 ? s3 : idleSecond;

            const auto pairable = TubeStagePair::canPair (a, b)
                               && TubeStagePair::canPair (s0, partner1)
                               && (NumPreampStages < 3 || TubeStagePair::canPair (s2, partner3));

            if (! pairable)
            {
                chain.runBusy (data, from, to);
                return;
            }

            TubeStagePair powerPair (a, b), firstPair (s0, partner1), secondPair (s2, partner3);
            Dsp::BiquadPair upPair (up[0], up[1]), middlePair (up[2], down[0]), downPair (down[1], down[2]);
            auto c = chain.carried;

            for (int n = from; n < to; ++n)
            {
                auto next = c;
                const auto in0 = first == 0 ? data[n] : c[(size_t) std::max (first - 1, 0)];

                if constexpr (WithAntiAliasing)
                {
                    const auto u = upPair.process (Lanes { data[n], c[0] });
                    next[0] = u[0];
                    next[1] = u[1];

                    const auto m = middlePair.process (Lanes { c[1], c[powerStep] });
                    next[2] = tapDry (m[0]);
                    next[powerStep + 1] = m[1];

                    const auto d = downPair.process (Lanes { c[powerStep + 1], c[powerStep + 2] });
                    next[powerStep + 2] = d[0];
                    data[n - depth] = d[1];
                }

                {
                    const auto out = firstPair.process (Lanes { in0, NumPreampStages >= 2 ? c[first + 1] : in0 });
                    next[first] = out[0];

                    if constexpr (NumPreampStages >= 2)
                        next[first + 2] = out[1];
                }

                if constexpr (NumPreampStages >= 3)
                {
                    const auto out = secondPair.process (Lanes { c[first + 2], NumPreampStages >= 4 ? c[first + 3] : c[first + 2] });
                    next[first + 3] = out[0];

                    if constexpr (NumPreampStages >= 4)
                        next[first + 4] = out[1];
                }

                next[first + 1] = shape (c[first]);
                next[boostStep] = boost (c[boostStep - 1]);

                const auto p = c[powerStep - 1];
                const auto pushed = powerPair.process (Lanes { p - biasA, -p - biasB });
                const auto wet = (pushed[0] - pushed[1]) / TubeAmp::powerSupplyVolts;

                if constexpr (WithAntiAliasing)
                    next[powerStep] = power (wet);
                else
                    data[n - depth] = wet;

                c = next;
            }

            chain.carried = c;
            powerPair.storeInto (a, b);
            firstPair.storeInto (s0, partner1);

            if constexpr (NumPreampStages >= 3)
                secondPair.storeInto (s2, partner3);

            if constexpr (WithAntiAliasing)
            {
                upPair.storeInto (up[0], up[1]);
                middlePair.storeInto (up[2], down[0]);
                downPair.storeInto (down[1], down[2]);
            }
        }

        TubeAmp& amp;
        Filter& inputFilter;
        std::optional<AntiAliasing> antiAliasing;

        TubeStage::Kernel s0, s1, s2, s3, a, b;
        Filter filter;
        OnePoleFilter presence;
        const double gain;

        std::array<Dsp::BiquadKernel, AntiAliasing::numStages> up, down;
        const double dryGain;

        // The up-filtered values on their way to the mix: a few samples apart.
        std::array<double, 16> dry {};
        size_t tapped = 0, mixed = 0;
    };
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

template <bool WithAntiAliasing>
void TubeAmp::runChain (double* data, int numFrames) noexcept
{
    std::optional<AntiAliasing> antiAliasing;

    if constexpr (WithAntiAliasing)
        antiAliasing.emplace (AntiAliasing { upFilter, downFilter, mix });

    // Every channel runs through the same histories, one value after the
    // other; the owner uses one channel.
    const auto count = numFrames * getValuesPerFrame();

    preamp.visitInputFilter ([&] (auto& filter)
    {
        using Filter = std::remove_reference_t<decltype (filter)>;

        switch (preamp.getNumRunningStages())
        {
            case 1:  ChainBlock<1, WithAntiAliasing, Filter> (*this, filter, antiAliasing).process (data, count); break;
            case 2:  ChainBlock<2, WithAntiAliasing, Filter> (*this, filter, antiAliasing).process (data, count); break;
            case 3:  ChainBlock<3, WithAntiAliasing, Filter> (*this, filter, antiAliasing).process (data, count); break;
            default: ChainBlock<4, WithAntiAliasing, Filter> (*this, filter, antiAliasing).process (data, count); break;
        }
    });
}

void TubeAmp::processOversampled (double* data, int numFrames) noexcept
{
    runChain<false> (data, numFrames);
}

void TubeAmp::processHeldFrames (double* frames, int numFrames) noexcept
{
    // The anti-alias cascades join the chain's loop; they are full in every
    // design, and a cascade that is not runs the steps one after the other.
    if (upFilter.getNumStages() != AntiAliasing::numStages || downFilter.getNumStages() != AntiAliasing::numStages)
    {
        PellorAudioProcessor::processHeldFrames (frames, numFrames);
        return;
    }

    runChain<true> (frames, numFrames);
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
