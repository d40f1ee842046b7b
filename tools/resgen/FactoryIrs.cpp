#include "FactoryIrs.h"

#include "ResourceNames.h"
#include "processor/model/FactoryNames.h"

#include <iterator>

namespace FactoryIrs
{
namespace
{
    using Type = IrDesign::FilterStage::Type;
    using IrDesign::FilterStage;
    using IrDesign::Recipe;

    constexpr int ampIrRate = 192000;
    constexpr int ampIrFrames = 3840;   // 20 ms
    constexpr int postIrFrames = 9600;  // 50 ms
    constexpr int cabinetRate = 96000;
    constexpr int cabinetFrames = 48000; // 0.5 s
    constexpr int delayFrames = 1920;   // 10 ms

    // Every response ends with this gentle roll-off, so almost nothing lies above
    // the Nyquist frequency of 44.1 and 48 kHz sessions and the convolution
    // engine's normalisation treats all of them alike.
    const FilterStage airRollOff { Type::lowPass, 17000.0, 0.707 };

    // One tone-control band: the filter shape and the two ends of the knob.
    struct Band
    {
        Type type;
        double hz;
        double q;
        double cutDb;   // knob fully down
        double boostDb; // knob fully up
    };

    struct AmpVoicing
    {
        const char* tag;  // five letters, the first half of every response name of the amp
        Recipe amp;       // the amplifier's own coloration, after the tube stages
        Recipe post;      // the post-amp equaliser's response, faded in above master 0.5
        Band bands[4];    // bass, middle, treble, presence
    };

    const AmpVoicing& voicing (int ampIndex)
    {
        static const AmpVoicing voicings[] = {
            { "kstrl",
              // British fifty-watt: tight lows, a broad upper-mid push, soft top.
              { { { Type::highPass, 70, 0.7 }, { Type::peak, 800, 0.8, 3.0 }, { Type::lowPass, 9000, 0.7 }, airRollOff }, {}, {}, 0.3 },
              { { { Type::highPass, 35, 0.7 }, { Type::peak, 110, 0.9, 4.0 }, { Type::highShelf, 4000, 0.8, -3.0 }, { Type::lowPass, 11000, 0.7 } }, {}, {}, 0.3 },
              { { Type::lowShelf, 110, 0.8, -12, 10 }, { Type::peak, 650, 0.8, -12, 9 },
                { Type::highShelf, 2800, 0.8, -12, 10 }, { Type::peak, 5500, 1.0, -10, 8 } } },

            { "heron",
              // American clean: deep lows, scooped low mids, open and sparkling top.
              { { { Type::highPass, 55, 0.7 }, { Type::peak, 420, 0.7, -3.0 }, { Type::highShelf, 3000, 0.8, 2.0 }, { Type::lowPass, 12000, 0.7 }, airRollOff }, {}, {}, 0.3 },
              { { { Type::highPass, 35, 0.7 }, { Type::peak, 90, 0.8, 3.0 }, { Type::highShelf, 5000, 0.8, 1.5 }, { Type::lowPass, 13000, 0.7 } }, {}, {}, 0.3 },
              { { Type::lowShelf, 90, 0.8, -12, 10 }, { Type::peak, 450, 0.7, -12, 9 },
                { Type::highShelf, 3200, 0.8, -12, 10 }, { Type::peak, 6500, 0.9, -10, 8 } } },

            { "rookc",
              // Crunch: firm low end and a pronounced 1.2 kHz bite.
              { { { Type::highPass, 80, 0.8 }, { Type::peak, 1200, 0.9, 4.0 }, { Type::lowPass, 8000, 0.7 }, airRollOff }, {}, {}, 0.3 },
              { { { Type::highPass, 35, 0.7 }, { Type::peak, 130, 1.0, 4.5 }, { Type::peak, 1800, 0.8, 2.0 }, { Type::lowPass, 10000, 0.7 } }, {}, {}, 0.3 },
              { { Type::lowShelf, 120, 0.8, -12, 10 }, { Type::peak, 800, 0.9, -12, 9 },
                { Type::highShelf, 2500, 0.8, -12, 10 }, { Type::peak, 5000, 1.0, -10, 8 } } },

            { "raven",
              // High gain lead: tight bass, vocal mids, the fizz taken off early.
              { { { Type::highPass, 90, 0.9 }, { Type::peak, 650, 0.8, 2.0 }, { Type::peak, 2500, 1.0, 3.0 }, { Type::lowPass, 7500, 0.7 }, airRollOff }, {}, {}, 0.3 },
              { { { Type::highPass, 35, 0.7 }, { Type::peak, 100, 1.1, 5.0 }, { Type::peak, 700, 0.7, -2.0 }, { Type::lowPass, 9000, 0.7 } }, {}, {}, 0.3 },
              { { Type::lowShelf, 100, 0.8, -12, 10 }, { Type::peak, 600, 0.8, -12, 9 },
                { Type::highShelf, 3000, 0.8, -12, 10 }, { Type::peak, 6000, 1.1, -10, 8 } } },
        };

        static_assert (std::size (voicings) == std::size (FactoryNames::amps));
        return voicings[ampIndex];
    }

    const char* roleTag (Role role)
    {
        switch (role)
        {
            case Role::amp:          return "AmpIr";
            case Role::bassLow:      return "BassL";
            case Role::bassHigh:     return "BassH";
            case Role::middleLow:    return "MiddL";
            case Role::middleHigh:   return "MiddH";
            case Role::trebleLow:    return "TrebL";
            case Role::trebleHigh:   return "TrebH";
            case Role::presenceLow:  return "PresL";
            case Role::presenceHigh: return "PresH";
        }

        return "";
    }

    // A band's response: an impulse through the band filter, so the knob's end
    // is the plain signal with that band cut or boosted.
    Recipe bandRecipe (const Band& band, bool high)
    {
        return { { { band.type, band.hz, band.q, high ? band.boostDb : band.cutDb }, airRollOff }, {}, {}, 0.25 };
    }

    File ampFile (const juce::String& name, int frames, const Recipe& recipe)
    {
        return { name, ampIrRate, frames, recipe, WavEncoding::Header::extensibleWithFact, {} };
    }

    struct Cabinet
    {
        Recipe recipe;
        size_t extraMetadataBytes; // a reserved chunk after the INFO list, 0 for none
    };

    const Cabinet& cabinet (int index)
    {
        static const Cabinet cabinets[] = {
            // Ashby 1x12 Open: open back, so less low end and a negative back-wave reflection.
            { { { { Type::highPass, 95, 0.9 }, { Type::peak, 180, 1.0, -2 }, { Type::peak, 2200, 1.3, 5 }, { Type::peak, 4000, 2.0, -3 },
                  { Type::lowPass, 5800, 0.54 }, { Type::lowPass, 6500, 1.31 } },
                { { 1.6, -0.35 }, { 4.1, 0.15 } }, { -42, 25, 11 }, 0.2 }, 0 },
            // Marlow 2x12: closed back, moderate low resonance, smooth mids.
            { { { { Type::highPass, 80, 1.1 }, { Type::peak, 120, 1.2, 2 }, { Type::peak, 500, 0.9, -2 }, { Type::peak, 2600, 1.2, 4 },
                  { Type::lowPass, 5500, 0.54 }, { Type::lowPass, 6200, 1.31 } },
                { { 0.9, 0.3 }, { 2.7, 0.12 } }, { -45, 22, 23 }, 0.2 }, 0 },
            // Thorne 4x12: big closed-back thump, scooped low mids, darkest top.
            { { { { Type::highPass, 75, 1.3 }, { Type::peak, 110, 1.4, 4 }, { Type::peak, 400, 1.0, -3 }, { Type::peak, 2000, 1.0, 3 },
                  { Type::peak, 3200, 1.5, 3 }, { Type::lowPass, 4800, 0.54 }, { Type::lowPass, 5400, 1.31 } },
                { { 0.6, 0.35 }, { 2.2, 0.15 } }, { -45, 30, 37 }, 0.2 }, 1556 },
            // Brook 4x10: tight and bright, the most top end of the four.
            { { { { Type::highPass, 90, 1.0 }, { Type::peak, 160, 1.1, 2 }, { Type::peak, 1400, 0.9, 2 }, { Type::peak, 3500, 1.4, 4 },
                  { Type::lowPass, 6500, 0.54 }, { Type::lowPass, 7200, 1.31 } },
                { { 0.7, 0.25 }, { 1.9, 0.12 } }, { -44, 20, 53 }, 0.2 }, 0 },
        };

        static_assert (std::size (cabinets) == std::size (FactoryNames::cabinets));
        return cabinets[index];
    }
}

juce::String ampIrName (int ampIndex, Role role)
{
    return juce::String (voicing (ampIndex).tag) + roleTag (role);
}

juce::String postAmpIrName (int ampIndex)
{
    return FactoryNames::amps[ampIndex].postAmpIrFile;
}

std::vector<File> ampResponses()
{
    std::vector<File> files;
    const auto numAmps = (int) std::size (FactoryNames::amps);

    for (int a = 0; a < numAmps; ++a)
    {
        const auto& v = voicing (a);
        files.push_back (ampFile (ampIrName (a, Role::amp), ampIrFrames, v.amp));

        for (int b = 0; b < 4; ++b)
        {
            files.push_back (ampFile (ampIrName (a, bandRoles[b][0]), ampIrFrames, bandRecipe (v.bands[b], false)));
            files.push_back (ampFile (ampIrName (a, bandRoles[b][1]), ampIrFrames, bandRecipe (v.bands[b], true)));
        }
    }

    for (int a = 0; a < numAmps; ++a)
        files.push_back (ampFile (postAmpIrName (a), postIrFrames, voicing (a).post));

    return files;
}

std::vector<File> cabinetResponses()
{
    std::vector<File> files;

    for (int i = 0; i < (int) std::size (FactoryNames::cabinets); ++i)
    {
        const auto& c = cabinet (i);

        // A short INFO list after the samples names the tool; the 4x12 capture
        // also carries a larger reserved block, as capture files often do.
        std::vector<WavEncoding::Chunk> metadata { WavEncoding::makeInfoList ({ { "ISFT", "resgen 1.0" } }) };

        if (c.extraMetadataBytes > 0)
            metadata.push_back (WavEncoding::makeJunk (c.extraMetadataBytes - 8));

        files.push_back ({ ResourceNames::cabinetFileName (i), cabinetRate, cabinetFrames,
                           c.recipe, WavEncoding::Header::plainPcm, std::move (metadata) });
    }

    return files;
}

File delayResponse()
{
    // Lo-fi echo: a telephone-like band from about 350 Hz to 3 kHz with two
    // close reflections and a little grit, so each repeat blurs further.
    const Recipe recipe { { { Type::highPass, 350, 0.7 }, { Type::peak, 1200, 0.7, 3 },
                            { Type::lowPass, 2800, 0.54 }, { Type::lowPass, 3000, 1.31 } },
                          { { 1.3, 0.3 }, { 3.1, 0.15 } },
                          { -30, 2.0, 7 },
                          0.35 };

    return { FactoryNames::delayIrFile, ampIrRate, delayFrames, recipe, WavEncoding::Header::extensibleWithFact, {} };
}

std::vector<float> renderSamples (const File& file)
{
    return IrDesign::render (file.recipe, file.sampleRate, file.numFrames);
}

juce::MemoryBlock encode (const File& file)
{
    return WavEncoding::encodeMono24 (renderSamples (file), file.sampleRate, file.header, file.chunksAfterData);
}
}
