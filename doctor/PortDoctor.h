// Why a serial port will not work on Linux: checks that read the system through its files only.
#pragma once

#include "Translatable.h"

#include <string>
#include <string_view>
#include <vector>

namespace oktu::doctor {

// The checks need Linux's /dev, /sys and /proc; elsewhere there is nothing to check.
#ifdef __linux__
inline constexpr bool kAvailable = true;
#else
inline constexpr bool kAvailable = false;
#endif

namespace text {
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kWarn = "WARN";
inline constexpr std::string_view kFail = "FAIL";
// A finding's line: "<verdict> <check>: <text> Fix: <fix> (run: <command>)"; without a command
// the fix ends with a full stop. A line never ends with a command that a full stop could spoil.
inline constexpr std::string_view kFixLead = QT_TRANSLATE_NOOP("oktu", " Fix: ");
inline constexpr std::string_view kRunLead = QT_TRANSLATE_NOOP("oktu", " (run: ");

inline constexpr std::string_view kCheckDevice = "device";
inline constexpr std::string_view kCheckPorts = "ports";
inline constexpr std::string_view kCheckTerminal = "terminal";
inline constexpr std::string_view kCheckAccess = "access";
inline constexpr std::string_view kCheckHolders = "holders";
inline constexpr std::string_view kCheckBrltty = "brltty";
inline constexpr std::string_view kCheckModemManager = "modemmanager";
inline constexpr std::string_view kCheckLatency = "latency";

// Each {} takes the next value.
inline constexpr std::string_view kSudo = "sudo ";
inline constexpr std::string_view kNone = QT_TRANSLATE_NOOP("oktu", "none");
inline constexpr std::string_view kListSeparator = ", ";
inline constexpr std::string_view kAdapterSeparator = "; ";
inline constexpr std::string_view kDeviceExists = QT_TRANSLATE_NOOP("oktu", "{} exists.");
inline constexpr std::string_view kDeviceExistsAs = QT_TRANSLATE_NOOP("oktu", "{} exists ({}).");
inline constexpr std::string_view kPseudoTerminal = QT_TRANSLATE_NOOP("oktu", "pseudo-terminal");
inline constexpr std::string_view kUsb = "USB {}";
inline constexpr std::string_view kDriver = QT_TRANSLATE_NOOP("oktu", "driver {}");
inline constexpr std::string_view kNoPort = QT_TRANSLATE_NOOP("oktu", "no port");
inline constexpr std::string_view kDeviceMissing = QT_TRANSLATE_NOOP(
    "oktu", "{} does not exist. Serial ports here: {}. USB serial adapters plugged in: {}.");
inline constexpr std::string_view kNoPorts = QT_TRANSLATE_NOOP(
    "oktu", "the system lists no serial port. USB serial adapters plugged in: {}.");
inline constexpr std::string_view kDeviceMissingFix = QT_TRANSLATE_NOOP(
    "oktu",
    "plug the adapter in, or choose a port that exists; an adapter plugged in again may come "
    "back under another name");
inline constexpr std::string_view kNoPortsFix = QT_TRANSLATE_NOOP("oktu", "plug the adapter in");
inline constexpr std::string_view kListAdaptersCommand = "ls -l /dev/serial/by-id";
inline constexpr std::string_view kNotADevice =
    QT_TRANSLATE_NOOP("oktu", "{} is a {}, not a serial device.");
inline constexpr std::string_view kFolder = QT_TRANSLATE_NOOP("oktu", "folder");
inline constexpr std::string_view kFifo = "FIFO";
inline constexpr std::string_view kSocket = QT_TRANSLATE_NOOP("oktu", "socket");
inline constexpr std::string_view kBlockDevice = QT_TRANSLATE_NOOP("oktu", "block device");
inline constexpr std::string_view kNotADeviceFix =
    QT_TRANSLATE_NOOP("oktu", "choose a serial port");
inline constexpr std::string_view kNotATerminal = QT_TRANSLATE_NOOP(
    "oktu", "{} is a {}, not a terminal device: no serial port can be set up on it.");
inline constexpr std::string_view kRegularFile = QT_TRANSLATE_NOOP("oktu", "regular file");
inline constexpr std::string_view kCharacterDevice = QT_TRANSLATE_NOOP("oktu", "character device");
inline constexpr std::string_view kNotATerminalFix =
    QT_TRANSLATE_NOOP("oktu", "choose a serial port");

inline constexpr std::string_view kAccessOk =
    QT_TRANSLATE_NOOP("oktu", "{} may read and write {} ({} {}:{}).");
inline constexpr std::string_view kAccessNotInGroup = QT_TRANSLATE_NOOP(
    "oktu", "{} may not read and write {} ({} {}:{}) and is not in the group {}.");
inline constexpr std::string_view kAccessNotInGroupFix =
    QT_TRANSLATE_NOOP("oktu", "add {} to the group {}, then log out and in again");
inline constexpr std::string_view kAccessNotInGroupCommand = "{}usermod -aG {} {}";
inline constexpr std::string_view kAccessGroupNotActive = QT_TRANSLATE_NOOP(
    "oktu",
    "{} is in the group {} in /etc/group, but this session does not have it yet, so {} ({} {}:{}) "
    "stays closed.");
inline constexpr std::string_view kAccessGroupNotActiveFix =
    QT_TRANSLATE_NOOP("oktu", "log out and in again, or start a shell that has the group");
inline constexpr std::string_view kAccessGroupNotActiveCommand = "newgrp {}";
inline constexpr std::string_view kAccessDenied =
    QT_TRANSLATE_NOOP("oktu", "{} may not read and write {} ({} {}:{}).");
inline constexpr std::string_view kAccessDeniedFix = QT_TRANSLATE_NOOP(
    "oktu",
    "give the device to the group dialout with a udev rule and add {} to that group, then log "
    "out and in again");
inline constexpr std::string_view kAccessDeniedCommand =
    "echo 'KERNEL==\"{}\", GROUP=\"dialout\", MODE=\"0660\"' | {}tee -a "
    "/etc/udev/rules.d/99-oktu-serial.rules && {}udevadm trigger --subsystem-match=tty && "
    "{}usermod -aG dialout {}";
inline constexpr std::string_view kAccessDeniedPtyFix =
    QT_TRANSLATE_NOOP("oktu", "start the program that serves the pseudo-terminal as {}");

inline constexpr std::string_view kHoldersNone =
    QT_TRANSLATE_NOOP("oktu", "no other process has {} open");
inline constexpr std::string_view kHoldersNoneSeen =
    QT_TRANSLATE_NOOP("oktu", "no other process that {} can see has {} open");
inline constexpr std::string_view kHoldersServed =
    QT_TRANSLATE_NOOP("oktu", "; process {} ({}) serves the pseudo-terminal");
inline constexpr std::string_view kHoldersBusy = QT_TRANSLATE_NOOP("oktu", "{} is in use by {}.");
inline constexpr std::string_view kHolder = QT_TRANSLATE_NOOP("oktu", "process {}");
inline constexpr std::string_view kHolderNamed = QT_TRANSLATE_NOOP("oktu", "process {} ({})");
inline constexpr std::string_view kHolderLock = QT_TRANSLATE_NOOP("oktu", "lock file {}");
inline constexpr std::string_view kHoldersBusyFix =
    QT_TRANSLATE_NOOP("oktu", "close that program, or end it");
inline constexpr std::string_view kHoldersBusyCommand = "{}kill {}";
inline constexpr std::string_view kStaleLock =
    QT_TRANSLATE_NOOP("oktu", "the lock file {} names process {}, which no longer runs.");
inline constexpr std::string_view kStaleLockFix = QT_TRANSLATE_NOOP("oktu", "remove the lock file");
inline constexpr std::string_view kStaleLockCommand = "{}rm {}";

inline constexpr std::string_view kBrlttyNotInstalled =
    QT_TRANSLATE_NOOP("oktu", "brltty is not installed.");
inline constexpr std::string_view kBrlttyNoClaim =
    QT_TRANSLATE_NOOP("oktu", "brltty does not claim {}.");
inline constexpr std::string_view kBrlttyClaims = QT_TRANSLATE_NOOP(
    "oktu",
    "brltty is installed and its udev rules claim {} ({}): it takes the adapter away seconds after "
    "it is plugged in.");
inline constexpr std::string_view kBrlttyClaimsFix = QT_TRANSLATE_NOOP(
    "oktu", "remove brltty unless a braille display is used, then plug the adapter in again");
inline constexpr std::string_view kBrlttyRunning =
    QT_TRANSLATE_NOOP("oktu", "brltty is running (process {}) and may claim serial adapters.");
inline constexpr std::string_view kBrlttyRunningFix =
    QT_TRANSLATE_NOOP("oktu", "remove brltty unless a braille display is used");
inline constexpr std::string_view kBrlttyCommand = "{}apt remove brltty";

inline constexpr std::string_view kModemManagerNotRunning =
    QT_TRANSLATE_NOOP("oktu", "ModemManager is not running.");
inline constexpr std::string_view kModemManagerIgnores =
    QT_TRANSLATE_NOOP("oktu", "ModemManager ignores {} ({}).");
inline constexpr std::string_view kModemManagerProbes = QT_TRANSLATE_NOOP(
    "oktu", "ModemManager is running (process {}) and may probe {} when it appears, holding it for "
            "seconds.");
inline constexpr std::string_view kModemManagerFix =
    QT_TRANSLATE_NOOP("oktu", "tell it to ignore the adapter, then plug the adapter in again");
inline constexpr std::string_view kModemManagerCommand =
    "echo 'ATTRS{idVendor}==\"{}\", ATTRS{idProduct}==\"{}\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"' | "
    "{}tee -a /etc/udev/rules.d/99-oktu-serial.rules";

inline constexpr std::string_view kLatencyLow = QT_TRANSLATE_NOOP("oktu", "latency timer {} ms.");
inline constexpr std::string_view kLatencyMended = QT_TRANSLATE_NOOP(
    "oktu",
    "latency timer {} ms; the program sets low-latency mode (1 ms) when it opens the port.");
inline constexpr std::string_view kLatencyHigh = QT_TRANSLATE_NOOP(
    "oktu", "latency timer {} ms, about {} s over the 4,096 page answers of a programming, and "
            "low-latency mode cannot be set without read and write access.");
inline constexpr std::string_view kLatencyHighFix =
    QT_TRANSLATE_NOOP("oktu", "mend the access, or set 1 ms until the adapter is unplugged");
inline constexpr std::string_view kLatencyHighCommand =
    "echo 1 | {}tee /sys/bus/usb-serial/devices/{}/latency_timer";
} // namespace text

enum class Verdict { Ok, Warn, Fail };

struct Finding {
    Verdict verdict = Verdict::Ok;
    std::string_view check; // one of the kCheck names
    std::string text;       // what was found
    std::string fix;        // what to do, in words; empty when nothing is to be done
    std::string command;    // the command that does it; may be empty
};

// Who asks, as the system judges an opening: effective ids and the session's groups.
struct Identity {
    unsigned uid = 0;
    unsigned gid = 0;
    std::vector<unsigned> groups; // supplementary groups of the session
    std::string user;
};

// What the checks read: every file below root (/dev, /sys, /proc, /etc, the lock and udev
// folders), judged for identity.
struct SystemView {
    std::string root = "/";
    Identity identity;
};

// The running process and the real root.
SystemView RealSystem();

// The findings for one port: a name under /dev (ttyUSB0) or a path (/dev/pts/3), as the serial
// layer takes it.
std::vector<Finding> DiagnosePort(const SystemView& system, const std::string& port);
// When the system lists no port at all: the USB serial adapters plugged in and what took them.
std::vector<Finding> DiagnoseNoPorts(const SystemView& system);

std::string_view VerdictName(Verdict verdict);
std::string FindingLine(const Finding& finding);
bool AnyFailure(const std::vector<Finding>& findings);

// The FAIL lines for a port of this system, one a line; empty when nothing explains a failure
// or there is nothing to check. Never throws: it only adds to a failure being reported.
std::string FailureLines(const std::string& port);

// The message of a refused opening of port, followed by its FailureLines when there are any: what
// the user reads when a port cannot be opened.
std::string ExplainOpenFailure(const std::string& message, const std::string& port);

} // namespace oktu::doctor
