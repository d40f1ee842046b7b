/*
 * Pairs of main-bus input and output sets with the verdict the processor's layout check must give,
 * plus a helper that turns one pair into a single-bus layout for checkBusesLayoutSupported.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// The main-bus layouts a host may offer, and whether the plug-in takes each.
namespace BusLayoutCases
{
    struct Case
    {
        juce::AudioChannelSet in, out;
        bool accepted;
    };

    // Only stereo to stereo, mono to stereo and mono to mono are accepted; stereo down to mono, a
    // disabled side and the three- or four-channel sets are refused.
    inline std::vector<Case> all()
    {
        using Set = juce::AudioChannelSet;
        return { { Set::stereo(), Set::stereo(), true },
                 { Set::mono(), Set::stereo(), true },
                 { Set::mono(), Set::mono(), true },
                 { Set::stereo(), Set::mono(), false },
                 { Set::disabled(), Set::stereo(), false },
                 { Set::mono(), Set::disabled(), false },
                 { Set::createLCR(), Set::stereo(), false },
                 { Set::stereo(), Set::quadraphonic(), false } };
    }

    inline juce::AudioProcessor::BusesLayout layoutOf (const Case& c)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        return layout;
    }
}
