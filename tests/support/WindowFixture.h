// A window under test: scripted boxes, a port whose module never answers, a fixed port list, a
// settings file in a temporary folder and pauses that are recorded instead of waited; the end of
// a module task awaited, calls from the task's hooks to the window thread, and what the window
// shows read as the user sees it.
#pragma once

#include "GuideLink.h"
#include "LabelFiles.h"
#include "LoopSmoothing.h"
#include "MainWindow.h"
#include "ProgressBox.h"
#include "QtText.h"
#include "ScriptedPrompter.h"
#include "Shortcuts.h"
#include "StartFiles.h"
#include "StatusLog.h"
#include "TrackFields.h"
#include "TrackSettings.h"
#include "WaveformStrip.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace oktu::test {

// A port whose module never answers; optionally one that cannot be opened at all.
class SilentPort : public SerialPort {
  public:
    bool failOpen = false;
    bool open = false;
    SerialPortListener* listener = nullptr;
    std::string name;
    void SetListener(SerialPortListener* l) override { listener = l; }
    void SetName(const std::string& n) override { name = n; }
    std::string Name() const override { return name; }
    void SetRate(int) override {}
    void Open() override {
        if (open) {
            return;
        }
        listener->PortOpening(name);
        if (failOpen) {
            throw SerialError(name + ": No such file or directory");
        }
        open = true;
    }
    void Close() override {
        if (open) {
            open = false;
            listener->PortClosed(name);
        }
    }
    bool IsOpen() const override { return open; }
    void Purge() override {}
    void SetRts(bool) override {}
    void Write(std::span<const std::uint8_t>) override {}
    bool WaitForByte(int) override { return false; }
    std::size_t Read(std::span<std::uint8_t>) override { return 0; }
    std::size_t BytesWaiting() override { return 0; }
};

// Hooks inside a module task (ScriptedModule::At, WindowFixture::onPause) run on the task's
// thread; what they do to the window goes through here. From another thread a call runs on the
// window thread, taken by a timer, and the hook waits for it, so the task goes on from where the
// hook stood. On the window thread itself (tasks run inline) the call waits in the event queue
// until the task lets events through. The hand-over uses a standard lock, which the thread
// checker sees.
class WindowThreadCalls {
  public:
    WindowThreadCalls() : window_(std::this_thread::get_id()) {
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Take(); });
        timer_.start();
    }
    void Run(QObject* context, std::function<void()> call) {
        if (std::this_thread::get_id() == window_) {
            QTimer::singleShot(0, context, std::move(call));
            return;
        }
        std::unique_lock lock(mutex_);
        const std::size_t ticket = ++posted_;
        calls_.push_back(std::move(call));
        done_.wait(lock, [&] { return taken_ >= ticket; });
    }

  private:
    void Take() {
        std::unique_lock lock(mutex_);
        while (!calls_.empty()) {
            std::function<void()> call = std::move(calls_.front());
            calls_.pop_front();
            lock.unlock();
            call();
            lock.lock();
            ++taken_;
        }
        lock.unlock();
        done_.notify_all();
    }

    std::thread::id window_;
    QTimer timer_;
    std::mutex mutex_;
    std::condition_variable done_;
    std::deque<std::function<void()>> calls_;
    std::size_t posted_ = 0;
    std::size_t taken_ = 0;
};

struct WindowFixture {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    std::vector<SystemPort> ports{{"COM1", ""}, {"COM2", ""}, {"COM3", ""}};
    int portPollMs = kPortPollMs; // how often the window's port list looks again
    std::vector<int> pauses;
    std::function<void(int)> onPause; // runs at every pause, e.g. to look at the window mid-task
    SerialPort* port = nullptr;       // null: the real backend, never opened by these tests
    AudioOutput* audio = nullptr;     // null: the Qt Multimedia output, opened only to play
    bool inlineTasks = false;         // module tasks on the window thread (WindowDeps)
    std::function<void(const std::string&)> journal;
    QString placeFile;                        // empty: the window's size and place are not kept
    std::function<bool(const QUrl&)> openUrl; // empty: the desktop's browser (WindowDeps)
    WindowThreadCalls calls;
    std::unique_ptr<TForm1> form;

    TForm1& Make() {
        WindowDeps deps;
        deps.prompter = &prompter;
        deps.port = port;
        deps.audio = audio;
        deps.listPorts = [this] { return ports; };
        deps.portPollMs = portPollMs;
        deps.pause = [this](int ms) {
            pauses.push_back(ms);
            if (onPause) {
                onPause(ms);
            }
        };
        deps.settingsPath = dir.filePath("OKTU.ini").toStdString();
        deps.inlineTasks = inlineTasks;
        deps.placeFile = placeFile;
        deps.openUrl = openUrl;
        if (journal) {
            deps.journal = [this](const WindowEvent& e) { journal(Describe(e)); };
        }
        form = std::make_unique<TForm1>(deps);
        return *form;
    }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // Turns the event loop until the module task that a click started has ended and the window
    // has taken its end (busy state left, the error or the save shown). False after the limit.
    bool WaitForTask(int limitMs = 120000) {
        return QTest::qWaitFor([this] { return !form->Tasks().Running(); }, limitMs);
    }
    // From a hook inside a task: runs call on the window thread (see WindowThreadCalls).
    void OnWindowThread(std::function<void()> call) { calls.Run(form.get(), std::move(call)); }
};

// Sets a field's text as typing a whole new text would (one change).
inline void SetField(TForm1& form, int n, const QString& text) {
    form.Controls().Edit(n)->setText(text);
}

// The working image's bytes as they are now.
inline ConstImage WorkingImage(TForm1& form) {
    return std::as_const(form.Document()).Bytes();
}
inline QByteArray Working(TForm1& form) {
    const ConstImage image = WorkingImage(form);
    return QByteArray(reinterpret_cast<const char*>(image.data()),
                      static_cast<qsizetype>(image.size()));
}

// The title's text as the program sets it, without the place of the unsaved mark.
inline QString TitleText(const QWidget& window) {
    return window.windowTitle().remove(QStringLiteral("[*]"));
}
// The title as the desktop shows it: the unsaved mark "*" in place of "[*]" while the image is
// changed, nothing there while it is not.
inline QString ShownTitle(const QWidget& window) {
    QString title = window.windowTitle();
    return title.replace(QStringLiteral("[*]"),
                         window.isWindowModified() ? QStringLiteral("*") : QString());
}

// The error box of a field text that is not a number.
inline QString ConversionBox(const QString& text) {
    return ErrorBoxText(Q(text::kConversionError).replace("%s", text));
}

} // namespace oktu::test
