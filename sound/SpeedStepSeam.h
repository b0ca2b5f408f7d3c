// How a loop cut from a longer stream is judged: the one place where made running tracks meet
// the seam measure of the loop seams.
#pragma once

#include <cstddef>
#include <span>

namespace oktu::sound {

// The seam measure (as SeamMeasure grades it) of the loop [start, end) of stream, a recording
// played at a track's speed at the module's rate (full scale ±1.0), brought to the module's
// 8-bit steps with gain. Only the loop takes part: its tail running into its head, as the module
// plays it. end - start must be at least a seam window (kSeamWindow) and end at most the
// stream's size.
double StreamLoopSeam(std::span<const float> stream, std::size_t start, std::size_t end,
                      double gain);

} // namespace oktu::sound
