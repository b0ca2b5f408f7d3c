// The seam of a made running track, by the loop seams' measure.
#include "SpeedStepSeam.h"

#include "SeamMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace oktu::sound {

double StreamLoopSeam(std::span<const float> stream, std::size_t start, std::size_t end,
                      double gain) {
    // The module plays only the loop: its last samples run into its first, so nothing around it
    // in the recording takes part.
    std::vector<std::uint8_t> bytes(end - start);
    for (std::size_t n = start; n < end; ++n) {
        const double level = std::floor(static_cast<double>(stream[n]) * gain * 128.0 + 128.5);
        bytes[n - start] = static_cast<std::uint8_t>(std::clamp(level, 0.0, 255.0));
    }
    return SeamMeasure(bytes, 0, bytes.size());
}

} // namespace oktu::sound
