/*
 * Gives every node its mono bus layout and its amp settings, and turns a response name into a load
 * order followed by a reset order on one of the node's convolutions.
 */
#include "engine/nodes/VantorAudioProcessorBase.h"

#include "engine/nodes/ImpulseResponseNames.h"
#include "processor/model/SoundSettings.h"

VantorAudioProcessorBase::VantorAudioProcessorBase (std::shared_ptr<SoundSettings> settings)
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::mono(), false)
                                .withOutput ("Output", juce::AudioChannelSet::mono(), true)),
      soundSettings (std::move (settings))
{
}

VantorAudioProcessorBase::~VantorAudioProcessorBase() = default;

void VantorAudioProcessorBase::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    // Only stores the pointer; overrides hand their own values to the audio thread afterwards.
    soundSettings = std::move (newSettings);
}

void VantorAudioProcessorBase::loadIrInto (juce::String name, HandedOverConvolution& convolution)
{
    if (ImpulseResponseNames::isMemoryName (name))
    {
        // Zero or a negative limit means the whole response, as does one beyond its length.
        const auto limit = soundSettings != nullptr ? soundSettings->internalAmpSettings.eqSampleLimit : 0;
        // Without settings the limit is 0. A negative limit is clamped to 0 before the size_t
        // cast, so -5 never wraps to a huge length.
        convolution.requestLoad (ImpulseResponseNames::embedded (name, (size_t) juce::jmax (0, limit)));
    }
    else
    {
        // File responses always load at full length (limit 0).
        convolution.requestLoad (ImpulseResponseNames::file (name, 0));
    }

    // The reset is ordered after every load, whether or not the load found a response.
    convolution.requestReset();
}
