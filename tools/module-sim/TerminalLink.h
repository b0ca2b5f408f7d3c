// The stable path that --link gives the simulator's terminal: a symbolic link made at start and
// taken away at exit.
#pragma once

#include <string>

namespace oktu::sim {

// Makes path a symbolic link to terminal. Nothing that stands at path is replaced, except a
// link left by an earlier simulator that was killed: a link into /dev/pts/ whose terminal is
// gone. The link is removed at exit (a return from main, std::exit, or a stop signal that ends
// the serving loop), and only while it is still the link made here. Returns "" when made, else
// why not.
std::string MakeTerminalLink(const std::string& path, const std::string& terminal);

} // namespace oktu::sim
