#pragma once

#include "engine/dsp/OversampledEngine.h"

/** Base of the tube amplifier engine: the oversampling block procedure of
    OversampledEngine under the name the amplifier code uses. */
class PellorAudioProcessor : public OversampledEngine
{
};
