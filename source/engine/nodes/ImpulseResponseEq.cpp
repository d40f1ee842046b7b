/*
 * Implements two convolution nodes of the tone stack. One is a master-driven equaliser that plays
 * a fixed preamp response or a post-amp response chosen by the amp's name. The other is a per-band
 * equaliser that fades towards a low or a high response as its knob leaves the middle. Both order
 * response loads through loadIrInto on the message thread, and processBlock carries those orders
 * out at the start of each block before it reads the knob. The prepared flag, set only in
 * prepareToPlay, is what lets later amp changes in setSoundSettings reload responses. Band gains
 * travel whole from setSoundSettings to processBlock through gainsHandOver.
 */
#include "engine/nodes/ImpulseResponseEq.h"

#include "processor/model/FactoryNames.h"
#include "processor/model/SoundSettings.h"
#include "processor/resources/Resources.h"

namespace
{
    // The block size is raised to at least 1 and the channel count is clamped to 1..2, so a node
    // whose input bus is still disabled (0 channels) still prepares one channel; 4 channels would
    // give 2.
    juce::dsp::ProcessSpec specFor (const juce::AudioProcessor& node, double sampleRate, int maximumBlockSize)
    {
        return { sampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize),
                 (juce::uint32) juce::jlimit (1, 2, node.getTotalNumInputChannels()) };
    }
}

//==============================================================================
Torva800PreAndPostAmpEq::Torva800PreAndPostAmpEq (std::shared_ptr<SoundSettings> settings, int postAmp, float offset)
    : VantorAudioProcessorBase (std::move (settings)),
      isPostAmp (postAmp),
      gainOffset (offset)
{
}

std::unique_ptr<Torva800PreAndPostAmpEq> Torva800PreAndPostAmpEq::create (std::shared_ptr<SoundSettings> settings,
                                                                          int isPostAmp, float gainOffset)
{
    return std::make_unique<Torva800PreAndPostAmpEq> (std::move (settings), isPostAmp, gainOffset);
}

juce::String Torva800PreAndPostAmpEq::getIrName() const
{
    // A pre-amp node (isPostAmp 0) plays the same embedded response for every amp.
    if (isPostAmp == 0)
        return juce::String (Resources::memoryPrefix) + "torva800_preamp_10.wav";

    if (soundSettings == nullptr)
        return {};

    // Only an exact match with a factory amp's name gives a post-amp response. An unknown name
    // returns empty, which loadIrInto reads as a path that yields no readable response.
    for (const auto& amp : FactoryNames::amps)
        if (soundSettings->name == juce::String (amp.name))
            return juce::String (Resources::memoryPrefix) + amp.postAmpIrFile;

    return {};
}

void Torva800PreAndPostAmpEq::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto spec = specFor (*this, sampleRate, maximumBlockSize);
    dryWet.prepare (spec);

    // From here on, setSoundSettings reloads the response on every amp change; before this point
    // it leaves loading to this method.
    prepared = true;
    loadIrInto (getIrName(), convolution);
    convolution.prepare (spec);
    convolution.reset();
}

void Torva800PreAndPostAmpEq::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    VantorAudioProcessorBase::setSoundSettings (std::move (newSettings));

    // Before preparation nothing is loaded here, because prepareToPlay loads the current amp's
    // response itself.
    if (prepared.load())
        loadIrInto (getIrName(), convolution);
}

void Torva800PreAndPostAmpEq::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Loads and resets go ahead while the knob keeps the convolution idle.
    convolution.carryOutOrders();

    // Without a bound knob the block passes unchanged.
    if (masterParameter == nullptr)
        return;

    const auto p = masterParameter->load (std::memory_order_relaxed);

    // At or below the middle the block passes untouched, and a NaN knob value does too, because
    // the comparison is negated.
    if (! (p > 0.5f))
        return;

    dryWet.copyDry (buffer);
    // The wet share grows linearly from the middle: p 0.75 gives mix 0.5, and p 1 gives mix 1.
    dryWet.mix = std::abs (2.0f * p - 1.0f);

    juce::dsp::AudioBlock<float> block (buffer);
    convolution.process (block);
    // The gain scales only the wet signal, since the dry copy was taken earlier. A post-amp node
    // at p 1 with offset 0 gets 10; a pre-amp node at p 0.75 gets 5.25 plus the offset.
    buffer.applyGain (p * (isPostAmp != 0 ? 10.0f : 7.0f) + gainOffset);
    dryWet.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// Drops the convolution tail and the dry-wet state; the loaded response stays.
void Torva800PreAndPostAmpEq::clearHistories()
{
    convolution.reset();
    dryWet.reset();
}

//==============================================================================
EQWithIR::EQWithIR (std::shared_ptr<SoundSettings> settings, float initialGain, int bandIndex)
    : VantorAudioProcessorBase (std::move (settings)),
      band (bandIndex)
{
    // The constructor's gain is published at once so the first block uses it even when no amp
    // change follows; realisticGain stays at 0 until then.
    gains.gain = initialGain;
    gainsHandOver.publish (gains);
}

std::unique_ptr<EQWithIR> EQWithIR::create (std::shared_ptr<SoundSettings> settings, float initialGain, int band)
{
    return std::make_unique<EQWithIR> (std::move (settings), initialGain, band);
}

const EQSetting* EQWithIR::getBandSetting() const noexcept
{
    if (soundSettings == nullptr)
        return nullptr;

    const auto& eq = soundSettings->internalAmpSettings.eq;
    // A band index outside the amp's eq list gives null: band 4 gives null when the list has four
    // entries.
    return juce::isPositiveAndBelow (band, (int) eq.size()) ? &eq[(size_t) band] : nullptr;
}

// Uses the same order as the post-amp node: mark prepared, order the load and reset, then prepare
// the convolution with the spec.
void EQWithIR::prepareAndLoadIr (const juce::String& name, const juce::dsp::ProcessSpec& spec,
                                 HandedOverConvolution& convolution)
{
    prepared = true;
    loadIrInto (name, convolution);
    convolution.prepare (spec);
    convolution.reset();
}

void EQWithIR::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    const auto spec = specFor (*this, sampleRate, maximumBlockSize);
    dryWet.prepare (spec);

    const auto* setting = getBandSetting();
    // Without a band setting both halves get an empty name, which loads nothing.
    prepareAndLoadIr (setting != nullptr ? setting->lowIrFileName : juce::String(), spec, lowConvolution);
    prepareAndLoadIr (setting != nullptr ? setting->highIrFileName : juce::String(), spec, highConvolution);
}

void EQWithIR::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    VantorAudioProcessorBase::setSoundSettings (std::move (newSettings));

    const auto* setting = getBandSetting();

    // An amp that has no entry for this band leaves the responses and the gains as they were.
    if (setting == nullptr)
        return;

    // An empty name keeps the response the previous amp gave that half of the knob.
    if (prepared.load())
    {
        if (setting->highIrFileName.isNotEmpty())
            loadIrInto (setting->highIrFileName, highConvolution);

        if (setting->lowIrFileName.isNotEmpty())
            loadIrInto (setting->lowIrFileName, lowConvolution);
    }

    // Both gains are copied and published together, so the audio thread never pairs one amp's gain
    // with another amp's realisticGain.
    gains = { setting->gain, setting->realisticGain };
    gainsHandOver.publish (gains);
}

void EQWithIR::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Takes the newest published gains if there are any; otherwise the last block's gains stay in
    // use.
    if (const auto* newest = gainsHandOver.takeNewest())
        gainsInUse = *newest;

    // Both halves carry out their orders every block, so a load for the half the knob is not using
    // is not held back.
    lowConvolution.carryOutOrders();
    highConvolution.carryOutOrders();

    if (bandParameter == nullptr)
        return;

    dryWet.copyDry (buffer);

    const auto p = bandParameter->load (std::memory_order_relaxed);
    // The mix rises on both sides of the middle: p 0 gives 1 (full low response), p 0.25 gives
    // 0.5, and p 0.5 gives 0 (dry).
    dryWet.mix = std::abs (2.0f * p - 1.0f);

    juce::dsp::AudioBlock<float> block (buffer);
    (p < 0.5f ? lowConvolution : highConvolution).process (block);
    // With the default gains (6.5 and 0) the factor is 6.5 at every knob position; with
    // realisticGain 2 at p 1 it is 8.5.
    buffer.applyGain (p * gainsInUse.realisticGain + gainsInUse.gain);
    dryWet.process (juce::dsp::ProcessContextReplacing<float> (block));
}

// Clears the tails of both halves and the dry-wet state, but not the loaded responses.
void EQWithIR::reset()
{
    dryWet.reset();
    lowConvolution.reset();
    highConvolution.reset();
}
