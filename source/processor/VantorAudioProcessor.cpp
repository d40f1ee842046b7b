/*
 * Defines the processor's parameter layout and constructs the processor around it. The constructor
 * creates two mono graphs and the parameter state, loads the amp catalogue, and sets the reverb's
 * starting values. It then caches a raw value pointer for each parameter the audio code reads, and
 * only then calls presetChanged. The rest answers the host's fixed questions: its name, no MIDI,
 * no tail, one program, the editor, and which bus layouts it accepts.
 */
#include "processor/VantorAudioProcessor.h"

#include "processor/ParameterIds.h"
#include "editor/VantorAudioProcessorEditor.h"

namespace
{
    // Reported to hosts by getName and written to the log at construction.
    constexpr const char* productTitle = "Vantor - Orrin Vale";
    constexpr const char* productVersion = "1.0.2";

    // Version hint 1 for every parameter; JUCE passes it to hosts that use versioned parameter
    // IDs.
    juce::ParameterID idOf (const char* id) { return { id, 1 }; }

    // Every knob runs 0 to 1 in steps of 0.01 and starts at 0.5. The audio code maps that range
    // itself: the input level spreads it across the current amp's min to max.
    std::unique_ptr<juce::AudioParameterFloat> knob (const char* id, const char* name)
    {
        return std::make_unique<juce::AudioParameterFloat> (idOf (id), name,
                                                            juce::NormalisableRange<float> (0.0f, 1.0f, 0.01f),
                                                            0.5f);
    }

    // Toggles start off and are read as on above 0.5. FX works the other way: effects, delay and
    // reverb run only while it is below 0.5.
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
    // There are twenty-four parameters. Inserting, removing or reordering one shifts the index of
    // every later one in hosts' saved automation.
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

// Stereo in and out is the default. isBusesLayoutSupported also accepts a mono input with a mono
// or stereo output.
VantorAudioProcessor::VantorAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      effectsGraph (std::make_unique<VantorMonoAudioGraph>()),
      ampGraph (std::make_unique<VantorMonoAudioGraph>()),
      parameterState (*this, nullptr, stateType, createParameterLayout()),
      inputMeter (500)
{
    // Loaded before presetChanged runs at the end of the constructor.
    ampCatalogue.loadAmpCatalogue();

    // These values only hold until a block runs with effects and reverb on. applyReverb then
    // overwrites room size, damping, wet and dry from the reverb knobs; width and freeze keep
    // these values.
    reverbParameters.roomSize = 0.5f;
    reverbParameters.damping = 0.5f;
    reverbParameters.wetLevel = 0.33f;
    reverbParameters.dryLevel = 0.4f;
    reverbParameters.width = 1.0f;
    reverbParameters.freezeMode = 0.0f;

    // __DATE__ and __TIME__ give the build date and time of this file.
    juce::Logger::writeToLog (juce::String (productTitle) + ": " + productVersion
                              + " - " + __DATE__ + " - " + __TIME__);

    // Single precision matches the float processBlock that feeds both graphs.
    effectsGraph->setProcessingPrecision (juce::AudioProcessor::singlePrecision);
    ampGraph->setProcessingPrecision (juce::AudioProcessor::singlePrecision);

    namespace P = ParameterIds;
    // The audio thread reads these pointers with load() and takes no lock. They stay valid while
    // parameterState lives, and are set before presetChanged and before any block.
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

    // Runs only after every cached pointer above is set.
    presetChanged();
}

VantorAudioProcessor::~VantorAudioProcessor()
{
    // Drops any editor update still posted to the message thread, so handleAsyncUpdate cannot run
    // on a processor being destroyed.
    cancelPendingUpdate();
}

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

// Presets are not exposed as host programs: the host sees one program that cannot be switched or
// renamed.
int VantorAudioProcessor::getNumPrograms() { return 1; }
int VantorAudioProcessor::getCurrentProgram() { return 0; }
void VantorAudioProcessor::setCurrentProgram (int) {}
// Hosts list the one program by name; an empty one reads as a missing name.
const juce::String VantorAudioProcessor::getProgramName (int) { return "Default"; }
void VantorAudioProcessor::changeProgramName (int, const juce::String&) {}

bool VantorAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();

    // Every accepted layout needs at least one input channel to process and one output channel to
    // write.
    if (in.isDisabled() || out.isDisabled())
        return false;

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    // A mono input with a stereo output works because processBlock copies the processed first
    // channel into the second. A stereo input with a mono output is refused.
    return (in == stereo && out == stereo)
        || (in == mono && out == stereo)
        || (in == mono && out == mono);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The entry point JUCE's plug-in wrappers call to create each instance.
    return new VantorAudioProcessor();
}
