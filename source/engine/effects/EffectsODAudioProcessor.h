#pragma once

#include "engine/dsp/OversampledEngine.h"

namespace Effects_OD
{
    /** Base of the overdrive engine: the same block procedure as the tube
        amplifier's base (the overdrive keeps the factor at 1). */
    class AudioProcessor : public OversampledEngine
    {
    };
}
