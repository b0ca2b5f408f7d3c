// A temporary folder that goes with the program however it ends: when it is destroyed, and when
// a stop signal (SIGTERM, SIGHUP, SIGINT) ends the program before that.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QSocketNotifier;

namespace oktu {

// A new folder in the system's temporary folder. While it lives, a stop signal removes it on the
// event loop's thread and then ends the program as the signal would have; one such folder at a
// time.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

  private:
    void Stopped();

    QTemporaryDir dir_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace oktu
