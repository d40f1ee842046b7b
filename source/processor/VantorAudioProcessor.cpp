#include "processor/VantorAudioProcessor.h"

#include "processor/ParameterIds.h"
#include "editor/VantorAudioProcessorEditor.h"

namespace
{
    constexpr const char* productTitle = "Vantor - Orrin Vale";
    constexpr const char* productVersion = "1.0.2";

    juce::ParameterID idOf (const char* id) { return { id, 1 }; }

    std::unique_ptr<juce::AudioParameterFloat> knob (const char* id, const char* name)
    {
        return std::make_unique<juce::AudioParameterFloat> (idOf (id), name,
                                                            juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f),
                                                            0.5f);
    }

    std::unique_ptr<juce::AudioParameterBool> toggle (const char* id, const char* name)
    {
        return std::make_unique<juce::AudioParameterBool> (idOf (id), name, false);
    }
}

//==============================================================================
juce::AudioProcessorValueTreeState::ParameterLayout VantorAudioProcessor::createParameterLayout()
{
    namespace P = ParameterIds;

    // This order is the parameter index order that hosts show and automate.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (knob (P::input, "Input"),
                toggle (P::fx, "FX"),
                knob (P::drive, "Drive"),
                knob (P::bass, "Bass"),
                knob (P::middle, "Middle"),
                knob (P::treble, "Treble"),
                knob (P::presence, "Presence"),
                knob (P::master, "Master"),
                knob (P::output, "Output"),
                knob (P::odDrive, "OD Drive"),
                knob (P::odTone, "OD Tone"),
                knob (P::odLevel, "OD Level"),
                toggle (P::odOn, "OD on"),
                toggle (P::ngOn, "NG on"),
                toggle (P::leftRightInputSwitch, "Input L/R"),
                knob (P::ngThreshold, "NG Threshold"),
                toggle (P::delayOn, "Delay On"),
                knob (P::delayTime, "Delay Time"),
                knob (P::delayFeedback, "Delay Feedback"),
                knob (P::delayMix, "Delay Mix"),
                toggle (P::reverbOn, "Reverb On"),
                knob (P::reverbTime, "Reverb Time"),
                knob (P::reverbTone, "Reverb Tone"),
                knob (P::reverbMix, "Reverb Mix"));
    return layout;
}

VantorAudioProcessor::VantorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      effectsGraph (std::make_unique<VantorMonoAudioGraph>()),
      ampGraph (std::make_unique<VantorMonoAudioGraph>()),
      parameterState (*this, nullptr, stateType, createParameterLayout()),
      inputMeter (500)
{
    ampCatalogue.loadAmpCatalogue();

    reverbParameters.roomSize = 0.5f;
    reverbParameters.damping = 0.5f;
    reverbParameters.wetLevel = 0.33f;
    reverbParameters.dryLevel = 0.4f;
    reverbParameters.width = 1.0f;
    reverbParameters.freezeMode = 0.0f;

    juce::Logger::writeToLog (juce::String (productTitle) + ": " + productVersion
                              + " - " + __DATE__ + " - " + __TIME__);

    effectsGraph->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    ampGraph->setProcessingPrecision (juce::AudioProcessor::singlePrecision);

    namespace P = ParameterIds;
    inputParameter = parameterState.getRawParameterValue (P::input);
    fxParameter = parameterState.getRawParameterValue (P::fx);
    driveParameter = parameterState.getRawParameterValue (P::drive);
    bassParameter = parameterState.getRawParameterValue (P::bass);
    middleParameter = parameterState.getRawParameterValue (P::middle);
    trebleParameter = parameterState.getRawParameterValue (P::treble);
    presenceParameter = parameterState.getRawParameterValue (P::presence);
    masterParameter = parameterState.getRawParameterValue (P::master);
    outputParameter = parameterState.getRawParameterValue (P::output);
    odOnParameter = parameterState.getRawParameterValue (P::odOn);
    ngOnParameter = parameterState.getRawParameterValue (P::ngOn);
    inputSwitchParameter = parameterState.getRawParameterValue (P::leftRightInputSwitch);
    reverbOnParameter = parameterState.getRawParameterValue (P::reverbOn);
    reverbTimeParameter = parameterState.getRawParameterValue (P::reverbTime);
    reverbToneParameter = parameterState.getRawParameterValue (P::reverbTone);
    reverbMixParameter = parameterState.getRawParameterValue (P::reverbMix);
    delayOnParameter = parameterState.getRawParameterValue (P::delayOn);
    delayTimeParameter = parameterState.getRawParameterValue (P::delayTime);
    delayFeedbackParameter = parameterState.getRawParameterValue (P::delayFeedback);
    delayMixParameter = parameterState.getRawParameterValue (P::delayMix);

    presetChanged();
}

VantorAudioProcessor::~VantorAudioProcessor() = default;

//==============================================================================
const juce::String VantorAudioProcessor::getName() const { return productTitle; }

double VantorAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool VantorAudioProcessor::acceptsMidi() const { return false; }
bool VantorAudioProcessor::producesMidi() const { return false; }
bool VantorAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* VantorAudioProcessor::createEditor()
{
    return new VantorAudioProcessorEditor (*this, parameterState);
}

bool VantorAudioProcessor::hasEditor() const { return true; }

int VantorAudioProcessor::getNumPrograms() { return 1; }
int VantorAudioProcessor::getCurrentProgram() { return 0; }
void VantorAudioProcessor::setCurrentProgram (int) {}
const juce::String VantorAudioProcessor::getProgramName (int) { return {}; }
void VantorAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VantorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    if (in.isDisabled() || out.isDisabled())
        return false;

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    return (in == stereo && out == stereo)
        || (in == mono && out == stereo)
        || (in == mono && out == mono);
}

//==============================================================================
void VantorAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto rate = (int) sampleRate;

    if (rate != lastSampleRate || samplesPerBlock != lastBlockSize)
    {
        lastSampleRate = rate;
        lastBlockSize = samplesPerBlock;

        if (getTotalNumInputChannels() < 1)
            return;

        effectsGraph->setPlayConfigDetails (1, 1, sampleRate, samplesPerBlock);
        ampGraph->setPlayConfigDetails (1, 1, sampleRate, samplesPerBlock);
        effectsGraph->prepareToPlay (sampleRate, samplesPerBlock);
        ampGraph->prepareToPlay (sampleRate, samplesPerBlock);
    }

    prepareReverb (sampleRate);
}

void VantorAudioProcessor::releaseResources() {}

void VantorAudioProcessor::prepareReverb (double sampleRate)
{
    reverb.reset();
    reverb.setSampleRate (sampleRate);
    reverbParameters.width = 1.0f;
}

bool VantorAudioProcessor::graphsAreBuilt() const noexcept
{
    return ampNode != nullptr;
}

//==============================================================================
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

void VantorAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    const auto twoChannels = buffer.getNumChannels() > 1;
    const auto useRight = inputSwitchParameter->load() > 0.5f && twoChannels;
    const auto sourceChannel = useRight ? 1 : 0;

    juce::AudioBuffer<float> channel (buffer.getArrayOfWritePointers() + sourceChannel, 1, numSamples);

    applyInputLevel (channel);
    inputMeter.measureBlock (channel);

    const auto effectsOn = fxParameter->load() < 0.5f;

    if (graphsAreBuilt())
    {
        noiseGateNode->setBypassed (ngOnParameter->load() < 0.5f);
        overdriveNode->setBypassed (odOnParameter->load() < 0.5f);
        cabIrNode->setBypassed (! ampCatalogue.cabIrSettings.cabIrOn.load());

        if (effectsOn)
            effectsGraph->processBlock (channel, midi);

        ampGraph->processBlock (channel, midi);
    }

    if (twoChannels && numSamples > 0)
    {
        if (useRight)
            buffer.copyFrom (0, 0, buffer, 1, 0, numSamples);
        else
            buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);
    }

    if (effectsOn && reverbOnParameter->load() > 0.5f)
        applyReverb (buffer);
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

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VantorAudioProcessor();
}
