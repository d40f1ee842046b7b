/*
 * Impulse-response nodes: IRProcessor orders loads through a handed-over convolution and passes
 * its gain to the audio thread through a hand-over, and each block convolves and then scales.
 * AmpIr takes its response name and gain from the amp settings; CabSimIr takes a custom file name
 * or a factory entry from the cabinet selection it points to. Loads are ordered only once a rate
 * is stored, and prepareToPlay loads again at the new rate.
 */
#include "engine/nodes/IRProcessor.h"

#include "engine/nodes/ImpulseResponseNames.h"
#include "processor/model/CabIrSettings.h"
#include "processor/model/SoundSettings.h"

IRProcessor::IRProcessor (std::shared_ptr<SoundSettings> settings, float initialGain)
    : VantorAudioProcessorBase (std::move (settings))
{
    setGain (initialGain);
}

size_t IRProcessor::getFileSizeLimit() const noexcept
{
    // Five seconds of samples at the current rate, e.g. 48000 / 0.2 = 240000.
    return (size_t) (sampleRate.load() / 0.2);
}

void IRProcessor::setGain (float newGain)
{
    // The message side keeps its own copy; the audio thread uses the value from its next block.
    gain = newGain;
    gainHandOver.publish (gain);
}

void IRProcessor::loadIr()
{
    // No load is ordered until a rate of at least 1 Hz is stored.
    if ((int) sampleRate.load() <= 0)
        return;

    // Memory data takes precedence over the name; memory and embedded loads are always followed by
    // a reset, a file load only once the node has been prepared.
    if (irData != nullptr)
    {
        convolution.requestLoad (ImpulseResponseSource::fromMemory (irData, (size_t) juce::jmax (0, irSize)));
        convolution.requestReset();
    }
    else if (ImpulseResponseNames::isMemoryName (irName))
    {
        convolution.requestLoad (ImpulseResponseNames::embedded (irName, 0));
        convolution.requestReset();
    }
    else
    {
        const auto source = ImpulseResponseNames::file (irName, getFileSizeLimit());

        if (source.isEmpty())
            return;

        convolution.requestLoad (source);

        if (prepared.load())
            convolution.requestReset();
    }
}

void IRProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // Stored before loadIr so the rate check and the file size limit use the new rate.
    sampleRate = newSampleRate;

    if ((int) newSampleRate < 1)
        return;

    loadIr();

    // The load ordered above is carried out before the engine is prepared, so
    // the response is in use from the first block.
    convolution.prepare ({ newSampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize),
                           (juce::uint32) juce::jlimit (1, 2, getTotalNumInputChannels()) });
    // History is cleared after preparation, and only then is the node marked prepared, so later
    // file loads also order a reset.
    convolution.reset();
    prepared = true;
}

void IRProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (const auto* newest = gainHandOver.takeNewest())
        gainInUse = *newest;

    convolution.process (juce::dsp::AudioBlock<float> (buffer));
    // The gain is an offset from unity: 0 passes the convolved signal unchanged, 0.5 multiplies it
    // by 1.5.
    buffer.applyGain (gainInUse + 1.0f);
}

void IRProcessor::reset()
{
    convolution.reset();
}

//==============================================================================
AmpIr::AmpIr (std::shared_ptr<SoundSettings> settings, float initialGain)
    : IRProcessor (std::move (settings), initialGain)
{
    loadIr();
}

std::unique_ptr<AmpIr> AmpIr::create (std::shared_ptr<SoundSettings> settings)
{
    // Without settings, the default IRSetting gain is used.
    const auto ampGain = settings != nullptr ? settings->internalAmpSettings.ampIr.gain : IRSetting().gain;
    return std::make_unique<AmpIr> (std::move (settings), ampGain);
}

void AmpIr::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    IRProcessor::setSoundSettings (std::move (newSettings));

    if (soundSettings == nullptr)
        return;

    irName = soundSettings->internalAmpSettings.ampIr.irFileName;
    loadIr();
    setGain (soundSettings->internalAmpSettings.ampIr.gain);
}

//==============================================================================
CabSimIr::CabSimIr (std::shared_ptr<SoundSettings> settings, float initialGain, CabIrSettings* cabinetSelection)
    : IRProcessor (std::move (settings), initialGain),
      cabIrSettings (cabinetSelection)
{
    selectCabinetIr();
}

std::unique_ptr<CabSimIr> CabSimIr::create (std::shared_ptr<SoundSettings> settings, CabIrSettings& cabinetSelection)
{
    const auto cabGain = settings != nullptr ? settings->internalAmpSettings.cabIr.gain : IRSetting().gain;
    // Only the address is kept, so the cabinet selection has to outlive the node.
    return std::make_unique<CabSimIr> (std::move (settings), cabGain, &cabinetSelection);
}

void CabSimIr::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    IRProcessor::setSoundSettings (std::move (newSettings));
    selectCabinetIr();

    if (soundSettings != nullptr)
        setGain (soundSettings->internalAmpSettings.cabIr.gain);
}

void CabSimIr::selectCabinetIr()
{
    if (cabIrSettings == nullptr)
        return;

    if (cabIrSettings->customIrInUse)
    {
        irName = cabIrSettings->customIrFilename;
        // Clearing the data sends loadIr to the name paths.
        irData = nullptr;
        irSize = 0;
    }
    else
    {
        const auto& factory = cabIrSettings->factoryIrs;

        if (factory.empty())
            return;

        // A selected index outside the list falls back to the first factory entry.
        const auto index = juce::isPositiveAndBelow (cabIrSettings->selectedFactoryIr, (int) factory.size())
                               ? (size_t) cabIrSettings->selectedFactoryIr
                               : (size_t) 0;
        const auto& entry = factory[index];

        // A cabinet without data must not fall back to the remembered custom file.
        if (entry.data == nullptr || entry.size <= 0)
            return;

        irData = entry.data;
        irSize = entry.size;
    }

    loadIr();
}
