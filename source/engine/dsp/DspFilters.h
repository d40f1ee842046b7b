#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

/** Small filter-design library of the engines: a Chebyshev type II low-pass
    designed from its analog prototype, RBJ shelves, and biquad cascades run in
    direct form I (frame by frame) or direct form II (blocks).
*/
namespace Dsp
{
    using Complex = std::complex<double>;

    constexpr double pi = 3.141592653589793;

    /** Added to every direct-form-II delay value on every sample so that the
        recursion never reaches the denormal range when the input falls silent. */
    constexpr double cascadeDenormalOffset = 1.0e-25;

    //==============================================================================
    /** Poles and zeros of a design, with the frequency (radians per sample) and
        the gain the finished cascade must have there. */
    template <int MaxOrder>
    class Layout
    {
    public:
        void reset (double newNormalW = 0.0, double newNormalGain = 1.0) noexcept
        {
            numPoles = numZeros = 0;
            normalW = newNormalW;
            normalGain = newNormalGain;
        }

        void addPole (Complex p) noexcept   { if (numPoles < MaxOrder) poles[static_cast<size_t> (numPoles++)] = p; }
        void addZero (Complex z) noexcept   { if (numZeros < MaxOrder) zeros[static_cast<size_t> (numZeros++)] = z; }

        int getNumPoles() const noexcept            { return numPoles; }
        int getNumZeros() const noexcept            { return numZeros; }
        Complex getPole (int i) const noexcept      { return poles[static_cast<size_t> (i)]; }
        Complex getZero (int i) const noexcept      { return zeros[static_cast<size_t> (i)]; }
        Complex& pole (int i) noexcept              { return poles[static_cast<size_t> (i)]; }
        Complex& zero (int i) noexcept              { return zeros[static_cast<size_t> (i)]; }

        double getNormalW() const noexcept          { return normalW; }
        double getNormalGain() const noexcept       { return normalGain; }

    private:
        std::array<Complex, static_cast<size_t> (MaxOrder)> poles {}, zeros {};
        int numPoles = 0, numZeros = 0;
        double normalW = 0.0, normalGain = 1.0;
    };

    /** Storage for the analog prototype and its digital transform. */
    template <int MaxOrder>
    struct LayoutSpace
    {
        Layout<MaxOrder> analog, digital;
    };

    //==============================================================================
    /** One second-order section, already divided by a0 and with the feedback
        terms negated: y = b0 x + b1 x[-1] + b2 x[-2] + s1 y[-1] + s2 y[-2]. */
    struct Stage
    {
        double s1 = 0.0, s2 = 0.0;
        double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    };

    /** History of one stage for one channel: x[-1], x[-2], y[-1], y[-2] in direct
        form I; w[-1], w[-2] (and the discarded w[-3]) in direct form II. */
    struct StageState
    {
        double v0 = 0.0, v1 = 0.0, v2 = 0.0, v3 = 0.0;
    };

    /** A chain of up to MaxStages biquads with their per-channel histories.
        Histories start at zero and are never cleared by redesigns. */
    template <int MaxStages, int NumChannels>
    class Cascade
    {
    public:
        static constexpr int maxStages = MaxStages;
        static constexpr int numChannels = NumChannels;

        int getNumStages() const noexcept                   { return numStages; }
        const Stage& getStage (int index) const noexcept    { return stages[static_cast<size_t> (index)]; }

        StageState& getState (int channel, int stage) noexcept
        {
            return states[static_cast<size_t> (channel * MaxStages + stage)];
        }

        /** Every channel's history back to zero; the stages stay. */
        void clearHistories() noexcept
        {
            states.fill (StageState {});
        }

        void setIdentity() noexcept
        {
            for (auto& s : stages)
                s = Stage {};
        }

        void setStageCoefficients (int index, double s1, double s2, double b0, double b1, double b2) noexcept
        {
            stages[static_cast<size_t> (index)] = Stage { s1, s2, b0, b1, b2 };
        }

        /** Turns a digital pole/zero layout into stages, filled from the last stage
            backwards, and scales stage 0 so that the gain at the layout's normal
            frequency equals its normal gain. */
        template <int MaxOrder>
        void buildFromLayout (const Layout<MaxOrder>& layout) noexcept
        {
            const auto wanted = std::max ((layout.getNumPoles() + 1) / 2, (layout.getNumZeros() + 1) / 2);
            numStages = std::min (wanted, MaxStages);
            setIdentity();

            int stageIndex = numStages - 1;

            for (int i = 0; i < layout.getNumPoles() && stageIndex >= 0; ++i)
            {
                const auto p = layout.getPole (i);

                if (isPositiveImaginary (p))
                {
                    auto& s = stages[static_cast<size_t> (stageIndex--)];
                    s.s1 = 2.0 * p.real();
                    s.s2 = -std::norm (p);
                }
            }

            stageIndex = numStages - 1;

            for (int i = 0; i < layout.getNumZeros() && stageIndex >= 0; ++i)
            {
                const auto z = layout.getZero (i);

                if (isPositiveImaginary (z))
                {
                    auto& s = stages[static_cast<size_t> (stageIndex--)];
                    s.b0 = std::norm (z);
                    s.b1 = -2.0 * z.real();
                    s.b2 = 1.0;
                }
            }

            const auto gain = std::abs (response (layout.getNormalW()));

            if (numStages > 0 && gain > 0.0)
            {
                const auto scale = layout.getNormalGain() / gain;
                auto& s = stages[0];
                s.b0 *= scale;
                s.b1 *= scale;
                s.b2 *= scale;
            }
        }

        /** Complex response at w radians per sample. */
        Complex response (double w) const noexcept
        {
            const auto z1 = std::polar (1.0, -w);
            const auto z2 = z1 * z1;
            Complex h (1.0, 0.0);

            for (int i = 0; i < numStages; ++i)
            {
                const auto& s = stages[static_cast<size_t> (i)];
                h *= (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 - s.s1 * z1 - s.s2 * z2);
            }

            return h;
        }

    private:
        static bool isPositiveImaginary (Complex c) noexcept    { return c.imag() >= 1.0e-6; }

        std::array<Stage, static_cast<size_t> (MaxStages)> stages {};
        std::array<StageState, static_cast<size_t> (MaxStages * NumChannels)> states {};
        int numStages = MaxStages;
    };

    /** Stage storage for a design of the given maximum order. */
    template <int MaxOrder, int NumChannels = 1>
    using CascadeSpace = Cascade<(MaxOrder + 1) / 2, NumChannels>;

    //==============================================================================
    /** Chebyshev type II (inverse Chebyshev) analog prototype. */
    struct ChebyII
    {
        template <int MaxOrder>
        static void designPrototype (Layout<MaxOrder>& analog, int order, double stopBandDb) noexcept
        {
            analog.reset (0.0, 1.0);

            const auto eps = std::sqrt (1.0 / (std::pow (10.0, stopBandDb / 10.0) - 1.0));
            const auto invEps = 1.0 / eps;
            const auto beta = std::log (invEps + std::sqrt (invEps * invEps + 1.0)) / order;
            const auto sinhBeta = std::sinh (beta);
            const auto coshBeta = std::cosh (beta);
            const auto n = static_cast<double> (order);

            for (int i = 0; i < order; ++i)
            {
                const auto theta = (2.0 * i + 1.0 - n) * pi / (2.0 * n);
                const auto a = -std::cos (theta) * sinhBeta;
                const auto b = std::sin (theta) * coshBeta;
                const auto d = a * a + b * b;
                analog.addPole ({ a / d, b / d });
            }

            for (int i = 0; i < order; ++i)
            {
                const auto phi = (4.0 * i + 3.0 - 2.0 * n) * pi / (2.0 * n);
                analog.addZero ({ 0.0, 1.0 / std::cos (phi) });
            }
        }
    };

    /** Bilinear transform of an analog low-pass prototype (edge at 1 rad/s) to a
        digital low-pass with its edge at cutoff / sampleRate. */
    struct LowPass
    {
        template <int MaxOrder>
        static void transformPoles (const Layout<MaxOrder>& analog, Layout<MaxOrder>& digital,
                                    double sampleRate, double cutoff) noexcept
        {
            digital.reset (analog.getNormalW(), analog.getNormalGain());
            const auto k = std::tan (pi * cutoff / sampleRate);

            const auto transform = [k] (Complex s) { return (1.0 + k * s) / (1.0 - k * s); };

            for (int i = 0; i < analog.getNumPoles(); ++i)
                digital.addPole (transform (analog.getPole (i)));

            for (int i = 0; i < analog.getNumZeros(); ++i)
                digital.addZero (transform (analog.getZero (i)));
        }
    };

    template <int MaxOrder>
    void transformPoles (const Layout<MaxOrder>& analog, Layout<MaxOrder>& digital,
                         double sampleRate, double cutoff) noexcept
    {
        LowPass::transformPoles (analog, digital, sampleRate, cutoff);
    }

    //==============================================================================
    /** A cascade designed from poles and zeros: Design makes the prototype, Type
        transforms it. */
    template <class Design, class Type, int MaxOrder, int NumChannels>
    class PoleFilterSpace : public CascadeSpace<MaxOrder, NumChannels>
    {
    public:
        /** Redesigns the stages; the channel histories are left as they are. */
        void setup (int order, double sampleRate, double cutoff, double stopBandDb) noexcept
        {
            Design::designPrototype (layouts.analog, std::min (order, MaxOrder), stopBandDb);
            Type::transformPoles (layouts.analog, layouts.digital, sampleRate, cutoff);
            this->buildFromLayout (layouts.digital);
        }

    private:
        LayoutSpace<MaxOrder> layouts;
    };

    template <int MaxOrder, int NumChannels>
    class ChebyIILowPass : public PoleFilterSpace<ChebyII, LowPass, MaxOrder, NumChannels> {};

    //==============================================================================
    namespace detail
    {
        struct ShelfTerms
        {
            double A, cosW0, twoSqrtAAlpha;
        };

        inline ShelfTerms shelfTerms (double normalisedFrequency, double gainDb, double slope) noexcept
        {
            const auto A = std::pow (10.0, gainDb / 40.0);
            const auto w0 = 2.0 * pi * normalisedFrequency;
            const auto alpha = std::sin (w0) / 2.0 * std::sqrt ((A + 1.0 / A) * (1.0 / slope - 1.0) + 2.0);
            return { A, std::cos (w0), 2.0 * std::sqrt (A) * alpha };
        }

        template <int S, int C>
        void setNormalised (Cascade<S, C>& cascade, double b0, double b1, double b2,
                            double a0, double a1, double a2) noexcept
        {
            cascade.setStageCoefficients (0, -a1 / a0, -a2 / a0, b0 / a0, b1 / a0, b2 / a0);
        }
    }

    /** RBJ cookbook low shelf in stage 0; frequency is given as a fraction of the sample rate. */
    template <int S, int C>
    void setupLowShelf (Cascade<S, C>& cascade, double normalisedFrequency, double gainDb, double slope) noexcept
    {
        const auto t = detail::shelfTerms (normalisedFrequency, gainDb, slope);
        const auto A = t.A, cs = t.cosW0, sa = t.twoSqrtAAlpha;

        detail::setNormalised (cascade,
                               A * ((A + 1.0) - (A - 1.0) * cs + sa),
                               2.0 * A * ((A - 1.0) - (A + 1.0) * cs),
                               A * ((A + 1.0) - (A - 1.0) * cs - sa),
                               (A + 1.0) + (A - 1.0) * cs + sa,
                               -2.0 * ((A - 1.0) + (A + 1.0) * cs),
                               (A + 1.0) + (A - 1.0) * cs - sa);
    }

    /** RBJ cookbook high shelf in stage 0; frequency is given as a fraction of the sample rate. */
    template <int S, int C>
    void setupHighShelf (Cascade<S, C>& cascade, double normalisedFrequency, double gainDb, double slope) noexcept
    {
        const auto t = detail::shelfTerms (normalisedFrequency, gainDb, slope);
        const auto A = t.A, cs = t.cosW0, sa = t.twoSqrtAAlpha;

        detail::setNormalised (cascade,
                               A * ((A + 1.0) + (A - 1.0) * cs + sa),
                               -2.0 * A * ((A - 1.0) + (A + 1.0) * cs),
                               A * ((A + 1.0) + (A - 1.0) * cs - sa),
                               (A + 1.0) - (A - 1.0) * cs + sa,
                               2.0 * ((A - 1.0) - (A + 1.0) * cs),
                               (A + 1.0) - (A - 1.0) * cs - sa);
    }

    //==============================================================================
    /** Direct form I on one frame (one value per channel, in place); adds no offset. */
    template <int S, int C>
    void processCascadeFrame (Cascade<S, C>& cascade, double* frame) noexcept
    {
        for (int ch = 0; ch < C; ++ch)
        {
            auto x = frame[ch];

            for (int i = 0; i < cascade.getNumStages(); ++i)
            {
                const auto& s = cascade.getStage (i);
                auto& st = cascade.getState (ch, i);  // v0 = x[-1], v1 = x[-2], v2 = y[-1], v3 = y[-2]
                const auto y = s.b0 * x + s.b1 * st.v0 + s.b2 * st.v1 + s.s1 * st.v2 + s.s2 * st.v3;
                st.v1 = st.v0;
                st.v0 = x;
                st.v3 = st.v2;
                st.v2 = y;
                x = y;
            }

            frame[ch] = x;
        }
    }

    namespace detail
    {
        /** Direct form II with a fixed number of stages, on copies of the stages
            and histories: the copies stay in registers, where the cascade's own
            arrays would be stored and reloaded on every sample (the data might
            alias them). */
        template <int NumStages, int S, int C>
        void processFixedCascadeBlock (Cascade<S, C>& cascade, int numFrames, double* data) noexcept
        {
            std::array<Stage, static_cast<size_t> (NumStages)> stages;
            std::array<std::array<StageState, static_cast<size_t> (NumStages)>, static_cast<size_t> (C)> states;

            for (int i = 0; i < NumStages; ++i)
                stages[(size_t) i] = cascade.getStage (i);

            for (int ch = 0; ch < C; ++ch)
                for (int i = 0; i < NumStages; ++i)
                    states[(size_t) ch][(size_t) i] = cascade.getState (ch, i);

            for (int f = 0; f < numFrames; ++f)
            {
                for (size_t ch = 0; ch < (size_t) C; ++ch)
                {
                    auto& value = data[f * C + (int) ch];
                    auto x = value;

                    for (size_t i = 0; i < (size_t) NumStages; ++i)
                    {
                        const auto& s = stages[i];
                        auto& st = states[ch][i];  // v0 = w[-1], v1 = w[-2], v2 = w[-3]
                        const auto w = x + s.s1 * st.v0 + s.s2 * st.v1 + cascadeDenormalOffset;
                        x = s.b0 * w + s.b1 * st.v0 + s.b2 * st.v1;
                        st.v2 = st.v1;
                        st.v1 = st.v0;
                        st.v0 = w;
                    }

                    value = x;
                }
            }

            for (int ch = 0; ch < C; ++ch)
                for (int i = 0; i < NumStages; ++i)
                    cascade.getState (ch, i) = states[(size_t) ch][(size_t) i];
        }
    }

    /** Direct form II on one value of a one-channel cascade: the block form
        with a frame count of 1, small enough to inline into a sample loop. */
    template <int S>
    double processCascadeValue (Cascade<S, 1>& cascade, double x) noexcept
    {
        for (int i = 0; i < cascade.getNumStages(); ++i)
        {
            const auto& s = cascade.getStage (i);
            auto& st = cascade.getState (0, i);  // v0 = w[-1], v1 = w[-2], v2 = w[-3]
            const auto w = x + s.s1 * st.v0 + s.s2 * st.v1 + cascadeDenormalOffset;
            x = s.b0 * w + s.b1 * st.v0 + s.b2 * st.v1;
            st.v2 = st.v1;
            st.v1 = st.v0;
            st.v0 = w;
        }

        return x;
    }

    /** Direct form II over interleaved frames, in place. Every stage adds
        cascadeDenormalOffset to its delay value on every sample. */
    template <int S, int C>
    void processCascadeBlock (Cascade<S, C>& cascade, int numFrames, double* data) noexcept
    {
        const auto numStages = cascade.getNumStages();

        // The engines' cascades always use all their stages.
        if (numStages == S)
        {
            detail::processFixedCascadeBlock<S> (cascade, numFrames, data);
            return;
        }

        for (int f = 0; f < numFrames; ++f)
        {
            for (int ch = 0; ch < C; ++ch)
            {
                auto& value = data[f * C + ch];
                auto x = value;

                for (int i = 0; i < numStages; ++i)
                {
                    const auto& s = cascade.getStage (i);
                    auto& st = cascade.getState (ch, i);  // v0 = w[-1], v1 = w[-2], v2 = w[-3]
                    const auto w = x + s.s1 * st.v0 + s.s2 * st.v1 + cascadeDenormalOffset;
                    x = s.b0 * w + s.b1 * st.v0 + s.b2 * st.v1;
                    st.v2 = st.v1;
                    st.v1 = st.v0;
                    st.v0 = w;
                }

                value = x;
            }
        }
    }
}
