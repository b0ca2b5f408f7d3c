// The main window: its controls, its state, the buffers, and the commands that glue the image,
// settings and link rooms to what the user sees.
#include "Sound_file_utility.h"

#include "ImageBuild.h"
#include "PlaybackFeed.h"
#include "ImageFiles.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "TaskThread.h"
#include "TrackSettings.h"
#include "TransferRate.h"
#include "WaveformStrip.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

// The pictures live in this static library; a library's resources must be registered by hand.
static void InitWindowResources() {
    Q_INIT_RESOURCE(resources);
}

namespace oktu {

std::uint8_t* ImageBuffer = nullptr;
std::uint8_t* ReadBackBuffer = nullptr;
std::uint8_t* BlockBuffer = nullptr;

void AllocateImageBuffers() {
    if (ImageBuffer != nullptr) {
        return;
    }
    // Zero-filled, so that images built from the same inputs are the same bytes.
    ImageBuffer = new std::uint8_t[kImageSize]();
    ReadBackBuffer = new std::uint8_t[kImageSize]();
    BlockBuffer = new std::uint8_t[kImageSize]();
}

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QFont Font(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    return font;
}

QFont SansSerif(int pixelSize) {
    return Font(
        {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans"},
        pixelSize);
}

void SetTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

void SetBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The widest duration the summary is expected to show: 8 is the widest digit in most fonts.
constexpr char kWidestDuration[] = "-88.888";

// Where each tab-separated piece of a summary line starts, for tab stops every `stop` pixels:
// a tab moves on to the next stop to the right.
std::vector<qreal> PieceStarts(const QStringList& pieces, const QFontMetricsF& metrics,
                               qreal stop) {
    std::vector<qreal> starts;
    qreal x = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            x = (std::floor(x / stop) + 1) * stop;
        }
        starts.push_back(x);
        x += metrics.horizontalAdvance(pieces[i]);
    }
    starts.push_back(x); // the line's end
    return starts;
}

// The status log's tab stop: one that puts the "=", the durations and "sec" of every summary
// line in columns, in the log's own font, and keeps each line within the log's width. The
// summary's labels differ in width (two tabs follow "Cranking ", one follows "Engine Stop  "),
// so the stop must lie between the widths of the short labels and those of the long ones; the
// middle of the range that works leaves the most room on both sides.
qreal SummaryTabStop(const QFontMetricsF& metrics, qreal width) {
    std::vector<QStringList> lines;
    for (const std::string& entry : DurationSummary(TrackTexts{})) {
        for (const QString& line : QString::fromStdString(entry).split(QStringLiteral("\r\n"))) {
            QStringList pieces = line.split('\t');
            if (pieces.size() >= 3 && pieces.back() == QStringLiteral("sec")) {
                pieces[pieces.size() - 2] = kWidestDuration; // the duration's place
            }
            lines.push_back(pieces);
        }
    }
    // A duration narrower than a stop leaves "sec" on the same stop however wide it is.
    const qreal widestDuration = metrics.horizontalAdvance(QString(kWidestDuration));
    const auto works = [&](qreal stop) {
        if (widestDuration >= stop) {
            return false;
        }
        // The last three pieces of every duration line ("=", duration, "sec") start at the
        // same places; the heading's last piece stands over the durations.
        std::vector<qreal> columns;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            const std::vector<qreal> starts = PieceStarts(lines[l], metrics, stop);
            if (starts.back() > width) {
                return false;
            }
            const std::size_t n = lines[l].size();
            const std::vector<qreal> last =
                l == 0 ? std::vector<qreal>{starts[n - 1]}
                       : std::vector<qreal>{starts[n - 3], starts[n - 2], starts[n - 1]};
            if (l == 1) {
                columns = last;
            } else if (l > 1 && last != columns) {
                return false;
            }
        }
        return !columns.empty() &&
               PieceStarts(lines[0], metrics, stop)[lines[0].size() - 1] == columns[1];
    };
    constexpr qreal kStep = 0.25;
    qreal first = 0;
    for (qreal stop = 8; stop <= width; stop += kStep) {
        if (works(stop)) {
            if (first == 0) {
                first = stop;
            }
        } else if (first != 0) {
            return std::round((first + stop - kStep) / 2);
        }
    }
    return first != 0 ? first : 40; // no stop lines them up in this font: a fixed one
}

} // namespace

// ---- How the module link shows itself in the window ---------------------------------------------
namespace {

// The rate text changes at most this often: a steadier reading, and fewer calls to the window.
constexpr auto kRateEvery = std::chrono::milliseconds(250);

} // namespace

// The view of a module task. It runs on the task's thread: what it shows goes to the window
// thread in order, and a message box is shown there while the task waits for it to close.
class TForm1::WindowView : public ModuleView {
  public:
    explicit WindowView(TForm1& form) : f_(form) {}

    // On the window thread, before each task.
    void Reset() { abortShown_ = false; }

    void AddLogLine(const std::string& line) override {
        Show("Log " + line, [line](TForm1& f) { f.AddLogLine(QString::fromStdString(line)); });
    }
    void SetCaption(const std::string& caption) override {
        Show("Caption " + caption, [caption](TForm1& f) {
            f.GroupBoxProgress->setTitle(QString::fromStdString(caption));
        });
    }
    void SetColour(ProgressColour colour) override {
        Show(std::string("Colour ") + ColourName(colour),
             [colour](TForm1& f) { f.SetProgressColour(colour); });
    }
    void SetBarRange(int maximum) override {
        Show("Range " + std::to_string(maximum),
             [maximum](TForm1& f) { f.ProgressBar1->setRange(0, maximum); });
    }
    void SetBarPosition(int position) override {
        Show("Position " + std::to_string(position),
             [position](TForm1& f) { f.ProgressBar1->setValue(position); });
    }
    void ShowMessage(const std::string& message) override {
        f_.tasks_->Call([this, message] { f_.Message(QString::fromStdString(message)); });
    }
    void ProcessEvents() override {
        if (f_.tasks_->Inline()) {
            QCoreApplication::processEvents();
        } else {
            // The window thread takes its events all the time. An abort question that is open
            // holds the task here, where its click would once have been taken.
            f_.tasks_->WaitUntil([this] { return !f_.asking_; });
        }
        if (f_.AbortRequested) {
            ShowAbortOnce();
        }
    }
    void Repaint() override {
        Show("Repaint", [](TForm1& f) { f.update(); });
    }
    bool AbortRequested() const override {
        if (f_.tasks_->Stopping()) {
            return true; // the window goes away
        }
        f_.tasks_->WaitUntil([this] { return !f_.asking_; });
        if (!f_.AbortRequested) {
            return false;
        }
        ShowAbortOnce();
        return true;
    }
    void Pause(int milliseconds) override {
        if (f_.deps_.pause) {
            f_.deps_.pause(milliseconds);
        } else {
            f_.tasks_->Sleep(milliseconds);
        }
    }
    // Asked from inside the task's waits: Yes to the abort question, or the window going away.
    bool AbortPending() const override { return f_.tasks_->Stopping() || f_.AbortRequested; }
    void PauseUnlessAborted(int milliseconds) override {
        if (f_.deps_.pause) {
            f_.deps_.pause(milliseconds);
        } else {
            // The abort's answer notifies the worker: the sleep ends at once.
            f_.tasks_->Sleep(milliseconds, [this] { return f_.AbortRequested.load(); });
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
        f_.tasks_->Post([this, text = std::move(text)] {
            f_.LabelRate->setText(QString::fromStdString(text));
            f_.LabelRate->show();
        });
    }
    void TransferEnded() override {
        if (rateShown_) {
            rateShown_ = false;
            f_.tasks_->Post([this] { f_.LabelRate->hide(); });
        }
    }

  private:
    // apply runs on the window thread, then the journal is told entry: a journal may look at
    // the window as the user now sees it.
    template <typename Apply> void Show(std::string entry, Apply apply) {
        f_.tasks_->Post([this, entry = std::move(entry), apply = std::move(apply)] {
            apply(f_);
            f_.Journal(entry);
        });
    }
    // The abort's own effects, once per task, in order with what the task shows.
    void ShowAbortOnce() const {
        if (!abortShown_) {
            abortShown_ = true;
            f_.tasks_->Post([this] { f_.ShowAbort(); });
        }
    }

    TForm1& f_;
    mutable bool abortShown_ = false;
    // The task's thread's own.
    TransferRate rate_;
    bool rateShown_ = false;
    TransferRate::Clock::time_point rateShownAt_;
};

// The window's boxes: while one is open, what a task shows waits. Each is told to the journal.
class TForm1::HeldPrompter : public Prompter {
  public:
    explicit HeldPrompter(TForm1& form, Prompter& inner) : f_(form), inner_(inner) {}
    void Message(const QString& text) override {
        const Hold hold(f_, "message", text);
        inner_.Message(text);
    }
    Answer Question(const QString& text, Buttons buttons) override {
        const Hold hold(f_, "question", text);
        return inner_.Question(text, buttons);
    }
    void Error(const QString& text) override {
        const Hold hold(f_, "error", text);
        inner_.Error(text);
    }
    std::optional<QString> OpenFile(const QString& filter) override {
        const Hold hold(f_, "open", filter);
        return inner_.OpenFile(filter);
    }
    std::optional<QString> SaveFile(const QString& filter,
                                    const QString& defaultExtension) override {
        const Hold hold(f_, "save", filter);
        return inner_.SaveFile(filter, defaultExtension);
    }

  private:
    class Hold {
      public:
        Hold(TForm1& form, const char* kind, const QString& text) : f_(form) {
            f_.Journal(std::string("Box ") + kind + " " + text.toStdString());
            f_.tasks_->Hold(true);
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        ~Hold() { f_.tasks_->Hold(false); }

      private:
        TForm1& f_;
    };
    TForm1& f_;
    Prompter& inner_;
};

// ---- Construction
// --------------------------------------------------------------------------------
TForm1::TForm1(WindowDeps deps, QWidget* parent) : QWidget(parent), deps_(std::move(deps)) {
    AllocateImageBuffers();
    InitWindowResources();
    if (deps_.prompter == nullptr) {
        ownPrompter_ = std::make_unique<QtPrompter>(this);
    }
    tasks_ = std::make_unique<TaskThread>(deps_.inlineTasks);
    heldPrompter_ = std::make_unique<HeldPrompter>(
        *this, deps_.prompter != nullptr ? *deps_.prompter : *ownPrompter_);
    prompter_ = heldPrompter_.get();
    if (deps_.port == nullptr) {
        // Qt SerialPort's notifiers belong to the thread that makes the port: the task's.
        tasks_->Run([this] { ownPort_ = std::make_unique<QtSerialPort>(); });
    }
    if (!deps_.resample) {
        // Outputs that do not take the module's 15,625 Hz get the sound room's resampler.
        deps_.resample = [](int fromRate, int toRate, int) {
            return MakeResampleStep(fromRate, toRate);
        };
    }
    view_ = std::make_unique<WindowView>(*this);
    taskImage_ = std::make_unique<std::uint8_t[]>(kImageSize);

    BuildControls();
    log_ = QStringList{QString()}; // the status log starts with one empty line
    Memo1->setPlainText(QString());
    InitForm();
}

TForm1::~TForm1() {
    // A task that still runs stops at its next abort point and closes the port; the port goes
    // on the thread that made it.
    tasks_->Stop([this] { ownPort_.reset(); });
}

void TForm1::BuildControls() {
    setObjectName("Form1");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // The controls' area, and under it the waveform strip.
    setFixedSize(825, 546 + WaveformStrip::kHeight);
    setFont(SansSerif(11));
    SetBackground(this, looks::kWindow);
    setWindowIcon(QIcon(":/icons/oktu.svg"));

    auto button = [](QWidget* parent, const char* name, const QString& caption, const char* theme,
                     const char* fallback, QRect geometry) {
        auto* b = new QToolButton(parent);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(QIcon::fromTheme(theme, QIcon(QString(":/icons/") + fallback)));
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                : Qt::ToolButtonTextBesideIcon);
        b->setFocusPolicy(Qt::NoFocus); // picture buttons never take the keyboard focus
        b->setAutoRaise(false);
        b->setGeometry(geometry);
        return b;
    };
    auto label = [](QWidget* parent, const QString& text, int x, int y) {
        auto* l = new QLabel(text, parent);
        l->move(x, y);
        l->adjustSize();
        return l;
    };

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(0, 0, 825, 33);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetBackground(Panel1, looks::kRest);
    OpenWave = button(Panel1, "OpenWave", "Open Original  Sound File", "audio-x-generic",
                      "wave.svg", {48, 0, 193, 33});
    OpenWave->setLayoutDirection(Qt::RightToLeft); // the picture stands right of the caption
    BuildFile = button(Panel1, "BuildFile", "Build and Save  File", "document-save", "save.svg",
                       {320, 0, 201, 33});
    OpenBin =
        button(Panel1, "OpenBin", "Open  File", "document-open", "open.svg", {592, 0, 185, 33});

    // Track ends.
    GroupBox1 = new QGroupBox("Track End  ....  sec . ms", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(16, 48, 161, 465);
    static constexpr int kEditTops[18] = {28,  52,  75,  99,  123, 147, 171, 195, 219,
                                          243, 267, 291, 315, 339, 363, 387, 411, 435};
    static constexpr int kLabelTops[18] = {30,  55,  80,  104, 128, 152, 176, 200, 224,
                                           251, 273, 297, 321, 345, 368, 392, 417, 439};
    auto edit = [this](QWidget* parent, int n, int x, int y) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(QStringLiteral("Edit%1").arg(n));
        e->setGeometry(x, y, 65, 21);
        edits_[static_cast<std::size_t>(n - 1)] = e;
        return e;
    };
    for (int i = 0; i < 18; ++i) {
        edit(GroupBox1, i + 1, 80, kEditTops[i]);
        QLabel* number = label(GroupBox1, QStringLiteral("#%1").arg(i + 1), 56, kLabelTops[i]);
        SetTextColour(number, i == 0    ? looks::kCranking
                              : i == 1  ? looks::kSelected
                              : i == 17 ? looks::kStop
                                        : looks::kMenuHighlight);
    }
    SetTextColour(label(GroupBox1, "Cranking", 8, 30), looks::kCranking);
    SetTextColour(label(GroupBox1, "Track", 8, 55), looks::kMenuHighlight);
    SetTextColour(label(GroupBox1, "Track", 16, 417), looks::kMenuHighlight);
    SetTextColour(label(GroupBox1, "Stop", 16, 439), looks::kStop);
    auto* bevel = new QFrame(GroupBox1);
    bevel->setGeometry(24, 80, 9, 329);
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    // Gun track.
    GroupBox4 = new QGroupBox("Gun Track  ................ sec . ms ", this);
    GroupBox4->setObjectName("GroupBox4");
    GroupBox4->setGeometry(208, 48, 185, 121);
    label(GroupBox4, "Beginning  ", 24, 32);
    edit(GroupBox4, 19, 104, 32);
    label(GroupBox4, "Breech Back ", 24, 56);
    edit(GroupBox4, 20, 104, 55);
    label(GroupBox4, "End of Shoot  ", 24, 80);
    edit(GroupBox4, 21, 104, 80);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(400, 48, 129, 121);
    Image1->setPixmap(QIcon(":/icons/waveform.svg").pixmap(QSize(129, 121)));
    Image1->setScaledContents(true);

    ClearButton =
        button(this, "ClearButton", "Clear tracks", "edit-clear", "clear.svg", {216, 176, 97, 30});
    ClearButton->setToolTip("Clear all data tracks");

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setGeometry(352, 192, 17, 17);
    CheckBox1->setChecked(true);
    CheckBox1->setFocusPolicy(Qt::ClickFocus); // not a keyboard tab stop
    LabelTest = label(this, "Tests  On /Off", 376, 192);
    LabelTest->setObjectName("LabelTest");

    // Parameters.
    GroupBox2 = new QGroupBox("Parameters  .....................   sec", this);
    GroupBox2->setObjectName("GroupBox2");
    GroupBox2->setGeometry(208, 216, 273, 105);
    label(GroupBox2, "Waiting for ESC Init", 16, 24);
    edit(GroupBox2, 22, 120, 24);
    label(GroupBox2, "2 to 20 sec", 192, 24);
    label(GroupBox2, "Engine Stop Delay", 16, 48);
    edit(GroupBox2, 23, 120, 48);
    label(GroupBox2, "0.05 to 2 sec", 192, 48);
    label(GroupBox2, "Cranking Filter", 16, 72);
    edit(GroupBox2, 24, 120, 71);
    label(GroupBox2, "0.01 to 0.1 sec", 192, 72);

    // Module commands.
    Panel2 = new QFrame(this);
    Panel2->setObjectName("Panel2");
    Panel2->setGeometry(192, 328, 313, 57);
    SetBackground(Panel2, looks::kRest);
    Label35 = label(Panel2, "FLASH ", 144, 1);
    Label35->setObjectName("Label35");
    Label35->setFont(SansSerif(8));
    Label35->adjustSize();
    ProgramFlash =
        button(Panel2, "ProgramFlash", "Program", "go-down", "program.svg", {24, 24, 81, 33});
    ProgramFlash->setToolTip("Program flash");
    ReadFlash = button(Panel2, "ReadFlash", "Read", "go-up", "read.svg", {120, 24, 81, 33});
    ReadFlash->setToolTip("Read flash");
    VerifyFlashClick =
        button(Panel2, "VerifyFlashClick", "Verify", "dialog-ok", "verify.svg", {216, 24, 81, 33});
    VerifyFlashClick->setToolTip("Verify program");

    // Progress box.
    GroupBoxProgress = new QGroupBox(Q(text::kWaiting), this);
    GroupBoxProgress->setObjectName("GroupBoxProgress");
    GroupBoxProgress->setGeometry(184, 392, 329, 57);
    GroupBoxProgress->setFont(SansSerif(13));
    GroupBoxProgress->setAutoFillBackground(true);
    ProgressBar1 = new QProgressBar(GroupBoxProgress);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setGeometry(16, 24, 297, 25);
    ProgressBar1->setRange(0, static_cast<int>(kImageSize));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    LabelRate = new QLabel(GroupBoxProgress);
    LabelRate->setObjectName("LabelRate");
    LabelRate->setGeometry(168, 0, 153, 17);
    LabelRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelRate->setFont(SansSerif(11));
    LabelRate->hide();

    // Port and rate.
    Label30 = label(this, "Port", 240, 456);
    Label30->setObjectName("Label30");
    cmbPort = new QListWidget(this);
    cmbPort->setObjectName("cmbPort");
    cmbPort->setGeometry(192, 474, 129, 57);
    AbortButton =
        button(this, "AbortButton", QString(), "process-stop", "abort.svg", {328, 472, 41, 33});
    AbortButton->setIconSize(QSize(28, 28));
    Label37 = label(this, "Baud rate", 424, 456);
    Label37->setObjectName("Label37");
    lstBaudRate = new QListWidget(this);
    lstBaudRate->setObjectName("lstBaudRate");
    lstBaudRate->setGeometry(376, 474, 129, 57);
    for (auto entry : kBaudEntries) {
        lstBaudRate->addItem(Q(entry));
    }
    for (QListWidget* list : {cmbPort, lstBaudRate}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFont(SansSerif(11));
        list->setUniformItemSizes(true);
        list->setStyleSheet("QListWidget::item { height: 13px; padding: 0px; }");
    }

    // Status log.
    Panel3 = new QLabel("STATUS INFORMATIONS", this);
    Panel3->setObjectName("Panel3");
    Panel3->setGeometry(536, 40, 265, 25);
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel3->setAlignment(Qt::AlignCenter);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(528, 72, 281, 465);
    Memo1->setReadOnly(true);
    Memo1->setTabChangesFocus(false); // the status log keeps the Tab key
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Long lines wrap at the log's width: the log never scrolls sideways.
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Memo1->setFont(Font({"Arial", "Liberation Sans", "DejaVu Sans"}, 13));
    {
        // The room a line has: the log's inside, less the document's margins on both sides.
        const qreal width = Memo1->width() - 2 * Memo1->frameWidth() -
                            Memo1->verticalScrollBar()->sizeHint().width() -
                            2 * Memo1->document()->documentMargin();
        Memo1->setTabStopDistance(SummaryTabStop(QFontMetricsF(Memo1->font()), width));
    }
    {
        QPalette p = Memo1->palette();
        p.setColor(QPalette::Base, looks::kLogBackground);
        p.setColor(QPalette::Text, looks::kLogText);
        Memo1->setPalette(p);
    }

    // Web link.
    Label29 = new QLabel(this);
    Label29->setObjectName("Label29");
    Label29->setGeometry(8, 520, 175, 18);
    Label29->setFont(Font({"Comic Sans MS", "Comic Neue", "DejaVu Sans"}, 13));
    SetTextColour(Label29, Qt::blue);
    Label29->setText(QStringLiteral(OKTU_GUIDE_URL).isEmpty() ? QStringLiteral("OKTU user guide")
                                                              : QStringLiteral(OKTU_GUIDE_URL));
    Label29->setCursor(Qt::PointingHandCursor);
    Label29->installEventFilter(this);

    BuildStrip();

    // Keyboard order: the gun track, the parameters, the log, the lists, then the track ends.
    std::vector<QWidget*> order = {Edit(19), Edit(20), Edit(21), Edit(22),   Edit(23),
                                   Edit(24), Memo1,    cmbPort,  lstBaudRate};
    for (int n = 1; n <= 18; ++n) {
        order.push_back(Edit(n));
    }
    for (std::size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Wiring.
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
    connect(CheckBox1, &QCheckBox::clicked, this,
            [this] { Guarded([this] { CheckBox1Click(); }); });
    for (QListWidget* list : {cmbPort, lstBaudRate}) {
        connect(list, &QListWidget::currentRowChanged, this, [this] { TakeSelection(); });
    }
    for (int n = 1; n <= kFieldCount; ++n) {
        connect(Edit(n), &QLineEdit::textChanged, this, [this, n] { FieldChange(n); });
        connect(Edit(n), &QLineEdit::returnPressed, this, [this, n] { FieldEditEnded(n); });
        Edit(n)->installEventFilter(this); // the focus leaving it ends an edit
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstShow_) {
        firstShow_ = false;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        Edit(19)->setFocus();
    }
}

// ---- Shared conventions
// -----------------------------------------------------------------------------
void TForm1::Guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        prompter_->Error(ErrorBoxText(QString::fromStdString(e.what())));
    } catch (...) {
        prompter_->Error(QString());
    }
}

void TForm1::Message(const QString& text) {
    prompter_->Message(text);
}

void TForm1::AddLogLine(const QString& line) {
    log_.append(line.split(QStringLiteral("\r\n")));
    Memo1->setPlainText(log_.join('\n'));
    Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
}

void TForm1::ClearLog() {
    log_.clear();
    Memo1->clear();
}

void TForm1::SetProgressColour(ProgressColour colour) {
    progressColour_ = colour == ProgressColour::Rest      ? looks::kRest
                      : colour == ProgressColour::Failure ? looks::kFailure
                                                          : looks::kSuccess;
    QPalette p = GroupBoxProgress->palette();
    p.setColor(QPalette::Window, progressColour_);
    GroupBoxProgress->setPalette(p);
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
    if (watched == Label29 && event->type() == QEvent::MouseButtonRelease) {
        Guarded([this] { Label29Click(); });
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // The user moved on (Tab, a click, the program moving the focus); a box or another
        // window taking the focus for a while does not end the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (int n = 1; n <= kFieldCount; ++n) {
                if (watched == Edit(n)) {
                    // After the focus has moved: the box must not steal it back mid-move.
                    QMetaObject::invokeMethod(
                        this, [this, n] { FieldEditEnded(n); }, Qt::QueuedConnection);
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::Label29Click() {
    QDesktopServices::openUrl(QUrl(GuideUrl()));
}

void TForm1::AbortButtonClick() {
    AskToAbort();
}

bool TForm1::AskToAbort() {
    asking_ = true;
    const auto answered = [this] {
        asking_ = false;
        tasks_->Notify();
    };
    Answer answer = Answer::No;
    try {
        answer = prompter_->Question(text::kAbortQuestion, Buttons::YesNo);
    } catch (...) {
        answered();
        throw;
    }
    if (answer == Answer::Yes) {
        AbortRequested = true; // before the task is let go
    }
    answered();
    if (answer != Answer::Yes) {
        return false;
    }
    // A task shows the abort where it stops to take it in, in order with what it shows; an
    // answer that comes after its last such point has nothing left to abort.
    if (!TaskRunning) {
        ShowAbort();
    }
    return true;
}

void TForm1::ShowAbort() {
    Journal("Caption " + std::string(text::kWaiting));
    GroupBoxProgress->setTitle(Q(text::kWaiting));
    Journal("Log " + std::string(text::kTaskAborted));
    AddLogLine(text::kTaskAborted);
    Journal("Position 0");
    ProgressBar1->setValue(0);
}

// ---- Start and close
// --------------------------------------------------------------------------------
void TForm1::InitForm() {
    // Field texts are read and written with "." whatever the desktop's regional settings: the
    // settings room's conversions never consult the locale, and Qt's formatting uses C.
    QLocale::setDefault(QLocale::c());
    setWindowTitle(text::kTitle);
    SetProgressColour(ProgressColour::Rest);
    for (const FieldInfo& field : kFields) {
        Edit(field.edit)->setText(Q(field.startText));
    }
    OpenedTable.reset(); // the fields no longer show an opened image's table
    SoundLoaded = false;
    ImageLoaded = false;
    SetupPortList();
    SummaryEnabled = true;
    Modified = false;
    ImageReady = false;
    ShowSound(0);
    if (!TaskRunning) { // "Clear tracks" during a task keeps the way to abort it
        AbortButton->hide();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (TaskRunning) {
        // The window closes once the task has returned; the image being sent stays as it is.
        event->ignore();
        Guarded([this] {
            if (AskToAbort()) {
                closeAfterTask_ = true;
            }
        });
        return;
    }
    closeAfterTask_ = false;
    Guarded([this] { FormClose(); });
    event->accept();
}

void TForm1::FormClose() {
    if (!Modified) {
        return;
    }
    if (prompter_->Question(text::kCloseQuestion, Buttons::YesNo) == Answer::Yes) {
        BuildAndSave();
    }
}

// ---- The fields
// -------------------------------------------------------------------------------------
void TForm1::FieldChange(int n) {
    const auto reaction = [this, n] {
        if (n <= kTrackFieldCount) {
            TrackFieldReaction(n);
        } else {
            ParameterFieldReaction(n);
        }
    };
    // A change the user typed (the field counts it as modified) or a marker placed; a text the
    // program sets (start texts, an opened image) has its boxes at once.
    const bool typed = placing_ || Edit(n)->isModified();
    editPending_[static_cast<std::size_t>(n - 1)] = typed;
    if (!typed) {
        Guarded(reaction);
        return;
    }
    holdBoxes_ = true;
    try {
        reaction();
    } catch (const ConversionError&) {
        // The reaction stopped where the text failed, as it does with a box; the box itself
        // comes when the edit ends.
    } catch (...) {
        holdBoxes_ = false;
        Guarded([] { throw; });
        return;
    }
    holdBoxes_ = false;
}

void TForm1::FieldEditEnded(int n) {
    bool& pending = editPending_[static_cast<std::size_t>(n - 1)];
    if (!pending) {
        return;
    }
    pending = false;
    Guarded([this, n] { ShowFieldBoxes(n); });
}

void TForm1::PlaceFieldText(int n, const QString& text) {
    placing_ = true;
    Edit(n)->setText(text);
    placing_ = false;
}

// The boxes that the reaction to the field's present text shows, and nothing else: the
// reaction itself ran at every key.
void TForm1::ShowFieldBoxes(int n) {
    const std::string value = Edit(n)->text().toStdString();
    if (value.empty()) {
        return;
    }
    if (n > kTrackFieldCount) {
        const float v = TextToFloat(value);
        if (CheckBox1->isChecked()) {
            if (auto warning =
                    CheckParameterLimit(v, kFields[static_cast<std::size_t>(n - 1)].upperLimit)) {
                Warn(*warning);
            }
        }
        return;
    }
    if (CheckBox1->isChecked()) {
        if (auto warning = CheckTrackField(value, n)) {
            Warn(*warning);
        }
    } else if (SummaryEnabled) {
        // With the switch off it is the summary that reads the texts: its conversion error.
        TrackTexts texts;
        for (int k = 1; k <= kTrackFieldCount; ++k) {
            texts[static_cast<std::size_t>(k - 1)] = Edit(k)->text().toStdString();
        }
        DurationSummary(texts);
    }
}

void TForm1::Warn(std::string_view warning) {
    if (!holdBoxes_) {
        Message(Q(warning));
    }
}

void TForm1::TrackFieldReaction(int n) {
    const std::string value = Edit(n)->text().toStdString();
    if (value.empty()) {
        return;
    }
    if (CheckBox1->isChecked()) {
        if (auto warning = CheckTrackField(value, n)) {
            Warn(*warning);
        }
    }
    Modified = true;
    ShowDurations();
}

void TForm1::ParameterFieldReaction(int n) {
    Modified = true;
    const std::string value = Edit(n)->text().toStdString();
    if (value.empty()) {
        return;
    }
    const float v = TextToFloat(value);
    if (CheckBox1->isChecked()) {
        if (auto warning =
                CheckParameterLimit(v, kFields[static_cast<std::size_t>(n - 1)].upperLimit)) {
            Warn(*warning);
        }
    }
}

void TForm1::ShowDurations() {
    if (!SummaryEnabled) {
        return;
    }
    ClearLog();
    TrackTexts texts;
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        texts[static_cast<std::size_t>(n - 1)] = Edit(n)->text().toStdString();
    }
    for (const std::string& entry : DurationSummary(texts)) {
        AddLogLine(QString::fromStdString(entry));
    }
}

void TForm1::FocusField(const QString& number) {
    if (auto edit = EditForFieldNumberText(number.toStdString())) {
        Edit(*edit)->setFocus();
    }
}

void TForm1::ClearButtonClick() {
    if (prompter_->Question(text::kClearQuestion, Buttons::YesNo) != Answer::Yes) {
        return;
    }
    InitForm();
    Edit(1)->setFocus();
}

void TForm1::CheckBox1Click() {
    if (CheckBox1->isChecked()) {
        AddLogLine(text::kTestsEnabled);
        Message(text::kTestsEnabled);
    } else {
        AddLogLine(text::kTestsDisabledLog);
        Message(text::kTestsDisabledMessage);
    }
}

// ---- Sound import, build and save, image open
// ----------------------------------------------------------
void TForm1::OpenWaveClick() {
    SetProgressColour(ProgressColour::Rest);
    const auto path = prompter_->OpenFile(text::kWaveFilter);
    if (!path) {
        return;
    }
    // A sound in another form than the module's is offered for conversion; the module's own WAV
    // and whatever is no sound keep the byte rule.
    {
        const std::string name = QFileInfo(*path).fileName().toStdString();
        sound::Opened opened = sound::SoundSource::OpenFile(QFile::encodeName(*path).toStdString());
        switch (opened.status) {
        case sound::OpenStatus::CannotOpen:
            RefuseInput(*path);
            return;
        case sound::OpenStatus::Unusable:
            // Why stays in the log: the box is the one of any file that could not be opened.
            AddLogLine(Q(sound::DecodeRefusal(name, opened.reason)));
            Message(text::kCannotOpenFile);
            return;
        case sound::OpenStatus::NotAudio:
            break;
        case sound::OpenStatus::Opened:
            if (!opened.source->Format().moduleWave &&
                prompter_->Question(Q(sound::ConvertQuestion(name, opened.source->Format())),
                                    Buttons::YesNo) == Answer::Yes) {
                ImportConverted(*path, *opened.source);
                return;
            }
            // The byte rule takes a WAV's samples; the bytes of any other form are no sound.
            if (!opened.source->Format().wave) {
                if (prompter_->Question(Q(sound::ConvertOrCancelQuestion(name)),
                                        Buttons::ConvertCancel) == Answer::Convert) {
                    ImportConverted(*path, *opened.source);
                }
                return;
            }
            break;
        }
    }
    const auto bytes = ReadFileStart(*path, kImportReadSize);
    if (!bytes) {
        RefuseInput(*path);
        return;
    }
    ShowSoundFile(*path, {});
    if (ImportSound(ImageOf(ImageBuffer), *bytes) == ImportResult::TooLong) {
        Message(text::kSoundTooLong);
        return;
    }
    SoundImported(bytes->size() > kImportSkippedBytes ? bytes->size() - kImportSkippedBytes : 0);
}

void TForm1::ImportConverted(const QString& path, sound::SoundSource& source) {
    std::vector<std::uint8_t> samples;
    const sound::ConvertResult converted = sound::ConvertSound(source, kMaxSoundSamples, samples);
    if (converted.status == sound::ConvertStatus::Failed ||
        converted.status == sound::ConvertStatus::Stopped) {
        Message(
            Q(sound::DecodeRefusal(QFileInfo(path).fileName().toStdString(), converted.reason)));
        return;
    }
    if (converted.status == sound::ConvertStatus::TooLong ||
        ImportSamples(ImageOf(ImageBuffer), samples) == ImportResult::TooLong) {
        ShowSoundFile(path, {sound::TooLongDetail(converted.report, kMaxSoundSamples)});
        Message(text::kSoundTooLong);
        return;
    }
    ShowSoundFile(path, sound::ConversionLines(converted.report));
    SoundImported(samples.size());
}

void TForm1::ShowSoundFile(const QString& path, const std::vector<std::string>& lines) {
    ClearLog();
    AddLogLine(QString(text::kWaveFileOpened) + "\r\n" + QDir::toNativeSeparators(path));
    for (const std::string& line : lines) {
        AddLogLine(Q(line));
    }
    SetTitleFile(path);
    if (Edit(1)->text().isEmpty()) {
        AddLogLine(text::kFillAllFields);
        AddLogLine(text::kPressBuild);
    }
}

void TForm1::SoundImported(std::size_t samples) {
    Edit(1)->setFocus();
    SoundLoaded = true;
    ShowSound(samples);
    // The import replaced the parameters, signature and checksum: the image must be built again
    // before it is programmed or the window closes.
    Modified = true;
}

void TForm1::RefuseInput(const QString& path) {
    if (const std::string why = InputRefusal(path); !why.empty()) {
        AddLogLine(QString::fromStdString(why));
    }
    Message(text::kCannotOpenFile);
}

void TForm1::BuildFileClick() {
    SetProgressColour(ProgressColour::Rest);
    BuildAndSave();
}

TForm1::BuildResult TForm1::BuildAndSave() {
    ShowDurations();
    if (!SoundLoaded && !ImageLoaded) {
        Message(text::kOpenSoundFirst);
        return BuildResult::NotBuilt;
    }
    FieldTexts texts;
    for (int n = 1; n <= kFieldCount; ++n) {
        texts[static_cast<std::size_t>(n - 1)] = Edit(n)->text().toStdString();
    }
    const FieldValues v = ReadFieldValues(texts);
    if (CheckBox1->isChecked()) {
        if (const auto failure = CheckSettings(v.times, v.parameters)) {
            Message(QString::fromStdString(failure->message));
            Edit(failure->focusEdit)->setFocus();
            return BuildResult::NotBuilt;
        }
    }
    BuildImage(ImageOf(ImageBuffer),
               BuildAddresses(v.times, texts, OpenedTable ? &*OpenedTable : nullptr),
               v.parameters);
    if (!SaveImage(ImageOf(ImageBuffer))) {
        return BuildResult::BuiltNotSaved;
    }
    Modified = false;
    ImageReady = true;
    return BuildResult::Saved;
}

bool TForm1::SaveImage(ConstImage image) {
    for (;;) {
        const auto path = prompter_->SaveFile(text::kSaveBinFilter, text::kBinExtension);
        if (!path) {
            return false;
        }
        switch (SaveImageFile(*path, image)) {
        case SaveStatus::CannotOpen:
            if (prompter_->Question(text::kCannotWrite, Buttons::RetryCancel) == Answer::Retry) {
                continue;
            }
            return false;
        case SaveStatus::WriteFailed:
            Message(QString(text::kWriteFailed) + QDir::toNativeSeparators(*path));
            return false;
        case SaveStatus::Saved:
            AddLogLine(text::kSavedPrefix + QDir::toNativeSeparators(*path) + text::kSavedSuffix);
            SetTitleFile(*path);
            ProgressBar1->setValue(0);
            return true;
        }
    }
}

void TForm1::OpenBinClick() {
    SetProgressColour(ProgressColour::Rest);
    ClearLog();
    OpenImage();
}

bool TForm1::OpenImage() {
    const auto path = prompter_->OpenFile(text::kOpenBinFilter);
    if (!path) {
        return false;
    }
    const LoadStatus status = LoadImageFile(*path, ImageOf(ImageBuffer));
    if (status != LoadStatus::CannotOpen) {
        SetTitleFile(*path); // a refused file is still named
    }
    if (status == LoadStatus::ReadFailed) {
        // The system failed in the middle of the read: the buffer is no longer a whole image.
        ImageReady = false;
        ShowSound(SoundInImage(ImageOf(ImageBuffer)).size());
    }
    if (status == LoadStatus::CannotOpen) {
        RefuseInput(*path);
        return false;
    }
    if (status != LoadStatus::Accepted) {
        Message(QString::fromStdString(
            LoadRefusal(status, QDir::toNativeSeparators(*path).toStdString())));
        return false;
    }
    ShowSound(SoundInImage(ConstImage(ImageBuffer, kImageSize)).size());
    const FieldTexts texts = FieldTextsOfImage(ConstImage(ImageBuffer, kImageSize));
    OpenedTable = TracksOfImage(ConstImage(ImageBuffer, kImageSize));
    SummaryEnabled = false;
    for (int n = 1; n <= kFieldCount; ++n) {
        if (n == kTrackFieldCount + 1) {
            SummaryEnabled = true; // the parameters' reactions draw no summary
        }
        Edit(n)->setText(QString::fromStdString(texts[static_cast<std::size_t>(n - 1)]));
    }
    ShowDurations();
    Modified = false;
    ImageReady = true;
    ImageLoaded = true;
    return true;
}

// ---- Port list and module commands
// -----------------------------------------------------------------
void TForm1::SetupPortList() {
    const std::vector<SystemPort> ports = deps_.listPorts ? deps_.listPorts() : ListSystemPorts();
    std::vector<std::string> names;
    std::map<std::string, std::string> descriptions;
    for (const SystemPort& p : ports) {
        names.push_back(p.name);
        descriptions[p.name] = p.description;
    }
    cmbPort->clear();
    for (const std::string& entry : PortListEntries(names)) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry), cmbPort);
        if (!entry.empty() && !descriptions[entry].empty()) {
            item->setToolTip(QString::fromStdString(descriptions[entry]));
        }
    }
    lstBaudRate->setCurrentRow(kDefaultBaudIndex);
    if (cmbPort->count() > 0) {
        cmbPort->setCurrentRow(0);
    }
    if (auto choice = ReadSettingsFile(deps_.settingsPath, cmbPort->count())) {
        cmbPort->setCurrentRow(choice->portIndex);
        lstBaudRate->setCurrentRow(choice->baudIndex);
    }
    TakeSelection(); // the entries may have changed under an unchanged selection
}

PortSelection TForm1::CurrentSelection() const {
    PortSelection s;
    if (const int row = cmbPort->currentRow(); row >= 0) {
        s.portIndex = row;
        s.portName = cmbPort->item(row)->text().toStdString();
    }
    if (const int row = lstBaudRate->currentRow(); row >= 0) {
        s.baudIndex = row;
    }
    return s;
}

void TForm1::TakeSelection() {
    const PortSelection selection = CurrentSelection();
    const std::lock_guard lock(selectionMutex_);
    selection_ = selection;
}

PortSelection TForm1::TaskSelection() const {
    const std::lock_guard lock(selectionMutex_);
    return selection_;
}

SerialPort& TForm1::TaskPort() {
    return deps_.port != nullptr ? *deps_.port : *ownPort_;
}

void TForm1::Journal(const std::string& entry) {
    if (deps_.journal) {
        deps_.journal(entry);
    }
}

void TForm1::EnterBusy() {
    AbortButton->show();
    AbortRequested = false;
    Panel2->setEnabled(false);
    Panel1->setEnabled(false);
    TaskRunning = true;
    // At once, before the first RTS pulse: the last command's outcome colour goes.
    SetProgressColour(ProgressColour::Rest);
    view_->Reset();
    Journal("Busy");
}

void TForm1::LeaveBusy() {
    AbortButton->hide();
    Panel2->setEnabled(true);
    Panel1->setEnabled(true);
    TaskRunning = false;
    LabelRate->hide();
    Journal("Idle");
    if (closeAfterTask_) {
        // The user asked to close during the task: close once back in the event loop.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TForm1::StartTask(std::function<void(ModuleLink&)> task, std::function<void()> after) {
    tasks_->Run([this, task = std::move(task), after = std::move(after)] {
        std::exception_ptr error;
        try {
            ModuleLink link(
                TaskPort(), *view_, [this] { return TaskSelection(); }, deps_.settingsPath);
            task(link);
        } catch (...) {
            error = std::current_exception();
        }
        tasks_->Post([this, error, after] { EndTask(error, after); });
    });
}

void TForm1::EndTask(const std::exception_ptr& error, const std::function<void()>& after) {
    LeaveBusy();
    if (error) {
        Guarded([&error] { std::rethrow_exception(error); });
    } else if (after) {
        Guarded(after);
    }
}

void TForm1::ProgramFlashClick() {
    if (!ImageReady) {
        Message(text::kNothingToProgram);
        return;
    }
    if (Modified) {
        prompter_->Question(text::kSaveBeforeProgramming, Buttons::Ok);
        // A build refused before the image was made is not programmed; a build whose save was
        // cancelled or failed still programs the image just made.
        if (BuildAndSave() == BuildResult::NotBuilt) {
            return;
        }
    }
    EnterBusy();
    repaint();
    ProgressBar1->setValue(0);
    // The task sends the image as it is now, whatever the window does meanwhile.
    std::copy_n(ImageBuffer, kImageSize, taskImage_.get());
    StartTask([this](ModuleLink& link) {
        RunProgram(link, ConstImage(taskImage_.get(), kImageSize));
    });
}

void TForm1::ReadFlashClick() {
    EnterBusy();
    auto outcome = std::make_shared<std::optional<ReadOutcome>>();
    StartTask(
        [outcome](ModuleLink& link) {
            *outcome =
                RunRead(link, ImageOf(ReadBackBuffer), std::span(BlockBuffer, kImageSize));
        },
        [this, outcome] {
            if (*outcome == ReadOutcome::Complete) {
                SaveImage(ConstImage(ReadBackBuffer, kImageSize));
            }
        });
}

void TForm1::VerifyFlashClickClick() {
    if (!ImageReady) {
        Message(text::kOpenFileToCompare);
        if (!OpenImage()) {
            return;
        }
    }
    EnterBusy();
    ImageReady = true;
    std::copy_n(ImageBuffer, kImageSize, taskImage_.get());
    StartTask([this](ModuleLink& link) {
        RunVerify(link, ConstImage(taskImage_.get(), kImageSize), ImageOf(ReadBackBuffer),
                  std::span(BlockBuffer, kImageSize));
    });
}

} // namespace oktu
