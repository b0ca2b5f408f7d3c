// oktu-cli run as a program on sets whose running tracks are made from one recording: assemble
// and build --set make them, trimmed to their cleanest loops or cut plainly at whole periods, and
// refuse a bad range line or recording with its line, writing nothing.
#include "CliRuns.h"
#include "SoundFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace oktu::test;

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
// Firing frequency of the made recording in Hz. A track at speed s should fire at 28 * s Hz: track
// 2 at speed 1 gives 28 Hz, track 17 at speed 2 gives 56 Hz.
constexpr double kFiring = 28.0;

} // namespace

class TestCliSpeedSteps : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void makesTheRunningTracks();
    void refusals_data();
    void refusals();

  private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    // The cranking, stop and gun as tones, a 3 s engine and a noise recording, and the set file.
    QString WriteSet(const QString& rangeLine);
    std::unique_ptr<QTemporaryDir> dir_;
    CliRuns cli_{OKTU_CLI};
};

// Runs before each test and each data row, so a file left by an earlier row cannot stand in for
// one that was not made.
void TestCliSpeedSteps::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    cli_.Clear();
}

void TestCliSpeedSteps::cleanup() {
    const QString problems = cli_.Problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TestCliSpeedSteps::WriteSet(const QString& rangeLine) {
    for (const auto& [name, frequency] :
         {std::pair{"crank.wav", 300.0}, std::pair{"stop.wav", 500.0},
          std::pair{"gun.wav", 900.0}}) {
        if (!WriteSound(Path(name).toStdString(), kWav16, 22050, 1, 13230,
                        Sine(frequency, 0.4, 22050))) {
            return {};
        }
    }
    WriteSound(Path("engine idle.wav").toStdString(), kWav16, 44100, 2, 3 * 44100,
               Engine(kFiring, 0.05, 44100));
    // Both engines fire at the same frequency, so the subtraction cancels what they have in common
    // and leaves a sound without its steady period.
    WriteSound(Path("noise.wav").toStdString(), kWav16, 44100, 1, 44100, [](std::int64_t f, int c) {
        return Engine(kFiring, 0.8, 44100)(f, c) - Engine(kFiring, 0, 44100)(f, c);
    });
    QFile set(Path("set.txt"));
    if (!set.open(QIODevice::WriteOnly)) {
        return {};
    }
    set.write(("1 crank.wav\n" + rangeLine + "\n18 stop.wav\ngun gun.wav\n").toUtf8());
    return set.fileName();
}

void TestCliSpeedSteps::makesTheRunningTracks() {
    const QString set = WriteSet("2-17 engine idle.wav @1.0-2.0 1.2s");
    QVERIFY(!set.isEmpty());
    for (const bool trim : {true, false}) {
        QStringList arguments{"assemble", set, "-o", Path("out.wav")};
        if (!trim) {
            arguments << "--no-trim";
        }
        const Result r = cli_.Run(arguments);
        QCOMPARE(r.code, kDone);
        QCOMPARE(r.err, QString());
        // Each running track: its speed, whole periods, its period and firing, its seam.
        const QRegularExpression step(
            "^track (\\d+): ([0-9.]+) s from engine idle\\.wav \\(44100 Hz, 16-bit, 2 channels, "
            "3\\.00 s\\), at speed ([0-9.]+): (\\d+) periods of ([0-9.]+) ms \\(([0-9.]+) Hz "
            "firing\\), seam (good|audible|bad) \\(([0-9.]+)\\)$");
        int made = 0;
        for (const QString& line : r.out.split('\n')) {
            const auto match = step.match(line);
            if (!match.hasMatch()) {
                continue;
            }
            const int track = match.captured(1).toInt();
            // The speeds rise by an equal ratio, not an equal step: sixteen tracks make fifteen
            // steps from 1 to 2. Track 2 gives 1.000 and track 7 gives 2^(5/15) = 1.260.
            const double speed = std::pow(2.0, (track - 2) / 15.0);
            QCOMPARE(match.captured(3), QString::number(speed, 'f', 3));
            QVERIFY(std::fabs(match.captured(6).toDouble() / (kFiring * speed) - 1) < 0.01);
            const double seconds = match.captured(2).toDouble();
            // The wanted 1.2 s would hold 33.6 periods at 28 Hz, so the length has to move to a
            // whole count, such as 34 periods in 1.214 s. The tolerance of 0.05 leaves room for
            // the rounding of the printed seconds.
            const double periods = seconds * kFiring * speed;
            QCOMPARE(match.captured(4).toDouble(), std::round(periods));
            QVERIFY(std::fabs(periods - std::round(periods)) < 0.05);
            QCOMPARE(match.captured(7), QString("good"));
            ++made;
        }
        // Lines that do not match are skipped above, so without this count a changed format or a
        // missing track would pass. Tracks 2 to 17 are 16.
        QCOMPARE(made, 16);
        QVERIFY(QFile::exists(Path("out.wav")));
        // Otherwise the second pass could find the file of the first and pass without writing one.
        QVERIFY(QFile::remove(Path("out.wav")));
    }
    const Result built = cli_.Run({"build", "--set", set, "-o", Path("out.bin")});
    QCOMPARE(built.code, kDone);
    QCOMPARE(QFileInfo(Path("out.bin")).size(), 1 << 20);
}

// %1 stands for the path of the set, which is not known yet: the rows are made once, before init()
// creates the folder of each.
void TestCliSpeedSteps::refusals_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("err");
    QTest::newRow("a range beyond the running tracks")
        << "2-18 engine idle.wav"
        << "%1: line 2: the range 2-18 reaches beyond the running tracks 2 to 17\n";
    QTest::newRow("a speed of zero")
        << "2-17 engine idle.wav @0-2"
        << "%1: line 2: the speeds @0-2 must lie above 0 and at most 8 (1 plays the recording as "
           "it is)\n";
    QTest::newRow("a length that does not fit")
        << "2-17 engine idle.wav 0.2s"
        << "%1: line 2: the length 0.2 s lies outside 0.5 s to 6 s, the lengths a running track "
           "may have\n";
    // This range line is well formed and the refusal comes from the sound, so the message names
    // the tracks and the recording as well as the line.
    QTest::newRow("a recording of noise")
        << "2-17 noise.wav"
        << "%1: line 2: tracks 2 to 17 (noise.wav): no steady period found in the recording: an "
           "engine running steadily repeats its sound every 2.0 to 250.0 ms, noise does not\n";
    // 3 s of recording: track 12 at speed 2.924 needs about 2.9 s of it, track 13 at speed
    // 3.255 about 3.3 s.
    QTest::newRow("a speed that needs more sound than the recording has")
        << "2-17 engine idle.wav @1-5"
        << "%1: line 2: track 13 (engine idle.wav): at speed 3.255 it needs 3.";
}

// Nothing is written.
void TestCliSpeedSteps::refusals() {
    QFETCH(QString, line);
    QFETCH(QString, err);
    const QString set = WriteSet(line);
    QVERIFY(!set.isEmpty());
    // The outputs get a folder apart from the set and its recordings, so that any file found in
    // it, hidden ones included, was left by the refused command.
    QTemporaryDir outDir;
    for (const QStringList& arguments :
         {QStringList{"assemble", set, "-o", outDir.filePath("out.wav")},
          QStringList{"build", "--set", set, "-o", outDir.filePath("out.bin")}}) {
        const Result r = cli_.Run(arguments);
        QCOMPARE(r.code, kFailed);
        // Comparing just the start lets a row stop at "3." and leave the exact seconds open.
        // replace() changes its string in place, so it works on a copy: the second command needs
        // the %1 again.
        QVERIFY2(r.err.startsWith(QString(err).replace("%1", set)), qPrintable(r.err));
        QCOMPARE(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

QTEST_GUILESS_MAIN(TestCliSpeedSteps)
#include "test_cli_speed_steps.moc"
