// Any byte block handed to the processor as a saved state: no crash, every
// parameter stays a finite value in its range, and the state the processor
// then saves restores to itself.
#include "FuzzSetup.h"
#include "processor/VantorAudioProcessor.h"

#include <cmath>
#include <cstdio>

namespace
{
    VantorAudioProcessor* processor = nullptr;

    void checkParameters()
    {
        for (auto* parameter : processor->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto normalised = parameter->getValue();
            const auto raw = processor->getParameterState().getRawParameterValue (ranged->paramID)->load();

            // Every parameter here ranges from 0 to 1.
            for (auto value : { normalised, raw })
                if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
                    __builtin_trap();
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    setUpForFuzzing();
    processor = new VantorAudioProcessor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    processor->setStateInformation (data, (int) size);
    checkParameters();

    juce::MemoryBlock saved;
    processor->getStateInformation (saved);
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    checkParameters();

    juce::MemoryBlock savedAgain;
    processor->getStateInformation (savedAgain);

    if (savedAgain != saved)
    {
        std::fprintf (stderr, "saved:\n%s\nsaved again:\n%s\n",
                      juce::String::fromUTF8 ((const char*) saved.getData() + 8, (int) saved.getSize() - 9).toRawUTF8(),
                      juce::String::fromUTF8 ((const char*) savedAgain.getData() + 8, (int) savedAgain.getSize() - 9).toRawUTF8());
        __builtin_trap();
    }

    return 0;
}
