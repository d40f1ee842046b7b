#pragma once

/** Downward expander around a fixed pivot: a peak envelope of the signal raised
    by 18 dB, in dB, times (1 - 1/ratio) is the gain. Below -18 dBFS the signal
    is pulled down, above it pushed up; ratio 1 leaves it untouched. */
struct NoiseGate
{
    /** The detector's 18 dB lift. */
    static constexpr double detectorGain = 7.94328;

    /** Levels at or below this (dB) pass unchanged. */
    static constexpr double floorDb = -110.0;

    double ratio = 1.0;
    double envelope = 0.0;
    int sampleRate = 44100;
    double attackCoefficient = 0.0;
    double releaseCoefficient = 0.0;

    void init (int newSampleRate) noexcept;
    void setAttack (double milliseconds) noexcept;
    void setRelease (double milliseconds) noexcept;
    void setRatio (double newRatio) noexcept        { ratio = newRatio; }

    void process (double* data, int count) noexcept;

    void clearHistory() noexcept                    { envelope = 0.0; }

    static double coefficientFor (int sampleRate, double milliseconds) noexcept;
};
