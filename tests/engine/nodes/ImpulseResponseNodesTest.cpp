/*
 * Exercises the cabinet and amp impulse-response nodes through whole blocks. CabinetFixture fills
 * the four factory cabinet slots with unit impulses at distinct lags, can switch the selection to
 * a WAV file written by the test, and builds nodes that have been given an amp. Each test sends an
 * impulse and checks for a unit at the expected lag and level. The cases cover the first load,
 * out-of-range factory indices, the gain + 1 scaling, switching sources, unreadable files, the
 * five-second limit, level across sample rates and the unprepared state. The AmpIr test compares
 * against a reference convolution.
 */
#include <gtest/gtest.h>

#include "../NodeTestSupport.h"
#include "engine/nodes/IRProcessor.h"
#include "processor/model/CabIrSettings.h"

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
                // The selection holds a raw pointer into each memory block, so cabinets must stay
                // alive and unresized for as long as the selection is read.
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
            // customIrInUse chooses between the file and the factory list; the path is recorded
            // beside it.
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
        // 101 impulses, with 2 ms pauses between them, give the engine's thread about 200 ms to
        // act; only the last block is returned, so a late switch would still show.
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
        // Serves as a predicate for processUntil and can also be applied to the result to assert
        // it.
        return [=] (const juce::AudioBuffer<float>& block) { return isScaledUnitAt (block, lag, level); };
    }
}

TEST (CabinetNode, LoadsTheSelectedFactoryCabinetAtItsFirstPreparation)
{
    CabinetFixture f;
    // Index 1 is the lag-3 cabinet, loaded here without any setSoundSettings call.
    f.selection.selectedFactoryIr = 1;
    auto node = CabSimIr::create (makeAmp(), f.selection);
    prepare (*node, calibrationRate);

    EXPECT_TRUE (isScaledUnitAt (process (*node, impulse()), 3, cabinetLevel));
    EXPECT_EQ (node->getName(), "IR");
}

TEST (CabinetNode, AFactoryNumberOutsideTheListSelectsTheFirstCabinet)
{
    // 4 is one past the last of the four slots and -1 is below the first; both fall back to slot
    // 0, the unit at lag 0.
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

        // Gain -0.5 gives factor 0.5, and gain 0 gives the bare normalised unit; getGainInUse
        // reports the raw gain, not gain + 1.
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
    // selectCabinetIr re-reads the selection; the file's response is awaited over several blocks.
    node->selectCabinetIr();
    EXPECT_TRUE (unitAtLag (5) (processUntil (*node, unitAtLag (5))));

    // The remembered path stays in irName; the factory data wins while it is chosen.
    f.selection.customIrInUse = false;
    node->selectCabinetIr();
    EXPECT_EQ (node->irName, file.getFullPathName());
    EXPECT_TRUE (unitAtLag (6) (processUntil (*node, unitAtLag (6))));

    f.selection.customIrInUse = true;
    // setSoundSettings with a new amp also re-reads the selection, which brings the file back now
    // that customIrInUse is true.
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

    // Five unusable paths: a missing file, text under a .wav name, a WAV with no samples, an empty
    // string and a relative path. After each one the lag-3 factory cabinet must still play.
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
    // The limit is 5 s at the prepared rate, so the unit at 5.5 s is dropped and the unit at 0
    // keeps the full level 7 instead of 7 / sqrt 2.
    EXPECT_EQ (node->getFileSizeLimit(), (size_t) (5 * calibrationRate));
    EXPECT_TRUE (isScaledUnitAt (process (*node, impulse (1024)), 0, cabinetLevel));
}

TEST (CabinetNode, AUsersFileAt44kHzPlaysAtTheSameLevelAt48And96kHz)
{
    // A cabinet-like response recorded at 44.1 kHz: resonances from its low
    // thump to its presence peak, dying away within 30 ms.
    constexpr double fileRate = 44100.0;
    // 40 ms at 44.1 kHz, which is 1764 samples.
    std::vector<float> cabinet ((size_t) (0.04 * fileRate));

    for (size_t n = 0; n < cabinet.size(); ++n)
    {
        const auto t = (double) n / fileRate;
        double v = 0.0;

        for (auto [hz, amplitude] : { std::pair { 110.0, 1.0 }, { 700.0, 0.6 }, { 2800.0, 0.8 }, { 5200.0, 0.3 } })
            v += amplitude * std::sin (2.0 * juce::MathConstants<double>::pi * hz * t);

        // Four sines scaled by 0.2 decay with a 6 ms time constant and ramp in over the first 0.5
        // ms, so the response starts at zero.
        cabinet[n] = (float) (0.2 * v * std::exp (-t / 0.006) * std::min (1.0, t / 0.0005));
    }

    CabinetFixture f;
    f.chooseFile (f.folder.write ("my 44k cab.wav", makeWav (cabinet, fileRate)));

    // Guitar-like notes: a level that does not depend on where the response's
    // energy lies.
    auto levelAt = [&] (double rate)
    {
        auto node = f.makeNode();
        prepare (*node, rate, 512);
        double sum = 0.0;
        // One second of signal at each rate: total is the rate in samples, fed in 512-sample
        // blocks.
        const auto total = (int) rate;

        for (int start = 0; start < total; start += 512)
        {
            auto block = makeBlock ({}, 512);

            for (int i = 0; i < 512; ++i)
            {
                const auto t = (double) (start + i) / rate;
                double v = 0.0;

                // Twelve harmonics of 146.83 Hz at amplitude 1/h.
                for (int h = 1; h <= 12; ++h)
                    v += std::sin (2.0 * juce::MathConstants<double>::pi * 146.83 * h * t) / h;

                block.setSample (0, i, (float) (0.1 * v));
            }

            const auto out = process (*node, block);

            for (int i = 0; i < 512; ++i)
                sum += (double) out.getSample (0, i) * out.getSample (0, i);
        }

        // Mean power per sample, in decibels; the rates may differ by at most 0.1 dB.
        return 10.0 * std::log10 (sum / total);
    };

    const auto atOwnRate = levelAt (fileRate);
    EXPECT_NEAR (levelAt (48000.0), atOwnRate, 0.1);
    EXPECT_NEAR (levelAt (96000.0), atOwnRate, 0.1);
}

TEST (CabinetNode, BeforePreparationOnlyRecordsTheSelection)
{
    CabinetFixture f;
    const auto file = f.folder.write ("cab.wav", unitAt (4, calibrationRate));
    f.chooseFile (file);

    auto node = f.makeNode();
    // Before prepare, the node already holds the chosen path in irName, but the response is loaded
    // only at preparation.
    EXPECT_FALSE (node->isPrepared());
    EXPECT_EQ (node->irName, file.getFullPathName());

    prepare (*node, calibrationRate);
    EXPECT_TRUE (node->isPrepared());
    EXPECT_TRUE (isScaledUnitAt (process (*node, impulse()), 4, cabinetLevel));
}

//==============================================================================
namespace
{
    void expectScaled (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& reference, float factor)
    {
        // A silent reference would let any silent output pass, so it is rejected first.
        ASSERT_GT (reference.getMagnitude (0, reference.getNumSamples()), 0.0f);

        for (int i = 0; i < actual.getNumSamples(); ++i)
            ASSERT_NEAR (actual.getSample (0, i), factor * reference.getSample (0, i), 1.0e-5f) << i;
    }
}

TEST (AmpIrNode, LoadsTheAmpsEmbeddedResponseAndKeepsItForAnUnknownName)
{
    constexpr int n = 4096;
    auto amp = makeAmp();
    // The third field is the gain 6, which gives the expected factor 6 + 1 = 7.
    amp->internalAmpSettings.ampIr = { "memory:kstrlAmpIr", {}, 6.0f };

    auto node = AmpIr::create (amp);
    node->setSoundSettings (amp);
    prepare (*node, calibrationRate, n);

    ReferenceConvolution reference ("kstrlAmpIr", calibrationRate, n);
    expectScaled (process (*node, impulse (n)), reference.process (impulse (n)), 7.0f);

    auto unknown = makeAmp();
    unknown->internalAmpSettings.ampIr = { "memory:noSuchIr00", {}, 1.0f };
    node->setSoundSettings (unknown);

    // The lookup fails: same response, its history cleared, the new amp's gain.
    reference.convolution.reset();
    const auto silence = makeBlock ({}, n);

    // Node and reference see the same 20 silent blocks; the pauses give the node time to settle
    // before the comparison.
    for (int i = 0; i < 20; ++i)
    {
        process (*node, silence);
        reference.process (silence);
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }

    // Same response as before, now at the new amp's gain 1, so factor 2.
    expectScaled (process (*node, impulse (n)), reference.process (impulse (n)), 2.0f);
}
