#include "engine/dsp/FftwPlans.h"

#include <fftw3.h>

#include <cstring>
#include <memory>

namespace
{
    /** An FFTW plan with the aligned buffers it was made for. */
    struct BufferedPlan
    {
        BufferedPlan (size_t inBytesToUse, size_t outBytesToUse)
            : inBytes (inBytesToUse), outBytes (outBytesToUse),
              in (fftwf_malloc (inBytes)), out (fftwf_malloc (outBytes))
        {
        }

        ~BufferedPlan()
        {
            if (plan != nullptr)
                fftwf_destroy_plan (plan);

            fftwf_free (in);
            fftwf_free (out);
        }

        BufferedPlan (const BufferedPlan&) = delete;
        BufferedPlan& operator= (const BufferedPlan&) = delete;

        bool hasBuffers() const noexcept    { return in != nullptr && out != nullptr; }

        void execute (const void* source, void* destination) noexcept
        {
            std::memcpy (in, source, inBytes);
            fftwf_execute (plan);
            std::memcpy (destination, out, outBytes);
        }

        const size_t inBytes, outBytes;
        void* const in;
        void* const out;
        fftwf_plan plan = nullptr;
    };

    // FFTW_ESTIMATE chooses by rule, not by timing: planning stays quick and
    // never writes into the buffers.
    constexpr unsigned planFlags = FFTW_ESTIMATE;

    // FFTW has one planner per process, shared with every other plug-in in the
    // host that uses the system's FFTW, and it is not thread-safe; JUCE's lock
    // covers only JUCE's own plans. FFTW's planner lock makes every module's
    // planning and plan destruction wait for each other once it is on, so it
    // goes on before our first plan.
    void makePlannerThreadSafe()
    {
        [[maybe_unused]] static const bool isOn = []
        {
            fftwf_make_planner_thread_safe();
            return true;
        }();
    }

    template <typename MakePlan>
    void* makePlan (size_t inBytes, size_t outBytes, MakePlan&& make)
    {
        if (inBytes == 0 || outBytes == 0)
            return nullptr;

        makePlannerThreadSafe();

        auto result = std::make_unique<BufferedPlan> (inBytes, outBytes);

        if (! result->hasBuffers())
            return nullptr;

        result->plan = make (result->in, result->out);
        return result->plan != nullptr ? result.release() : nullptr;
    }

    size_t complexBytes (int count) noexcept    { return sizeof (fftwf_complex) * (size_t) count; }
    size_t realBytes (int count) noexcept       { return sizeof (float) * (size_t) count; }

    void execute (void* plan, const void* in, void* out) noexcept
    {
        if (plan != nullptr)
            static_cast<BufferedPlan*> (plan)->execute (in, out);
    }
}

extern "C"
{
    void* vantor_fftwf_plan_dft_1d (int size, void*, void*, int sign, int)
    {
        if (size < 1)
            return nullptr;

        return makePlan (complexBytes (size), complexBytes (size), [=] (void* in, void* out)
        {
            return fftwf_plan_dft_1d (size, static_cast<fftwf_complex*> (in), static_cast<fftwf_complex*> (out),
                                      sign, planFlags);
        });
    }

    void* vantor_fftwf_plan_dft_r2c_1d (int size, void*, void*, int)
    {
        if (size < 1)
            return nullptr;

        return makePlan (realBytes (size), complexBytes (size / 2 + 1), [=] (void* in, void* out)
        {
            return fftwf_plan_dft_r2c_1d (size, static_cast<float*> (in), static_cast<fftwf_complex*> (out), planFlags);
        });
    }

    void* vantor_fftwf_plan_dft_c2r_1d (int size, void*, void*, int)
    {
        if (size < 1)
            return nullptr;

        return makePlan (complexBytes (size / 2 + 1), realBytes (size), [=] (void* in, void* out)
        {
            return fftwf_plan_dft_c2r_1d (size, static_cast<fftwf_complex*> (in), static_cast<float*> (out), planFlags);
        });
    }

    void vantor_fftwf_destroy_plan (void* plan)
    {
        delete static_cast<BufferedPlan*> (plan);
    }

    void vantor_fftwf_execute_dft (void* plan, void* in, void* out)        { execute (plan, in, out); }
    void vantor_fftwf_execute_dft_r2c (void* plan, void* in, void* out)    { execute (plan, in, out); }
    void vantor_fftwf_execute_dft_c2r (void* plan, void* in, void* out)    { execute (plan, in, out); }
}
