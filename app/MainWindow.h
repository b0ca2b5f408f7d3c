// The main window TForm1: it makes the control block and the parts that own the image, the
// field texts and their behaviour, the ports, the module tasks, the log and the progress box,
// and wires them to the controls and to each other.
#pragma once

#include "Translatable.h"

#include "FieldsModel.h"
#include "ImageDocument.h"
#include "ModuleTasks.h"
#include "Playback.h"
#include "PortPicker.h"
#include "Prompter.h"
#include "WindowControls.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oktu {

class AssembleDialog;
class AssembleLauncher;
class DrivePanel;
class FieldEditors;
class FileFolders;
class FileOpener;
class FocusRing;
class GuideLink;
class LabelFiles;
class LoopSmoother;
class PresetChoices;
class ProgressBox;
class RecentFiles;
class RecentMenu;
class Shortcuts;
class StatusLog;
class TrackFields;
class WindowPlace;
struct StartFiles;

// ---- Texts of the window ----------------------------------------------------------------------
namespace text {
inline constexpr char kTitle[] = "OKTU V1.0";
inline constexpr char kTitleSeparator[] = "  -  ";
inline constexpr char kClearQuestion[] =
    QT_TRANSLATE_NOOP("oktu", "Do you really want to clear all data tracks");
inline constexpr char kCloseQuestion[] =
    QT_TRANSLATE_NOOP("oktu", "File modified : do you want to save it before programing ?");
} // namespace text

// What the window needs from outside; tests hand in scripted ones.
struct WindowDeps {
    Prompter* prompter = nullptr;                       // null: the Qt dialogs
    SerialPort* port = nullptr;                         // null: the Qt SerialPort backend
    std::function<std::vector<SystemPort>()> listPorts; // empty: the system's ports
    int portPollMs = kPortPollMs;                       // how often the port list looks again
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

class TForm1 : public QWidget, private WindowControls {
    Q_OBJECT
  public:
    explicit TForm1(WindowDeps deps = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // The controls, for those who look at them or use them as a user would.
    const WindowControls& Controls() const { return *this; }

    // ---- The parts ----
    ImageDocument& Document() { return *document_; }
    FieldsModel& Model() { return *model_; }
    TrackFields& Fields() { return *fields_; }
    ModuleTasks& Tasks() { return *tasks_; }
    PortPicker& Ports() { return *ports_; }
    StatusLog& Log() { return *log_; }
    ProgressBox& Progress() { return *progress_; }
    Shortcuts& Keys() { return *keys_; }
    LoopSmoother& Smoother() { return *smoother_; }
    RecentFiles& Recent() { return *recent_; }
    RecentMenu& RecentList() { return *recentMenu_; }
    FileFolders& Folders() { return *folders_; }
    // The Assemble dialog, once opened.
    AssembleDialog* Assembler() const;
    DrivePanel& Drive() { return *drive_; }

    // The size and place of the last start, or else the content's size within the screen.
    void PlaceOnScreen();

    // A start and "Clear tracks": the start texts, nothing loaded, the port lists afresh.
    void InitForm();
    // Asks to save a changed image before the window closes.
    void FormClose();
    // Imports the sound and reads the label file as the user would by choosing them, with the
    // same boxes, log lines and undo step.
    void OpenAtStart(const StartFiles& files);
    // Opens files named on the command line, dropped or picked from the recent list, each by its
    // kind as its command would, with that command's questions; nothing while a module task runs.
    void OpenFiles(const QStringList& paths);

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

    // Runs a command; an error that ends it is shown in the error box and goes no further.
    void Guarded(const std::function<void()>& command);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class View;
    void MakeParts();
    void BuildStrip();
    void Wire();
    void WireFields();
    void BindKeys();
    void WireSmoothing();
    void WireFiles();
    void InitForm(FieldOrigin texts);
    int FocusedTrackField() const;
    void SetTitleFile(const QString& path);
    // The title marks an image changed since it was saved or opened.
    void ShowModified();
    // The strip takes the room under the control block.
    void FitStrip();

    WindowDeps deps_;
    std::unique_ptr<Prompter> ownPrompter_;
    std::unique_ptr<PresetChoices> choices_; // files opened without a dialog, then the dialogs
    std::unique_ptr<FileFolders> folders_;   // where each kind of file dialog opens
    std::unique_ptr<WatchedPrompter> boxes_; // every box of the window
    std::unique_ptr<WindowPlace> place_;
    std::unique_ptr<StatusLog> log_;
    std::unique_ptr<ProgressBox> progress_;
    std::unique_ptr<PortPicker> ports_;
    std::unique_ptr<ModuleTasks> tasks_;
    std::unique_ptr<FieldsModel> model_;
    std::unique_ptr<FieldEditors> editors_;
    std::unique_ptr<TrackFields> fields_;
    std::unique_ptr<LabelFiles> labels_;
    std::unique_ptr<View> view_;
    std::unique_ptr<ImageDocument> document_;
    std::unique_ptr<LoopSmoother> smoother_;
    std::unique_ptr<GuideLink> guide_;
    std::unique_ptr<AssembleLauncher> assembly_;
    std::unique_ptr<DrivePanel> drive_; // plays through the strip; goes before it
    std::unique_ptr<RecentFiles> recent_;
    std::unique_ptr<FileOpener> opener_;
    RecentMenu* recentMenu_ = nullptr;
    FocusRing* ring_ = nullptr;
    Shortcuts* keys_ = nullptr;
    bool firstShow_ = true;
    bool placed_ = false; // the last start's place was restored
};

} // namespace oktu
