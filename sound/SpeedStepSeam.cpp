// The seam of a made running track, by the loop seams' measure.
#include "SpeedStepSeam.h"

#include "LoopSeams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace oktu::sound {

double StreamLoopSeam(std::span<const float> stream, std::size_t start, std::size_t end,
                      double gain) {
    // The measure reads a window on each side of the seam: the samples before the start and
    // after the end that the recording holds.
    const std::size_t from = start - std::min(start, kSeamWindow);
    const std::size_t to = std::min(stream.size(), end + kSeamWindow);
    std::vector<std::uint8_t> bytes(to - from);
    for (std::size_t n = from; n < to; ++n) {
        const double level = std::floor(static_cast<double>(stream[n]) * gain * 128.0 + 128.5);
        bytes[n - from] = static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
    }
    return SeamMeasure(bytes, start - from, end - from);
}

} // namespace oktu::sound
