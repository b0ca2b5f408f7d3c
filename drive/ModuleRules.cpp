// The rules of OKTU's model that are functions: the throttle's bands, the next running track and
// the parameters' samples.
#include "ModuleRules.h"

#include "SoundImage.h"

#include <algorithm>
#include <cmath>

namespace oktu::drive {

int ThrottleTrack(double percent) {
    if (!(percent > 0.0)) {
        return kIdle; // NaN included
    }
    const double band = std::floor(percent * kThrottleBands / 100.0);
    return kIdle + static_cast<int>(std::min(band, double{kThrottleBands - 1}));
}

int NextRunningTrack(int /*playing*/, int selected) {
    return selected;
}

std::int64_t MillisecondsToSamples(std::int64_t milliseconds) {
    return milliseconds * kModuleRate / 1000;
}

} // namespace oktu::drive
