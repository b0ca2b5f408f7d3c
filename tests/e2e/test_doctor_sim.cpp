// The port checks on this machine's own pseudo-terminals: the simulator's terminal, free and then
// held by another process, looked at through a private tree that borrows only the files of this
// test's own processes, so that what else runs on the machine changes nothing.
#include "PortDoctor.h"
#include "SimProcess.h"

#include <QtTest>

#include <filesystem>

using namespace oktu::doctor;
using oktu::test::SimProcess;
namespace fs = std::filesystem;

namespace {

QStringList Lines(const std::vector<Finding>& findings) {
    QStringList lines;
    for (const Finding& f : findings) {
        lines << QString::fromStdString(FindingLine(f));
    }
    return lines;
}

// A system root whose files are links to the real ones it borrows: the accounts, the devices
// and the processes it is given, and nothing else (no other process, no lock file).
class BorrowedSystem {
  public:
    bool Valid() const { return dir_.isValid(); }

    // The real file at path, under the same path in the tree.
    bool Borrow(const std::string& path) {
        const fs::path inTree =
            fs::path(dir_.path().toStdString()) / fs::path(path).relative_path();
        std::error_code error;
        fs::create_directories(inTree.parent_path(), error);
        fs::create_symlink(path, inTree, error);
        return !error;
    }
    bool BorrowProcess(qint64 pid) { return Borrow("/proc/" + std::to_string(pid)); }

    SystemView View() const {
        SystemView view = RealSystem();
        view.root = dir_.path().toStdString();
        return view;
    }

  private:
    QTemporaryDir dir_;
};

} // namespace

class TestDoctorSim : public QObject {
    Q_OBJECT
  private slots:
    void simulatorsTerminalIsServedNotHeld();
    void aDeviceThatIsNoTerminalFails();
};

void TestDoctorSim::simulatorsTerminalIsServedNotHeld() {
    SimProcess sim;
    QVERIFY(sim.Start());
    const QString pty = sim.PortPath();
    BorrowedSystem system;
    QVERIFY(system.Valid());
    QVERIFY(system.Borrow("/etc/passwd") && system.Borrow("/etc/group"));
    QVERIFY(system.Borrow(sim.Port()));
    QVERIFY(system.BorrowProcess(sim.Pid()));
    const SystemView view = system.View();
    const QString user = QString::fromStdString(view.identity.user);

    std::vector<Finding> findings = DiagnosePort(view, sim.Port());
    QStringList lines = Lines(findings);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "OK   device: " + pty + " exists (pseudo-terminal).");
    QVERIFY2(lines[1].startsWith("OK   access: " + user + " may read and write " + pty + " (c"),
             qPrintable(lines[1]));
    // The simulator holds the terminal itself, beside its master: it serves, it competes not.
    QCOMPARE(lines[2], "OK   holders: no other process has " + pty + " open; process " +
                           QString::number(sim.Pid()) +
                           " (oktu-module-sim) serves the pseudo-terminal.");
    QVERIFY(!AnyFailure(findings));

    QProcess sleeper;
    sleeper.setStandardInputFile(pty);
    sleeper.start("sleep", {"100"});
    QVERIFY(sleeper.waitForStarted(5000));
    const QString pid = QString::number(sleeper.processId());
    QVERIFY(system.BorrowProcess(sleeper.processId()));
    findings = DiagnosePort(view, sim.Port());
    lines = Lines(findings);
    // The same terminal by another spelling: the holder is named all the same.
    const std::string otherSpelling = "/dev/pts/../pts/" + sim.Port().substr(9);
    const QStringList spelledOtherwise = Lines(DiagnosePort(view, otherSpelling));
    sleeper.kill();
    sleeper.waitForFinished(5000);
    const QString held = "FAIL holders: " + pty + " is in use by process " + pid +
                         " (sleep). Fix: close that program, or end it (run: kill " + pid + ")";
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[2], held);
    QVERIFY(AnyFailure(findings));
    QCOMPARE(spelledOtherwise.size(), 3);
    QCOMPARE(spelledOtherwise[0], "OK   device: " + QString::fromStdString(otherSpelling) +
                                      " exists (" + pty + ", pseudo-terminal).");
    QCOMPARE(spelledOtherwise[2], held);
}

// /dev/zero opens, but no serial port can be set up on it: the checks say so before the opening
// fails with "Inappropriate ioctl for device".
void TestDoctorSim::aDeviceThatIsNoTerminalFails() {
    BorrowedSystem system;
    QVERIFY(system.Valid());
    QVERIFY(system.Borrow("/dev/zero"));
    // Without sysfs nothing tells a tty from another device: no verdict on that.
    for (const Finding& f : DiagnosePort(system.View(), "zero")) {
        QVERIFY2(f.check != text::kCheckTerminal, FindingLine(f).c_str());
    }
    // The kernel's own lists of device classes tell a tty from any other device.
    QVERIFY(system.Borrow("/sys/class/tty") && system.Borrow("/sys/dev/char"));
    const std::vector<Finding> findings = DiagnosePort(system.View(), "zero");
    QCOMPARE(Lines(findings),
             (QStringList{"OK   device: /dev/zero exists.",
                          "FAIL terminal: /dev/zero is a character device, not a terminal device: "
                          "no serial port can be set up on it. Fix: choose a serial port."}));
}

QTEST_GUILESS_MAIN(TestDoctorSim)
#include "test_doctor_sim.moc"
