#pragma once

/** The FFT plans behind JUCE's FFT (and so behind every dsp::Convolution).

    JUCE's FFTW engine (JUCE_DSP_USE_STATIC_FFTW) calls seven FFTW functions;
    the build renames them, for JUCE's dsp module only, to the functions below.
    JUCE asks FFTW for in-place plans on unaligned data, and FFTW answers those
    with buffered plans that allocate a buffer on every execution, which must
    not happen on the audio thread. These plans instead work out of place on
    aligned buffers of their own, made when the plan is made, and copy the data
    in and out: FFTW then needs no buffer while it runs, and can use its SIMD
    code.

    A plan runs on one thread at a time, as every FFT of JUCE's convolution
    does. Plans may be made and destroyed on any thread, also while another
    plug-in in the process plans with the same FFTW: FFTW's planner lock is
    turned on before the first plan. The signatures are those JUCE declares.
*/
extern "C"
{
    void* vantor_fftwf_plan_dft_1d (int size, void* in, void* out, int sign, int flags);
    void* vantor_fftwf_plan_dft_r2c_1d (int size, void* in, void* out, int flags);
    void* vantor_fftwf_plan_dft_c2r_1d (int size, void* in, void* out, int flags);
    void vantor_fftwf_destroy_plan (void* plan);
    void vantor_fftwf_execute_dft (void* plan, void* in, void* out);
    void vantor_fftwf_execute_dft_r2c (void* plan, void* in, void* out);
    void vantor_fftwf_execute_dft_c2r (void* plan, void* in, void* out);
}
