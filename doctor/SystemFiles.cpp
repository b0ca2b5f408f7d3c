// Reading a system root for the port checks: its accounts, processes, USB adapters, serial
// ports and udev rules, and the paths of its devices.
#include "SystemFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/sysmacros.h>

namespace oktu::doctor {

namespace {

// Files of /proc and /sys are small; a rules file or /etc/group is not allowed to be huge.
constexpr std::size_t kMaxFileBytes = 4 << 20;
constexpr int kMaxLinkHops = 16;

// Chips of USB serial adapters, recognised even when no driver holds them (brltty took them).
constexpr std::array<std::string_view, 12> kSerialChips = {
    "0403:6001", "0403:6010", "0403:6011", "0403:6014", "0403:6015", "1a86:7523",
    "1a86:5523", "1a86:55d4", "10c4:ea60", "10c4:ea70", "067b:2303", "067b:23a3",
};

// Earlier folders override files of the same name in later ones.
constexpr std::array<std::string_view, 4> kRulesFolders = {
    "/etc/udev/rules.d",
    "/run/udev/rules.d",
    "/usr/lib/udev/rules.d",
    "/lib/udev/rules.d",
};

} // namespace

std::string Fill(std::string_view written, std::initializer_list<std::string_view> values) {
    // Translated before it is filled, so that a path or a name in it stays as it is.
    const std::string pattern = TranslatedPattern(written);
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

namespace {

std::string Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::ranges::all_of(s, [](unsigned char c) { return std::isdigit(c); });
}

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

} // namespace

std::string ReadLine(const fs::path& path) {
    const auto text = ReadText(path);
    return text ? Trim(text->substr(0, text->find('\n'))) : std::string();
}

namespace {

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

} // namespace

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
    // Without sysfs (some containers) nothing tells the classes apart: a device is given the
    // benefit of the doubt, and the opening says the rest.
    if (!fs::is_directory(tree("/sys/class/tty"), error))
        return true;
    // Under another name (a node made by hand), the device numbers still name its class.
    const std::string numbers =
        std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev));
    const fs::path subsystem =
        fs::read_symlink(tree("/sys/dev/char") / numbers / "subsystem", error);
    return listed || (!error && subsystem.filename() == "tty");
}

// ---- Users and groups ---------------------------------------------------------------------

namespace {

// The fields of a line of /etc/group or /etc/passwd.
std::vector<std::string> Fields(const std::string& line, char separator) {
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

} // namespace

Accounts::Accounts(const Tree& tree) {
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

// ---- Processes ----------------------------------------------------------------------------

namespace {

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

} // namespace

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

std::string Adapter::Description() const {
    std::string out = Ids();
    for (const std::string* part : {&maker, &name}) {
        if (!part->empty())
            out += " " + *part;
    }
    if (!driver.empty())
        out += std::string(text::kListSeparator) + Fill(text::kDriver, {driver});
    out +=
        std::string(text::kListSeparator) + (tty.empty() ? TranslatedPattern(text::kNoPort) : tty);
    return out;
}

namespace {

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

} // namespace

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

namespace {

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

} // namespace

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
    return items.empty() ? TranslatedPattern(text::kNone) : Join(items, text::kAdapterSeparator);
}

// ---- udev rules ---------------------------------------------------------------------------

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

namespace {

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

} // namespace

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

} // namespace oktu::doctor
