// The jobs of oktu-cli; each returns the program's exit code (0 done, 1 failed).
#pragma once

#include "Arguments.h"

namespace oktu::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// A sound or image file that could not be opened: why, when known, then the window's message.
void RefuseInput(const QString& path);

int RunBuild(const Options& options);
int RunInfo(const Options& options);
// ports, and ports --watch (PortsJob.cpp).
int RunPorts(const Options& options);
// program, read and verify over the serial port.
int RunModuleJob(const Options& options);

} // namespace oktu::cli
