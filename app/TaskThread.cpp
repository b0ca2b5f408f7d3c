// The module tasks' worker thread and the queue of calls it hands to the window thread.
#include "TaskThread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <chrono>
#include <utility>

namespace oktu {

namespace {
// The longest the window thread runs queued calls at one go before it turns its event loop
// again (a verify's compare queues thousands of bar positions at once).
constexpr qint64 kSliceMs = 8;
} // namespace

TaskThread::TaskThread(bool inlineTasks) : inline_(inlineTasks) {
    if (inline_) {
        return;
    }
    window_ = std::make_unique<QObject>();
    thread_.reset(QThread::create([this] { Loop(); }));
    thread_->setObjectName(QStringLiteral("module task"));
    thread_->start();
}

TaskThread::~TaskThread() {
    Stop();
}

void TaskThread::Run(std::function<void()> job) {
    if (inline_) {
        job();
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        jobs_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void TaskThread::Stop(std::function<void()> last) {
    if (inline_) {
        if (last) {
            last();
        }
        return;
    }
    if (!thread_) {
        return;
    }
    std::deque<std::function<void()>> dropped;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        quit_ = true;
        dropped.swap(calls_);
        if (last) {
            jobs_.push_back(std::move(last));
        }
    }
    wake_.notify_all();
    dropped.clear();
    {
        // Taking the lock after the worker's last step orders everything it did before what
        // the window thread does next.
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return ended_; });
    }
    thread_->wait();
    thread_.reset();
}

void TaskThread::Hold(bool held) {
    held_ += held ? 1 : -1;
    if (held_ == 0 && !inline_) {
        // The calls that waited for the box go on.
        const std::lock_guard lock(mutex_);
        if (!calls_.empty() && !stopping_) {
            PostDrain();
        }
    }
}

void TaskThread::WakeWindow() {
    if (!drainPosted_) {
        drainPosted_ = true;
        PostDrain();
    }
}

void TaskThread::PostDrain() {
    // Only a wake-up crosses through Qt's queue; the calls themselves stay behind the lock.
    QMetaObject::invokeMethod(
        window_.get(), [this] { Drain(); }, Qt::QueuedConnection);
}

void TaskThread::Notify() {
    if (inline_) {
        return;
    }
    {
        const std::lock_guard lock(
            mutex_); // a waiter between its check and its wait misses nothing
    }
    wake_.notify_all();
}

void TaskThread::Post(std::function<void()> call) {
    if (inline_) {
        call();
        return;
    }
    const std::lock_guard lock(mutex_);
    if (!stopping_) {
        calls_.push_back(std::move(call));
        WakeWindow();
    }
}

bool TaskThread::Call(std::function<void()> call) {
    if (inline_) {
        call();
        return true;
    }
    auto done = std::make_shared<bool>(false);
    std::unique_lock lock(mutex_);
    if (stopping_) {
        return false;
    }
    calls_.push_back([this, done, call = std::move(call)] {
        call();
        {
            const std::lock_guard doneLock(mutex_);
            *done = true;
        }
        wake_.notify_all();
    });
    WakeWindow();
    wake_.wait(lock, [&] { return *done || stopping_; });
    return *done;
}

void TaskThread::Sleep(int milliseconds, const std::function<bool()>& until) {
    if (inline_) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                   [this, &until] { return stopping_.load() || (until && until()); });
}

void TaskThread::WaitUntil(const std::function<bool()>& ready) {
    if (inline_) {
        return;
    }
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return stopping_ || ready(); });
}

void TaskThread::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return !jobs_.empty() || quit_; });
        if (jobs_.empty()) {
            break;
        }
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        job = nullptr;
        lock.lock();
    }
    ended_ = true;
    // Under the lock: the window thread may destroy the condition once it sees the end.
    wake_.notify_all();
}

void TaskThread::Drain() {
    if (draining_ || held_ > 0) {
        // A call shows a box whose own loop took this wake-up: the drain that runs goes on, or
        // the box's end wakes it again.
        return;
    }
    draining_ = true;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
            if (calls_.empty()) {
                drainPosted_ = false; // the next call wakes the window thread again
                break;
            }
            call = std::move(calls_.front());
            calls_.pop_front();
        }
        call();
        if (held_ > 0) {
            break;
        }
        if (clock.elapsed() >= kSliceMs) {
            // The event loop turns, then the queue is taken on.
            const std::lock_guard lock(mutex_);
            if (!stopping_) {
                PostDrain();
            }
            break;
        }
    }
    draining_ = false;
}

} // namespace oktu
