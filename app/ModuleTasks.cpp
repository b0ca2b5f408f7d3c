// The module commands on their worker thread: what a task shows reaches the window in order,
// a box holds the task, and the abort is taken where the task looks for it.
#include "ModuleTasks.h"

#include "Language.h"

#include "ImageDocument.h"
#include "PortDoctor.h"
#include "PortPicker.h"
#include "ProgressBox.h"
#include "QtSerialPort.h"
#include "StatusLog.h"
#include "TaskThread.h"
#include "TransferRate.h"
#include "UserText.h"

#include <QCoreApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <optional>

namespace oktu {

namespace {

// The rate text changes at most this often: a steadier reading, and fewer calls to the window.
constexpr auto kRateEvery = std::chrono::milliseconds(250);

} // namespace

// The view of a module task. It runs on the task's thread: what it shows goes to the window
// thread in order, and a message box is shown there while the task waits for it to close.
class ModuleTasks::TaskView : public ModuleView {
  public:
    explicit TaskView(ModuleTasks& tasks) : t_(tasks) {}

    // On the window thread, before each task.
    void Reset() { abortShown_ = false; }

    void AddLogLine(const std::string& line) override {
        Show([line](ModuleTasks& t) { t.log_.Add(QString::fromStdString(line)); },
             [&line] {
                 return WindowEvent{WindowEvent::Kind::Log, line};
             });
    }
    // Advice is one more line of the log, where the user reads the failure it follows.
    void AddHintLine(const std::string& line) override { AddLogLine(line); }
    void SetCaption(const std::string& caption) override {
        Show([caption](ModuleTasks& t) { t.progress_.SetCaption(QString::fromStdString(caption)); },
             [&caption] {
                 return WindowEvent{WindowEvent::Kind::Caption, caption};
             });
    }
    void SetColour(ProgressColour colour) override {
        Show([colour](ModuleTasks& t) { t.progress_.SetColour(colour); },
             [colour] {
                 return WindowEvent{WindowEvent::Kind::Colour, {}, 0, colour};
             });
    }
    void SetBarRange(int maximum) override {
        Show([maximum](ModuleTasks& t) { t.progress_.SetRange(maximum); },
             [maximum] {
                 return WindowEvent{WindowEvent::Kind::Range, {}, maximum};
             });
    }
    void SetBarPosition(int position) override {
        Show([position](ModuleTasks& t) { t.progress_.SetPosition(position); },
             [position] {
                 return WindowEvent{WindowEvent::Kind::Position, {}, position};
             });
    }
    void ShowMessage(const std::string& message) override {
        t_.thread_->Call([this, message] { t_.Boxes().Message(QString::fromStdString(message)); });
    }
    void ProcessEvents() override {
        if (t_.thread_->Inline()) {
            QCoreApplication::processEvents();
        } else {
            // The window thread takes its events all the time. An abort question that is open
            // holds the task here, where its click would once have been taken.
            t_.thread_->WaitUntil([this] { return !t_.asking_; });
        }
        if (t_.abortRequested_) {
            ShowAbortOnce();
        }
    }
    void Repaint() override {
        Show([](ModuleTasks& t) { t.controls_.window->update(); },
             [] {
                 return WindowEvent{WindowEvent::Kind::Repaint, {}};
             });
    }
    bool AbortRequested() const override {
        if (t_.thread_->Stopping()) {
            return true; // the window goes away
        }
        t_.thread_->WaitUntil([this] { return !t_.asking_; });
        if (!t_.abortRequested_) {
            return false;
        }
        ShowAbortOnce();
        return true;
    }
    void Pause(int milliseconds) override {
        if (t_.deps_.pause) {
            t_.deps_.pause(milliseconds);
        } else {
            t_.thread_->Sleep(milliseconds);
        }
    }
    // Asked from inside the task's waits: Yes to the abort question, or the window going away.
    bool AbortPending() const override { return t_.thread_->Stopping() || t_.abortRequested_; }
    void PauseUnlessAborted(int milliseconds) override {
        if (t_.deps_.pause) {
            t_.deps_.pause(milliseconds);
        } else {
            // The abort's answer notifies the worker: the sleep ends at once.
            t_.thread_->Sleep(milliseconds, [this] { return t_.abortRequested_.load(); });
        }
    }

    void TransferStarted(std::size_t totalBytes) override {
        rate_.Start(totalBytes, TransferRate::Clock::now());
    }
    void TransferProgress(std::size_t doneBytes) override {
        const TransferRate::Clock::time_point now = TransferRate::Clock::now();
        rate_.Update(doneBytes, now);
        if (rateShown_ && now - rateShownAt_ < kRateEvery) {
            return;
        }
        std::string text = rate_.Text();
        if (text.empty()) {
            return;
        }
        rateShown_ = true;
        rateShownAt_ = now;
        t_.thread_->Post([this, text = std::move(text)] {
            t_.progress_.ShowRate(QString::fromStdString(text));
        });
    }
    void TransferEnded() override {
        if (rateShown_) {
            rateShown_ = false;
            t_.thread_->Post([this] { t_.progress_.HideRate(); });
        }
    }

  private:
    // apply runs on the window thread, then the journal is told the event: a journal may look
    // at the window as the user now sees it. Without a journal no event is made.
    template <typename Apply, typename MakeEvent> void Show(Apply apply, MakeEvent event) {
        if (!t_.Journaled()) {
            t_.thread_->Post([this, apply = std::move(apply)] { apply(t_); });
            return;
        }
        t_.thread_->Post([this, e = event(), apply = std::move(apply)] {
            apply(t_);
            t_.Journal(e);
        });
    }
    // The abort's own effects, once per task, in order with what the task shows.
    void ShowAbortOnce() const {
        if (!abortShown_) {
            abortShown_ = true;
            t_.thread_->Post([this] { t_.ShowAbort(); });
        }
    }

    ModuleTasks& t_;
    mutable bool abortShown_ = false;
    // The task's thread's own.
    TransferRate rate_;
    bool rateShown_ = false;
    TransferRate::Clock::time_point rateShownAt_;
};

ModuleTasks::ModuleTasks(TaskDeps deps, WatchedPrompter& boxes, ProgressBox& progress,
                         StatusLog& log, PortPicker& ports, BusyControls controls)
    : deps_(std::move(deps)), progress_(progress), log_(log), ports_(ports),
      controls_(std::move(controls)), thread_(std::make_unique<TaskThread>(deps_.inlineTasks)),
      boxes_(boxes), view_(std::make_unique<TaskView>(*this)), taskImage_(kImageSize),
      readBack_(kImageSize), block_(kImageSize) {
    if (deps_.port == nullptr) {
        // Qt SerialPort's notifiers belong to the thread that makes the port: the task's.
        thread_->Run([this] { ownPort_ = std::make_unique<QtSerialPort>(); });
    }
    boxes_.SetWatcher(this);
}

ModuleTasks::~ModuleTasks() {
    Stop();
    boxes_.SetWatcher(nullptr);
}

void ModuleTasks::Stop() {
    thread_->Stop([this] { ownPort_.reset(); });
}

// While a box is open what a task shows waits; each box is told to the journal.
void ModuleTasks::BoxOpened(const char* kind, const QString& text) {
    if (Journaled()) {
        Journal(
            WindowEvent{WindowEvent::Kind::Box, text.toStdString(), 0, ProgressColour::Rest, kind});
    }
    thread_->Hold(true);
}

void ModuleTasks::BoxClosed() {
    thread_->Hold(false);
}

SerialPort& ModuleTasks::TaskPort() {
    return deps_.port != nullptr ? *deps_.port : *ownPort_;
}

void ModuleTasks::Journal(const WindowEvent& event) {
    if (deps_.journal) {
        deps_.journal(event);
    }
}

std::string Describe(const WindowEvent& e) {
    switch (e.kind) {
    case WindowEvent::Kind::Busy:
        return "Busy";
    case WindowEvent::Kind::Idle:
        return "Idle";
    case WindowEvent::Kind::Log:
        return "Log " + e.text;
    case WindowEvent::Kind::Caption:
        return "Caption " + e.text;
    case WindowEvent::Kind::Colour:
        return std::string("Colour ") + ColourName(e.colour);
    case WindowEvent::Kind::Range:
        return "Range " + std::to_string(e.number);
    case WindowEvent::Kind::Position:
        return "Position " + std::to_string(e.number);
    case WindowEvent::Kind::Repaint:
        return "Repaint";
    case WindowEvent::Kind::Box:
        return std::string("Box ") + e.box + " " + e.text;
    }
    return {};
}

bool ModuleTasks::AskToAbort() {
    asking_ = true;
    const auto answered = [this] {
        asking_ = false;
        thread_->Notify();
    };
    Answer answer = Answer::No;
    try {
        answer = Boxes().Question(text::kAbortQuestion, Buttons::YesNo);
    } catch (...) {
        answered();
        throw;
    }
    if (answer == Answer::Yes) {
        abortRequested_ = true; // before the task is let go
    }
    answered();
    if (answer != Answer::Yes) {
        return false;
    }
    // A task shows the abort where it stops to take it in, in order with what it shows; an
    // answer that comes after its last such point has nothing left to abort.
    if (!running_) {
        ShowAbort();
    }
    return true;
}

void ModuleTasks::ShowAbort() {
    Journal(WindowEvent{WindowEvent::Kind::Caption, std::string(text::kWaiting)});
    progress_.SetCaption(Shown(text::kWaiting));
    Journal(WindowEvent{WindowEvent::Kind::Log, text::kTaskAborted});
    log_.Add(text::kTaskAborted);
    Journal(WindowEvent{WindowEvent::Kind::Position, {}, 0});
    progress_.SetPosition(0);
}

void ModuleTasks::HideAbortWhenIdle() {
    if (!running_) {
        controls_.abortButton->hide();
    }
}

void ModuleTasks::EnterBusy() {
    ports_.Hold(); // the port list changes only between tasks
    controls_.abortButton->show();
    abortRequested_ = false;
    for (QWidget* w : controls_.locked) {
        w->setEnabled(false);
    }
    running_ = true;
    // At once, before the first RTS pulse: the last command's outcome colour goes.
    progress_.SetColour(ProgressColour::Rest);
    view_->Reset();
    Journal(WindowEvent{WindowEvent::Kind::Busy, {}});
}

void ModuleTasks::LeaveBusy() {
    controls_.abortButton->hide();
    for (QWidget* w : controls_.locked) {
        w->setEnabled(true);
    }
    running_ = false;
    progress_.HideRate();
    Journal(WindowEvent{WindowEvent::Kind::Idle, {}});
    ports_.Release(); // what changed in the port list meanwhile shows now
    if (closeAfterTask_) {
        // The user asked to close during the task: close once back in the event loop.
        QMetaObject::invokeMethod(controls_.window, &QWidget::close, Qt::QueuedConnection);
    }
}

void ModuleTasks::StartTask(std::function<void(ModuleLink&)> task, std::function<void()> after) {
    thread_->Run([this, task = std::move(task), after = std::move(after)] {
        std::exception_ptr error;
        try {
            ModuleLink link(
                TaskPort(), *view_, [this] { return ports_.Selection(); }, ports_.SettingsPath());
            task(link);
        } catch (const PortOpenError& e) {
            // Why the port would not open, from the port checks (here, off the window thread).
            error = std::make_exception_ptr(
                SerialError(doctor::ExplainOpenFailure(e.what(), e.Port())));
        } catch (...) {
            error = std::current_exception();
        }
        thread_->Post([this, error, after] { EndTask(error, after); });
    });
}

void ModuleTasks::EndTask(const std::exception_ptr& error, const std::function<void()>& after) {
    LeaveBusy();
    if (error) {
        Guarded(Boxes(), [&error] { std::rethrow_exception(error); });
    } else if (after) {
        Guarded(Boxes(), after);
    }
}

void ModuleTasks::Program(ImageDocument& document) {
    if (!document.ImageReady()) {
        Boxes().Message(text::kNothingToProgram);
        return;
    }
    if (document.Modified()) {
        Boxes().Question(text::kSaveBeforeProgramming, Buttons::Ok);
        // A build refused before the image was made is not programmed; a build whose save was
        // cancelled or failed still programs the image just made.
        if (document.BuildAndSave() == ImageDocument::BuildResult::NotBuilt) {
            return;
        }
    }
    EnterBusy();
    controls_.window->repaint();
    progress_.SetPosition(0);
    // The task sends the image as it is now, whatever the window does meanwhile.
    std::ranges::copy(std::as_const(document).Bytes(), taskImage_.begin());
    StartTask(
        [this](ModuleLink& link) { RunProgram(link, ConstImage(taskImage_.data(), kImageSize)); });
}

void ModuleTasks::Read(ImageDocument& document) {
    EnterBusy();
    auto outcome = std::make_shared<std::optional<ReadOutcome>>();
    StartTask(
        [this, outcome](ModuleLink& link) {
            *outcome = RunRead(link, Image(readBack_.data(), kImageSize), block_);
        },
        [this, &document, outcome] {
            if (*outcome == ReadOutcome::Complete) {
                document.SaveImage(ConstImage(readBack_.data(), kImageSize));
            }
        });
}

void ModuleTasks::Verify(ImageDocument& document) {
    if (!document.ImageReady()) {
        Boxes().Message(text::kOpenFileToCompare);
        if (!document.OpenImage()) {
            return;
        }
    }
    EnterBusy(); // the image compared is ready: it was built and saved, or opened just now
    std::ranges::copy(std::as_const(document).Bytes(), taskImage_.begin());
    StartTask([this](ModuleLink& link) {
        RunVerify(link, ConstImage(taskImage_.data(), kImageSize),
                  Image(readBack_.data(), kImageSize), block_);
    });
}

} // namespace oktu
