#pragma once

#include <juce_core/juce_core.h>

// What each factory impulse response does once the program has loaded it: the
// program normalises and resamples every response (NormalisedResponse), so its
// level in the signal path is only known by measuring. Used to check the
// definitions' gains.
namespace IrReport
{
    void print (double processingRate, juce::OutputStream& out);
}
