// The Drive panel in the window, driven with keys against a fake audio output: shown and taken
// away by its key, the throttle's keys by bands, the model heard through the strip's player
// with the playing track and the cursor on the strip, the stop, the gun, a course and a hand
// that calls it off, no output and no sound said so, the graded steps, and nothing left playing
// when the panel or the window goes.
#include "DocumentTestAccess.h"
#include "DrivePanel.h"
#include "FakeAudioOutput.h"
#include "FieldsModel.h"
#include "Playback.h"
#include "StatusLog.h"
#include "StripSound.h"
#include "TestFiles.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

using namespace oktu;
using namespace oktu::test;

Q_DECLARE_METATYPE(oktu::drive::SwitchRule)

namespace {

constexpr char kSilenceByte = static_cast<char>(drive::kSilenceByte);
// The parameters the fixture types: the ESC ready 2 s after power-on (31,250 samples), the stop
// half a second after it is asked, the cranking 64 ms (1,000 samples) after the start. (20 ms
// would be 19 in the image: a parameter's milliseconds are truncated from its single-precision
// value.)
constexpr std::int64_t kEscReady = 31250;
constexpr std::int64_t kStopDelay = 7812;
constexpr std::int64_t kCrankAfter = 1000;
// The strip's tracks, as its fixture's ends place them: field k ends at k seconds.
constexpr std::int64_t kSecond = kModuleRate;

void Press(const QKeySequence& keys) {
    QTest::keySequence(QApplication::focusWidget(), keys);
}

// A button's Alt key clicks it as a click shows: after the button has shown itself pressed.
void PressAlt(const QKeySequence& keys, QAbstractButton* button) {
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    Press(keys);
    if (!clicked.wait(2000)) {
        qWarning("%s did not click", qPrintable(keys.toString()));
    }
}

struct Drive : WindowFixture {
    FakeAudioOutput out;
    ~Drive() { form.reset(); } // the window may still be playing into `out`

    // The strip's sound imported, its ends and the parameters typed, the window shown.
    TForm1& Open(bool withSound = true) {
        audio = &out;
        TForm1& f = Make();
        if (withSound) {
            const QString path = Path("engine.wav");
            WriteFile(path, QByteArray(127, 'h') + StripSamples());
            prompter.ExpectOpen(text::kWaveFilter, path);
            f.OpenWaveClick();
            for (int k = 1; k <= 21; ++k) {
                SetField(f, k, kStripEnds[k - 1]);
            }
            SetField(f, 22, "2");
            SetField(f, 23, "0.5");
            SetField(f, 24, "0.064");
        }
        f.show();
        if (!QTest::qWaitForWindowActive(&f)) {
            qWarning("the window did not become active");
        }
        return f;
    }
    DrivePanel& Panel() { return form->Drive(); }
    const DriveControls& C() { return Panel().Controls(); }
    WaveformView* View() { return form->Controls().Strip->Controls().View; }
    // Samples of the sound region as the module holds them.
    QByteArray Sound(std::int64_t from, std::int64_t n) {
        return QByteArray(
            reinterpret_cast<const char*>(form->Document().Bytes().data() + 128 + from), n);
    }
    // Pulls n bytes in the pieces a device takes; fewer only when the source ran dry.
    QByteArray Pull(std::int64_t n) {
        QByteArray got;
        while (got.size() < n) {
            const QByteArray piece = out.Pull(std::min<std::int64_t>(4096, n - got.size()));
            if (piece.isEmpty()) {
                break;
            }
            got += piece;
        }
        return got;
    }
    // Pulls until the source is dry, at most `limit` bytes.
    QByteArray PullToEnd(std::int64_t limit = 40 * kSecond) {
        QByteArray got = Pull(limit);
        out.Pull(1); // the dry answer, which a device sees as the end
        return got;
    }
    // Whether the panel lets go: nothing plays, no output is held, the strip marks nothing.
    bool LetGo() {
        return QTest::qWaitFor([this] {
            return Panel().Live() == nullptr && !out.Running() &&
                   !form->Controls().Strip->Player().Playing() && View()->PlayingTrack() == 0 &&
                   View()->PlayCursor() < 0;
        });
    }
};

} // namespace

class TestDrivePanel : public QObject {
    Q_OBJECT
  private slots:
    void keyShowsThePanelAndTakesItAway();
    void throttleKeysMoveByBands_data();
    void throttleKeysMoveByBands();
    void startIsHeardAndTheStripFollows();
    void stopPlaysTheStopTrackAndEnds();
    void gunWithTheEngineOffPlaysOnceAndEnds();
    void escAndHidingSilence();
    void closingTheWindowWhilePlayingLetsGo();
    void courseMovesTheThrottleUntilAHandTakesIt();
    void theLogMakesRoomForThePanel();
    void noOutputSaysSo_data();
    void noOutputSaysSo();
    void nothingToPlaySaysWhy();
    void stepsAreGradedAsTheFieldsStand();
    void switchRuleFromTheList_data();
    void switchRuleFromTheList();
};

void TestDrivePanel::keyShowsThePanelAndTakesItAway() {
    Drive d;
    TForm1& f = d.Open();
    QVERIFY(d.Panel().isHidden());
    QCOMPARE(d.C().DriveButton->text(), QString(text::kDrive));
    f.Controls().Edit(1)->setFocus();
    f.Controls().Edit(1)->setCursorPosition(0);
    QTRY_COMPARE(QApplication::focusWidget(), f.Controls().Edit(1));
    Press(QKeySequence("Ctrl+D"));
    QVERIFY(d.Panel().isVisible());
    QVERIFY(d.C().DriveButton->isChecked());
    QCOMPARE(QApplication::focusWidget(), d.C().Throttle);
    QCOMPARE(f.Controls().Edit(1)->text(), kStripEnds[0]); // the key typed nothing
    // Beside the control block, within its height; the two side by side fit a 1366 screen.
    const QRect panel = d.Panel().geometry();
    QVERIFY(panel.left() >= kControlsWidth);
    QVERIFY(panel.right() < kControlsWidth + kDrivePanelWidth);
    QVERIFY(panel.bottom() < kControlsHeight);
    QVERIFY(kControlsWidth + kDrivePanelWidth <= 1366 - 20);
    for (const QWidget* w : d.Panel().findChildren<QWidget*>()) {
        QVERIFY2(QRect(QPoint(), panel.size()).contains(w->geometry()),
                 qPrintable(w->objectName()));
    }
    // Tab goes through the panel's own controls.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.C().SwitchRule);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // the crossfade is off
    QCOMPARE(QApplication::focusWidget(), d.C().Steps);

    // The key again, from inside: the panel goes, the focus goes back where it was.
    Press(QKeySequence("Ctrl+D"));
    QVERIFY(d.Panel().isHidden());
    QVERIFY(!d.C().DriveButton->isChecked());
    QCOMPARE(QApplication::focusWidget(), f.Controls().Edit(1));
    // The strip's button shows and hides it as well.
    d.C().DriveButton->click();
    QVERIFY(d.Panel().isVisible());
    d.C().DriveButton->click();
    QVERIFY(d.Panel().isHidden());
    QVERIFY2(d.prompter.Clean(), qPrintable(d.prompter.Problems()));
}

void TestDrivePanel::throttleKeysMoveByBands_data() {
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("shown");
    using K = QList<int>;
    // A band is 6.25 %: the keys put the throttle on a band's lowest whole percent.
    QTest::newRow("up") << K{Qt::Key_Up} << 7 << "7 %: Track 3";
    QTest::newRow("up twice") << K{Qt::Key_Up, Qt::Key_Up} << 13 << "13 %: Track 4";
    QTest::newRow("page up") << K{Qt::Key_PageUp} << 25 << "25 %: Track 6";
    QTest::newRow("page up four times")
        << K{Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp} << 94
        << "94 %: Track 17";
    QTest::newRow("end") << K{Qt::Key_End} << 100 << "100 %: Track 17";
    QTest::newRow("end, down") << K{Qt::Key_End, Qt::Key_Down} << 88 << "88 %: Track 16";
    QTest::newRow("end, page down") << K{Qt::Key_End, Qt::Key_PageDown} << 69 << "69 %: Track 13";
    QTest::newRow("down at idle") << K{Qt::Key_Down} << 0 << "0 %: Track 2";
    QTest::newRow("page up, home") << K{Qt::Key_PageUp, Qt::Key_Home} << 0 << "0 %: Track 2";
}

void TestDrivePanel::throttleKeysMoveByBands() {
    QFETCH(QList<int>, keys);
    QFETCH(int, percent);
    QFETCH(QString, shown);
    Drive d;
    d.Open();
    d.Panel().KeyPressed();
    for (const int key : keys) {
        QTest::keyClick(d.C().Throttle, static_cast<Qt::Key>(key));
    }
    QCOMPARE(d.C().Throttle->value(), percent);
    QCOMPARE(d.C().ThrottleValue->text(), shown);
    QCOMPARE(d.out.starts, 0); // moving the throttle starts nothing
}

void TestDrivePanel::startIsHeardAndTheStripFollows() {
    Drive d;
    d.Open();
    d.Panel().KeyPressed();
    QTest::keyClick(d.C().Throttle, Qt::Key_Up); // 7 %: track 3, once the ESC is ready
    QVERIFY(d.C().StartButton->toolTip().contains("Alt+S"));
    PressAlt(QKeySequence("Alt+S"), d.C().StartButton);
    QCOMPARE(d.out.starts, 1);
    QVERIFY(d.Panel().Live() != nullptr);

    // The cranking filter's silence, then the cranking, played from the sound's own bytes.
    const QByteArray first = d.Pull(kCrankAfter + 2000);
    QCOMPARE(first, QByteArray(kCrankAfter, kSilenceByte) + d.Sound(0, 2000));
    QTRY_COMPARE(d.View()->PlayingTrack(), 1);
    QCOMPARE(d.View()->PlayCursor(), 1999.0); // the last sample heard
    QVERIFY(d.C().State->text().startsWith(QString(text::kHeard).arg("Cranking")));

    // Then idle in a loop, until the ESC is ready and the loop's end hands over to track 3.
    const std::int64_t idleFrom = kCrankAfter + kSecond;
    const std::int64_t loopEnd = idleFrom + kSecond; // after the ESC: 2 s
    QVERIFY(loopEnd > kEscReady);
    const QByteArray rest = d.Pull(loopEnd + 1000 - first.size());
    QCOMPARE(rest.left(kSecond - 2000), d.Sound(2000, kSecond - 2000));
    QCOMPARE(rest.mid(kSecond - 2000, kSecond), d.Sound(kSecond, kSecond));
    QCOMPARE(rest.right(1000), d.Sound(2 * kSecond, 1000));
    QTRY_COMPARE(d.View()->PlayingTrack(), 3);
    QCOMPARE(d.View()->PlayCursor(), 2.0 * kSecond + 999);
    QTRY_VERIFY(d.C().LastSwitch->text().startsWith("Last switch: Track 2 to Track 3: "));
    QCOMPARE(d.C().State->text(), QString(text::kHeard).arg("Track 3"));
    QVERIFY2(d.prompter.Clean(), qPrintable(d.prompter.Problems()));
}

void TestDrivePanel::stopPlaysTheStopTrackAndEnds() {
    Drive d;
    d.Open();
    d.Panel().KeyPressed();
    d.Panel().StartClick();
    const QByteArray running = d.Pull(kCrankAfter + kSecond + 100);
    PressAlt(QKeySequence("Alt+O"), d.C().StopButton);
    const QByteArray rest = d.PullToEnd();
    // Idle to its loop's end after the delay, then the stop track once, then silence.
    const std::int64_t asked = running.size();
    const std::int64_t idleFrom = kCrankAfter + kSecond;
    const std::int64_t due = asked + kStopDelay;
    const std::int64_t stopFrom = idleFrom + ((due - idleFrom) / kSecond + 1) * kSecond;
    const QByteArray all = running + rest;
    QCOMPARE(all.mid(stopFrom, kSecond), d.Sound(17 * kSecond, kSecond));
    const QByteArray after = all.mid(stopFrom + kSecond);
    QCOMPARE(after, QByteArray(after.size(), kSilenceByte));
    QVERIFY(after.size() < 4096); // it ended with the piece that fell silent
    QVERIFY(d.LetGo());
    QCOMPARE(d.out.stops, 1);
    QCOMPARE(d.C().State->text(), QString(text::kEngineOff));
}

void TestDrivePanel::gunWithTheEngineOffPlaysOnceAndEnds() {
    Drive d;
    d.Open();
    d.Panel().KeyPressed();
    PressAlt(QKeySequence("Alt+G"), d.C().GunButton);
    const QByteArray heard = d.PullToEnd();
    const std::int64_t shoot = SampleOf("18.5");
    const std::int64_t end = SampleOf("19.5");
    QCOMPARE(heard.left(end - shoot), d.Sound(shoot, end - shoot));
    QCOMPARE(heard.mid(end - shoot), QByteArray(heard.size() - (end - shoot), kSilenceByte));
    QVERIFY(d.LetGo());
}

void TestDrivePanel::escAndHidingSilence() {
    Drive d;
    d.Open();
    d.Panel().KeyPressed();
    d.Panel().StartClick();
    d.Pull(5000);
    QTRY_COMPARE(d.View()->PlayingTrack(), 1);
    QTest::keyClick(d.C().Throttle, Qt::Key_Escape);
    QVERIFY(d.LetGo());
    QCOMPARE(d.out.stops, 1);
    QCOMPARE(d.C().State->text(), QString(text::kEngineOff));
    QVERIFY(d.Panel().isVisible()); // Esc silences; the panel stays

    // Hidden while playing: silent too. Each start is a new power-on.
    d.Panel().StartClick();
    QCOMPARE(d.out.starts, 2);
    QCOMPARE(d.Pull(kCrankAfter), QByteArray(kCrankAfter, kSilenceByte));
    d.C().DriveButton->click();
    QVERIFY(d.Panel().isHidden());
    QVERIFY(d.LetGo());
    QCOMPARE(d.out.stops, 2);
    // One output for the strip and the panel: the strip's key stops the panel's sound, a
    // track played takes the output, and the panel's start takes it back.
    d.Panel().KeyPressed();
    d.Panel().StartClick();
    QVERIFY(d.Panel().Live() != nullptr);
    WaveformStrip& strip = *d.form->Controls().Strip;
    strip.TogglePlayOf(5);
    QVERIFY(d.LetGo());
    strip.TogglePlayOf(5);
    QCOMPARE(d.out.starts, 4);
    QVERIFY(strip.Player().Loops());
    QCOMPARE(d.Panel().Live(), nullptr);
    QCOMPARE(d.View()->PlayingTrack(), 0);
    d.Panel().StartClick();
    QCOMPARE(d.out.starts, 5);
    QVERIFY(d.Panel().Live() != nullptr);
    QVERIFY(!strip.Player().Loops());
}

void TestDrivePanel::closingTheWindowWhilePlayingLetsGo() {
    Drive d;
    TForm1& f = d.Open();
    d.Panel().KeyPressed();
    d.Panel().CourseClick();
    d.Pull(3 * kSecond);
    QVERIFY(d.Panel().Live() != nullptr);
    DocumentTestAccess::SetModified(f.Document(), false); // no question about saving
    QVERIFY(f.close());
    QVERIFY(d.LetGo());
    QCOMPARE(d.out.stops, 1);
    QVERIFY2(d.prompter.Clean(), qPrintable(d.prompter.Problems()));
}

void TestDrivePanel::courseMovesTheThrottleUntilAHandTakesIt() {
    Drive d;
    d.Open();
    d.Panel().KeyPressed();
    PressAlt(QKeySequence("Alt+C"), d.C().CourseButton);
    QCOMPARE(d.out.starts, 1);
    // Ready after the ESC's wait (2 s), idle a second, then halfway up the first ramp.
    const std::int64_t half =
        kEscReady + static_cast<std::int64_t>(
                        (drive::kCourseIdleSeconds + drive::kCourseRampSeconds / 2) * kModuleRate);
    d.Pull(half);
    QTRY_VERIFY(d.C().Throttle->value() >= 45 && d.C().Throttle->value() <= 55);
    QTRY_VERIFY(d.C().State->text().contains("on the course"));
    QVERIFY(d.Panel().Live()->PlanThrottleAt(half).has_value());

    // A hand on the throttle: the course is off, the throttle stays where the hand put it.
    QTest::keyClick(d.C().Throttle, Qt::Key_Home);
    QVERIFY(!d.Panel().Live()->PlanThrottleAt(half).has_value());
    d.Pull(2 * kSecond);
    QTest::qWait(100);
    QCOMPARE(d.C().Throttle->value(), 0);
    QVERIFY(!d.C().State->text().contains("on the course"));
    QVERIFY(d.Panel().Live() != nullptr); // the engine runs on, at idle
}

// On a wide window the log takes the room right of the control block, but not the panel's
// place at the right end: none of its lines hides behind the panel, and it widens again when
// the panel goes.
void TestDrivePanel::theLogMakesRoomForThePanel() {
    Drive d;
    TForm1& f = d.Open();
    f.resize(kControlsWidth + kDrivePanelWidth + 300, f.height());
    const QWidget* log = f.Controls().Memo1;
    QTRY_VERIFY(log->geometry().right() > kControlsWidth + kDrivePanelWidth);
    const int wide = log->width();
    d.C().DriveButton->click();
    QVERIFY(d.Panel().isVisible());
    QTRY_VERIFY(log->geometry().right() < d.Panel().geometry().left());
    QCOMPARE(log->width(), wide - kDrivePanelWidth); // the rest is still the log's
    QVERIFY(d.Panel().geometry().right() < f.Controls().ControlArea->width());
    d.C().DriveButton->click();
    QVERIFY(d.Panel().isHidden());
    QTRY_COMPARE(log->width(), wide);
}

void TestDrivePanel::noOutputSaysSo_data() {
    QTest::addColumn<bool>("noDevice");
    QTest::newRow("no device") << true;
    QTest::newRow("the device refuses to start") << false;
}

void TestDrivePanel::noOutputSaysSo() {
    QFETCH(bool, noDevice);
    Drive d;
    TForm1& f = d.Open();
    d.out.available = !noDevice;
    d.out.failStart = !noDevice;
    d.Panel().KeyPressed();
    PressAlt(QKeySequence("Alt+S"), d.C().StartButton);
    QCOMPARE(d.C().Message->text(), QString(text::kNoSoundOutput));
    QCOMPARE(f.Log().Lines().last(), QString(text::kNoSoundOutput));
    QVERIFY(d.LetGo());
    // Once there is an output, it plays, and the message goes.
    d.out.available = true;
    d.out.failStart = false;
    PressAlt(QKeySequence("Alt+S"), d.C().StartButton);
    QVERIFY(d.Panel().Live() != nullptr);
    QVERIFY(d.C().Message->text().isEmpty());
}

void TestDrivePanel::nothingToPlaySaysWhy() {
    {
        Drive d;
        d.Open(false);
        d.Panel().KeyPressed();
        d.Panel().StartClick();
        QCOMPARE(d.C().Message->text(), QString(text::kNoSoundToDrive));
        QCOMPARE(d.out.starts, 0);
        QCOMPARE(d.C().Steps->count(), 0);
    }
    Drive d;
    TForm1& f = d.Open();
    SetField(f, 5, "5,1");
    d.Panel().KeyPressed();
    d.Panel().GunClick();
    QCOMPARE(d.C().Message->text(),
             QString(text::kDriveFieldProblem)
                 .arg(FieldName(5), Q(text::kConversionError).replace("%s", "5,1")));
    QCOMPARE(d.out.starts, 0);
    QCOMPARE(d.C().Steps->count(), 0);
    // Ends out of order: the model's reason.
    SetField(f, 5, "3.5");
    d.Panel().StartClick();
    QVERIFY2(d.C().Message->text().startsWith("the track table cannot be played: "),
             qPrintable(d.C().Message->text()));
    QCOMPARE(d.out.starts, 0);
}

void TestDrivePanel::stepsAreGradedAsTheFieldsStand() {
    Drive d;
    TForm1& f = d.Open();
    d.Panel().KeyPressed();
    QCOMPARE(d.C().StepsHeading->text(), QString(text::kStepsHeading));
    QCOMPARE(d.C().Steps->count(), 16);
    QVERIFY(d.C().Steps->item(0)->text().startsWith("Track 3 to Track 2: "));
    QVERIFY(d.C().Steps->item(14)->text().startsWith("Track 17 to Track 16: "));
    QVERIFY(d.C().Steps->item(15)->text().startsWith("Track 2 to Stop: "));
    // Track 3 ending elsewhere in the square wave's period: the step from it is graded anew.
    const QString before = d.C().Steps->item(0)->text();
    SetField(f, 3, "3.0032");
    QTRY_VERIFY(d.C().Steps->item(0)->text() != before);
    QVERIFY2(d.C().Steps->item(0)->text().startsWith("Track 3 to Track 2: "),
             qPrintable(d.C().Steps->item(0)->text()));
    // Hidden, the panel waits to grade until it shows again.
    d.Panel().SetShown(false);
    SetField(f, 3, "3");
    QTest::qWait(300);
    QVERIFY(d.C().Steps->item(0)->text() != before);
    d.Panel().SetShown(true);
    QCOMPARE(d.C().Steps->item(0)->text(), before);
}

void TestDrivePanel::switchRuleFromTheList_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("ms");
    QTest::addColumn<drive::SwitchRule>("rule");
    QTest::addColumn<bool>("fadeShown");
    QTest::newRow("at the loop's end") << 0 << 20 << drive::SwitchRule{} << false;
    QTest::newRow("at once") << 1 << 20 << drive::SwitchRule{drive::SwitchKind::AtOnce, 0} << false;
    QTest::newRow("crossfade 20 ms")
        << 2 << 20 << drive::SwitchRule{drive::SwitchKind::Crossfade, 312} << true;
    QTest::newRow("crossfade 1 ms")
        << 2 << 1 << drive::SwitchRule{drive::SwitchKind::Crossfade, 15} << true;
}

void TestDrivePanel::switchRuleFromTheList() {
    QFETCH(int, index);
    QFETCH(int, ms);
    QFETCH(drive::SwitchRule, rule);
    QFETCH(bool, fadeShown);
    Drive d;
    d.Open();
    d.Panel().KeyPressed();
    QCOMPARE(d.C().SwitchRule->count(), 3);
    QCOMPARE(d.C().SwitchRule->itemText(0), QString(text::kAtLoopEnd));
    QCOMPARE(d.C().SwitchRule->itemText(1), QString(text::kAtOnce));
    QCOMPARE(d.C().SwitchRule->itemText(2), QString(text::kCrossfadeOf));
    d.C().SwitchRule->setCurrentIndex(index);
    d.C().CrossfadeMs->setValue(ms);
    QCOMPARE(d.Panel().Rule(), rule);
    QCOMPARE(d.C().CrossfadeMs->isEnabled(), fadeShown);
}

QTEST_MAIN(TestDrivePanel)
#include "test_drive_panel.moc"
