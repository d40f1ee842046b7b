#include "FactoryIrs.h"

#include "CabinetModel.h"
#include "IrDesign.h"
#include "ResourceNames.h"
#include "processor/model/FactoryNames.h"

#include <iterator>

namespace FactoryIrs
{
namespace
{
    using Type = IrDesign::Section::Type;
    using IrDesign::Section;
    using Sections = std::vector<Section>;

    constexpr int ampIrRate = 192000;
    constexpr int ampIrFrames = 3840;   // 20 ms
    constexpr int postIrFrames = 9600;  // 50 ms
    constexpr int cabinetRate = 96000;
    constexpr int cabinetFrames = 48000; // 0.5 s
    constexpr int delayFrames = 1920;   // 10 ms

    // The amplifier's own response ends in a fourth-order Butterworth roll-off
    // at 20 kHz, the top of what its tone stack shapes: it then holds almost
    // nothing that a lower rate's resampling has to cut away, so it plays the
    // same at every rate up to the top. The responses blended with the dry
    // signal (tone bands, post-amp equaliser) have no roll-off: they stay flat
    // and in phase with the dry path up there, so that an in-between knob
    // setting does not cancel the top, and they start with a unit-like sample
    // that the program's resampling keeps exact at every rate.
    Sections withAirRollOff (Sections sections)
    {
        sections.push_back ({ Type::lowPass, 20000.0, 0.5412 });
        sections.push_back ({ Type::lowPass, 20000.0, 1.3066 });
        return sections;
    }

    // One tone band: its filter shape and how far the knob's two ends move it.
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
        const char* tag;   // five letters, the first half of every response name of the amp
        Sections toneStack; // the amp's own response (its tone stack with the knobs at noon)
        Sections cranked;   // the post-amp response faded in above master 0.5
        Band bands[4];      // bass, middle, treble, presence
    };

    // Shared band shapes, each acting where a guitarist hears its knob on a
    // played guitar through a cabinet: bass a low shelf whose corner sits
    // above the low strings' fundamentals, so that it moves 80 to 250 Hz and
    // not only the lowest octave; middle a wide bell; treble a narrow bell
    // that stays clear of 3.5 kHz and up; presence a narrow bell just above
    // it, where a cabinet leaves the last of a guitar's top. A full swing
    // moves the knob's own band by more than 10 dB and the others by under
    // 3 dB (soundcheck's guitar table); the presence cut goes deeper than its
    // boost, which would otherwise lift the top of the treble band.
    constexpr Band bass (double hz)     { return { Type::lowShelf, hz, 0.7, -10.0, 10.0 }; }
    constexpr Band middle (double hz)   { return { Type::peak, hz, 0.8, -9.5, 9.5 }; }
    constexpr Band treble (double hz)   { return { Type::peak, hz, 2.0, -11.0, 11.0 }; }
    constexpr Band presence (double hz) { return { Type::peak, hz, 2.2, -13.0, 10.0 }; }

    const AmpVoicing& voicing (int ampIndex)
    {
        static const AmpVoicing voicings[] = {
            { "kstrl",
              // British fifty-watt: the tone stack's shallow mid dip at 650 Hz
              // and an upper-mid lift that gives the crunch its edge.
              { { Type::highPass, 60, 0.7 }, { Type::peak, 650, 0.7, -5.0 }, { Type::peak, 2200, 0.9, 3.5 },
                { Type::lowPass, 11000, 0.7 } },
              // Cranked: the power stage's looser low end and a pushed upper mid.
              { { Type::highPass, 45, 0.7 }, { Type::peak, 110, 1.0, 3.5 }, { Type::peak, 1600, 0.8, 2.0 },
                { Type::highShelf, 6000, 0.7, -3.0 } },
              { bass (250), middle (800), treble (2300), presence (4600) } },

            { "heron",
              // American clean: the classic deep mid scoop at 450 Hz, round lows
              // and an open top for the chime.
              { { Type::highPass, 45, 0.7 }, { Type::lowShelf, 120, 0.7, 2.0 }, { Type::peak, 450, 0.6, -9.0 },
                { Type::highShelf, 3000, 0.7, 3.0 }, { Type::lowPass, 13000, 0.7 } },
              // Cranked: fuller lows and a softer top, the sag of a clean amp pushed hard.
              { { Type::highPass, 40, 0.7 }, { Type::peak, 90, 0.9, 3.0 }, { Type::peak, 700, 0.7, 1.5 },
                { Type::highShelf, 5000, 0.7, -2.0 } },
              { bass (220), middle (700), treble (2400), presence (4600) } },

            { "rookc",
              // Crunch: no mid scoop, a forward 1.2 kHz bark and a firm low end.
              { { Type::highPass, 75, 0.75 }, { Type::peak, 300, 0.8, -2.0 }, { Type::peak, 1200, 0.8, 4.5 },
                { Type::lowPass, 9500, 0.7 } },
              // Cranked: the low-mid thump and the top softened by the power stage.
              { { Type::highPass, 50, 0.7 }, { Type::peak, 130, 1.0, 3.0 }, { Type::peak, 1800, 0.8, 1.5 },
                { Type::highShelf, 5500, 0.7, -3.5 } },
              { bass (260), middle (900), treble (2300), presence (4500) } },

            { "raven",
              // High-gain lead: a tight low cut against mud, a scooped 750 Hz,
              // an articulate 2.8 kHz and the fizz of four stages taken off early.
              { { Type::highPass, 95, 0.8 }, { Type::peak, 750, 0.8, -6.0 }, { Type::peak, 2800, 1.0, 4.0 },
                { Type::lowPass, 7500, 0.7 } },
              // Cranked: more chug around 100 Hz, the fizz trimmed further.
              { { Type::highPass, 60, 0.7 }, { Type::peak, 100, 1.1, 4.0 }, { Type::peak, 650, 0.8, -1.5 },
                { Type::highShelf, 5000, 0.7, -3.0 } },
              { bass (240), middle (750), treble (2400), presence (4700) } },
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

    // A minimum-phase response of the sections' magnitude, faded over its last
    // fifth (by then the longest of these filters has decayed by over 80 dB).
    std::vector<float> designMinimumPhase (const Sections& sections, int frames)
    {
        auto h = IrDesign::minimumPhase (IrDesign::magnitudeOf (sections), ampIrRate, frames);
        IrDesign::fadeOut (h, 0.2);
        return IrDesign::toFloat (h);
    }

    std::vector<float> bandResponse (const Band& band, bool high)
    {
        return designMinimumPhase ({ { band.type, band.hz, band.q, high ? band.boostDb : band.cutDb } }, ampIrFrames);
    }

    File ampFile (const juce::String& name, int frames, std::vector<float> samples)
    {
        return { name, ampIrRate, frames, std::move (samples), WavEncoding::Header::extensibleWithFact, {} };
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

std::vector<File> ampResponsesOf (int ampIndex)
{
    const auto& v = voicing (ampIndex);
    std::vector<File> files;
    files.push_back (ampFile (ampIrName (ampIndex, Role::amp), ampIrFrames, designMinimumPhase (withAirRollOff (v.toneStack), ampIrFrames)));

    for (int b = 0; b < 4; ++b)
        for (int end = 0; end < 2; ++end)
            files.push_back (ampFile (ampIrName (ampIndex, bandRoles[b][end]), ampIrFrames, bandResponse (v.bands[b], end == 1)));

    return files;
}

std::vector<File> ampResponses()
{
    std::vector<File> files;
    const auto numAmps = (int) std::size (FactoryNames::amps);

    for (int a = 0; a < numAmps; ++a)
        for (auto& f : ampResponsesOf (a))
            files.push_back (std::move (f));

    for (int a = 0; a < numAmps; ++a)
        files.push_back (ampFile (postAmpIrName (a), postIrFrames, designMinimumPhase (voicing (a).cranked, postIrFrames)));

    return files;
}

std::vector<File> cabinetResponses()
{
    std::vector<File> files;

    for (int i = 0; i < (int) std::size (FactoryNames::cabinets); ++i)
    {
        const auto& model = CabinetModel::factoryCabinet (i);

        // A short INFO list after the samples names the tool; the 4x12 capture
        // also carries a larger reserved block, as capture files often do.
        std::vector<WavEncoding::Chunk> metadata { WavEncoding::makeInfoList ({ { "ISFT", "resgen 1.0" } }) };

        if (model.extraMetadataBytes > 0)
            metadata.push_back (WavEncoding::makeJunk (model.extraMetadataBytes - 8));

        auto h = IrDesign::fromResponse ([&model] (double hz) { return CabinetModel::response (model, hz); },
                                         cabinetRate, cabinetFrames);
        IrDesign::fadeOut (h, 0.2);

        files.push_back ({ ResourceNames::cabinetFileName (i), cabinetRate, cabinetFrames, IrDesign::toFloat (h),
                           WavEncoding::Header::plainPcm, std::move (metadata) });
    }

    return files;
}

File delayResponse()
{
    // Lo-fi echo: a band from about 150 Hz to 3 kHz with a soft 900 Hz lift,
    // like a small bucket-brigade delay, and three all-pass sections that
    // spread the transients over a few milliseconds. Each pass through the
    // feedback path darkens and blurs the repeat a little more, without the
    // comb colouring that reflections would build up in the loop. The band is
    // wide enough that, once the program has normalised it, a repeat at
    // full feedback loses about 4 dB, at every rate (the delay adds 4 dB per pass).
    const Sections sections { { Type::highPass, 150, 0.6 }, { Type::peak, 900, 0.7, 1.5 },
                              { Type::lowPass, 3000, 0.6 }, { Type::lowPass, 5500, 0.7 },
                              { Type::allPass, 350, 0.6 }, { Type::allPass, 800, 0.7 }, { Type::allPass, 1700, 0.8 } };

    auto h = IrDesign::fromResponse ([&sections] (double hz) { return IrDesign::response (sections, hz); },
                                     ampIrRate, delayFrames);
    IrDesign::fadeOut (h, 0.3);

    return { FactoryNames::delayIrFile, ampIrRate, delayFrames, IrDesign::toFloat (h),
             WavEncoding::Header::extensibleWithFact, {} };
}

juce::MemoryBlock encode (const File& file)
{
    return WavEncoding::encodeMono24 (file.samples, file.sampleRate, file.header, file.chunksAfterData);
}
}
