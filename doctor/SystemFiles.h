// What the port checks read from a system root (the real "/" or a test's tree): its accounts,
// processes, USB adapters, serial ports and udev rules, and the paths of its devices.
#pragma once

#include "PortDoctor.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace oktu::doctor {

namespace fs = std::filesystem;

// The pattern, in the user's language, with each {} replaced by the next value.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);
std::string Join(const std::vector<std::string>& items, std::string_view separator);
std::string Lower(std::string s);
// The whole text as a number; nothing for anything else.
template <typename T> std::optional<T> Number(std::string_view s) {
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return value;
}

// The system's files below its root.
struct Tree {
    fs::path root;
    fs::path operator()(std::string_view absolute) const {
        return root / fs::path(absolute).relative_path();
    }
};

// The first line of a regular file, trimmed; empty when it cannot be read.
std::string ReadLine(const fs::path& path);
// The last part of a path.
std::string Name(const std::string& path);
// The index of /dev/pts/N.
std::optional<int> PtyIndex(const std::string& device);
// The device path the serial layer opens for a port name: a path as it is (relative to the
// working folder when it starts with "./" or "../"), a bare name under /dev.
std::string PortPath(const std::string& port);
// The path as the kernel names an open file in /proc/*/fd: every link followed inside the tree,
// "." and ".." taken away.
std::string Canonical(const Tree& tree, const std::string& path);
// Whether the device (info: its stat) is a terminal, the only kind a serial port can be set up
// on; a device counts as one when the tree has no sysfs to tell.
bool IsTerminal(const Tree& tree, const std::string& device, const struct stat& info);

struct Accounts {
    struct Group {
        std::string name;
        unsigned gid = 0;
        std::vector<std::string> members;
    };
    std::vector<Group> groups;
    std::vector<std::pair<std::string, unsigned>> users;          // name, uid
    std::vector<std::pair<std::string, unsigned>> primaryGroupOf; // name, gid

    // Read from the tree's /etc/group and /etc/passwd.
    explicit Accounts(const Tree& tree);

    std::string GroupName(unsigned gid) const {
        const auto g = std::ranges::find(groups, gid, &Group::gid);
        return g != groups.end() ? g->name : std::to_string(gid);
    }
    std::string UserName(unsigned uid) const {
        const auto u = std::ranges::find(users, uid, &std::pair<std::string, unsigned>::second);
        return u != users.end() ? u->first : std::to_string(uid);
    }
    // /etc/group (or /etc/passwd) gives the user this group, whatever the session has.
    bool Listed(const std::string& user, unsigned gid) const {
        const auto g = std::ranges::find(groups, gid, &Group::gid);
        if (g != groups.end() && std::ranges::find(g->members, user) != g->members.end())
            return true;
        return std::ranges::find(primaryGroupOf, std::pair(user, gid)) != primaryGroupOf.end();
    }
};

struct Process {
    int pid = 0;
    unsigned uid = 0;
    std::string comm;
    bool holds = false;  // has the device open
    bool serves = false; // holds the master side of the pseudo-terminal
};

struct ProcessTable {
    std::vector<Process> processes;
    int hidden = 0; // processes whose open files this user may not look at

    const Process* Find(int pid) const {
        const auto p = std::ranges::find(processes, pid, &Process::pid);
        return p != processes.end() ? &*p : nullptr;
    }
    const Process* Named(std::string_view comm) const {
        const auto p = std::ranges::find(processes, comm, &Process::comm);
        return p != processes.end() ? &*p : nullptr;
    }
};

// Every process, and for a device (empty: none) who holds it and who serves it.
ProcessTable ScanProcesses(const Tree& tree, const std::string& device);

struct Adapter {
    fs::path usbDir; // the USB device's folder in sysfs
    std::string vendor, product, maker, name, driver;
    std::string tty; // empty: no port, no driver made one

    std::string Ids() const { return vendor + ":" + product; }
    // "0403:6001 FTDI FT232R USB UART, driver ftdi_sio, ttyUSB0"
    std::string Description() const;
};

// The USB device behind a tty, from its sysfs folder upwards.
std::optional<Adapter> UsbAdapterOf(const Tree& tree, const std::string& tty);
// The serial ports with hardware behind them.
std::vector<std::string> ExistingPorts(const Tree& tree);
// The USB serial adapters plugged in: those with a port, and known chips that have none.
std::vector<Adapter> PluggedAdapters(const Tree& tree);
// The adapters' descriptions, or "none".
std::string AdapterList(const std::vector<Adapter>& adapters);

struct RulesFile {
    std::string path;               // as the user would look for it
    std::vector<std::string> lines; // lower case, blanks removed, comments left out
};

// The rules files of the udev folders, the earlier folders overriding later ones.
std::vector<RulesFile> LoadRules(const Tree& tree);
// The first rules file with a line that names the adapter and, when given, holds `also`.
const RulesFile* RuleFor(const std::vector<RulesFile>& rules, const Adapter& a,
                         std::string_view fileNamePart, std::string_view also);

} // namespace oktu::doctor
