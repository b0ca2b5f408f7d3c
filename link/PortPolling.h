// The clock that makes a PortWatcher follow the system: a refresh every poll interval on the
// thread that owns it, which needs a running event loop.
#pragma once

#include <memory>

class QTimer;

namespace oktu {

class PortWatcher;

// Often enough that a plugged-in adapter shows before the user looks for it, seldom enough that
// listing the ports costs nothing noticeable.
inline constexpr int kPortPollMs = 1500;

class PortPolling {
  public:
    // Starts at once; the watcher must outlive it.
    explicit PortPolling(PortWatcher& watcher, int intervalMs = kPortPollMs);
    ~PortPolling();
    PortPolling(const PortPolling&) = delete;
    PortPolling& operator=(const PortPolling&) = delete;

  private:
    std::unique_ptr<QTimer> timer_;
};

} // namespace oktu
