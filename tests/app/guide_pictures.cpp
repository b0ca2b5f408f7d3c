// Makes the user guide's pictures: the real window, offscreen, driven through its parts from the
// demo sound to a programmed module, and terminal output rendered as a terminal shows it.
//
//   guide-pictures --window OUT_DIR --port PTY   the window's pictures, against a module on PTY
//   guide-pictures --terminal OUT.png COMMAND    stdin, after "$ COMMAND", as a terminal picture
#include "AssembleDialog.h"
#include "DemoSound.h"
#include "DocumentTestAccess.h"
#include "DrivePanel.h"
#include "ImageFiles.h"
#include "MainWindow.h"
#include "Playback.h"
#include "StartFiles.h"
#include "TextFiles.h"
#include "WaveformStrip.h"
#include "WaveformView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

using namespace oktu;

namespace {

constexpr int kWindowWidth = 1100;
constexpr int kWindowHeight = 760;
// A port name that no system has: the failure picture's.
constexpr char kMissingPort[] = "/dev/ttyUSB7";
constexpr int kTerminalColumns = 100;

void Fail(const QString& why) {
    throw std::runtime_error(why.toStdString());
}

void Save(const QImage& image, const QString& path) {
    // Indexed colours keep the pictures small; the window has few colours anyway.
    const QImage small = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!small.save(path, "PNG", 9)) {
        Fail("cannot write " + path);
    }
    std::fprintf(stderr, "wrote %s\n", qPrintable(path));
}

// The part of the window that holds the widgets given, with a margin.
QImage Around(QWidget& window, std::initializer_list<QWidget*> widgets, int margin = 6) {
    QRect area;
    for (QWidget* w : widgets) {
        area = area.united(QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
    }
    return window.grab(area.adjusted(-margin, -margin, margin, margin)).toImage();
}

// The real boxes, each taken as a picture when one is wanted and closed as its default button
// would; the file choices answered from a list.
class PicturePrompter : public Prompter {
  public:
    QString nextBoxPicture; // where the next box goes as a picture; empty: none
    QStringList openPaths;
    QStringList savePaths;
    QStringList shown;

    void Message(const QString& text) override {
        Closing();
        inner_.Message(text);
    }
    Answer Question(const QString& text, Buttons buttons) override {
        Closing();
        return inner_.Question(text, buttons);
    }
    void Error(const QString& text) override {
        Closing();
        inner_.Error(text);
    }
    using Prompter::OpenFile;
    using Prompter::SaveFile;
    std::optional<QString> OpenFile(const QString&, const QString&) override {
        if (openPaths.isEmpty()) {
            return std::nullopt;
        }
        return openPaths.takeFirst();
    }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
        if (savePaths.isEmpty()) {
            return std::nullopt;
        }
        return savePaths.takeFirst();
    }

  private:
    void Closing() {
        QTimer::singleShot(50, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                std::fprintf(stderr, "guide-pictures: a box was asked for and none came\n");
                std::exit(1); // no exception through the event loop
            }
            shown << box->text();
            std::fprintf(stderr, "box: %s\n", qPrintable(box->text()));
            if (!nextBoxPicture.isEmpty()) {
                Save(box->grab().toImage(), nextBoxPicture);
                nextBoxPicture.clear();
            }
            box->done(box->defaultButton() != nullptr ? box->standardButton(box->defaultButton())
                                                      : QMessageBox::Ok);
        });
    }
    QtPrompter inner_{nullptr};
};

void SendMouse(QWidget* w, QEvent::Type type, double x, Qt::MouseButton button,
               Qt::MouseButtons held) {
    const QPointF at(x, w->height() / 2.0);
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The demo as a set of one file per track, with its set file; returns the set file's path.
QString WriteDemoSet(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        Fail("cannot make " + folder);
    }
    const sound::DemoSound demo = sound::MakeDemoSound();
    const auto pieces = sound::DemoPieces(demo);
    const QDir dir(folder);
    for (const sound::DemoPiece& p : pieces) {
        const std::vector<std::uint8_t> wave =
            sound::ModuleWave(std::span(demo.samples).subspan(p.begin, p.end - p.begin));
        if (SaveFileAtomically(dir.filePath(QString::fromStdString(p.fileName)),
                               std::span(reinterpret_cast<const char*>(wave.data()),
                                         wave.size())) != SaveStatus::Saved) {
            Fail("cannot write the demo set in " + folder);
        }
    }
    const QString setFile = dir.filePath("demo-set.txt");
    if (SaveTextFile(setFile, sound::DemoSetFile(pieces)) != SaveStatus::Saved) {
        Fail("cannot write " + setFile);
    }
    return setFile;
}

// An output without a device that plays as fast as it is told: the Drive picture is taken some
// seconds into a run without waiting for them.
class QuietOutput : public AudioOutput {
  public:
    std::optional<OutputEncoding> Open() override { return kModuleEncoding; }
    bool Start(QIODevice* source) override {
        source_ = source;
        played_ = 0;
        return true;
    }
    void Stop() override { source_ = nullptr; }
    qint64 PlayedMicroseconds() const override { return played_ * 64; }
    bool Drained() const override { return source_ == nullptr || dry_; }
    // Plays the next `samples` at once.
    void Play(qint64 samples) {
        if (source_ != nullptr) {
            const QByteArray bytes = source_->read(samples);
            played_ += bytes.size();
            dry_ = bytes.isEmpty();
        }
    }

  private:
    QIODevice* source_ = nullptr;
    qint64 played_ = 0;
    bool dry_ = false;
};

bool Settle(int ms = 100) {
    QTest::qWait(ms);
    return true;
}

int WindowPictures(const QString& outDir, const QString& port) {
    QTemporaryDir work;
    if (!work.isValid()) {
        Fail("no temporary folder");
    }
    const QDir out(outDir);
    PicturePrompter boxes;
    WindowDeps deps;
    deps.prompter = &boxes;
    deps.listPorts = [port] {
        return std::vector<SystemPort>{{port.toStdString(), ""}, {kMissingPort, ""}};
    };
    deps.settingsPath = work.filePath("OKTU.ini").toStdString();
    deps.openUrl = [](const QUrl&) { return true; };
    QuietOutput quiet;
    deps.audio = &quiet;
    TForm1 form(deps);
    form.resize(kWindowWidth, kWindowHeight);
    form.show();
    Settle();

    // The demo, opened as at a start with OKTU_DEMO.
    form.OpenAtStart(WriteDemoFiles(work.path()));
    Settle();
    Save(form.grab().toImage(), out.filePath("window.png"));
    Save(Around(form, {form.Controls().GroupBox1, form.Controls().GroupBox4,
                       form.Controls().GroupBox2, form.Controls().Memo1}),
         out.filePath("fields.png"));

    // A marker taken with the mouse and held partway.
    WaveformView* view = form.Controls().Strip->Controls().View;
    const double from = view->XOf(static_cast<double>(*view->Marker(9)));
    SendMouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step) {
        SendMouse(view, QEvent::MouseMove, from + 6.0 * step, Qt::NoButton, Qt::LeftButton);
    }
    Settle();
    Save(form.Controls().Strip->grab().toImage(), out.filePath("marker-drag.png"));
    SendMouse(view, QEvent::MouseButtonRelease, from + 24.0, Qt::LeftButton, Qt::NoButton);
    form.Model().Undo(); // the demo's ends again
    Settle();

    // The loop seams' grades as the demo's round ends leave them, then after Smooth loops.
    Save(form.Controls().Strip->grab().toImage(), out.filePath("seams-before.png"));
    form.Controls().Strip->Controls().SmoothLoops->click();
    Settle();
    Save(form.Controls().Strip->grab().toImage(), out.filePath("seams-after.png"));
    Save(Around(form, {form.Controls().Memo1}), out.filePath("seams-log.png"));
    form.Model().Undo(); // the demo's ends again
    Settle();

    // The Assemble dialog with the demo's set of one file per track, read from its set file.
    boxes.openPaths << WriteDemoSet(work.filePath("set"));
    form.Controls().AssembleButton->click();
    Settle();
    AssembleDialog* assembler = form.Assembler();
    if (assembler == nullptr || !assembler->isVisible()) {
        Fail("the Assemble dialog did not open");
    }
    assembler->LoadSet();
    Settle();
    Save(assembler->grab().toImage(), out.filePath("assemble.png"));
    assembler->reject();
    Settle();

    // The Drive panel, the engine held at half throttle: the strip marks the track it plays.
    form.resize(kControlsWidth + kDrivePanelWidth + 16, kWindowHeight);
    form.Drive().KeyPressed();
    form.Drive().Controls().Throttle->setValue(50);
    form.Drive().StartClick();
    quiet.Play(14 * kModuleRate); // the cranking, the ESC's wait, the steps up to track 10
    Settle(300);
    if (form.Controls().Strip->Controls().View->PlayingTrack() != 10) {
        Fail("the Drive panel does not play track 10");
    }
    Save(form.grab().toImage(), out.filePath("drive.png"));
    form.Drive().SetShown(false);
    form.resize(kWindowWidth, kWindowHeight);
    Settle();

    // Build and Save.
    boxes.savePaths << work.filePath("demo.bin");
    form.Controls().BuildFile->click();
    Settle();
    if (!QFile::exists(work.filePath("demo.bin"))) {
        Fail("the build saved no image");
    }
    Save(Around(form, {form.Controls().Memo1}), out.filePath("build-save.png"));

    // Program, taken partway.
    form.Controls().cmbPort->setCurrentRow(0);
    bool taken = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QProgressBar* bar = form.Controls().ProgressBar1;
        if (!taken && form.Controls().LabelRate->isVisible() && bar->value() > bar->maximum() / 3) {
            taken = true;
            Save(Around(form, {form.Controls().Panel2, form.Controls().GroupBoxProgress,
                               form.Controls().cmbPort, form.Controls().lstBaudRate}),
                 out.filePath("program.png"));
        }
    });
    watch.start();
    form.Controls().ProgramFlash->click();
    if (!QTest::qWaitFor([&] { return !form.Tasks().Running(); }, 300000)) {
        Fail("the programming did not end");
    }
    watch.stop();
    Settle();
    if (!taken) {
        Fail("the programming ended before its rate was shown");
    }
    Save(Around(form,
                {form.Controls().Panel2, form.Controls().GroupBoxProgress, form.Controls().Memo1}),
         out.filePath("program-done.png"));

    // A failure: Verify on a port that is not there.
    form.Controls().cmbPort->setCurrentRow(1);
    boxes.nextBoxPicture = out.filePath("failure-box.png");
    form.Controls().VerifyFlashClick->click();
    if (!QTest::qWaitFor([&] { return !form.Tasks().Running(); }, 30000)) {
        Fail("the verify did not end");
    }
    Settle(300);
    if (!boxes.nextBoxPicture.isEmpty()) {
        Fail("the failure showed no box");
    }
    DocumentTestAccess::SetModified(form.Document(), false); // closes without asking
    form.close();
    return 0;
}

// What a terminal shows of the output: escape sequences done, and of a line redrawn in place the
// frame two thirds of the way through, so that a progress line stands partway.
QStringList TerminalLines(const QString& output) {
    QString text = output;
    text.remove(QRegularExpression("\x1b\\[[0-9;]*[A-Za-z]"));
    QStringList lines;
    for (const QString& line : text.split('\n')) {
        QStringList frames = line.split('\r', Qt::SkipEmptyParts);
        if (frames.isEmpty()) {
            lines << QString();
            continue;
        }
        lines << frames.at(frames.size() > 2 ? frames.size() * 2 / 3 : frames.size() - 1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    // A long line breaks at a space before the terminal's width, as a narrow terminal shows it.
    QStringList wrapped;
    for (QString line : lines) {
        while (line.size() > kTerminalColumns) {
            auto cut = static_cast<int>(line.lastIndexOf(' ', kTerminalColumns));
            cut = cut > 0 ? cut : kTerminalColumns;
            wrapped << line.left(cut);
            line = "    " + line.mid(cut).trimmed();
        }
        wrapped << line;
    }
    return wrapped;
}

int TerminalPicture(const QString& outPath, const QString& command) {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        Fail("cannot read the output");
    }
    QStringList lines = TerminalLines(QString::fromUtf8(in.readAll()));
    lines.prepend("$ " + command);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(13);
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    constexpr int kMargin = 10;
    QImage image(width + 2 * kMargin,
                 metrics.lineSpacing() * static_cast<int>(lines.size()) + 2 * kMargin,
                 QImage::Format_RGB32);
    image.fill(QColor(0x1e, 0x24, 0x1c));
    QPainter p(&image);
    p.setFont(font);
    int y = kMargin + metrics.ascent();
    for (int i = 0; i < lines.size(); ++i) {
        p.setPen(i == 0 ? QColor(0x9c, 0xd8, 0x7c) : QColor(0xe4, 0xe8, 0xe0));
        p.drawText(kMargin, y, lines.at(i));
        y += metrics.lineSpacing();
    }
    p.end();
    Save(image, outPath);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c()); // as the program's own start sets it
    const QStringList args = app.arguments();
    try {
        if (args.size() == 5 && args.at(1) == "--window" && args.at(3) == "--port") {
            return WindowPictures(args.at(2), args.at(4));
        }
        if (args.size() == 4 && args.at(1) == "--terminal") {
            return TerminalPicture(args.at(2), args.at(3));
        }
        std::fprintf(stderr, "usage: guide-pictures --window OUT_DIR --port PTY\n"
                             "       guide-pictures --terminal OUT.png COMMAND < OUTPUT\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "guide-pictures: %s\n", e.what());
        return 1;
    }
}
