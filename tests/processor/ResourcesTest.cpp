/*
 * Checks the embedded resource store and its content. The first tests cover how file names become
 * resource names, that hashes are distinct, lookup by name and by "memory:" file name on missing,
 * empty and colliding input, and how paths are cut to a file name. The later tests decode the
 * embedded images, WAV impulse responses, font, amp list and amp definitions through JUCE and
 * compare their sizes and forms with the factory names.
 */
#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include "processor/model/FactoryNames.h"
#include "processor/resources/Resources.h"

#include <set>

namespace
{
    // The resource name a file name must get: letters, digits and "_" stay,
    // space and "." become "_", everything else goes, and a leading digit
    // gets a "_" in front.
    std::string expectedResourceName (const std::string& fileName)
    {
        // Each character is kept, mapped or dropped in one pass; "2020_4_pedals.png", for example,
        // first becomes "2020_4_pedals_png".
        std::string name;
        for (auto c : fileName)
        {
            // The cast to unsigned char keeps std::isalnum defined for bytes above 127, which are
            // negative as plain char.
            if (std::isalnum ((unsigned char) c) || c == '_')
                name += c;
            else if (c == ' ' || c == '.')
                name += '_';
        }
        // A leading digit gets a "_" in front, so "2020_4_pedals_png" becomes
        // "_2020_4_pedals_png"; an empty name stays empty.
        if (! name.empty() && std::isdigit ((unsigned char) name.front()))
            name.insert (name.begin(), '_');
        return name;
    }

    int32_t hashOf (const std::string& name)
    {
        // Multiply-by-31 string hash in unsigned arithmetic so that overflow wraps; each character
        // is widened as a signed char, so bytes above 127 add negative amounts. For example, "ab"
        // gives 97 * 31 + 98 = 3105.
        uint32_t h = 0;
        for (auto c : name)
            h = h * 31u + (uint32_t) (int32_t) (signed char) c;
        return (int32_t) h;
    }

    int sizeOfNamed (const char* name)
    {
        // A found resource writes its byte count into size; -1 shows through only if the call
        // never writes it.
        int size = -1;
        Resources::getNamedResource (name, size);
        return size;
    }
}

TEST (Resources, NamesFollowTheNamingRuleAndHashesAreDistinct)
{
    ASSERT_GT (Resources::numResources, 0);
    std::set<std::string> names, fileNames;
    std::set<int32_t> hashes;

    for (int i = 0; i < Resources::numResources; ++i)
    {
        const std::string fileName = Resources::resourceFileNames[i];
        const std::string name = Resources::resourceNames[i];
        EXPECT_EQ (name, expectedResourceName (fileName));
        // Each set must grow on every insert, so a repeated name, file name or hash fails here; a
        // repeated hash would let two names find the same data, as the collision test below shows.
        EXPECT_TRUE (names.insert (name).second) << name;
        EXPECT_TRUE (fileNames.insert (fileName).second) << fileName;
        EXPECT_TRUE (hashes.insert (hashOf (name)).second) << name;
    }

    // Fixed examples tie the rule to real entries: each name must follow from its file name and
    // must also find data of positive size.
    for (auto [fileName, name] : { std::pair { "pedal-led-on.png", "pedalledon_png" },
                                   { "2020_4_pedals.png", "_2020_4_pedals_png" },
                                   { "WorkSans-Regular.ttf", "WorkSansRegular_ttf" },
                                   { "CHANNEL-RIGHT.png", "CHANNELRIGHT_png" },
                                   { "amps.xml", "amps_xml" } })
    {
        EXPECT_EQ (expectedResourceName (fileName), name);
        EXPECT_GT (sizeOfNamed (name), 0) << name;
    }
}

TEST (Resources, NamedLookupSelectsByHashAlone)
{
    // size starts at 7 each time, so the test sees that a failed lookup writes 0 instead of
    // leaving it as it was.
    int size = 7;
    EXPECT_EQ (Resources::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);

    size = 7;
    EXPECT_EQ (Resources::getNamedResource ("", size), nullptr);
    EXPECT_EQ (size, 0);

    size = 7;
    EXPECT_EQ (Resources::getNamedResource ("no_such_resource", size), nullptr);
    EXPECT_EQ (size, 0);

    // A high byte counts as a negative value in the hash.
    EXPECT_EQ (hashOf ("\xe9"), -23);

    // Raising one character by 1 and lowering the next by 31 keeps the hash:
    // "bNps_xml" is no resource name but finds the amp list.
    ASSERT_EQ (hashOf ("bNps_xml"), hashOf ("amps_xml"));
    // Both lookups must return the same pointer and byte count, so the name text itself decides
    // nothing once the hashes match.
    int listSize = 0, collidingSize = 0;
    const auto* list = Resources::getNamedResource ("amps_xml", listSize);
    EXPECT_EQ (Resources::getNamedResource ("bNps_xml", collidingSize), list);
    EXPECT_EQ (collidingSize, listSize);
}

TEST (Resources, MemoryLookupRemovesTheFirstPrefixOnly)
{
    int ledSize = 0;
    const auto* led = Resources::getNamedResource ("pedalledon_png", ledSize);
    ASSERT_NE (led, nullptr);

    struct Row { const char* fileName; bool found; };
    // "memory:" is removed once and only in lower case; a bare file name also matches, while a
    // doubled prefix, a changed case or an extra leading character finds nothing.
    const Row rows[] = {
        { "memory:pedal-led-on.png", true },
        { "pedal-led-on.png", true },
        { "memory:memory:pedal-led-on.png", false },
        { "Memory:pedal-led-on.png", false },
        { "xmemory:pedal-led-on.png", false },
        { "Pedal-LED-on.png", false },
        { "", false },
    };

    for (const auto& row : rows)
    {
        int size = 0;
        const auto* data = Resources::getMemoryResource (row.fileName, size);
        EXPECT_EQ (data, row.found ? led : nullptr) << row.fileName;
        EXPECT_EQ (size, row.found ? ledSize : 0) << row.fileName;
    }

    // A failed file-name lookup leaves size as it was, which the start value 123 shows; the rows
    // above start at 0, so there a miss reads 0 either way.
    int untouched = 123;
    Resources::getMemoryResource ("missing.wav", untouched);
    EXPECT_EQ (untouched, 123);
}

TEST (Resources, ResourceFileNameKeepsTheLastComponent)
{
    struct Row { const char* path; const char* prefix; const char* expected; };
    // Each row pairs a path and a prefix with the exact expected result; the prefix goes in front
    // of the component that is kept.
    const Row rows[] = {
        { "C:\\irs\\cab.wav", "", "cab.wav" },
        { "memory:abc", "", "memory:abc" },
        { "dir/x.wav", "", "dir/x.wav" },
        { "dir/x\\", "", "x\\" },
        { "", "", "" },
        { "C:\\irs\\cab.wav", "memory:", "memory:cab.wav" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (Resources::makeResourceFileName (row.path, row.prefix), row.expected) << row.path;
}

//==============================================================================
namespace
{
    // An empty Image comes back when the file name finds no data, and expectImage reports that
    // through isValid.
    juce::Image loadImage (const juce::String& fileName)
    {
        int size = 0;
        const auto* data = Resources::getMemoryResource (fileName, size);
        if (data == nullptr)
            return {};
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    struct WavForm { int bits; double rate; int channels; juce::int64 frames; };

    std::optional<WavForm> readWavForm (const char* data, int size)
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (
            wav.createReaderFor (new juce::MemoryInputStream (data, (size_t) size, false), true));
        if (reader == nullptr)
            return std::nullopt;
        return WavForm { (int) reader->bitsPerSample, reader->sampleRate, (int) reader->numChannels, reader->lengthInSamples };
    }

    std::optional<WavForm> readWavForm (const juce::String& fileName)
    {
        int size = 0;
        const auto* data = Resources::getMemoryResource (fileName, size);
        return data != nullptr ? readWavForm (data, size) : std::nullopt;
    }

    void expectImage (const juce::String& fileName, int width, int height)
    {
        const auto image = loadImage (fileName);
        // ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // with the next file.
        ASSERT_TRUE (image.isValid()) << fileName;
        EXPECT_EQ (image.getWidth(), width) << fileName;
        EXPECT_EQ (image.getHeight(), height) << fileName;
    }

    void expectWav (const juce::String& fileName, double rate, juce::int64 frames)
    {
        const auto form = readWavForm (fileName);
        ASSERT_TRUE (form.has_value()) << fileName;
        EXPECT_EQ (form->bits, 24) << fileName;
        EXPECT_EQ (form->rate, rate) << fileName;
        EXPECT_EQ (form->channels, 1) << fileName;
        EXPECT_EQ (form->frames, frames) << fileName;
    }

    juce::String ampWord (const char* ampName)
    {
        // Turns an amp's display name into the word used in its background file name, so "Red
        // Lead" would give "redlead".
        return juce::String (ampName).toLowerCase().removeCharacters (" ");
    }
}

TEST (Resources, EveryImageIsPresentInItsSize)
{
    // Knob strips have 60 frames numbered 00 to 59 after a "00" stem, so i = 7 gives
    // "orrin_knob_0007.png" and "PEDALKNOB0007.png".
    for (int i = 0; i < 60; ++i)
    {
        const auto nn = juce::String (i).paddedLeft ('0', 2);
        expectImage ("orrin_knob_00" + nn + ".png", 60, 60);
        expectImage ("PEDALKNOB00" + nn + ".png", 40, 40);
    }

    expectImage ("orrin_3way_up.png", 60, 60);
    expectImage ("orrin_3way_down.png", 60, 60);
    expectImage ("CHANNEL-LEFT.png", 27, 14);
    expectImage ("CHANNEL-RIGHT.png", 27, 14);
    expectImage ("pedal-led-on.png", 22, 22);
    expectImage ("2020_4_pedals.png", 575, 275);
    expectImage ("orrinvale_icon_128.png", 128, 128);
    expectImage ("orrinvale_icon_1024.png", 1024, 1024);

    // One 1200 by 600 background per factory amp, the same size as the editor window in the
    // parameter tests.
    for (const auto& amp : FactoryNames::amps)
        expectImage ("ORRIN-VALE-" + ampWord (amp.name) + ".png", 1200, 600);
}

TEST (Resources, EveryImpulseResponseIsAWavOfItsForm)
{
    // Cabinet IRs have 48000 frames at 96 kHz, half a second; the delay IR has 1920 frames at 192
    // kHz, 10 ms.
    for (const auto* cabinet : FactoryNames::cabinets)
        expectWav (juce::String (cabinet) + ".wav", 96000.0, 48000);

    expectWav (FactoryNames::delayIrFile, 192000.0, 1920);

    // Amp impulse responses: ten letters and digits, no extension; 36 short
    // ones (20 ms) and the four post-amp ones (50 ms).
    int shortOnes = 0, longOnes = 0;
    for (int i = 0; i < Resources::numResources; ++i)
    {
        const juce::String fileName (Resources::resourceFileNames[i]);
        // Amp IRs are picked out by the form of their name alone, exactly 10 letters or digits;
        // every other resource is skipped.
        if (fileName.length() != 10 || ! fileName.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
            continue;

        const auto form = readWavForm (fileName);
        ASSERT_TRUE (form.has_value()) << fileName;
        EXPECT_EQ (form->bits, 24);
        EXPECT_EQ (form->rate, 192000.0);
        EXPECT_EQ (form->channels, 1);
        shortOnes += form->frames == 3840 ? 1 : 0;
        longOnes += form->frames == 9600 ? 1 : 0;
    }
    EXPECT_EQ (shortOnes, 36);
    EXPECT_EQ (longOnes, 4);

    // Each amp's post-amp IR must also be a WAV of 9600 frames at 192 kHz.
    for (const auto& amp : FactoryNames::amps)
        expectWav (amp.postAmpIrFile, 192000.0, 9600);
}

TEST (Resources, FontAmpListAndDefinitionsArePresent)
{
    int fontSize = 0;
    const auto* font = Resources::getNamedResource ("WorkSansRegular_ttf", fontSize);
    ASSERT_NE (font, nullptr);
    // Loading the embedded TTF as a typeface shows the bytes form a usable font, and the family
    // name tells which font it is.
    auto typeface = juce::Typeface::createSystemTypefaceFor (font, (size_t) fontSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), "Work Sans");

    int listSize = 0;
    const auto* list = Resources::getNamedResource ("amps_xml", listSize);
    ASSERT_NE (list, nullptr);
    // createStringFromData is given the byte count, so the list needs no terminating zero.
    auto root = juce::parseXML (juce::String::createStringFromData (list, listSize));
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getTagName(), "Amps");
    // The list holds exactly one entry per factory amp, in the same order, which the loop checks
    // through i.
    ASSERT_EQ (root->getNumChildElements(), (int) std::size (FactoryNames::amps));

    int i = 0;
    for (auto* entry : root->getChildIterator())
    {
        const auto fileName = entry->getStringAttribute ("fileName");
        EXPECT_EQ (fileName, juce::String (FactoryNames::amps[i++].name) + ".vndx");

        int size = 0;
        const auto* definition = Resources::getMemoryResource (fileName, size);
        ASSERT_NE (definition, nullptr) << fileName;
        // JUCE's memory-block text form: byte count, ".", base64.
        const auto text = juce::String::createStringFromData (definition, size);
        // Only the form is checked, digits before the first dot; the content itself is not decoded
        // here.
        EXPECT_TRUE (text.upToFirstOccurrenceOf (".", false, false).containsOnly ("0123456789")) << fileName;
        EXPECT_TRUE (text.contains (".")) << fileName;
    }
}
