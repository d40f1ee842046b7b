#include "AmpData.h"

#include "processor/ParameterIds.h"
#include "processor/model/FactoryNames.h"

#include <iterator>

// Reference points for the values below:
// - Preamp stages: the engine's own starting values (334 V / 2.7 k / 2.2 V,
//   334 V / 820 / 3.3 V, 348 V / 820 / 1.2 V, 348 V / 100 k / 3.82 V with
//   1 ohm plate) are a known-good 12AX7-like chain; each amp varies them a little.
// - Power stage: the engine prepares 468 V, rk 1, vk0 0, rp 3.4 k and a 338 Hz
//   feedback low-pass; the output divides by a fixed 468, so the supply stays near it.
// - Tube tables 0 to 11 span +-5 V (small-signal triodes), 12 to 15 span +-42 V
//   (power tubes); an odd table is the darker twin of the even one below it.
// - Impulse-response gains: the convolution normalises every response, so a
//   flat response comes out about 0.14 times its input at 48 kHz (more at
//   higher rates). Each gain brings its response back to about unity where the
//   response itself is flat, as `resgen --report` measures it: the amp
//   response over 200 Hz to 4 kHz (its node multiplies by gain + 1), each
//   band's two knob ends outside the band (gain at the low end, gain +
//   realisticGain at the high end).
namespace AmpData
{
namespace
{
    namespace Id = ParameterIds;

    Amp kestrel50()
    {
        Amp a;
        a.inputType = 0;          // catalogue index 0: the variable high-pass input filter
        a.pellorDrive = 0.8;      // high-pass at 736 Hz between the first stages: tight, British
        a.pellorPresence = 0.6;   // presence boost from 8.7 kHz: a little air
        a.masterMultipliers[0] = 0.0;   // drive fully down turns the amp off
        a.masterMultipliers[1] = 0.35;  // low drive: mostly preamp tone, clean power stage
        a.masterMultipliers[2] = 0.6;   // default drive: the power stage starts to work
        a.masterMultipliers[3] = 0.8;
        a.masterMultipliers[4] = 1.0;   // full drive: the power stage saturates

        a.inputLevel = { -24.0, 24.0 };   // symmetric: the input knob's default is unity gain
        a.outputGain = { -30.0, 6.0 };    // default -12 dB: the saturated power stage is loud
        a.inputGain = { -12.0, 12.0 };    // drive knob into the first triode

        a.amountOfPreampTubes = 3;        // classic three-stage preamp
        a.preampTubes[0] = { 334.0, 2700.0, 2.2, 100000.0, 86.0, 6 };   // input stage; cathode feedback only below 86 Hz (bypass capacitor)
        a.preampTubes[1] = { 334.0, 820.0, 3.3, 100000.0, 86.0, 6 };    // colder bias: asymmetric crunch
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 86.0, 6 };    // hot driver stage; table 6 sets stage 0's curve
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 6 };      // unused (three stages), engine defaults
        a.powerTube = { 468.0, 1.0, 0.0, 3400.0, 338.0, 14 };           // engine's power values, EL34-like table 14

        a.ampIrGain = 3.47;       // amp response back to unity through the mids
        a.cabIrGain = 3.7;        // the four cabinets measure -12.5 to -14 dB mid-band: about unity
        a.eqSampleLimit = 3840;   // the band responses' full 20 ms at their 192 kHz
        a.bands[0] = { 6.85, 0.17 };    // bass shelf 110 Hz: x6.85 knob down, x7.02 knob up
        a.bands[1] = { 6.67, 0.92 };    // middle peak 650 Hz: x6.67 knob down, x7.59 knob up
        a.bands[2] = { 2.89, 15.63 };   // treble shelf 2.8 kHz: x2.89 knob down, x18.52 knob up
        a.bands[3] = { 5.13, 5.15 };    // presence peak 5.5 kHz: x5.13 knob down, x10.28 knob up

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Classic Crunch", 2, { { Id::drive, 0.55f }, { Id::middle, 0.6f }, { Id::treble, 0.55f }, { Id::master, 0.6f } } },
            { "Edge of Breakup", 1, { { Id::drive, 0.35f }, { Id::bass, 0.45f }, { Id::treble, 0.6f }, { Id::master, 0.45f },
                                      { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.4f }, { Id::reverbMix, 0.25f } } },
            { "Cranked Fifty", 2, { { Id::drive, 0.8f }, { Id::bass, 0.55f }, { Id::middle, 0.65f }, { Id::master, 0.75f },
                                    { Id::presence, 0.6f } } },
            { "Tight Rhythm", 2, { { Id::drive, 0.65f }, { Id::bass, 0.4f }, { Id::middle, 0.55f }, { Id::master, 0.55f },
                                   { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.4f } } },
            { "Boosted Solo", 2, { { Id::drive, 0.6f }, { Id::middle, 0.7f }, { Id::master, 0.6f },
                                   { Id::odOn, 1.0f }, { Id::odDrive, 0.3f }, { Id::odTone, 0.6f }, { Id::odLevel, 0.7f },
                                   { Id::delayOn, 1.0f }, { Id::delayTime, 0.35f }, { Id::delayFeedback, 0.3f }, { Id::delayMix, 0.25f } } },
        };
        return a;
    }

    Amp heronClean()
    {
        Amp a;
        a.inputType = 1;          // catalogue index 1: the plain gain input filter
        a.pellorDrive = 0.6;      // gain 0.36 into the second stage: keeps the preamp clean
        a.pellorPresence = 0.75;  // presence boost from 5.7 kHz: sparkle
        a.masterMultipliers[0] = 0.0;   // drive fully down turns the amp off
        a.masterMultipliers[1] = 0.2;   // the power stage stays clean for most of the knob
        a.masterMultipliers[2] = 0.35;
        a.masterMultipliers[3] = 0.5;
        a.masterMultipliers[4] = 0.65;  // even full drive only just breaks up

        a.inputLevel = { -24.0, 24.0 };   // symmetric: the input knob's default is unity gain
        a.outputGain = { -20.0, 12.0 };   // default -4 dB: a clean amp is quieter
        a.inputGain = { -20.0, 4.0 };     // drive knob kept low: headroom first

        a.amountOfPreampTubes = 2;        // two stages: the lowest gain of the four
        a.preampTubes[0] = { 334.0, 1500.0, 1.6, 100000.0, 120.0, 2 };  // lighter cathode: more feedback, more headroom
        a.preampTubes[1] = { 334.0, 1500.0, 1.8, 100000.0, 120.0, 2 };  // table 2: lower, flatter curve for stage 0
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 86.0, 2 };    // unused (two stages), engine defaults
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 2 };      // unused (two stages), engine defaults
        a.powerTube = { 480.0, 1.0, 0.0, 3400.0, 338.0, 12 };           // a touch more supply: late, round break-up

        a.ampIrGain = 6.18;       // amp response back to unity through the mids
        a.cabIrGain = 3.7;        // the four cabinets measure -12.5 to -14 dB mid-band: about unity
        a.eqSampleLimit = 3840;   // the band responses' full 20 ms at their 192 kHz
        a.bands[0] = { 6.86, 0.14 };    // bass shelf 90 Hz: x6.86 knob down, x7.00 knob up
        a.bands[1] = { 6.67, 0.81 };    // middle peak 450 Hz: x6.67 knob down, x7.48 knob up
        a.bands[2] = { 3.01, 15.17 };   // treble shelf 3.2 kHz: x3.01 knob down, x18.18 knob up
        a.bands[3] = { 4.82, 6.06 };    // presence peak 6.5 kHz: x4.82 knob down, x10.88 knob up

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Sparkle Clean", 0, { { Id::drive, 0.3f }, { Id::treble, 0.65f }, { Id::presence, 0.6f },
                                    { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.5f }, { Id::reverbMix, 0.3f } } },
            { "Warm Jazz", 1, { { Id::drive, 0.25f }, { Id::bass, 0.6f }, { Id::treble, 0.35f }, { Id::presence, 0.4f },
                                { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.35f }, { Id::reverbTone, 0.3f }, { Id::reverbMix, 0.2f } } },
            { "Surf Spring", 0, { { Id::drive, 0.35f }, { Id::treble, 0.7f },
                                  { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.75f }, { Id::reverbTone, 0.6f }, { Id::reverbMix, 0.5f } } },
            { "Country Snap", 3, { { Id::drive, 0.35f }, { Id::middle, 0.45f }, { Id::treble, 0.7f }, { Id::presence, 0.65f },
                                   { Id::delayOn, 1.0f }, { Id::delayTime, 0.12f }, { Id::delayFeedback, 0.1f }, { Id::delayMix, 0.3f } } },
            { "Pushed Clean", 1, { { Id::drive, 0.55f }, { Id::master, 0.6f },
                                   { Id::odOn, 1.0f }, { Id::odDrive, 0.2f }, { Id::odLevel, 0.6f } } },
        };
        return a;
    }

    Amp rookCrunch()
    {
        Amp a;
        a.inputType = 2;          // catalogue index 2: the fitted low-shelf input filter
        a.pellorDrive = 0.7;      // shelf of about -9 dB below 910 Hz: the classic bright crunch
        a.pellorPresence = 0.65;  // presence boost from 7.7 kHz
        a.masterMultipliers[0] = 0.0;   // drive fully down turns the amp off
        a.masterMultipliers[1] = 0.4;   // a non-master-volume amp: the power stage does much of the work
        a.masterMultipliers[2] = 0.65;
        a.masterMultipliers[3] = 0.85;
        a.masterMultipliers[4] = 1.0;

        a.inputLevel = { -24.0, 24.0 };   // symmetric: the input knob's default is unity gain
        a.outputGain = { -30.0, 6.0 };    // default -12 dB
        a.inputGain = { -10.0, 14.0 };    // drive knob: a little hotter than the Kestrel

        a.amountOfPreampTubes = 3;
        a.preampTubes[0] = { 334.0, 2700.0, 2.2, 100000.0, 86.0, 0 };   // engine defaults
        a.preampTubes[1] = { 334.0, 820.0, 3.6, 100000.0, 86.0, 0 };    // colder than default: grittier edge
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 86.0, 0 };    // table 0: the bright 12AX7-like curve
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 0 };      // unused (three stages), engine defaults
        a.powerTube = { 460.0, 1.0, 0.0, 3400.0, 338.0, 14 };           // slightly lower supply: earlier sag-like squash

        a.ampIrGain = 3.35;       // amp response back to unity through the mids
        a.cabIrGain = 3.7;        // the four cabinets measure -12.5 to -14 dB mid-band: about unity
        a.eqSampleLimit = 3840;   // the band responses' full 20 ms at their 192 kHz
        a.bands[0] = { 6.85, 0.19 };    // bass shelf 120 Hz: x6.85 knob down, x7.04 knob up
        a.bands[1] = { 6.68, 0.95 };    // middle peak 800 Hz: x6.68 knob down, x7.63 knob up
        a.bands[2] = { 2.80, 15.98 };   // treble shelf 2.5 kHz: x2.80 knob down, x18.78 knob up
        a.bands[3] = { 5.25, 4.82 };    // presence peak 5 kHz: x5.25 knob down, x10.07 knob up

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Crunch Rhythm", 2, { { Id::drive, 0.6f }, { Id::bass, 0.55f }, { Id::middle, 0.6f }, { Id::master, 0.6f } } },
            { "Blues Grit", 1, { { Id::drive, 0.45f }, { Id::middle, 0.65f }, { Id::treble, 0.45f }, { Id::master, 0.5f },
                                 { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.45f }, { Id::reverbMix, 0.2f } } },
            { "Stack Roar", 2, { { Id::drive, 0.85f }, { Id::bass, 0.6f }, { Id::middle, 0.7f }, { Id::master, 0.7f },
                                 { Id::presence, 0.55f } } },
            { "Dry Riff", 2, { { Id::drive, 0.7f }, { Id::bass, 0.45f }, { Id::middle, 0.6f }, { Id::treble, 0.6f },
                               { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.35f } } },
            { "Rock Lead", 2, { { Id::drive, 0.75f }, { Id::middle, 0.75f }, { Id::master, 0.65f },
                                { Id::odOn, 1.0f }, { Id::odDrive, 0.4f }, { Id::odTone, 0.55f }, { Id::odLevel, 0.65f },
                                { Id::delayOn, 1.0f }, { Id::delayTime, 0.4f }, { Id::delayFeedback, 0.35f }, { Id::delayMix, 0.2f } } },
        };
        return a;
    }

    Amp ravenLead()
    {
        Amp a;
        a.inputType = 3;          // catalogue index 3: the second fitted low-shelf input filter
        a.pellorDrive = 0.55;     // shelf of about -10 dB below 420 Hz: tight low end under high gain
        a.pellorPresence = 0.7;   // presence boost from 6.7 kHz
        a.masterMultipliers[0] = 0.0;   // drive fully down turns the amp off
        a.masterMultipliers[1] = 0.3;   // the gain comes from the preamp; the power stage stays tight
        a.masterMultipliers[2] = 0.5;
        a.masterMultipliers[3] = 0.7;
        a.masterMultipliers[4] = 0.9;

        a.inputLevel = { -24.0, 24.0 };   // symmetric: the input knob's default is unity gain
        a.outputGain = { -32.0, 4.0 };    // default -14 dB: four stages are loud
        a.inputGain = { -6.0, 18.0 };     // drive knob: the hottest of the four

        a.amountOfPreampTubes = 4;        // all four stages: the high-gain lead channel
        a.preampTubes[0] = { 334.0, 2700.0, 2.2, 100000.0, 86.0, 1 };   // engine defaults
        a.preampTubes[1] = { 334.0, 820.0, 3.3, 100000.0, 86.0, 1 };
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 86.0, 1 };
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 1 };      // engine's fourth stage; table 1 (darker) smooths stage 0
        a.powerTube = { 468.0, 1.0, 0.0, 3400.0, 338.0, 12 };           // engine's power values, 6L6-like table 12

        a.ampIrGain = 3.35;       // amp response back to unity through the mids
        a.cabIrGain = 3.7;        // the four cabinets measure -12.5 to -14 dB mid-band: about unity
        a.eqSampleLimit = 3840;   // the band responses' full 20 ms at their 192 kHz
        a.bands[0] = { 6.85, 0.16 };    // bass shelf 100 Hz: x6.85 knob down, x7.01 knob up
        a.bands[1] = { 6.67, 0.88 };    // middle peak 600 Hz: x6.67 knob down, x7.55 knob up
        a.bands[2] = { 2.95, 15.40 };   // treble shelf 3 kHz: x2.95 knob down, x18.35 knob up
        a.bands[3] = { 5.15, 5.11 };    // presence peak 6 kHz: x5.15 knob down, x10.26 knob up

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Raven Lead", 2, { { Id::drive, 0.65f }, { Id::middle, 0.6f }, { Id::master, 0.55f },
                                 { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.3f },
                                 { Id::delayOn, 1.0f }, { Id::delayTime, 0.38f }, { Id::delayFeedback, 0.3f }, { Id::delayMix, 0.2f } } },
            { "Modern Rhythm", 2, { { Id::drive, 0.6f }, { Id::bass, 0.6f }, { Id::middle, 0.35f }, { Id::treble, 0.6f },
                                    { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.45f } } },
            { "Singing Solo", 1, { { Id::drive, 0.75f }, { Id::middle, 0.7f }, { Id::treble, 0.45f }, { Id::master, 0.6f },
                                   { Id::delayOn, 1.0f }, { Id::delayTime, 0.45f }, { Id::delayFeedback, 0.4f }, { Id::delayMix, 0.25f },
                                   { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.6f }, { Id::reverbMix, 0.2f } } },
            { "Tight Chug", 2, { { Id::drive, 0.5f }, { Id::bass, 0.45f }, { Id::middle, 0.4f }, { Id::master, 0.5f },
                                 { Id::odOn, 1.0f }, { Id::odDrive, 0.0f }, { Id::odTone, 0.6f }, { Id::odLevel, 0.8f },
                                 { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.5f } } },
            { "Dark Wail", 3, { { Id::drive, 0.8f }, { Id::bass, 0.5f }, { Id::treble, 0.35f }, { Id::presence, 0.4f },
                                { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.5f }, { Id::reverbTone, 0.35f }, { Id::reverbMix, 0.25f } } },
        };
        return a;
    }
}

const Amp& amp (int ampIndex)
{
    static const Amp amps[] = { kestrel50(), heronClean(), rookCrunch(), ravenLead() };
    static_assert (std::size (amps) == std::size (FactoryNames::amps));
    return amps[ampIndex];
}
}
