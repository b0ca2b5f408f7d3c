// The main window TForm1: it makes the control block and the parts that own the image, the
// fields, the ports, the module tasks, the log and the progress box, and wires them to the
// controls; it owns the error boundary, the close, the title and the guide link.
#pragma once

#include "FieldUndo.h"
#include "ImageDocument.h"
#include "LoopSmoothing.h"
#include "ModuleTasks.h"
#include "Playback.h"
#include "PortPicker.h"
#include "ProgressBox.h"
#include "Prompter.h"
#include "Shortcuts.h"
#include "StartFiles.h"
#include "StatusLog.h"
#include "TrackFields.h"
#include "WindowControls.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QScrollArea;
class QToolButton;

namespace oktu {

class AssembleDialog;
class WaveformStrip;

// ---- Texts of the window ----------------------------------------------------------------------
namespace text {
inline constexpr char kTitle[] = "OKTU V1.0";
inline constexpr char kTitleSeparator[] = "  -  ";
inline constexpr char kClearQuestion[] = "Do you really want to clear all data tracks";
inline constexpr char kCloseQuestion[] =
    "File modified : do you want to save it before programing ?";
// The guide link when no browser starts: the guide's file (or address) follows.
inline constexpr char kNoBrowser[] =
    "No web browser could be started for the user guide. Open this file in one:\n";
} // namespace text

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
    // Module tasks run on the window thread itself (see TaskDeps).
    bool inlineTasks = false;
    // What the window shows of a module command, in order (see TaskDeps).
    std::function<void(const WindowEvent&)> journal;
    // Where the window's size and place are kept between starts; empty: nowhere.
    QString placeFile;
    // Shows an address in the desktop's browser; false when none could be started. Empty: Qt's
    // desktop services.
    std::function<bool(const QUrl&)> openUrl;
};

// The window's smallest size: it fits the smallest laptop screens with a title bar and a
// desktop panel; below the size of its content it scrolls.
inline constexpr int kWindowMinimumWidth = 400;
inline constexpr int kWindowMinimumHeight = 300;

class TForm1 : public QWidget, public WindowControls {
    Q_OBJECT
  public:
    explicit TForm1(WindowDeps deps = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    WaveformStrip* Strip = nullptr; // the waveform under the controls, with the label buttons
    QToolButton* AssembleButton = nullptr; // in the strip's button row: "Assemble…"
    QScrollArea* Scroller = nullptr; // the whole window's content, scrolled when it does not fit
    QWidget* ControlArea = nullptr;  // inside it: the control block, and the strip under it

    // ---- The parts ----
    ImageDocument& Document() { return *document_; }
    TrackFields& Fields() { return *fields_; }
    ModuleTasks& Tasks() { return *tasks_; }
    PortPicker& Ports() { return *ports_; }
    StatusLog& Log() { return *log_; }
    ProgressBox& Progress() { return *progress_; }
    FieldUndo& Undo() { return *undo_; }
    Shortcuts& Keys() { return *keys_; }
    LoopSmoother& Smoother() { return *smoother_; }

    // The size and place of the last start, or else the content's size within the screen.
    void PlaceOnScreen();

    // A start and "Clear tracks": the start texts, nothing loaded, the port lists afresh.
    void InitForm();
    // Asks to save a changed image before the window closes.
    void FormClose();
    QString GuideUrl() const;
    // Imports the sound and reads the label file as the user would by choosing them, with the
    // same boxes, log lines and undo step.
    void OpenAtStart(const StartFiles& files);

    // ---- What the controls do ----
    void OpenWaveClick();
    void BuildFileClick();
    void OpenBinClick();
    void ClearButtonClick();
    void ProgramFlashClick();
    void ReadFlashClick();
    void VerifyFlashClickClick();
    void AbortButtonClick();
    void Label29Click();
    // "Assemble…": the dialog of one file per track; its sound goes into the image and its ends
    // into the fields as one undoable step.
    void AssembleClick();
    AssembleDialog* Assembler() const { return assembler_; }

    // Runs a command; an error that ends it is shown in the error box and goes no further.
    void Guarded(const std::function<void()>& command);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class View;
    void BuildStrip();
    void Wire();
    void BindKeys();
    int FocusedTrackField() const;
    void SetTitleFile(const QString& path);
    void SavePlace();
    // The strip takes the room under the control block.
    void FitStrip();
    // "Smooth loops", its range remembered between starts, and the waveform's context menu.
    void WireSmoothing();
    void ImportAssembled();

    WindowDeps deps_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<PresetChoices> choices_; // the boxes, with the start's file choices
    std::unique_ptr<StatusLog> log_;
    std::unique_ptr<ProgressBox> progress_;
    std::unique_ptr<PortPicker> ports_;
    std::unique_ptr<ModuleTasks> tasks_;
    std::unique_ptr<View> view_;
    std::unique_ptr<TrackFields> fields_;
    std::unique_ptr<FieldUndo> undo_;
    Shortcuts* keys_ = nullptr;
    std::unique_ptr<ImageDocument> document_;
    std::unique_ptr<LoopSmoother> smoother_;
    AssembleDialog* assembler_ = nullptr; // made at its first opening, kept with its rows
    bool firstShow_ = true;
    bool placed_ = false; // the last start's place was restored
};

} // namespace oktu
