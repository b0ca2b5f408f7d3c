// The window on any desktop: readable under a dark, light or high-contrast palette, files opened
// from the command line, by a drop and from the recent list, dialogs that start where the last
// file of their kind was, every control in reach of Tab, and the strip's range after a resize.
#include "FileFolders.h"
#include "ImageDocument.h"
#include "KeyboardReach.h"
#include "LabelFiles.h"
#include "OpenFiles.h"
#include "RecentFiles.h"
#include "StartFiles.h"
#include "TestFiles.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"
#include "WindowPalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <map>
#include <sys/stat.h>

using namespace oktu;
using namespace oktu::test;

namespace {

// ---- Contrast, as the eye reads it ----

double Channel(int c) {
    // sRGB value to linear light, from 0 for 0 to 1 for 255. The curve is a straight line near
    // black and a power above it: 10 gives 0.0392 and takes the line, 11 gives 0.0431 and takes
    // the power.
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// Takes the linear channels, weighted by how bright each looks. The weights add up to 1, so black
// is 0 and white is 1; alpha plays no part.
double Luminance(QRgb c) {
    return 0.2126 * Channel(qRed(c)) + 0.7152 * Channel(qGreen(c)) + 0.0722 * Channel(qBlue(c));
}
double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Text drawn in area of the window's picture: its ground, the area's most frequent colour, and
// the contrast of the pixel that differs from that ground the most.
std::pair<QRgb, double> TextContrast(const QImage& window, const QRect& area) {
    std::map<QRgb, int> counts;
    // bottom() and right() of a QRect name the last pixel inside it, so both loops include them.
    // The area must lie within the picture; an empty one counts nothing and gives a black ground
    // with contrast 1.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Alpha is forced to opaque so that one colour counts once, whatever alpha its pixels
            // carry.
            ++counts[window.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb ground = 0;
    // Starting below zero lets the first colour in. Colours come in ascending order and only a
    // larger count replaces one, so a tie goes to the lower value.
    int most = -1;
    for (const auto& [colour, n] : counts) {
        if (n > most) {
            ground = colour;
            most = n;
        }
    }
    // 1 is the contrast of the ground with itself, which is what an area of a single colour gives.
    double best = 1;
    for (const auto& entry : counts) {
        best = std::max(best, Contrast(ground, entry.first));
    }
    return {ground, best};
}

// Desktop palettes a window may be started under.
QPalette DarkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), text(238, 238, 236), base(30, 30, 30);
    // setColor changes one group only, so all three are set: otherwise disabled controls, or a
    // window without the focus, would keep the default palette's colours.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, QColor(53, 132, 228));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::Light, QColor(80, 80, 80));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(group, QPalette::Dark, QColor(20, 20, 20));
    }
    return p;
}
// Text on a Base ground is yellow and text on a Window ground white, so the two roles can be told
// apart here. Roles left unset, such as Light and Dark, keep their defaults.
QPalette HighContrastPalette() {
    QPalette p;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Qt::black);
        p.setColor(group, QPalette::WindowText, Qt::white);
        p.setColor(group, QPalette::Base, Qt::black);
        p.setColor(group, QPalette::Text, Qt::yellow);
        p.setColor(group, QPalette::Button, Qt::black);
        p.setColor(group, QPalette::ButtonText, Qt::white);
        p.setColor(group, QPalette::Highlight, Qt::cyan);
        p.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return p;
}

// The desktop's palette for the life of a test.
struct DesktopPalette {
    // Member initialisers run before the constructor's body, so this holds the old palette before
    // setPalette replaces it. Declare the object ahead of the window under test: the window is
    // then built under the new palette and gone before the old one returns.
    QPalette before = QApplication::palette();
    explicit DesktopPalette(const QPalette& p) { QApplication::setPalette(p); }
    ~DesktopPalette() { QApplication::setPalette(before); }
};

// Where the title of a group frame is drawn, in the frame's own coordinates.
QRect TitleArea(QGroupBox* box) {
    // The group box's own initStyleOption is protected, so the option is filled by hand. The style
    // works the label's place out from the text, the alignment and the subcontrols; leaving one
    // out would give the area of some other title.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                        box);
}

// The control whose focus w takes: a spin box for its editor.
QWidget* Owner(QWidget* w) {
    // The parent stands for w only if it names w as its focus proxy. A widget with no parent, or
    // with a parent that has no such proxy, stands for itself.
    QWidget* parent = w->parentWidget();
    return parent != nullptr && parent->focusProxy() == w ? parent : w;
}

// The Tab stops of the window, from Edit19 round to it again, as Tab runs along the focus chain:
// a control that hands its focus to another is no stop of its own.
QList<QWidget*> TabCycle(TForm1& f) {
    // The inner loop moves on until a widget takes Tab, is enabled, would be visible in the window
    // and has no focus proxy. isVisibleTo asks about the window's contents, so this also works
    // before the window is shown.
    QList<QWidget*> seen;
    QWidget* at = f.Controls().Edit(19);
    // The body runs once before the test, as the walk starts on the widget that ends it. Should
    // Edit19 itself be no stop, the walk would never meet it again; the limit of 200, far above
    // the 37 stops expected, ends it then.
    do {
        seen << Owner(at);
        do {
            at = at->nextInFocusChain();
        } while ((at->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !at->isVisibleTo(&f) ||
                 !at->isEnabled() || at->focusProxy() != nullptr);
    } while (at != f.Controls().Edit(19) && seen.size() < 200);
    return seen;
}

// The demo sound and its label file, written into the fixture's folder.
StartFiles Demo(WindowFixture& w) {
    return WriteDemoFiles(w.dir.path());
}

// The caller owns the result. No QDrag takes it over here, so the callers hold it in a unique_ptr
// that outlives the events.
QMimeData* FileDrag(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) {
        urls << QUrl::fromLocalFile(p);
    }
    data->setUrls(urls);
    return data;
}

// Sends a whole drag, enter to drop, onto target; whether the drop was taken.
bool DropOn(QWidget* target, QMimeData* data) {
    // The events go straight to the target and are handled before sendEvent returns, so data need
    // only live as long as this call. The enter comes first, as in a real drag, where accepting it
    // is what lets a widget take the drop.
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Accepting only one of the two is not enough: a real drag needs both.
    return enter.isAccepted() && drop.isAccepted();
}

// The range the strip's label names, in seconds.
std::pair<double, double> LabelRange(const WaveformStrip& strip) {
    // Compiled once and anchored at both ends, so a label with other words in it does not match.
    // "0.0 to 3.2 s" gives 0 and 3.2.
    static const QRegularExpression numbers(R"(^([0-9.]+) to ([0-9.]+) s$)");
    const auto m = numbers.match(strip.Controls().Info->text());
    if (!m.hasMatch()) {
        // No position in a sound is negative, so a label that cannot be read fails the comparisons
        // that follow.
        return {-1, -1};
    }
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

} // namespace

// Test slots for Qt Test: one with a _data partner runs once for each row that partner adds. Tests
// that need a window build it in a WindowFixture of their own, with its own folder and prompter,
// so none relies on files another has opened.
class TestDesktopManners : public QObject {
    Q_OBJECT
  private slots:
    void readableUnderEveryPalette_data();
    void readableUnderEveryPalette();
    void commandLineOfTheProgram_data();
    void commandLineOfTheProgram();
    void startWords_data();
    void startWords();
    void filesJudgedByKind_data();
    void filesJudgedByKind();
    void commandLineFilesInAnyOrder();
    void filesThatCannotOpenSayWhy();
    void droppedFilesOpen();
    void textDropsStayText();
    void recentListKeepsTheLastFiles();
    void recentListByKeyboard();
    void dialogsStartInTheLastFolder();
    void saveSuggestsTheSoundsName();
    void tabReachesEveryControl();
    void focusRingFollowsTheFocus();
    void stripRangeFollowsResize_data();
    void stripRangeFollowsResize();
};

void TestDesktopManners::readableUnderEveryPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("dark") << DarkPalette();
    // Built from a button colour alone; Qt derives the remaining roles from it.
    QTest::newRow("light") << QPalette(QColor(239, 239, 239));
    QTest::newRow("high contrast") << HighContrastPalette();
}

void TestDesktopManners::readableUnderEveryPalette() {
    QFETCH(QPalette, palette);
    // The style comes before the palette because a change of style can reset the application's
    // palette. One named style also keeps the title areas and frames from varying with the
    // desktop. It stays set after this test, unlike the palette.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const DesktopPalette desktop(palette);
    WindowFixture w;
    TForm1& f = w.Make();
    // With a sound open, the strip and the title have something to show when the picture is taken.
    f.OpenFiles({Demo(w).sound});
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    f.resize(1000, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Every measurement below is read from this one picture, so widget areas have to be mapped to
    // the window's coordinates first.
    const QImage shot = f.grab().toImage();

    // The colour each text is given stands at 4.5 : 1 or better on the ground it is drawn on, and
    // what is drawn, thin strokes smoothed into the ground, still at 3 : 1.
    constexpr double kReadable = 4.5;
    constexpr double kDrawn = 3.0;
    int checked = 0;
    // QVERIFY2 in here returns from the lambda, not from the test: one unreadable text is reported
    // and the remaining ones are still checked. Only areas that pass are counted.
    const auto check = [&](QWidget* widget, QRect area, QPalette::ColorRole role,
                           const QString& what) {
        // The corner is moved into the window and the size kept, then the part outside the picture
        // is cut off, as TextContrast reads every pixel of the area it gets.
        area = QRect(widget->mapTo(&f, area.topLeft()), area.size()).intersected(shot.rect());
        if (!widget->isVisibleTo(&f) || area.isEmpty()) {
            return;
        }
        const auto [ground, drawn] = TextContrast(shot, area);
        // The palette gives the colour intended, the picture the colour that reached the screen;
        // both are held against the ground found in the picture. On white, grey 119 gives 1.05 /
        // 0.234 = 4.48 and fails, while grey 118 gives 4.54 and passes.
        const double given = Contrast(ground, widget->palette().color(role).rgb());
        QVERIFY2(given >= kReadable && drawn >= kDrawn,
                 qPrintable(QString("%1 (%2): contrast %3 given, %4 drawn")
                                .arg(what, widget->objectName())
                                .arg(given, 0, 'f', 2)
                                .arg(drawn, 0, 'f', 2)));
        ++checked;
    };
    for (QLabel* label : f.findChildren<QLabel*>()) {
        // A label without text, such as one that holds a picture, has no letters to measure.
        if (!label->text().isEmpty()) {
            check(label, label->contentsRect(), label->foregroundRole(), label->text());
        }
    }
    for (QGroupBox* box : f.findChildren<QGroupBox*>()) {
        check(box, TitleArea(box), QPalette::WindowText, box->title());
    }
    for (QAbstractButton* button : f.findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty()) {
            // Three pixels come off each side so that the frame's lines are not taken for text.
            // The role is the button's own, as check boxes and push buttons may use different
            // ones.
            check(button, button->rect().adjusted(3, 3, -3, -3), button->foregroundRole(),
                  button->text());
        }
    }
    QPlainTextEdit* log = f.Controls().Memo1;
    // A text edit draws its text on the viewport, so both the area and the palette are taken from
    // there.
    check(log->viewport(), log->viewport()->rect(), QPalette::Text, "status log");
    for (QListWidget* list : {f.Controls().cmbPort, f.Controls().lstBaudRate}) {
        // A row that is not selected: the list's own text on its own ground.
        const int row = list->currentRow() == 0 ? 1 : 0;
        // When the first row is current the second is used, so the list needs two rows then:
        // item() gives null past the last. With nothing selected, the row number is -1 and the
        // first row serves.
        check(list->viewport(), list->visualItemRect(list->item(row)), QPalette::Text,
              list->item(row)->text());
        // The window's own light ground, not the desktop's: one palette for the whole window.
        const QRect rowArea(
            list->viewport()->mapTo(&f, list->visualItemRect(list->item(row)).topLeft()),
            list->visualItemRect(list->item(row)).size());
        QCOMPARE(QColor(TextContrast(shot, rowArea).first), WindowPalette().color(QPalette::Base));
    }
    // Hidden and empty areas are passed over without a word, so this count keeps the test from
    // succeeding after measuring next to nothing.
    QVERIFY2(checked > 50, qPrintable(QString::number(checked)));
}

void TestDesktopManners::commandLineOfTheProgram_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("help") << QStringList{"--help"} << 0 << QString(text::kUsage) + '\n'
                          << QString();
    // The option counts even after a file name: the usage is printed and the program ends instead
    // of opening the file.
    QTest::newRow("help after a file")
        << QStringList{"engine.wav", "-h"} << 0 << QString(text::kUsage) + '\n'
        << QString();
    QTest::newRow("version") << QStringList{"--version"} << 0
                             << QString("oktu %1\n").arg(OKTU_VERSION_TEXT) << QString();
    // Exit code 2, the message on stderr alone and nothing on stdout, though a file that could be
    // opened is named as well.
    QTest::newRow("an unknown option")
        << QStringList{"--frobnicate", "engine.wav"} << 2 << QString()
        << QString(text::kUnknownOption).arg("--frobnicate") + '\n';
}

void TestDesktopManners::commandLineOfTheProgram() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess oktu;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LANGUAGE", "C"); // the texts as written, whatever the machine's language
    const QTemporaryDir runtime; // the toolkit's own notice of a missing one stays off stderr
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    oktu.setProcessEnvironment(env);
    oktu.start(OKTU_WINDOW, arguments);
    // None of these command lines may open a window. One that did would keep running, and this
    // wait would fail after 30 seconds.
    QVERIFY(oktu.waitForFinished(30000));
    QCOMPARE(oktu.exitStatus(), QProcess::NormalExit);
    QCOMPARE(oktu.exitCode(), exitCode);
    // Both streams are compared whole, so a single extra line from the program or the toolkit
    // fails the row.
    QCOMPARE(QString::fromUtf8(oktu.readAllStandardOutput()), out);
    QCOMPARE(QString::fromUtf8(oktu.readAllStandardError()), err);
}

void TestDesktopManners::startWords_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("help");
    QTest::addColumn<bool>("version");
    QTest::addColumn<QString>("unknown");
    // Relative names are expected back as absolute ones, from the folder the test runs in; names
    // already absolute come back as given.
    const QString here = QDir::currentPath() + '/';
    QTest::newRow("nothing") << QStringList{} << QStringList{} << false << false << QString();
    QTest::newRow("two files") << QStringList{"a.wav", "/tmp/b.txt"}
                               << QStringList{here + "a.wav", "/tmp/b.txt"} << false << false
                               << QString();
    QTest::newRow("help after a file") << QStringList{"a.wav", "--help"}
                                       << QStringList{here + "a.wav"} << true << false << QString();
    QTest::newRow("short help") << QStringList{"-h"} << QStringList{} << true << false << QString();
    QTest::newRow("version") << QStringList{"--version"} << QStringList{} << false << true
                             << QString();
    // Only the first unknown option is reported, and reading goes on after it: the file at the end
    // is still collected.
    QTest::newRow("unknown option, first named")
        << QStringList{"--frobnicate", "-x", "a.wav"} << QStringList{here + "a.wav"} << false
        << false << "--frobnicate";
    // After "--" every word is a file, even "--help", and the "--" itself is dropped.
    QTest::newRow("a file named like an option after --")
        << QStringList{"--", "-x.wav", "--help"} << QStringList{here + "-x.wav", here + "--help"}
        << false << false << QString();
    QTest::newRow("a lone dash is a file")
        << QStringList{"-"} << QStringList{here + "-"} << false << false << QString();
    QTest::newRow("empty word left out")
        << QStringList{"", "a.wav"} << QStringList{here + "a.wav"} << false << false << QString();
}

void TestDesktopManners::startWords() {
    QFETCH(QStringList, words);
    QFETCH(QStringList, files);
    QFETCH(bool, help);
    QFETCH(bool, version);
    QFETCH(QString, unknown);
    // The first word stands for the program's name, as in main; no row expects it among the files.
    QList<QByteArray> bytes{"oktu"};
    for (const QString& word : words) {
        // The file system's encoding, which is how names reach a program's main.
        bytes << QFile::encodeName(word);
    }
    // The pointers lead into the arrays held by bytes, so they are taken once that list is
    // complete, and it has to outlive the call. No null closes this array: only the count marks
    // its end.
    std::vector<const char*> argv;
    for (const QByteArray& b : bytes) {
        argv.push_back(b.constData());
    }
    const StartWords read = ReadStartWords(static_cast<int>(argv.size()), argv.data());
    QCOMPARE(read.files, files);
    QCOMPARE(read.help, help);
    QCOMPARE(read.version, version);
    QCOMPARE(read.unknown, unknown);
}

void TestDesktopManners::filesJudgedByKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("kind"); // -1: refused
    // An image of the right size, zero but for the nine bytes at 0xFFFF0. The length is given so
    // that the closing zero belongs to the text; nine bytes replace nine, so the size stays
    // kImageSize.
    const QByteArray image = [] {
        QByteArray bytes(kImageSize, '\0');
        bytes.replace(0xFFFF0, 9, QByteArray("tarvenok\0", 9));
        return bytes;
    }();
    // The suffix decides here: five bytes are no image, yet the file is judged one. The next row
    // is the reverse, known by its content under a suffix that says nothing.
    QTest::newRow("a .bin file") << "x.bin" << QByteArray("short") << int(FileKind::ImageFile);
    QTest::newRow("an image under another name")
        << "flash.dump" << image << int(FileKind::ImageFile);
    QTest::newRow("a .wav file of raw bytes")
        << "raw.wav" << SoundBytes(4000) << int(FileKind::Sound);
    QTemporaryDir demoDir;
    // The bytes are read out now because the folder goes when this function returns, before any
    // row is run.
    const QByteArray labels = FileBytes(WriteDemoFiles(demoDir.path()).labels);
    QTest::newRow("a label file") << "ends.txt" << labels << int(FileKind::Labels);
    QTest::newRow("a label file of another name")
        << "ends.labels" << labels << int(FileKind::Labels);
    // Also a .txt file: its lines of a number and a file name set it apart from a label file.
    QTest::newRow("a set file") << "engine-set.txt" << QByteArray("1 crank.wav\n2 idle.wav\n")
                                << int(FileKind::Set);
    // A .txt file that is neither a good label file nor a set is still judged as labels, not
    // refused.
    QTest::newRow("a broken label file")
        << "bad.txt" << QByteArray("x\ty\n") << int(FileKind::Labels);
    QTest::newRow("unknown bytes") << "notes.odt" << QByteArray("PK\3\4 zipped") << -1;
}

void TestDesktopManners::filesJudgedByKind() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(WriteFile(path, content));
    const FileJudgement judged = JudgeFile(path);
    if (kind < 0) {
        QVERIFY(!judged.kind);
        // The refusal names the file as the user's system writes paths, so that its box can say
        // which of several files it means.
        QCOMPARE(judged.refusal, QString(text::kNoKnownKind).arg(QDir::toNativeSeparators(path)));
    } else {
        QVERIFY(judged.kind);
        // Compared as a number because the table's column also has to hold -1 for a refusal.
        QCOMPARE(int(*judged.kind), kind);
    }
}

void TestDesktopManners::commandLineFilesInAnyOrder() {
    // The label file first: it still gives its ends to the sound named after it.
    WindowFixture w;
    TForm1& f = w.Make();
    const StartFiles demo = Demo(w);
    f.OpenFiles({demo.labels, demo.sound});
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(f.Document().SoundLoaded());
    // The title names the sound although the label file was given first.
    QVERIFY(TitleText(f).endsWith(QDir::toNativeSeparators(demo.sound)));
    QVERIFY(!f.Controls().Edit(1)->text().isEmpty());
    QVERIFY(f.Controls().Memo1->toPlainText().contains(QDir::toNativeSeparators(demo.labels)));

    // An image saved from it opens as "Open File" opens it: its values in the fields.
    const QString bin = w.Path("engine.bin");
    w.prompter.ExpectSave(text::kSaveBinFilter, bin);
    f.BuildFileClick();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    // Read before the form is reset, to hold against what the image brings back.
    const double end1 = f.Controls().Edit(1)->text().toDouble();
    f.InitForm();
    f.OpenFiles({bin});
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(f.Document().ImageLoaded());
    // Numbers are compared, not texts, so the field may write the same value in another way.
    QCOMPARE(f.Controls().Edit(1)->text().toDouble(), end1);
    QVERIFY(TitleText(f).endsWith(QDir::toNativeSeparators(bin)));
    // Later choices ask the user again.
    w.prompter.ExpectOpen(text::kWaveFilter, std::nullopt);
    f.OpenWaveClick();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestDesktopManners::filesThatCannotOpenSayWhy() {
    WindowFixture w;
    TForm1& f = w.Make();
    const StartFiles demo = Demo(w);
    const QString missing = w.Path("gone.wav");
    const QString fifo = w.Path("pipe.wav");
    // Opening a pipe that nobody writes to would block. It has to be refused by its kind before it
    // is opened, or this test would hang.
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    // Each refused file says why in its own box; the others still open, the label file too.
    w.prompter.ExpectMessage(QString(text::kNoSuchFile).arg(QDir::toNativeSeparators(missing)));
    w.prompter.ExpectMessage(text::kNotRegularFile + QDir::toNativeSeparators(w.dir.path()));
    w.prompter.ExpectMessage(text::kNotRegularFile + QDir::toNativeSeparators(fifo));
    // The three refused files come first, in the order of the messages expected above, so the
    // sound and its labels show that a refusal does not end the list.
    f.OpenFiles({missing, w.dir.path(), fifo, demo.sound, demo.labels});
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(f.Document().SoundLoaded());
    QVERIFY(!f.Controls().Edit(1)->text().isEmpty());
}

void TestDesktopManners::droppedFilesOpen() {
    WindowFixture w;
    TForm1& f = w.Make();
    // The window is shown before anything is dropped on it, as it would be for a user.
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const StartFiles demo = Demo(w);
    // Dropped onto a field, the files open; the field keeps its text.
    QLineEdit* field = f.Controls().Edit(3);
    const QString before = field->text();
    std::unique_ptr<QMimeData> data(FileDrag({demo.sound, demo.labels}));
    QVERIFY(DropOn(field, data.get()));
    // The drop may return before the files are open; waiting runs the event loop until they are.
    QVERIFY(QTest::qWaitFor([&] { return f.Document().SoundLoaded(); }));
    QVERIFY(QTest::qWaitFor([&] { return !f.Controls().Edit(1)->text().isEmpty(); }));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    // The label file may give this field a value, so its text is not compared with the earlier
    // one. Ruled out are the path and a "file:" address: Qt can hand out a list of URLs as plain
    // text, which a field taking the drop itself would insert.
    QVERIFY(f.Controls().Edit(3)->text() != QDir::toNativeSeparators(demo.sound));
    QVERIFY(!f.Controls().Edit(3)->text().contains("file:"));
    Q_UNUSED(before);
    // Dropped onto the log, too.
    f.InitForm();
    std::unique_ptr<QMimeData> again(FileDrag({demo.sound}));
    // The viewport covers the log's text area and is the widget that drops there reach.
    QVERIFY(DropOn(f.Controls().Memo1->viewport(), again.get()));
    QVERIFY(QTest::qWaitFor([&] { return f.Document().SoundLoaded(); }));
}

void TestDesktopManners::textDropsStayText() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QMimeData data;
    data.setText("1.5");
    QLineEdit* field = f.Controls().Edit(5);
    // Only the enter is sent: whether the field accepts it shows that dropping text is still its
    // own affair.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QVERIFY(enter.isAccepted()); // the field's own drop of text
    // Gives an opening that was wrongly put off the time to happen before the checks.
    QTest::qWait(20);
    QVERIFY(!f.Document().SoundLoaded());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestDesktopManners::recentListKeepsTheLastFiles() {
    // Declared outside the block below, so the settings and the sound outlive the first window and
    // are there for the second.
    QTemporaryDir settings;
    const StartFiles* demoFiles = nullptr;
    StartFiles demo;
    {
        // The block ends the first window before the second is made, so the list can only pass
        // between them through the settings file.
        WindowFixture w;
        // Has to be set before Make, which builds the window that uses it.
        w.placeFile = settings.filePath("window.ini");
        TForm1& f = w.Make();
        demo = WriteDemoFiles(settings.path());
        demoFiles = &demo;
        QVERIFY(f.Recent().Paths().isEmpty());
        f.OpenFiles({demo.sound, demo.labels});
        // Sounds, images and sets; a label file belongs to its sound.
        QCOMPARE(f.Recent().Paths(), QStringList{demo.sound});
        const QString bin = settings.filePath("engine.bin");
        w.prompter.ExpectSave(text::kSaveBinFilter, bin);
        f.BuildFileClick();
        // Saving counts as using: the new image goes ahead of the sound it was built from.
        QCOMPARE(f.Recent().Paths(), (QStringList{bin, demo.sound}));
        f.OpenFiles({demo.sound}); // taken again: to the front, once
        QCOMPARE(f.Recent().Paths(), (QStringList{demo.sound, bin}));
        QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    }
    // The next start has them, the newest first.
    WindowFixture w;
    w.placeFile = settings.filePath("window.ini");
    TForm1& f = w.Make();
    QCOMPARE(f.Recent().Paths(), (QStringList{demoFiles->sound, settings.filePath("engine.bin")}));
    // Never more than it holds.
    for (int i = 0; i < RecentFiles::kCount + 3; ++i) {
        // Three more than fit, so the oldest drop out and the last one added, number kCount + 2,
        // ends in front. None of these files exists: a name is listed without a look at the disk.
        f.Recent().Add(settings.filePath(QString("s%1.wav").arg(i)));
    }
    QCOMPARE(f.Recent().Paths().size(), RecentFiles::kCount);
    QCOMPARE(f.Recent().Paths().front(),
             settings.filePath(QString("s%1.wav").arg(RecentFiles::kCount + 2)));
}

void TestDesktopManners::recentListByKeyboard() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    // Key presses need an active window, not merely a visible one.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    const StartFiles demo = Demo(w);
    f.OpenFiles({demo.sound});
    // Unloads the sound but leaves the list, so a sound loaded later can only have come from the
    // menu.
    f.InitForm();
    QVERIFY(!f.Document().SoundLoaded());
    // Its key opens the list; the entry's number opens the file.
    QAction* key = f.Keys().Action(WindowCommand::RecentFiles);
    QVERIFY(key != nullptr);
    key->trigger();
    QMenu* menu = f.RecentList().Menu();
    QVERIFY(menu != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    const QList<QAction*> entries = menu->actions();
    QVERIFY(entries.size() >= 1);
    // The ampersand makes 1 the entry's shortcut, which the key press below relies on.
    QVERIFY(entries.front()->text().startsWith("&1"));
    QVERIFY(entries.front()->text().contains(QFileInfo(demo.sound).fileName()));
    QTest::keyClick(menu, Qt::Key_1);
    QVERIFY(QTest::qWaitFor([&] { return f.Document().SoundLoaded(); }));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));

    // A file gone since: its box says so, and it leaves the list.
    f.InitForm();
    const QString gone = w.Path("gone.wav");
    // The copy is opened while it exists, which puts it in front, and removed only then. The list
    // does not notice until the entry is chosen, as the check of its front shows.
    QVERIFY(QFile::copy(demo.sound, gone));
    f.OpenFiles({gone});
    QVERIFY(QFile::remove(gone));
    QCOMPARE(f.Recent().Paths().front(), gone);
    w.prompter.ExpectMessage(QString(text::kNoSuchFile).arg(QDir::toNativeSeparators(gone)));
    f.RecentList().Show();
    QTest::keyClick(f.RecentList().Menu(), Qt::Key_1);
    // The entry may be handled after the key press returns, so both the list and the box are
    // waited for.
    QVERIFY(QTest::qWaitFor([&] { return !f.Recent().Paths().contains(gone); }));
    QVERIFY(QTest::qWaitFor([&] { return w.prompter.Clean(); }));
}

void TestDesktopManners::dialogsStartInTheLastFolder() {
    WindowFixture w;
    TForm1& f = w.Make();
    QVERIFY(QDir(w.dir.path()).mkpath("sounds"));
    QVERIFY(QDir(w.dir.path()).mkpath("images"));
    const StartFiles demo = WriteDemoFiles(w.Path("sounds"));
    // Nothing known yet: the dialog's own start.
    w.prompter.ExpectOpen(text::kWaveFilter, demo.sound);
    f.OpenWaveClick();
    // The prompter notes the starting place of each dialog, so back() below is that of the latest
    // one.
    QCOMPARE(w.prompter.starts.size(), 1);
    QCOMPARE(w.prompter.starts.front(), QString());
    // A sound taken there: the label dialog, which knows no folder of its own yet, opens there.
    w.prompter.ExpectOpen(text::kLabelFilter, demo.labels);
    f.Controls().Strip->Controls().ImportLabels->click();
    QCOMPARE(w.prompter.starts.back(), w.Path("sounds"));
    // An image saved elsewhere: image dialogs open there, sound dialogs still where the sound was.
    w.prompter.ExpectSave(text::kSaveBinFilter, w.Path("images/engine.bin"));
    f.BuildFileClick();
    w.prompter.ExpectOpen(text::kOpenBinFilter, std::nullopt);
    // Left without a choice, this dialog has still told where it starts, and the sounds' folder
    // stays as it was for the check after it.
    f.OpenBinClick();
    QCOMPARE(w.prompter.starts.back(), w.Path("images"));
    w.prompter.ExpectOpen(text::kWaveFilter, std::nullopt);
    f.OpenWaveClick();
    QCOMPARE(w.prompter.starts.back(), w.Path("sounds"));
    // A folder gone since is no place to start in.
    QVERIFY(QDir(w.Path("sounds")).removeRecursively());
    w.prompter.ExpectOpen(text::kWaveFilter, std::nullopt);
    f.OpenWaveClick();
    // With the sounds' folder gone, the dialog falls back on the images' folder, which still
    // exists, rather than on a path that leads nowhere.
    QCOMPARE(w.prompter.starts.back(), w.Path("images"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestDesktopManners::saveSuggestsTheSoundsName() {
    WindowFixture w;
    TForm1& f = w.Make();
    // Before any file there is no name to offer.
    QCOMPARE(f.Document().ImageName(), QString());
    const StartFiles demo = Demo(w);
    f.OpenFiles({demo.sound, demo.labels});
    // No file is chosen, so nothing is written; the test is about what the dialog offers.
    w.prompter.ExpectSave(text::kSaveBinFilter, std::nullopt);
    f.BuildFileClick();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    // For a save, the start is a folder and a name together. completeBaseName drops only the last
    // suffix, so "a.b.wav" would become "a.b.bin".
    QCOMPARE(w.prompter.starts.back(),
             w.dir.path() + '/' + QFileInfo(demo.sound).completeBaseName() + ".bin");
}

void TestDesktopManners::tabReachesEveryControl() {
    WindowFixture w;
    TForm1& f = w.Make();
    // TabCycle passes over disabled controls, so a sound is opened first for those that need one.
    f.OpenFiles({Demo(w).sound});
    const StripControls& strip = f.Controls().Strip->Controls();
    // The specified order, then the strip's row as it reads, then the waveform under it.
    QList<QWidget*> expected = {
        f.Controls().Edit(19), f.Controls().Edit(20), f.Controls().Edit(21),
        f.Controls().Edit(22), f.Controls().Edit(23), f.Controls().Edit(24),
        f.Controls().Memo1,    f.Controls().cmbPort,  f.Controls().lstBaudRate};
    // Fields 19 to 24 come before these, so the numbers do not follow the Tab order. Together with
    // the strip there are 9 + 18 + 10 = 37 stops.
    for (int n = 1; n <= 18; ++n) {
        expected << f.Controls().Edit(n);
    }
    expected << strip.ImportLabels << strip.ExportLabels << strip.SmoothLoops << strip.LoopRange
             << f.findChild<QToolButton*>("AssembleButton")
             << f.findChild<QToolButton*>("DriveButton") << strip.ZoomOutButton
             << strip.ZoomInButton << strip.FitButton << strip.View;
    const QList<QWidget*> cycle = TabCycle(f);
    const auto names = [](const QList<QWidget*>& widgets) {
        QStringList n;
        for (const QWidget* widget : widgets) {
            n << widget->objectName();
        }
        return n;
    };
    // Names come first because a failure then shows both orders in words. The widgets themselves
    // are compared next, since two could share a name or have none.
    QCOMPARE(names(cycle).join(" "), names(expected).join(" "));
    QCOMPARE(cycle, expected);
    // Nothing that takes the focus by Tab is left out of the cycle.
    for (QWidget* widget : f.findChildren<QWidget*>()) {
        // The same conditions as in TabCycle, here asked of every widget in the window. They have
        // to change together, or this finds stops that the walk passes over.
        if ((widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isVisibleTo(&f) &&
            widget->isEnabled() && widget->focusProxy() == nullptr) {
            QVERIFY2(cycle.contains(Owner(widget)),
                     qPrintable(widget->objectName() + " " + widget->metaObject()->className()));
        }
    }
    // Picture buttons and the tests switch stay out of it, as they always were.
    QCOMPARE(f.Controls().OpenWave->focusPolicy(), Qt::NoFocus);
    QVERIFY((f.Controls().CheckBox1->focusPolicy() & Qt::TabFocus) != Qt::TabFocus);
}

void TestDesktopManners::focusRingFollowsTheFocus() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    auto* ring = f.findChild<FocusRing*>();
    QVERIFY(ring != nullptr);
    // Controls of different kinds: the log, a list, a field and the waveform.
    for (QWidget* target :
         QList<QWidget*>{f.Controls().Memo1, f.Controls().cmbPort, f.Controls().Edit(4),
                         f.Controls().Strip->Controls().View}) {
        target->setFocus(Qt::TabFocusReason);
        // The ring may move only after the focus has, so its target and its visibility are waited
        // for together.
        QVERIFY(QTest::qWaitFor([&] { return ring->widget() == target && ring->isVisible(); }));
        // The ring stands around the control, wider than it on every side.
        const QRect around(ring->mapTo(&f, QPoint()), ring->size());
        const QRect control(target->mapTo(&f, QPoint()), target->size());
        QVERIFY(around.contains(control));
    }
}

void TestDesktopManners::stripRangeFollowsResize_data() {
    QTest::addColumn<bool>("zoomed");
    QTest::addColumn<int>("width");
    // Every row starts from a window 1100 wide, so 700 narrows it and 1500 widens it.
    QTest::newRow("whole sound, narrower") << false << 700;
    QTest::newRow("whole sound, wider") << false << 1500;
    QTest::newRow("zoomed, narrower") << true << 700;
    QTest::newRow("zoomed, wider") << true << 1500;
}

void TestDesktopManners::stripRangeFollowsResize() {
    QFETCH(bool, zoomed);
    QFETCH(int, width);
    WindowFixture w;
    TForm1& f = w.Make();
    f.resize(1100, 800);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.OpenFiles({Demo(w).sound});
    const WaveformStrip& strip = *f.Controls().Strip;
    WaveformView* view = strip.Controls().View;
    const double length = static_cast<double>(view->Sound().size());
    if (zoomed) {
        strip.Controls().ZoomInButton->click();
        strip.Controls().ZoomInButton->click();
    }
    // Both are taken before the resize: the scale to show that a zoom is kept, the width to tell
    // when the layout has reached the view.
    const double spp = view->SamplesPerPixel();
    const int viewBefore = view->width();
    f.resize(width, 800);
    QVERIFY(QTest::qWaitFor([&] { return view->width() != viewBefore; }));
    // The label names what is drawn: the first sample to the last pixel's.
    const auto [from, to] = LabelRange(strip);
    const double first = view->FirstSample();
    // A view can reach past the end of the sound, so the end is held to its length.
    const double last = std::min(length, first + view->width() * view->SamplesPerPixel());
    // Samples over 15625 are seconds: sample 31250 is at 2.0 s. The tolerance of 0.06 leaves room
    // for a label rounded to tenths, which is up to 0.05 off.
    QVERIFY2(std::abs(from - first / 15625.0) < 0.06, qPrintable(strip.Controls().Info->text()));
    QVERIFY2(
        std::abs(to - last / 15625.0) < 0.06,
        qPrintable(strip.Controls().Info->text() + " against " + QString::number(last / 15625.0)));
    const QScrollBar* bar = strip.Controls().ScrollBar;
    // One page is the view's width, so the scroll bar counts pixels, not samples.
    QCOMPARE(bar->pageStep(), view->width());
    if (zoomed) {
        QCOMPARE(view->SamplesPerPixel(), spp); // the zoom stays
        // The scroll range is the sound's width in pixels less what the view shows, rounded up so
        // that its end can be reached: 100000 samples at 40 a pixel are 2500 pixels, and a view of
        // 700 leaves 1800.
        QCOMPARE(bar->maximum(),
                 static_cast<int>(std::ceil(length / view->SamplesPerPixel() - view->width())));
        QVERIFY(bar->maximum() > 0);
    } else {
        // The whole sound is still shown, and there is nothing to scroll.
        QCOMPARE(bar->maximum(), 0);
        // The label has to reach the sound's end at the new width too, which it would not if the
        // scale had stayed as before a narrowing.
        QVERIFY(std::abs(to - length / 15625.0) < 0.06);
    }
}

// Makes the QApplication that the palettes, styles and windows above need. The .moc file is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestDesktopManners)
#include "test_desktop_manners.moc"
