// oktu-module-sim as a child process of a benchmark, on a flash file of its own; ends with the
// object. A simulator that does not start or gives no terminal ends the benchmark through fail.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

namespace oktu::bench {

class SimulatorProcess {
  public:
    using FailFunction = void (*)(const std::string&); // does not return
    SimulatorProcess(const QString& program, const QStringList& options, FailFunction fail) {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(program, QStringList{"--flash", dir_.filePath("flash.bin")} + options);
        if (!process_.waitForStarted(5000)) {
            fail("cannot start " + program.toStdString());
        }
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(5000)) {
                fail("the simulator gave no terminal");
            }
        }
        port_ = QString::fromLocal8Bit(process_.readLine()).trimmed().toStdString();
    }
    ~SimulatorProcess() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    const std::string& Port() const { return port_; }

  private:
    QTemporaryDir dir_;
    QProcess process_;
    std::string port_;
};

} // namespace oktu::bench
