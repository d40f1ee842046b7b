// soundcheck: measures the factory sound through the plug-in's own code and
// draws its magnitude responses (see README.md).
//
//   soundcheck [plotFolder]     default: the repository's docs/sound

#include "Measurements.h"
#include "Plot.h"

#include "../../tests/sound/BandLevels.h"
#include "../resgen/FactoryIrs.h"
#include "engine/tube/TubeTable.h"
#include "processor/model/FactoryNames.h"
#include "processor/model/PresetSetting.h"
#include "processor/model/SoundSettings.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
    // Indexed by band number 0 to 3; the same index picks the band's range in
    // FactoryIrs::bandRanges and the band passed to the measurements.
    const char* bandNames[] = { "bass", "middle", "treble", "presence" };

    // Always signs the value so the table columns line up: 3 gives "+3.0", 0 gives "+0.0" and -2.5
    // gives "-2.5".
    juce::String db (double value, int decimals = 1)
    {
        return (value >= 0.0 ? "+" : "") + juce::String (value, decimals);
    }

    juce::String kilohertz (double hz)
    {
        // Trailing zeros go first, then a bare point: 48000 gives "48.00", then "48.", then "48
        // kHz"; 44100 gives "44.1 kHz"; 22050 keeps "22.05 kHz".
        return juce::String (hz / 1000.0, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + " kHz";
    }

    //==============================================================================
    void printLevel (const juce::String& amp, const juce::String& preset, const Measurements::Level& level)
    {
        // One Markdown table row: RMS and peak to a tenth of a dB, DC rounded to whole dB, and the
        // in-band energy share as a percentage.
        std::cout << "| " << amp << " | " << preset << " | " << juce::String (level.rmsDb, 1) << " | "
                  << juce::String (level.peakDb, 1) << " | " << juce::roundToInt (level.dcDb) << " | "
                  << juce::String (100.0 * level.shareInBand, 1) << " % | " << juce::String (level.harmonicsDb, 1)
                  << " |" << std::endl;
    }

    // Each row calls presetLevel, which builds and renders a fresh processor and selects the amp
    // and preset by index, so a and p follow the order of the catalogue that amps was read from.
    void printLevels (const std::vector<std::shared_ptr<SoundSettings>>& amps)
    {
        std::cout << "\n## Output levels (plucked notes peaking near -10 dBFS, output knob at its default, 48 kHz; "
                  << "harmonics: a 196 Hz sine of peak 0.2, harmonics 2 to 10 against the fundamental)\n\n"
                  << "| amp | preset | RMS dBFS | peak dBFS | DC dBFS | energy 80 Hz-6 kHz | harmonics dB |\n"
                  << "|---|---|---|---|---|---|---|\n";

        for (size_t a = 0; a < amps.size(); ++a)
        {
            for (size_t p = 0; p < amps[a]->presets.size(); ++p)
            {
                // Marks the preset that the amp's settings select in the catalogue copy held in
                // amps.
                const auto isDefault = (int) p == amps[a]->selectedPreset;
                printLevel (amps[a]->name, amps[a]->presets[p]->name + (isDefault ? " (default)" : ""),
                            Measurements::presetLevel ((int) a, (int) p));
            }
        }
    }

    //==============================================================================
    const std::vector<float> knobs { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f };

    juce::Colour knobColour (float knob)
    {
        // Hue runs from 0.62 at knob 0 down to 0 at knob 1, so the curves shade from blue towards
        // red as the knob turns up.
        return juce::Colour::fromHSV (0.62f - 0.62f * knob, 0.75f, 0.95f, 1.0f);
    }

    // For each amp and band, captures the band node's response at every knob setting. It tabulates
    // the own band's swing and the largest leak into the other three bands, then writes one plot
    // per amp with a panel per band.
    void measureBands (const std::vector<std::shared_ptr<SoundSettings>>& amps, const juce::File& folder)
    {
        std::cout << "\n## Band knobs (mean level over each band's range, dB; the knob's middle is 0 dB)\n\n"
                  << "| amp | knob | own band at 0 | own band at 1 | own change 0 to 1 | other bands, worst over the knob |\n"
                  << "|---|---|---|---|---|---|\n";

        for (size_t a = 0; a < amps.size(); ++a)
        {
            std::vector<Plot::Panel> panels;

            for (int band = 0; band < 4; ++band)
            {
                const auto responses = Measurements::bandResponses (amps[a], band, knobs);
                // Mean dB over band b's range, sampled in semitone steps by meanDb.
                auto rangeDb = [] (const Measurements::Response& r, int b)
                {
                    return Measurements::meanDb (r, FactoryIrs::bandRanges[b].lowHz, FactoryIrs::bandRanges[b].highHz);
                };

                // responses.front() is knob 0 and responses.back() is knob 1, the two ends of the
                // knob.
                const auto down = rangeDb (responses.front(), band), up = rangeDb (responses.back(), band);
                // Starts at 0 dB, so the reported leak is the largest deviation from flat; if no
                // other band moves, worstAt stays empty.
                double worst = 0.0;
                juce::String worstAt;

                for (size_t k = 0; k < knobs.size(); ++k)
                {
                    for (int other = 0; other < 4; ++other)
                    {
                        if (other == band)
                            continue;

                        const auto v = rangeDb (responses[k], other);

                        // Compared by magnitude but stored with its sign, so a cut shows as
                        // negative; the strict comparison keeps the first setting on a tie.
                        if (std::abs (v) > std::abs (worst))
                        {
                            worst = v;
                            worstAt = juce::String (bandNames[other]) + " at " + juce::String (knobs[k], 1);
                        }
                    }
                }

                std::cout << "| " << amps[a]->name << " | " << bandNames[band] << " | " << db (down) << " | " << db (up)
                          << " | " << juce::String (up - down, 1) << " | " << db (worst) << " (" << worstAt << ") |" << std::endl;

                Plot::Panel panel { juce::String (bandNames[band]) + " knob 0 to 1", -14.0, 14.0, {},
                                    FactoryIrs::bandRanges[band].lowHz, FactoryIrs::bandRanges[band].highHz };

                for (size_t k = 0; k < knobs.size(); k += 1)
                {
                    // Only even indices and index 5, the middle, are drawn: knobs 0, 0.2, 0.4,
                    // 0.5, 0.6, 0.8 and 1.0, seven curves per panel.
                    if (k % 2 != 0 && k != 5)
                        continue;

                    // The response is copied into a shared pointer held by the curve's lambda.
                    // responses is local to this band's iteration, while the panel and its curves
                    // live on until Plot::write.
                    auto r = std::make_shared<Measurements::Response> (responses[k]);
                    panel.curves.push_back ({ juce::String (knobs[k], 1), knobColour (knobs[k]),
                                              [r] (double hz) { return Measurements::magnitudeDb (*r, hz); } });
                }

                panels.push_back (std::move (panel));
            }

            // Lower-case amp name with spaces removed, so an amp named "Two Words" writes
            // band-knobs-twowords.png.
            const auto fileName = "band-knobs-" + amps[a]->name.toLowerCase().removeCharacters (" ") + ".png";
            Plot::write (folder.getChildFile (fileName), amps[a]->name + ": tone bands through the band nodes, 48 kHz", panels, 2);
        }
    }

    // How the bands behave beyond their own range: at 48 kHz, how far the knob's
    // in-between settings stray over 12 to 18 kHz from the mean of its two ends
    // (the dry and wet parts must not cancel there); at other rates, how far
    // each setting's response up to 10 kHz strays from the same setting at 48 kHz.
    void checkBandTops (const std::vector<std::shared_ptr<SoundSettings>>& amps)
    {
        // 48 kHz is left out because it is the reference that every rate here is compared with.
        const std::vector<double> rates { 22050.0, 44100.0, 88200.0, 96000.0, 176400.0, 192000.0 };

        std::cout << "\n## Band knobs above their ranges and at other rates (band nodes, dB)\n\n"
                  << "| amp | knob | 12-18 kHz at 48 kHz, worst in-between setting against the ends' mean |";

        for (auto r : rates)
            std::cout << " up to 10 kHz at " << kilohertz (r) << " against 48 kHz |";

        // Three fixed columns, then one separator cell per rate.
        std::cout << "\n|---|---|---|" << juce::String::repeatedString ("---|", (int) rates.size()) << "\n";

        for (size_t a = 0; a < amps.size(); ++a)
        {
            for (int band = 0; band < 4; ++band)
            {
                const auto at48 = Measurements::bandResponses (amps[a], band, knobs);
                double worstTop = 0.0;

                // 12 to 18 kHz in 250 Hz steps: 25 frequencies.
                for (double hz = 12000.0; hz <= 18000.0; hz += 250.0)
                {
                    // Mean of the two ends in dB at this frequency, the line each in-between
                    // setting is measured against.
                    const auto ends = 0.5 * (Measurements::magnitudeDb (at48.front(), hz) + Measurements::magnitudeDb (at48.back(), hz));

                    // Skips the first and last knob, so only 0.1 to 0.9 are tested.
                    for (size_t k = 1; k + 1 < knobs.size(); ++k)
                    {
                        const auto v = Measurements::magnitudeDb (at48[k], hz) - ends;
                        worstTop = std::abs (v) > std::abs (worstTop) ? v : worstTop;
                    }
                }

                std::cout << "| " << amps[a]->name << " | " << bandNames[band] << " | " << db (worstTop) << " |";

                for (auto r : rates)
                {
                    // The same knob settings captured at rate r; bandResponses scales the length
                    // with the rate, so each response covers the same time.
                    const auto other = Measurements::bandResponses (amps[a], band, knobs, r);
                    double worst = 0.0;

                    for (size_t k = 0; k < knobs.size(); ++k)
                    {
                        // Semitone steps from 50 Hz while at most 10 kHz: 50 times 2 to the n/12
                        // for n from 0 to 91, 92 frequencies.
                        for (double hz = 50.0; hz <= 10000.0; hz *= std::pow (2.0, 1.0 / 12.0))
                        {
                            // Each response is evaluated at the rate it was captured at, so both
                            // terms refer to the same frequency in Hz.
                            const auto v = Measurements::magnitudeDb (other[k], hz, r) - Measurements::magnitudeDb (at48[k], hz);
                            worst = std::abs (v) > std::abs (worst) ? v : worst;
                        }
                    }

                    // Two decimals here, against one in the other columns.
                    std::cout << " " << db (worst, 2) << " |";
                }

                std::cout << std::endl;
            }
        }
    }

    //==============================================================================
    // The tone knobs as a guitarist hears them: the guitar phrase through the
    // whole plug-in (each amp's default preset, with its factory cabinet, the
    // other tone knobs at their middle), the level of each band at the knob's
    // ends against its middle.
    void measureGuitarBands (const std::vector<std::shared_ptr<SoundSettings>>& amps)
    {
        std::cout << "\n## Tone knobs on a played guitar (the guitar phrase through each amp's default preset and cabinet, 48 kHz; "
                  << "the other tone knobs at their middle; level of each band, dB against the knob's middle)\n\n"
                  << "| amp | knob | own band at 0 | own band at 1 | own change 0 to 1 | other bands, worst at either end |\n"
                  << "|---|---|---|---|---|---|\n";

        for (size_t a = 0; a < amps.size(); ++a)
        {
            // Band 0 at 0.5 with the others also at 0.5 leaves all four knobs at their middle, the
            // one reference for every band of this amp.
            const auto middle = Measurements::guitarBandLevels ((int) a, 0, 0.5f);

            for (int band = 0; band < 4; ++band)
            {
                // Each call renders the whole phrase with a new processor, so an amp costs nine
                // renders: the middle plus both ends of four knobs.
                const auto down = Measurements::guitarBandLevels ((int) a, band, 0.0f);
                const auto up = Measurements::guitarBandLevels ((int) a, band, 1.0f);
                double worst = 0.0;
                juce::String worstAt;

                for (int other = 0; other < 4; ++other)
                {
                    if (other == band)
                        continue;

                    // Checks each other band at both ends of the knob, with "0" or "1" labelling
                    // the end in the table.
                    for (const auto& [levels, at] : { std::pair { down, "0" }, std::pair { up, "1" } })
                    {
                        const auto v = levels[(size_t) other] - middle[(size_t) other];

                        if (std::abs (v) > std::abs (worst))
                        {
                            worst = v;
                            worstAt = juce::String (BandLevels::guitarBands[other].name) + " at " + at;
                        }
                    }
                }

                const auto b = (size_t) band;
                // The own change up - down equals the difference of the two columns before it,
                // since both are taken against the same middle.
                std::cout << "| " << amps[a]->name << " | " << BandLevels::guitarBands[band].name << " "
                          << juce::roundToInt (BandLevels::guitarBands[band].lowHz) << "-" << juce::roundToInt (BandLevels::guitarBands[band].highHz)
                          << " Hz | " << db (down[b] - middle[b]) << " | " << db (up[b] - middle[b]) << " | "
                          << juce::String (up[b] - down[b], 1) << " | " << db (worst) << " (" << worstAt << ") |" << std::endl;
            }
        }
    }

    //==============================================================================
    // The same sound at every rate: the guitar phrase through each amp's default preset.
    void measureRates()
    {
        // 48 kHz is included, so its column compares a second render with the reference and shows
        // whether two identical runs agree.
        const std::vector<double> rates { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

        std::cout << "\n## Level at every rate (the guitar phrase through each amp's default preset; RMS, dB against 48 kHz)\n\n| amp | 48 kHz, dBFS |";

        for (auto r : rates)
            std::cout << " " << kilohertz (r) << " |";

        std::cout << "\n|---|---|" << juce::String::repeatedString ("---|", (int) rates.size()) << "\n";

        // Iterates the factory amp names, not the amps vector; the index goes to phraseLevelDb,
        // which selects the amp by that number.
        for (int a = 0; a < (int) std::size (FactoryNames::amps); ++a)
        {
            // Absolute RMS level at 48 kHz; every rate column is printed in dB against it.
            const auto reference = Measurements::phraseLevelDb (a, 48000.0);
            std::cout << "| " << FactoryNames::amps[a].name << " | " << juce::String (reference, 1) << " |";

            for (auto r : rates)
                std::cout << " " << db (Measurements::phraseLevelDb (a, r) - reference, 2) << " |";

            std::cout << std::endl;
        }
    }

    //==============================================================================
    const juce::Colour palette[] = { juce::Colour (0xffe8a33d), juce::Colour (0xff5bc0eb),
                                     juce::Colour (0xff9bc53d), juce::Colour (0xffe55934) };

    void measureCabinets (const std::vector<std::shared_ptr<SoundSettings>>& amps, const juce::File& folder)
    {
        // Every cabinet is measured with the first amp's settings, so the table compares cabinets
        // under one gain.
        std::cout << "\n## Cabinets (cabinet node with the " << amps[0]->name << "'s cabinet gain, 48 kHz; "
                  << "levels relative to the mean over 500 Hz-2 kHz)\n\n"
                  << "| cabinet | level 500 Hz-2 kHz | low resonance | low -3 dB | presence peak | high -3 dB | at 8 kHz |\n"
                  << "|---|---|---|---|---|---|---|\n";

        Plot::Panel panel { "Factory cabinets (cabinet node, 48 kHz)", -50.0, 15.0, {} };

        for (int c = 0; c < (int) std::size (FactoryNames::cabinets); ++c)
        {
            auto r = std::make_shared<Measurements::Response> (Measurements::cabinetResponse (amps[0], c));
            // 25 semitone points from 500 Hz to 2 kHz; every other figure for this cabinet is
            // relative to this mean.
            const auto reference = Measurements::meanDb (*r, 500.0, 2000.0);
            // Captures by reference, so it is used only inside this iteration; the curve stored
            // below copies r and reference instead.
            auto rel = [&] (double hz) { return Measurements::magnitudeDb (*r, hz) - reference; };
            // Quarter-semitone steps: 48 per octave, each a factor of 2 to the 1/48, about 1.0145.
            auto step = [] (double hz, int steps) { return hz * std::pow (2.0, steps / 48.0); };

            double resonanceHz = 50.0, resonanceDb = -100.0;

            // Highest relative level between 50 and 250 Hz; starting at -100 dB lets the first
            // point win.
            for (double hz = 50.0; hz <= 250.0; hz = step (hz, 1))
                if (rel (hz) > resonanceDb)
                    resonanceDb = rel (hz), resonanceHz = hz;

            double lowCorner = resonanceHz;

            // Walks down from the resonance while the next lower quarter-semitone is still within
            // 3 dB of the reference. It stops at or just below 20 Hz, so lowCorner ends at the
            // last point that held.
            while (lowCorner > 20.0 && rel (step (lowCorner, -1)) >= -3.0)
                lowCorner = step (lowCorner, -1);

            double presenceHz = 1500.0, presenceDb = -100.0;

            // The same peak search over 1.5 to 6 kHz finds the presence peak.
            for (double hz = 1500.0; hz <= 6000.0; hz = step (hz, 1))
                if (rel (hz) > presenceDb)
                    presenceDb = rel (hz), presenceHz = hz;

            double highCorner = 20000.0;

            // Walks down from 20 kHz while the level is below -3 dB, so highCorner ends at the
            // first point from the top that reaches -3 dB, or near 2 kHz if none does.
            while (highCorner > 2000.0 && rel (highCorner) < -3.0)
                highCorner = step (highCorner, -1);

            std::cout << "| " << FactoryNames::cabinets[c] << " | " << db (reference) << " dB | "
                      << juce::roundToInt (resonanceHz) << " Hz, " << db (resonanceDb) << " dB | "
                      << juce::roundToInt (lowCorner) << " Hz | " << juce::roundToInt (presenceHz) << " Hz, " << db (presenceDb)
                      << " dB | " << juce::roundToInt (highCorner) << " Hz | " << db (rel (8000.0)) << " dB |" << std::endl;

            // Copies r and reference into the lambda, because rel's references die with this
            // iteration while the panel outlives it.
            panel.curves.push_back ({ FactoryNames::cabinets[c], palette[c], [r, reference] (double hz)
                                      { return Measurements::magnitudeDb (*r, hz) - reference; } });
        }

        Plot::write (folder.getChildFile ("cabinets.png"), "Cabinet magnitude responses, 0 dB = mean over 500 Hz to 2 kHz",
                     { panel }, 1);
    }

    //==============================================================================
    void measureVoicing (const std::vector<std::shared_ptr<SoundSettings>>& amps, const juce::File& folder)
    {
        // Two panels sharing the -18 to 12 dB range, each given one curve per amp in that amp's
        // palette colour.
        Plot::Panel own { "Amp responses (tone stack, amp IR node)", -18.0, 12.0, {} };
        Plot::Panel post { "Post-amp responses at master 1", -18.0, 12.0, {} };

        for (size_t a = 0; a < amps.size(); ++a)
        {
            // Shared pointers keep each response alive inside the curve lambdas after the loop
            // ends.
            auto r = std::make_shared<Measurements::Response> (Measurements::ampIrResponse (amps[a]));
            own.curves.push_back ({ amps[a]->name, palette[a], [r] (double hz) { return Measurements::magnitudeDb (*r, hz); } });
            auto p = std::make_shared<Measurements::Response> (Measurements::postAmpResponse (amps[a]));
            post.curves.push_back ({ amps[a]->name, palette[a], [p] (double hz) { return Measurements::magnitudeDb (*p, hz); } });
        }

        Plot::write (folder.getChildFile ("amp-voicing.png"), "Amp voicing: own and post-amp responses, 48 kHz", { own, post }, 1);
    }

    //==============================================================================
    // The operating point of each active stage: with the cathode feedback on the
    // bias settles where v = rk / rp * (table (v) - vPlus) (vk0 cancels at DC);
    // without it v = -vk0. The small-signal gain is the table's slope there, less
    // the feedback below its low-pass corner.
    void printStages (const std::vector<std::shared_ptr<SoundSettings>>& amps)
    {
        std::cout << "\n## Tube stages (operating point and small-signal gain)\n\n"
                  << "| amp | stage | table | bias V | gain above feedback corner | gain below |\n|---|---|---|---|---|---|\n";

        for (const auto& amp : amps)
        {
            const auto& internal = amp->internalAmpSettings;
            // Index of the last preamp tube, clamped to 0 when the amp has none.
            const auto lastTube = juce::jmax (0, internal.amountOfPreampTubes - 1);

            // One row per preamp tube plus one more pass, i == amountOfPreampTubes, for the power
            // stage, whose settings sit in tubes[4].
            for (int i = 0; i <= internal.amountOfPreampTubes; ++i)
            {
                const auto isPower = i == internal.amountOfPreampTubes;
                const auto& t = internal.tubes[(size_t) (isPower ? 4 : i)];
                // The power stage looks up its own tubeType; the first preamp stage uses the last
                // preamp tube's tubeType, and later preamp stages use table 0.
                const auto table = isPower ? t.tubeType : (i == 0 ? internal.tubes[(size_t) lastTube].tubeType : 0);
                const auto offset = isPower ? -27.01 : 0.0;   // the power stage's fixed grid offset
                // rk / rp is the feedback ratio only when lowPassFbk is positive; a ratio of 0
                // stands for no cathode feedback and skips the solve.
                const auto ratio = t.lowPassFbk > 0.0 ? t.rk / t.rp : 0.0;
                auto curve = [&] (double v) { return TubeTable::lookup (table, v); };

                // Without feedback the bias is offset - vk0: -vk0 for a preamp stage and -27.01 -
                // vk0 for the power stage.
                double v = offset - t.vk0;

                if (ratio > 0.0)
                {
                    // Bisection for the bias on -60 to 60 V. Where mid - offset - ratio *
                    // (table(mid) - vPlus) is positive, the root lies lower and hi moves down;
                    // otherwise lo moves up. 100 halvings shrink the 120 V bracket far below
                    // double precision.
                    double lo = -60.0, hi = 60.0;

                    for (int step = 0; step < 100; ++step)
                    {
                        const auto mid = 0.5 * (lo + hi);
                        (mid - offset - ratio * (curve (mid) - t.vPlus) > 0.0 ? hi : lo) = mid;
                    }

                    v = 0.5 * (lo + hi);
                }

                // Central difference over 0.01 V on each side, taken as falling minus rising, so a
                // table that drops as v rises gives a positive gain.
                const auto slope = (curve (v - 0.01) - curve (v + 0.01)) / 0.02;
                // The gain below the feedback corner is slope / (1 + ratio * slope); with ratio 0
                // it equals the gain above.
                std::cout << "| " << amp->name << " | " << (isPower ? juce::String ("power") : juce::String (i)) << " | " << table
                          << " | " << juce::String (v, 2) << " | " << juce::String (slope, 1) << " | "
                          << juce::String (slope / (1.0 + ratio * slope), 1) << " |" << std::endl;
            }
        }
    }

    //==============================================================================
    // explore: one amp and preset with changed values, for voicing by ear and eye:
    //   soundcheck <folder> explore <amp> <preset> key=value ...
    // keys: inputType, pellorDrive, pellorPresence, tubes (amountOfPreampTubes),
    // mm0 to mm4 (master multipliers), outMin, outMax, inMin, inMax,
    // t<i>.<vPlus|rk|vk0|rp|lowPassFbk|tubeType> and p.<parameter id> (0 to 1).
    void explore (int amp, int preset, const juce::StringArray& changes)
    {
        // presetLevel runs this after loading the preset and before preparing the processor, so
        // these changes override the preset for the whole measurement.
        const auto level = Measurements::presetLevel (amp, preset, [&changes] (SoundSettings& s, juce::AudioProcessorValueTreeState& state)
        {
            auto& internal = s.internalAmpSettings;

            for (const auto& change : changes)
            {
                // Splits at the first "=": "rk=1.5" gives key "rk" and value 1.5, and a value that
                // is not a number reads as 0.
                const auto key = change.upToFirstOccurrenceOf ("=", false, false);
                const auto value = change.fromFirstOccurrenceOf ("=", false, false).getDoubleValue();

                // Keys are matched in this order and an unknown key changes nothing. "tubes" stays
                // ahead of the startsWith ("t") branch, which would otherwise take it as a tube
                // field.
                if (key == "inputType")           internal.inputType = (int) value;
                else if (key == "pellorDrive")    internal.pellorDrive = (float) value;
                else if (key == "pellorPresence") internal.pellorPresence = (float) value;
                else if (key == "tubes")          internal.amountOfPreampTubes = (int) value;
                else if (key == "mm0")            internal.masterMultiplierOff = (float) value;
                else if (key == "mm1")            internal.masterMultiplier025 = (float) value;
                else if (key == "mm2")            internal.masterMultiplier050 = (float) value;
                else if (key == "mm3")            internal.masterMultiplier075 = (float) value;
                else if (key == "mm4")            internal.masterMultiplier100 = (float) value;
                else if (key == "outMin")         s.MaxMinSettings[1].min = (float) value;
                else if (key == "outMax")         s.MaxMinSettings[1].max = (float) value;
                else if (key == "inMin")          s.MaxMinSettings[2].min = (float) value;
                else if (key == "inMax")          s.MaxMinSettings[2].max = (float) value;
                else if (key.startsWith ("p."))
                {
                    // The id after "p." names a parameter. An unknown id returns null and is
                    // skipped, and the value is the parameter's normalised 0 to 1 setting.
                    if (auto* p = state.getParameter (key.substring (2)))
                        p->setValueNotifyingHost ((float) value);
                }
                else if (key.startsWith ("t"))
                {
                    // Only the one character after "t" is the tube index, so "t4.rk" addresses
                    // tubes[4], the power stage in printStages.
                    auto& t = internal.tubes[(size_t) key.substring (1, 2).getIntValue()];
                    // The field is everything after the first ".", so "t2.vPlus" sets vPlus.
                    const auto field = key.fromFirstOccurrenceOf (".", false, false);

                    if (field == "vPlus")           t.vPlus = value;
                    else if (field == "rk")         t.rk = value;
                    else if (field == "vk0")        t.vk0 = value;
                    else if (field == "rp")         t.rp = value;
                    else if (field == "lowPassFbk") t.lowPassFbk = value;
                    else if (field == "tubeType")   t.tubeType = (int) value;
                }
            }
        });

        // The row names the amp by its index and puts the joined changes in the preset column.
        printLevel ("amp " + juce::String (amp), changes.joinIntoString (" "), level);
    }
}

int main (int argc, char* argv[])
{
    // The processor reads user presets from the home folder: give it an empty one.
    const auto home = juce::File::createTempFile ("soundcheck-home");
    // createTempFile only names a fresh path in the temporary folder; the directory is made here
    // so the empty home exists.
    home.createDirectory();
    // Both variables are set before JUCE starts and before factoryAmps builds the first processor,
    // so anything a processor reads from the home folder comes from the empty one.
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    // Keeps JUCE initialised until main returns; every processor and node is built inside this
    // scope.
    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative folder argument is resolved against the working directory; without one, the
    // build-defined VANTOR_SOUNDCHECK_PLOT_DIR is used.
    const auto folder = argc > 1 ? juce::File::getCurrentWorkingDirectory().getChildFile (argv[1])
                                 : juce::File (VANTOR_SOUNDCHECK_PLOT_DIR);
    folder.createDirectory();

    // The amp catalogue shared by every section below, read from one processor.
    const auto amps = Measurements::factoryAmps();
    // The second argument picks one section by name; "all" runs every section except explore.
    const juce::String what = argc > 2 ? argv[2] : "all";

    // explore needs an amp index and a preset index in argv[3] and argv[4], with the key=value
    // changes from argv[5] on. With fewer arguments nothing is measured and only the plot folder
    // is printed.
    if (what == "explore" && argc > 4)
    {
        juce::StringArray changes;

        for (int i = 5; i < argc; ++i)
            changes.add (argv[i]);

        // getIntValue reads text that is not a number as 0.
        explore (juce::String (argv[3]).getIntValue(), juce::String (argv[4]).getIntValue(), changes);
    }

    // Sections run and print in this order, each at most once; a name that matches none prints
    // only the final line.
    if (what == "all" || what == "stages")    printStages (amps);
    if (what == "all" || what == "cabinets")  measureCabinets (amps, folder);
    if (what == "all" || what == "voicing")   measureVoicing (amps, folder);
    if (what == "all" || what == "bands")     measureBands (amps, folder);
    if (what == "all" || what == "bandtops")  checkBandTops (amps);
    if (what == "all" || what == "guitar")    measureGuitarBands (amps);
    if (what == "all" || what == "rates")     measureRates();
    if (what == "all" || what == "levels")    printLevels (amps);

    std::cout << "\nplots in " << folder.getFullPathName() << std::endl;
    // Removes the temporary home folder and everything in it before exiting.
    home.deleteRecursively();
    return 0;
}
