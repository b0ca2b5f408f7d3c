// The window against the module simulator over a real pseudo-terminal and the Qt SerialPort
// backend: build an image, program it, read it back, verify it, and find a corrupted byte.
#include "DocumentTestAccess.h"
#include "SimProcess.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include "ModuleLink.h"
#include "QtSerialPort.h"
#include "QtText.h"
#include "TrackSettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QToolButton>

using namespace oktu;
using namespace oktu::test;

class TestWindowSim : public QObject {
    Q_OBJECT
  private slots:
    void buildProgramReadVerify();
    void verifyFindsACorruptedByte();
    void refusedOpeningShowsTheFailedChecks();
    void programAfterALineWentDead();
    void abortDuringATrickledBlock_data();
    void abortDuringATrickledBlock();
};

void TestWindowSim::buildProgramReadVerify() {
    SimProcess sim;
    QVERIFY(sim.Start());
    WindowFixture w;
    w.ports = {{sim.Port(), "simulated module"}};
    TForm1& f = w.Make();

    // A sound of 20 s, the fields, a build.
    QByteArray sound(127 + 20 * 15625, '\0');
    for (int i = 0; i < sound.size(); ++i) {
        sound[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    QVERIFY(WriteFile(w.Path("engine.wav"), sound));
    w.prompter.ExpectOpen(text::kWaveFilter, w.Path("engine.wav"));
    f.OpenWaveClick();
    const QStringList tracks = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",    "9",  "10",  "11",
                                "12", "13", "14", "15", "16", "17", "18", "18.5", "19", "19.5"};
    for (int n = 1; n <= 21; ++n) {
        SetField(f, n, tracks[n - 1]);
    }
    w.prompter.ExpectSave(text::kSaveBinFilter, w.Path("built.bin"));
    f.BuildFileClick();
    QVERIFY(f.Document().ImageReady() && !f.Document().Modified());
    const QByteArray built = FileBytes(w.Path("built.bin"));
    QCOMPARE(built, Working(f));

    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kProgrammingSuccessful));
    QCOMPARE(f.Progress().Colour(), looks::kSuccess);
    QCOMPARE(sim.Flash(), built);
    QVERIFY(f.Log().Lines().contains(Q(text::kRtsUnavailable) + sim.PortPath()));

    w.prompter.ExpectSave(text::kSaveBinFilter, w.Path("read.bin"));
    f.Controls().ReadFlash->click();
    QVERIFY(w.WaitForTask());
    QCOMPARE(FileBytes(w.Path("read.bin")), built);
    QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kWaiting));

    f.Controls().VerifyFlashClick->click();
    QVERIFY(w.WaitForTask());
    QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kCheckingSuccessful));
    QCOMPARE(f.Progress().Colour(), looks::kSuccess);
    QCOMPARE(f.Log().Lines().last(), QString("Disconnected to:") + sim.PortPath());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestWindowSim::verifyFindsACorruptedByte() {
    QByteArray image(kImageSize, '\0');
    for (int i = 0; i < image.size(); ++i) {
        image[i] = static_cast<char>((i * 13) >> 3);
    }
    SimProcess sim;
    QVERIFY(sim.Start({"--corrupt", "0x2A5C3"}, image));
    WindowFixture w;
    w.ports = {{sim.Port(), ""}};
    TForm1& f = w.Make();
    std::copy(image.begin(), image.end(), reinterpret_cast<char*>(f.Document().Bytes().data()));
    DocumentTestAccess::SetImageReady(f.Document(), true);
    f.Controls().VerifyFlashClick->click();
    QVERIFY(w.WaitForTask());
    const QString caption = Q(text::kCheckingFailedAt) + "2A5C3";
    QCOMPARE(f.Controls().GroupBoxProgress->title(), caption);
    QVERIFY(f.Log().Lines().contains(caption));
    QCOMPARE(f.Progress().Colour(), looks::kFailure);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// Another port of this very process holds the terminal: the window's opening is refused, and
// the error box says who holds it under Qt's own reason.
void TestWindowSim::refusedOpeningShowsTheFailedChecks() {
    SimProcess sim;
    QVERIFY(sim.Start());
    QtSerialPort holder;
    holder.SetName(sim.Port());
    holder.Open();
    WindowFixture w;
    w.ports = {{sim.Port(), "simulated module"}};
    TForm1& f = w.Make();
    f.Controls().ReadFlash->click();
    QVERIFY(w.WaitForTask());

    QCOMPARE(w.prompter.shown.size(), 1);
    const ScriptedPrompter::Box& box = w.prompter.shown.front();
    QCOMPARE(box.kind, ScriptedPrompter::Kind::Error);
    const QStringList lines = box.text.split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith(Q(text::kCannotOpenPort) + " '" + sim.PortPath() + "': "),
             qPrintable(box.text));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QCOMPARE(lines[1], "FAIL holders: " + sim.PortPath() + " is in use by process " + pid +
                           " (test_window_sim). Fix: close that program, or end it (run: kill " +
                           pid + ")");
    QVERIFY(f.Controls().AbortButton->isHidden()); // the busy state is left
}

// The line goes dead mid-programming: the error box, then a Program through a fresh simulator
// succeeds in the same window.
void TestWindowSim::programAfterALineWentDead() {
    SimProcess dead;
    SimProcess fresh;
    QVERIFY(dead.Start({"--hangup-at", "page:100"}));
    QVERIFY(fresh.Start());
    WindowFixture w;
    w.ports = {{dead.Port(), ""}, {fresh.Port(), ""}};
    TForm1& f = w.Make();
    for (std::size_t i = 0; i < kImageSize; ++i) {
        f.Document().Bytes()[i] = static_cast<std::uint8_t>((i * 7) >> 2);
    }
    StoreChecksum(f.Document().Bytes(), ImageChecksum(f.Document().Bytes()));
    DocumentTestAccess::SetImageReady(f.Document(), true);
    const auto choose = [&f](const QString& port) {
        const QList<QListWidgetItem*> items =
            f.Controls().cmbPort->findItems(port, Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        f.Controls().cmbPort->setCurrentItem(items.first());
    };

    choose(dead.PortPath());
    w.prompter.ExpectError(Q(text::kCannotReadPort) + " '" + dead.PortPath() +
                           "': " + Q(text::kPortDeviceGone));
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    // Ended as every failure is, and the flash cut off halfway is named.
    const QStringList log = f.Log().Lines();
    QCOMPARE(log.mid(log.size() - 3),
             (QStringList{Q(text::kCannotReadPort) + " '" + dead.PortPath() +
                              "': " + Q(text::kPortDeviceGone),
                          Q(text::kFlashIncomplete), Q(text::kDisconnectedTo) + dead.PortPath()}));
    QCOMPARE(f.Progress().Colour(), looks::kFailure);
    QVERIFY(!f.Tasks().Running());

    choose(fresh.PortPath());
    f.Controls().ProgramFlash->click();
    QVERIFY(w.WaitForTask());
    QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kProgrammingSuccessful));
    QCOMPARE(f.Progress().Colour(), looks::kSuccess);
    QCOMPARE(fresh.Flash(), Working(f));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestWindowSim::abortDuringATrickledBlock_data() {
    QTest::addColumn<bool>("close");
    QTest::newRow("Abort, Yes") << false;
    QTest::newRow("closing the window, Yes") << true;
}

// A module that sends a block a byte each 0.9 s (each gap within the read limits) holds up
// neither Abort nor the window's closing: the read ends as an abort does, at once.
void TestWindowSim::abortDuringATrickledBlock() {
    QFETCH(bool, close);
    SimProcess sim;
    QVERIFY(sim.Start({"--trickle", "block:1:900", "--verbose"}));
    WindowFixture w;
    w.ports = {{sim.Port(), ""}};
    TForm1& f = w.Make();
    f.show();

    f.Controls().ReadFlash->click();
    // The task waits in the second block once the simulator trickles it.
    QVERIFY(
        QTest::qWaitFor([&sim] { return sim.Log().contains("fault: block:1 trickled"); }, 10000));
    QVERIFY(f.Tasks().Running());
    w.prompter.ExpectQuestion(text::kAbortQuestion, Answer::Yes);
    QElapsedTimer sinceYes;
    sinceYes.start();
    if (close) {
        f.close();
    } else {
        f.Controls().AbortButton->click();
    }
    QVERIFY(w.WaitForTask(10000));
    // The block alone would have taken minutes; the closing pulse is recorded, not waited.
    QVERIFY2(sinceYes.elapsed() < 1500, qPrintable(QString::number(sinceYes.elapsed())));

    const QStringList log = f.Log().Lines();
    QCOMPARE(log.last(), Q(text::kDisconnectedTo) + sim.PortPath());
    QCOMPARE(log[log.size() - 2], QString(text::kTaskAborted));
    QVERIFY(!log.contains(Q(text::kNoRespondLog)));
    QVERIFY(!log.contains(Q(text::kIncompleteBlock)));
    QCOMPARE(f.Controls().GroupBoxProgress->title(), Q(text::kWaiting));
    QCOMPARE(f.Progress().Colour(), looks::kRest);
    if (close) {
        QVERIFY(QTest::qWaitFor([&f] { return !f.isVisible(); }, 5000));
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

QTEST_MAIN(TestWindowSim)
#include "test_window_sim.moc"
