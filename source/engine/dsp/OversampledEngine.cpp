/*
 * Runs processOversampled on interleaved blocks, either at the base rate or at factor times it,
 * and blends its output with the dry signal by mix. process cuts each block into pieces no longer
 * than the scratch buffers hold. With a factor of 2 or more, each piece is repeated up to the
 * higher rate, passed through upFilter, processed and mixed, passed through downFilter and then
 * decimated. The scratch sizes follow the factor, the channel count and the maximum block size, so
 * each setter that changes one of these reallocates.
 */
#include "engine/dsp/OversampledEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr int antiAliasOrder = 6;
    constexpr double antiAliasStopBandDb = 9.0;
}

OversampledEngine::OversampledEngine()
{
    reserveScratch();
}

void OversampledEngine::setOversampling (int factor)
{
    // The factor sets both the filter cutoff and the scratch sizes, so both are redone here;
    // reserveScratch must come after the factor is stored because it reads it.
    oversamplingFactor = std::max (1, factor);
    designAntiAliasFilters();
    reserveScratch();
    prepare();
}

void OversampledEngine::setMix (double newMix)
{
    mix = newMix;
}

void OversampledEngine::reset()
{
    // setIdentity resets only the stages and keeps both cascades' channel histories; the redesign
    // that follows puts the anti-alias stages back.
    upFilter.setIdentity();
    downFilter.setIdentity();
    designAntiAliasFilters();
}

void OversampledEngine::setSampleRate (int newSampleRate)
{
    sampleRate = newSampleRate;
}

void OversampledEngine::setNumChannels (int count)
{
    numChannels = static_cast<double> (count);
    reserveScratch();
}

void OversampledEngine::setMaximumBlockSize (int numFrames)
{
    maximumBlockSize = std::max (1, numFrames);
    reserveScratch();
}

void OversampledEngine::designAntiAliasFilters() noexcept
{
    // The stop band starts at the Nyquist frequency of the outer rate.
    const auto cutoff = (sampleRate * 0.5) / static_cast<double> (sampleRate * oversamplingFactor);
    // The cutoff is a fraction of a rate of 1.0: with factor 4 it is 0.5 / 4 = 0.125, which is the
    // base-rate Nyquist seen from the oversampled rate.
    upFilter.setup (antiAliasOrder, 1.0, cutoff, antiAliasStopBandDb);
    downFilter.setup (antiAliasOrder, 1.0, cutoff, antiAliasStopBandDb);
}

int OversampledEngine::valuesPerFrame() const noexcept
{
    if (oversamplingFactor < 2)
        return static_cast<int> (std::max (0.0, std::floor (numChannels)));

    // The oversampled path knows one or two channels only.
    return numChannels == 2.0 ? 2 : 1;
}

void OversampledEngine::reserveScratch()
{
    // Room for one maximum block at the oversampled rate: 512 frames at factor 4 with two channels
    // give 4096 values. oversampled is only sized when factor is above 1.
    const auto size = static_cast<size_t> (maximumBlockSize) * static_cast<size_t> (oversamplingFactor)
                    * static_cast<size_t> (std::max (1, valuesPerFrame()));

    dry.assign (size, 0.0);
    oversampled.assign (oversamplingFactor > 1 ? size : 0, 0.0);
}

int OversampledEngine::maxFramesPerPiece() const noexcept
{
    const auto perFrame = static_cast<size_t> (oversamplingFactor) * static_cast<size_t> (std::max (1, valuesPerFrame()));
    // Recovers the frame count from the length of dry, so a piece never overruns the scratch; with
    // the numbers above, 4096 / 8 = 512.
    return static_cast<int> (dry.size() / perFrame);
}

void OversampledEngine::process (double* data, int numFrames) noexcept
{
    numFrames = std::max (0, numFrames);
    const auto pieceFrames = maxFramesPerPiece();

    // An empty block still goes through processPiece once, with zero frames.
    if (numFrames == 0)
    {
        processPiece (data, numFrames);
        return;
    }

    const auto stride = valuesPerFrame();

    for (int start = 0; start < numFrames; start += pieceFrames)
        processPiece (data + start * stride, std::min (pieceFrames, numFrames - start));
}

void OversampledEngine::processPiece (double* data, int numFrames) noexcept
{
    if (oversamplingFactor < 2)
        processDirect (data, numFrames);
    else
        processUpsampled (data, numFrames);
}

void OversampledEngine::processDirect (double* data, int numFrames) noexcept
{
    const auto numValues = numFrames * valuesPerFrame();

    std::copy (data, data + numValues, dry.begin());
    processOversampled (data, numFrames);
    mixWithDry (data, numValues);
}

void OversampledEngine::processUpsampled (double* data, int numFrames) noexcept
{
    const auto factor = oversamplingFactor;
    const auto width = valuesPerFrame();
    const auto n = numFrames * factor;
    auto* os = oversampled.data();

    // Zero-order hold: every input frame is repeated factor times.
    for (int j = 0; j < numFrames; ++j)
        for (int r = 0; r < factor; ++r)
            for (int c = 0; c < width; ++c)
                os[(j * factor + r) * width + c] = data[j * width + c];

    processHeldFrames (os, n);
    downsample (data, numFrames);
}

void OversampledEngine::processHeldFrames (double* frames, int numFrames) noexcept
{
    const auto numValues = numFrames * valuesPerFrame();

    // Interleaved channels share the one-channel filter state; only mono is in use.
    Dsp::processCascadeBlock (upFilter, numValues, frames);

    // dry is taken after the up filter, so the mix blends two signals at the same rate and with
    // the same filtering.
    std::copy (frames, frames + numValues, dry.begin());
    processOversampled (frames, numFrames);
    mixWithDry (frames, numValues);

    // Filtering again before downsample keeps only the first of every factor values: with factor 4
    // and mono, data[j] = os[4j].
    Dsp::processCascadeBlock (downFilter, numValues, frames);
}

void OversampledEngine::downsample (double* data, int numFrames) noexcept
{
    const auto factor = oversamplingFactor;
    const auto width = valuesPerFrame();
    const auto* os = oversampled.data();

    // The down filter has run in processHeldFrames; keep the first frame of every group.
    for (int j = 0; j < numFrames; ++j)
        for (int c = 0; c < width; ++c)
            data[j * width + c] = os[j * factor * width + c];
}

void OversampledEngine::mixWithDry (double* wet, int numValues) noexcept
{
    // Computed even for mix 1.0, so a non-finite dry value still shows through.
    const auto dryGain = 1.0 - mix;
    auto* d = dry.data();

    // With mix 0.25, each output is 0.25 of the processed value plus 0.75 of the dry one.
    for (int i = 0; i < numValues; ++i)
        wet[i] = mix * wet[i] + dryGain * d[i];
}
