// The jump measure of a switch, through the loop seam measure: a loop of [head, tail) jumps from
// the tail's end into the head, the very jump of a switch.
#include "SwitchSeam.h"

#include "LoopSeams.h"

#include <algorithm>

namespace oktu::drive {

std::optional<double> JumpMeasure(std::span<const std::uint8_t> sound, std::int64_t tailEnd,
                                  std::int64_t headStart) {
    if (tailEnd == headStart) {
        return 0.0;
    }
    // The loop measure compares what follows each of the two places with what precedes it, which
    // reads the same both ways round; a jump forward is measured as the loop between the two. The
    // level it scales by is that of the sound between them.
    const std::int64_t start = std::min(tailEnd, headStart);
    const std::int64_t end = std::max(tailEnd, headStart);
    if (sound::SeamProblem(sound, 0, start, end)) {
        return std::nullopt;
    }
    return sound::SeamMeasure(sound, static_cast<std::size_t>(start),
                              static_cast<std::size_t>(end));
}

} // namespace oktu::drive
