// The measure of a switch's jump: the seam measure's predictor fitted on the track the jump
// leaves and the track it lands in, judging the head's first samples as played after the tail.
#include "SwitchSeam.h"

#include "SeamMeasure.h"

namespace oktu::drive {

double SwitchMeasure(std::span<const std::uint8_t> sound, std::int64_t tailFrom,
                     std::int64_t tailEnd, std::int64_t headStart, std::int64_t headTo) {
    if (tailEnd == headStart) {
        return 0.0;
    }
    return sound::JumpMeasure(sound, tailFrom, tailEnd, headStart, headTo);
}

} // namespace oktu::drive
