// The port checks: the device, its access, the processes that hold it, brltty, ModemManager
// and the USB latency timer, each read from the files of a system root.
#include "PortDoctor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <sstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#ifdef __unix__
#include <pwd.h>
#endif

namespace oktu::doctor {

namespace fs = std::filesystem;

namespace {

// Files of /proc and /sys are small; a rules file or /etc/group is not allowed to be huge.
constexpr std::size_t kMaxFileBytes = 4 << 20;
constexpr int kMaxLinkHops = 16;
// A programming waits for this many page answers.
constexpr long kPageAnswers = 4096;

// Chips of USB serial adapters, recognised even when no driver holds them (brltty took them).
constexpr std::array<std::string_view, 12> kSerialChips = {
    "0403:6001", "0403:6010", "0403:6011", "0403:6014", "0403:6015", "1a86:7523",
    "1a86:5523", "1a86:55d4", "10c4:ea60", "10c4:ea70", "067b:2303", "067b:23a3",
};

// Where lock files of serial ports are kept, the usual places first.
constexpr std::array<std::string_view, 6> kLockFolders = {
    "/var/lock", "/run/lock", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp",
};

// Earlier folders override files of the same name in later ones.
constexpr std::array<std::string_view, 4> kRulesFolders = {
    "/etc/udev/rules.d",
    "/run/udev/rules.d",
    "/usr/lib/udev/rules.d",
    "/lib/udev/rules.d",
};

constexpr std::array<std::string_view, 4> kBrlttyPrograms = {
    "/usr/bin/brltty",
    "/bin/brltty",
    "/usr/sbin/brltty",
    "/sbin/brltty",
};

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string out;
    auto value = values.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' &&
            value != values.end()) {
            out += *value++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string Join(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty())
            out += separator;
        out += item;
    }
    return out;
}

std::string Lower(std::string s) {
    std::ranges::transform(s, s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

template <typename T> std::optional<T> Number(std::string_view s) {
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return value;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::ranges::all_of(s, [](unsigned char c) { return std::isdigit(c); });
}

// The system's files below its root.
struct Tree {
    fs::path root;
    fs::path operator()(std::string_view absolute) const {
        return root / fs::path(absolute).relative_path();
    }
};

// A regular file's text (procfs and sysfs files count as regular); nothing for a FIFO, a
// device, a folder or a file that cannot be read.
std::optional<std::string> ReadText(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    while (text.size() < kMaxFileBytes && in.read(buffer, sizeof buffer).gcount() > 0)
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    return text;
}

std::string ReadLine(const fs::path& path) {
    const auto text = ReadText(path);
    return text ? Trim(text->substr(0, text->find('\n'))) : std::string();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string LinkTarget(const fs::path& path) {
    std::error_code error;
    const fs::path target = fs::read_symlink(path, error);
    return error ? std::string() : target.string();
}

// The path as the kernel names an open file in /proc/*/fd: every link followed inside the tree
// (/dev/serial/by-id/..., a linked folder), "." and ".." taken away. A link that names its own
// path stands for the file there: a test's tree borrows a real device so.
std::string Canonical(const Tree& tree, const std::string& path) {
    fs::path done = "/";
    std::vector<std::string> left; // the parts still to walk, the next one last
    const auto push = [&left](const fs::path& p) {
        std::vector<std::string> parts;
        for (const fs::path& part : p.relative_path())
            parts.push_back(part.string());
        left.insert(left.end(), parts.rbegin(), parts.rend());
    };
    push(path);
    int hops = 0;
    while (!left.empty()) {
        const std::string part = std::move(left.back());
        left.pop_back();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            done = done.parent_path();
            continue;
        }
        const fs::path next = done / part;
        std::error_code error;
        if (hops < kMaxLinkHops && fs::is_symlink(tree(next.string()), error)) {
            const fs::path target = fs::read_symlink(tree(next.string()), error);
            const fs::path whole = target.is_absolute() ? target : done / target;
            if (!error && whole.lexically_normal() != next) {
                ++hops;
                if (target.is_absolute())
                    done = "/";
                push(target);
                continue;
            }
        }
        done = next;
    }
    return done.string();
}

std::string Name(const std::string& path) {
    return fs::path(path).filename().string();
}

// The index of /dev/pts/N.
std::optional<int> PtyIndex(const std::string& device) {
    constexpr std::string_view kPts = "/dev/pts/";
    if (!device.starts_with(kPts))
        return std::nullopt;
    return Number<int>(std::string_view(device).substr(kPts.size()));
}

// The device path the serial layer opens for a port name: a path as it is (relative to the
// working folder when it starts with "./" or "../"), a bare name under /dev.
std::string PortPath(const std::string& port) {
    if (port.starts_with('/'))
        return port;
    if (port.starts_with("./") || port.starts_with("../")) {
        std::error_code error;
        const fs::path absolute = fs::absolute(port, error);
        return error ? port : absolute.lexically_normal().string();
    }
    return "/dev/" + port;
}

// Whether the device is a terminal, the only kind a serial port can be set up on: a
// pseudo-terminal, or a device the kernel lists as a tty. A regular file counts only under /dev,
// where a test's tree stands it for a device; /dev itself holds none.
bool IsTerminal(const Tree& tree, const std::string& device, const struct stat& info) {
    if (PtyIndex(device))
        return S_ISCHR(info.st_mode) || S_ISREG(info.st_mode);
    std::error_code error;
    const bool listed = fs::exists(tree("/sys/class/tty") / Name(device), error);
    if (S_ISREG(info.st_mode))
        return device.starts_with("/dev/") && listed;
    if (!S_ISCHR(info.st_mode))
        return false;
    // Under another name (a node made by hand), the device numbers still name its class.
    const std::string numbers =
        std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev));
    const fs::path subsystem =
        fs::read_symlink(tree("/sys/dev/char") / numbers / "subsystem", error);
    return listed || (!error && subsystem.filename() == "tty");
}

// ---- Users and groups ---------------------------------------------------------------------

struct Accounts {
    struct Group {
        std::string name;
        unsigned gid = 0;
        std::vector<std::string> members;
    };
    std::vector<Group> groups;
    std::vector<std::pair<std::string, unsigned>> users;          // name, uid
    std::vector<std::pair<std::string, unsigned>> primaryGroupOf; // name, gid

    static std::vector<std::string> Fields(const std::string& line, char separator) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = line.find(separator, start);
            fields.push_back(line.substr(start, end - start));
            if (end == std::string::npos)
                return fields;
            start = end + 1;
        }
    }

    explicit Accounts(const Tree& tree) {
        for (const std::string& line : Lines(ReadText(tree("/etc/group")).value_or(""))) {
            const auto f = Fields(line, ':');
            const auto gid = f.size() >= 3 ? Number<unsigned>(f[2]) : std::nullopt;
            if (!gid)
                continue;
            Group g{f[0], *gid, {}};
            if (f.size() >= 4 && !f[3].empty())
                g.members = Fields(f[3], ',');
            groups.push_back(std::move(g));
        }
        for (const std::string& line : Lines(ReadText(tree("/etc/passwd")).value_or(""))) {
            const auto f = Fields(line, ':');
            const auto uid = f.size() >= 4 ? Number<unsigned>(f[2]) : std::nullopt;
            const auto gid = f.size() >= 4 ? Number<unsigned>(f[3]) : std::nullopt;
            if (!uid || !gid)
                continue;
            users.emplace_back(f[0], *uid);
            primaryGroupOf.emplace_back(f[0], *gid);
        }
    }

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

// ---- Processes ----------------------------------------------------------------------------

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

bool IsPtyMaster(const std::string& target) {
    return target == "/dev/ptmx" || target == "/dev/pts/ptmx";
}

// The tty-index line of a master's fdinfo: which terminal it serves.
std::optional<int> ServedIndex(const fs::path& fdinfo) {
    constexpr std::string_view kKey = "tty-index:";
    for (const std::string& line : Lines(ReadText(fdinfo).value_or(""))) {
        if (line.starts_with(kKey))
            return Number<int>(Trim(std::string_view(line).substr(kKey.size())));
    }
    return std::nullopt;
}

// Every process, and for a device (empty: none) who holds it and who serves it.
ProcessTable ScanProcesses(const Tree& tree, const std::string& device) {
    ProcessTable table;
    const std::optional<int> ptyIndex = PtyIndex(device);
    std::error_code error;
    for (fs::directory_iterator it(tree("/proc"), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        const auto pid = AllDigits(name) ? Number<int>(name) : std::nullopt;
        if (!pid)
            continue;
        Process p;
        p.pid = *pid;
        p.comm = ReadLine(it->path() / "comm");
        struct stat info {};
        if (::stat(it->path().c_str(), &info) == 0)
            p.uid = info.st_uid;
        if (!device.empty()) {
            std::error_code fdError;
            fs::directory_iterator fds(it->path() / "fd", fdError);
            if (fdError) {
                if (fdError != std::errc::no_such_file_or_directory)
                    ++table.hidden;
            }
            for (fs::directory_iterator fdEnd; !fdError && fds != fdEnd; fds.increment(fdError)) {
                const std::string target = LinkTarget(fds->path());
                if (target == device) {
                    p.holds = true;
                } else if (ptyIndex && IsPtyMaster(target) &&
                           ServedIndex(it->path() / "fdinfo" / fds->path().filename()) ==
                               ptyIndex) {
                    p.serves = true;
                }
            }
        }
        table.processes.push_back(std::move(p));
    }
    std::ranges::sort(table.processes, {}, &Process::pid);
    return table;
}

// ---- USB adapters and ports ---------------------------------------------------------------

struct Adapter {
    fs::path usbDir; // the USB device's folder in sysfs
    std::string vendor, product, maker, name, driver;
    std::string tty; // empty: no port, no driver made one

    std::string Ids() const { return vendor + ":" + product; }
    std::string Description() const {
        std::string out = Ids();
        for (const std::string* part : {&maker, &name}) {
            if (!part->empty())
                out += " " + *part;
        }
        if (!driver.empty())
            out += std::string(text::kListSeparator) + Fill(text::kDriver, {driver});
        out += std::string(text::kListSeparator) + (tty.empty() ? std::string(text::kNoPort) : tty);
        return out;
    }
};

void ReadUsbIds(const fs::path& dir, Adapter& a) {
    a.usbDir = dir;
    a.vendor = Lower(ReadLine(dir / "idVendor"));
    a.product = Lower(ReadLine(dir / "idProduct"));
    a.maker = ReadLine(dir / "manufacturer");
    a.name = ReadLine(dir / "product");
}

std::string DriverOf(const fs::path& device) {
    std::error_code error;
    const fs::path driver = fs::canonical(device / "driver", error);
    return error ? std::string() : driver.filename().string();
}

// The USB device behind a tty, from its sysfs folder upwards.
std::optional<Adapter> UsbAdapterOf(const Tree& tree, const std::string& tty) {
    std::error_code error;
    const fs::path device = tree("/sys/class/tty") / tty / "device";
    const fs::path real = fs::canonical(device, error);
    if (error)
        return std::nullopt;
    const fs::path sys = fs::weakly_canonical(tree("/sys"), error);
    for (fs::path dir = real; !error && dir.has_relative_path() && dir != sys;
         dir = dir.parent_path()) {
        if (fs::exists(dir / "idVendor", error)) {
            Adapter a;
            ReadUsbIds(dir, a);
            a.driver = DriverOf(device);
            a.tty = tty;
            return a;
        }
        if (dir.parent_path() == dir)
            break;
    }
    return std::nullopt;
}

std::vector<std::string> SysTtys(const Tree& tree) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(tree("/sys/class/tty"), error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

// The serial ports with hardware behind them; a serial8250 slot with no UART says type 0.
std::vector<std::string> ExistingPorts(const Tree& tree) {
    std::vector<std::string> ports;
    for (const std::string& tty : SysTtys(tree)) {
        std::error_code error;
        const fs::path sys = tree("/sys/class/tty") / tty;
        if (!fs::exists(sys / "device", error) || ReadLine(sys / "type") == "0" ||
            !fs::exists(tree("/dev") / tty, error)) {
            continue;
        }
        ports.push_back("/dev/" + tty);
    }
    return ports;
}

// The USB serial adapters plugged in: those with a port, and known chips that have none.
std::vector<Adapter> PluggedAdapters(const Tree& tree) {
    std::vector<Adapter> adapters;
    for (const std::string& tty : SysTtys(tree)) {
        if (auto a = UsbAdapterOf(tree, tty))
            adapters.push_back(std::move(*a));
    }
    std::error_code error;
    for (fs::directory_iterator it(tree("/sys/bus/usb/devices"), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code e;
        const fs::path dir = fs::canonical(it->path(), e);
        if (e || !fs::exists(dir / "idVendor", e))
            continue;
        Adapter a;
        ReadUsbIds(dir, a);
        if (std::ranges::find(kSerialChips, a.Ids()) == kSerialChips.end() ||
            std::ranges::find(adapters, dir, &Adapter::usbDir) != adapters.end()) {
            continue;
        }
        // Its interfaces (1-1:1.0) name the driver that holds it, if any.
        for (fs::directory_iterator sub(dir, e), subEnd; !e && sub != subEnd; sub.increment(e)) {
            if (sub->path().filename().string().find(':') != std::string::npos &&
                a.driver.empty()) {
                a.driver = DriverOf(sub->path());
            }
        }
        adapters.push_back(std::move(a));
    }
    return adapters;
}

std::string AdapterList(const std::vector<Adapter>& adapters) {
    std::vector<std::string> items;
    for (const Adapter& a : adapters)
        items.push_back(a.Description());
    return items.empty() ? std::string(text::kNone) : Join(items, text::kAdapterSeparator);
}

// ---- udev rules ---------------------------------------------------------------------------

struct RulesFile {
    std::string path;               // as the user would look for it
    std::vector<std::string> lines; // lower case, blanks removed, comments left out
};

std::vector<RulesFile> LoadRules(const Tree& tree) {
    std::vector<RulesFile> files;
    std::set<std::string> seen;
    for (std::string_view folder : kRulesFolders) {
        std::error_code error;
        std::vector<fs::path> entries;
        for (fs::directory_iterator it(tree(folder), error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(it->path());
        }
        std::ranges::sort(entries);
        for (const fs::path& entry : entries) {
            const std::string name = entry.filename().string();
            if (!name.ends_with(".rules") || !seen.insert(name).second)
                continue;
            // A link to /dev/null masks the file of that name in the later folders.
            if (LinkTarget(entry) == "/dev/null")
                continue;
            RulesFile file{std::string(folder) + "/" + name, {}};
            for (std::string line : Lines(ReadText(entry).value_or(""))) {
                std::erase_if(line, [](unsigned char c) { return std::isspace(c); });
                if (!line.empty() && line.front() != '#')
                    file.lines.push_back(Lower(std::move(line)));
            }
            files.push_back(std::move(file));
        }
    }
    return files;
}

std::string WithoutLeadingZeros(const std::string& hex) {
    const auto first = hex.find_first_not_of('0');
    return first == std::string::npos ? "0" : hex.substr(first);
}

// A rule line that names the adapter: by its attributes, or by the PRODUCT value
// ("403/6001/600": hex without leading zeros).
bool NamesAdapter(const std::string& line, const Adapter& a) {
    const bool byAttributes = line.find("idvendor}==\"" + a.vendor + "\"") != std::string::npos &&
                              line.find("idproduct}==\"" + a.product + "\"") != std::string::npos;
    const std::string product =
        "product}==\"" + WithoutLeadingZeros(a.vendor) + "/" + WithoutLeadingZeros(a.product) + "/";
    return byAttributes || line.find(product) != std::string::npos;
}

// The first rules file with a line that names the adapter and, when given, holds `also`.
const RulesFile* RuleFor(const std::vector<RulesFile>& rules, const Adapter& a,
                         std::string_view fileNamePart, std::string_view also) {
    for (const RulesFile& file : rules) {
        if (Lower(Name(file.path)).find(fileNamePart) == std::string::npos)
            continue;
        for (const std::string& line : file.lines) {
            if (NamesAdapter(line, a) && line.find(also) != std::string::npos)
                return &file;
        }
    }
    return nullptr;
}

// ---- The checks ---------------------------------------------------------------------------

struct Context {
    const SystemView& system;
    Tree tree;
    Accounts accounts;
    ProcessTable processes;
    std::vector<RulesFile> rules;
    std::vector<Finding> findings;

    std::string Sudo(bool needed = true) const {
        return needed && system.identity.uid != 0 ? std::string(text::kSudo) : std::string();
    }
    void Add(Verdict verdict, std::string_view check, std::string what, std::string fix = {},
             std::string command = {}) {
        findings.push_back({verdict, check, std::move(what), std::move(fix), std::move(command)});
    }
};

std::string ModeText(mode_t mode) {
    std::string text = S_ISCHR(mode)    ? "c"
                       : S_ISDIR(mode)  ? "d"
                       : S_ISBLK(mode)  ? "b"
                       : S_ISFIFO(mode) ? "p"
                       : S_ISSOCK(mode) ? "s"
                                        : "-";
    constexpr std::array<mode_t, 9> kBits = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                             S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    for (std::size_t i = 0; i < kBits.size(); ++i)
        text += (mode & kBits[i]) != 0 ? "rwx"[i % 3] : '-';
    return text;
}

// Read and write access to the device; true when the user has it.
bool CheckAccess(Context& c, const std::string& device, const std::string& tty, bool pty) {
    struct stat info {};
    if (::stat(c.tree(device).c_str(), &info) != 0)
        return false;
    const Identity& me = c.system.identity;
    const std::string mode = ModeText(info.st_mode);
    const std::string owner = c.accounts.UserName(info.st_uid);
    const std::string group = c.accounts.GroupName(info.st_gid);
    const bool inGroup =
        info.st_gid == me.gid || std::ranges::find(me.groups, info.st_gid) != me.groups.end();
    const auto rw = [&](mode_t r, mode_t w) { return (info.st_mode & r) && (info.st_mode & w); };
    const bool allowed = me.uid == 0 || (info.st_uid == me.uid ? rw(S_IRUSR, S_IWUSR)
                                         : inGroup             ? rw(S_IRGRP, S_IWGRP)
                                                               : rw(S_IROTH, S_IWOTH));
    if (allowed) {
        c.Add(Verdict::Ok, text::kCheckAccess,
              Fill(text::kAccessOk, {me.user, device, mode, owner, group}));
        return true;
    }
    // The group would let the user in: only the membership is missing.
    if (info.st_uid != me.uid && !inGroup && info.st_gid != 0 && rw(S_IRGRP, S_IWGRP)) {
        if (c.accounts.Listed(me.user, info.st_gid)) {
            c.Add(Verdict::Fail, text::kCheckAccess,
                  Fill(text::kAccessGroupNotActive, {me.user, group, device, mode, owner, group}),
                  std::string(text::kAccessGroupNotActiveFix),
                  Fill(text::kAccessGroupNotActiveCommand, {group}));
        } else {
            c.Add(Verdict::Fail, text::kCheckAccess,
                  Fill(text::kAccessNotInGroup, {me.user, device, mode, owner, group, group}),
                  Fill(text::kAccessNotInGroupFix, {me.user, group}),
                  Fill(text::kAccessNotInGroupCommand, {c.Sudo(), group, me.user}));
        }
        return false;
    }
    if (pty) {
        c.Add(Verdict::Fail, text::kCheckAccess,
              Fill(text::kAccessDenied, {me.user, device, mode, owner, group}),
              Fill(text::kAccessDeniedPtyFix, {me.user}));
    } else {
        c.Add(Verdict::Fail, text::kCheckAccess,
              Fill(text::kAccessDenied, {me.user, device, mode, owner, group}),
              Fill(text::kAccessDeniedFix, {me.user}),
              Fill(text::kAccessDeniedCommand, {tty, c.Sudo(), c.Sudo(), c.Sudo(), me.user}));
    }
    return false;
}

// The lock file's process number: decimal text, padded or not, on the first line.
std::optional<int> LockPid(const fs::path& file) {
    return Number<int>(ReadLine(file));
}

// The names a lock file may carry: the port as given and the device it leads to.
std::vector<std::string> LockNames(const std::string& path, const std::string& device) {
    std::vector<std::string> names;
    for (const std::string& p : {path, device}) {
        std::string name = p.starts_with("/dev/") ? p.substr(5) : p;
        std::ranges::replace(name, '/', '_');
        name = "LCK.." + name;
        if (std::ranges::find(names, name) == names.end())
            names.push_back(name);
    }
    return names;
}

void CheckHolders(Context& c, const std::string& path, const std::string& device) {
    const Identity& me = c.system.identity;
    struct Holder {
        int pid;
        std::string lock;
    };
    std::vector<Holder> holders;
    for (const Process& p : c.processes.processes) {
        if (p.holds && !p.serves)
            holders.push_back({p.pid, {}});
    }

    std::set<fs::path> lockFolders;
    for (std::string_view folder : kLockFolders) {
        std::error_code error;
        const fs::path real = fs::weakly_canonical(c.tree(folder), error);
        if (error || !lockFolders.insert(real).second)
            continue;
        for (const std::string& name : LockNames(path, device)) {
            const fs::path file = c.tree(folder) / name;
            const std::string shown = std::string(folder) + "/" + name;
            const auto pid = LockPid(file);
            if (!pid)
                continue;
            const Process* p = c.processes.Find(*pid);
            if (p == nullptr) {
                // The serial layer removes a stale lock itself when it may: in the sticky lock
                // folder, only its owner (or root) may.
                struct stat info {};
                const bool mine = ::stat(file.c_str(), &info) == 0 && info.st_uid == me.uid;
                c.Add(mine || me.uid == 0 ? Verdict::Warn : Verdict::Fail, text::kCheckHolders,
                      Fill(text::kStaleLock, {shown, std::to_string(*pid)}),
                      std::string(text::kStaleLockFix),
                      Fill(text::kStaleLockCommand, {c.Sudo(!mine), shown}));
                continue;
            }
            if (p->serves)
                continue;
            // The lock file is named only when it alone shows the holder (whose open files
            // this user may not look at).
            if (std::ranges::find(holders, *pid, &Holder::pid) == holders.end())
                holders.push_back({*pid, shown});
        }
    }

    if (holders.empty()) {
        std::string what = c.processes.hidden > 0 ? Fill(text::kHoldersNoneSeen, {me.user, device})
                                                  : Fill(text::kHoldersNone, {device});
        for (const Process& p : c.processes.processes) {
            if (p.serves) {
                what += Fill(text::kHoldersServed, {std::to_string(p.pid), p.comm});
                break;
            }
        }
        c.Add(Verdict::Ok, text::kCheckHolders, what + ".");
        return;
    }
    std::vector<std::string> items;
    std::vector<std::string> pids;
    bool othersOwn = false;
    for (const Holder& h : holders) {
        const Process* p = c.processes.Find(h.pid);
        std::string details = p != nullptr ? p->comm : std::string();
        if (!h.lock.empty()) {
            details += (details.empty() ? "" : std::string(text::kListSeparator)) +
                       Fill(text::kHolderLock, {h.lock});
        }
        const std::string pid = std::to_string(h.pid);
        items.push_back(details.empty() ? Fill(text::kHolder, {pid})
                                        : Fill(text::kHolderNamed, {pid, details}));
        pids.push_back(pid);
        othersOwn = othersOwn || p == nullptr || p->uid != me.uid;
    }
    c.Add(Verdict::Fail, text::kCheckHolders,
          Fill(text::kHoldersBusy, {device, Join(items, text::kListSeparator)}),
          std::string(text::kHoldersBusyFix),
          Fill(text::kHoldersBusyCommand, {c.Sudo(othersOwn), Join(pids, " ")}));
}

bool BrlttyInstalled(const Context& c) {
    for (const RulesFile& file : c.rules) {
        if (Lower(Name(file.path)).find("brltty") != std::string::npos)
            return true;
    }
    return std::ranges::any_of(kBrlttyPrograms, [&](std::string_view program) {
        std::error_code error;
        return fs::exists(c.tree(program), error);
    });
}

// brltty for the given adapters (those of the port, or those left without one).
void CheckBrltty(Context& c, const std::vector<Adapter>& adapters) {
    for (const Adapter& a : adapters) {
        if (const RulesFile* rule = RuleFor(c.rules, a, "brltty", "")) {
            c.Add(Verdict::Fail, text::kCheckBrltty,
                  Fill(text::kBrlttyClaims, {a.Ids(), rule->path}),
                  std::string(text::kBrlttyClaimsFix), Fill(text::kBrlttyCommand, {c.Sudo()}));
            return;
        }
    }
    if (const Process* p = c.processes.Named("brltty")) {
        c.Add(Verdict::Warn, text::kCheckBrltty,
              Fill(text::kBrlttyRunning, {std::to_string(p->pid)}),
              std::string(text::kBrlttyRunningFix), Fill(text::kBrlttyCommand, {c.Sudo()}));
    } else if (!BrlttyInstalled(c)) {
        c.Add(Verdict::Ok, text::kCheckBrltty, std::string(text::kBrlttyNotInstalled));
    } else if (!adapters.empty()) {
        std::vector<std::string> ids;
        for (const Adapter& a : adapters)
            ids.push_back(a.Ids());
        c.Add(Verdict::Ok, text::kCheckBrltty,
              Fill(text::kBrlttyNoClaim, {Join(ids, text::kListSeparator)}));
    }
}

void CheckModemManager(Context& c, const Adapter& a, const std::string& device) {
    const Process* p = c.processes.Named("ModemManager");
    if (p == nullptr) {
        c.Add(Verdict::Ok, text::kCheckModemManager, std::string(text::kModemManagerNotRunning));
    } else if (const RulesFile* rule = RuleFor(c.rules, a, "", "id_mm_device_ignore}=\"1\"")) {
        c.Add(Verdict::Ok, text::kCheckModemManager,
              Fill(text::kModemManagerIgnores, {a.Ids(), rule->path}));
    } else {
        c.Add(Verdict::Warn, text::kCheckModemManager,
              Fill(text::kModemManagerProbes, {std::to_string(p->pid), device}),
              std::string(text::kModemManagerFix),
              Fill(text::kModemManagerCommand, {a.vendor, a.product, c.Sudo()}));
    }
}

void CheckLatency(Context& c, const std::string& tty, bool access) {
    const auto ms =
        Number<long>(ReadLine(c.tree("/sys/bus/usb-serial/devices") / tty / "latency_timer"));
    if (!ms)
        return;
    const std::string value = std::to_string(*ms);
    if (*ms <= 1) {
        c.Add(Verdict::Ok, text::kCheckLatency, Fill(text::kLatencyLow, {value}));
    } else if (access) {
        // The backend asks for low-latency mode at every opening; the driver then waits 1 ms.
        c.Add(Verdict::Ok, text::kCheckLatency, Fill(text::kLatencyMended, {value}));
    } else {
        c.Add(Verdict::Warn, text::kCheckLatency,
              Fill(text::kLatencyHigh, {value, std::to_string(*ms * kPageAnswers / 1000)}),
              std::string(text::kLatencyHighFix), Fill(text::kLatencyHighCommand, {c.Sudo(), tty}));
    }
}

std::vector<Adapter> WithoutPort(std::vector<Adapter> adapters) {
    std::erase_if(adapters, [](const Adapter& a) { return !a.tty.empty(); });
    return adapters;
}

} // namespace

SystemView RealSystem() {
    SystemView system;
#ifdef __unix__
    Identity& me = system.identity;
    me.uid = ::geteuid();
    me.gid = ::getegid();
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> groups(static_cast<std::size_t>(count));
        const int got = ::getgroups(count, groups.data());
        for (int i = 0; i < got; ++i)
            me.groups.push_back(groups[static_cast<std::size_t>(i)]);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(me.uid, &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr) {
        me.user = found->pw_name;
    } else {
        me.user = std::to_string(me.uid);
    }
#endif
    return system;
}

std::vector<Finding> DiagnosePort(const SystemView& system, const std::string& port) {
    Tree tree{system.root};
    const std::string path = PortPath(port);
    const std::string device = Canonical(tree, path);
    Context c{system, tree, Accounts(tree), {}, LoadRules(tree), {}};

    std::error_code error;
    const fs::file_status status = fs::status(tree(device), error);
    if (!fs::exists(status)) {
        c.processes = ScanProcesses(tree, {});
        const std::vector<std::string> ports = ExistingPorts(tree);
        const std::vector<Adapter> adapters = PluggedAdapters(tree);
        c.Add(Verdict::Fail, text::kCheckDevice,
              Fill(text::kDeviceMissing,
                   {path, ports.empty() ? text::kNone : Join(ports, text::kListSeparator),
                    AdapterList(adapters)}),
              std::string(text::kDeviceMissingFix), std::string(text::kListAdaptersCommand));
        // An adapter without a port is the likely one, and brltty the likely taker.
        if (const auto stranded = WithoutPort(adapters); !stranded.empty())
            CheckBrltty(c, stranded);
        return c.findings;
    }
    // A regular file passes: fake trees are made of them, and /dev holds none.
    const std::string_view kind = fs::is_directory(status)    ? text::kFolder
                                  : fs::is_fifo(status)       ? text::kFifo
                                  : fs::is_socket(status)     ? text::kSocket
                                  : fs::is_block_file(status) ? text::kBlockDevice
                                                              : std::string_view();
    if (!kind.empty()) {
        c.Add(Verdict::Fail, text::kCheckDevice, Fill(text::kNotADevice, {path, kind}),
              std::string(text::kNotADeviceFix));
        return c.findings;
    }

    struct stat info {};
    if (::stat(tree(device).c_str(), &info) == 0 && !IsTerminal(tree, device, info)) {
        c.Add(Verdict::Ok, text::kCheckDevice,
              device != path ? Fill(text::kDeviceExistsAs, {path, device})
                             : Fill(text::kDeviceExists, {path}));
        c.Add(Verdict::Fail, text::kCheckTerminal,
              Fill(text::kNotATerminal,
                   {device, S_ISREG(info.st_mode) ? text::kRegularFile : text::kCharacterDevice}),
              std::string(text::kNotATerminalFix));
        return c.findings;
    }

    c.processes = ScanProcesses(tree, device);
    const bool pty = PtyIndex(device).has_value();
    const std::string tty = Name(device);
    const std::optional<Adapter> adapter = pty ? std::nullopt : UsbAdapterOf(tree, tty);
    std::vector<std::string> details;
    if (device != path)
        details.push_back(device);
    if (pty)
        details.emplace_back(text::kPseudoTerminal);
    if (adapter) {
        details.push_back(Fill(text::kUsb, {adapter->Ids()}) +
                          (adapter->maker.empty() ? "" : " " + adapter->maker) +
                          (adapter->name.empty() ? "" : " " + adapter->name));
        if (!adapter->driver.empty())
            details.push_back(Fill(text::kDriver, {adapter->driver}));
    }
    c.Add(Verdict::Ok, text::kCheckDevice,
          details.empty()
              ? Fill(text::kDeviceExists, {path})
              : Fill(text::kDeviceExistsAs, {path, Join(details, text::kListSeparator)}));

    const bool access = CheckAccess(c, device, tty, pty);
    CheckHolders(c, path, device);
    if (adapter) {
        CheckBrltty(c, {*adapter});
        CheckModemManager(c, *adapter, device);
        CheckLatency(c, tty, access);
    }
    return c.findings;
}

std::vector<Finding> DiagnoseNoPorts(const SystemView& system) {
    Tree tree{system.root};
    Context c{system, tree, Accounts(tree), ScanProcesses(tree, {}), LoadRules(tree), {}};
    const std::vector<Adapter> adapters = PluggedAdapters(tree);
    c.Add(Verdict::Fail, text::kCheckPorts, Fill(text::kNoPorts, {AdapterList(adapters)}),
          std::string(text::kNoPortsFix), std::string(text::kListAdaptersCommand));
    if (const auto stranded = WithoutPort(adapters); !stranded.empty())
        CheckBrltty(c, stranded);
    return c.findings;
}

std::string_view VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Ok:
        return text::kOk;
    case Verdict::Warn:
        return text::kWarn;
    case Verdict::Fail:
        return text::kFail;
    }
    return text::kFail;
}

std::string FindingLine(const Finding& f) {
    std::string line(VerdictName(f.verdict));
    line.resize(text::kWarn.size(), ' ');
    line += " ";
    line += f.check;
    line += ": ";
    line += f.text;
    if (!f.fix.empty()) {
        line += text::kFixLead;
        line += f.fix;
        if (f.command.empty()) {
            line += ".";
        } else {
            line += text::kRunLead;
            line += f.command;
            line += ")";
        }
    }
    return line;
}

bool AnyFailure(const std::vector<Finding>& findings) {
    return std::ranges::any_of(findings,
                               [](const Finding& f) { return f.verdict == Verdict::Fail; });
}

std::string FailureLines(const std::string& port) {
    if constexpr (!kAvailable) {
        return {};
    }
    try {
        std::vector<std::string> lines;
        for (const Finding& f : DiagnosePort(RealSystem(), port)) {
            if (f.verdict == Verdict::Fail)
                lines.push_back(FindingLine(f));
        }
        return Join(lines, "\n");
    } catch (...) {
        return {};
    }
}

std::string ExplainOpenFailure(const std::string& message, const std::string& port) {
    const std::string guidance = FailureLines(port);
    return guidance.empty() ? message : message + "\n" + guidance;
}

} // namespace oktu::doctor
