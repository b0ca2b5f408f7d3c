// The poll timer of the port watcher.
#include "PortPolling.h"

#include "PortWatcher.h"

#include <QTimer>

namespace oktu {

PortPolling::PortPolling(PortWatcher& watcher, int intervalMs)
    : timer_(std::make_unique<QTimer>()) {
    QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(),
                     [&watcher] { watcher.Refresh(); });
    timer_->start(intervalMs);
}

PortPolling::~PortPolling() = default;

} // namespace oktu
