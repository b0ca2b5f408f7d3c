// How large the jump is where the module leaves one track for another: the one place where the
// drive model asks the sound room's seam measure.
#pragma once

#include <cstdint>
#include <span>

namespace oktu::drive {

// The jump of a switch: the outgoing track played [tailFrom, tailEnd) and is left at tailEnd (its
// last sample played is tailEnd - 1); the incoming track [headStart, headTo) starts at headStart.
// On the seam measure's scale (graded by sound::GradeSeam); 0 when the head is where the tail
// ends: the sound runs on, no jump at all.
double SwitchMeasure(std::span<const std::uint8_t> sound, std::int64_t tailFrom,
                     std::int64_t tailEnd, std::int64_t headStart, std::int64_t headTo);

} // namespace oktu::drive
