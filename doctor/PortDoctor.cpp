// The port checks: the device, its access, the processes that hold it, brltty, ModemManager
// and the USB latency timer, each read from the files of a system root.
#include "PortDoctor.h"

#include "SystemFiles.h"

#include <algorithm>
#include <array>
#include <set>

#include <sys/stat.h>
#include <unistd.h>
#ifdef __unix__
#include <pwd.h>
#endif

namespace oktu::doctor {

namespace {

// A programming waits for this many page answers.
constexpr long kPageAnswers = 4096;

// Where lock files of serial ports are kept, the usual places first.
constexpr std::array<std::string_view, 6> kLockFolders = {
    "/var/lock", "/run/lock", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp",
};

// BrlttyInstalled looks for these under the system root. They matter only when no rules file name
// already shows that brltty is there.
constexpr std::array<std::string_view, 4> kBrlttyPrograms = {
    "/usr/bin/brltty",
    "/bin/brltty",
    "/usr/sbin/brltty",
    "/sbin/brltty",
};

// ---- The checks ---------------------------------------------------------------------------

struct Context {
    // A reference, so the SystemView handed to DiagnosePort or DiagnoseNoPorts must outlive the
    // Context. Both keep the Context local and return only its findings.
    const SystemView& system;
    Tree tree;
    Accounts accounts;
    // DiagnosePort leaves this empty at first and fills it once it knows which device to scan for;
    // the checks that look up processes must run after that.
    ProcessTable processes;
    std::vector<RulesFile> rules;
    std::vector<Finding> findings;

    // The prefix is dropped for root, and also when the caller finds that the user owns what the
    // command touches (needed is false).
    std::string Sudo(bool needed = true) const {
        return needed && system.identity.uid != 0 ? std::string(text::kSudo) : std::string();
    }
    void Add(Verdict verdict, std::string_view check, std::string what, std::string fix = {},
             std::string command = {}) {
        findings.push_back({verdict, check, std::move(what), std::move(fix), std::move(command)});
    }
};

// Spells a mode as a long directory listing does: a character device with mode 0660 gives
// "crw-rw----". The set-ID and sticky bits are not shown.
std::string ModeText(mode_t mode) {
    std::string text = S_ISCHR(mode)    ? "c"
                       : S_ISDIR(mode)  ? "d"
                       : S_ISBLK(mode)  ? "b"
                       : S_ISFIFO(mode) ? "p"
                       : S_ISSOCK(mode) ? "s"
                                        : "-";
    constexpr std::array<mode_t, 9> kBits = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP,
                                             S_IXGRP, S_IROTH, S_IWOTH, S_IXOTH};
    // The bits stand in the order owner, group, others, each as read, write, execute, so i % 3
    // picks the letter: i = 4 is the group's write bit, and 4 % 3 = 1 gives 'w'.
    for (std::size_t i = 0; i < kBits.size(); ++i)
        text += (mode & kBits[i]) != 0 ? "rwx"[i % 3] : '-';
    return text;
}

// Read and write access to the device; true when the user has it.
bool CheckAccess(Context& c, const std::string& device, const std::string& tty, bool pty) {
    struct stat info {};
    // A device that cannot be examined adds no finding here. The false only tells CheckLatency not
    // to count on the port being opened.
    if (::stat(c.tree(device).c_str(), &info) != 0)
        return false;
    const Identity& me = c.system.identity;
    const std::string mode = ModeText(info.st_mode);
    const std::string owner = c.accounts.UserName(info.st_uid);
    const std::string group = c.accounts.GroupName(info.st_gid);
    // Looks at the groups this process really runs with, not at those the account files list. The
    // two differ until the user logs in again, which is what the Listed branch below reports.
    const bool inGroup =
        info.st_gid == me.gid || std::ranges::find(me.groups, info.st_gid) != me.groups.end();
    const auto rw = [&](mode_t r, mode_t w) { return (info.st_mode & r) && (info.st_mode & w); };
    // As in the kernel, just one class of bits decides: the owner is judged by the owner bits even
    // if the group bits would allow more. With mode 0660, a user who is neither owner nor in the
    // group gets the others' bits, 0, and is refused. Root passes whatever the mode. Read without
    // write is not enough.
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
        // The account files already name the user in the group, so joining it again would change
        // nothing; the running session just lacks the membership. Group 0 never gets here, so the
        // advice is never to join root's group.
        if (c.accounts.Listed(me.user, info.st_gid)) {
            c.Add(Verdict::Fail, text::kCheckAccess,
                  Fill(text::kAccessGroupNotActive, {me.user, group, device, mode, owner, group}),
                  TranslatedPattern(text::kAccessGroupNotActiveFix),
                  Fill(text::kAccessGroupNotActiveCommand, {group}));
        } else {
            c.Add(Verdict::Fail, text::kCheckAccess,
                  Fill(text::kAccessNotInGroup, {me.user, device, mode, owner, group, group}),
                  Fill(text::kAccessNotInGroupFix, {me.user, group}),
                  Fill(text::kAccessNotInGroupCommand, {c.Sudo(), group, me.user}));
        }
        return false;
    }
    // A pseudo-terminal gets advice in words but no command, while a real device gets one built
    // from its tty name.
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
    // An empty result, for want of a file or of a number in it, makes CheckHolders pass over that
    // name as not locked.
    return Number<int>(ReadLine(file));
}

// The names a lock file may carry: the port as given and the device it leads to.
std::vector<std::string> LockNames(const std::string& path, const std::string& device) {
    std::vector<std::string> names;
    for (const std::string& p : {path, device}) {
        // Examples: "/dev/ttyUSB0" gives "LCK..ttyUSB0", "/dev/pts/3" gives "LCK..pts_3", and a
        // path outside /dev keeps its leading slash as an underscore, so "/tmp/port" gives
        // "LCK.._tmp_port".
        std::string name = p.starts_with("/dev/") ? p.substr(5) : p;
        std::ranges::replace(name, '/', '_');
        name = "LCK.." + name;
        // When the given path is the device itself both names are equal; keeping one stops the
        // same lock file from being reported twice.
        if (std::ranges::find(names, name) == names.end())
            names.push_back(name);
    }
    return names;
}

// Gathers holders from two sources, the scanned processes and then the lock files, and ends with
// one verdict on them all. Stale locks get findings of their own on the way, so a warning about a
// stale lock can be followed by an Ok for the port.
void CheckHolders(Context& c, const std::string& path, const std::string& device) {
    const Identity& me = c.system.identity;
    struct Holder {
        int pid;
        std::string lock;
    };
    std::vector<Holder> holders;
    for (const Process& p : c.processes.processes) {
        // A process marked as serving the port is not counted as a rival; it is only mentioned in
        // the Ok text further down.
        if (p.holds && !p.serves)
            holders.push_back({p.pid, {}});
    }

    std::set<fs::path> lockFolders;
    for (std::string_view folder : kLockFolders) {
        std::error_code error;
        // Some of these folders are often links to one another, such as /var/lock to /run/lock.
        // Comparing resolved paths visits each real folder once, under the first name listed;
        // without this one lock would be found twice. A folder that does not exist still resolves
        // and simply yields no locks.
        const fs::path real = fs::weakly_canonical(c.tree(folder), error);
        if (error || !lockFolders.insert(real).second)
            continue;
        for (const std::string& name : LockNames(path, device)) {
            const fs::path file = c.tree(folder) / name;
            // The path for the user leaves out the system root, so that the message and the
            // removal command name the file as the system itself knows it.
            const std::string shown = std::string(folder) + "/" + name;
            const auto pid = LockPid(file);
            if (!pid)
                continue;
            // A number that is not in the process table is taken to belong to a process that has
            // ended, which makes the lock stale.
            const Process* p = c.processes.Find(*pid);
            if (p == nullptr) {
                // The serial layer removes a stale lock itself when it may: in the sticky lock
                // folder, only its owner (or root) may.
                struct stat info {};
                // If the file's owner cannot be read the lock counts as someone else's, so the
                // command then carries sudo unless the user is root.
                const bool mine = ::stat(file.c_str(), &info) == 0 && info.st_uid == me.uid;
                c.Add(mine || me.uid == 0 ? Verdict::Warn : Verdict::Fail, text::kCheckHolders,
                      Fill(text::kStaleLock, {shown, std::to_string(*pid)}),
                      TranslatedPattern(text::kStaleLockFix),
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
        // Processes whose open files could not be looked at might still hold the device, so the
        // text then claims only that none was seen.
        std::string what = c.processes.hidden > 0 ? Fill(text::kHoldersNoneSeen, {me.user, device})
                                                  : Fill(text::kHoldersNone, {device});
        for (const Process& p : c.processes.processes) {
            if (p.serves) {
                what += Fill(text::kHoldersServed, {std::to_string(p.pid), p.comm});
                // One serving process is enough for the message. The full stop is added after the
                // loop because this text continues the sentence.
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
        // The details are the process name, the lock file or both, with the separator only between
        // two. If neither is known the holder is shown by its number alone.
        std::string details = p != nullptr ? p->comm : std::string();
        if (!h.lock.empty()) {
            details += (details.empty() ? "" : std::string(text::kListSeparator)) +
                       Fill(text::kHolderLock, {h.lock});
        }
        const std::string pid = std::to_string(h.pid);
        items.push_back(details.empty() ? Fill(text::kHolder, {pid})
                                        : Fill(text::kHolderNamed, {pid, details}));
        pids.push_back(pid);
        // One holder of another user is enough to need sudo, because all the numbers go into a
        // single command: holders 812 and 900 become "812 900".
        othersOwn = othersOwn || p == nullptr || p->uid != me.uid;
    }
    c.Add(Verdict::Fail, text::kCheckHolders,
          Fill(text::kHoldersBusy, {device, Join(items, text::kListSeparator)}),
          TranslatedPattern(text::kHoldersBusyFix),
          Fill(text::kHoldersBusyCommand, {c.Sudo(othersOwn), Join(pids, " ")}));
}

bool BrlttyInstalled(const Context& c) {
    for (const RulesFile& file : c.rules) {
        // Only the file's own name is searched, in lower case, so a folder called brltty does not
        // count.
        if (Lower(Name(file.path)).find("brltty") != std::string::npos)
            return true;
    }
    return std::ranges::any_of(kBrlttyPrograms, [&](std::string_view program) {
        std::error_code error;
        // With an error code a path that cannot be examined counts as absent instead of throwing.
        return fs::exists(c.tree(program), error);
    });
}

// brltty for the given adapters (those of the port, or those left without one).
void CheckBrltty(Context& c, const std::vector<Adapter>& adapters) {
    // The first claimed adapter ends the check. The command is the same for every adapter, so a
    // second finding would only repeat it.
    for (const Adapter& a : adapters) {
        if (const RulesFile* rule = RuleFor(c.rules, a, "brltty", "")) {
            c.Add(
                Verdict::Fail, text::kCheckBrltty, Fill(text::kBrlttyClaims, {a.Ids(), rule->path}),
                TranslatedPattern(text::kBrlttyClaimsFix), Fill(text::kBrlttyCommand, {c.Sudo()}));
            return;
        }
    }
    // Reached only when no rule claims an adapter. The order runs from worst to best: a claim
    // fails, a running brltty warns, and only then do the Ok cases follow. A running one must be
    // tested before the installed test, which looks only at rules files and fixed program paths.
    if (const Process* p = c.processes.Named("brltty")) {
        c.Add(Verdict::Warn, text::kCheckBrltty,
              Fill(text::kBrlttyRunning, {std::to_string(p->pid)}),
              TranslatedPattern(text::kBrlttyRunningFix), Fill(text::kBrlttyCommand, {c.Sudo()}));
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
    // Rules are consulted only while the process runs; without it nothing probes the port,
    // whatever the rules say.
    const Process* p = c.processes.Named("ModemManager");
    if (p == nullptr) {
        c.Add(Verdict::Ok, text::kCheckModemManager, std::string(text::kModemManagerNotRunning));
    } else if (const RulesFile* rule = RuleFor(c.rules, a, "", "id_mm_device_ignore}=\"1\"")) {
        c.Add(Verdict::Ok, text::kCheckModemManager,
              Fill(text::kModemManagerIgnores, {a.Ids(), rule->path}));
    } else {
        // Probing is a warning and not a failure, so FailureLines leaves it out. The command takes
        // the vendor and product numbers so that it applies to this adapter alone.
        c.Add(Verdict::Warn, text::kCheckModemManager,
              Fill(text::kModemManagerProbes, {std::to_string(p->pid), device}),
              TranslatedPattern(text::kModemManagerFix),
              Fill(text::kModemManagerCommand, {a.vendor, a.product, c.Sudo()}));
    }
}

void CheckLatency(Context& c, const std::string& tty, bool access) {
    // Not every driver offers this file. Where it is missing or holds no number there is nothing
    // to judge, and no finding is added.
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
        // The second value is the waiting time in whole seconds over all page answers: a timer of
        // 16 ms gives 16 * 4096 / 1000 = 65.
        c.Add(Verdict::Warn, text::kCheckLatency,
              Fill(text::kLatencyHigh, {value, std::to_string(*ms * kPageAnswers / 1000)}),
              TranslatedPattern(text::kLatencyHighFix),
              Fill(text::kLatencyHighCommand, {c.Sudo(), tty}));
    }
}

// Takes its own copy, so the caller's full list stays intact. What remains are adapters that are
// plugged in but have no tty.
std::vector<Adapter> WithoutPort(std::vector<Adapter> adapters) {
    std::erase_if(adapters, [](const Adapter& a) { return !a.tty.empty(); });
    return adapters;
}

} // namespace

SystemView RealSystem() {
    SystemView system;
#ifdef __unix__
    Identity& me = system.identity;
    // Effective IDs are used because they decide whether an open succeeds, which is what
    // CheckAccess predicts.
    me.uid = ::geteuid();
    me.gid = ::getegid();
    // The first call only asks for the number of groups, the second fetches them. If either fails
    // it returns -1, and the list of groups stays empty.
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
    // A user without an entry is not an error for getpwuid_r: it returns 0 and leaves found null,
    // so both must be tested. The name points into buffer and is copied into me.user before that
    // goes away.
    if (::getpwuid_r(me.uid, &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr) {
        me.user = found->pw_name;
    } else {
        me.user = std::to_string(me.uid);
    }
#endif
    return system;
}

// Goes from the basic to the particular: does the device exist, is it of the right kind, is it a
// terminal, and only then who may use it and who holds it. Each of the first three ends the
// diagnosis when it fails, since the later checks would say nothing useful about such a path.
std::vector<Finding> DiagnosePort(const SystemView& system, const std::string& port) {
    Tree tree{system.root};
    // Both names are kept: path is what the user knows and finds in the messages, device is where
    // its links lead. Lock files may carry either one.
    const std::string path = PortPath(port);
    const std::string device = Canonical(tree, path);
    Context c{system, tree, Accounts(tree), {}, LoadRules(tree), {}};

    std::error_code error;
    const fs::file_status status = fs::status(tree(device), error);
    if (!fs::exists(status)) {
        // There is no device to look for, so this scan serves only CheckBrltty, which needs to
        // know whether brltty is running.
        c.processes = ScanProcesses(tree, {});
        const std::vector<std::string> ports = ExistingPorts(tree);
        const std::vector<Adapter> adapters = PluggedAdapters(tree);
        c.Add(Verdict::Fail, text::kCheckDevice,
              Fill(text::kDeviceMissing, {path,
                                          ports.empty() ? TranslatedPattern(text::kNone)
                                                        : Join(ports, text::kListSeparator),
                                          AdapterList(adapters)}),
              TranslatedPattern(text::kDeviceMissingFix), std::string(text::kListAdaptersCommand));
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
    // An empty kind means that none of the four wrong kinds matched, not that the device has been
    // accepted; the terminal test below still follows.
    if (!kind.empty()) {
        c.Add(Verdict::Fail, text::kCheckDevice,
              Fill(text::kNotADevice, {path, TranslatedPattern(kind)}),
              TranslatedPattern(text::kNotADeviceFix));
        return c.findings;
    }

    struct stat info {};
    if (::stat(tree(device).c_str(), &info) == 0 && !IsTerminal(tree, device, info)) {
        // The Ok comes first so that the report shows how far the port got before the terminal
        // check failed.
        c.Add(Verdict::Ok, text::kCheckDevice,
              device != path ? Fill(text::kDeviceExistsAs, {path, device})
                             : Fill(text::kDeviceExists, {path}));
        c.Add(Verdict::Fail, text::kCheckTerminal,
              Fill(text::kNotATerminal,
                   {device, TranslatedPattern(S_ISREG(info.st_mode) ? text::kRegularFile
                                                                    : text::kCharacterDevice)}),
              TranslatedPattern(text::kNotATerminalFix));
        return c.findings;
    }

    // From here on the process table refers to this device, which CheckHolders needs in order to
    // tell its holders from other processes.
    c.processes = ScanProcesses(tree, device);
    const bool pty = PtyIndex(device).has_value();
    const std::string tty = Name(device);
    // A pseudo-terminal has no USB adapter, so the brltty, ModemManager and latency checks are all
    // skipped for it.
    const std::optional<Adapter> adapter = pty ? std::nullopt : UsbAdapterOf(tree, tty);
    std::vector<std::string> details;
    if (device != path)
        details.push_back(device);
    if (pty)
        details.push_back(TranslatedPattern(text::kPseudoTerminal));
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

    // The result is kept for CheckLatency: a high timer matters only if the port cannot be opened,
    // because opening it lowers the timer.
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
    // With no port to ask about, the scan can be made at once with an empty device; only the
    // lookup of brltty by name uses it.
    Context c{system, tree, Accounts(tree), ScanProcesses(tree, {}), LoadRules(tree), {}};
    const std::vector<Adapter> adapters = PluggedAdapters(tree);
    c.Add(Verdict::Fail, text::kCheckPorts, Fill(text::kNoPorts, {AdapterList(adapters)}),
          TranslatedPattern(text::kNoPortsFix), std::string(text::kListAdaptersCommand));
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
    // Reached only by a value outside the enumeration, which is then shown as a failure and not as
    // a pass.
    return text::kFail;
}

std::string FindingLine(const Finding& f) {
    std::string line(VerdictName(f.verdict));
    // Pads the verdict so that the check names line up. resize would also cut a longer word, so
    // kWarn must stay at least as long as the other two.
    line.resize(text::kWarn.size(), ' ');
    line += " ";
    line += f.check;
    line += ": ";
    line += f.text;
    if (!f.fix.empty()) {
        line += TranslatedPattern(text::kFixLead);
        line += f.fix;
        // The command is printed only as part of a fix; a finding with a command but no fix would
        // not show it.
        if (f.command.empty()) {
            line += ".";
        } else {
            line += TranslatedPattern(text::kRunLead);
            line += f.command;
            line += ")";
        }
    }
    return line;
}

// Warnings do not count, and an empty list gives false.
bool AnyFailure(const std::vector<Finding>& findings) {
    return std::ranges::any_of(findings,
                               [](const Finding& f) { return f.verdict == Verdict::Fail; });
}

std::string FailureLines(const std::string& port) {
    if constexpr (!kAvailable) {
        return {};
    }
    // This runs while another error is being reported, so nothing thrown by the diagnosis may
    // replace that error. An empty text stands for no failure found as well as for a diagnosis
    // that broke off.
    try {
        std::vector<std::string> lines;
        // The system is read afresh at each call. The temporary SystemView is gone before the loop
        // body runs, so findings must not refer to anything inside it.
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
    // With no guidance the caller's message comes back unchanged, without a trailing line break.
    const std::string guidance = FailureLines(port);
    return guidance.empty() ? message : message + "\n" + guidance;
}

} // namespace oktu::doctor
