// How a loop cut from a longer stream is judged: the one place where made running tracks meet
// the seam measure of the loop seams.
#pragma once

#include <cstddef>
#include <span>

namespace oktu::sound {

// The seam measure (as SeamMeasure grades it) of the loop [start, end) of stream, a recording
// played at a track's speed at the module's rate (full scale ±1.0), brought to the module's
// 8-bit steps with gain. What surrounds the loop in the stream is what the recording held there:
// the sound that a seamless loop would continue into. end - start must be at least a seam
// window (kSeamWindow) and end at most the stream's size.
double StreamLoopSeam(std::span<const float> stream, std::size_t start, std::size_t end,
                      double gain);

} // namespace oktu::sound
