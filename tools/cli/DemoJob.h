// The demo command of oktu-cli: the program's own engine sound written for scripts and trials.
#pragma once

#include "Arguments.h"

namespace oktu::cli {

// demo OUT.wav [--labels OUT.txt] [--set DIR] [--force]
int RunDemo(const Options& options);

} // namespace oktu::cli
