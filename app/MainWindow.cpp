// The main window: the parts made and wired to the controls, the close, the title and the
// guide link.
#include "MainWindow.h"

#include "AssembleDialog.h"
#include "PlaybackFeed.h"
#include "UserText.h"
#include "WaveformStrip.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// The pictures live in this static library; a library's resources must be registered by hand.
static void InitWindowResources() {
    Q_INIT_RESOURCE(resources);
}

namespace oktu {

namespace {
constexpr char kPlaceKey[] = "window/geometry";
constexpr char kLoopRangeKey[] = "seams/loopRangeMs";
// Room left around a window whose frame is not yet known: its sides, and a title bar.
constexpr int kFrameAllowance = 16;
constexpr int kTitleBarAllowance = 40;
} // namespace

// What the working image shows and reads of the window.
class TForm1::View : public DocumentView {
  public:
    explicit View(TForm1& form) : f_(form) {}
    void ClearLog() override { f_.Log().Clear(); }
    void AddLogLine(const QString& line) override { f_.Log().Add(line); }
    void ShowFile(const QString& path) override { f_.SetTitleFile(path); }
    void ShowSound(std::span<const std::uint8_t> samples) override { f_.Strip->SetSound(samples); }
    void ResetProgress() override { f_.Progress().SetPosition(0); }
    FieldTexts Fields() const override { return f_.Fields().Texts(); }
    void ShowFields(const FieldTexts& texts) override {
        f_.Fields().SetTexts(texts);
        f_.Undo().Restart(); // an opened image is no edit: there is nothing before it to go back to
    }
    void ShowDurations() override { f_.Fields().ShowDurations(); }
    bool TestsOn() const override { return f_.Fields().TestsOn(); }
    void FocusField(int edit) override { f_.Edit(edit)->setFocus(); }

  private:
    TForm1& f_;
};

TForm1::TForm1(WindowDeps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    InitWindowResources();
    if (deps_.prompter == nullptr) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
    }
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

    log_ = std::make_unique<StatusLog>(Memo1);
    choices_ = std::make_unique<PresetChoices>(deps_.prompter != nullptr ? *deps_.prompter
                                                                         : *ownPrompter_);
    progress_ = std::make_unique<ProgressBox>(GroupBoxProgress, ProgressBar1, LabelRate);
    ports_ =
        std::make_unique<PortPicker>(cmbPort, lstBaudRate, deps_.listPorts, deps_.settingsPath);
    ports_->SetLog([this](const QString& line) { log_->Add(line); });
    tasks_ = std::make_unique<ModuleTasks>(
        TaskDeps{deps_.port, deps_.pause, deps_.inlineTasks, deps_.journal}, *choices_, *progress_,
        *log_, *ports_, BusyControls{this, AbortButton, {Panel2, Panel1}});
    Prompter& boxes = tasks_->Boxes();
    view_ = std::make_unique<View>(*this);
    fields_ = std::make_unique<TrackFields>(Edits(), CheckBox1, boxes, *log_,
                                            [this] { document_->SetModified(true); });
    undo_ = std::make_unique<FieldUndo>(*fields_);
    document_ = std::make_unique<ImageDocument>(boxes, *view_);

    BuildStrip();
    Scroller->setWidget(ControlArea);
    ControlArea->installEventFilter(this);
    setMinimumSize(kWindowMinimumWidth, kWindowMinimumHeight);
    resize(kControlsWidth, kControlsHeight + WaveformStrip::kHeight);
    Wire();
    BindKeys();
    WireSmoothing();
    InitForm();
    undo_->Restart();
}

TForm1::~TForm1() {
    // A task that still runs stops at its next abort point and closes the port, before the
    // parts it shows itself in go.
    tasks_->Stop();
    // The dialog plays through the strip's output, which goes with the strip: the dialog goes
    // first.
    delete assembler_;
    assembler_ = nullptr;
}

void TForm1::BuildStrip() {
    std::array<QLineEdit*, kTrackFieldCount> fields{};
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        fields[static_cast<std::size_t>(n - 1)] = Edit(n);
    }
    Strip = new WaveformStrip(fields, deps_.audio, deps_.resample, ControlArea);
    Strip->setObjectName("WaveformStrip");
    Strip->setGeometry(0, kControlsHeight, kControlsWidth, WaveformStrip::kHeight);
    AssembleButton = new QToolButton;
    AssembleButton->setObjectName("AssembleButton");
    AssembleButton->setText(text::kAssemble);
    Strip->AddRowButton(AssembleButton, 90);
}

void TForm1::FitStrip() {
    Strip->setGeometry(
        0, kControlsHeight, ControlArea->width(),
        std::max(WaveformStrip::kMinimumHeight, ControlArea->height() - kControlsHeight));
}

void TForm1::PlaceOnScreen() {
    if (!deps_.placeFile.isEmpty()) {
        const QSettings settings(deps_.placeFile, QSettings::IniFormat);
        const QByteArray geometry = settings.value(kPlaceKey).toByteArray();
        if (!geometry.isEmpty() && restoreGeometry(geometry)) {
            placed_ = true;
            return;
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is not known before the window shows: room is left for a title bar.
        const QRect room = screen->availableGeometry();
        resize(size()
                   .boundedTo(
                       QSize(room.width() - kFrameAllowance, room.height() - kTitleBarAllowance))
                   .expandedTo(minimumSize()));
    }
}

void TForm1::SavePlace() {
    if (deps_.placeFile.isEmpty()) {
        return;
    }
    QSettings settings(deps_.placeFile, QSettings::IniFormat);
    settings.setValue(kPlaceKey, saveGeometry());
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
    on(AssembleButton, &TForm1::AssembleClick);
    Label29->installEventFilter(this);
    // A field that takes the focus in a window too small for its content comes into view, be
    // it by Tab, a click or a command that points at it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now != nullptr && ControlArea->isAncestorOf(now)) {
            Scroller->ensureWidgetVisible(now);
        }
    });

    connect(Strip, &WaveformStrip::importLabelsClicked, this, [this] {
        Guarded([this] {
            undo_->AsOneStep([this] { fields_->ImportLabels(document_->LabelOffset()); });
        });
    });
    connect(Strip, &WaveformStrip::exportLabelsClicked, this,
            [this] { Guarded([this] { fields_->ExportLabels(document_->LabelOffset()); }); });
    // A drag is an edit of the marker's field: its texts run the reaction as typing does, and
    // the boxes it calls for come when the marker is let go.
    Strip->SetPlaceText([this](int n, const QString& t) { fields_->PlaceFieldText(n, t); });
    connect(Strip, &WaveformStrip::markerDragFinished, this, [this](int n) {
        undo_->EndStep();
        fields_->FieldEditEnded(n);
    });
    connect(Strip, &WaveformStrip::logLine, this, [this](const QString& line) { log_->Add(line); });
}

void TForm1::BindKeys() {
    keys_ = new Shortcuts(this);
    const auto click = [this](WindowCommand command, QAbstractButton* button) {
        keys_->Bind(
            command, [button] { button->click(); }, button);
    };
    click(WindowCommand::OpenSound, OpenWave);
    click(WindowCommand::OpenImage, OpenBin);
    click(WindowCommand::BuildAndSave, BuildFile);
    click(WindowCommand::Program, ProgramFlash);
    click(WindowCommand::Read, ReadFlash);
    click(WindowCommand::Verify, VerifyFlashClick);
    click(WindowCommand::ClearTracks, ClearButton);
    click(WindowCommand::TestsSwitch, CheckBox1);
    click(WindowCommand::ImportLabels, Strip->ImportLabels);
    click(WindowCommand::ExportLabels, Strip->ExportLabels);
    click(WindowCommand::Assemble, AssembleButton);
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
    keys_->Bind(WindowCommand::Play, [this] { Strip->TogglePlayOf(FocusedTrackField()); });
    keys_->Bind(WindowCommand::Loop, [this] { Strip->TogglePlayOf(FocusedTrackField(), true); });

    QAction* undo =
        keys_->Bind(WindowCommand::Undo, [this] { Guarded([this] { undo_->Undo(); }); });
    QAction* redo =
        keys_->Bind(WindowCommand::Redo, [this] { Guarded([this] { undo_->Redo(); }); });
    undo->setText(text::kUndo);
    redo->setText(text::kRedo);
    undo_->SetStateChanged([this, undo, redo] {
        undo->setEnabled(undo_->CanUndo());
        redo->setEnabled(undo_->CanRedo());
    });
    // The strip's context menu (see WireSmoothing): what a right click on a dragged marker most
    // wants.
    Strip->View->addAction(undo);
    Strip->View->addAction(redo);
}

void TForm1::WireSmoothing() {
    smoother_ = std::make_unique<LoopSmoother>(*fields_, *undo_, *log_, *Strip->View);
    if (!deps_.placeFile.isEmpty()) {
        const QSettings settings(deps_.placeFile, QSettings::IniFormat);
        Strip->LoopRange->setValue(settings.value(kLoopRangeKey, kLoopRangeDefaultMs).toInt());
    }
    connect(Strip->LoopRange, &QSpinBox::valueChanged, this, [this](int ms) {
        if (!deps_.placeFile.isEmpty()) {
            QSettings(deps_.placeFile, QSettings::IniFormat).setValue(kLoopRangeKey, ms);
        }
    });
    const auto smooth = [this](int track) {
        Guarded([this, track] { smoother_->Smooth(Strip->LoopRange->value(), track); });
    };
    connect(Strip, &WaveformStrip::smoothLoopsClicked, this, [smooth] { smooth(0); });
    keys_->Bind(
        WindowCommand::SmoothLoops, [this] { Strip->SmoothLoops->click(); }, Strip->SmoothLoops);
    // A marker's menu offers its own loop first; elsewhere it holds Undo and Redo.
    Strip->View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Strip->View, &QWidget::customContextMenuRequested, this, [this, smooth](QPoint pos) {
        QMenu* menu = smoother_->ContextMenu(pos, Strip->View->actions(), smooth);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Strip->View->mapToGlobal(pos));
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
    oktu::Guarded(tasks_->Boxes(), command);
}

void TForm1::SetTitleFile(const QString& path) {
    setWindowTitle(QString(text::kTitle) + text::kTitleSeparator + QDir::toNativeSeparators(path));
}

QString TForm1::GuideUrl() const {
    const QString configured = QStringLiteral(OKTU_GUIDE_URL);
    if (!configured.isEmpty()) {
        return configured;
    }
    return QUrl::fromLocalFile(GuideFile(QCoreApplication::applicationDirPath())).toString();
}

QString GuideFile(const QString& programDir) {
    const QDir dir(programDir);
    const QString beside = dir.filePath("oktu-guide.html");
    const QString installed = QDir::cleanPath(dir.filePath("../share/oktu/oktu-guide.html"));
    return !QFileInfo(beside).isFile() && QFileInfo(installed).isFile() ? installed : beside;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ControlArea && event->type() == QEvent::Resize) {
        FitStrip();
    }
    if (watched == Label29 && event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { Label29Click(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Label29Click() {
    const QUrl url(GuideUrl());
    const bool opened = deps_.openUrl ? deps_.openUrl(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        // Qt tells only stderr why; the user gets the place to open by hand.
        tasks_->Boxes().Message(
            text::kNoBrowser +
            (url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString()));
    }
}

void TForm1::OpenAtStart(const StartFiles& files) {
    struct ChoicesCleared {
        PresetChoices& c;
        ~ChoicesCleared() { c.Preset({}); }
    } cleared{*choices_};
    choices_->Preset({files.sound});
    Guarded([this] { OpenWaveClick(); });
    if (!document_->SoundLoaded()) {
        return; // the import said why; the ends of a sound that is not there mean nothing
    }
    choices_->Preset({files.labels});
    Guarded(
        [this] { undo_->AsOneStep([this] { fields_->ImportLabels(document_->LabelOffset()); }); });
}

void TForm1::InitForm() {
    // Field texts are read and written with "." whatever the desktop's regional settings: the
    // settings room's conversions never consult the locale, and Qt's formatting uses C.
    QLocale::setDefault(QLocale::c());
    setWindowTitle(text::kTitle);
    progress_->SetColour(ProgressColour::Rest);
    fields_->SetStartTexts();
    ports_->Setup();
    fields_->SetSummaryEnabled(true);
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
    Guarded([this] { FormClose(); });
    Guarded([this] { SavePlace(); });
    event->accept();
}

void TForm1::FormClose() {
    if (!document_->Modified()) {
        return;
    }
    if (tasks_->Boxes().Question(text::kCloseQuestion, Buttons::YesNo) == Answer::Yes) {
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
    if (tasks_->Boxes().Question(text::kClearQuestion, Buttons::YesNo) != Answer::Yes) {
        return;
    }
    undo_->AsOneStep([this] { InitForm(); });
    Edit(1)->setFocus();
}

void TForm1::AssembleClick() {
    if (tasks_->Running()) {
        return; // the image is being sent or read: it takes no new sound now
    }
    if (assembler_ == nullptr) {
        assembler_ = new AssembleDialog(tasks_->Boxes(), Strip->Output(), deps_.resample, this);
        connect(assembler_, &AssembleDialog::assembled, this,
                [this] { Guarded([this] { ImportAssembled(); }); });
    }
    Strip->StopPlaying(); // the dialog plays through the same output
    assembler_->open();
}

void TForm1::ImportAssembled() {
    const auto& sound = assembler_->Result();
    if (!sound || tasks_->Running()) {
        return;
    }
    progress_->SetColour(ProgressColour::Rest);
    if (!document_->ImportSamples(assembler_->ResultName(), sound->samples,
                                  assembler_->ReportLines())) {
        return;
    }
    // The ends as one step, so that one undo takes them all back. The durations' summary would
    // replace the assembly's report in the log: the fields show the ends already.
    undo_->AsOneStep([&] {
        struct SummaryHeld {
            TrackFields& f;
            ~SummaryHeld() { f.SetSummaryEnabled(true); }
        } held{*fields_};
        fields_->SetSummaryEnabled(false);
        for (int n = 1; n <= kTrackFieldCount; ++n) {
            Edit(n)->setText(Q(sound->fieldTexts[static_cast<std::size_t>(n - 1)]));
        }
    });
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
