# Precompiled JUCE headers for the project's own sources: each of them would
# otherwise parse the same large module headers again.
set(VANTOR_PCH_HEADERS
    <juce_audio_utils/juce_audio_utils.h>
    <juce_cryptography/juce_cryptography.h>
    <juce_dsp/juce_dsp.h>
    <juce_gui_extra/juce_gui_extra.h>)

function(vantor_use_pch target)
    target_precompile_headers(${target} PRIVATE ${VANTOR_PCH_HEADERS} ${ARGN})
endfunction()
