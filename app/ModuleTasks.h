// The module commands Program, Read and Verify: the worker thread they run on, the port, the
// read-back buffers, the busy state and the abort; what a task shows waits while one of the
// window's boxes is open.
#pragma once

#include "Translatable.h"

#include "ModuleLink.h"
#include "Prompter.h"
#include "SoundImage.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace oktu {

class ImageDocument;
class PortPicker;
class ProgressBox;
class StatusLog;
class TaskThread;

namespace text {
inline constexpr char kAbortQuestion[] =
    QT_TRANSLATE_NOOP("oktu", "Do you really want to abort the task ?");
inline constexpr char kNothingToProgram[] =
    QT_TRANSLATE_NOOP("oktu", " !! Nothing to program !! please do something");
inline constexpr char kSaveBeforeProgramming[] =
    QT_TRANSLATE_NOOP("oktu", "File modified : Before programing you have to save it");
inline constexpr char kOpenFileToCompare[] =
    QT_TRANSLATE_NOOP("oktu", "Open file to be compared to flash memory");
} // namespace text

// What the window shows of a module command, told to a test journal in order: the busy state,
// what the task shows, and every box.
struct WindowEvent {
    enum class Kind { Busy, Idle, Log, Caption, Colour, Range, Position, Repaint, Box };
    Kind kind = Kind::Busy;
    std::string text; // Log, Caption: the text; Box: its text or file filter
    int number = 0;   // Range, Position
    ProgressColour colour = ProgressColour::Rest;
    const char* box = ""; // Box: message, question, error, open or save
};
// "Busy", "Idle", "Log <line>", "Caption <text>", "Colour Rest|Failure|Success", "Range <n>",
// "Position <n>", "Repaint", "Box message|question|error <text>", "Box open|save <filter>".
std::string Describe(const WindowEvent& event);

struct TaskDeps {
    SerialPort* port = nullptr;     // null: the Qt SerialPort backend, made on the task's thread
    std::function<void(int)> pause; // empty: the task's thread sleeps
    // Tasks run on the window thread itself, as they once did: the reference against which
    // tests compare what the worker thread shows.
    bool inlineTasks = false;
    // Told on the window thread, in order, what the window shows of a module command. Empty:
    // no event is made at all.
    std::function<void(const WindowEvent&)> journal;
};

// The controls the busy state changes: the abort button shows, the command panels lock.
struct BusyControls {
    QWidget* window = nullptr; // repainted at a program's start, closed after a task if asked
    QWidget* abortButton = nullptr;
    std::vector<QWidget*> locked;
};

class ModuleTasks : private BoxWatcher {
  public:
    // boxes: the window's own; a task waits while one of them is open.
    ModuleTasks(TaskDeps deps, WatchedPrompter& boxes, ProgressBox& progress, StatusLog& log,
                PortPicker& ports, BusyControls controls);
    ~ModuleTasks() override;
    ModuleTasks(const ModuleTasks&) = delete;
    ModuleTasks& operator=(const ModuleTasks&) = delete;

    bool Running() const { return running_; }
    bool AbortRequested() const { return abortRequested_; }
    void SetAbortRequested(bool requested) { abortRequested_ = requested; }

    void Program(ImageDocument& document);
    void Read(ImageDocument& document);
    void Verify(ImageDocument& document);

    // The abort question; on Yes the running task is asked to stop. True on Yes. A task waits
    // at its next point of taking requests until the question is answered.
    bool AskToAbort();
    // The window closes once the running task has ended.
    void CloseAfterTask(bool close) { closeAfterTask_ = close; }
    // "Clear tracks" during a task keeps the way to abort it.
    void HideAbortWhenIdle();
    // A task that still runs stops at its next abort point; the port is closed on its thread.
    void Stop();

  private:
    class TaskView;
    void BoxOpened(const char* kind, const QString& text) override;
    void BoxClosed() override;
    Prompter& Boxes() { return boxes_; }
    // What the abort shows: at once when no task runs, else where the task takes it in.
    void ShowAbort();
    void EnterBusy();
    void LeaveBusy();
    // Runs task on the task's thread with a link of its own. Then, on the window thread: the
    // busy state is left, then an error that ended the task is shown, or else `after` runs.
    void StartTask(std::function<void(ModuleLink&)> task, std::function<void()> after = {});
    void EndTask(const std::exception_ptr& error, const std::function<void()>& after);
    bool Journaled() const { return static_cast<bool>(deps_.journal); }
    void Journal(const WindowEvent& event);
    SerialPort& TaskPort();

    TaskDeps deps_;
    ProgressBox& progress_;
    StatusLog& log_;
    PortPicker& ports_;
    BusyControls controls_;
    std::unique_ptr<TaskThread> thread_;
    WatchedPrompter& boxes_;
    std::unique_ptr<SerialPort> ownPort_; // made, used and destroyed on the task's thread
    std::unique_ptr<TaskView> view_;
    // The image that Program sends or Verify compares, as it was when the task began, and what
    // Read and Verify read back.
    std::vector<std::uint8_t> taskImage_;
    std::vector<std::uint8_t> readBack_;
    std::vector<std::uint8_t> block_;
    std::atomic<bool> abortRequested_ = false; // set on the window thread, read by the task's
    std::atomic<bool> asking_ = false;         // the abort question is open
    bool running_ = false;                     // from a command's click to the end of its task
    bool closeAfterTask_ = false;
};

} // namespace oktu
