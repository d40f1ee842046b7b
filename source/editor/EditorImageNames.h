#pragma once

// Resource names of the images the editor draws. Knob frames are named at run
// time from a prefix and the frame number.
namespace EditorImageNames
{
    inline constexpr const char* switchUp = "orrin_3way_up_png";
    inline constexpr const char* switchDown = "orrin_3way_down_png";
    inline constexpr const char* channelLeft = "CHANNELLEFT_png";
    inline constexpr const char* channelRight = "CHANNELRIGHT_png";
    inline constexpr const char* ledOn = "pedalledon_png";
    inline constexpr const char* pedalBoard = "_2020_4_pedals_png";
    inline constexpr const char* font = "WorkSansRegular_ttf";

    inline constexpr const char* ampKnobPrefix = "orrin_knob_00";
    inline constexpr const char* pedalKnobPrefix = "PEDALKNOB00";
}
