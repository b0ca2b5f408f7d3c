// The signals that ask the program to end politely: Ctrl-C, and what a terminal or a system sends.
// A job stops on them, a save holds them until its file is whole, a temporary folder goes with
// them.
#pragma once

#include <array>
#include <csignal>

namespace oktu {

inline constexpr std::array<int, 3> kStopSignals = {SIGINT, SIGTERM, SIGHUP};

} // namespace oktu
