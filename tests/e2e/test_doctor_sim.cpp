// The port checks on this machine's own files: the simulator's pseudo-terminal, free and then
// held by another process.
#include "PortDoctor.h"
#include "SimProcess.h"

#include <QtTest>

using namespace oktu::doctor;
using oktu::test::SimProcess;

namespace {

QStringList Lines(const std::vector<Finding>& findings) {
    QStringList lines;
    for (const Finding& f : findings) {
        lines << QString::fromStdString(FindingLine(f));
    }
    return lines;
}

} // namespace

class TestDoctorSim : public QObject {
    Q_OBJECT
  private slots:
    void simulatorsTerminalIsServedNotHeld();
};

void TestDoctorSim::simulatorsTerminalIsServedNotHeld() {
    SimProcess sim;
    QVERIFY(sim.Start());
    const QString pty = sim.PortPath();
    const SystemView system = RealSystem();
    const QString user = QString::fromStdString(system.identity.user);

    std::vector<Finding> findings = DiagnosePort(system, sim.Port());
    QStringList lines = Lines(findings);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], "OK   device: " + pty + " exists (pseudo-terminal).");
    QVERIFY2(lines[1].startsWith("OK   access: " + user + " may read and write " + pty + " (c"),
             qPrintable(lines[1]));
    // The simulator holds the terminal itself, beside its master: it serves, it competes not.
    // Without root, the open files of other users' processes are hidden, and the line says so.
    const QString served = " open; process " + QString::number(sim.Pid()) +
                           " (oktu-module-sim) serves the pseudo-terminal.";
    QVERIFY2(lines[2] == "OK   holders: no other process has " + pty + served ||
                 lines[2] ==
                     "OK   holders: no other process that " + user + " can see has " + pty + served,
             qPrintable(lines[2]));
    QVERIFY(!AnyFailure(findings));

    QProcess sleeper;
    sleeper.setStandardInputFile(pty);
    sleeper.start("sleep", {"100"});
    QVERIFY(sleeper.waitForStarted(5000));
    const QString pid = QString::number(sleeper.processId());
    findings = DiagnosePort(system, sim.Port());
    lines = Lines(findings);
    sleeper.kill();
    sleeper.waitForFinished(5000);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[2], "FAIL holders: " + pty + " is in use by process " + pid +
                           " (sleep). Fix: close that program, or end it (run: kill " + pid + ")");
    QVERIFY(AnyFailure(findings));
}

QTEST_GUILESS_MAIN(TestDoctorSim)
#include "test_doctor_sim.moc"
