#include "AmpData.h"

#include "processor/ParameterIds.h"
#include "processor/model/FactoryNames.h"

#include <iterator>

// How the engine's values act, which the choices below rest on (the figures
// come from `soundcheck stages` and `soundcheck explore`):
// - A triode stage with its cathode feedback on biases itself where
//   v = rk / rp * (table (v) - vPlus): vk0 cancels at DC, so vPlus and rk / rp
//   set the operating point (about -1.1 V to -2.6 V here). Its gain is the
//   table's slope there (35 to 67), reduced to slope / (1 + rk / rp * slope)
//   below the feedback low-pass corner: that corner is the cathode bypass
//   capacitor, and raising it takes gain from the lows (a tighter stage).
//   With the feedback off (lowPassFbk 0) the bias is simply -vk0.
// - Stage 0 takes the tube table of the last active tube; stages 1 to 3 always
//   use table 0. Tables 0 to 11 span +-5 V (small triodes), 12 to 15 +-42 V
//   (power tubes); an odd table is the even one's darker twin (lower grid
//   low-pass).
// - The power stage sits at about -27 V on its table with a gain of 5 to 7; its
//   rk / rp of 1 / 3400 makes its feedback negligible, so only its table
//   matters. Its output is divided by a fixed 468.
// - Three stages of 50 to 67 saturate a guitar long before the power stage:
//   the drive knob's input-gain range (inputGain) is placed where each amp's
//   character changes, from clean to its full gain, as measured with a 196 Hz
//   sine of peak 0.2 through the whole chain (harmonics 2 to 10 against the
//   fundamental): below about -30 dB clean, -15 to -20 dB crunch, -6 to -11 dB
//   saturated.
// - masterMultiplier* scale the preamp into the power stage over the drive
//   knob; drive 0 is silence on every amp.
// - inputLevel is the input knob (unity at its default); outputGain the output
//   knob, whose default (the middle of the range) levels the four amps' default
//   presets within a few dB of each other at about -16 dBFS RMS for a guitar
//   peaking near -10 dBFS.
// - The tone knobs act through the band responses of FactoryIrs, about 6 to
//   8 dB at either end on a played guitar; the presets turn them by small
//   amounts, and keep the tone they had before the bands were voiced that
//   strongly (a bass knob that then barely reached the low strings).
// - Impulse-response gains are not set here: IrCalibration works them out
//   from the responses themselves.
namespace AmpData
{
namespace
{
    namespace Id = ParameterIds;

    Amp kestrel50()
    {
        Amp a;
        a.inputType = 0;          // the variable high-pass input filter
        a.pellorDrive = 0.8;      // high-pass at 736 Hz after the first stage: tight, British
        a.pellorPresence = 0.6;   // presence boost from 8.7 kHz: a little air
        a.masterMultipliers[0] = 0.0;
        a.masterMultipliers[1] = 0.4;   // the preamp makes the crunch; the power stage adds body
        a.masterMultipliers[2] = 0.7;
        a.masterMultipliers[3] = 0.9;
        a.masterMultipliers[4] = 1.0;

        a.inputLevel = { -24.0, 24.0 };   // symmetric: unity at the input knob's default
        a.outputGain = { -28.0, 8.0 };    // default -10 dB: Classic Crunch at -16 dBFS RMS
        a.inputGain = { -46.0, -10.0 };   // drive 0.25 edge of break-up (-32 dB harmonics), 0.5 crunch (-18 dB), 0.75 saturated (-12 dB)

        a.amountOfPreampTubes = 3;        // three gain stages: the master-volume British design
        a.preampTubes[0] = { 334.0, 2700.0, 2.2, 100000.0, 86.0, 6 };   // bias -2.0 V, gain 55 (22 below 86 Hz); table 6's bright curve
        a.preampTubes[1] = { 334.0, 820.0, 3.3, 100000.0, 400.0, 6 };   // small bypass capacitor: gain 67 above 400 Hz, 43 below: tight lows
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 86.0, 6 };    // bias -1.2 V, gain 66: the clipping stage
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 6 };      // not active
        a.powerTube = { 468.0, 1.0, 0.0, 3400.0, 338.0, 14 };           // table 14: the EL34-like curve, gain 6.6

        a.eqSampleLimit = 3840;   // the band responses' full 20 ms at their 192 kHz

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Classic Crunch", 2, { { Id::drive, 0.55f }, { Id::middle, 0.56f }, { Id::treble, 0.54f }, { Id::master, 0.6f } } },
            { "Edge of Breakup", 1, { { Id::drive, 0.4f }, { Id::bass, 0.49f }, { Id::treble, 0.59f }, { Id::master, 0.85f },
                                      { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.4f }, { Id::reverbMix, 0.25f } } },
            { "Cranked Fifty", 2, { { Id::drive, 0.75f }, { Id::bass, 0.51f }, { Id::middle, 0.59f }, { Id::master, 0.55f },
                                    { Id::presence, 0.55f } } },
            { "Tight Rhythm", 2, { { Id::drive, 0.65f }, { Id::bass, 0.48f }, { Id::middle, 0.53f }, { Id::master, 0.55f },
                                   { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.4f } } },
            { "Boosted Solo", 2, { { Id::drive, 0.6f }, { Id::middle, 0.62f }, { Id::master, 0.6f },
                                   { Id::odOn, 1.0f }, { Id::odDrive, 0.3f }, { Id::odTone, 0.6f }, { Id::odLevel, 0.7f },
                                   { Id::delayOn, 1.0f }, { Id::delayTime, 0.35f }, { Id::delayFeedback, 0.3f }, { Id::delayMix, 0.25f } } },
        };
        return a;
    }

    Amp heronClean()
    {
        Amp a;
        a.inputType = 1;          // the plain gain input filter
        a.pellorDrive = 0.7;      // gain 0.49 into the second stage: headroom
        a.pellorPresence = 0.75;  // presence boost from 5.7 kHz: sparkle
        a.masterMultipliers[0] = 0.0;
        a.masterMultipliers[1] = 2.4;   // a clean preamp gives little level: the power stage makes it up
        a.masterMultipliers[2] = 2.4;
        a.masterMultipliers[3] = 2.2;   // easing off towards full drive: the knob adds warmth more than
        a.masterMultipliers[4] = 2.0;   // loudness (about +6 dB from drive 0.3 to 1)

        a.inputLevel = { -24.0, 24.0 };   // symmetric: unity at the input knob's default
        a.outputGain = { -11.0, 21.0 };   // default +5 dB: a clean amp is quiet; Sparkle Clean at -15 dBFS RMS
        a.inputGain = { -14.0, -2.0 };    // clean to drive 0.5 (harmonics -37 dB), a warm edge at full drive (-29 dB)

        a.amountOfPreampTubes = 2;        // two stages: the lowest gain of the four
        a.preampTubes[0] = { 334.0, 1500.0, 1.6, 100000.0, 20000.0, 2 };  // unbypassed cathode: feedback over the whole band, gain 23
        a.preampTubes[1] = { 334.0, 1500.0, 1.8, 100000.0, 20000.0, 2 };  // the same, gain 32; table 2's low, open curve for stage 0
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 86.0, 2 };    // not active
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 2 };      // not active
        a.powerTube = { 468.0, 1.0, 0.0, 3400.0, 338.0, 12 };           // table 12: the 6L6-like curve, gain 5.2, flat top

        a.eqSampleLimit = 3840;

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Sparkle Clean", 0, { { Id::drive, 0.3f }, { Id::treble, 0.63f }, { Id::presence, 0.55f },
                                    { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.5f }, { Id::reverbMix, 0.3f } } },
            { "Warm Jazz", 1, { { Id::drive, 0.25f }, { Id::master, 0.4f }, { Id::bass, 0.52f }, { Id::treble, 0.24f }, { Id::presence, 0.44f },
                                { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.35f }, { Id::reverbTone, 0.3f }, { Id::reverbMix, 0.2f } } },
            { "Surf Spring", 0, { { Id::drive, 0.35f }, { Id::master, 0.4f }, { Id::treble, 0.68f },
                                  { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.75f }, { Id::reverbTone, 0.6f }, { Id::reverbMix, 0.5f } } },
            { "Country Snap", 3, { { Id::drive, 0.35f }, { Id::master, 0.35f }, { Id::middle, 0.46f }, { Id::treble, 0.68f }, { Id::presence, 0.57f },
                                   { Id::delayOn, 1.0f }, { Id::delayTime, 0.12f }, { Id::delayFeedback, 0.1f }, { Id::delayMix, 0.3f } } },
            { "Pushed Clean", 1, { { Id::drive, 0.5f }, { Id::master, 0.3f },
                                   { Id::odOn, 1.0f }, { Id::odDrive, 0.2f }, { Id::odLevel, 0.6f } } },
        };
        return a;
    }

    Amp rookCrunch()
    {
        Amp a;
        a.inputType = 2;          // the British-style shelf input filter
        a.pellorDrive = 0.7;      // shelf of about -9 dB below 910 Hz: the bright crunch
        a.pellorPresence = 0.65;  // presence boost from 7.7 kHz
        a.masterMultipliers[0] = 0.0;
        a.masterMultipliers[1] = 0.8;   // no master volume: the drive knob pushes the power stage too
        a.masterMultipliers[2] = 1.4;
        a.masterMultipliers[3] = 1.8;
        a.masterMultipliers[4] = 2.2;   // full drive: the power stage clips

        a.inputLevel = { -24.0, 24.0 };   // symmetric: unity at the input knob's default
        a.outputGain = { -30.0, 6.0 };    // default -12 dB: Crunch Rhythm at -16 dBFS RMS
        a.inputGain = { -30.0, 14.0 };    // drive 0.25 clean (-47 dB harmonics), 0.5 edge (-20 dB), 0.75 crunch (-6 dB)

        a.amountOfPreampTubes = 2;        // two stages, the rest of the grit from the power stage
        a.preampTubes[0] = { 334.0, 2700.0, 2.2, 100000.0, 30.0, 0 };   // fully bypassed: gain 56 down to the lows, the fat first stage
        a.preampTubes[1] = { 334.0, 820.0, 3.3, 100000.0, 200.0, 0 };   // bypassed above 200 Hz: the lows stay firm when it clips
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 86.0, 0 };    // not active
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 0 };      // not active
        a.powerTube = { 468.0, 1.0, 0.0, 3400.0, 338.0, 14 };           // table 14: the EL34-like curve

        a.eqSampleLimit = 3840;

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Crunch Rhythm", 2, { { Id::drive, 0.7f }, { Id::bass, 0.51f }, { Id::middle, 0.56f }, { Id::master, 0.6f } } },
            { "Blues Grit", 1, { { Id::drive, 0.55f }, { Id::middle, 0.59f }, { Id::treble, 0.41f }, { Id::master, 0.7f },
                                 { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.45f }, { Id::reverbMix, 0.2f } } },
            { "Stack Roar", 2, { { Id::drive, 0.85f }, { Id::bass, 0.52f }, { Id::middle, 0.62f }, { Id::master, 0.7f },
                                 { Id::presence, 0.52f } } },
            { "Dry Riff", 2, { { Id::drive, 0.7f }, { Id::bass, 0.49f }, { Id::middle, 0.56f }, { Id::treble, 0.59f },
                               { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.35f } } },
            { "Rock Lead", 2, { { Id::drive, 0.75f }, { Id::middle, 0.66f }, { Id::master, 0.65f },
                                { Id::odOn, 1.0f }, { Id::odDrive, 0.4f }, { Id::odTone, 0.55f }, { Id::odLevel, 0.65f },
                                { Id::delayOn, 1.0f }, { Id::delayTime, 0.4f }, { Id::delayFeedback, 0.35f }, { Id::delayMix, 0.2f } } },
        };
        return a;
    }

    Amp ravenLead()
    {
        Amp a;
        a.inputType = 3;          // the high-gain shelf input filter
        a.pellorDrive = 0.55;     // shelf of about -10 dB below 440 Hz: tight low end under high gain
        a.pellorPresence = 0.7;   // presence boost from 6.7 kHz
        a.masterMultipliers[0] = 0.0;
        a.masterMultipliers[1] = 0.3;   // the gain comes from the preamp; the power stage stays tight
        a.masterMultipliers[2] = 0.5;
        a.masterMultipliers[3] = 0.7;
        a.masterMultipliers[4] = 0.9;

        a.inputLevel = { -24.0, 24.0 };   // symmetric: unity at the input knob's default
        a.outputGain = { -29.0, 7.0 };    // default -11 dB: the Raven Lead preset at -16 dBFS RMS
        a.inputGain = { -56.0, -20.0 };   // four stages saturate at any setting (-12 dB harmonics); drive sets sustain and level

        a.amountOfPreampTubes = 4;        // all four stages: the high-gain lead channel
        a.preampTubes[0] = { 334.0, 2700.0, 2.2, 100000.0, 86.0, 1 };   // bias -2.1 V, gain 56; table 1's dark twin takes the fizz off at the first grid
        a.preampTubes[1] = { 334.0, 820.0, 3.3, 100000.0, 250.0, 1 };   // bypassed above 250 Hz: less bass into the clipping stages
        a.preampTubes[2] = { 348.0, 820.0, 1.2, 100000.0, 250.0, 1 };   // the same: no flub under high gain
        a.preampTubes[3] = { 348.0, 100000.0, 3.82, 1.0, 0.0, 1 };      // no feedback, bias -3.82 V: the cold clipper, gain 23
        a.powerTube = { 468.0, 1.0, 0.0, 3400.0, 338.0, 13 };           // table 13: the 6L6-like curve behind a 5.4 kHz grid low-pass, smooth

        a.eqSampleLimit = 3840;

        a.defaultPresetIndex = 0;
        a.presets = {
            { "Raven Lead", 2, { { Id::drive, 0.65f }, { Id::middle, 0.56f }, { Id::master, 0.55f },
                                 { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.3f },
                                 { Id::delayOn, 1.0f }, { Id::delayTime, 0.38f }, { Id::delayFeedback, 0.3f }, { Id::delayMix, 0.2f } } },
            { "Modern Rhythm", 2, { { Id::drive, 0.6f }, { Id::bass, 0.52f }, { Id::middle, 0.39f }, { Id::treble, 0.59f },
                                    { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.45f } } },
            { "Singing Solo", 1, { { Id::drive, 0.75f }, { Id::middle, 0.62f }, { Id::treble, 0.41f }, { Id::master, 0.6f },
                                   { Id::delayOn, 1.0f }, { Id::delayTime, 0.45f }, { Id::delayFeedback, 0.4f }, { Id::delayMix, 0.25f },
                                   { Id::reverbOn, 1.0f }, { Id::reverbTime, 0.6f }, { Id::reverbMix, 0.2f } } },
            { "Tight Chug", 2, { { Id::drive, 0.5f }, { Id::bass, 0.49f }, { Id::middle, 0.42f }, { Id::master, 0.5f },
                                 { Id::odOn, 1.0f }, { Id::odDrive, 0.0f }, { Id::odTone, 0.6f }, { Id::odLevel, 0.8f },
                                 { Id::ngOn, 1.0f }, { Id::ngThreshold, 0.5f } } },
            { "Dark Wail", 3, { { Id::drive, 0.8f }, { Id::bass, 0.5f }, { Id::treble, 0.24f }, { Id::presence, 0.44f },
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
