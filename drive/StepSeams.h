// The jumps the speed's changes make at the end of the playing loop, graded before anything
// plays: which of them a listener will hear.
#pragma once

#include "Engine.h"
#include "ModuleSound.h"

#include <vector>

namespace oktu::drive {

// A step down by one band, from #k+1 to #k, leaves the end of #k+1 for the start of #k (a step up
// runs on into the next track: no jump); the stop from idle leaves the end of #2 for the stop
// track. Each as the switch it makes at the loop's end (its sample 0), graded by the same
// measure: the steps down from #3 to #2 up to #17 to #16, then idle to the stop.
std::vector<Switch> LoopEndSteps(const ModuleSound& module);

} // namespace oktu::drive
