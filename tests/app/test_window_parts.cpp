// The window's parts made on their own: the image document and the port picker without a
// window, the field texts' model and the fields over plain line edits, the module tasks against
// the scripted module.
#include "DocumentTestAccess.h"
#include "FieldEditors.h"
#include "GoodFields.h"
#include "ImageDocument.h"
#include "ModuleTasks.h"
#include "PortPicker.h"
#include "ProgressBox.h"
#include "ScriptedModule.h"
#include "ScriptedPrompter.h"
#include "StatusLog.h"
#include "TaskThread.h"
#include "TestFiles.h"
#include "TrackFields.h"
#include "WindowControls.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <utility>

using namespace oktu;
using namespace oktu::test;

namespace {

// What a document shows, kept instead of shown; the fields are plain texts.
struct RecordingView : DocumentView {
    // Lines are kept in the order they came. ClearLog empties the list, so it holds just what was
    // logged since the last clear.
    QStringList log;
    QString file;
    // A span owns nothing: it points at the caller's samples and is good only as long as they
    // live.
    std::span<const std::uint8_t> sound;
    // One store serves both directions: a test puts its input here for Fields() to hand out, and
    // ShowFields overwrites it with what the document shows.
    FieldTexts fields{};
    bool testsOn = true;
    // Stays 0 until the document asks for a field to be focused.
    int focused = 0;
    int summaries = 0;
    void ClearLog() override { log.clear(); }
    void AddLogLine(const QString& line) override { log << line; }
    void ShowFile(const QString& path) override { file = path; }
    void ShowSound(std::span<const std::uint8_t> samples) override { sound = samples; }
    void ResetProgress() override {}
    FieldTexts Fields() const override { return fields; }
    void ShowFields(const FieldTexts& texts) override { fields = texts; }
    void ShowDurations() override { ++summaries; }
    bool TestsOn() const override { return testsOn; }
    void FocusField(int edit) override { focused = edit; }
    void MarkFieldsSaved() override { asSaved = true; }
    bool FieldsAsSaved() const override { return asSaved; }
    // Nothing here sets this back to false: neither ShowFields nor a test's direct write to the
    // fields counts as an unsaved change.
    bool asSaved = true;
};

// The controls the parts work on, on a plain widget that is never shown.
struct PlainControls {
    // Must stay the first member. Members are built in the order declared and the controls below
    // take its address as their parent. It also owns them, so the raw pointers are never deleted
    // here.
    QWidget window;
    std::array<QLineEdit*, kFieldCount> edits{};
    QCheckBox* testsSwitch = new QCheckBox(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);
    QGroupBox* box = new QGroupBox(&window);
    // The bar and the label are children of the box, so the box has to be declared before them.
    QProgressBar* bar = new QProgressBar(box);
    QLabel* rate = new QLabel(box);
    QListWidget* ports = new QListWidget(&window);
    QListWidget* bauds = new QListWidget(&window);
    QToolButton* abort = new QToolButton(&window);
    QWidget* panel = new QWidget(&window);
    PlainControls() {
        // The array starts as null pointers and is filled here in index order, so edits[0] belongs
        // to field 1 and edits[21] to field 22.
        for (auto& e : edits) {
            e = new QLineEdit(&window);
        }
        // A new check box is unchecked; the tests start with it on.
        testsSwitch->setChecked(true);
    }
};

} // namespace

// Qt Test calls the private slots one after another. The class has no fields, so each test builds
// its own objects and leaves nothing behind for the next.
class TestWindowParts : public QObject {
    Q_OBJECT
  private slots:
    void documentBuildsSavesAndOpens();
    void documentBuildNeedsASound();
    void documentRefusesFieldsThatFailTheChecks();
    void portPickerTakesTheSavedChoice_data();
    void portPickerTakesTheSavedChoice();
    void fieldsHoldTheWarningUntilTheEditEnds();
    void fieldsShowOneSummaryForAnOpenedImage();
    void tasksProgramTheDocument();
    void tasksReadSavesThroughTheDocument();
    void taskThreadWakesTheWindowThread();
};

// Follows one image through a full round: built from the fields, saved to a temporary file, then
// opened by a second document and compared byte for byte.
void TestWindowParts::documentBuildsSavesAndOpens() {
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    RecordingView view;
    ImageDocument built(prompter, view);
    view.fields = GoodFields();
    // The flag alone stands in for opening a sound; without it the build is refused, as the next
    // test shows.
    DocumentTestAccess::SetSoundLoaded(built, true);
    // Set first, so that the check for an unmodified document after the save proves that saving
    // cleared it.
    DocumentTestAccess::SetModified(built, true);
    const QString path = dir.filePath("engine.bin");
    // The answer has to be lined up before the call, because the document asks for the path while
    // BuildAndSave runs.
    prompter.ExpectSave(text::kSaveBinFilter, path);
    QCOMPARE(built.BuildAndSave(), ImageDocument::BuildResult::Saved);
    QVERIFY(!built.Modified() && built.ImageReady());
    QCOMPARE(built.Path(), path);
    QCOMPARE(view.file, path);
    QCOMPARE(view.summaries, 1);
    const QByteArray saved = FileBytes(path);
    // QByteArray holds char, which may be signed: a byte 0xFF would read as -1 and not equal 255,
    // hence the cast before comparing.
    QVERIFY(std::ranges::equal(saved, std::as_const(built).Bytes(), [](char a, std::uint8_t b) {
        return static_cast<std::uint8_t>(a) == b;
    }));

    // A second document has bytes of its own: the open fills it, not the first one.
    RecordingView otherView;
    ImageDocument opened(prompter, otherView);
    // The bytes are all zero before the open, so the match further down can come only from the
    // file.
    QVERIFY(std::ranges::all_of(std::as_const(opened).Bytes(), [](auto b) { return b == 0; }));
    prompter.ExpectOpen(text::kOpenBinFilter, path);
    QVERIFY(opened.OpenImage());
    QVERIFY(std::ranges::equal(std::as_const(opened).Bytes(), std::as_const(built).Bytes()));
    QVERIFY(opened.ImageReady() && opened.ImageLoaded() && !opened.Modified());
    // The expected texts are worked out from the first document's bytes, so this checks that the
    // opened image's fields reached the view.
    QCOMPARE(otherView.fields, FieldTextsOfImage(std::as_const(built).Bytes()));
    // XOR with 0xFF flips all eight bits, so the byte is sure to change whatever it was: 0x00
    // becomes 0xFF. If both documents shared storage, the two would still be equal.
    opened.Bytes()[kImageSize / 2] ^= 0xFF;
    QVERIFY(std::as_const(opened).Bytes()[kImageSize / 2] !=
            std::as_const(built).Bytes()[kImageSize / 2]);
    QVERIFY2(prompter.Clean(), qPrintable(prompter.Problems()));
}

// The fields are good here, so the missing sound is the one reason left for refusing. The refusal
// must leave the image not ready and its bytes untouched.
void TestWindowParts::documentBuildNeedsASound() {
    ScriptedPrompter prompter;
    RecordingView view;
    ImageDocument document(prompter, view);
    view.fields = GoodFields();
    prompter.ExpectMessage(text::kOpenSoundFirst);
    QCOMPARE(document.BuildAndSave(), ImageDocument::BuildResult::NotBuilt);
    QVERIFY(!document.ImageReady());
    QVERIFY(std::ranges::all_of(std::as_const(document).Bytes(), [](auto b) { return b == 0; }));
    QVERIFY2(prompter.Clean(), qPrintable(prompter.Problems()));
}

void TestWindowParts::documentRefusesFieldsThatFailTheChecks() {
    ScriptedPrompter prompter;
    RecordingView view;
    ImageDocument document(prompter, view);
    DocumentTestAccess::SetSoundLoaded(document, true);
    view.fields = GoodFields();
    // Indexes count from 0 and fields from 1, so 4 and 5 are fields 5 and 6.
    std::swap(view.fields[4], view.fields[5]); // track 5 ends after track 6
    // The expected message and field come from running the same check on the same texts, so a
    // reworded message does not break the test.
    const FieldValues v = ReadFieldValues(view.fields);
    const auto failure = CheckSettings(v.times, v.parameters);
    QVERIFY(failure.has_value());
    prompter.ExpectMessage(QString::fromStdString(failure->message));
    QCOMPARE(document.BuildAndSave(), ImageDocument::BuildResult::NotBuilt);
    QCOMPARE(view.focused, failure->focusEdit);
    // The refusal comes before anything is written to the image: no half-built bytes remain.
    QVERIFY(std::ranges::all_of(std::as_const(document).Bytes(), [](auto b) { return b == 0; }));
    QVERIFY2(prompter.Clean(), qPrintable(prompter.Problems()));
}

// Qt Test runs this first and then the test of the same name once per row. In the saved rows, port
// and baud are both what is written to the file and what the picker must show.
void TestWindowParts::portPickerTakesTheSavedChoice_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    // With nothing saved the picker falls back to the first port and the default rate.
    QTest::newRow("no settings file") << false << 0 << kDefaultBaudIndex;
    QTest::newRow("second port, first rate") << true << 1 << 0;
    QTest::newRow("third port, last rate") << true << 2 << kBaudCount - 1;
}

void TestWindowParts::portPickerTakesTheSavedChoice() {
    QFETCH(bool, saved);
    QFETCH(int, port);
    QFETCH(int, baud);
    QTemporaryDir dir;
    const std::string settings = dir.filePath("OKTU.ini").toStdString();
    // In the first row the file is never written, and as the directory is new the picker finds
    // nothing at that path.
    if (saved) {
        QVERIFY(WriteSettingsFile(settings, PortChoice{port, baud}));
    }
    PlainControls c;
    // The port list comes from a function, so the test does not depend on the machine's real
    // ports. Two entries have no description, which covers both forms of the list's text.
    PortPicker picker(
        c.ports, c.bauds,
        [] {
            return std::vector<SystemPort>{{"COM1", ""}, {"COM2", "USB"}, {"COM3", ""}};
        },
        settings);
    picker.Setup();
    QCOMPARE(c.ports->count(), 3);
    QCOMPARE(c.bauds->count(), kBaudCount);
    // The narrow list may cut the entry off: its hint holds it whole.
    QCOMPARE(c.ports->item(1)->toolTip(), QString("COM2 \u2013 USB"));
    QVERIFY(c.ports->item(0)->toolTip().isEmpty()); // the name alone is never cut off
    PortSelection s = picker.Selection();
    QCOMPARE(s.portIndex, port);
    // The entry shows the device name first; the name alone is what the serial layer opens
    // and the settings file keeps.
    const std::array<std::string, 3> names = {"COM1", "COM2", "COM3"};
    // at() throws on a bad index, so a wrong row in the data would not read past the array.
    QCOMPARE(s.portName, names.at(static_cast<std::size_t>(port)));
    QCOMPARE(s.rememberedName, s.portName);
    QVERIFY(c.ports->item(port)->text().startsWith(QString::fromStdString(s.portName)));
    QCOMPARE(c.ports->item(1)->text(), QString("COM2 \u2013 USB"));
    QCOMPARE(s.baudIndex, baud);
    // The copy a task reads follows the lists.
    c.ports->setCurrentRow(port == 0 ? 2 : 0);
    c.bauds->setCurrentRow(1);
    s = picker.Selection();
    QCOMPARE(s.portIndex, port == 0 ? 2 : 0);
    QCOMPARE(s.baudIndex, 1);
}

void TestWindowParts::fieldsHoldTheWarningUntilTheEditEnds() {
    PlainControls c;
    ScriptedPrompter prompter;
    StatusLog log(c.memo);
    int changes = 0;
    FieldsModel model;
    FieldEditors editors(c.edits, model);
    // The callback holds a reference to the counter, which is declared earlier and so outlives the
    // fields.
    TrackFields fields(model, editors, c.testsSwitch, prompter, log, [&changes] { ++changes; });
    // Typed as the user types: the reaction runs at every key, the box waits.
    c.window.show();
    // The line edit can take the keyboard focus only in a window that is really on screen, so the
    // test waits for it.
    QVERIFY(QTest::qWaitForWindowExposed(&c.window));
    c.edits[21]->setFocus();
    QTest::keyClicks(c.edits[21], "99");
    // Two keys make two changes, "9" and then "99".
    QCOMPARE(changes, 2);
    QVERIFY2(prompter.shown.isEmpty(), "no box while typing");
    // Index 21 is the field the model calls 22. The text is passed on with its length, so it need
    // not end in a null character.
    const auto warning = CheckParameterLimit(99, kFields[21].upperLimit);
    QVERIFY(warning.has_value());
    prompter.ExpectMessage(QString::fromUtf8(warning->data(), qsizetype(warning->size())));
    // Return ends the edit, and this is when the held warning has to appear.
    QTest::keyClick(c.edits[21], Qt::Key_Return);
    QVERIFY2(prompter.Clean(), qPrintable(prompter.Problems()));
    model.EndEdit(22); // once per edit
    QVERIFY2(prompter.Clean(), qPrintable(prompter.Problems()));
    // The warning does not correct the field: the value over the limit stays as typed.
    QCOMPARE(model.Text(22), QString("99"));
    QCOMPARE(model.Origin(22), FieldOrigin::Typed);

    // A track field's change redraws the summary in the log.
    c.edits[0]->setText("1.5");
    TrackTexts texts;
    texts[0] = "1.5";
    QStringList want;
    for (const std::string& entry : DurationSummary(texts)) {
        // One entry may hold several lines, while the log gives them one by one: "a\r\nb" becomes
        // two items.
        want << QString::fromStdString(entry).split("\r\n");
    }
    QCOMPARE(log.Lines(), want);
    QCOMPARE(changes, 3);
}

void TestWindowParts::fieldsShowOneSummaryForAnOpenedImage() {
    PlainControls c;
    ScriptedPrompter prompter;
    StatusLog log(c.memo);
    FieldsModel model;
    FieldEditors editors(c.edits, model);
    TrackFields fields(model, editors, c.testsSwitch, prompter, log, [] {});
    const FieldTexts texts = GoodFields();
    fields.ShowTexts(FieldOrigin::OpenedImage, texts, true);
    QCOMPARE(model.Texts(), texts);
    // The model numbers fields from 1 and the array from 0, so field n is at n - 1.
    for (int n = 1; n <= kFieldCount; ++n) {
        QCOMPARE(c.edits[static_cast<std::size_t>(n - 1)]->text(), model.Text(n));
    }
    QVERIFY(model.SummaryEnabled());
    TrackTexts tracks;
    // The track fields are the first kTrackFieldCount of all the texts, and the summary is made
    // from them alone.
    std::copy_n(texts.begin(), kTrackFieldCount, tracks.begin());
    QStringList want;
    for (const std::string& entry : DurationSummary(tracks)) {
        want << QString::fromStdString(entry).split("\r\n");
    }
    // Exact equality shows that filling all the fields gave a single summary and not one for each
    // field.
    QCOMPARE(log.Lines(), want);
    QVERIFY2(prompter.Clean(), qPrintable(prompter.Problems()));
}

namespace {

// Module tasks over plain controls, a scripted module and a document of their own.
struct TaskParts {
    // The order of the members matters: later ones hold references or pointers to earlier ones,
    // and tasks needs the module, boxes, progress, log and ports already made.
    QTemporaryDir dir;
    PlainControls c;
    ScriptedPrompter prompter;
    WatchedPrompter boxes{prompter};
    ScriptedModule module;
    std::vector<std::string> journal;
    StatusLog log{c.memo};
    ProgressBox progress{c.box, c.bar, c.rate};
    PortPicker ports{c.ports, c.bauds,
                     [] {
                         return std::vector<SystemPort>{{"COM1", ""}};
                     },
                     dir.filePath("OKTU.ini").toStdString()};
    // The event callback writes to the journal through this, so a TaskParts must not be copied or
    // moved while its tasks live.
    ModuleTasks tasks{TaskDeps{&module, [](int) {}, false,
                               [this](const WindowEvent& e) { journal.push_back(Describe(e)); }},
                      boxes,
                      progress,
                      log,
                      ports,
                      BusyControls{&c.window, c.abort, {c.panel}}};
    RecordingView view;
    ImageDocument document{boxes, view};
    TaskParts() { ports.Setup(); }
    // The destructor's body runs before any member is destroyed. The view and the document are
    // declared after tasks and would go first, while a running task could still be using them.
    ~TaskParts() { tasks.Stop(); } // the port goes after the task has let go of it
    bool Wait() {
        // qWaitFor keeps the event loop going while it waits, which the task's calls to the window
        // thread need. It gives up after 120000 ms, two minutes, and then returns false.
        return QTest::qWaitFor([this] { return !tasks.Running(); }, 120000);
    }
};

} // namespace

void TestWindowParts::tasksProgramTheDocument() {
    TaskParts t;
    t.prompter.ExpectMessage(text::kNothingToProgram);
    t.tasks.Program(t.document);
    // The refusal comes before the module is touched: no operation was recorded and no task was
    // started.
    QVERIFY(t.module.Ops().empty() && !t.tasks.Running());
    QCOMPARE(t.journal,
             std::vector<std::string>{std::string("Box message ") + text::kNothingToProgram});
    // Emptied so that the first entry looked at below belongs to the real run.
    t.journal.clear();

    const auto image = PatternImage(9);
    std::ranges::copy(image, t.document.Bytes().begin());
    // Copying the bytes does not make the image ready, so the flag is set by hand in place of a
    // build or an open.
    DocumentTestAccess::SetImageReady(t.document, true);
    t.tasks.Program(t.document);
    // Checked before the event loop runs again, so the controls must be locked by the time Program
    // returns. The window is not shown here, so isVisible would be false either way; isHidden
    // tells whether the button itself was hidden.
    QVERIFY(t.tasks.Running() && !t.c.panel->isEnabled() && !t.c.abort->isHidden());
    QVERIFY(t.Wait());
    QVERIFY(std::ranges::equal(t.module.Flash(), image));
    QCOMPARE(t.progress.Colour(), looks::kSuccess);
    QCOMPARE(t.c.box->title(), QString::fromUtf8(text::kProgrammingSuccessful.data(),
                                                 qsizetype(text::kProgrammingSuccessful.size())));
    QVERIFY(t.c.panel->isEnabled() && t.c.abort->isHidden());
    QVERIFY(!t.journal.empty());
    // Only the two ends of the journal are fixed: the run is framed by Busy and Idle, whatever is
    // reported between them.
    QCOMPARE(t.journal.front(), std::string("Busy"));
    QCOMPARE(t.journal.back(), std::string("Idle"));
    QVERIFY2(t.prompter.Clean(), qPrintable(t.prompter.Problems()));
}

void TestWindowParts::tasksReadSavesThroughTheDocument() {
    TaskParts t;
    const auto flash = PatternImage(4);
    // The scripted module is filled beforehand, so the saved file can be compared with known
    // contents.
    std::ranges::copy(flash, t.module.Flash().begin());
    const QString path = t.dir.filePath("read.bin");
    t.prompter.ExpectSave(text::kSaveBinFilter, path);
    t.tasks.Read(t.document);
    QVERIFY(t.Wait());
    const QByteArray saved = FileBytes(path);
    QVERIFY(std::ranges::equal(
        saved, flash, [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    QCOMPARE(t.view.file, path);
    // The read-back is the tasks' own: the working image is untouched.
    QVERIFY(std::ranges::all_of(std::as_const(t.document).Bytes(), [](auto b) { return b == 0; }));
    QVERIFY2(t.prompter.Clean(), qPrintable(t.prompter.Problems()));
}

// With no timer, every call the task queues must still reach the window thread: the first of
// a batch wakes it, and calls held back by an open box go on when the box closes.
void TestWindowParts::taskThreadWakesTheWindowThread() {
    TaskThread thread(false);
    int ran = 0; // the calls run on this thread
    // Held before the task starts, so that none of its calls can slip through early.
    thread.Hold(true);
    thread.Run([&] {
        for (int i = 0; i < 3; ++i) {
            thread.Post([&] { ++ran; });
        }
    });
    // qWait runs the event loop, so calls that were not held back would have their chance to run
    // in these 100 ms.
    QTest::qWait(100);
    QCOMPARE(ran, 0); // a box is open
    thread.Hold(false);
    // Tries again while handling events, since the calls arrive some time after the hold is
    // lifted.
    QTRY_COMPARE(ran, 3);
    // The queue ran empty: the next call wakes the window thread again.
    thread.Run([&] { thread.Post([&] { ++ran; }); });
    QTRY_COMPARE(ran, 4);
    // A call the task waits for.
    bool answered = false;
    thread.Run([&] { answered = thread.Call([&] { ++ran; }); });
    QTRY_COMPARE(ran, 5);
    // The counter reaches 5 inside the call, before the task has stored the answer. Stopping the
    // thread first makes sure answered is written before it is read.
    thread.Stop();
    QVERIFY(answered);
}

// Supplies main with the application object that the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestWindowParts)
#include "test_window_parts.moc"
