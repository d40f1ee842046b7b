#include "engine/effects/ts9.h"

#include "engine/dsp/PipelinedChain.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double denormalOffset = OnePoleFilter::denormalOffset;

    // +20.9 dB ahead of the output saturator, which the level's division by ten balances.
    const double outputDrive = std::exp (2.40620142217873);
}

ts9::ts9()
{
    prepare();
}

void ts9::prepare()
{
    const auto rate = (double) getOversampledRate();

    inputHighPass.makeHighPass (inputHighPassHz, rate);
    driveLowPass.makeLowPass (cutoff, rate);
    outputLowPass.makeLowPass (outputLowPassHz, rate);
    Dsp::setupHighShelf (toneShelf, toneShelfHz / rate, toneShelfDb, toneShelfSlope);
    toneHighPass.makeHighPass (toneHighPassHz, rate);
}

void ts9::updateDriveLowPass() noexcept
{
    driveLowPass.makeLowPass (cutoff, (double) getOversampledRate());
}

double ts9::saturate (double u) noexcept
{
    return u / (0.37011709966 * u * u + 1.1605589854) + 0.1071000671 * u;
}

void ts9::processOversampled (double* data, int numFrames) noexcept
{
    const auto stride = std::max (1, getValuesPerFrame());
    const auto compensation = 1.0 - 0.7 * driveCurve;

    // The chain in four steps, each with its own filters; run pipelined they
    // overlap, and every value comes out exactly as sample by sample.
    auto clip = [this] (double x) noexcept
    {
        const auto a = inputHighPass.process (x * gain * 0.8 + denormalOffset);
        const auto c = a > 0.0 ? 1.0 - std::exp (-a) : -(1.0 - std::exp (-std::abs (a)));
        return driveLowPass.process (c + denormalOffset) + x;
    };

    auto saturateAndSmooth = [this] (double t) noexcept
    {
        t = std::clamp (saturate (3.0 * t), -1.0, 1.0) * 0.33;
        return outputLowPass.process (t + denormalOffset);
    };

    auto shapeTone = [this, compensation] (double y) noexcept
    {
        const auto h = toneHighPass.process (0.822172 * y + denormalOffset);

        auto s = y;
        Dsp::processCascadeFrame (toneShelf, &s);

        auto o = (y - h) * (1.0 - tone) + tone * s;
        return o * level * compensation;
    };

    auto limit = [] (double o) noexcept
    {
        return std::clamp (saturate (outputDrive * o * 3.0), -1.0, 1.0) * 0.33;
    };

    // Only the first value of each frame is processed.
    if (stride == 1)
    {
        Dsp::processPipelined (data, numFrames, clip, saturateAndSmooth, shapeTone, limit);
        return;
    }

    for (int i = 0; i < numFrames; ++i)
    {
        auto& sample = data[i * stride];
        sample = limit (shapeTone (saturateAndSmooth (clip (sample))));
    }
}
