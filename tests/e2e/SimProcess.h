// The module simulator as a child process of a test: its flash file and its terminal's path.
#pragma once

#include "ChildProcess.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace oktu::test {

class SimProcess {
  public:
    SimProcess() = default;
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { Stop(); }

    // Starts oktu-module-sim with the given options on a flash file holding flash (1 MiB; empty:
    // no file, so the simulator creates an erased one). False when it gave no terminal path.
    bool Start(const QStringList& options = {}, const QByteArray& flash = {}) {
        if (!dir_.isValid())
            return false;
        flashPath_ = dir_.filePath("flash.bin");
        if (!flash.isEmpty()) {
            QFile file(flashPath_);
            if (!file.open(QIODevice::WriteOnly) || file.write(flash) != flash.size())
                return false;
        }
        if (!process_.Start(OKTU_MODULE_SIM, QStringList{"--flash", flashPath_} + options))
            return false;
        portPath_ = process_.ReadLine(5000).value_or(QString()).trimmed();
        return !portPath_.isEmpty();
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

  private:
    QTemporaryDir dir_;
    ChildProcess process_;
    QString flashPath_;
    QString portPath_;
};

} // namespace oktu::test
