// The window's keys: every command reached through its keys with the focus in a field, as a
// user without a mouse finds the window; the hints naming the keys; play and loop of the track
// whose field has the focus; Esc aborting a running task and nothing else.
#include "DocumentTestAccess.h"
#include "FakeAudioOutput.h"
#include "GuideLink.h"
#include "Shortcuts.h"
#include "TestFiles.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

using namespace oktu;
using namespace oktu::test;
using Kind = ScriptedPrompter::Kind;

// Sends key events to the main window and checks what each key sets off. A test builds its window
// with WindowFixture, tells the scripted prompter which box to expect and how to answer it, shows
// the window, presses the keys and then asks the prompter whether all went as scripted. The order
// matters: boxes are scripted before the key that raises them, and the window must be active with
// a focused widget before Press can send anything. Audio, the serial port and the desktop's link
// opener are replaced by fakes, so outcomes can be counted and forced to fail.
Q_DECLARE_METATYPE(oktu::WindowCommand)
Q_DECLARE_METATYPE(oktu::test::ScriptedPrompter::Kind)

namespace {

// Records the addresses the desktop was asked to open, instead of opening them.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Kept in order of arrival with repeats, so a comparison with the whole list also catches a
    // link opened twice.
    QList<QUrl> opened;
    // Q_INVOKABLE is needed because QDesktopServices calls its handler by name through the
    // meta-object system.
    Q_INVOKABLE void open(const QUrl& url) { opened << url; }
};

// The window shown and active, the focus in Edit19 as at its first show.
bool ShowActive(TForm1& f) {
    f.show();
    // A window that is not active has no focus widget to receive keys, so a timeout here fails the
    // caller's QVERIFY rather than a later key press.
    if (!QTest::qWaitForWindowActive(&f)) {
        return false;
    }
    // The focus may arrive after the activation, so it is awaited too; false means that Edit19 did
    // not get it in time.
    return QTest::qWaitFor([&f] { return QApplication::focusWidget() == f.Controls().Edit(19); });
}

// The focus widget is looked up at each press, so a key that moves the focus decides where the
// next one goes. Call it only after ShowActive has succeeded, since it needs a widget that holds
// the focus.
void Press(const QKeySequence& keys) {
    QTest::keySequence(QApplication::focusWidget(), keys);
}

} // namespace

// QTest runs each private slot as a test, and a slot ending in _data supplies the rows of the test
// whose name it extends. The class holds no fields, so nothing carries over from one test to the
// next.
class TestShortcuts : public QObject {
    Q_OBJECT
  private slots:
    void keysReachTheirCommand_data();
    void keysReachTheirCommand();
    void everyCommandHasKeys();
    void hintsNameTheKeys_data();
    void hintsNameTheKeys();
    void f1OpensTheGuide();
    void escAbortsOnlyARunningTask();
    void playAndLoopTheFocusedTrack();
    void undoKeysReachTheFieldsUndoFromAField();
    void stripZoomKeys();
    void tabOrderStays();
};

// Each row names a command and the first box it raises in a new window. The box is the proof that
// the key reached the right command, so none of the commands has to run to its end.
void TestShortcuts::keysReachTheirCommand_data() {
    // WindowCommand and Kind can be column types because both are declared as metatypes at the
    // top; addColumn and QFETCH need that.
    QTest::addColumn<WindowCommand>("command");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("imageReady");
    // The three flash commands all stop at the port, which the test makes fail on opening, so they
    // share this text.
    const QString portFails = "COM1: No such file or directory.";
    QTest::newRow("open sound") << WindowCommand::OpenSound << Kind::Open
                                << QString(text::kWaveFilter) << false;
    QTest::newRow("open image") << WindowCommand::OpenImage << Kind::Open << "Fichier bin|*.*bin"
                                << false;
    // No sound has been opened in the new window, so the build stops at this message before any
    // save dialog.
    QTest::newRow("build and save") << WindowCommand::BuildAndSave << Kind::Message
                                    << "Before Saving Please Open an Original Sound" << false;
    // Program and Verify are given a ready image, so that the port is what stops them; Read is run
    // without one and gets as far.
    QTest::newRow("program") << WindowCommand::Program << Kind::Error << portFails << true;
    QTest::newRow("read") << WindowCommand::Read << Kind::Error << portFails << false;
    QTest::newRow("verify") << WindowCommand::Verify << Kind::Error << portFails << true;
    QTest::newRow("clear tracks") << WindowCommand::ClearTracks << Kind::Question
                                  << "Do you really want to clear all data tracks" << false;
    QTest::newRow("tests switch") << WindowCommand::TestsSwitch << Kind::Message
                                  << "WARNING All tests disabled" << false;
    QTest::newRow("import labels")
        << WindowCommand::ImportLabels << Kind::Open << "Label files|*.txt" << false;
    // The track fields are still empty, hence the empty value between the quotes.
    QTest::newRow("export labels") << WindowCommand::ExportLabels << Kind::Error
                                   << "'' is not a valid floating point value." << false;
}

void TestShortcuts::keysReachTheirCommand() {
    QFETCH(WindowCommand, command);
    QFETCH(Kind, kind);
    QFETCH(QString, text);
    QFETCH(bool, imageReady);
    const QList<QKeySequence> keys = Keys(command);
    // Without this check a command that lost its keys would pass, as the loop below would run zero
    // times.
    QVERIFY(!keys.isEmpty());
    for (const QKeySequence& key : keys) {
        // A new window for each key lets each of a command's keys raise the box from the same
        // starting state. The port is declared before the fixture that keeps its address, so it is
        // destroyed after it.
        SilentPort port;
        port.failOpen = true;
        WindowFixture w;
        w.port = &port;
        TForm1& f = w.Make();
        DocumentTestAccess::SetImageReady(f.Document(), imageReady);
        QVERIFY(ShowActive(f));
        switch (kind) {
        case Kind::Open:
            // No file name means the dialog was cancelled, so the command ends there without
            // importing anything.
            w.prompter.ExpectOpen(text, std::nullopt);
            break;
        case Kind::Question:
            // Answering No leaves the tracks alone; the question itself is all the test needs.
            w.prompter.ExpectQuestion(text, Answer::No);
            break;
        case Kind::Error:
            w.prompter.ExpectError(text);
            break;
        // A row of another kind than the three above is expected to raise a plain message.
        default:
            w.prompter.ExpectMessage(text);
            break;
        }
        Press(key);
        // The flash commands report from a task, so their error may come after the key press has
        // returned. The wait is made for every row, with or without a task.
        QVERIFY(w.WaitForTask());
        // The row's name tells only the command, so the failure text adds which of its keys went
        // wrong.
        QVERIFY2(w.prompter.Clean(), qPrintable(key.toString() + ": " + w.prompter.Problems()));
        // The keys act from a field without typing into it.
        QCOMPARE(f.Controls().Edit(19)->text(), QString());
    }
}

void TestShortcuts::everyCommandHasKeys() {
    // Every command has its keys, and no two commands share one.
    QList<QKeySequence> all;
    // Walks the table itself, so a new row in kCommandKeys is checked without a change here. Each
    // key is looked up among those of the earlier rows before it is added, so the second owner of
    // a shared key is the one reported.
    for (const CommandKeys& row : kCommandKeys) {
        const QList<QKeySequence> keys = Keys(row.command);
        QVERIFY2(!keys.isEmpty(), row.own);
        for (const QKeySequence& key : keys) {
            QVERIFY2(!all.contains(key), qPrintable(key.toString()));
            all << key;
        }
    }
    // Open and Save must list the platform's standard key first. The checks after them use
    // contains, so those keys may stand anywhere in their command's list.
    QCOMPARE(Keys(WindowCommand::OpenSound).first(), QKeySequence(QKeySequence::Open).toString());
    QCOMPARE(Keys(WindowCommand::BuildAndSave).first(),
             QKeySequence(QKeySequence::Save).toString());
    QVERIFY(Keys(WindowCommand::OpenImage).contains(QKeySequence("Ctrl+Shift+O")));
    QVERIFY(Keys(WindowCommand::Undo).contains(QKeySequence("Ctrl+Z")));
    QVERIFY(Keys(WindowCommand::Redo).contains(QKeySequence("Ctrl+Shift+Z")));
    QVERIFY(Keys(WindowCommand::Guide).contains(QKeySequence("F1")));
}

// Each row pairs a widget's object name with its whole tooltip, so both the wording and the key in
// brackets are fixed. Changing a first key in the key table means changing the hint here.
void TestShortcuts::hintsNameTheKeys_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("OpenWave") << "OpenWave"
                              << "Open a sound file (Ctrl+O)";
    QTest::newRow("BuildFile") << "BuildFile"
                               << "Build and save the image file (Ctrl+S)";
    QTest::newRow("OpenBin") << "OpenBin"
                             << "Open an image file (Ctrl+Shift+O)";
    QTest::newRow("ClearButton") << "ClearButton"
                                 << "Clear all data tracks (Ctrl+N)";
    QTest::newRow("CheckBox1") << "CheckBox1"
                               << "Tests on or off (Ctrl+T)";
    QTest::newRow("ProgramFlash") << "ProgramFlash"
                                  << "Program flash (Ctrl+P)";
    QTest::newRow("ReadFlash") << "ReadFlash"
                               << "Read flash (Ctrl+R)";
    QTest::newRow("VerifyFlashClick") << "VerifyFlashClick"
                                      << "Verify program (Ctrl+Shift+V)";
    QTest::newRow("AbortButton") << "AbortButton"
                                 << "Abort the task (Esc)";
    QTest::newRow("Label29") << "Label29"
                             << "User guide (F1)";
    QTest::newRow("ImportLabels") << "ImportLabels"
                                  << "Read the track ends from a label file (Ctrl+L)";
    QTest::newRow("ExportLabels") << "ExportLabels"
                                  << "Write the track ends as a label file (Ctrl+Shift+L)";
}

void TestShortcuts::hintsNameTheKeys() {
    QFETCH(QString, control);
    QFETCH(QString, hint);
    WindowFixture w;
    TForm1& f = w.Make();
    // Widgets are found by object name, and findChild gives null for a name no widget bears. The
    // tooltips are read without showing the window, so they must be in place once Make returns.
    auto* widget = f.findChild<QWidget*>(control);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->toolTip(), hint);
}

void TestShortcuts::f1OpensTheGuide() {
    WindowFixture w;
    TForm1& f = w.Make();
    UrlCatcher catcher;
    // The handler is registered for whichever scheme the guide's address has, so the test works
    // for a local file as for a web address.
    const QString scheme = QUrl(GuideUrl()).scheme();
    QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    QVERIFY(ShowActive(f));
    Press(QKeySequence("F1"));
    // The handler applies to the whole process, so it is taken back before the checks below: a
    // failing check returns at once and would skip it.
    QDesktopServices::unsetUrlHandler(scheme);
    // The whole list is compared, so the key must open the guide once and nothing else.
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(GuideUrl())});
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestShortcuts::escAbortsOnlyARunningTask() {
    SilentPort port; // never answers
    WindowFixture w;
    w.port = &port;
    TForm1& f = w.Make();
    QVERIFY(ShowActive(f));
    Press(QKeySequence("Esc")); // idle: no task to abort, no question
    QVERIFY2(w.prompter.shown.isEmpty(), qPrintable(w.prompter.Problems()));

    // Gives Program something to send, so that it starts a task that waits on the silent port.
    DocumentTestAccess::SetImageReady(f.Document(), true);
    // The pause hook can run many times in one task; the flag keeps it to a single Esc and later
    // proves that the hook ran.
    bool pressed = false;
    w.onPause = [&](int) {
        if (!pressed) {
            pressed = true;
            // Widgets may be touched only on the window's thread, so the press is handed over to
            // it from the hook.
            w.OnWindowThread([&] { Press(QKeySequence("Esc")); });
        }
    };
    w.prompter.ExpectQuestion("Do you really want to abort the task ?", Answer::Yes);
    Press(Keys(WindowCommand::Program).first());
    QVERIFY(w.WaitForTask());
    // Without this check a task that ended before its first pause would look like an Esc that did
    // nothing.
    QVERIFY(pressed);
    QVERIFY(!w.prompter.shown.isEmpty());
    // Only the first box is checked: the question must come before anything else the ending task
    // may show.
    QCOMPARE(w.prompter.shown.first().kind, Kind::Question);
    QVERIFY(f.Log().Lines().contains("Task aborted by user"));
}

void TestShortcuts::playAndLoopTheFocusedTrack() {
    FakeAudioOutput out;
    WindowFixture w;
    w.audio = &out;
    TForm1& f = w.Make();
    const QString sound = w.Path("engine.wav");
    // Writes 127 bytes of 'h' and 78,125 bytes of 0x90. At 15,625 one-byte samples a second the
    // second part lasts 5 s, which leaves room for the track ends 1 and 2 set below. The file has
    // no sound header, so no conversion question is scripted.
    QVERIFY(WriteFile(sound, QByteArray(127, 'h') + QByteArray(5 * 15625, '\x90')));
    w.prompter.ExpectOpen(QString(text::kWaveFilter), sound);
    f.OpenWaveClick();
    f.Controls().Edit(1)->setText("1");
    f.Controls().Edit(2)->setText("2");
    QVERIFY(ShowActive(f));
    // Starts the prompter afresh, so that the check at the end is about the keys and not about the
    // import.
    w.prompter.Reset();

    f.Controls().Edit(2)->setFocus();
    Press(Keys(WindowCommand::Play).first()); // track 2, a running track: looped as the module does
    // The fake output counts its starts and stops, which tells a new playback from one that merely
    // goes on.
    QCOMPARE(out.starts, 1);
    QVERIFY(f.Controls().Strip->Player().Playing() && f.Controls().Strip->Player().Loops());
    // The selection in the strip must follow the field with the focus: Edit(2) gives track 2.
    QCOMPARE(f.Controls().Strip->Controls().View->SelectedTrack(), 2);
    Press(Keys(WindowCommand::Play).first()); // again: stops
    QCOMPARE(out.stops, 1);
    QVERIFY(!f.Controls().Strip->Player().Playing());

    f.Controls().Edit(1)->setFocus();
    Press(Keys(WindowCommand::Play).first()); // the cranking: once
    QVERIFY(f.Controls().Strip->Player().Playing() && !f.Controls().Strip->Player().Loops());
    QCOMPARE(f.Controls().Strip->Controls().View->SelectedTrack(), 1);
    // Stops the single playback first, so that the Loop key begins from silence and counts as a
    // start of its own.
    Press(Keys(WindowCommand::Play).first());
    Press(Keys(WindowCommand::Loop).first()); // the cranking in a loop
    QVERIFY(f.Controls().Strip->Player().Playing() && f.Controls().Strip->Player().Loops());
    // The three starts are track 2 looped, track 1 once and track 1 looped.
    QCOMPARE(out.starts, 3);
    // The field still holds what was set before, so the play and loop keys typed nothing into it.
    QCOMPARE(f.Controls().Edit(1)->text(), QString("1"));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestShortcuts::undoKeysReachTheFieldsUndoFromAField() {
    WindowFixture w;
    TForm1& f = w.Make();
    QVERIFY(ShowActive(f));
    f.Controls().Edit(1)->setFocus();
    QTest::keyClicks(f.Controls().Edit(1), "2.5");
    // Every undo key is tried with every redo key. The outer loop needs the field to hold "2.5"
    // when it begins, the inner one needs it empty.
    for (const QKeySequence& undo : Keys(WindowCommand::Undo)) {
        // The typing is taken back by the one undo of the fields, not by the field's own.
        Press(undo);
        QCOMPARE(f.Controls().Edit(1)->text(), QString());
        for (const QKeySequence& redo : Keys(WindowCommand::Redo)) {
            Press(redo);
            QCOMPARE(f.Controls().Edit(1)->text(), QString("2.5"));
            // Empties the field again, so that the next redo key has something to bring back.
            Press(undo);
            QCOMPARE(f.Controls().Edit(1)->text(), QString());
        }
        // Puts the text back for the next undo key of the outer loop.
        Press(Keys(WindowCommand::Redo).first());
        QCOMPARE(f.Controls().Edit(1)->text(), QString("2.5"));
    }
    // The three typed characters make one step, and no undo or redo above may have added another.
    QCOMPARE(f.Model().Steps().count(), 1);
    // The keys reach the undo from the status log and the lists too.
    for (QWidget* at :
         {static_cast<QWidget*>(f.Controls().Memo1), static_cast<QWidget*>(f.Controls().cmbPort)}) {
        // These widgets have key handling of their own, which must not swallow the window's undo.
        // Each pass ends with the text restored, ready for the next widget.
        at->setFocus();
        Press(Keys(WindowCommand::Undo).first());
        QCOMPARE(f.Controls().Edit(1)->text(), QString());
        Press(Keys(WindowCommand::Redo).first());
        QCOMPARE(f.Controls().Edit(1)->text(), QString("2.5"));
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestShortcuts::stripZoomKeys() {
    FakeAudioOutput out;
    WindowFixture w;
    w.audio = &out;
    TForm1& f = w.Make();
    const QString sound = w.Path("engine.wav");
    QVERIFY(WriteFile(sound, QByteArray(127, 'h') + QByteArray(5 * 15625, '\x90')));
    w.prompter.ExpectOpen(QString(text::kWaveFilter), sound);
    f.OpenWaveClick();
    QVERIFY(ShowActive(f));
    WaveformView* v = f.Controls().Strip->Controls().View;
    // The zoom keys are sent straight to the view and not through the command table, as they
    // belong to the strip alone.
    v->setFocus();
    const double fit = v->SamplesPerPixel();
    // An opened sound must start out fitted to the view; the later values are measured against
    // this one.
    QCOMPARE(fit, v->FitSamplesPerPixel());
    QTest::keyClick(v, Qt::Key_Plus);
    QTest::keyClick(v, Qt::Key_Plus);
    // Each plus halves the samples per pixel, so two presses give a quarter of the fit, and the
    // minus below doubles that to a half. Dividing by powers of two keeps the comparison exact.
    QCOMPARE(v->SamplesPerPixel(), fit / 4);
    QTest::keyClick(v, Qt::Key_Minus);
    QCOMPARE(v->SamplesPerPixel(), fit / 2);
    QTest::keyClick(v, Qt::Key_0); // Fit
    QCOMPARE(v->SamplesPerPixel(), fit);
    // Fit must also scroll back to the start of the sound, not just reset the scale.
    QCOMPARE(v->FirstSample(), 0.0);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestShortcuts::tabOrderStays() {
    // The keys add no stop to the keyboard order: Tab from Edit19 runs as it always did.
    WindowFixture w;
    TForm1& f = w.Make();
    QVERIFY(ShowActive(f));
    // The list begins at field 20 because ShowActive leaves the focus in Edit19.
    const QList<QWidget*> expected = {
        f.Controls().Edit(20), f.Controls().Edit(21), f.Controls().Edit(22),
        f.Controls().Edit(23), f.Controls().Edit(24), static_cast<QWidget*>(f.Controls().Memo1)};
    for (QWidget* next : expected) {
        // Each Tab goes to the widget reached by the one before, so a stop added anywhere on the
        // way fails at that very step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// Supplies a main with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT classes are defined in this source file.
QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
