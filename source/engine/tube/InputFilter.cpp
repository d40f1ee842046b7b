/*
 * Sets each input filter kind from the amplifier's drive value x, expected between 0 and 1. The
 * GuitarKit and shelf kinds turn x into a frequency and recompute their coefficients at the stored
 * sampleRate, so sampleRate must be set before setValue. The Fender kind only stores a gain
 * factor.
 */
#include "engine/tube/InputFilter.h"

#include <cmath>

void InputFilterGuitarKit::setValue (double x) noexcept
{
    value = x;
    // (1 - x) squared makes the cutoff fall fastest at low drive: x = 0 gives 4000 Hz, x = 0.5
    // gives 0.25 * 3400 + 600 = 1450 Hz, and x = 1 gives 600 Hz.
    frequency = (1.0 - x) * (1.0 - x) * 3400.0 + 600.0;
    highPass.makeHighPass (frequency, sampleRate);
}

//==============================================================================
void InputFilterFender::setValue (double x) noexcept
{
    // Squaring keeps the gain between 0 and 1 for x in that range: x = 0.5 gives 0.25.
    value = x * x;
}

//==============================================================================
void InputFilterShelf::setShelf (double shelfFrequency, double gainDb) noexcept
{
    frequency = shelfFrequency;
    value = gainDb;
    // The shelf design takes its frequency as a fraction of the sample rate.
    Dsp::setupLowShelf (shelf, shelfFrequency / sampleRate, gainDb, 0.5);
}

//==============================================================================
// The curves below are fits of measured shelf settings over the drive range;
// a = 10 x^2 spreads the knob's lower half.
double InputFilterMarshall::frequencyFor (double x) noexcept
{
    const auto a = 10.0 * x * x;
    const auto e = 1002.99272966155 * std::pow (0.0183815986072618, a) + 1.25096632097358;
    return 1549.7708267355 * a / std::exp (std::pow (a, e))
         + 14100.0610855761 * std::pow (0.0178004541663901, std::sqrt (a))
         + 899.938927087152;
}

double InputFilterMarshall::gainDbFor (double x) noexcept
{
    const auto a = 10.0 * x * x;
    return std::pow (1.10075302780872, a)
         - 64.0000102624155 / std::exp (std::pow (0.936511286733256 * a, 0.389489311829953));
}

void InputFilterMarshall::setValue (double x) noexcept
{
    setShelf (frequencyFor (x), gainDbFor (x));
}

double InputFilterMesa::frequencyFor (double x) noexcept
{
    const auto a = 10.0 * x * x;
    return 0.00214917755903875 * std::pow (a, 6.0)
         + 393.178403183687
         + 166.996875220576 / (a + 0.0362499002619686)
         + 1.09965224877834e-21 * std::pow (209.054691904321, a) * a * a
         - 9.19313961905175 * a;
}

double InputFilterMesa::gainDbFor (double x) noexcept
{
    const auto a = 10.0 * x * x;
    return (3.67302525738676 * a - 36.7316847846717)
         / (std::pow (1.08197967906607 * a, 0.530518300496681) + 0.612194197731186);
}

void InputFilterMesa::setValue (double x) noexcept
{
    setShelf (frequencyFor (x), gainDbFor (x));
}
