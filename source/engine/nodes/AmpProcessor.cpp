/*
 * Feeds the tube-amp engine from the shared sound settings. A settings change mutes the output at
 * once. The translated engine settings are published and picked up at the start of a block, and
 * the output fades back in after the mute. Each block also sets the engine's master gain from the
 * drive and master parameters through a five-point curve.
 */
#include "engine/nodes/AmpProcessor.h"

#include "processor/model/SoundSettings.h"

namespace
{
    TubeStageSettings toStageSettings (const TubeSetting& tube) noexcept
    {
        TubeStageSettings stage;
        stage.vPlus = tube.vPlus;
        stage.rk = tube.rk;
        stage.vk0 = tube.vk0;
        stage.rp = tube.rp;
        stage.lowPassFbk = tube.lowPassFbk;
        stage.tubeType = tube.tubeType;
        return stage;
    }
}

AmpProcessor::AmpProcessor (std::shared_ptr<SoundSettings> settings)
    : AmpSimWrapperBase (std::move (settings))
{
}

AmpProcessor::EngineSettings AmpProcessor::makeEngineSettings (const InternalAmpSettings& amp)
{
    EngineSettings result;
    auto& tubes = result.tubes;

    tubes.inputType = amp.inputType;
    tubes.pellorDrive = amp.pellorDrive;
    tubes.pellorPresence = amp.pellorPresence;
    // The engine has four preamp stages; a definition asking for more gets all four.
    tubes.amountOfPreampTubes = juce::jlimit (0, TubeAmpSettings::maxPreampTubes, amp.amountOfPreampTubes);

    for (size_t i = 0; i < tubes.preampTubes.size(); ++i)
        tubes.preampTubes[i] = toStageSettings (amp.tubes[i]);

    // The power tube is the fifth entry of the definition's tube list.
    tubes.powerTube = toStageSettings (amp.tubes[4]);

    result.masterCurve = { amp.masterMultiplierOff, amp.masterMultiplier025, amp.masterMultiplier050,
                           amp.masterMultiplier075, amp.masterMultiplier100 };
    return result;
}

float AmpProcessor::masterGainFor (const MasterCurve& curve, float drive, float master) noexcept
{
    // Linear between the curve points at drive 0, 0.25, 0.5, 0.75 and 1: drive 0.6 gives segment
    // 2, x 0.1 and lo + 0.4 (hi - lo). Drive outside 0..1 extends the end segments.
    const auto segment = drive < 0.25f ? 0 : drive < 0.5f ? 1 : drive < 0.75f ? 2 : 3;
    const auto lo = curve[(size_t) segment];
    const auto hi = curve[(size_t) segment + 1];
    const auto x = drive - 0.25f * (float) segment;

    return ((hi - lo) * 4.0f * x + lo) * master;
}

int AmpProcessor::oversamplingFor (double sampleRate, int definitionFactor) noexcept
{
    // A factor of 4 becomes 2 at 96 kHz and 1 at 192 kHz. Truncation can give 0, for example
    // factor 2 at 192 kHz, which setOversampling treats as 1.
    const auto m = sampleRate > 96000.0 ? 0.25 : (sampleRate > 48000.0 ? 0.5 : 1.0);
    return (int) (definitionFactor * m);
}

//==============================================================================
void AmpProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    // This runs before the rate check, so scratch is sized even when the rate is rejected.
    reserveScratch (maximumBlockSize);

    const auto rate = (int) sampleRate;

    if (rate < 1)
        return;

    const auto definitionFactor = soundSettings != nullptr ? soundSettings->internalAmpSettings.oversampling : 4;

    muteLength = juce::roundToInt (muteSeconds * sampleRate);

    // The rate is stored before setOversampling, whose prepare() designs everything at the
    // oversampled rate.
    tubeAmp.setSampleRate (rate);
    tubeAmp.setMaximumBlockSize (juce::jmax (1, maximumBlockSize));
    tubeAmp.setOversampling (oversamplingFor (sampleRate, definitionFactor));
    tubeAmp.reset();
    tubeAmp.setNumChannels (1);
    tubeAmp.setMix (1.0);

    setSoundSettings (soundSettings);

    // No block runs during preparation, so the settings can go in right away.
    takeNewestSettings();
}

void AmpProcessor::setSoundSettings (std::shared_ptr<SoundSettings> newSettings)
{
    // Mute first: whichever block takes the new settings is then already silent.
    fadeState.store (requested);

    AmpSimWrapperBase::setSoundSettings (std::move (newSettings));

    if (soundSettings != nullptr)
        settingsHandOver.publish (makeEngineSettings (soundSettings->internalAmpSettings));
}

void AmpProcessor::takeNewestSettings() noexcept
{
    if (const auto* newest = settingsHandOver.takeNewest())
    {
        tubeAmp.applySettings (newest->tubes);
        masterCurve = newest->masterCurve;
    }
}

void AmpProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    takeNewestSettings();

    // Without both parameters the master from the previous block stays.
    if (driveParameter != nullptr && masterParameter != nullptr)
        tubeAmp.master = (double) masterGainFor (masterCurve, driveParameter->load (std::memory_order_relaxed),
                                                 masterParameter->load (std::memory_order_relaxed));

    processInterleaved (buffer, [this] (double* frames, int numFrames) { tubeAmp.process (frames, numFrames); });

    applySettingsFade (buffer);
}

void AmpProcessor::applySettingsFade (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    // requested silences the block and starts counting. muting silences blocks until muteLength
    // samples have passed, then one block fades in, and idle passes blocks untouched. With
    // muteLength 1000 and 512-sample blocks, two blocks are silent and the third ramps from 0 to
    // 1.
    switch (fadeState.load())
    {
        case requested:
            buffer.clear();
            samplesMuted = numSamples;
            fadeState.store (muting);
            break;

        case muting:
            if (samplesMuted < muteLength)
            {
                buffer.clear();
                samplesMuted += numSamples;
            }
            else
            {
                buffer.applyGainRamp (0, numSamples, 0.0f, 1.0f);
                auto expected = (juce::int32) muting;
                fadeState.compare_exchange_strong (expected, idle);   // a new request stays
            }
            break;

        default:
            break;
    }
}
