// The main window TForm1: its controls, the application state, the three image buffers and
// every command of the program.
#pragma once

#include "ImageFiles.h"
#include "ModuleLink.h"
#include "Playback.h"
#include "Prompter.h"
#include "QtSerialPort.h"
#include "SoundImage.h"
#include "TrackSettings.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QToolButton;

namespace oktu::sound {
class SoundSource;
}

namespace oktu {

class TaskThread;
class WaveformStrip;

// ---- The three process-wide buffers of 1,048,576 bytes, allocated once before the window ------
extern std::uint8_t* ImageBuffer;
extern std::uint8_t* ReadBackBuffer;
extern std::uint8_t* BlockBuffer;
// Allocates (zero-filled) the three buffers; later calls do nothing.
void AllocateImageBuffers();
inline Image ImageOf(std::uint8_t* buffer) {
    return Image(buffer, kImageSize);
}

// ---- Texts of the window ----------------------------------------------------------------------
namespace text {
inline constexpr char kTitle[] = "OKTU V1.0";
inline constexpr char kTitleSeparator[] = "  -  ";
inline constexpr char kClearQuestion[] = "Do you really want to clear all data tracks";
inline constexpr char kTestsEnabled[] = "All tests enabled";
inline constexpr char kTestsDisabledLog[] = "WARNING Alls tests disabled";
inline constexpr char kTestsDisabledMessage[] = "WARNING All tests disabled";
inline constexpr char kAbortQuestion[] = "Do you really want to abort the task ?";
inline constexpr char kCloseQuestion[] =
    "File modified : do you want to save it before programing ?";
// Files
// The WAV filter first, as it always was; then every other sound form the import decodes.
inline constexpr char kWaveFilter[] =
    "Fichier wav|*.wav|FLAC|*.flac|Ogg Vorbis|*.ogg;*.oga|Opus|*.opus|MP3|*.mp3|"
    "AIFF|*.aif;*.aiff;*.aifc|All files|*";
inline constexpr char kOpenBinFilter[] = "Fichier bin|*.*bin";
inline constexpr char kSaveBinFilter[] = "Fichier bin|*.bin";
inline constexpr char kBinExtension[] = "bin";
inline constexpr char kWaveFileOpened[] = " Wave File Opened :";
inline constexpr char kFillAllFields[] = "Now FILL ALL FIELDS with APPROPRIATE values";
inline constexpr char kPressBuild[] = "When done Press  'Build and Save File'  button";
inline constexpr char kOpenSoundFirst[] = "Before Saving Please Open an Original Sound";
// Module commands
inline constexpr char kNothingToProgram[] = " !! Nothing to program !! please do something";
inline constexpr char kSaveBeforeProgramming[] =
    "File modified : Before programing you have to save it";
inline constexpr char kOpenFileToCompare[] = "Open file to be compared to flash memory";
} // namespace text

// The progress box's colours and the window's looks.
namespace looks {
inline const QColor kRest(180, 180, 180); // active window border
inline const QColor kFailure(255, 0, 0);
inline const QColor kSuccess(11, 255, 41);
inline const QColor kWindow(244, 247, 252);        // inactive window border
inline const QColor kLogBackground(255, 255, 255); // active caption text
inline const QColor kLogText(29, 82, 22);
inline const QColor kCranking(0, 128, 0);
inline const QColor kSelected(0, 120, 215);       // selected items
inline const QColor kMenuHighlight(51, 153, 255); // highlighted menu item
inline const QColor kStop(128, 0, 0);
} // namespace looks

// The user guide that the web link opens: beside the program in a build folder, or in the
// installed layout's data folder (<prefix>/share/oktu beside <prefix>/bin); the first that
// exists, else the one beside the program.
QString GuideFile(const QString& programDir);

// What the window needs from outside; tests hand in scripted ones.
struct WindowDeps {
    Prompter* prompter = nullptr;                       // null: the Qt dialogs
    SerialPort* port = nullptr;                         // null: the Qt SerialPort backend
    std::function<std::vector<SystemPort>()> listPorts; // empty: the system's ports
    std::function<void(int)> pause;                     // empty: block the thread
    std::string settingsPath = "OKTU.ini";
    AudioOutput* audio = nullptr; // null: the default output through Qt Multimedia
    ResampleFactory resample;     // for outputs that do not take the module's rate
    // Module tasks run on the window thread itself, as they once did: the reference against
    // which tests compare what the worker thread shows.
    bool inlineTasks = false;
    // Told on the window thread, in order, what the window shows of a module command: "Busy"
    // and "Idle" (the busy state), what the task shows ("Log <line>", "Caption <text>",
    // "Colour Rest|Failure|Success", "Range <n>", "Position <n>", "Repaint") and every box
    // ("Box message|question|error <text>", "Box open|save <filter>").
    std::function<void(const std::string&)> journal;
};

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(WindowDeps deps = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Controls (their form names are also their object names) ----
    QFrame* Panel1;
    QToolButton* OpenWave;
    QToolButton* BuildFile;
    QToolButton* OpenBin;
    QGroupBox* GroupBox1;
    QGroupBox* GroupBox4;
    QLabel* Image1;
    QToolButton* ClearButton;
    QCheckBox* CheckBox1;
    QLabel* LabelTest;
    QGroupBox* GroupBox2;
    QFrame* Panel2;
    QLabel* Label35;
    QToolButton* ProgramFlash;
    QToolButton* ReadFlash;
    QToolButton* VerifyFlashClick;
    QGroupBox* GroupBoxProgress;
    QProgressBar* ProgressBar1;
    QLabel* LabelRate; // beside the progress caption: the rate and the time left of a transfer
    QLabel* Label30;
    QListWidget* cmbPort;
    QToolButton* AbortButton;
    QLabel* Label37;
    QListWidget* lstBaudRate;
    QLabel* Panel3;
    QPlainTextEdit* Memo1;
    QLabel* Label29;
    WaveformStrip* Strip; // the waveform under the controls, with the label buttons
    // Edit1 to Edit24, by their number.
    QLineEdit* Edit(int n) const { return edits_[static_cast<std::size_t>(n - 1)]; }

    // ---- Application state ----
    bool SoundLoaded = false;
    bool ImageLoaded = false;
    // The track texts and exact addresses of the image opened last: a field still showing its
    // text keeps its address at the next build. None before an image is opened.
    std::optional<OpenedTracks> OpenedTable;
    bool Modified = false;
    bool ImageReady = false;
    bool SummaryEnabled = true;
    // Set on the window thread, read by the task's thread.
    std::atomic<bool> AbortRequested = false;
    bool TaskRunning = false; // from a module command's click to the end of its task

    // ---- The status log: its lines as the user sees them ----
    const QStringList& LogLines() const { return log_; }
    void AddLogLine(const QString& line);
    void ClearLog();
    QColor ProgressBoxColour() const { return progressColour_; }
    void SetProgressColour(ProgressColour colour);

    // ---- Routines ----
    void InitForm();
    void ShowDurations();
    void FocusField(const QString& number);
    enum class BuildResult { NotBuilt, BuiltNotSaved, Saved };
    BuildResult BuildAndSave();
    bool SaveImage(ConstImage image);
    bool OpenImage();
    void FormClose();
    QString GuideUrl() const;

    // ---- Event handlers ----
    void OpenWaveClick();
    void BuildFileClick();
    void OpenBinClick();
    void ClearButtonClick();
    void CheckBox1Click();
    // The reaction of EditN's text change. While the user types, its boxes (warnings, a text
    // that is not a number) wait until the edit ends: a box opened mid-typing would take the
    // keys that follow.
    void FieldChange(int n);
    // The end of an edit of EditN (Enter, Tab, the focus moving elsewhere, a marker let go):
    // the boxes the typed text calls for, once per edit.
    void FieldEditEnded(int n);
    // Sets EditN's text as the user would type it: the reaction runs, its boxes wait for
    // FieldEditEnded.
    void PlaceFieldText(int n, const QString& text);
    void ProgramFlashClick();
    void ReadFlashClick();
    void VerifyFlashClickClick();
    void AbortButtonClick();
    void Label29Click();
    void ImportLabelsClick();
    void ExportLabelsClick();
    // A marker drag has ended: the end of an edit of that field.
    void MarkerDragFinished(int field);

    // Runs a command; an error that ends it is shown in the error box and goes no further.
    void Guarded(const std::function<void()>& command);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class WindowView;
    class HeldPrompter;
    // The abort question; on Yes the running task is asked to stop. True on Yes. A task waits
    // at its next point of taking requests until the question is answered.
    bool AskToAbort();
    // What the abort shows: at once when no task runs, else where the task takes it in.
    void ShowAbort();
    // The busy state of a module command: entered at its click, left when its task has ended.
    void EnterBusy();
    void LeaveBusy();
    // Runs task on the module task's thread with a link of its own. Then, on the window
    // thread: the busy state is left, then an error that ended the task is shown, or else
    // `after` runs.
    void StartTask(std::function<void(ModuleLink&)> task, std::function<void()> after = {});
    void EndTask(const std::exception_ptr& error, const std::function<void()>& after);
    void Journal(const std::string& entry);
    // The lists' selection as the task's link reads it: a copy kept in step with the lists.
    void TakeSelection();
    PortSelection TaskSelection() const;
    SerialPort& TaskPort();
    void BuildControls();
    void BuildStrip();
    // The working image's sound changed: the strip shows its first `samples` samples.
    void ShowSound(std::size_t samples);
    void SetTitleFile(const QString& path);
    // The sound import's steps after the file is read: its log lines (the file, then lines, then
    // the hints) and the title; and what a successful import sets.
    void ShowSoundFile(const QString& path, const std::vector<std::string>& lines);
    void SoundImported(std::size_t samples); // shown in the strip
    void ImportConverted(const QString& path, sound::SoundSource& source);
    void TrackFieldReaction(int n);
    void ParameterFieldReaction(int n);
    void ShowFieldBoxes(int n);
    void Warn(std::string_view warning);
    void SetupPortList();
    PortSelection CurrentSelection() const;
    void Message(const QString& text);
    // A sound or image file that could not be opened: why, when known, then the message box.
    void RefuseInput(const QString& path);

    WindowDeps deps_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<HeldPrompter> heldPrompter_;
    Prompter* prompter_;
    std::unique_ptr<TaskThread> tasks_;
    std::unique_ptr<SerialPort> ownPort_; // created, used and destroyed on the task's thread
    std::unique_ptr<WindowView> view_;
    // The image that Program sends or Verify compares, as it was when the task began.
    std::unique_ptr<std::uint8_t[]> taskImage_;
    mutable std::mutex selectionMutex_;
    PortSelection selection_;
    std::atomic<bool> asking_ = false; // the abort question is open
    std::array<QLineEdit*, 24> edits_{};
    QStringList log_;
    QColor progressColour_;
    bool closeAfterTask_ = false;
    std::array<bool, 24> editPending_{}; // a typed change whose boxes wait for the edit's end
    bool holdBoxes_ = false;             // the reaction running is one of a typed change
    bool placing_ = false;               // PlaceFieldText is setting a text
    bool firstShow_ = true;
};

} // namespace oktu
