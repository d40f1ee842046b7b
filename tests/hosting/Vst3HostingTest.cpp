/*
 * Loads the VST3 bundle built by this build through JUCE's VST3 hosting and checks what a host
 * sees. The checks cover the description, the parameter list with the wrapper's bypass, the
 * accepted bus layouts, audio output at several rates and block sizes, and a state round trip into
 * a second instance. The fixture scans the bundle once per test in SetUp and expects exactly one
 * plug-in description; each test creates its own instances from it.
 */
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/BusLayoutCases.h"

// Loads the VST3 bundle this build made through JUCE's own VST3 hosting, as a
// host would, and checks what a host sees of it.
namespace
{
    // The path comes from the build through the VANTOR_VST3_BUNDLE_PATH definition.
    const juce::File bundle { VANTOR_VST3_BUNDLE_PATH };

    struct Vst3Hosting : ::testing::Test
    {
        void SetUp() override
        {
            // A fatal assertion in SetUp stops the test before its body runs.
            ASSERT_TRUE (bundle.exists()) << bundle.getFullPathName();
            format.findAllTypesForFile (descriptions, bundle.getFullPathName());
            ASSERT_EQ (descriptions.size(), 1);
        }

        // Uses EXPECT rather than ASSERT because gtest's fatal assertions work only in functions
        // returning void. On failure it returns null, so callers must check.
        std::unique_ptr<juce::AudioPluginInstance> createInstance (double rate = 48000.0, int block = 512)
        {
            juce::String error;
            auto instance = format.createInstanceFromDescription (*descriptions[0], rate, block, error);
            EXPECT_NE (instance, nullptr) << error;
            return instance;
        }

        // Names are compared as truncated to 100 characters; returns nullptr when no parameter
        // matches.
        static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
        {
            for (auto* p : instance.getParameters())
                if (p->getName (100) == name)
                    return p;
            return nullptr;
        }

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> descriptions;
    };

    void fillWithGuitarLikeSignal (juce::AudioBuffer<float>& buffer, int startSample)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const auto t = (double) (startSample + i) / 48000.0;
                // A 110 Hz tone whose envelope restarts every 0.5 s, decaying by exp(−2 ×
                // elapsed), so the signal keeps its attacks throughout.
                buffer.setSample (ch, i, (float) (0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * 110.0 * t)
                                                  * std::exp (-2.0 * std::fmod (t, 0.5))));
            }
    }
}

TEST_F (Vst3Hosting, DescriptionNamesTheProduct)
{
    // Checks the name, maker, version and category, that it is an effect and not an instrument,
    // and that it has two input and two output channels.
    const auto& d = *descriptions[0];
    EXPECT_EQ (d.name, "Vantor - Orrin Vale");
    EXPECT_EQ (d.manufacturerName, "Tarnwick");
    EXPECT_EQ (d.version, "1.0.2");
    EXPECT_EQ (d.category, "Fx");
    EXPECT_FALSE (d.isInstrument);
    EXPECT_EQ (d.numInputChannels, 2);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST_F (Vst3Hosting, ExposesTheParametersAndTheWrapperBypass)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const juce::StringArray expected { "Input", "FX", "Drive", "Bass", "Middle", "Treble", "Presence", "Master",
                                       "Output", "OD Drive", "OD Tone", "OD Level", "OD on", "NG on", "Input L/R",
                                       "NG Threshold", "Delay On", "Delay Time", "Delay Feedback", "Delay Mix",
                                       "Reverb On", "Reverb Time", "Reverb Tone", "Reverb Mix" };

    const auto& params = instance->getParameters();
    ASSERT_GE (params.size(), expected.size());
    // Order matters as well as names: hosts address parameters by index.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (params[i]->getName (100), expected[i]) << i;

    // The only parameter beyond ours is the wrapper's own bypass.
    EXPECT_EQ (params.size(), expected.size() + 1);
    EXPECT_NE (instance->getBypassParameter(), nullptr);
    // No tail and no latency are reported to the host.
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance->getLatencySamples(), 0);
}

TEST_F (Vst3Hosting, AcceptsExactlyTheThreeBusLayouts)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    // Through the VST3 interface a host offers only enabled mono and stereo
    // main buses, so the disabled and wider cases do not apply.
    for (const auto& c : BusLayoutCases::all())
    {
        if (c.in.isDisabled() || c.out.isDisabled() || c.in.size() > 2 || c.out.size() > 2)
            continue;

        // checkBusesLayoutSupported must agree with the shared case table's verdict for each
        // remaining case.
        EXPECT_EQ (instance->checkBusesLayoutSupported (BusLayoutCases::layoutOf (c)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST_F (Vst3Hosting, ProcessesAudioAndRoundTripsItsStateIntoASecondInstance)
{
    auto first = createInstance();
    ASSERT_NE (first, nullptr);

    // Non-default values, so the state round trip below has something to carry.
    findParameter (*first, "Bass")->setValueNotifyingHost (0.8f);
    findParameter (*first, "Reverb On")->setValueNotifyingHost (1.0f);
    findParameter (*first, "Delay Time")->setValueNotifyingHost (0.25f);

    // The bundle runs a message thread of its own, yet the graphs are ready
    // when prepareToPlay returns here: the amp is heard right after its 200 ms
    // settings mute, with no waiting. Hosts prepare again at other rates and
    // block sizes as they like.
    juce::MidiBuffer midi;
    float peak = 0.0f;
    bool finite = true;

    for (auto [rate, blockSize] : { std::pair { 44100.0, 256 }, std::pair { 96000.0, 512 }, std::pair { 48000.0, 512 } })
    {
        first->prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        peak = 0.0f;

        // 0.4 s per pass: at 44100 with blocks of 256 that is 69 blocks.
        for (int block = 0; block * blockSize < (int) (0.4 * rate); ++block)
        {
            fillWithGuitarLikeSignal (buffer, block * blockSize);
            first->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    finite = finite && std::isfinite (buffer.getSample (ch, i));
            // Only blocks starting after 0.25 s count toward the peak, past the settings mute; at
            // 44100 / 256 that is block 44 on.
            if (block * blockSize > (int) (0.25 * rate))
                peak = std::max (peak, buffer.getMagnitude (0, blockSize));
        }

        EXPECT_GT (peak, 1.0e-4f) << rate;
    }

    first->releaseResources();

    // Finiteness is gathered across all three passes and checked once.
    EXPECT_TRUE (finite);

    juce::MemoryBlock state;
    first->getStateInformation (state);
    // More than 8 bytes, so the state holds more than a bare header.
    ASSERT_GT (state.getSize(), 8u);

    auto second = createInstance();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    const auto& a = first->getParameters();
    const auto& b = second->getParameters();
    ASSERT_EQ (a.size(), b.size());
    // Every parameter, not only the three set, must come back within 1e-6.
    for (int i = 0; i < a.size(); ++i)
        EXPECT_NEAR (a[i]->getValue(), b[i]->getValue(), 1.0e-6f) << a[i]->getName (100);

    EXPECT_NEAR (findParameter (*second, "Bass")->getValue(), 0.8f, 1.0e-6f);
    EXPECT_NEAR (findParameter (*second, "Delay Time")->getValue(), 0.25f, 1.0e-6f);
}
