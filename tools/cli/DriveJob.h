// oktu-cli drive: the image played by the model of the module along a throttle course.
#pragma once

#include "Arguments.h"

namespace oktu::cli {

// drive IMAGE.bin --throttle T:P,... [--stop-at S] [--gun-at S] [--switch RULE] [--length S]
// -o RUN.wav [--json]
int RunDrive(const Options& options);

} // namespace oktu::cli
