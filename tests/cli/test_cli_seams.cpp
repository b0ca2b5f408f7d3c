// oktu-cli run as a program on loop seams: seams grades and proposes on a sound of known speed
// steps, build --smooth-loops builds with the proposal, and bad tracks and bad usage are told.
#include "CliRuns.h"

#include "CliTexts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <numbers>
#include <random>

using namespace oktu::test;
namespace clitext = oktu::cli::text;

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr double kRate = 15625.0;
constexpr std::int64_t kStep = 9000; // samples of each speed step

// A raw sound file: 127 bytes the import skips, then 19 speed steps (the cranking, sixteen
// running steps from 40 Hz up, the stop and a rest), phase-continuous, with some noise.
QByteArray StepSoundFile() {
    QByteArray file(127, 'x');
    std::mt19937 random(3);
    std::uniform_int_distribution<int> noise(-3, 3);
    double phase = 0.3;
    for (int k = 0; k < 19; ++k) {
        const double hz = k == 0 ? 25.0 : k <= 16 ? 40.0 + 6.0 * (k - 1) : 30.0;
        for (std::int64_t n = 0; n < kStep; ++n) {
            const double v = 0.6 * std::sin(phase) + 0.3 * std::sin(2 * phase + 0.5) +
                             0.15 * std::sin(3 * phase + 1.1);
            file.append(
                static_cast<char>(std::clamp(std::lround(128 + 70 * v) + noise(random), 0L, 255L)));
            phase += 2 * std::numbers::pi * hz / kRate;
        }
    }
    return file;
}

// The 21 track ends: #1 to #17 a few milliseconds off the steps, so that most seams click; the
// stop's end on its step; the gun track after the steps.
QStringList MistypedTracks() {
    const int offsets[] = {37,  -53, 71,  -29, 61,  -83, 45,  -67, 31,
                           -41, 89,  -57, 23,  -79, 49,  -35, 65};
    QStringList tracks;
    for (int k = 1; k <= 17; ++k) {
        tracks << QString::number(static_cast<double>(k * kStep + offsets[k - 1]) / kRate, 'f', 6);
    }
    tracks << QString::number(18 * kStep / kRate, 'f', 6) << "11.0"
           << "11.5"
           << "12.0";
    return tracks;
}

// A track end time text as the image address it encodes to.
std::uint32_t Address(const QString& seconds) {
    return static_cast<std::uint32_t>(
        std::trunc(static_cast<double>(seconds.toFloat()) * kRate + 128.0));
}

std::uint32_t TableEntry(const QByteArray& image, int k) {
    const auto b = [&](int i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(image[i]));
    };
    return b(3 * k) << 16 | b(3 * k + 1) << 8 | b(3 * k + 2);
}

struct SeamLine {
    int track = 0;
    QString end, grade, proposedEnd, proposedGrade;
    double measure = 0, proposedMeasure = 0;
};

// The lines of seams' output in order; a line of another form fails the test through `bad`.
QList<SeamLine> ParseSeams(const QString& out, QString& bad) {
    static const QRegularExpression form(
        "^#(\\d+)  end (\\d+\\.\\d{6}) s  (good|audible|bad) (\\d+\\.\\d{3})  proposed "
        "(\\d+\\.\\d{6}) s  (good|audible|bad) (\\d+\\.\\d{3})$");
    QList<SeamLine> lines;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const auto m = form.match(line);
        if (!m.hasMatch()) {
            bad = line;
            continue;
        }
        lines.append({m.captured(1).toInt(), m.captured(2), m.captured(3), m.captured(5),
                      m.captured(6), m.captured(4).toDouble(), m.captured(7).toDouble()});
    }
    return lines;
}

} // namespace

class TestCliSeams : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    CliRuns cli_{QStringLiteral(OKTU_CLI)};

    QString Path(const QString& name) const { return dir_.filePath(name); }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QFile file(Path("steps.raw"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(StepSoundFile()) > 0);
    }

    void cleanup() {
        const QString problems = cli_.Problems();
        cli_.Clear();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Every running track graded, the clicks found, every proposed seam good, each proposed end
    // within the range of the typed one; range 0 proposes the ends as they are.
    void seamsGradesAndProposes_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<double>("rangeMs");
        QTest::newRow("default") << QString() << 20.0;
        QTest::newRow("10 ms") << "10" << 10.0;
        QTest::newRow("0") << "0" << 0.0;
    }
    void seamsGradesAndProposes() {
        QFETCH(QString, range);
        QFETCH(double, rangeMs);
        const QStringList typed = MistypedTracks();
        QStringList args = {"seams", "--sound",  Path("steps.raw"),
                            "--raw", "--tracks", typed.join(',')};
        if (!range.isEmpty()) {
            args << "--loop-range" << range;
        }
        const Result r = cli_.Run(args);
        QCOMPARE(r.code, kDone);
        QCOMPARE(r.err, QString());
        QString bad;
        const QList<SeamLine> lines = ParseSeams(r.out, bad);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QCOMPARE(lines.size(), 16);
        int clicks = 0;
        for (int i = 0; i < 16; ++i) {
            const SeamLine& l = lines[i];
            QCOMPARE(l.track, i + 2);
            QCOMPARE(Address(l.end), Address(typed[i + 1]));
            clicks += l.grade != "good";
            const double moved =
                std::fabs(static_cast<double>(Address(l.proposedEnd)) - Address(l.end));
            QVERIFY(moved <= rangeMs * kRate / 1000.0);
            if (rangeMs == 0) {
                QCOMPARE(l.proposedEnd, l.end);
                QCOMPARE(l.proposedMeasure, l.measure);
            } else {
                QCOMPARE(l.proposedGrade, QStringLiteral("good"));
            }
        }
        QVERIFY(clicks >= 12);
    }

    void seamsAsJson() {
        const Result r =
            cli_.Run({"seams", "--json", "--loop-range", "15", "--sound", Path("steps.raw"),
                      "--raw", "--tracks", MistypedTracks().join(',')});
        QCOMPARE(r.code, kDone);
        QJsonParseError error;
        const QJsonObject report = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(report["loopRangeMs"].toDouble(), 15.0);
        const QJsonArray seams = report["seams"].toArray();
        QCOMPARE(seams.size(), 16);
        for (int i = 0; i < 16; ++i) {
            const QJsonObject s = seams[i].toObject();
            QCOMPARE(s["track"].toInt(), i + 2);
            QVERIFY(s["measure"].toDouble() >= 0.0);
            QVERIFY(s["proposedMeasure"].toDouble() <= s["measure"].toDouble());
            QCOMPARE(s["proposedGrade"].toString(), QStringLiteral("good"));
            QVERIFY(!s["proposedEnd"].toString().isEmpty());
        }
    }

    // build --smooth-loops writes the ends that seams proposes into the track table, keeps the
    // stop's end and the gun track, and says which tracks moved.
    void buildWithSmoothLoops() {
        const QStringList typed = MistypedTracks();
        const QStringList source = {"--sound", Path("steps.raw"), "--raw", "--tracks",
                                    typed.join(',')};
        const Result seams = cli_.Run(QStringList{"seams"} + source);
        QCOMPARE(seams.code, kDone);
        QString bad;
        const QList<SeamLine> proposal = ParseSeams(seams.out, bad);
        QCOMPARE(proposal.size(), 16);

        const Result built = cli_.Run(QStringList{"build"} + source +
                                      QStringList{"--smooth-loops", "-o", Path("smooth.bin")});
        QVERIFY2(built.code == kDone, qPrintable(built.err));
        QFile file(Path("smooth.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray image = file.readAll();
        QCOMPARE(image.size(), 0x100000);
        for (const SeamLine& l : proposal) {
            QCOMPARE(TableEntry(image, l.track), Address(l.proposedEnd));
            // Every moved track has its line, as seams printed it.
            const QString line = seams.out.section('\n', l.track - 2, l.track - 2);
            QCOMPARE(built.out.contains(line), l.proposedEnd != l.end);
        }
        for (int k = 18; k <= 21; ++k) {
            QCOMPARE(TableEntry(image, k), Address(typed[k - 1]));
        }
        QVERIFY(built.out.contains("smooth.bin is built and saved"));

        // Without the option the typed ends are built.
        const Result plain =
            cli_.Run(QStringList{"build"} + source + QStringList{"-o", Path("plain.bin")});
        QCOMPARE(plain.code, kDone);
        QFile plainFile(Path("plain.bin"));
        QVERIFY(plainFile.open(QIODevice::ReadOnly));
        const QByteArray plainImage = plainFile.readAll();
        for (int k = 1; k <= 21; ++k) {
            QCOMPARE(TableEntry(plainImage, k), Address(typed[k - 1]));
        }
    }

    // A field that is no number leaves its two tracks as they are, told on stderr; the rest are
    // still graded. When no track can be measured, the exit code is 1 and build writes nothing.
    void badTracks() {
        QStringList typed = MistypedTracks();
        typed[8] = "x"; // the end of #9
        const Result r =
            cli_.Run({"seams", "--sound", Path("steps.raw"), "--raw", "--tracks", typed.join(',')});
        QCOMPARE(r.code, kDone);
        const QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(out.size(), 16);
        QCOMPARE(out[9 - 2], QStringLiteral("#9  end x  not measured"));
        QCOMPARE(out[10 - 2], "#10  end " + typed[9] + "  not measured");
        QVERIFY(out[8 - 2].contains("proposed"));
        QCOMPARE(r.err,
                 QStringLiteral("track 9: 'x' is not a valid floating point value (Edit9)\n"
                                "track 10: 'x' is not a valid floating point value (Edit9)\n"));

        QStringList zero = MistypedTracks();
        for (int k = 1; k <= 18; ++k) {
            zero[k - 1] = "1";
        }
        const Result none =
            cli_.Run({"seams", "--sound", Path("steps.raw"), "--raw", "--tracks", zero.join(',')});
        QCOMPARE(none.code, kFailed);
        QVERIFY(none.err.endsWith(QString(clitext::kNoSeamMeasured) + '\n'));
        QVERIFY(none.err.startsWith(
            "track 2: 0.000 ms long, shorter than the seam window of 2.048 ms\n"));

        const Result build =
            cli_.Run({"build", "--sound", Path("steps.raw"), "--raw", "--tracks", zero.join(','),
                      "--no-checks", "--smooth-loops", "-o", Path("none.bin")});
        QCOMPARE(build.code, kFailed);
        QVERIFY(build.err.contains(clitext::kNoSeamMeasured));
        QVERIFY(!QFile::exists(Path("none.bin")));

        const Result missing = cli_.Run(
            {"seams", "--sound", Path("no-such.raw"), "--raw", "--tracks", typed.join(',')});
        QCOMPARE(missing.code, kFailed);
        QCOMPARE(missing.out, QString());
    }

    void badUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        const QString tracks = MistypedTracks().join(',');
        const QString range = clitext::kBadLoopRange;
        QTest::newRow("negative range")
            << QStringList{"seams", "--sound", "a", "--tracks", tracks, "--loop-range", "-1"}
            << range + "-1";
        QTest::newRow("range above 100")
            << QStringList{"seams", "--sound", "a", "--tracks", tracks, "--loop-range", "100.5"}
            << range + "100.5";
        QTest::newRow("range not a number")
            << QStringList{"seams", "--sound", "a", "--tracks", tracks, "--loop-range", "nan"}
            << range + "nan";
        QTest::newRow("range twice")
            << QStringList{"seams", "--sound",      "a", "--tracks", tracks, "--loop-range",
                           "1",     "--loop-range", "2"}
            << QString(clitext::kGivenTwice) + "loop-range";
        QTest::newRow("range without smoothing")
            << QStringList{"build",        "--sound", "a",  "--tracks", tracks,
                           "--loop-range", "5",       "-o", "x.bin"}
            << QString(clitext::kLoopRangeWithoutSmoothing);
        QTest::newRow("no tracks")
            << QStringList{"seams", "--sound", "a"} << QString(clitext::kMissingTracks);
        QTest::newRow("no sound") << QStringList{"seams", "--tracks", tracks}
                                  << QString(clitext::kNoSource);
        QTest::newRow("20 tracks")
            << QStringList{"seams", "--image", "a", "--tracks", MistypedTracks().mid(1).join(',')}
            << QString(clitext::kTrackCount) + "20";
        QTest::newRow("a file argument")
            << QStringList{"seams", "x.bin", "--image", "a", "--tracks", tracks}
            << QString(clitext::kTooManyArguments) + "x.bin";
    }
    void badUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const Result r = cli_.Run(args);
        QCOMPARE(r.code, kUsage);
        QVERIFY2(r.err.startsWith(QString("oktu-cli: ") + error + "\n"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestCliSeams)
#include "test_cli_seams.moc"
