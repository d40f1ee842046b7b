/*
 * String IDs that tie each parameter to its value: the layout registers parameters under them, and
 * the processor and graph builder look values up by them. Each ID is both the key in saved states
 * and presets and the name passed to getRawParameterValue. A string here must match the one in the
 * layout, or the lookup finds no parameter.
 */
#pragma once

// Every parameter ID of the plug-in. Saved states and presets store values
// under exactly these strings, so they never change. "depth" and "bright" name
// no parameter.
namespace ParameterIds
{
    static constexpr const char* input = "input";
    static constexpr const char* fx = "fx";
    static constexpr const char* drive = "drive";
    static constexpr const char* bass = "bass";
    static constexpr const char* middle = "middle";
    // The treble knob is stored under "trebble", and existing saved states hold its value under
    // that spelling. Changing the string would leave treble at its default on every old state.
    static constexpr const char* treble = "trebble";
    static constexpr const char* presence = "presence";
    static constexpr const char* master = "master";
    static constexpr const char* depth = "depth";
    static constexpr const char* bright = "bright";
    static constexpr const char* output = "output";
    static constexpr const char* leftRightInputSwitch = "leftRightInputSwitch";
    // The effect IDs use an effects_ prefix plus a section tag; the names hosts display come from
    // the layout, not from these strings.
    static constexpr const char* odDrive = "effects_od_drive";
    static constexpr const char* odTone = "effects_od_tone";
    static constexpr const char* odLevel = "effects_od_level";
    static constexpr const char* odOn = "effects_od_on";
    static constexpr const char* ngOn = "effects_ng_on";
    static constexpr const char* ngThreshold = "effects_ng_threshold";
    static constexpr const char* reverbOn = "effects_reverb_on";
    static constexpr const char* reverbTime = "effects_reverb_time";
    static constexpr const char* reverbTone = "effects_reverb_tone";
    static constexpr const char* reverbMix = "effects_reverb_mix";
    static constexpr const char* delayOn = "effects_dly_on";
    static constexpr const char* delayTime = "effects_dly_time";
    static constexpr const char* delayFeedback = "effects_dly_fb";
    static constexpr const char* delayMix = "effects_dly_mix";
}
