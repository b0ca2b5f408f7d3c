// The window's start with the demo sound opened, and the guide link when no browser starts.
#include "DemoSound.h"
#include "GuideLink.h"
#include "StartFiles.h"
#include "TestFiles.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QUrl>

#include <stdexcept>

using namespace oktu;
using namespace oktu::test;

namespace {

// Checks two things around the window's start: opening the demo sound with its labels, and showing
// the user guide. The demo tests write the two files to a temporary folder and hand their paths to
// OpenAtStart, which must end with the fields, the sound and the title in the state a user's own
// import would give. The guide tests replace the opening of links with a function that records the
// address and reports success or failure; on failure a box must name the guide's place.
void ClickGuideLink(TForm1& f) {
    QTest::mouseClick(f.Controls().Label29, Qt::LeftButton);
}
void PressF1(TForm1& f) {
    // Triggers the command's action directly, so the window need not be shown or hold the focus;
    // the key itself is not pressed here.
    f.Keys().Action(WindowCommand::Guide)->trigger();
}

} // namespace

// Each test makes its own window or folder, so the slots can run alone and in any order.
class TestStartAndGuide : public QObject {
    Q_OBJECT
  private slots:
    void demoWantedByTheVariable_data();
    void demoWantedByTheVariable();
    void demoOpensAsTheUserWouldOpenIt();
    void demoIsOneUndoStepAfterTheImport();
    void demoThatCannotBeWrittenLeavesNothing();
    void laterChoicesAskTheUser();
    void guideWithoutBrowserShowsItsPlace_data();
    void guideWithoutBrowserShowsItsPlace();
};

// Only an unset variable and "0" mean no demo among these rows; "yes" shows that the value need
// not be a number.
void TestStartAndGuide::demoWantedByTheVariable_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("unset") << QByteArray() << false;
    QTest::newRow("zero") << QByteArray("0") << false;
    QTest::newRow("one") << QByteArray("1") << true;
    QTest::newRow("yes") << QByteArray("yes") << true;
}

void TestStartAndGuide::demoWantedByTheVariable() {
    QFETCH(QByteArray, value);
    QFETCH(bool, wanted);
    // The value is passed in rather than set in the environment, so no other test is affected.
    QCOMPARE(DemoWanted(value), wanted);
}

void TestStartAndGuide::demoOpensAsTheUserWouldOpenIt() {
    WindowFixture w;
    TForm1& f = w.Make();
    // The files go to the fixture's temporary folder, and their paths are needed again below to
    // check the title, the log and the export.
    const StartFiles files = WriteDemoFiles(w.dir.path());
    f.OpenAtStart(files);
    // No box at all: the sound is in the module's form and the label file is whole.
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QVERIFY(f.Document().SoundLoaded());
    QVERIFY(f.Document().Modified());
    QVERIFY(TitleText(f).endsWith(QDir::toNativeSeparators(files.sound)));

    // The demo is made a second time for comparison, which works only as long as each call gives
    // the same samples and track ends.
    const sound::DemoSound demo = sound::MakeDemoSound();
    const auto texts = sound::DemoTrackTexts(demo);
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        // Fields count from 1 and the texts from 0, hence the n - 1.
        QCOMPARE(f.Controls().Edit(n)->text(),
                 QString::fromStdString(texts[static_cast<std::size_t>(n - 1)]));
    }
    // The sound's bytes are the demo's, from the start of the sound region on.
    const auto bytes = f.Document().Bytes();
    // The samples must start exactly at kSoundOffset. The bytes after the last sample are not
    // compared.
    QVERIFY(std::equal(demo.samples.begin(), demo.samples.end(), bytes.begin() + kSoundOffset));
    QVERIFY(f.Controls().Memo1->toPlainText().contains(QDir::toNativeSeparators(files.labels)));

    // The label file speaks the WAV's own time, its lead-in included: exported for that sound,
    // the fields give back the very file that was imported.
    const QString exported = w.dir.filePath("exported.txt");
    w.prompter.ExpectSave(text::kLabelFilter, exported, "txt");
    QTest::mouseClick(f.Controls().Strip->Controls().ExportLabels, Qt::LeftButton);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    QCOMPARE(FileBytes(exported), FileBytes(files.labels));
}

void TestStartAndGuide::demoIsOneUndoStepAfterTheImport() {
    WindowFixture w;
    TForm1& f = w.Make();
    const QString before = f.Controls().Edit(5)->text();
    f.OpenAtStart(WriteDemoFiles(w.dir.path()));
    // Makes sure that the demo changed field 5; otherwise the comparison after the undo would pass
    // without proving anything.
    QVERIFY(f.Controls().Edit(5)->text() != before);
    QVERIFY(f.Model().CanUndo());
    // One call must take back the whole label import; field 5 is looked at for all of them.
    f.Model().Undo();
    QCOMPARE(f.Controls().Edit(5)->text(), before);
    QVERIFY(f.Document().SoundLoaded()); // the label import is undone, the sound stays
}

void TestStartAndGuide::demoThatCannotBeWrittenLeavesNothing() {
    QTemporaryDir dir;
    const QString missing = dir.filePath("not-there");
    // The folder does not exist, so the very first file cannot be written.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, WriteDemoFiles(missing));
    QVERIFY(!QFile::exists(QDir(missing).filePath(text::kDemoSoundName)));
    // A folder where the label file should be: the sound goes again.
    QVERIFY(QDir(dir.path()).mkdir(text::kDemoLabelsName));
    try {
        WriteDemoFiles(dir.path());
        // QFAIL records the failure and returns without throwing, so the handler below cannot
        // swallow it.
        QFAIL("the demo was written although its label file could not be");
    } catch (const std::runtime_error& e) {
        // The message must name the folder and not the single file that failed.
        QCOMPARE(QString::fromStdString(e.what()),
                 text::kDemoNotWritten + QDir::toNativeSeparators(dir.path()));
    }
    // Both files or none: a sound left without its labels would be half a demo.
    QVERIFY(!QFile::exists(dir.filePath(text::kDemoSoundName)));
}

void TestStartAndGuide::laterChoicesAskTheUser() {
    WindowFixture w;
    TForm1& f = w.Make();
    f.OpenAtStart(WriteDemoFiles(w.dir.path()));
    QVERIFY(w.prompter.Clean());
    // The start's choices are spent: the next import asks, and a cancel changes nothing.
    w.prompter.ExpectOpen(text::kWaveFilter, std::nullopt);
    w.prompter.ExpectOpen(text::kLabelFilter, std::nullopt);
    const QString title = TitleText(f);
    f.Controls().OpenWave->click();
    f.Controls().Strip->Controls().ImportLabels->click();
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    // The title still names the demo sound, so the cancelled import did not clear it.
    QCOMPARE(TitleText(f), title);
}

// Crosses the two ways to the guide with a browser that starts and one that does not, as both ways
// must behave alike.
void TestStartAndGuide::guideWithoutBrowserShowsItsPlace_data() {
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("link, no browser") << false << false;
    QTest::newRow("F1, no browser") << false << true;
    QTest::newRow("link, browser") << true << false;
    QTest::newRow("F1, browser") << true << true;
}

void TestStartAndGuide::guideWithoutBrowserShowsItsPlace() {
    QFETCH(bool, browser);
    QFETCH(bool, byKey);
    WindowFixture w;
    QList<QUrl> asked;
    // Takes the place of the desktop's opener: it notes the address and returns whether a browser
    // took it. It refers to locals of this test, which stay alive as long as the window is used.
    w.openUrl = [&](const QUrl& url) {
        asked << url;
        return browser;
    };
    TForm1& f = w.Make();
    const QUrl guide(GuideUrl());
    if (!browser) {
        // The message is built from the guide's local path, so the expectation holds only for a
        // guide that is a file on the disk.
        QVERIFY(guide.isLocalFile());
        w.prompter.ExpectMessage(text::kNoBrowser + QDir::toNativeSeparators(guide.toLocalFile()));
    }
    byKey ? PressF1(f) : ClickGuideLink(f);
    // The address is asked for once in all four cases; a failed start must not lead to a second
    // try.
    QCOMPARE(asked, QList<QUrl>{guide});
    // With a browser no message was scripted, so a box shown anyway would fail here.
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

QTEST_MAIN(TestStartAndGuide)
#include "test_start_and_guide.moc"
