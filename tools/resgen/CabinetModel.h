#pragma once

#include "IrDesign.h"

#include <vector>

// A close-miked guitar speaker cabinet as a frequency response built from its
// physics:
// - the driver's low resonance in its box (a closed box stiffens the cone and
//   raises the resonance and its Q; an open back leaves the free-air one);
// - for an open back, the cone's rear wave that wraps round the cabinet and
//   meets the front one out of phase (a dipole: less low end and a comb), and
//   its reflection from the wall behind the amp;
// - for a closed back, the rear wave reflected by the inner back panel and
//   radiated again through the cone (a weak comb, damped at high frequencies
//   by the lining) and the box's own standing waves;
// - the other drivers of the cabinet, heard at the microphone later and weaker
//   than the one it faces, and their mutual coupling at low frequencies;
// - the voice coil's inductance, the presence rise of the paper cone, and its
//   break-up above 5 kHz: narrow resonances and notches on a steep roll-off;
// - the microphone's presence lift.
// Every part is a causal response (analogue sections and delays), so the
// impulse response decays the way the modelled resonances ring.
namespace CabinetModel
{
    struct Echo
    {
        double delayMs;
        double gain;        // relative to the direct sound (negative: inverted)
        double lowPassHz;   // first-order damping of the echo; 0 for none
    };

    struct Cabinet
    {
        double resonanceHz;               // driver resonance in this box
        double resonanceQ;
        std::vector<Echo> echoes;         // rear wave, back panel, room wall, other drivers
        double couplingDb;                // low-frequency gain of several drivers moving together
        double voiceCoilHz;               // inductance corner
        std::vector<IrDesign::Section> cone; // presence rise, box modes, break-up resonances and notches, mic
        double rollOffHz;                 // where the cone stops radiating (fourth order)
        size_t extraMetadataBytes;        // a reserved chunk after the INFO list, 0 for none
    };

    const Cabinet& factoryCabinet (int index);

    IrDesign::Complex response (const Cabinet& cabinet, double hz);
}
