#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Replaces the parameter state with a tree and leaves every parameter at
    exactly the value the tree gives it (its default where the tree has none),
    telling the host of each one that had to move.

    JUCE's own replaceState writes a parameter only when the tree's value
    differs from JUCE's copy of it. A switch a host left between its steps (0.3
    already counts as off), or a parameter a host set without notifying, then
    keeps the host's value, and the host reads back something the state does
    not hold. Parameters already at their value are not touched, so a plain
    restore notifies nothing extra.

    It takes no lock of its own. */
void replaceParameterState (juce::AudioProcessorValueTreeState& state, const juce::ValueTree& tree);
