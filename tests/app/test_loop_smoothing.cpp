// Loop seams in the window: the grade marks on the strip for seams whose quality is known by
// construction, "Smooth loops" as one undoable edit with its log lines, "Smooth this loop" from a
// marker's menu, tracks left with their reason, and the range box.
#include "LoopSeams.h"
#include "LoopSmoothing.h"
#include "TestFiles.h"
#include "TimeText.h"
#include "TrackSettings.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QMenu>
#include <QSpinBox>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <numbers>

using namespace oktu;
using namespace oktu::test;

namespace {

constexpr int kPeriod = 100;               // samples of the sound's one tone
constexpr int kSamples = 20 * kModuleRate; // 20 s
// Field k ends at k seconds up to the stop: 15,625 samples, 156.25 periods, a quarter period
// off a seamless loop in every running track.
const QStringList kEnds = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",    "9",  "10",  "11",
                           "12", "13", "14", "15", "16", "17", "18", "18.5", "19", "19.5"};

QByteArray Tone() {
    QByteArray s(kSamples, '\0');
    for (int i = 0; i < kSamples; ++i) {
        const double v = 128.0 + 100.0 * std::sin(2 * std::numbers::pi * i / kPeriod);
        s[i] = static_cast<char>(static_cast<std::uint8_t>(std::lround(v)));
    }
    return s;
}

// A sound far shorter than any running track.
const std::array<std::uint8_t, 100> kShortSound{};

QString TextFor(std::int64_t sample) {
    return QString::fromStdString(TimeTextForSample(sample).value());
}

struct Seams : WindowFixture {
    ~Seams() { form.reset(); }

    TForm1& Open() {
        TForm1& f = Make();
        const QString sound = Path("engine.wav");
        WriteFile(sound, QByteArray(127, 'h') + Tone()); // a raw import skips 127 bytes
        prompter.ExpectOpen(text::kWaveFilter, sound);
        f.OpenWaveClick();
        for (int k = 1; k <= 21; ++k) {
            SetField(f, k, kEnds[k - 1]);
        }
        f.Undo().Restart(); // the typed ends are where the tests start from
        f.resize(1100, 800);
        f.show();
        if (!QTest::qWaitForWindowExposed(&f)) {
            qWarning("the window did not show");
        }
        return f;
    }
    WaveformView* View() { return form->Strip->View; }
    QStringList Texts() const {
        QStringList t;
        for (int k = 1; k <= 21; ++k) {
            t << form->Edit(k)->text();
        }
        return t;
    }
    double Measure(std::int64_t start, std::int64_t end) {
        return sound::SeamMeasure(View()->Sound(), static_cast<std::size_t>(start),
                                  static_cast<std::size_t>(end));
    }
};

QString GradeOf(double m) {
    return QString::fromUtf8(sound::GradeName(sound::GradeSeam(m)));
}

// The log line of a track that moved from [start0, end0) to where its fields now put it.
QString MovedLine(Seams& s, int track, const QStringList& typed, std::int64_t start0,
                  std::int64_t end0) {
    WaveformView* v = s.View();
    const double before = s.Measure(start0, end0);
    const double after = s.Measure(*v->Marker(track - 1), *v->Marker(track));
    return QString(text::kSeamMoved)
        .arg(track)
        .arg(typed[track - 2], typed[track - 1], s.form->Edit(track - 1)->text(),
             s.form->Edit(track)->text(), GradeOf(before), QString::number(before, 'f', 3),
             GradeOf(after), QString::number(after, 'f', 3));
}

} // namespace

class TestLoopSmoothing : public QObject {
    Q_OBJECT
  private slots:
    void marksShowTheGrades_data();
    void marksShowTheGrades();
    void marksFollowTheFields();
    void smoothLoopsIsOneUndoableStep();
    void smoothThisLoopMovesOnlyItsEnds();
    void unmeasuredTracksStayAndSayWhy_data();
    void unmeasuredTracksStayAndSayWhy();
    void rangeZeroMovesNothing();
    void rangeIsRemembered();
};

// Track 5 is given a length of whole periods plus a slip: none is seamless; where this track
// loops, a twelfth of a period steps where the wave is steep and clicks plainly, while half a
// period meets the wave at its crossing and only bends it.
void TestLoopSmoothing::marksShowTheGrades_data() {
    QTest::addColumn<int>("slip");
    QTest::addColumn<int>("grade");
    QTest::newRow("whole periods") << 0 << static_cast<int>(sound::SeamGrade::Good);
    QTest::newRow("a twelfth of a period") << 8 << static_cast<int>(sound::SeamGrade::Bad);
    QTest::newRow("a quarter period") << 25 << static_cast<int>(sound::SeamGrade::Bad);
    QTest::newRow("half a period") << 50 << static_cast<int>(sound::SeamGrade::Audible);
}

void TestLoopSmoothing::marksShowTheGrades() {
    QFETCH(int, slip);
    QFETCH(int, grade);
    Seams s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    const std::int64_t start = *v->Marker(4);
    SetField(f, 5, TextFor(start + 150 * kPeriod + slip));
    const auto seam = v->SeamOf(5);
    QVERIFY(seam.has_value());
    QCOMPARE(static_cast<int>(sound::GradeSeam(*seam)), grade);

    // The mark by the end marker, in the grade's colour, and the measure in its tooltip.
    const QRect mark = v->SeamMarkRect(5);
    QVERIFY(!mark.isEmpty());
    QVERIFY(mark.right() < v->XOf(static_cast<double>(*v->Marker(5))));
    QVERIFY(mark.left() > v->XOf(static_cast<double>(start)));
    const QImage shot = v->grab().toImage();
    QCOMPARE(shot.pixelColor(mark.center()), SeamColour(static_cast<sound::SeamGrade>(grade)));
    QHelpEvent tip(QEvent::ToolTip, mark.center(), v->mapToGlobal(mark.center()));
    QApplication::sendEvent(v, &tip);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(
        QToolTip::text(),
        QString(text::kSeamTip).arg(5).arg(GradeOf(*seam)).arg(QString::number(*seam, 'f', 3)));
    QToolTip::hideText();
    // Every other running track is a quarter period off.
    for (int k = 2; k <= 17; ++k) {
        if (k != 5 && k != 6) {
            QCOMPARE(sound::GradeSeam(v->SeamOf(k).value()), sound::SeamGrade::Bad);
        }
    }
    QVERIFY(!v->SeamOf(1) && !v->SeamOf(18)); // the cranking and the stop do not loop
}

void TestLoopSmoothing::marksFollowTheFields() {
    Seams s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    SetField(f, 8, TextFor(*v->Marker(7) + 156 * kPeriod));
    QCOMPARE(sound::GradeSeam(v->SeamOf(8).value()), sound::SeamGrade::Good);
    // A text that is not a time takes the marker and the marks of both its tracks away.
    SetField(f, 8, "eight");
    QVERIFY(!v->SeamOf(8) && !v->SeamOf(9));
    QVERIFY(v->SeamMarkRect(8).isEmpty());
    SetField(f, 8, "8");
    QCOMPARE(sound::GradeSeam(v->SeamOf(8).value()), sound::SeamGrade::Bad);
    // A track shorter than the seam window has no mark.
    SetField(f, 9, TextFor(*v->Marker(8) + 10));
    QVERIFY(!v->SeamOf(9));
    // Another sound: every seam measured again.
    f.Document().Reset();
    QVERIFY(!v->SeamOf(2));
    s.prompter.Clean();
}

void TestLoopSmoothing::smoothLoopsIsOneUndoableStep() {
    Seams s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    const QStringList typed = s.Texts();
    std::array<std::int64_t, 18> before{};
    for (int k = 1; k <= 18; ++k) {
        before[static_cast<std::size_t>(k - 1)] = *v->Marker(k);
    }
    QCOMPARE(f.Strip->SmoothLoops->text(), QString(text::kSmoothLoops));
    QCOMPARE(f.Strip->LoopRange->value(), kLoopRangeDefaultMs);
    f.Document().SetModified(false);
    QTest::keySequence(&f, Keys(WindowCommand::SmoothLoops).first());

    // Every running track now loops without a click; every end stayed
    // within 20 ms of its place and in order; the stop's end and the gun track did not move.
    const std::int64_t reach = 312;
    for (int k = 2; k <= 17; ++k) {
        QCOMPARE(sound::GradeSeam(v->SeamOf(k).value()), sound::SeamGrade::Good);
    }
    for (int k = 1; k <= 17; ++k) {
        const std::int64_t moved = *v->Marker(k) - before[static_cast<std::size_t>(k - 1)];
        QVERIFY(std::abs(moved) <= reach);
        // A moved end gets the text a marker dropped on that sample gets; the others keep theirs.
        QCOMPARE(f.Edit(k)->text(), moved != 0 ? TextFor(*v->Marker(k)) : typed[k - 1]);
    }
    for (int k = 18; k <= 21; ++k) {
        QCOMPARE(f.Edit(k)->text(), typed[k - 1]);
    }
    QVERIFY(f.Document().Modified()); // the fields' reactions ran

    // One line per moved track, after the duration summary that the reactions wrote.
    const QStringList& log = f.Log().Lines();
    for (int k = 2; k <= 17; ++k) {
        const QString line = MovedLine(s, k, typed, before[static_cast<std::size_t>(k - 2)],
                                       before[static_cast<std::size_t>(k - 1)]);
        const bool moved = *v->Marker(k - 1) != before[static_cast<std::size_t>(k - 2)] ||
                           *v->Marker(k) != before[static_cast<std::size_t>(k - 1)];
        QCOMPARE(log.contains(line), moved);
    }
    // indexOf takes whole lines.
    const qsizetype summary = log.indexOf(QRegularExpression("Track \\t# 17 .*"));
    QVERIFY(summary >= 0);
    QVERIFY(log.indexOf(QRegularExpression("Track \\d+: from .*")) > summary);

    // One undo brings every end back, one redo the smoothed ends again.
    const QStringList smoothed = s.Texts();
    QVERIFY(smoothed != typed);
    QTest::keySequence(&f, Keys(WindowCommand::Undo).first());
    QCOMPARE(s.Texts(), typed);
    QCOMPARE(sound::GradeSeam(v->SeamOf(9).value()), sound::SeamGrade::Bad);
    QVERIFY(!f.Undo().CanUndo());
    QTest::keySequence(&f, Keys(WindowCommand::Redo).first());
    QCOMPARE(s.Texts(), smoothed);
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

void TestLoopSmoothing::smoothThisLoopMovesOnlyItsEnds() {
    Seams s;
    TForm1& f = s.Open();
    WaveformView* v = s.View();
    // Tracks 5 to 7 are each off whole periods, together they are not: moving the ends of 5 and 6
    // alone can make all three seamless.
    SetField(f, 7, TextFor(*v->Marker(7) + 25));
    QCOMPARE((*v->Marker(7) - *v->Marker(4)) % kPeriod, 0);
    const QStringList typed = s.Texts();
    const std::int64_t start = *v->Marker(5);
    const std::int64_t end = *v->Marker(6);
    std::array<double, 3> before{};
    for (int k = 5; k <= 7; ++k) {
        before[static_cast<std::size_t>(k - 5)] = *v->SeamOf(k);
        QVERIFY(sound::GradeSeam(*v->SeamOf(k)) != sound::SeamGrade::Good);
    }

    // Away from a marker the menu holds Undo and Redo only.
    const QPoint between(static_cast<int>(v->XOf(static_cast<double>(start + 4000))), 40);
    std::unique_ptr<QMenu> plain(f.Smoother().ContextMenu(between, v->actions(), [](int) {}));
    QVERIFY(plain->findChild<QAction*>("SmoothThisLoop") == nullptr);
    QCOMPARE(plain->actions().size(), v->actions().size());

    const QPoint at(static_cast<int>(std::lround(v->XOf(static_cast<double>(end)))), 40);
    std::unique_ptr<QMenu> menu(f.Smoother().ContextMenu(
        at, v->actions(), [&f](int track) { f.Smoother().Smooth(kLoopRangeDefaultMs, track); }));
    QAction* smooth = menu->findChild<QAction*>("SmoothThisLoop");
    QVERIFY(smooth != nullptr);
    QCOMPARE(smooth->text(), QString(text::kSmoothThisLoop));
    QVERIFY(menu->actions().contains(f.Keys().Action(WindowCommand::Undo)));
    smooth->trigger();

    for (int k = 5; k <= 7; ++k) {
        QCOMPARE(sound::GradeSeam(v->SeamOf(k).value()), sound::SeamGrade::Good);
    }
    for (int k = 1; k <= 21; ++k) {
        if (k != 5 && k != 6) {
            QCOMPARE(f.Edit(k)->text(), typed[k - 1]);
        }
    }
    // Its neighbours share the moved ends; their lines tell how their seams went too.
    const QStringList& log = f.Log().Lines();
    QVERIFY(log.contains(MovedLine(s, 5, typed, *v->Marker(4), start)));
    QVERIFY(log.contains(MovedLine(s, 6, typed, start, end)));
    QVERIFY(log.contains(MovedLine(s, 7, typed, end, *v->Marker(7))));
    QCOMPARE(log.filter(QRegularExpression("^Track \\d+: from ")).size(), 3);
    QTest::keySequence(&f, Keys(WindowCommand::Undo).first());
    QCOMPARE(s.Texts(), typed);
    QVERIFY2(s.prompter.Clean(), qPrintable(s.prompter.Problems()));
}

// A field that is not a time, a track too short to measure, ends beyond the sound: the tracks
// beside them keep their ends and the log says why; the others are still smoothed.
void TestLoopSmoothing::unmeasuredTracksStayAndSayWhy_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("kept"); // fields that must keep their texts
    QTest::addColumn<QStringList>("reasons");
    const QString notATime = QString::fromUtf8(ConversionError("x7").what());
    QTest::newRow("not a number")
        << 7 << "x7" << QList<int>{6, 7, 8}
        << QStringList{QString(text::kSeamFieldProblem).arg(7).arg(notATime).arg(7),
                       QString(text::kSeamFieldProblem).arg(8).arg(notATime).arg(7)};
    QTest::newRow("too short") << 7 << "6.001" << QList<int>{6, 7}
                               << QStringList{"track 7: 0.960 ms long, shorter than the seam "
                                              "window of 2.048 ms"};
    QTest::newRow("beyond the sound")
        << 17 << "25" << QList<int>{16, 17}
        << QStringList{"track 17: from 16.000000 s to 25.000000 s lies outside the sound, which is "
                       "20.000000 s long"};
}

void TestLoopSmoothing::unmeasuredTracksStayAndSayWhy() {
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QList<int>, kept);
    QFETCH(QStringList, reasons);
    Seams s;
    TForm1& f = s.Open();
    f.CheckBox1->setChecked(false); // no warnings about the lengths typed here
    f.Fields().PlaceFieldText(field, text);
    const QStringList typed = s.Texts();
    f.Strip->SmoothLoops->click();
    for (const int k : kept) {
        QCOMPARE(f.Edit(k)->text(), typed[k - 1]);
    }
    for (const QString& reason : reasons) {
        QVERIFY2(f.Log().Lines().contains(reason), qPrintable(f.Log().Lines().join('\n')));
    }
    QCOMPARE(sound::GradeSeam(s.View()->SeamOf(3).value()), sound::SeamGrade::Good);
    QVERIFY(f.Edit(2)->text() != typed[1] || f.Edit(3)->text() != typed[2]);
}

void TestLoopSmoothing::rangeZeroMovesNothing() {
    Seams s;
    TForm1& f = s.Open();
    const QStringList typed = s.Texts();
    f.Undo().EndStep();
    const int steps = f.Undo().Stack().count();
    f.Strip->LoopRange->setValue(0);
    f.Strip->SmoothLoops->click();
    QCOMPARE(s.Texts(), typed);
    QCOMPARE(f.Log().Lines().last(), QString(text::kSeamsAtBest).arg("0.0"));
    QCOMPARE(f.Undo().Stack().count(), steps); // no step that changes nothing

    // Without a sound nothing can be measured, and the log says so once.
    f.Document().Reset();
    f.Strip->LoopRange->setValue(kLoopRangeDefaultMs);
    f.Log().Clear();
    f.Strip->SmoothLoops->click();
    QCOMPARE(f.Log().Lines().filter("Smooth loops"), QStringList{text::kNoSoundForSeams});
    QCOMPARE(s.Texts(), typed);

    // Not one running track measurable: every track says why, and a last line sums it up.
    f.Strip->SetSound(std::span<const std::uint8_t>(kShortSound));
    f.Strip->SmoothLoops->click();
    QCOMPARE(f.Log().Lines().last(), QString(text::kNoSeamMeasured));
    QVERIFY(f.Log().Lines().contains(
        "track 17: from 16.000000 s to 17.000000 s lies outside the sound, which is 0.006400 s "
        "long"));
    QCOMPARE(s.Texts(), typed);
}

void TestLoopSmoothing::rangeIsRemembered() {
    WindowFixture w;
    w.placeFile = w.Path("place.ini");
    TForm1& first = w.Make();
    QCOMPARE(first.Strip->LoopRange->value(), kLoopRangeDefaultMs);
    first.Strip->LoopRange->setValue(35);
    w.form.reset();
    TForm1& second = w.Make();
    QCOMPARE(second.Strip->LoopRange->value(), 35);
    QCOMPARE(LoopRangeSamples(35), std::size_t{546}); // 35 ms of 64 us samples
    QCOMPARE(LoopRangeSamples(20), sound::kDefaultSeamRange);
}

QTEST_MAIN(TestLoopSmoothing)
#include "test_loop_smoothing.moc"
