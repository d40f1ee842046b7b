#pragma once

// Names of the factory data compiled into the program. The resource generator
// writes the embedded files under these names and the program looks them up by
// them, so both sides include this one header.
namespace FactoryNames
{
    struct FactoryAmp
    {
        const char* name;           // shown in the amp box; ".vndx" file and user-preset file are named after it
        const char* postAmpIrFile;  // embedded impulse response the post-amp equaliser uses for this amp
    };

    // Catalogue order: this is the order of the amp list.
    inline constexpr FactoryAmp amps[] = {
        { "Kestrel 50",  "kstrlPost0" },
        { "Heron Clean", "heronPost1" },
        { "Rook Crunch", "rookcPost2" },
        { "Raven Lead",  "ravenPost3" },
    };

    // Factory cabinets in menu order: display name; the embedded file is name + ".wav".
    inline constexpr const char* cabinets[] = {
        "Ashby 1x12 Open",
        "Marlow 2x12",
        "Thorne 4x12",
        "Brook 4x10",
    };

    inline constexpr const char* delayIrFile = "vantor_delay_lofi_ir_10ms.wav";
}
