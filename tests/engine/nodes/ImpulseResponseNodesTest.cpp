#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/IRProcessor.h"
#include "processor/model/CabIrSettings.h"
#include "processor/resources/Resources.h"

using namespace NodeTestSupport;

namespace
{
    // A cabinet selection whose four factory cabinets are unit impulses at
    // lags 0, 3, 6 and 9.
    struct CabinetFixture
    {
        CabinetFixture()
        {
            for (size_t i = 0; i < cabinets.size(); ++i)
            {
                cabinets[i] = unitAt (3 * (int) i, calibrationRate);
                selection.factoryIrs[i].data = cabinets[i].getData();
                selection.factoryIrs[i].size = (int) cabinets[i].getSize();
            }
        }

        std::unique_ptr<CabSimIr> makeNode (std::shared_ptr<SoundSettings> amp = makeAmp())
        {
            auto node = CabSimIr::create (amp, selection);
            node->setSoundSettings (amp);
            return node;
        }

        void chooseFile (const juce::File& file)
        {
            selection.customIrInUse = true;
            selection.customIrFilename = file.getFullPathName();
        }

        std::array<juce::MemoryBlock, 4> cabinets;
        CabIrSettings selection;
        TempFolder folder;
    };

    // Lets the convolution engine's thread work and keeps processing; the
    // response must stay what it was.
    juce::AudioBuffer<float> processForAWhile (juce::AudioProcessor& node)
    {
        auto out = process (node, impulse());

        for (int i = 0; i < 100; ++i)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
            out = process (node, impulse());
        }

        return out;
    }

    constexpr float cabinetLevel = normalisedUnit * 7.0f;   // the default gain 6 gives factor 7

    auto unitAtLag (int lag, float level = cabinetLevel)
    {
        return [=] (const juce::AudioBuffer<float>& block) { return isScaledUnitAt (block, lag, level); };
    }
}

TEST (CabinetNode, LoadsTheSelectedFactoryCabinetAtItsFirstPreparation)
{
    CabinetFixture f;
    f.selection.selectedFactoryIr = 1;
    auto node = CabSimIr::create (makeAmp(), f.selection);
    prepare (*node, calibrationRate);

    EXPECT_TRUE (isScaledUnitAt (process (*node, impulse()), 3, cabinetLevel));
    EXPECT_EQ (node->getName(), "IR");
}

TEST (CabinetNode, AFactoryNumberOutsideTheListSelectsTheFirstCabinet)
{
    for (int index : { 4, 7, -1 })
    {
        CabinetFixture f;
        f.selection.selectedFactoryIr = index;
        auto node = f.makeNode();
        prepare (*node, calibrationRate);
        EXPECT_TRUE (isScaledUnitAt (process (*node, impulse()), 0, cabinetLevel)) << index;
    }
}

TEST (ImpulseResponseNodes, MultiplyTheConvolutionByGainPlusOne)
{
    for (float gain : { 0.0f, 6.0f, 2.5f, -0.5f })
    {
        CabinetFixture f;
        auto amp = makeAmp();
        amp->internalAmpSettings.cabIr.gain = gain;
        auto node = f.makeNode (amp);
        prepare (*node, calibrationRate);

        EXPECT_TRUE (isScaledUnitAt (process (*node, impulse()), 0, normalisedUnit * (gain + 1.0f))) << gain;
        EXPECT_EQ (node->getGainInUse(), gain);
    }
}

TEST (CabinetNode, SwitchesBetweenTheUsersFileAndTheFactoryCabinets)
{
    CabinetFixture f;
    f.selection.selectedFactoryIr = 2;
    auto node = f.makeNode();
    prepare (*node, calibrationRate);
    ASSERT_TRUE (isScaledUnitAt (process (*node, impulse()), 6, cabinetLevel));

    const auto file = f.folder.write ("my cab.wav", unitAt (5, calibrationRate));
    f.chooseFile (file);
    node->selectCabinetIr();
    EXPECT_TRUE (unitAtLag (5) (processUntil (*node, unitAtLag (5))));

    // The remembered path stays in irName; the factory data wins while it is chosen.
    f.selection.customIrInUse = false;
    node->selectCabinetIr();
    EXPECT_EQ (node->irName, file.getFullPathName());
    EXPECT_TRUE (unitAtLag (6) (processUntil (*node, unitAtLag (6))));

    f.selection.customIrInUse = true;
    node->setSoundSettings (makeAmp());
    EXPECT_TRUE (unitAtLag (5) (processUntil (*node, unitAtLag (5))));
}

TEST (CabinetNode, KeepsItsResponseWhenTheUsersFileCannotBeRead)
{
    CabinetFixture f;
    f.selection.selectedFactoryIr = 1;
    auto node = f.makeNode();
    prepare (*node, calibrationRate);

    const auto textFile = f.folder.folder.getChildFile ("notes.wav");
    textFile.replaceWithText ("this is no wave file");
    const auto emptyWav = f.folder.write ("empty.wav", makeWav ({}));

    for (const auto& path : { f.folder.folder.getChildFile ("missing.wav").getFullPathName(),
                              textFile.getFullPathName(), emptyWav.getFullPathName(),
                              juce::String(), juce::String ("relative/cab.wav") })
    {
        f.selection.customIrInUse = true;
        f.selection.customIrFilename = path;
        node->selectCabinetIr();
        EXPECT_TRUE (isScaledUnitAt (processForAWhile (*node), 3, cabinetLevel)) << path;
    }
}

TEST (CabinetNode, CutsTheUsersFileToFiveSecondsAtTheNodeRate)
{
    CabinetFixture f;

    // Units at 0 and at 5.5 s: with both, normalisation would scale each by 1/sqrt 2.
    std::vector<float> sixSeconds ((size_t) (6 * calibrationRate), 0.0f);
    sixSeconds[0] = 1.0f;
    sixSeconds[(size_t) (5.5 * calibrationRate)] = 1.0f;
    f.chooseFile (f.folder.write ("long.wav", makeWav (sixSeconds, calibrationRate)));

    auto node = f.makeNode();
    prepare (*node, calibrationRate, 1024);
    EXPECT_EQ (node->getFileSizeLimit(), (size_t) (5 * calibrationRate));
    EXPECT_TRUE (isScaledUnitAt (process (*node, impulse (1024)), 0, cabinetLevel));
}

TEST (CabinetNode, BeforePreparationOnlyRecordsTheSelection)
{
    CabinetFixture f;
    const auto file = f.folder.write ("cab.wav", unitAt (4, calibrationRate));
    f.chooseFile (file);

    auto node = f.makeNode();
    EXPECT_FALSE (node->isPrepared());
    EXPECT_EQ (node->irName, file.getFullPathName());

    prepare (*node, calibrationRate);
    EXPECT_TRUE (node->isPrepared());
    EXPECT_TRUE (isScaledUnitAt (process (*node, impulse()), 4, cabinetLevel));
}

//==============================================================================
namespace
{
    // What a plain convolution makes of the same embedded response.
    struct ReferenceConvolution
    {
        explicit ReferenceConvolution (const juce::String& resourceFileName, int numSamples)
        {
            int size = 0;
            const auto* data = Resources::getMemoryResource (resourceFileName, size);
            using Conv = juce::dsp::Convolution;
            convolution.loadImpulseResponse (data, (size_t) size, Conv::Stereo::no, Conv::Trim::no, 0, Conv::Normalise::yes);
            convolution.prepare ({ calibrationRate, (juce::uint32) numSamples, 1 });
            convolution.reset();
        }

        juce::AudioBuffer<float> process (juce::AudioBuffer<float> block)
        {
            juce::dsp::AudioBlock<float> audio (block);
            convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
            return block;
        }

        juce::dsp::Convolution convolution;
    };

    void expectScaled (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& reference, float factor)
    {
        ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.0f);

        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (0, i), factor * reference.getSample (0, i), 1.0e-5f) << i;
    }
}

TEST (AmpIrNode, LoadsTheAmpsEmbeddedResponseAndKeepsItForAnUnknownName)
{
    constexpr int n = 4096;
    auto amp = makeAmp();
    amp->internalAmpSettings.ampIr = { "memory:kstrlAmpIr", {}, 6.0f };

    auto node = AmpIr::create (amp);
    node->setSoundSettings (amp);
    prepare (*node, calibrationRate, n);

    ReferenceConvolution reference ("kstrlAmpIr", n);
    expectScaled (process (*node, impulse (n)), reference.process (impulse (n)), 7.0f);

    auto unknown = makeAmp();
    unknown->internalAmpSettings.ampIr = { "memory:noSuchIr00", {}, 1.0f };
    node->setSoundSettings (unknown);

    // The lookup fails: same response, its history cleared, the new amp's gain.
    reference.convolution.reset();
    const auto silence = makeBlock ({}, n);

    for (int i = 0; i < 20; ++i)
    {
        process (*node, silence);
        reference.process (silence);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    expectScaled (process (*node, impulse (n)), reference.process (impulse (n)), 2.0f);
}
