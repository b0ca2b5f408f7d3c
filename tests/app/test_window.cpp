// The main window's start state, layout, keyboard order, busy state, abort and box rules.
#include "DocumentTestAccess.h"
#include "SystemLimits.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <sys/stat.h>

using namespace oktu;
using namespace oktu::test;

// Every slot that needs a window makes its own through WindowFixture. The prompter answers from a
// queue, so an expected box must be queued before the action that opens it; Clean() at the end of
// a test then reports what did not go as expected.
class TestWindow : public QObject {
    Q_OBJECT
  private slots:
    void startState();
    void layout_data();
    void layout();
    void sizeLimits();
    void stripTakesTheRoom_data();
    void stripTakesTheRoom();
    void remembersItsPlace();
    void keyboardOrder();
    void focusInGunTrackAtFirstShow();
    void busyStateDuringTaskAndAfter();
    void busyStateLeftWhenTaskThrows();
    void abortQuestion_data();
    void abortQuestion();
    void errorBoxText_data();
    void errorBoxText();
    void dialogFilters_data();
    void dialogFilters();
    void applicationName_data();
    void applicationName();
    void closeRightAfterStartAsksNothing();
    void statusLogWrapsLongLines();
    void summaryColumnsLineUp();
    void settingsFileThatIsAPipeIsIgnored();
    void guideFile_data();
    void guideFile();
};

void TestWindow::startState() {
    WindowFixture w;
    TForm1& f = w.Make();
    QCOMPARE(TitleText(f), QString("OKTU V1.0"));
    QCOMPARE(f.Controls().GroupBoxProgress->title(), QString("Waiting"));
    QCOMPARE(f.Progress().Colour(), looks::kRest);
    QCOMPARE(f.Controls().ProgressBar1->value(), 0);
    // isHidden() asks whether the button itself was hidden. The window has not been shown yet, so
    // isVisible() would be false for every control and prove nothing.
    QVERIFY(f.Controls().AbortButton->isHidden());
    QCOMPARE(f.Log().Lines(), QStringList{QString()}); // one empty line
    QVERIFY(f.Controls().CheckBox1->isChecked());
    for (int n = 1; n <= 21; ++n) {
        QVERIFY2(f.Controls().Edit(n)->text().isEmpty(), qPrintable(QString::number(n)));
    }
    QCOMPARE(f.Controls().Edit(22)->text(), QString("10"));
    QCOMPARE(f.Controls().Edit(23)->text(), QString("0.5"));
    QCOMPARE(f.Controls().Edit(24)->text(), QString("0.02"));
    QVERIFY(!f.Document().SoundLoaded() && !f.Document().ImageLoaded() &&
            !f.Document().Modified() && !f.Document().ImageReady() && !f.Tasks().AbortRequested());
    QVERIFY(f.Model().SummaryEnabled());
    QCOMPARE(f.Controls().cmbPort->currentRow(), 0);
    QCOMPARE(f.Controls().lstBaudRate->currentItem()->text(), QString("115200"));
    QCOMPARE(f.size(),
             QSize(825, 760)); // the controls' 546 rows, and the waveform strip under them
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestWindow::sizeLimits() {
    WindowFixture w;
    TForm1& f = w.Make();
    // Resizable; the smallest size fits a 1366x768 screen with a title bar and a panel.
    QVERIFY(f.minimumSize() != f.maximumSize());
    // 16 columns of the 1366 are left for the window's borders, and 68 of the 768 rows for the
    // title bar and a panel.
    QVERIFY(f.minimumWidth() <= 1366 - 16 && f.minimumHeight() <= 700);
    // QWIDGETSIZE_MAX is Qt's value for a widget without an upper limit.
    QCOMPARE(f.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The content never shrinks below the control block and the strip's smallest height.
    QCOMPARE(f.Controls().ControlArea->minimumSize(),
             QSize(825, 546 + WaveformStrip::kMinimumHeight));
    // At the smallest height meant for such a screen, all the content fits without scrolling. This
    // allows the strip a smallest height of at most 154 rows.
    QVERIFY(546 + WaveformStrip::kMinimumHeight <= 700);
}

// The strip gets what the 546 rows of controls leave over: 1000 - 546 = 454, 700 - 546 = 154. Its
// width follows the window but does not go below 825. The last row is smaller than the content
// both ways, so the strip keeps its smallest size and the scroll bars appear.
void TestWindow::stripTakesTheRoom_data() {
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QRect>("strip");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("first size") << QSize(825, 760) << QRect(0, 546, 825, 214) << false;
    QTest::newRow("a large screen") << QSize(1900, 1000) << QRect(0, 546, 1900, 454) << false;
    QTest::newRow("a laptop screen") << QSize(1350, 700) << QRect(0, 546, 1350, 154) << false;
    QTest::newRow("smaller than the content")
        << QSize(500, 400) << QRect(0, 546, 825, WaveformStrip::kMinimumHeight) << true;
}

void TestWindow::stripTakesTheRoom() {
    QFETCH(QSize, window);
    QFETCH(QRect, strip);
    QFETCH(bool, scrolls);
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.resize(window);
    // A resize of a shown window may reach its children later through the event loop, so the first
    // check waits. The plain comparisons after it rely on that wait.
    QTRY_COMPARE(f.Controls().Strip->geometry(), strip);
    // The waveform and its scroll bar span the strip; the waveform takes its height.
    QCOMPARE(f.Controls().Strip->Controls().View->width(), strip.width() - 32);
    // At the first size, the waveform is 825 - 32 = 793 wide and 214 - 58 = 156 high.
    QCOMPARE(f.Controls().Strip->Controls().View->height(), strip.height() - 58);
    // QRect::bottom() is the last row inside the rectangle, so height - 7 leaves six rows free
    // under the scroll bar.
    QCOMPARE(f.Controls().Strip->Controls().ScrollBar->geometry().bottom(), strip.height() - 7);
    // The control block stays where it is, whatever the size; the room right of it widens the
    // status log and its heading.
    const int room = std::max(0, window.width() - 825);
    // In a window 1900 wide, the room is 1075: the log grows from 281 to 1356 and its heading from
    // 265 to 1340. Below 825 the room is held at 0, so neither gets narrower.
    QCOMPARE(f.Controls().Memo1->geometry(), QRect(528, 72, 281 + room, 465));
    QCOMPARE(f.Controls().Panel3->geometry(), QRect(536, 40, 265 + room, 25));
    QCOMPARE(f.Controls().Panel1->geometry(), QRect(0, 0, 825, 33));
    QTRY_COMPARE(f.Controls().Scroller->verticalScrollBar()->isVisible(), scrolls);
    QTRY_COMPARE(f.Controls().Scroller->horizontalScrollBar()->isVisible(), scrolls);
    if (scrolls) {
        // A control out of sight comes into view when it takes the focus.
        f.Controls().Edit(18)->setFocus();
        // Edit18 sits 435 rows down in its own group, already lower than the 400 rows of the
        // window, so it cannot be shown without scrolling.
        QTRY_VERIFY(f.Controls().Scroller->verticalScrollBar()->value() > 0);
    }
}

// Three windows one after the other: the first has no place file and must write none, the second
// saves its size on closing, and the third reads it back. The inner blocks destroy each window
// before the next is made.
void TestWindow::remembersItsPlace() {
    QTemporaryDir dir;
    const QString place = dir.filePath("window.ini");
    QRect first;
    {
        WindowFixture w;
        TForm1& f = w.Make();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(f.close()); // with no file: not remembered
        QVERIFY(!QFileInfo::exists(place));
    }
    {
        WindowFixture w;
        w.placeFile = place;
        TForm1& f = w.Make();
        // Called before show(), so the window appears in its remembered place at once.
        f.PlaceOnScreen();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.resize(700, 650);
        // Waits until the new size has taken effect; closing earlier could save the old one.
        QTRY_COMPARE(f.size(), QSize(700, 650));
        first = f.geometry();
        QVERIFY(f.close());
        QVERIFY(QFileInfo::exists(place));
    }
    WindowFixture w;
    w.placeFile = place;
    TForm1& f = w.Make();
    f.PlaceOnScreen();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    // Only the size is compared, because the window system may have its own say in the position.
    QCOMPARE(f.size(), first.size());
}

// Names are Qt object names, and each rectangle is relative to the widget's parent, so Edit1 and
// Edit20 count from their own group boxes. An empty text requires an empty caption of a tool
// button or group box; for a label it means that the text is not checked.
void TestWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Panel1") << "Panel1" << QRect(0, 0, 825, 33) << "";
    QTest::newRow("OpenWave") << "OpenWave" << QRect(48, 0, 193, 33) << "Open Original  Sound File";
    QTest::newRow("BuildFile") << "BuildFile" << QRect(320, 0, 201, 33) << "Build and Save  File";
    QTest::newRow("OpenBin") << "OpenBin" << QRect(592, 0, 185, 33) << "Open  File";
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(16, 48, 161, 465)
                               << "Track End  ....  sec . ms";
    QTest::newRow("GroupBox4") << "GroupBox4" << QRect(208, 48, 185, 121)
                               << "Gun Track  ................ sec . ms ";
    QTest::newRow("Image1") << "Image1" << QRect(400, 48, 129, 121) << "";
    QTest::newRow("ClearButton") << "ClearButton" << QRect(216, 176, 97, 30) << "Clear tracks";
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(352, 192, 17, 17) << "";
    QTest::newRow("GroupBox2") << "GroupBox2" << QRect(208, 216, 273, 105)
                               << "Parameters  .....................   sec";
    QTest::newRow("Panel2") << "Panel2" << QRect(192, 328, 313, 57) << "";
    QTest::newRow("ProgramFlash") << "ProgramFlash" << QRect(24, 24, 81, 33) << "Program";
    QTest::newRow("ReadFlash") << "ReadFlash" << QRect(120, 24, 81, 33) << "Read";
    QTest::newRow("VerifyFlashClick") << "VerifyFlashClick" << QRect(216, 24, 81, 33) << "Verify";
    QTest::newRow("GroupBoxProgress")
        << "GroupBoxProgress" << QRect(184, 392, 329, 57) << "Waiting";
    QTest::newRow("ProgressBar1") << "ProgressBar1" << QRect(16, 24, 297, 25) << "";
    QTest::newRow("cmbPort") << "cmbPort" << QRect(192, 474, 129, 57) << "";
    QTest::newRow("AbortButton") << "AbortButton" << QRect(328, 472, 41, 33) << "";
    QTest::newRow("lstBaudRate") << "lstBaudRate" << QRect(376, 474, 129, 57) << "";
    QTest::newRow("Panel3") << "Panel3" << QRect(536, 40, 265, 25) << "STATUS INFORMATIONS";
    QTest::newRow("Memo1") << "Memo1" << QRect(528, 72, 281, 465) << "";
    QTest::newRow("Label29") << "Label29" << QRect(8, 520, 175, 18) << "";
    QTest::newRow("Edit1") << "Edit1" << QRect(80, 28, 65, 21) << "";
    QTest::newRow("Edit18") << "Edit18" << QRect(80, 435, 65, 21) << "";
    QTest::newRow("Edit20") << "Edit20" << QRect(104, 55, 65, 21) << "";
    QTest::newRow("Edit24") << "Edit24" << QRect(120, 71, 65, 21) << "";
}

void TestWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    WindowFixture w;
    TForm1& f = w.Make();
    // The window is not shown here, so the rectangles are those set when it was built.
    auto* widget = f.findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->geometry(), geometry);
    if (auto* b = qobject_cast<QToolButton*>(widget)) {
        QCOMPARE(b->text(), text);
        // A click on one of these buttons must not take the focus away from the field being
        // edited.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    } else if (auto* g = qobject_cast<QGroupBox*>(widget)) {
        QCOMPARE(g->title(), text);
    } else if (auto* l = qobject_cast<QLabel*>(widget); l && !text.isEmpty()) {
        QCOMPARE(l->text(), text);
    }
}

void TestWindow::keyboardOrder() {
    WindowFixture w;
    TForm1& f = w.Make();
    QList<QWidget*> expected = {
        f.Controls().Edit(19), f.Controls().Edit(20), f.Controls().Edit(21),
        f.Controls().Edit(22), f.Controls().Edit(23), f.Controls().Edit(24),
        f.Controls().Memo1,    f.Controls().cmbPort,  f.Controls().lstBaudRate};
    for (int n = 1; n <= 18; ++n) {
        expected << f.Controls().Edit(n);
    }
    QList<QWidget*> seen;
    QWidget* at = f.Controls().Edit(19);
    // Walks Qt's focus chain from Edit19, for as many stops as are expected: nine, then the fields
    // 1 to 18. Controls that come after these 27 are not looked at.
    while (seen.size() < expected.size()) {
        seen << at;
        // The chain also holds labels, panels and other widgets that Tab passes over, so those
        // without the TabFocus bits are skipped. The chain is a ring, so the search ends at Edit19
        // at the latest.
        do {
            at = at->nextInFocusChain();
        } while ((at->focusPolicy() & Qt::TabFocus) != Qt::TabFocus);
    }
    QCOMPARE(seen, expected);
    QVERIFY((f.Controls().CheckBox1->focusPolicy() & Qt::TabFocus) != Qt::TabFocus);
    QVERIFY(!f.Controls().Memo1->tabChangesFocus()); // the status log keeps the Tab key
}

void TestWindow::focusInGunTrackAtFirstShow() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    // The application has a focus widget only while one of its windows is active; being exposed is
    // not enough.
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Controls().Edit(19)));
}

void TestWindow::busyStateDuringTaskAndAfter() {
    SilentPort port;
    WindowFixture w;
    w.port = &port;
    TForm1& f = w.Make();
    // Programming needs an image. Setting the flag directly spares the test from building one.
    DocumentTestAccess::SetImageReady(f.Document(), true);
    f.Tasks().SetAbortRequested(true); // entering the busy state clears it
    bool sawBusy = false;
    // The hook runs during the task's pauses, off the window's thread. Widgets may only be touched
    // on their own thread, so the look at them is handed over to it. Each pause overwrites
    // sawBusy, and without any pause it stays false and the test fails.
    w.onPause = [&](int) {
        w.OnWindowThread([&] {
            sawBusy = !f.Controls().AbortButton->isHidden() && !f.Controls().Panel1->isEnabled() &&
                      !f.Controls().Panel2->isEnabled() && !f.Tasks().AbortRequested() &&
                      f.Tasks().Running();
        });
    };
    // The port stays silent, so the task gives up with this message; that is how the test gets a
    // task that ends by itself.
    w.prompter.ExpectMessage("Error : No respond from the modul, operation aborted");
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QVERIFY(sawBusy);
    QVERIFY(f.Controls().AbortButton->isHidden());
    QVERIFY(f.Controls().Panel1->isEnabled() && f.Controls().Panel2->isEnabled() &&
            !f.Tasks().Running());
    QVERIFY(f.Controls().ClearButton->isEnabled());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestWindow::busyStateLeftWhenTaskThrows() {
    SilentPort port;
    port.failOpen = true;
    WindowFixture w;
    w.port = &port;
    TForm1& f = w.Make();
    DocumentTestAccess::SetImageReady(f.Document(), true);
    // The box shows the text with a full stop, while the log line checked below has none: the stop
    // is added for the box.
    w.prompter.ExpectError("COM1: No such file or directory.");
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QVERIFY(f.Controls().AbortButton->isHidden());
    QVERIFY(f.Controls().Panel1->isEnabled() && f.Controls().Panel2->isEnabled() &&
            !f.Tasks().Running());
    // The failed opening follows the connect line, in the failure colour; the module was never
    // asked for anything, so its flash is not said to be incomplete.
    const QStringList log = f.Log().Lines();
    // Takes the last two lines together, which checks their order as well as their text.
    QCOMPARE(log.mid(log.size() - 2), (QStringList{"Connected to: COM1 at: 115200 Bauds",
                                                   "COM1: No such file or directory"}));
    QCOMPARE(f.Progress().Colour(), looks::kFailure);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestWindow::abortQuestion_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("No lets the task go on") << false;
    QTest::newRow("Yes asks the task to stop") << true;
}

void TestWindow::abortQuestion() {
    QFETCH(bool, yes);
    WindowFixture w;
    TForm1& f = w.Make();
    // No task runs here. The title and the bar are set by hand to look like one in progress, so
    // that a change after the answer can be seen.
    f.Controls().GroupBoxProgress->setTitle("Reading Flash");
    f.Controls().ProgressBar1->setValue(77);
    w.prompter.ExpectQuestion("Do you really want to abort the task ?",
                              yes ? Answer::Yes : Answer::No);
    f.AbortButtonClick();
    QCOMPARE(f.Tasks().AbortRequested(), yes);
    QCOMPARE(f.Controls().GroupBoxProgress->title(),
             yes ? QString("Waiting") : QString("Reading Flash"));
    // Yes puts title and bar back to rest at once, without waiting for a task to end; No must
    // leave both untouched.
    QCOMPARE(f.Controls().ProgressBar1->value(), yes ? 0 : 77);
    // After No, the last line is still the empty one the log starts with.
    QCOMPARE(f.Log().Lines().last(), yes ? QString("Task aborted by user") : QString());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// The rows fit one rule: a full stop is added when the last character sorts after it. The stop is
// 46; "e" is 101 and "5" is 53, so both get one, while "!" at 33 and ")" at 41 do not. An empty
// message has no last character and stays empty.
void TestWindow::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "'1,5' is not a valid floating point value"
                            << "'1,5' is not a valid floating point value.";
    QTest::newRow("digit") << "error 5"
                           << "error 5.";
    QTest::newRow("full stop kept single") << "Done."
                                           << "Done.";
    QTest::newRow("sorts before the full stop") << "Why!"
                                                << "Why!";
    QTest::newRow("closing bracket") << "(busy)"
                                     << "(busy)";
    QTest::newRow("empty") << ""
                           << "";
}

void TestWindow::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

// A filter is a list of descriptions and patterns in turn, parted by "|". For Qt each pair becomes
// "description (patterns)", a ";" between patterns becomes a blank, and the pairs are joined with
// ";;".
void TestWindow::dialogFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qt");
    QTest::newRow("one") << "Fichier bin|*.*bin"
                         << "Fichier bin (*.*bin)";
    QTest::newRow("several, with patterns of their own")
        << "Fichier wav|*.wav|AIFF|*.aif;*.aiff|All files|*"
        << "Fichier wav (*.wav);;AIFF (*.aif *.aiff);;All files (*)";
    // Three parts make no whole pairs, so the text comes back unchanged and nothing is dropped.
    QTest::newRow("a description without its pattern") << "A|*.a|B"
                                                       << "A|*.a|B";
    // The sound dialog: WAV first, every form the import decodes, then everything.
    QTest::newRow("the sound dialog")
        << text::kWaveFilter
        << "Fichier wav (*.wav);;FLAC (*.flac);;Ogg Vorbis (*.ogg *.oga);;Opus (*.opus);;"
           "MP3 (*.mp3);;AIFF (*.aif *.aiff *.aifc);;All files (*)";
}

void TestWindow::dialogFilters() {
    QFETCH(QString, filter);
    QFETCH(QString, qt);
    QCOMPARE(QtFilter(filter), qt);
}

// The name ends at the first full stop, not the last, so "Sound.File.exe" gives "Sound". The first
// letter keeps its case and the rest become small: "OKTU" turns into "Oktu", while "oktu" stays as
// it is.
void TestWindow::applicationName_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("windows") << "OKTU.exe"
                             << "Oktu";
    QTest::newRow("unix") << "oktu"
                          << "oktu";
    QTest::newRow("two dots") << "Sound.File.exe"
                              << "Sound";
}

void TestWindow::applicationName() {
    QFETCH(QString, file);
    QFETCH(QString, name);
    QCOMPARE(ApplicationName(file), name);
}

void TestWindow::closeRightAfterStartAsksNothing() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    // Nothing has been changed yet, so the window must close without asking. No question is
    // queued, and one would be reported by the prompter.
    QVERIFY(f.close());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// The visual lines of each of the status log's lines, laid out at the log's width.
QList<int> VisualLines(QPlainTextEdit* log) {
    QList<int> counts;
    for (QTextBlock b = log->document()->begin(); b.isValid(); b = b.next()) {
        log->document()->documentLayout()->blockBoundingRect(b); // lays the block out
        // The number of visual lines belongs to a finished layout, so it is read after the call
        // that makes one.
        counts << b.layout()->lineCount();
    }
    return counts;
}

void TestWindow::statusLogWrapsLongLines() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    const QString longLine = "No respond from the modul, operation aborted and much more to say";
    f.Log().Add(longLine);
    f.Log().Add("/a/very/long/path/without/any/blank/at/all/that/goes/on/and/on/engine.wav");
    // Lets the window's pending events run, so the log has its final width before the lines are
    // measured.
    QCoreApplication::processEvents();
    const QList<int> lines = VisualLines(f.Controls().Memo1);
    // The empty line from the start is number 0, so the two added lines are 1 and 2.
    QCOMPARE(lines.size(), 3);
    // The second text has no blank to break at, so the log must also wrap inside a word.
    QVERIFY2(lines[1] >= 2 && lines[2] >= 2, "long lines wrap at the log's width");
    QCOMPARE(f.Controls().Memo1->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(f.Log().Lines().value(1), longLine); // the line itself is whole
}

// The "=", the durations and "sec" of the summary stand in columns, as laid out in the log's
// own font: measured on the text, not on a number of pixels.
void TestWindow::summaryColumnsLineUp() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.show();
    // Mixes short, long, missing and negative times, so that the durations differ in width; texts
    // of equal width would line up even without columns.
    const QStringList ends = {"0.5", "1", "13.346", "1", "7", "",   "8",    "9.25", "",   "",  "",
                              "",    "",  "",       "",  "",  "17", "18.5", "19",   "-1", "20"};
    for (int n = 1; n <= 21; ++n) {
        f.Controls().Edit(n)->setText(ends[n - 1]);
    }
    f.Fields().ShowDurations();
    QCoreApplication::processEvents();
    // A heading and twenty tracks: the empty line the log starts with is gone.
    QCOMPARE(f.Log().Lines().size(), 21);
    // This call also lays out every line, which the loop below depends on when it asks for the
    // first visual line of each block.
    QCOMPARE(VisualLines(f.Controls().Memo1), QList<int>(21, 1)); // no summary line wraps

    QList<qreal> equals, values, secs;
    qreal heading = -1;
    for (QTextBlock b = f.Controls().Memo1->document()->begin(); b.isValid(); b = b.next()) {
        // A track line reads "Track \t# 3 \t= \t1.504\tsec". The duration starts after the first
        // tab that follows the "=".
        const QString line = b.text();
        const QTextLine laid = b.layout()->lineAt(0);
        if (b.blockNumber() == 0) {
            // The last word of the heading starts after its last tab.
            heading = laid.cursorToX(int(line.lastIndexOf('\t') + 1));
            continue;
        }
        const qsizetype equal = line.indexOf('=');
        equals << laid.cursorToX(int(equal));
        values << laid.cursorToX(int(line.indexOf('\t', equal) + 1));
        secs << laid.cursorToX(int(line.lastIndexOf("sec")));
    }
    QCOMPARE(equals.size(), 20);
    for (int i = 1; i < 20; ++i) {
        QCOMPARE(equals[i], equals[0]);
        QCOMPARE(values[i], values[0]);
        QCOMPARE(secs[i], secs[0]);
    }
    // Equal positions alone would also hold if all the columns fell on one spot, so their order
    // from left to right is checked too.
    QVERIFY(equals[0] < values[0] && values[0] < secs[0]);
    QCOMPARE(heading, values[0]); // "Duration" stands over the durations
}

void TestWindow::settingsFileThatIsAPipeIsIgnored() {
    WindowFixture w;
    // The pipe must be in the fixture's folder before Make, because the window looks for its
    // settings while it is being built.
    QCOMPARE(::mkfifo(QFile::encodeName(w.Path("OKTU.ini")).constData(), 0600), 0);
    const HangGuard guard(10); // opening a pipe for reading would wait for a writer for ever
    TForm1& f = w.Make();
    QCOMPARE(f.Controls().cmbPort->currentRow(), 0);
    // The window falls back to its defaults, the first port and the fourth speed in the list.
    QCOMPARE(f.Controls().lstBaudRate->currentRow(), 3);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// The folders are laid out as a build folder and as an installation under a prefix; the guide
// names the file relative to the program's folder, "bin".
void TestWindow::guideFile_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("found");
    QTest::newRow("build folder") << QStringList{"bin/oktu-guide.html"} << "bin/oktu-guide.html";
    QTest::newRow("installed") << QStringList{"share/oktu/oktu-guide.html"}
                               << "share/oktu/oktu-guide.html";
    QTest::newRow("both: the one beside wins")
        << QStringList{"bin/oktu-guide.html", "share/oktu/oktu-guide.html"}
        << "bin/oktu-guide.html";
    // With no guide anywhere, the path beside the program comes back although nothing is there, so
    // the caller gets a usable name in either case.
    QTest::newRow("neither") << QStringList{} << "bin/oktu-guide.html";
    // The slash at the end tells the test to make a folder of that name; it must not be taken for
    // the guide.
    QTest::newRow("a folder is no guide")
        << QStringList{"share/oktu/oktu-guide.html/"} << "bin/oktu-guide.html";
}

void TestWindow::guideFile() {
    QFETCH(QStringList, present);
    QFETCH(QString, found);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    const QDir root(prefix.path());
    QVERIFY(root.mkpath("bin"));
    for (const QString& path : present) {
        if (path.endsWith('/')) {
            QVERIFY(root.mkpath(path));
            continue;
        }
        // Opening a file for writing does not create the folders above it, so they are made first.
        QVERIFY(root.mkpath(QFileInfo(path).path()));
        QFile file(root.filePath(path));
        // The file stays empty, since its presence is all that counts here. It is closed when
        // `file` goes out of scope, before GuideFile looks for it.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The result is compared as text, so the path found under the prefix must come back in plain
    // form, without a "bin/.." left in it.
    QCOMPARE(GuideFile(root.filePath("bin")), root.filePath(found));
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
