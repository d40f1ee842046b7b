#include "CabinetModel.h"

#include "processor/model/FactoryNames.h"

#include <cmath>
#include <iterator>

namespace CabinetModel
{
namespace
{
    using Type = IrDesign::Section::Type;
    constexpr double pi = 3.14159265358979323846;

    // Delays below come from path lengths at 343 m/s: 1 ms is 34.3 cm.
    const Cabinet cabinets[] = {
        // Ashby 1x12 Open: a 12-inch driver in a combo with an open back.
        { 85.0, 0.9,     // free-air resonance: no box to stiffen the cone
          { { 0.95, -0.55, 700.0 },   // rear wave round the 33 cm of cabinet, inverted: the dipole's bass loss and comb
            { 2.9, -0.12, 1500.0 } }, // the rear wave back from a wall 30 cm behind the amp
          0.0,           // one driver
          5500.0,
          { { Type::peak, 1800, 0.9, 2.0 },   // the paper cone's presence rise
            { Type::peak, 3200, 1.8, 3.5 },
            { Type::peak, 5400, 5.0, 4.0 },   // break-up: first bending mode of the cone
            { Type::peak, 6300, 6.0, -7.0 },  // cone and surround out of phase
            { Type::peak, 7200, 5.0, 3.0 },   // second bending mode
            { Type::peak, 5000, 1.0, 2.0 } }, // dynamic microphone's presence lift
          5800.0, 0 },

        // Marlow 2x12: two 12-inch drivers in a closed box 26 cm deep.
        { 105.0, 1.0,    // the trapped air raises the resonance and its Q
          { { 1.52, 0.18, 900.0 },    // rear wave off the back panel (2 x 26 cm), through the lining
            { 0.87, 0.12, 3000.0 } }, // the second driver, 30 cm further from the microphone, beaming less treble
          1.5,           // two cones moving together couple at low frequencies
          5000.0,
          { { Type::peak, 330, 4.0, 1.5 },    // standing wave across the 52 cm box
            { Type::peak, 2600, 1.0, 4.0 },   // presence rise
            { Type::peak, 4000, 2.0, 2.0 },
            { Type::peak, 5200, 5.0, 3.0 },   // break-up
            { Type::peak, 6100, 6.0, -6.0 },
            { Type::peak, 6800, 5.0, 2.0 },
            { Type::peak, 5500, 1.0, 2.0 } }, // microphone
          5500.0, 0 },

        // Thorne 4x12: four 12-inch drivers in a large closed box 35 cm deep.
        { 90.0, 1.35,    // big sealed volume with a stiff, high-Q resonance: the thump
          { { 2.04, 0.22, 700.0 },    // back panel (2 x 35 cm)
            { 0.88, 0.18, 2500.0 },   // the two neighbouring drivers, 30 cm further away
            { 1.30, 0.07, 2500.0 } }, // the diagonal driver, 45 cm further away
          3.0,           // four cones coupling at low frequencies
          4500.0,        // heavier voice coil
          { { Type::peak, 250, 5.0, 2.0 },    // standing wave across the 70 cm box
            { Type::peak, 480, 3.0, -3.0 },   // low-mid scoop where the rear wave cancels
            { Type::peak, 2000, 1.2, 3.0 },   // presence rise
            { Type::peak, 3300, 1.6, 4.0 },
            { Type::peak, 4700, 5.0, 3.0 },   // break-up
            { Type::peak, 5400, 6.0, -8.0 },
            { Type::peak, 6100, 5.0, 2.0 },
            { Type::peak, 5000, 1.0, 1.5 } }, // microphone
          4600.0, 1556 },

        // Brook 4x10: four 10-inch drivers in a closed box 28 cm deep.
        { 115.0, 1.1,    // smaller cones: a higher, tighter resonance
          { { 1.63, 0.20, 1000.0 },   // back panel (2 x 28 cm)
            { 0.75, 0.16, 3500.0 },   // the two neighbours, 26 cm further away
            { 1.10, 0.06, 3000.0 } }, // the diagonal one, 38 cm further away
          2.5,
          6000.0,        // lighter voice coil
          { { Type::peak, 300, 4.0, 1.5 },    // standing wave across the 60 cm box
            { Type::peak, 2400, 1.0, 2.0 },   // presence rise
            { Type::peak, 3800, 1.4, 4.5 },
            { Type::peak, 6200, 5.0, 3.5 },   // break-up of the smaller, stiffer cone comes later
            { Type::peak, 7000, 6.0, -7.0 },
            { Type::peak, 7800, 5.0, 2.5 },
            { Type::peak, 6000, 1.0, 2.0 } }, // microphone
          7200.0, 0 },
    };

    static_assert (std::size (cabinets) == std::size (FactoryNames::cabinets));
}

const Cabinet& factoryCabinet (int index)
{
    return cabinets[index];
}

IrDesign::Complex response (const Cabinet& cabinet, double hz)
{
    using IrDesign::Complex;

    // The driver's resonance: below it the cone's excursion no longer makes sound.
    auto h = IrDesign::response ({ Type::highPass, cabinet.resonanceHz, cabinet.resonanceQ }, hz);

    // Direct sound plus the delayed arrivals.
    Complex sum (1.0, 0.0);

    for (const auto& e : cabinet.echoes)
    {
        auto echo = e.gain * std::polar (1.0, -2.0 * pi * hz * e.delayMs * 0.001);

        if (e.lowPassHz > 0.0)
            echo *= IrDesign::response ({ Type::lowPass1, e.lowPassHz }, hz);

        sum += echo;
    }

    h *= sum;
    h *= IrDesign::response ({ Type::lowShelf, 200.0, 0.7071, cabinet.couplingDb }, hz);
    h *= IrDesign::response ({ Type::lowPass1, cabinet.voiceCoilHz }, hz);
    h *= IrDesign::response (cabinet.cone, hz);

    // Above the break-up region the cone radiates almost nothing (fourth order).
    h *= IrDesign::response ({ Type::lowPass, cabinet.rollOffHz, 0.5412 }, hz);
    h *= IrDesign::response ({ Type::lowPass, cabinet.rollOffHz, 1.3066 }, hz);
    return h;
}
}
