#pragma once

#include "engine/dsp/DspFilters.h"

#include <vector>

/** Common base of the double-precision engines: holds the rate, oversampling
    factor, channel count and wet/dry mix, and wraps the subclass's sample loop
    in zero-order-hold upsampling, Chebyshev II anti-alias filtering and
    decimation.

    Scratch buffers are sized by the setup calls (never by process), so process
    neither allocates nor locks. A block longer than the size prepared for is
    processed in consecutive pieces, which gives the same result since every
    step runs sample by sample.
*/
class OversampledEngine
{
public:
    OversampledEngine();
    virtual ~OversampledEngine() = default;

    OversampledEngine (const OversampledEngine&) = delete;
    OversampledEngine& operator= (const OversampledEngine&) = delete;

    /** Factor below 1 acts as 1. Redesigns both anti-alias filters, resizes the
        scratch buffers and calls prepare(). */
    virtual void setOversampling (int factor);
    virtual void setMix (double newMix);
    /** Sets the anti-alias filters to pass-through and designs them again; their
        histories are kept and prepare() is not called. */
    virtual void reset();
    /** Forgets the signal so far (the anti-alias filters' histories here, the
        subclass's own in its override); settings and coefficients stay. Runs
        on the processing thread and allocates nothing. */
    virtual void clearHistories() noexcept
    {
        upFilter.clearHistories();
        downFilter.clearHistories();
    }

    /** Stores the rate; nothing is recomputed until setOversampling() or prepare(). */
    virtual void setSampleRate (int newSampleRate);
    virtual void setNumChannels (int count);

    /** The subclass's sample loop at sampleRate * factor, on interleaved frames in place. */
    virtual void processOversampled (double* data, int numFrames) noexcept = 0;
    /** The subclass recomputes its coefficients for sampleRate * factor. */
    virtual void prepare() = 0;

    /** Sizes the scratch buffers for blocks of up to this many frames. Call it
        from the owner's preparation; it allocates. */
    void setMaximumBlockSize (int numFrames);

    /** Processes interleaved frames in place. */
    void process (double* data, int numFrames) noexcept;

    int getSampleRate() const noexcept              { return sampleRate; }
    int getOversamplingFactor() const noexcept      { return oversamplingFactor; }
    double getNumChannels() const noexcept          { return numChannels; }
    double getMix() const noexcept                  { return mix; }

    /** The rate the subclass runs at: a 32-bit integer product. */
    int getOversampledRate() const noexcept         { return sampleRate * oversamplingFactor; }

protected:
    /** Values per interleaved frame in the data that processOversampled() gets. */
    int getValuesPerFrame() const noexcept          { return valuesPerFrame(); }

    /** The oversampled block from the held (repeated) input frames to the
        down-filtered result, in place: upFilter, processOversampled, the mix
        with the up-filtered values, downFilter. A subclass may run these same
        steps its own way, fused into one loop, as long as it gives exactly the
        same values and leaves the same filter histories. */
    virtual void processHeldFrames (double* frames, int numFrames) noexcept;

    /** One value of the mix that processHeldFrames applies: mix * wet + (1 - mix) * dry. */
    double mixedWithDry (double wet, double dryValue) const noexcept    { return mix * wet + (1.0 - mix) * dryValue; }

    int sampleRate = 44100;
    int oversamplingFactor = 1;
    double numChannels = 2.0;
    double mix = 1.0;
    Dsp::ChebyIILowPass<6, 1> upFilter, downFilter;

private:
    void designAntiAliasFilters() noexcept;
    void reserveScratch();
    int valuesPerFrame() const noexcept;
    int maxFramesPerPiece() const noexcept;

    void processPiece (double* data, int numFrames) noexcept;
    void processDirect (double* data, int numFrames) noexcept;
    void processUpsampled (double* data, int numFrames) noexcept;
    void downsample (double* data, int numFrames) noexcept;
    void mixWithDry (double* wet, int numValues) noexcept;

    int maximumBlockSize = 1024;
    std::vector<double> oversampled, dry;
};
