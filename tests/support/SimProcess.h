// The module simulator as a child process of a test or a benchmark: its flash file, its
// terminal's path, and its log (standard output and error), read to wait on what it tells.
#pragma once

#include "ChildProcess.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace oktu::test {

class SimProcess {
  public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { Stop(); }

    // Starts the simulator with the given options on a flash file holding flash (1 MiB; empty:
    // no file, so the simulator creates an erased one). With "--verbose" among the options its
    // dialogue goes to the log, for WaitForLog. False when it gave no terminal path.
    bool Start(const QStringList& options = {}, const QByteArray& flash = {},
               const QString& program = QStringLiteral(OKTU_MODULE_SIM)) {
        if (!dir_.isValid())
            return false;
        flashPath_ = dir_.filePath("flash.bin");
        logPath_ = dir_.filePath("sim.log");
        if (!flash.isEmpty()) {
            QFile file(flashPath_);
            if (!file.open(QIODevice::WriteOnly) || file.write(flash) != flash.size())
                return false;
        }
        if (!process_.Start(program, QStringList{"--flash", flashPath_} + options, {}, logPath_))
            return false;
        // The terminal's path is the first line the simulator writes.
        if (!WaitFor([this] { return Log().contains('\n') || !process_.Running(); }, 5000))
            return false;
        portPath_ = Log().section('\n', 0, 0).trimmed();
        return portPath_.startsWith('/');
    }

    // SIGTERM, then a kill if it does not end.
    void Stop() { process_.Stop(); }

    bool Running() const { return process_.Running(); }
    qint64 Pid() const { return process_.Pid(); }
    QString PortPath() const { return portPath_; }
    std::string Port() const { return portPath_.toStdString(); }
    QString FlashPath() const { return flashPath_; }

    QByteArray Flash() const {
        QFile file(flashPath_);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What the simulator has written so far: the path, then (with --verbose) its dialogue.
    QString Log() const {
        QFile file(logPath_);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }
    // Until the log holds text (the simulator runs with --verbose); false after timeoutMs.
    bool WaitForLog(const QString& text, int timeoutMs = 10000) const {
        return WaitFor([&] { return Log().contains(text); }, timeoutMs);
    }
    // Until the simulator has ended (a hang-up ends it); false after timeoutMs.
    bool WaitForEnd(int timeoutMs = 10000) const {
        return WaitFor([this] { return !process_.Running(); }, timeoutMs);
    }

  private:
    // Looks every few milliseconds: the simulator is another process, with no signal to wait on.
    template <typename Done> static bool WaitFor(Done done, int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    QTemporaryDir dir_;
    ChildProcess process_;
    QString flashPath_;
    QString logPath_;
    QString portPath_;
};

} // namespace oktu::test
