// The main window: the parts made and wired to the controls and to each other, the close and
// the title.
#include "MainWindow.h"

#include "Language.h"
#include "TranslatedCaptions.h"

#include "AssembleDialog.h"
#include "AssembleLauncher.h"
#include "DrivePanel.h"
#include "FieldEditors.h"
#include "FileFolders.h"
#include "GuideLink.h"
#include "KeyboardReach.h"
#include "LabelFiles.h"
#include "LoopSmoothing.h"
#include "OpenFiles.h"
#include "PlaybackFeed.h"
#include "ProgressBox.h"
#include "RecentFiles.h"
#include "Shortcuts.h"
#include "StartFiles.h"
#include "StatusLog.h"
#include "TrackFields.h"
#include "UserText.h"
#include "WaveformStrip.h"
#include "WindowPlace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// The pictures live in this static library; a library's resources must be registered by hand.
static void InitWindowResources() {
    Q_INIT_RESOURCE(resources);
}

namespace oktu {

// What the working image shows and reads of the window.
class TForm1::View : public DocumentView {
  public:
    explicit View(TForm1& form) : f_(form) {}
    void ClearLog() override { f_.log_->Clear(); }
    void AddLogLine(const QString& line) override { f_.log_->Add(line); }
    void ShowFile(const QString& path) override { f_.SetTitleFile(path); }
    void ShowSound(std::span<const std::uint8_t> samples) override { f_.Strip->SetSound(samples); }
    void ResetProgress() override { f_.progress_->SetPosition(0); }
    FieldTexts Fields() const override { return f_.model_->Texts(); }
    // An opened image is no edit: there is nothing before it to go back to.
    void ShowFields(const FieldTexts& texts) override {
        f_.fields_->ShowTexts(FieldOrigin::OpenedImage, texts, true);
    }
    void ShowDurations() override { f_.fields_->ShowDurations(); }
    bool TestsOn() const override { return f_.fields_->TestsOn(); }
    void FocusField(int edit) override { f_.fields_->Focus(edit); }
    void MarkFieldsSaved() override { f_.model_->MarkSaved(); }
    bool FieldsAsSaved() const override { return f_.model_->AsSaved(); }

  private:
    TForm1& f_;
};

TForm1::TForm1(WindowDeps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    InitWindowResources();
    if (!deps_.resample) {
        // Outputs that do not take the module's rate get the sound room's resampler.
        deps_.resample = [](int fromRate, int toRate, int) {
            return MakeResampleStep(fromRate, toRate);
        };
    }
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    // The control block keeps its size; the waveform strip under it takes the rest of the
    // window. A window smaller than both scrolls.
    Scroller = new QScrollArea(this);
    Scroller->setObjectName("Scroller");
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setFocusPolicy(Qt::NoFocus);
    Scroller->setWidgetResizable(true);
    ControlArea = new QWidget;
    ControlArea->setObjectName("ControlArea");
    ControlArea->setMinimumSize(kControlsWidth, kControlsHeight + WaveformStrip::kMinimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scroller);
    BuildControls(this, ControlArea);
    BuildStrip();
    Scroller->setWidget(ControlArea);
    ControlArea->installEventFilter(this);
    setMinimumSize(kWindowMinimumWidth, kWindowMinimumHeight);
    resize(kControlsWidth, kControlsHeight + WaveformStrip::kHeight);

    MakeParts();
    Wire();
    WireFields();
    WireFiles();
    BindKeys();
    WireSmoothing();
    // Tab goes on from the last track field through the strip's row and the waveform.
    ChainAfter(Edit(18), Strip);
    InitForm();
    TranslateCaptions(this);
}

TForm1::~TForm1() {
    // A task that still runs stops at its next abort point and closes the port, before the
    // parts it shows itself in go.
    tasks_->Stop();
    // The dialog plays through the strip's output, which goes with the strip: the dialog goes
    // first.
    assembly_.reset();
}

void TForm1::MakeParts() {
    if (deps_.prompter == nullptr) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
    }
    choices_ = std::make_unique<PresetChoices>(deps_.prompter != nullptr ? *deps_.prompter
                                                                         : *ownPrompter_);
    folders_ = std::make_unique<FileFolders>(*choices_, deps_.placeFile);
    boxes_ = std::make_unique<WatchedPrompter>(*folders_);
    place_ = std::make_unique<WindowPlace>(deps_.placeFile);
    log_ = std::make_unique<StatusLog>(Memo1);
    progress_ = std::make_unique<ProgressBox>(GroupBoxProgress, ProgressBar1, LabelRate);
    ports_ = std::make_unique<PortPicker>(cmbPort, lstBaudRate, deps_.listPorts, deps_.settingsPath,
                                          deps_.portPollMs);
    ports_->SetLog([this](const QString& line) { log_->Add(line); });
    tasks_ = std::make_unique<ModuleTasks>(
        TaskDeps{deps_.port, deps_.pause, deps_.inlineTasks, deps_.journal}, *boxes_, *progress_,
        *log_, *ports_, BusyControls{this, AbortButton, {Panel2, Panel1}});
    model_ = std::make_unique<FieldsModel>();
    editors_ = std::make_unique<FieldEditors>(Edits(), *model_);
    view_ = std::make_unique<View>(*this);
    document_ = std::make_unique<ImageDocument>(*boxes_, *view_);
    fields_ = std::make_unique<TrackFields>(*model_, *editors_, CheckBox1, *boxes_, *log_,
                                            [this] { document_->FieldsEdited(); });
    labels_ = std::make_unique<LabelFiles>(*fields_, *boxes_, *log_);
    smoother_ = std::make_unique<LoopSmoother>(*fields_, *log_, *Strip->Controls().View,
                                               [this] { return document_->Joins(); });
    guide_ = std::make_unique<GuideLink>(*boxes_, deps_.openUrl);
    assembly_ = std::make_unique<AssembleLauncher>(
        AssembleLauncher::Parts{*boxes_, *document_, *fields_, *progress_, Strip->Output(),
                                deps_.resample, [this] { return tasks_->Running(); },
                                [this] { Strip->StopPlaying(); }},
        this);
    drive_ = std::make_unique<DrivePanel>(DrivePanel::Parts{*document_, *model_, *Strip, *log_},
                                          ControlArea);
    drive_->installEventFilter(this);
    Strip->AddRowButton(drive_->Controls().DriveButton, 60);
}

AssembleDialog* TForm1::Assembler() const {
    return assembly_->Dialog();
}

void TForm1::BuildStrip() {
    Strip = new WaveformStrip(deps_.audio, deps_.resample, ControlArea);
    Strip->setObjectName("WaveformStrip");
    Strip->setGeometry(0, kControlsHeight, kControlsWidth, WaveformStrip::kHeight);
    AssembleButton = new QToolButton;
    AssembleButton->setObjectName("AssembleButton");
    AssembleButton->setText(Shown(text::kAssemble));
    Strip->AddRowButton(AssembleButton, 90);
}

void TForm1::FitStrip() {
    Strip->setGeometry(
        0, kControlsHeight, ControlArea->width(),
        std::max(WaveformStrip::kMinimumHeight, ControlArea->height() - kControlsHeight));
    // The room right of the control block goes to the status log and its heading; the Drive
    // panel, while it is shown, keeps its place at the right end, so that no line of the log
    // hides behind it.
    const bool panel = drive_ && !drive_->isHidden();
    const int room =
        std::max(0, ControlArea->width() - kControlsWidth - (panel ? kDrivePanelWidth : 0));
    Memo1->resize(kLogWidth + room, Memo1->height());
    Panel3->resize(kLogHeadingWidth + room, Panel3->height());
    if (panel) {
        drive_->move(kControlsWidth + 4 + room, drive_->y());
    }
}

void TForm1::PlaceOnScreen() {
    placed_ = place_->Restore(*this);
}

void TForm1::Wire() {
    auto on = [this](QToolButton* b, void (TForm1::*handler)()) {
        connect(b, &QToolButton::clicked, this,
                [this, handler] { Guarded([&] { (this->*handler)(); }); });
    };
    on(OpenWave, &TForm1::OpenWaveClick);
    on(BuildFile, &TForm1::BuildFileClick);
    on(OpenBin, &TForm1::OpenBinClick);
    on(ClearButton, &TForm1::ClearButtonClick);
    on(ProgramFlash, &TForm1::ProgramFlashClick);
    on(ReadFlash, &TForm1::ReadFlashClick);
    on(VerifyFlashClick, &TForm1::VerifyFlashClickClick);
    on(AbortButton, &TForm1::AbortButtonClick);
    connect(AssembleButton, &QToolButton::clicked, this,
            [this] { Guarded([this] { assembly_->Open(); }); });
    Label29->installEventFilter(this);
    // A field that takes the focus in a window too small for its content comes into view, be
    // it by Tab, a click or a command that points at it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && ControlArea->isAncestorOf(now)) {
            Scroller->ensureWidgetVisible(now);
        }
    });
    connect(document_.get(), &ImageDocument::changed, this, &TForm1::ShowModified);
    connect(model_.get(), &FieldsModel::stepsChanged, this, &TForm1::ShowModified);
}

void TForm1::WireFields() {
    // A change of the texts: the markers follow first, then the fields' reactions run (their
    // own connection, made with the fields).
    connect(model_.get(), &FieldsModel::textSet, Strip, &WaveformStrip::ShowFieldText);
    connect(Strip, &WaveformStrip::importLabelsClicked, this,
            [this] { Guarded([this] { labels_->Import(document_->LabelOffset()); }); });
    connect(Strip, &WaveformStrip::exportLabelsClicked, this,
            [this] { Guarded([this] { labels_->Export(document_->LabelOffset()); }); });
    // A drag is an edit of the marker's field: its texts run the reaction as typing does, and
    // the boxes it calls for come when the marker is let go.
    connect(Strip, &WaveformStrip::markerPlaced, this, [this](int n, const QString& t) {
        model_->Set(FieldOrigin::Marker, {{n, t}});
    });
    connect(Strip, &WaveformStrip::markerDragFinished, this, [this](int n) { model_->EndEdit(n); });
    connect(Strip, &WaveformStrip::logLine, this, [this](const QString& line) { log_->Add(line); });
}

void TForm1::WireFiles() {
    recent_ = std::make_unique<RecentFiles>(deps_.placeFile);
    connect(document_.get(), &ImageDocument::fileTaken, this,
            [this](const QString& path) { recent_->Add(path); });
    const auto run = [this](void (TForm1::*command)()) {
        return [this, command] { Guarded([&] { (this->*command)(); }); };
    };
    opener_ = std::make_unique<FileOpener>(
        *choices_, *boxes_,
        FileOpener::Commands{
            run(&TForm1::OpenWaveClick), run(&TForm1::OpenBinClick),
            [this] {
                Guarded([this] {
                    assembly_->Open();
                    if (AssembleDialog* dialog = assembly_->Dialog();
                        dialog && dialog->isVisible()) {
                        dialog->LoadSet();
                    }
                });
            },
            [this] { Guarded([this] { labels_->Import(document_->LabelOffset()); }); },
            [this] { return document_->SoundLoaded() || document_->ImageLoaded(); }});
    recentMenu_ = new RecentMenu(*recent_, Panel1, [this](const QString& path) {
        // Once the menu has closed; a file gone since leaves the list as it says so.
        QTimer::singleShot(0, this, [this, path] {
            if (!QFileInfo::exists(path)) {
                recent_->Remove(path);
            }
            OpenFiles({path});
        });
    });
    new FileDrops(
        this, [this](const QStringList& paths) { OpenFiles(paths); },
        [this] { return tasks_->Running(); });
    ring_ = new FocusRing(ControlArea);
}

void TForm1::OpenFiles(const QStringList& paths) {
    if (tasks_->Running()) {
        return; // the file commands wait for the module task, whichever way they come
    }
    opener_->Open(paths);
}

void TForm1::BindKeys() {
    keys_ = new Shortcuts(this);
    const auto click = [this](WindowCommand command, QAbstractButton* button) {
        keys_->Bind(
            command, [button] { button->click(); }, button);
    };
    const StripControls& strip = Strip->Controls();
    click(WindowCommand::OpenSound, OpenWave);
    click(WindowCommand::OpenImage, OpenBin);
    click(WindowCommand::BuildAndSave, BuildFile);
    click(WindowCommand::Program, ProgramFlash);
    click(WindowCommand::Read, ReadFlash);
    click(WindowCommand::Verify, VerifyFlashClick);
    click(WindowCommand::ClearTracks, ClearButton);
    click(WindowCommand::TestsSwitch, CheckBox1);
    click(WindowCommand::ImportLabels, strip.ImportLabels);
    click(WindowCommand::ExportLabels, strip.ExportLabels);
    click(WindowCommand::Assemble, AssembleButton);
    keys_->Bind(
        WindowCommand::RecentFiles, [this] { recentMenu_->Show(); }, recentMenu_->Button());
    keys_->Bind(
        WindowCommand::Abort,
        [this] {
            if (!AbortButton->isHidden()) { // the task's abort, only while one runs
                AbortButton->click();
            }
        },
        AbortButton);
    keys_->Bind(
        WindowCommand::Guide, [this] { Guarded([this] { Label29Click(); }); }, Label29);
    keys_->Bind(
        WindowCommand::Drive, [this] { drive_->KeyPressed(); }, drive_->Controls().DriveButton);
    keys_->Bind(WindowCommand::Play, [this] { Strip->TogglePlayOf(FocusedTrackField()); });
    keys_->Bind(WindowCommand::Loop, [this] { Strip->TogglePlayOf(FocusedTrackField(), true); });

    QAction* undo =
        keys_->Bind(WindowCommand::Undo, [this] { Guarded([this] { model_->Undo(); }); });
    QAction* redo =
        keys_->Bind(WindowCommand::Redo, [this] { Guarded([this] { model_->Redo(); }); });
    const auto showSteps = [this, undo, redo] {
        undo->setEnabled(model_->CanUndo());
        redo->setEnabled(model_->CanRedo());
        undo->setText(model_->UndoText());
        redo->setText(model_->RedoText());
    };
    connect(model_.get(), &FieldsModel::stepsChanged, this, showSteps);
    showSteps();
    // The strip's context menu (see WireSmoothing): what a right click on a dragged marker most
    // wants.
    strip.View->addAction(undo);
    strip.View->addAction(redo);
}

void TForm1::WireSmoothing() {
    const StripControls& strip = Strip->Controls();
    if (const auto ms = place_->LoopRangeMs()) {
        strip.LoopRange->setValue(*ms);
    }
    connect(strip.LoopRange, &QSpinBox::valueChanged, this,
            [this](int ms) { place_->SetLoopRangeMs(ms); });
    const auto smooth = [this](int track) {
        Guarded([this, track] { smoother_->Smooth(Strip->Controls().LoopRange->value(), track); });
    };
    connect(Strip, &WaveformStrip::smoothLoopsClicked, this, [smooth] { smooth(0); });
    keys_->Bind(
        WindowCommand::SmoothLoops, [strip] { strip.SmoothLoops->click(); }, strip.SmoothLoops);
    // A marker's menu offers its own loop first; elsewhere it holds Undo and Redo.
    strip.View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(strip.View, &QWidget::customContextMenuRequested, this, [this, smooth](QPoint pos) {
        WaveformView* view = Strip->Controls().View;
        QMenu* menu = smoother_->ContextMenu(pos, view->actions(), smooth);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(view->mapToGlobal(pos));
    });
}

int TForm1::FocusedTrackField() const {
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        if (Edit(n)->hasFocus()) {
            return n;
        }
    }
    return 0;
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstShow_) {
        firstShow_ = false;
        QScreen* screen = QGuiApplication::primaryScreen();
        if (screen != nullptr && !placed_) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        Edit(19)->setFocus();
    }
}

void TForm1::Guarded(const std::function<void()>& command) {
    oktu::Guarded(*boxes_, command);
}

void TForm1::SetTitleFile(const QString& path) {
    setWindowTitle(Shown(text::kTitle) + text::kTitleSeparator + QDir::toNativeSeparators(path) +
                   "[*]");
}

void TForm1::ShowModified() {
    setWindowModified(document_->Modified());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == ControlArea && event->type() == QEvent::Resize) ||
        (drive_ && watched == drive_.get() &&
         (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))) {
        FitStrip();
    }
    if (watched == Label29 && event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { Label29Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Label29Click() {
    guide_->Open();
}

void TForm1::OpenAtStart(const StartFiles& files) {
    OpenFiles({files.sound, files.labels});
}

void TForm1::InitForm() {
    InitForm(FieldOrigin::Start);
}

void TForm1::InitForm(FieldOrigin texts) {
    // The decimal separator is the full stop whatever the desktop's regional settings: the
    // settings room's conversions never consult the locale, and main() sets Qt's default.
    setWindowTitle(Shown(text::kTitle) + "[*]");
    progress_->SetColour(ProgressColour::Rest);
    fields_->SetStartTexts(texts);
    ports_->Setup();
    document_->Reset();
    tasks_->HideAbortWhenIdle();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (tasks_->Running()) {
        // The window closes once the task has returned; the image being sent stays as it is.
        event->ignore();
        Guarded([this] {
            if (tasks_->AskToAbort()) {
                tasks_->CloseAfterTask(true);
            }
        });
        return;
    }
    tasks_->CloseAfterTask(false);
    drive_->Silence(); // the model's sound and its output end with the window
    Guarded([this] { FormClose(); });
    Guarded([this] { place_->Save(*this); });
    event->accept();
}

void TForm1::FormClose() {
    if (!document_->Modified()) {
        return;
    }
    if (boxes_->Question(text::kCloseQuestion, Buttons::YesNo) == Answer::Yes) {
        document_->BuildAndSave();
    }
}

void TForm1::OpenWaveClick() {
    progress_->SetColour(ProgressColour::Rest);
    document_->ImportSound();
}

void TForm1::BuildFileClick() {
    progress_->SetColour(ProgressColour::Rest);
    document_->BuildAndSave();
}

void TForm1::OpenBinClick() {
    progress_->SetColour(ProgressColour::Rest);
    log_->Clear();
    document_->OpenImage();
}

void TForm1::ClearButtonClick() {
    if (boxes_->Question(text::kClearQuestion, Buttons::YesNo) != Answer::Yes) {
        return;
    }
    InitForm(FieldOrigin::Cleared);
    fields_->Focus(1);
}

void TForm1::ProgramFlashClick() {
    tasks_->Program(*document_);
}

void TForm1::ReadFlashClick() {
    tasks_->Read(*document_);
}

void TForm1::VerifyFlashClickClick() {
    tasks_->Verify(*document_);
}

void TForm1::AbortButtonClick() {
    tasks_->AskToAbort();
}

} // namespace oktu
