#include "processor/VantorAudioProcessor.h"

namespace
{
    // Far above any real signal (about +36 dBFS): real input passes untouched.
    constexpr float inputBound = 64.0f;

    // What upstream hands over may hold garbage. A sample that is not a number
    // counts as silence and an absurd one is held at the bound: either would
    // otherwise live on in every filter, oversampler, delay line and reverb.
    void guardInput (float* samples, int numSamples) noexcept
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];

            if (! (std::abs (x) <= inputBound))
                samples[i] = std::isfinite (x) ? std::copysign (inputBound, x) : 0.0f;
        }
    }

    bool isFinite (const juce::AudioBuffer<float>& buffer) noexcept
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            // x * 0 is zero for every finite x and NaN otherwise.
            const auto* samples = buffer.getReadPointer (ch);
            auto sum = 0.0f;

            for (int i = 0; i < buffer.getNumSamples(); ++i)
                sum += samples[i] * 0.0f;

            if (sum != 0.0f)
                return false;
        }

        return true;
    }
}

void VantorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    // The right input only exists when the input bus has two channels; with a
    // mono input the switch would otherwise select the cleared second channel.
    const auto twoChannels = buffer.getNumChannels() > 1;
    const auto useRight = inputSwitchParameter->load() > 0.5f && twoChannels && getTotalNumInputChannels() > 1;

    // A one-channel view of the chosen channel: no sample memory of its own.
    juce::AudioBuffer<float> channel (buffer.getArrayOfWritePointers() + (useRight ? 1 : 0), 1, numSamples);

    guardInput (channel.getWritePointer (0), numSamples);
    applyInputLevel (channel);
    inputMeter.measureBlock (channel);

    const auto effectsOn = fxParameter->load() < 0.5f;

    // Until prepareToPlay has built the graphs, the signal skips them.
    if (graphsAreBuilt())
    {
        noiseGateNode->setBypassed (ngOnParameter->load() < 0.5f);
        overdriveNode->setBypassed (odOnParameter->load() < 0.5f);
        cabIrNode->setBypassed (! ampCatalogue.cabIrSettings.cabIrOn.load());

        if (effectsOn)
            effectsGraph->processBlock (channel, midi);

        ampGraph->processBlock (channel, midi);
    }

    applyDelay (channel);

    if (twoChannels && numSamples > 0)
    {
        if (useRight)
            buffer.copyFrom (0, 0, buffer, 1, 0, numSamples);
        else
            buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    }

    if (effectsOn && reverbOnParameter->load() > 0.5f)
        applyReverb (buffer);

    // A safety net that the input guard should leave idle: nothing that is not
    // a number leaves the plug-in, and the chain starts afresh after it.
    if (! isFinite (buffer))
        recoverFromBadBlock (buffer);
}

void VantorAudioProcessor::recoverFromBadBlock (juce::AudioBuffer<float>& buffer) noexcept
{
    buffer.clear();
    effectsGraph->clearHistories();
    ampGraph->clearHistories();
    delay.clearTail();
    reverb.reset();
}

void VantorAudioProcessor::applyInputLevel (juce::AudioBuffer<float>& channel)
{
    const auto amp = ampCatalogue.getCurrentAmp();

    // Without any amp there is no level range: the input passes as it is.
    if (amp == nullptr)
        return;

    const auto range = amp->MaxMinSettings[0];
    const auto level = range.min + (range.max - range.min) * inputParameter->load();
    const auto gain = level > range.min ? std::pow (10.0f, 0.05f * level) : 0.0f;

    channel.applyGain (gain);
}

void VantorAudioProcessor::applyDelay (juce::AudioBuffer<float>& channel)
{
    if (fxParameter->load() < 0.5f && delayOnParameter->load() > 0.5f)
    {
        delay.feedbackParameter = delayFeedbackParameter;
        delay.timeParameter = delayTimeParameter;
        delay.mixParameter = delayMixParameter;
        delay.process (channel);
    }
    else if (! delay.delayTailCleared)
    {
        // Throw the tail away once, so the delay starts from silence when it
        // is switched on again.
        delay.delayTailCleared = true;
        delay.clearTail();
    }
}

void VantorAudioProcessor::applyReverb (juce::AudioBuffer<float>& buffer)
{
    reverbParameters.roomSize = reverbTimeParameter->load();
    reverbParameters.damping = std::abs (reverbToneParameter->load() - 1.0f);
    reverbParameters.wetLevel = reverbMixParameter->load() * 0.5f;
    reverbParameters.dryLevel = 0.5f - reverbParameters.wetLevel;
    reverb.setParameters (reverbParameters);

    if (buffer.getNumChannels() > 1)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
    else
        reverb.processMono (buffer.getWritePointer (0), buffer.getNumSamples());
}
