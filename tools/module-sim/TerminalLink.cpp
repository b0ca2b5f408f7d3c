// The --link symbolic link of the simulator's terminal: made without replacing what is not
// ours, removed at exit.
#include "TerminalLink.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace oktu::sim {

namespace {

constexpr std::string_view kTerminalFolder = "/dev/pts/";

// What the atexit handler removes; set once, when the link has been made.
std::string madePath;
std::string madeTarget;

// The target of the link at path; "" when path is no link.
std::string LinkTarget(const std::string& path) {
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) {
        return {};
    }
    target.resize(static_cast<std::size_t>(n));
    return target;
}

// A link of an earlier simulator that ended without removing it: into /dev/pts/, to a
// terminal that is gone, or that is now this simulator's own (terminal numbers are reused). A
// live terminal may be someone's: such a link stays.
bool IsStaleTerminalLink(const std::string& path, const std::string& terminal) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return false;
    }
    const std::string target = LinkTarget(path);
    struct stat targetInfo {};
    return target.starts_with(kTerminalFolder) &&
           (target == terminal || (::stat(target.c_str(), &targetInfo) != 0 && errno == ENOENT));
}

void RemoveMadeLink() {
    // Something else may stand there by now (a user replaced it): only our own link goes.
    if (!madePath.empty() && LinkTarget(madePath) == madeTarget) {
        ::unlink(madePath.c_str());
    }
}

} // namespace

std::string MakeTerminalLink(const std::string& path, const std::string& terminal) {
    if (path.empty()) {
        return "the path is empty";
    }
    if (::symlink(terminal.c_str(), path.c_str()) != 0) {
        if (errno != EEXIST) {
            return std::strerror(errno);
        }
        if (!IsStaleTerminalLink(path, terminal)) {
            return "it exists and is not a link left by an earlier simulator; not replaced";
        }
        // Unlink, then make: should anything appear in between, symlink refuses to replace it.
        if (::unlink(path.c_str()) != 0 || ::symlink(terminal.c_str(), path.c_str()) != 0) {
            return std::strerror(errno);
        }
    }
    madePath = path;
    madeTarget = terminal;
    std::atexit(RemoveMadeLink);
    return {};
}

} // namespace oktu::sim
