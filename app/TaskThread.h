// The worker thread of the window's module tasks, and the way back: what a task shows is queued
// for the window thread, which runs it in order while the task goes on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QThread;

namespace oktu {

// Everything between the two threads passes through this class's own lock: Qt's cross-thread
// calls would hide the hand-over from the thread checker, which sees only standard locks.
// The window thread is woken by one queued call when the queue of calls becomes non-empty.
class TaskThread {
  public:
    // inlineTasks: no thread at all; jobs and calls run at once on the caller's thread, as module
    // tasks always did. Tests use it as the reference for the order of what a task shows.
    explicit TaskThread(bool inlineTasks);
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    bool Inline() const { return inline_; }

    // ---- From the window thread ----
    // Runs job on the worker, after the jobs queued before it.
    void Run(std::function<void()> job);
    // Every wait of the worker ends at once and nothing more is queued for the window; the job
    // that runs goes on to its end, then `last` runs on the worker, which then ends. Returns
    // once it has ended. Later calls do nothing.
    void Stop(std::function<void()> last = {});
    // While held (a box of the window is open), the queued calls wait: a box the task raises
    // never opens over another one, and the task's end never runs inside a box's own loop.
    void Hold(bool held);
    // Something a WaitUntil may wait for has changed.
    void Notify();

    // ---- From the worker ----
    // Queues call for the window thread; dropped once stopping.
    void Post(std::function<void()> call);
    // Runs call on the window thread, in order after what was posted, and waits for it; false
    // when stopping came first (call may then not have run).
    bool Call(std::function<void()> call);
    // Sleeps; ends early when stopping, or when until() holds (checked at each Notify).
    void Sleep(int milliseconds, const std::function<bool()>& until = {});
    // Waits until ready() holds (checked at each Notify) or stopping.
    void WaitUntil(const std::function<bool()>& ready);
    bool Stopping() const { return stopping_; }

  private:
    void Loop();
    void Drain();
    // Under the lock: a drain is queued for the window thread unless one already is.
    void WakeWindow();
    void PostDrain();

    const bool inline_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::deque<std::function<void()>> calls_;
    bool drainPosted_ = false; // a drain is queued and has not yet found the queue empty
    bool quit_ = false;
    bool ended_ = false;
    std::atomic<bool> stopping_ = false;

    // The window thread's own.
    int held_ = 0;
    bool draining_ = false;
    std::unique_ptr<QObject> window_; // on the window thread: where the drains are queued
    std::unique_ptr<QThread> thread_;
};

} // namespace oktu
