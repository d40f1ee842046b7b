#include "engine/tube/TubeAmp.h"

#include "engine/dsp/BiquadKernel.h"
#include "engine/dsp/PipelinedChain.h"
#include "engine/tube/TubeStageLanes.h"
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

   #if defined (__x86_64__) || defined (__i386__)
    #define VANTOR_X86 1

    // Asked once, when the program loads, never on the audio thread.
    const bool cpuHasAvx = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx") != 0;
    }();
   #else
    #define VANTOR_X86 0
   #endif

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
        in vectors. Every value comes out exactly as sample by sample.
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

        /** Kernels of the up or down filter's stages; placeholders without anti-aliasing. */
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
        static void withStages (S0& st0, S1& st1, S2& st2, S3& st3, Shape& shapeInput, Boost& boostPresence, Use&& use)
        {
            if constexpr (NumPreampStages == 1)       use (st0, shapeInput, boostPresence);
            else if constexpr (NumPreampStages == 2)  use (st0, shapeInput, st1, boostPresence);
            else if constexpr (NumPreampStages == 3)  use (st0, shapeInput, st1, st2, boostPresence);
            else                                      use (st0, shapeInput, st1, st2, st3, boostPresence);
        }

        template <typename... Steps>
        void run (double* data, int count, Steps&... steps) noexcept
        {
            Dsp::PipelinedChain<Steps...> chain (steps...);
            chain.process (data, count, [&] (double* d, int from, int to) { runInLanes (chain, d, from, to); });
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
            and cascade stages side by side in vector lanes (see runLanes): in
            vectors of four where the processor has AVX, where such a vector is
            one register, else in vectors of two. Neither way uses fused
            multiply-adds, so both give the same values. */
        template <typename Chain>
        void runInLanes (Chain& chain, double* data, int from, int to) noexcept
        {
           #if VANTOR_X86
            if (cpuHasAvx)
            {
                runLanesWithAvx (chain, data, from, to);
                return;
            }
           #endif

            runLanes<2> (chain, data, from, to);
        }

       #if VANTOR_X86
        template <typename Chain>
        __attribute__ ((target ("avx"))) void runLanesWithAvx (Chain& chain, double* data, int from, int to) noexcept
        {
            runLanes<4> (chain, data, from, to);
        }
       #endif

        /** Each lane reads its input from what the previous iteration carried,
            as the single steps would. With four lanes: the preamp stages, with
            the power stages in the lanes left over, and up 0 to 2 with down 0;
            then the remaining power stages and down 1 and 2 in two lanes (or one
            power stage alone). With two lanes: stages 0 and 1, stages 2 and 3,
            the power stages, up 0 and 1, up 2 and down 0, down 1 and 2. An
            unused lane runs an idle copy of a stage. Stages that cannot share
            lanes leave it all to the chain's own steps. */
        template <int Width, typename Chain>
        __attribute__ ((always_inline)) void runLanes (Chain& chain, double* data, int from, int to) noexcept
        {
            using Four = typename Dsp::Lanes<4>::Doubles;
            using Two = typename Dsp::Lanes<2>::Doubles;
            using StageLanes = TubeStageLanes<Width>;
            constexpr auto numStages = NumPreampStages;

            auto idleFirst = s0, idleSecond = s2;

            // The tube stages' lanes: three vectors of two, or one of four (repeated, unused).
            const auto tubeLanes = [&]() -> std::array<typename StageLanes::Kernels, 3>
            {
                if constexpr (Width == 4)
                {
                    const typename StageLanes::Kernels four
                        = numStages == 1 ? typename StageLanes::Kernels { &s0, &a, &b, &idleFirst }
                        : numStages == 2 ? typename StageLanes::Kernels { &s0, &s1, &a, &b }
                        : numStages == 3 ? typename StageLanes::Kernels { &s0, &s1, &s2, &a }
                                         : typename StageLanes::Kernels { &s0, &s1, &s2, &s3 };
                    return { { four, four, four } };
                }
                else
                {
                    return { { { &s0, numStages >= 2 ? &s1 : &idleFirst },
                               { &s2, numStages >= 4 ? &s3 : &idleSecond },
                               { &a, &b } } };
                }
            }();

            // With four lanes, the power stages that do not fit.
            std::array<TubeStage::Kernel*, 2> powerKernels { &a, &b };

            for (const auto& kernels : tubeLanes)
                if (! StageLanes::canRun (kernels))
                    return chain.runBusy (data, from, to);

            if (! TubeStageLanes<2>::canRun (powerKernels))
                return chain.runBusy (data, from, to);

            StageLanes firstStages (tubeLanes[0]), secondStages (tubeLanes[1]), thirdStages (tubeLanes[2]);
            TubeStageLanes<2> powerStages (powerKernels);

            const std::array<Dsp::BiquadKernel*, 4> fourBiquads { &up[0], &up[1], &up[2], &down[0] };
            const std::array<Dsp::BiquadKernel*, 2> upBiquads { &up[0], &up[1] }, middleBiquads { &up[2], &down[0] };
            const std::array<Dsp::BiquadKernel*, 2> downBiquads { &down[1], &down[2] };
            Dsp::BiquadLanes<4> cascadeStages (fourBiquads);
            Dsp::BiquadLanes<2> upStages (upBiquads), middleStages (middleBiquads), downStages (downBiquads);

            auto c = chain.carried;

            for (int n = from; n < to; ++n)
            {
                auto next = c;
                const auto in0 = first == 0 ? data[n] : c[(size_t) std::max (first - 1, 0)];
                const auto p = c[powerStep - 1];
                double pushed = 0.0, pulled = 0.0;

                if constexpr (WithAntiAliasing)
                {
                    if constexpr (Width == 4)
                    {
                        Four x { data[n], c[0], c[1], c[powerStep] };
                        cascadeStages.process (x);
                        next[0] = x[0];
                        next[1] = x[1];
                        next[2] = tapDry (x[2]);
                        next[powerStep + 1] = x[3];
                    }
                    else
                    {
                        Two x { data[n], c[0] };
                        upStages.process (x);
                        next[0] = x[0];
                        next[1] = x[1];

                        Two y { c[1], c[powerStep] };
                        middleStages.process (y);
                        next[2] = tapDry (y[0]);
                        next[powerStep + 1] = y[1];
                    }

                    Two z { c[powerStep + 1], c[powerStep + 2] };
                    downStages.process (z);
                    next[powerStep + 2] = z[0];
                    data[n - depth] = z[1];
                }

                if constexpr (Width == 4)
                {
                    Four x { in0, 0.0, 0.0, 0.0 };

                    if constexpr (numStages == 1)       { x[1] = p - biasA;     x[2] = -p - biasB;    x[3] = in0; }
                    else if constexpr (numStages == 2)  { x[1] = c[first + 1];  x[2] = p - biasA;     x[3] = -p - biasB; }
                    else if constexpr (numStages == 3)  { x[1] = c[first + 1];  x[2] = c[first + 2];  x[3] = p - biasA; }
                    else                                { x[1] = c[first + 1];  x[2] = c[first + 2];  x[3] = c[first + 3]; }

                    firstStages.process (x);
                    next[first] = x[0];

                    if constexpr (numStages == 1)       { pushed = x[1];  pulled = x[2]; }
                    else if constexpr (numStages == 2)  { next[first + 2] = x[1];  pushed = x[2];  pulled = x[3]; }
                    else if constexpr (numStages == 3)  { next[first + 2] = x[1];  next[first + 3] = x[2];  pushed = x[3]; }
                    else                                { next[first + 2] = x[1];  next[first + 3] = x[2];  next[first + 4] = x[3]; }

                    if constexpr (numStages == 3)
                    {
                        pulled = b.process (-p - biasB);
                    }
                    else if constexpr (numStages == 4)
                    {
                        Two y { p - biasA, -p - biasB };
                        powerStages.process (y);
                        pushed = y[0];
                        pulled = y[1];
                    }
                }
                else
                {
                    Two x { in0, numStages >= 2 ? c[first + 1] : in0 };
                    firstStages.process (x);
                    next[first] = x[0];

                    if constexpr (numStages >= 2)
                        next[first + 2] = x[1];

                    if constexpr (numStages >= 3)
                    {
                        Two y { c[first + 2], numStages >= 4 ? c[first + 3] : c[first + 2] };
                        secondStages.process (y);
                        next[first + 3] = y[0];

                        if constexpr (numStages >= 4)
                            next[first + 4] = y[1];
                    }

                    Two z { p - biasA, -p - biasB };
                    thirdStages.process (z);
                    pushed = z[0];
                    pulled = z[1];
                }

                next[first + 1] = shape (c[first]);
                next[boostStep] = boost (c[boostStep - 1]);

                const auto wet = (pushed - pulled) / TubeAmp::powerSupplyVolts;

                if constexpr (WithAntiAliasing)
                    next[powerStep] = power (wet);
                else
                    data[n - depth] = wet;

                c = next;
            }

            chain.carried = c;
            firstStages.storeInto (tubeLanes[0]);

            if constexpr (Width == 4)
            {
                if constexpr (numStages == 4)
                    powerStages.storeInto (powerKernels);
            }
            else
            {
                if constexpr (numStages >= 3)
                    secondStages.storeInto (tubeLanes[1]);

                thirdStages.storeInto (tubeLanes[2]);
            }

            if constexpr (WithAntiAliasing)
            {
                if constexpr (Width == 4)
                {
                    cascadeStages.storeInto (fourBiquads);
                }
                else
                {
                    upStages.storeInto (upBiquads);
                    middleStages.storeInto (middleBiquads);
                }

                downStages.storeInto (downBiquads);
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
