#include "engine/effects/ts9.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The overdrive runs its chain pipelined over a block; a block must give bit
// for bit what the same samples give one at a time.
TEST (OverdriveEngine, ABlockGivesWhatItsSamplesGiveOneAtATime)
{
    const auto setUp = [] (ts9& e)
    {
        e.setSampleRate (48000);
        e.setNumChannels (1);
        e.prepare();
        e.gain = 60.0;
        e.cutoff = 9000.0;
        e.tone = 0.3;
        e.level = 0.07;
        e.driveCurve = 0.4;
        e.updateDriveLowPass();
    };

    ts9 blocks, single;
    setUp (blocks);
    setUp (single);

    for (const auto blockSize : { 128, 1, 3, 500 })
    {
        std::vector<double> data ((size_t) blockSize);

        for (int i = 0; i < blockSize; ++i)
            data[(size_t) i] = i < 10 ? 0.0 : 0.6 * std::sin (0.03 * i) + 0.1 * std::sin (0.9 * i);

        auto expected = data;

        for (auto& v : expected)
            single.process (&v, 1);

        blocks.process (data.data(), blockSize);

        for (size_t i = 0; i < data.size(); ++i)
            ASSERT_EQ (data[i], expected[i]) << "block size " << blockSize << ", sample " << i;
    }
}
