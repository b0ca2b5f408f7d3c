// How large the jump is where the module leaves one place of its sound for another: the one
// place where the drive model asks the seam measure of the sound room.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace oktu::drive {

// The jump from the tail that ends at sample `tailEnd` (its last sample played is tailEnd - 1)
// into the head that starts at `headStart`, on the seam measure's scale (0 seamless, about 1 as
// unlike as two unrelated stretches; graded by sound::GradeSeam). 0 when the head is where the
// tail ends: the sound runs on. nullopt when the measure cannot judge the pair (the two places
// closer than its window, or the sound empty).
std::optional<double> JumpMeasure(std::span<const std::uint8_t> sound, std::int64_t tailEnd,
                                  std::int64_t headStart);

} // namespace oktu::drive
