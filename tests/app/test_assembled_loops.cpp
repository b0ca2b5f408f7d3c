// "Smooth loops" on a sound the Assemble dialog made: the window keeps where the pieces join, no
// end leaves a join where the join would come inside a loop, and the log says which tracks that
// leaves as they are and why; the joins last as long as the sound does.
#include "AssembleDialog.h"
#include "DocumentTestAccess.h"
#include "FakeAudioOutput.h"
#include "LoopSeams.h"
#include "LoopSmoothing.h"
#include "TestFiles.h"
#include "TimeText.h"
#include "TrackSettings.h"
#include "WaveFile.h"
#include "WaveformStrip.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>
#include <numbers>

using namespace oktu;
using namespace oktu::test;

namespace {

// Track k's piece: a tone of its own period and phase, unrelated to its neighbours', of whole
// periods (about 0.7 s), and for the running tracks `tail` periods' worth more.
constexpr int Period(int k) {
    return 37 + 2 * k;
}

std::vector<std::uint8_t> Piece(int k, double tail) {
    const int period = Period(k);
    const int periods = 10937 / period;
    const auto length = static_cast<int>(std::lround((periods + tail) * period));
    std::vector<std::uint8_t> samples;
    for (int n = 0; n < length; ++n) {
        const double v = 128.0 + 90.0 * std::sin(2 * std::numbers::pi * n / period + 0.9 * k * k);
        samples.push_back(static_cast<std::uint8_t>(std::lround(v)));
    }
    return samples;
}

struct Assembled : WindowFixture {
    FakeAudioOutput out;
    ~Assembled() { form.reset(); } // the dialog may still be playing into `out`

    // The window, with a set of 18 tone pieces and the gun track beside its set file.
    TForm1& Open(double tail) {
        audio = &out;
        TForm1& f = Make();
        QByteArray set;
        for (int k = 1; k <= 19; ++k) {
            const auto wave = sound::ModuleWave(Piece(k, k >= 2 && k <= 17 ? tail : 0));
            const QString name = QString("t%1.wav").arg(k, 2, 10, QChar('0'));
            WriteFile(Path(name), QByteArray(reinterpret_cast<const char*>(wave.data()),
                                             static_cast<qsizetype>(wave.size())));
            set +=
                (k <= 18 ? QByteArray::number(k) : QByteArray("gun")) + ' ' + name.toUtf8() + '\n';
        }
        WriteFile(Path("set.txt"), set);
        return f;
    }
    // Assembles the set through the dialog, with the trim or without.
    void Assemble(bool trim) {
        form->Keys().Action(WindowCommand::Assemble)->trigger();
        AssembleDialog& d = *form->Assembler();
        prompter.ExpectOpen("Set files|*.txt", Path("set.txt"));
        d.Controls().LoadSetButton->click();
        d.Controls().Trim->setChecked(trim);
        d.Controls().AssembleButton->click();
        QVERIFY(!d.isVisible());
    }
    WaveformView* View() { return form->Controls().Strip->Controls().View; }
    QStringList Texts() const {
        QStringList t;
        for (int k = 1; k <= 21; ++k) {
            t << form->Controls().Edit(k)->text();
        }
        return t;
    }
    // The running tracks' loops as their markers stand now, as [start, end).
    std::vector<std::pair<std::int64_t, std::int64_t>> Loops() {
        std::vector<std::pair<std::int64_t, std::int64_t>> loops;
        for (int k = 2; k <= 17; ++k) {
            loops.emplace_back(*View()->Marker(k - 1), *View()->Marker(k));
        }
        return loops;
    }
};

// The sample a field's text addresses.
std::int64_t SampleOfTimeText(const QString& text) {
    return SampleOfTime(TextToFloat(text.toStdString()));
}

QString Grade(double m) {
    return QString::fromUtf8(sound::GradeName(sound::GradeSeam(m)));
}

} // namespace

class TestAssembledLoops : public QObject {
    Q_OBJECT
  private slots:
    void joinsStayOutOfLoops_data();
    void joinsStayOutOfLoops();
    void smoothThisLoopKeepsItsJoins();
    void joinsLastAsLongAsTheSound();
};

void TestAssembledLoops::joinsStayOutOfLoops_data() {
    QTest::addColumn<double>("tail"); // of each running track's piece, in periods
    QTest::addColumn<bool>("trim");
    QTest::addColumn<bool>("kept"); // tracks are left on their joins with heard seams
    QTest::newRow("whole periods") << 0.0 << false << false;
    QTest::newRow("whole periods, trimmed") << 0.0 << true << false;
    QTest::newRow("a quarter period's tail") << 0.25 << false << true;
    QTest::newRow("a third of a period's tail") << 0.34 << false << true;
    // The assembly's trim cuts each piece where it loops on itself: nothing is left to smooth.
    QTest::newRow("a quarter period's tail, trimmed") << 0.25 << true << false;
}

void TestAssembledLoops::joinsStayOutOfLoops() {
    QFETCH(double, tail);
    QFETCH(bool, trim);
    QFETCH(bool, kept);
    Assembled a;
    TForm1& f = a.Open(tail);
    a.Assemble(trim);
    QVERIFY2(a.prompter.Clean(), qPrintable(a.prompter.Problems()));
    // Where the pieces meet: 19 pieces, 18 joins, the ends of tracks 1 to 18 among them.
    const std::vector<std::int64_t> joins = f.Document().Joins();
    QCOMPARE(joins.size(), std::size_t{18});
    for (int k = 1; k <= 18; ++k) {
        QCOMPARE(joins[static_cast<std::size_t>(k - 1)], *a.View()->Marker(k));
    }
    const QStringList typed = a.Texts();
    const int steps = f.Model().Steps().count();
    f.Log().Clear();
    f.Keys().Action(WindowCommand::SmoothLoops)->trigger();
    QVERIFY2(a.prompter.Clean(), qPrintable(a.prompter.Problems()));
    const QStringList& log = f.Log().Lines();
    QVERIFY2(log.contains(QString(text::kSeamJoinsKept).arg(19)), qPrintable(log.join('\n')));

    // No join is ever inside a running track's loop.
    for (const auto& [start, end] : a.Loops()) {
        for (const std::int64_t join : joins) {
            QVERIFY2(
                join <= start || join >= end,
                qPrintable(QString("a join at %1 inside %2 to %3").arg(join).arg(start).arg(end)));
        }
    }
    if (!kept) {
        // Every piece loops on itself: nothing moves, the fields and the undo stay as they were.
        for (int k = 2; k <= 17; ++k) {
            QCOMPARE(sound::GradeSeam(a.View()->SeamOf(k).value()), sound::SeamGrade::Good);
        }
        QCOMPARE(a.Texts(), typed);
        QCOMPARE(f.Model().Steps().count(), steps);
        QCOMPARE(log.last(), QString(text::kSeamsAtBest).arg("20.0"));
        QVERIFY(log.filter(QRegularExpression("^Track ")).isEmpty());
        return;
    }
    // The ends between running tracks stay on their joins; tracks 3 to 16, whose two ends are
    // such, say so with their seams, and the log says how to cut their pieces.
    for (int k = 2; k <= 16; ++k) {
        QCOMPARE(f.Controls().Edit(k)->text(), typed[k - 1]);
    }
    for (int k = 3; k <= 16; ++k) {
        const double m = a.View()->SeamOf(k).value();
        QVERIFY(sound::GradeSeam(m) != sound::SeamGrade::Good);
        const QString line =
            QString(text::kSeamKeptOnJoin).arg(k).arg(Grade(m), QString::number(m, 'f', 3));
        QVERIFY2(log.contains(line), qPrintable(line + "\n--\n" + log.join('\n')));
    }
    QVERIFY(log.contains(text::kSeamRetrimHint));
    QVERIFY(log.filter(QRegularExpression("lies inside its loop|clicks by itself")).isEmpty());
    // The cranking's end may go later and #17's earlier, into tracks that do not loop: the first
    // and the last running track then loop cleanly, and their lines say how they moved.
    for (const int k : {2, 17}) {
        if (sound::GradeSeam(a.View()->SeamOf(k).value()) != sound::SeamGrade::Good) {
            QVERIFY2(log.filter(QRegularExpression(QString("^Track %1: kept").arg(k))).size() == 1,
                     qPrintable(log.join('\n')));
        } else {
            QCOMPARE(log.filter(QRegularExpression(QString("^Track %1: from ").arg(k))).size(), 1);
        }
    }
    QVERIFY(SampleOfTimeText(f.Controls().Edit(1)->text()) >= joins[0]);
    QVERIFY(SampleOfTimeText(f.Controls().Edit(17)->text()) <= joins[16]);
}

// Smooth this loop on a track left on its joins: it stays, and the log says why.
void TestAssembledLoops::smoothThisLoopKeepsItsJoins() {
    Assembled a;
    TForm1& f = a.Open(0.25);
    a.Assemble(false);
    const QStringList typed = a.Texts();
    f.Log().Clear();
    f.Smoother().Smooth(kLoopRangeDefaultMs, 9);
    QCOMPARE(a.Texts(), typed);
    const QStringList& log = f.Log().Lines();
    QVERIFY2(
        log.filter(QRegularExpression("^Track 9: kept on the joins of its piece, seam ")).size() ==
            1,
        qPrintable(log.join('\n')));
    QVERIFY(log.contains(text::kSeamRetrimHint));
    QVERIFY2(a.prompter.Clean(), qPrintable(a.prompter.Problems()));
}

// The joins belong to the sound: kept through edits, undo and builds, forgotten with it.
void TestAssembledLoops::joinsLastAsLongAsTheSound() {
    Assembled a;
    TForm1& f = a.Open(0);
    QVERIFY(f.Document().Joins().empty());
    a.Assemble(false);
    const std::vector<std::int64_t> joins = f.Document().Joins();
    QCOMPARE(joins.size(), std::size_t{18});
    // An edit, its undo, a build and save keep them.
    SetField(f, 5, "2.9");
    f.Keys().Action(WindowCommand::Undo)->trigger();
    a.prompter.ExpectSave("Fichier bin|*.bin", a.Path("built.bin"));
    f.Controls().BuildFile->click();
    QVERIFY2(a.prompter.Clean(), qPrintable(a.prompter.Problems()));
    QCOMPARE(f.Document().Joins(), joins);
    // "Clear tracks" forgets them, and so does another sound or an opened image.
    a.prompter.ExpectQuestion(text::kClearQuestion, Answer::Yes);
    f.Controls().ClearButton->click();
    QVERIFY(f.Document().Joins().empty());
    a.Assemble(false);
    QCOMPARE(f.Document().Joins(), joins);
    WriteFile(a.Path("raw.wav"), QByteArray(127 + 20000, 'x'));
    a.prompter.ExpectOpen(text::kWaveFilter, a.Path("raw.wav"));
    f.Controls().OpenWave->click();
    QVERIFY(f.Document().Joins().empty());
    a.Assemble(false);
    QCOMPARE(f.Document().Joins(), joins);
    a.prompter.ExpectOpen(text::kOpenBinFilter, a.Path("built.bin"));
    f.Controls().OpenBin->click();
    QVERIFY(f.Document().Joins().empty());
    // Without its joins the same sound is smoothed as any other: no line speaks of them.
    f.Log().Clear();
    f.Controls().Strip->Controls().SmoothLoops->click();
    QVERIFY(f.Log().Lines().filter("assembled from").isEmpty());
    QVERIFY2(a.prompter.Clean(), qPrintable(a.prompter.Problems()));
}

QTEST_MAIN(TestAssembledLoops)
#include "test_assembled_loops.moc"
