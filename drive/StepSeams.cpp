// The loop-end steps of a module, graded by the switch seams' measure.
#include "StepSeams.h"

#include "SwitchSeam.h"

namespace oktu::drive {

namespace {

// Pairs the end of one track with the start of another to describe a switch that has not been
// played, in the same Switch type the engine reports, so that both can be graded alike.
Switch LoopEndSwitch(const ModuleSound& module, int from, int to) {
    const Span& out = module.tracks[static_cast<std::size_t>(from)];
    const Span& in = module.tracks[static_cast<std::size_t>(to)];
    Switch s;
    s.from = from;
    s.to = to;
    s.tailEnd = out.end;
    s.headStart = in.begin;
    s.join = s.tailEnd == s.headStart ? SwitchJoin::RunsOn : SwitchJoin::Jump;
    s.measure = SwitchMeasure(module.sound, out.begin, out.end, in.begin, in.end);
    return s;
}

} // namespace

std::vector<Switch> LoopEndSteps(const ModuleSound& module) {
    std::vector<Switch> steps;
    // k runs from 2 to 16, giving 15 steps down; the stop makes the list 16 long.
    for (int k = kIdle; k < kFullSpeed; ++k) {
        steps.push_back(LoopEndSwitch(module, k + 1, k));
    }
    steps.push_back(LoopEndSwitch(module, kIdle, kStopTrack));
    return steps;
}

} // namespace oktu::drive
