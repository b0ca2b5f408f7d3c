// The port checks on fake system trees: one situation a row, with the lines a user must read.
#include "PortDoctor.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace oktu::doctor;
namespace fs = std::filesystem;

namespace {

// The situations of the table; each changes the base tree (an FTDI adapter on ttyUSB0 that
// alice may use, latency 1 ms, no brltty, no ModemManager).
enum class Situation {
    Working,
    ByIdLink,
    OtherName,
    BrlttyTookAdapter,
    // Has the same tree as BrlttyTookAdapter; the empty port of its row is what sends it to
    // DiagnoseNoPorts().
    NoPortsListed,
    NotInGroup,
    PrimaryGroup,
    GroupNotActive,
    OwnerOnly,
    Root,
    HeldByProcess,
    HeldByLockOnly,
    StaleLock,
    PtyServer,
    PtyHeldBesideServer,
    PtySpelledOtherwise,
    BrlttyRule,
    BrlttyRuleMasked,
    BrlttyRunning,
    ModemManagerRunning,
    ModemManagerIgnores,
    Latency16,
    Latency16NoAccess,
    Folder,
    Fifo,
    RegularFile,
    UnlistedDevice,
};

// A system root in a temporary folder. Its files belong to whoever runs the test; the fake
// /etc/passwd names that owner "owner", the device's group is "dialout", and alice is someone
// else.
class FakeSystem {
  public:
    // root_ is built from dir_, so dir_ must stay declared before it: members are initialized in
    // the order of their declaration.
    FakeSystem() : root_(dir_.path().toStdString()) {}

    bool Valid() const { return dir_.isValid(); }
    // The leading slash has to go, since joining an absolute path with / replaces the left side:
    // root_ / "/dev/ttyUSB0" would be the device of the real machine. With relative_path() it
    // becomes dev/ttyUSB0 below root_.
    fs::path Path(const std::string& absolute) const {
        return root_ / fs::path(absolute).relative_path();
    }

    // Makes the folders above the file and replaces earlier content, so a situation can overwrite
    // what Base() wrote. It writes through a symbolic link if one stands at the path; Link() is
    // the way to replace a name by a link.
    void File(const std::string& path, const std::string& content,
              fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
        fs::create_directories(Path(path).parent_path());
        std::ofstream(Path(path), std::ios::binary | std::ios::trunc) << content;
        // Set after the writing because a new file gets its mode cut by the umask of whoever runs
        // the test, and the expected lines quote the mode exactly, as -rw-rw----.
        fs::permissions(Path(path), mode);
    }
    void Folder(const std::string& path) { fs::create_directories(Path(path)); }
    // target as the link holds it: relative, or absolute (dangling in the tree, as /proc links
    // to /dev are).
    void Link(const std::string& path, const std::string& target) {
        // An existing name is removed first because create_symlink() fails on one. The removal
        // takes away a link itself, not what it points to.
        fs::create_directories(Path(path).parent_path());
        fs::remove(Path(path));
        fs::create_symlink(target, Path(path));
    }
    // Removes a folder with all it holds, but does not follow links: removing
    // /sys/bus/usb/devices/1-1 leaves the folder of the device under /sys/devices in place and
    // just takes it off the bus listing.
    void Remove(const std::string& path) { fs::remove_all(Path(path)); }
    // A process begins with a name and an empty fd folder, so it runs but holds nothing until
    // OpenFile() adds a descriptor. The newline after the name is there as in the real /proc.
    void Process(int pid, const std::string& comm) {
        File("/proc/" + std::to_string(pid) + "/comm", comm + "\n");
        Folder("/proc/" + std::to_string(pid) + "/fd");
    }
    // Writes both halves of a descriptor under the same number: the link in fd and the text in
    // fdinfo. The target is a path as the fake system sees it, without the temporary root. The
    // extra fdinfo text carries the tty-index that ties a pseudo-terminal master to its terminal:
    // index 3 belongs to /dev/pts/3.
    void OpenFile(int pid, int fd, const std::string& target, const std::string& fdinfo = "") {
        const std::string base = "/proc/" + std::to_string(pid);
        Link(base + "/fd/" + std::to_string(fd), target);
        File(base + "/fdinfo/" + std::to_string(fd),
             "pos:\t0\nflags:\t02100002\nmnt_id:\t23\n" + fdinfo);
    }

    // Ids of the tree's files, and the ones alice has.
    unsigned ownerUid = 0;
    // Zero until Base() reads it from the device file. Groups() and View() copy it, so Base() must
    // run before either is used from outside.
    unsigned deviceGid = 0;
    // The offset keeps alice apart from the owner whoever runs the test: an owner of 1000 gives
    // alice 2000, and root as owner gives her 1000. She therefore gets at the device through a
    // group, not as its owner.
    unsigned AliceUid() const { return ownerUid + 1000; }
    unsigned AliceGid() const { return deviceGid + 1000; }

    // Order matters here: the device files come first, their ids are read from them, and then
    // passwd and group are written with those ids.
    void Base() {
        const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write |
                             fs::perms::group_read | fs::perms::group_write;
        // The devices are plain files, since making device nodes needs root. What marks them as
        // serial ports is the tree under /sys built below, so a file without an entry there can
        // serve as the counterexample.
        File("/dev/ttyUSB0", "", rw);
        File("/dev/ttyS0", "", rw);
        File("/dev/ttyS1", "", rw);
        struct stat info {};
        ::stat(Path("/dev/ttyUSB0").c_str(), &info);
        // Read back from the file instead of asked of the process, because a new file may take its
        // group from the folder it lies in.
        ownerUid = info.st_uid;
        deviceGid = info.st_gid;
        // The group of the device must not be root's, as dialout is not; only root may give a
        // file away.
        if (deviceGid == 0 && ::geteuid() == 0) {
            // Passing -1 as the owner leaves the owner as it is and changes the group alone. All
            // three devices get the same group, so that one name, dialout, fits them all.
            for (const char* dev : {"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyS1"}) {
                (void)::chown(Path(dev).c_str(), static_cast<uid_t>(-1), 20);
            }
            deviceGid = 20;
        }
        // Gives the two numeric ids their names. The texts owner:dialout and alice in the expected
        // lines depend on these records and on those of Groups().
        File("/etc/passwd", "owner:x:" + std::to_string(ownerUid) + ":" +
                                std::to_string(deviceGid) +
                                "::/:/bin/sh\nalice:x:" + std::to_string(AliceUid()) + ":" +
                                std::to_string(AliceGid()) + "::/home/alice:/bin/sh\n");
        // At first dialout has no members, so alice's access in the base tree rests on the groups
        // of her session, which View() sets.
        Groups("");

        // ttyS0 has a UART, ttyS1 is an empty slot, tty1 a console.
        Folder("/sys/devices/pnp0/00:01");
        // A relative target counts from the folder that holds the link: three steps up from
        // /sys/class/tty/ttyS0 is /sys, and from there it reaches /sys/devices/pnp0/00:01. The
        // other links are counted the same way.
        Link("/sys/class/tty/ttyS0/device", "../../../devices/pnp0/00:01");
        File("/sys/class/tty/ttyS0/type", "4\n");
        Folder("/sys/devices/platform/serial8250");
        Link("/sys/class/tty/ttyS1/device", "../../../devices/platform/serial8250");
        File("/sys/class/tty/ttyS1/type", "0\n");
        // A console has no device link here and must not show up among the serial ports. The row
        // with the adapter under another name expects ttyS0 and ttyUSB0 alone.
        Folder("/sys/class/tty/tty1");

        // The FTDI adapter: USB device 1-1, its interface 1-1:1.0, the usb-serial port ttyUSB0.
        const std::string usb = "/sys/devices/pci0000:00/usb1/1-1";
        // These four files supply the "USB 0403:6001 FTDI FT232R USB UART" of the device line;
        // their closing newlines must not reach it.
        File(usb + "/idVendor", "0403\n");
        File(usb + "/idProduct", "6001\n");
        File(usb + "/manufacturer", "FTDI\n");
        File(usb + "/product", "FT232R USB UART\n");
        Folder("/sys/bus/usb-serial/drivers/ftdi_sio");
        // Six steps up from the folder of the port is /sys. The last part of the target, ftdi_sio,
        // is the driver name the device line shows. Link() also creates the port's folder, which
        // the next link points to.
        Link(usb + "/1-1:1.0/ttyUSB0/driver", "../../../../../../bus/usb-serial/drivers/ftdi_sio");
        Link("/sys/class/tty/ttyUSB0/device",
             "../../../devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0");
        Link("/sys/bus/usb/devices/1-1", "../../../devices/pci0000:00/usb1/1-1");
        // 1 ms is the value that needs no mending, so the base tree gives a plain OK; the latency
        // situations overwrite this file with 16.
        File("/sys/bus/usb-serial/devices/ttyUSB0/latency_timer", "1\n");

        // A process that has something else open, so that the search for holders meets at least
        // one it must pass by.
        Process(1, "systemd");
        OpenFile(1, 0, "/dev/null");
        Folder("/var/lock");
        Folder("/etc/udev/rules.d");
        Folder("/usr/lib/udev/rules.d");
    }

    // Rewrites the whole file, so each call replaces the members of the one before. Members are
    // separated by commas, as in "bob,alice". The session of View() is not touched: the file and
    // the session may disagree, and GroupNotActive relies on that.
    void Groups(const std::string& dialoutMembers) {
        File("/etc/group", "root:x:0:\ndialout:x:" + std::to_string(deviceGid) + ":" +
                               dialoutMembers + "\nalice:x:" + std::to_string(AliceGid()) + ":\n");
    }

    // inDialout sets the groups the session really has, whatever /etc/group says. The ids are
    // copied at the call, so a view made before Base() would hold zeros for the device's group.
    SystemView View(bool inDialout = true) const {
        SystemView view;
        view.root = root_.string();
        view.identity.uid = AliceUid();
        view.identity.gid = AliceGid();
        if (inDialout) {
            view.identity.groups = {deviceGid};
        }
        view.identity.user = "alice";
        return view;
    }

  private:
    QTemporaryDir dir_;
    fs::path root_;
};

// One text for each finding, in the order given, so comparing the lists also catches a missing,
// extra or misplaced finding.
QStringList Lines(const std::vector<Finding>& findings) {
    QStringList lines;
    for (const Finding& f : findings) {
        lines << QString::fromStdString(FindingLine(f));
    }
    return lines;
}

const QString kDeviceOk =
    "OK   device: /dev/ttyUSB0 exists (USB 0403:6001 FTDI FT232R USB UART, driver ftdi_sio).";
const QString kAccessOk =
    "OK   access: alice may read and write /dev/ttyUSB0 (-rw-rw---- owner:dialout).";
const QString kHoldersOk = "OK   holders: no other process has /dev/ttyUSB0 open.";
const QString kBrlttyOk = "OK   brltty: brltty is not installed.";
const QString kModemManagerOk = "OK   modemmanager: ModemManager is not running.";
const QString kLatencyOk = "OK   latency: latency timer 1 ms.";
// Starts with a space because it is appended to sentences that end differently, depending on the
// ports and adapters found.
const QString kMissingFix =
    " Fix: plug the adapter in, or choose a port that exists; an adapter plugged in again may "
    "come back under another name (run: ls -l /dev/serial/by-id)";
const QString kNotInGroup =
    "FAIL access: alice may not read and write /dev/ttyUSB0 (-rw-rw---- owner:dialout) and is not "
    "in the group dialout. Fix: add alice to the group dialout, then log out and in again (run: "
    "sudo usermod -aG dialout alice)";

} // namespace

// Lets the enum be a column of the table, which QTest stores as a QVariant. It must stand outside
// any namespace and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Situation)

class TestDoctor : public QObject {
    Q_OBJECT
  private slots:
    void situations_data();
    void situations();
    void filesThatAreNotRegularAreNotRead();
};

void TestDoctor::situations_data() {
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<QString>("port"); // empty: the system lists no port
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("working adapter")
        << Situation::Working << "ttyUSB0"
        << QStringList{kDeviceOk, kAccessOk, kHoldersOk, kBrlttyOk, kModemManagerOk, kLatencyOk};
    // The first line keeps the name the user gave and adds the one it leads to; the lines after it
    // use /dev/ttyUSB0.
    QTest::newRow("stable name of the adapter")
        << Situation::ByIdLink << "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"
        << QStringList{"OK   device: /dev/serial/by-id/usb-FTDI_FT232R-if00-port0 exists "
                       "(/dev/ttyUSB0, USB 0403:6001 FTDI FT232R USB UART, driver ftdi_sio).",
                       kAccessOk,
                       kHoldersOk,
                       kBrlttyOk,
                       kModemManagerOk,
                       kLatencyOk};
    // The base tree is unchanged and the wrong name alone makes the failure. With no device there
    // is nothing to say on access, holders or latency, so one line is expected.
    QTest::newRow("no device: the adapter came back under another name")
        << Situation::OtherName << "ttyUSB1"
        << QStringList{"FAIL device: /dev/ttyUSB1 does not exist. Serial ports here: /dev/ttyS0, "
                       "/dev/ttyUSB0. USB serial adapters plugged in: 0403:6001 FTDI FT232R USB "
                       "UART, driver ftdi_sio, ttyUSB0." +
                       kMissingFix};
    // The missing device does not end the report here: the brltty line follows, because it
    // explains where the adapter went. The adapter is still listed on the USB bus, with usbfs as
    // its driver and no port.
    QTest::newRow("no device: brltty took the adapter")
        << Situation::BrlttyTookAdapter << "/dev/ttyUSB0"
        << QStringList{"FAIL device: /dev/ttyUSB0 does not exist. Serial ports here: /dev/ttyS0. "
                       "USB serial adapters plugged in: 1a86:7523 QinHeng Electronics USB Serial, "
                       "driver usbfs, no port." +
                           kMissingFix,
                       "FAIL brltty: brltty is installed and its udev rules claim 1a86:7523 "
                       "(/usr/lib/udev/rules.d/85-brltty.rules): it takes the adapter away seconds "
                       "after it is plugged in. Fix: remove brltty unless a braille display is "
                       "used, then plug the adapter in again (run: sudo apt remove brltty)"};
    // The tree still has ttyS0, which the row before lists. The text follows from the function
    // called, DiagnoseNoPorts(), and the brltty finding is the same in both.
    QTest::newRow("no port listed, brltty holds the adapter")
        << Situation::NoPortsListed << ""
        << QStringList{"FAIL ports: the system lists no serial port. USB serial adapters plugged "
                       "in: 1a86:7523 QinHeng Electronics USB Serial, driver usbfs, no port. Fix: "
                       "plug the adapter in (run: ls -l /dev/serial/by-id)",
                       "FAIL brltty: brltty is installed and its udev rules claim 1a86:7523 "
                       "(/usr/lib/udev/rules.d/85-brltty.rules): it takes the adapter away seconds "
                       "after it is plugged in. Fix: remove brltty unless a braille display is "
                       "used, then plug the adapter in again (run: sudo apt remove brltty)"};
    // Missing access does not stop the later checks, which still report as for a working adapter.
    QTest::newRow("no permission: not in the group")
        << Situation::NotInGroup << "ttyUSB0"
        << QStringList{kDeviceOk, kNotInGroup,     kHoldersOk,
                       kBrlttyOk, kModemManagerOk, "OK   latency: latency timer 1 ms."};
    QTest::newRow("the device's group is the session's primary group")
        << Situation::PrimaryGroup << "ttyUSB0"
        << QStringList{kDeviceOk, kAccessOk, kHoldersOk, kBrlttyOk, kModemManagerOk, kLatencyOk};
    QTest::newRow("group added but not active in this session")
        << Situation::GroupNotActive << "ttyUSB0"
        << QStringList{kDeviceOk,
                       "FAIL access: alice is in the group dialout in /etc/group, but this "
                       "session does not have it yet, so /dev/ttyUSB0 (-rw-rw---- owner:dialout) "
                       "stays closed. Fix: log out and in again, or start a shell that has the "
                       "group (run: newgrp dialout)",
                       kHoldersOk,
                       kBrlttyOk,
                       kModemManagerOk,
                       kLatencyOk};
    // The session has the group, but mode 0600 gives a group nothing, so joining it would not be
    // enough. The fix therefore changes the mode and the group of the device by a udev rule too.
    QTest::newRow("no permission: only the owner may")
        << Situation::OwnerOnly << "ttyUSB0"
        << QStringList{kDeviceOk,
                       "FAIL access: alice may not read and write /dev/ttyUSB0 (-rw------- "
                       "owner:dialout). Fix: give the device to the group dialout with a udev "
                       "rule and add alice to that group, then log out and in again (run: echo "
                       "'KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\"' | sudo tee -a "
                       "/etc/udev/rules.d/99-oktu-serial.rules && sudo udevadm trigger "
                       "--subsystem-match=tty && sudo usermod -aG dialout alice)",
                       kHoldersOk,
                       kBrlttyOk,
                       kModemManagerOk,
                       kLatencyOk};
    // Combines several situations to show that no command for root starts with sudo. The lock file
    // of a dead process is a warning here, while alice gets a failure for the same file in the
    // stale lock row.
    QTest::newRow("root needs no sudo")
        << Situation::Root << "ttyUSB0"
        << QStringList{kDeviceOk,
                       "OK   access: root may read and write /dev/ttyUSB0 (-rw------- "
                       "owner:dialout).",
                       "WARN holders: the lock file /var/lock/LCK..ttyUSB0 names process 999999, "
                       "which no longer runs. Fix: remove the lock file (run: rm "
                       "/var/lock/LCK..ttyUSB0)",
                       "FAIL holders: /dev/ttyUSB0 is in use by process 4242 (minicom). Fix: "
                       "close that program, or end it (run: kill 4242)",
                       kBrlttyOk,
                       "WARN modemmanager: ModemManager is running (process 812) and may probe "
                       "/dev/ttyUSB0 when it appears, holding it for seconds. Fix: tell it to "
                       "ignore the adapter, then plug the adapter in again (run: echo "
                       "'ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
                       "ENV{ID_MM_DEVICE_IGNORE}=\"1\"' | tee -a "
                       "/etc/udev/rules.d/99-oktu-serial.rules)",
                       kLatencyOk};
    // Both holders go into one finding and one kill command. The one known from the lock file
    // carries its path, so the user can see where the claim comes from.
    QTest::newRow("held by a process, and by another through its lock file")
        << Situation::HeldByProcess << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       "FAIL holders: /dev/ttyUSB0 is in use by process 4242 (minicom), process "
                       "4343 (cu, lock file /var/lock/LCK..ttyUSB0). Fix: close that program, or "
                       "end it (run: sudo kill 4242 4343)",
                       kBrlttyOk,
                       kModemManagerOk,
                       kLatencyOk};
    QTest::newRow("held by a process known only from its lock file")
        << Situation::HeldByLockOnly << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       "FAIL holders: /dev/ttyUSB0 is in use by process 4343 (cu, lock file "
                       "/run/lock/LCK..ttyUSB0). Fix: close that program, or end it (run: sudo "
                       "kill 4343)",
                       kBrlttyOk,
                       kModemManagerOk,
                       kLatencyOk};
    // The check of the lock file and that of open descriptors report separately: the stale file
    // fails, and the port still counts as open in no other process.
    QTest::newRow("stale lock file of another user")
        << Situation::StaleLock << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       "FAIL holders: the lock file /var/lock/LCK..ttyUSB0 names process 999999, "
                       "which no longer runs. Fix: remove the lock file (run: sudo rm "
                       "/var/lock/LCK..ttyUSB0)",
                       kHoldersOk,
                       kBrlttyOk,
                       kModemManagerOk,
                       kLatencyOk};
    // A pseudo-terminal has no adapter behind it, so the report ends after the holders, without
    // brltty, ModemManager or latency. Its server has the terminal open as well, but is named as
    // the server and not as a holder.
    QTest::newRow("pseudo-terminal served by its server")
        << Situation::PtyServer << "/dev/pts/3"
        << QStringList{"OK   device: /dev/pts/3 exists (pseudo-terminal).",
                       "OK   access: alice may read and write /dev/pts/3 (-rw-rw---- "
                       "owner:dialout).",
                       "OK   holders: no other process has /dev/pts/3 open; process 500 "
                       "(oktu-module-sim) serves the pseudo-terminal."};
    // Process 500 is left out of the list and of the kill command although it has the terminal
    // open too: ending it would take the terminal away.
    QTest::newRow("pseudo-terminal held beside its server")
        << Situation::PtyHeldBesideServer << "/dev/pts/3"
        << QStringList{"OK   device: /dev/pts/3 exists (pseudo-terminal).",
                       "OK   access: alice may read and write /dev/pts/3 (-rw-rw---- "
                       "owner:dialout).",
                       "FAIL holders: /dev/pts/3 is in use by process 600 (screen), process 700 "
                       "(sleep). Fix: close that program, or end it (run: sudo kill 600 700)"};
    // The open files in /proc name the terminal by its one true path.
    QTest::newRow("pseudo-terminal named through ..")
        << Situation::PtySpelledOtherwise << "/dev/pts/../pts/3"
        << QStringList{"OK   device: /dev/pts/../pts/3 exists (/dev/pts/3, pseudo-terminal).",
                       "OK   access: alice may read and write /dev/pts/3 (-rw-rw---- "
                       "owner:dialout).",
                       "FAIL holders: /dev/pts/3 is in use by process 600 (screen), process 700 "
                       "(sleep). Fix: close that program, or end it (run: sudo kill 600 700)"};
    // No brltty program is in this tree; the rule file alone makes brltty count as installed.
    QTest::newRow("brltty rule for the adapter")
        << Situation::BrlttyRule << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       kHoldersOk,
                       "FAIL brltty: brltty is installed and its udev rules claim 0403:6001 "
                       "(/lib/udev/rules.d/90-brltty-device.rules): it takes the adapter away "
                       "seconds after it is plugged in. Fix: remove brltty unless a braille "
                       "display is used, then plug the adapter in again (run: sudo apt remove "
                       "brltty)",
                       kModemManagerOk,
                       kLatencyOk};
    // The answer is "does not claim" and not "not installed": the program exists, but its rule is
    // switched off.
    QTest::newRow("brltty rule masked in /etc")
        << Situation::BrlttyRuleMasked << "ttyUSB0"
        << QStringList{kDeviceOk,       kAccessOk,
                       kHoldersOk,      "OK   brltty: brltty does not claim 0403:6001.",
                       kModemManagerOk, kLatencyOk};
    QTest::newRow("brltty running")
        << Situation::BrlttyRunning << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       kHoldersOk,
                       "WARN brltty: brltty is running (process 77) and may claim serial "
                       "adapters. Fix: remove brltty unless a braille display is used (run: sudo "
                       "apt remove brltty)",
                       kModemManagerOk,
                       kLatencyOk};
    QTest::newRow("ModemManager running")
        << Situation::ModemManagerRunning << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       kHoldersOk,
                       kBrlttyOk,
                       "WARN modemmanager: ModemManager is running (process 812) and may probe "
                       "/dev/ttyUSB0 when it appears, holding it for seconds. Fix: tell it to "
                       "ignore the adapter, then plug the adapter in again (run: echo "
                       "'ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
                       "ENV{ID_MM_DEVICE_IGNORE}=\"1\"' | sudo tee -a "
                       "/etc/udev/rules.d/99-oktu-serial.rules)",
                       kLatencyOk};
    QTest::newRow("ModemManager told to ignore the adapter")
        << Situation::ModemManagerIgnores << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       kHoldersOk,
                       kBrlttyOk,
                       "OK   modemmanager: ModemManager ignores 0403:6001 "
                       "(/etc/udev/rules.d/99-serial.rules).",
                       kLatencyOk};
    // A high timer is no warning as long as the port can be opened with write access, since it is
    // lowered at that moment.
    QTest::newRow("latency 16 ms, mended at each opening")
        << Situation::Latency16 << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kAccessOk,
                       kHoldersOk,
                       kBrlttyOk,
                       kModemManagerOk,
                       "OK   latency: latency timer 16 ms; the program sets low-latency mode "
                       "(1 ms) when it opens the port."};
    // The same timer becomes a warning once access is missing. 4,096 answers of 16 ms each are
    // 65.5 s, given as about 65 s.
    QTest::newRow("latency 16 ms without access")
        << Situation::Latency16NoAccess << "ttyUSB0"
        << QStringList{kDeviceOk,
                       kNotInGroup,
                       kHoldersOk,
                       kBrlttyOk,
                       kModemManagerOk,
                       "WARN latency: latency timer 16 ms, about 65 s over the 4,096 page "
                       "answers of a programming, and low-latency mode cannot be set without "
                       "read and write access. Fix: mend the access, or set 1 ms until the "
                       "adapter is unplugged (run: echo 1 | sudo tee "
                       "/sys/bus/usb-serial/devices/ttyUSB0/latency_timer)"};
    QTest::newRow("a folder")
        << Situation::Folder << "/dev/serial"
        << QStringList{"FAIL device: /dev/serial is a folder, not a serial device. Fix: choose a "
                       "serial port."};
    QTest::newRow("a FIFO")
        << Situation::Fifo << "ttyFIFO"
        << QStringList{"FAIL device: /dev/ttyFIFO is a FIFO, not a serial device. Fix: choose a "
                       "serial port."};
    // Existing is enough for the device line; the terminal line is the one that fails, and no
    // further check follows it.
    QTest::newRow("a regular file")
        << Situation::RegularFile << "/home/alice/engine.wav"
        << QStringList{"OK   device: /home/alice/engine.wav exists.",
                       "FAIL terminal: /home/alice/engine.wav is a regular file, not a terminal "
                       "device: no serial port can be set up on it. Fix: choose a serial port."};
    // Lying under /dev does not make a file a serial port, and the link must not hide this: the
    // second line names the file it leads to.
    QTest::newRow("a file under /dev that is no tty, through a link")
        << Situation::UnlistedDevice << "/dev/serial/by-id/notes"
        << QStringList{"OK   device: /dev/serial/by-id/notes exists (/dev/notes).",
                       "FAIL terminal: /dev/notes is a regular file, not a terminal device: no "
                       "serial port can be set up on it. Fix: choose a serial port."};
}

void TestDoctor::situations() {
    QFETCH(Situation, situation);
    QFETCH(QString, port);
    QFETCH(QStringList, lines);

    FakeSystem s;
    QVERIFY(s.Valid());
    s.Base();
    // Taken after Base() so that it holds the real ids. Situations that change the user replace it
    // or edit its identity.
    SystemView view = s.View();
    // The comment line writes the id as 1A86:7523, the rule itself as 1a86/7523 in PRODUCT. The
    // second device comment names another display, as shared ids do in such rule files.
    const std::string brlttyRule =
        "# Device: 1A86:7523\n# Baum [NLS eReader Zoomax (20 cells)]\n"
        "ENV{PRODUCT}==\"1a86/7523/*\", ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", "
        "GOTO=\"brltty_usb_run\"\n";
    // Leaves the machine as it is once brltty holds an adapter: the tty is gone, and an adapter
    // with other ids sits on the bus, claimed through usbfs.
    const auto takeAdapterAway = [&] {
        s.Remove("/dev/ttyUSB0");
        s.Remove("/sys/class/tty/ttyUSB0");
        s.Remove("/sys/bus/usb/devices/1-1");
        const std::string usb = "/sys/devices/pci0000:00/usb1/1-2";
        s.File(usb + "/idVendor", "1a86\n");
        s.File(usb + "/idProduct", "7523\n");
        s.File(usb + "/manufacturer", "QinHeng Electronics\n");
        s.File(usb + "/product", "USB Serial\n");
        s.Folder("/sys/bus/usb/drivers/usbfs");
        // Here the driver link belongs to the interface 1-2:1.0, one level higher than that of a
        // usb-serial port, so five steps up reach /sys. No port folder lies under the interface,
        // which gives "no port".
        s.Link(usb + "/1-2:1.0/driver", "../../../../../bus/usb/drivers/usbfs");
        s.Link("/sys/bus/usb/devices/1-2", "../../../devices/pci0000:00/usb1/1-2");
        s.File("/usr/lib/udev/rules.d/85-brltty.rules", brlttyRule);
    };
    switch (situation) {
    case Situation::Working:
        break;
    case Situation::ByIdLink:
        // Two steps up from /dev/serial/by-id is /dev, so the link leads to /dev/ttyUSB0.
        s.Link("/dev/serial/by-id/usb-FTDI_FT232R-if00-port0", "../../ttyUSB0");
        break;
    case Situation::OtherName:
        break;
    case Situation::BrlttyTookAdapter:
    case Situation::NoPortsListed:
        takeAdapterAway();
        break;
    case Situation::NotInGroup:
        // Neither the session nor /etc/group has alice in dialout, since Base() wrote the group
        // without members.
        view = s.View(false);
        break;
    case Situation::PrimaryGroup:
        // No supplementary group: the effective group alone opens the device.
        view = s.View(false);
        view.identity.gid = s.deviceGid;
        break;
    case Situation::GroupNotActive:
        // The file now lists alice, behind another member, while the session is made without the
        // group: the state after usermod and before a new login.
        s.Groups("bob,alice");
        view = s.View(false);
        break;
    case Situation::OwnerOnly:
        // The default of fs::permissions() replaces the mode, so the group bits Base() set are
        // dropped and 0600 remains.
        fs::permissions(s.Path("/dev/ttyUSB0"), fs::perms::owner_read | fs::perms::owner_write);
        break;
    case Situation::Root:
        fs::permissions(s.Path("/dev/ttyUSB0"), fs::perms::owner_read | fs::perms::owner_write);
        // The user becomes uid 0 without supplementary groups, so the access line has to come from
        // being root and not from the mode or a group.
        view.identity = {0, 0, {}, "root"};
        s.Process(4242, "minicom");
        s.OpenFile(4242, 3, "/dev/ttyUSB0");
        s.Process(812, "ModemManager");
        // No process 999999 is in the fake /proc, which is what makes the lock stale. The real
        // holder is process 4242, through its open descriptor.
        s.File("/var/lock/LCK..ttyUSB0", "999999\n");
        break;
    case Situation::HeldByProcess:
        s.Process(4242, "minicom");
        s.OpenFile(4242, 3, "/dev/ttyUSB0");
        // This process has no descriptor on the port; the lock file alone ties it to ttyUSB0.
        s.Process(4343, "cu");
        s.File("/var/lock/LCK..ttyUSB0", "      4343\n"); // the old fixed-width form
        break;
    case Situation::HeldByLockOnly:
        s.Process(4343, "cu");
        // The process id is the first line and more text follows, so the reader must not take the
        // whole file for a number. The expected line names /run/lock, where this file lies, and
        // not the empty /var/lock.
        s.File("/run/lock/LCK..ttyUSB0", "4343\ncu\nhost\n");
        break;
    case Situation::StaleLock:
        s.File("/var/lock/LCK..ttyUSB0", "999999\n");
        break;
    case Situation::PtyServer:
    case Situation::PtyHeldBesideServer:
    case Situation::PtySpelledOtherwise:
        s.File("/dev/pts/3", "",
               fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                   fs::perms::group_write);
        // Holds when Base() gave the devices away to group 20, and this file, made later, needs
        // the same group to show as dialout. If 20 was the group from the start, the call changes
        // nothing.
        if (s.deviceGid == 20) {
            (void)::chown(s.Path("/dev/pts/3").c_str(), static_cast<uid_t>(-1), 20);
        }
        // The server keeps the terminal open beside its master, to keep it usable.
        s.Process(500, "oktu-module-sim");
        // The link to /dev/ptmx is the same for each master; the tty-index in fdinfo is what makes
        // process 500 the server of terminal 3.
        s.OpenFile(500, 3, "/dev/ptmx", "tty-index:\t3\n");
        s.OpenFile(500, 4, "/dev/pts/3");
        // A server of another terminal.
        s.Process(501, "sshd");
        s.OpenFile(501, 3, "/dev/ptmx", "tty-index:\t4\n");
        if (situation != Situation::PtyServer) {
            // The master of terminal 4 does not make its holder the server of terminal 3.
            s.Process(600, "screen");
            s.OpenFile(600, 5, "/dev/pts/ptmx", "tty-index:\t4\n");
            s.OpenFile(600, 6, "/dev/pts/3");
            s.Process(700, "sleep");
            s.OpenFile(700, 0, "/dev/pts/3");
        }
        break;
    case Situation::BrlttyRule:
        s.Folder("/lib/udev/rules.d");
        // PRODUCT drops leading zeros, so the vendor 0403 appears as 403 in the rule, while the
        // finding must still say 0403:6001.
        s.File("/lib/udev/rules.d/90-brltty-device.rules",
               "# Device: 0403:6001\nENV{PRODUCT}==\"403/6001/*\", "
               "ENV{BRLTTY_BRAILLE_DRIVER}=\"bm\", GOTO=\"brltty_usb_run\"\n");
        break;
    case Situation::BrlttyRuleMasked:
        // Names the adapter by its attributes instead of PRODUCT. It would claim 0403:6001 if the
        // link below did not mask it.
        s.File("/usr/lib/udev/rules.d/85-brltty.rules",
               "ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", ENV{BRLTTY_BRAILLE_DRIVER}="
               "\"bm\"\n");
        // udev takes a file in /etc in place of one with the same name in /usr/lib, and a link to
        // /dev/null makes it empty. The two names must therefore stay equal.
        s.Link("/etc/udev/rules.d/85-brltty.rules", "/dev/null");
        s.File("/usr/bin/brltty", "");
        break;
    case Situation::BrlttyRunning:
        // No rule and no program file, just the running process, which is enough for a warning but
        // not for a failure.
        s.Process(77, "brltty");
        break;
    case Situation::ModemManagerRunning:
        s.Process(812, "ModemManager");
        // A commented rule does not count.
        s.File("/etc/udev/rules.d/99-serial.rules",
               "# ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
               "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n");
        break;
    case Situation::ModemManagerIgnores:
        s.Process(812, "ModemManager");
        s.File("/etc/udev/rules.d/99-serial.rules",
               "ATTRS{idVendor}==\"0403\", ATTRS{idProduct}==\"6001\", "
               "ENV{ID_MM_DEVICE_IGNORE}=\"1\"\n");
        break;
    case Situation::Latency16:
        s.File("/sys/bus/usb-serial/devices/ttyUSB0/latency_timer", "16\n");
        break;
    case Situation::Latency16NoAccess:
        s.File("/sys/bus/usb-serial/devices/ttyUSB0/latency_timer", "16\n");
        // Takes away the access that Latency16 has; the timer is the same in both.
        view = s.View(false);
        break;
    case Situation::Folder:
        // Also creates /dev/serial above it, which is the folder the row asks for.
        s.Folder("/dev/serial/by-id");
        break;
    case Situation::Fifo:
        // Made directly because File() writes plain files. The mode needs no care: the check ends
        // at the type of the file.
        QCOMPARE(::mkfifo(s.Path("/dev/ttyFIFO").c_str(), 0600), 0);
        break;
    case Situation::RegularFile:
        s.File("/home/alice/engine.wav", "RIFF");
        break;
    case Situation::UnlistedDevice:
        s.File("/dev/notes", "");
        s.Link("/dev/serial/by-id/notes", "../../notes");
        break;
    }

    // An empty port in the row means that the system lists none, which has a function of its own;
    // a name goes on as the user typed it, with or without /dev/.
    const std::vector<Finding> findings =
        port.isEmpty() ? DiagnoseNoPorts(view) : DiagnosePort(view, port.toStdString());
    QCOMPARE(Lines(findings), lines);
    // The expected exit state is read from the expected lines, so the table needs no column for
    // it. Warnings do not count: the row with ModemManager running expects false.
    const bool failed =
        std::ranges::any_of(lines, [](const QString& l) { return l.startsWith("FAIL"); });
    QCOMPARE(AnyFailure(findings), failed);
}

// A FIFO or a device where a text file belongs is passed by, not read (which would never end).
void TestDoctor::filesThatAreNotRegularAreNotRead() {
    FakeSystem s;
    QVERIFY(s.Valid());
    s.Base();
    // Each file is removed first because mkfifo() fails on a name that exists.
    s.Remove("/etc/group");
    QCOMPARE(::mkfifo(s.Path("/etc/group").c_str(), 0600), 0);
    s.Remove("/proc/1/comm");
    QCOMPARE(::mkfifo(s.Path("/proc/1/comm").c_str(), 0600), 0);
    // With nothing to read here the latency line is left out altogether, so five lines are
    // expected instead of six.
    s.Remove("/sys/bus/usb-serial/devices/ttyUSB0/latency_timer");
    QCOMPARE(::mkfifo(s.Path("/sys/bus/usb-serial/devices/ttyUSB0/latency_timer").c_str(), 0600),
             0);

    const QStringList lines = Lines(DiagnosePort(s.View(), "ttyUSB0"));
    // Without /etc/group the device's group has no name and is shown as its number. Access still
    // holds, since it is decided by the numeric ids of the session.
    const QString gid = QString::number(s.deviceGid);
    QCOMPARE(lines, (QStringList{kDeviceOk,
                                 "OK   access: alice may read and write /dev/ttyUSB0 (-rw-rw---- "
                                 "owner:" +
                                     gid + ").",
                                 kHoldersOk, kBrlttyOk, kModemManagerOk}));
}

// No application object is needed, as the checks read files and use no event loop.
QTEST_APPLESS_MAIN(TestDoctor)
#include "test_doctor.moc"
