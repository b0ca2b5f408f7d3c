// oktu-cli doctor: why a serial port does not work, port by port.
#pragma once

#include "Arguments.h"

namespace oktu::cli {

namespace text {
inline constexpr char kNothingToCheck[] =
    "doctor: nothing to check on this system; the checks read Linux's /dev, /sys and /proc.";
inline constexpr char kFindingIndent[] = "  ";
} // namespace text

// Checks options.port, or every port the system lists (with OKTU_EXTRA_PORTS); 0 when no check
// failed, 1 otherwise.
int RunDoctor(const Options& options);

} // namespace oktu::cli
