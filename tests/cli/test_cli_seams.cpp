// oktu-cli run as a program on loop seams: seams grades and proposes on a sound of known speed
// steps, build --smooth-loops builds with the proposal, and bad tracks and bad usage are told;
// demo writes the demo sound, its label file and its set, or nothing.
#include "CliRuns.h"

#include "CliTexts.h"

#include <QDir>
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

// The lines of seams' output in order; a line of another form fails the test through `bad`. The
// cranking's end, which has no seam of its own, comes first when it moves: its two times go to
// `cranking`.
QList<SeamLine> ParseSeams(const QString& out, QString& bad, QStringList* cranking = nullptr) {
    static const QRegularExpression form(
        "^#(\\d+)  end (\\d+\\.\\d{6}) s  (good|audible|bad) (\\d+\\.\\d{3})  proposed "
        "(\\d+\\.\\d{6}) s  (good|audible|bad) (\\d+\\.\\d{3})$");
    static const QRegularExpression first(
        "^#1  end (\\d+\\.\\d{6}) s  proposed (\\d+\\.\\d{6}) s$");
    QList<SeamLine> lines;
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        if (const auto m = first.match(line); m.hasMatch() && lines.isEmpty()) {
            if (cranking != nullptr) {
                *cranking = {m.captured(1), m.captured(2)};
            }
            continue;
        }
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

// Track ends 18 to 21 of a label file of 20 regions (the cranking, 16 running tracks, the stop,
// the shoot, the breech back): the stop's end, the shoot's start and end, the breech back's end.
QStringList TypedTail(const QByteArray& labels) {
    QList<QStringList> regions;
    for (const QString& line : QString::fromUtf8(labels).split('\n', Qt::SkipEmptyParts)) {
        regions << line.split('\t');
    }
    if (regions.size() != 20) {
        return {};
    }
    return {regions[17][1], regions[18][0], regions[18][1], regions[19][1]};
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
        QTest::newRow("the largest, 50 ms") << "50" << 50.0;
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
        QStringList cranking;
        const QList<SeamLine> lines = ParseSeams(r.out, bad, &cranking);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QCOMPARE(lines.size(), 16);
        if (!cranking.isEmpty()) {
            // The cranking's end moves the first running track's start: it is told too.
            QCOMPARE(Address(cranking[0]), Address(typed[0]));
            QVERIFY(rangeMs > 0 && cranking[1] != cranking[0]);
            QVERIFY(std::fabs(double(Address(cranking[1])) - Address(cranking[0])) <=
                    rangeMs * kRate / 1000.0);
        }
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
            const QString line =
                seams.out.split('\n')
                    .filter(QRegularExpression(QStringLiteral("^#%1  ").arg(l.track)))
                    .value(0);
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

    // With the checks on, the moved ends still pass them: a cranking typed at 0.5 s, the least
    // the checks take, does not shrink although its seam would gain; with --no-checks it may.
    void smoothingKeepsTheChecks() {
        QStringList typed = MistypedTracks();
        typed[0] = "0.5";
        const QStringList source = {"--sound",  Path("steps.raw"), "--raw",
                                    "--tracks", typed.join(','),   "--smooth-loops"};
        const Result checked =
            cli_.Run(QStringList{"build"} + source + QStringList{"-o", Path("checked.bin")});
        QVERIFY2(checked.code == kDone, qPrintable(checked.err));
        QFile file(Path("checked.bin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(TableEntry(file.readAll(), 1) >= Address("0.5"));

        const Result unchecked = cli_.Run(QStringList{"build"} + source +
                                          QStringList{"--no-checks", "-o", Path("unchecked.bin")});
        QCOMPARE(unchecked.code, kDone);
        QFile free(Path("unchecked.bin"));
        QVERIFY(free.open(QIODevice::ReadOnly));
        QVERIFY(TableEntry(free.readAll(), 1) < Address("0.5"));
    }

    // A field that is no number leaves its two tracks as they are, told on stderr; the rest are
    // still graded. When no track can be measured, the exit code is 1 and build writes nothing.
    void badTracks() {
        QStringList typed = MistypedTracks();
        typed[8] = "x"; // the end of #9
        const Result r =
            cli_.Run({"seams", "--sound", Path("steps.raw"), "--raw", "--tracks", typed.join(',')});
        QCOMPARE(r.code, kDone);
        const QStringList out =
            r.out.split('\n', Qt::SkipEmptyParts).filter(QRegularExpression("^#(?!1  )"));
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

    // The demo's files: a sound the module imports as it is, whose label file builds, whose
    // loops click where typed and are all smoothed; a set of 20 files and its set file.
    void demoWritesItsFiles() {
        const QString out = Path("demo/demo.wav");
        QVERIFY(QDir().mkpath(Path("demo")));
        const Result r =
            cli_.Run({"demo", out, "--set", Path("demo/set"), "--labels", Path("demo/demo.txt")});
        QCOMPARE(r.code, kDone);
        QCOMPARE(r.out, QString("Saved %1\nSaved %2\nSaved %3 and the 20 sound files it names\n")
                            .arg(out, Path("demo/demo.txt"), Path("demo/set/set.txt")));
        // 44 bytes of header, 83 of silence for the import to skip, 23.2 s, one pad byte.
        QCOMPARE(QFileInfo(out).size(), 44 + 83 + 362500 + 1);

        const Result seams = cli_.Run({"seams", "--sound", out, "--labels", Path("demo/demo.txt")});
        QCOMPARE(seams.code, kDone);
        QString bad;
        QStringList cranking;
        const QList<SeamLine> lines = ParseSeams(seams.out, bad, &cranking);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QCOMPARE(lines.size(), 16);
        // Every end it moves is told, the cranking's included: what it prints, applied, is what
        // it graded.
        QStringList applied = QStringList{cranking.value(1, "1.500000")};
        for (const SeamLine& l : lines) {
            applied << l.proposedEnd;
        }
        QFile labels(Path("demo/demo.txt"));
        QVERIFY(labels.open(QIODevice::ReadOnly));
        const Result again = cli_.Run({"seams", "--sound", out, "--loop-range", "0", "--tracks",
                                       (applied + TypedTail(labels.readAll())).join(',')});
        QCOMPARE(again.code, kDone);
        QString badAgain;
        const QList<SeamLine> reread = ParseSeams(again.out, badAgain);
        QCOMPARE(reread.size(), 16);
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(reread[i].grade, lines[i].proposedGrade);
        }
        int clicks = 0;
        for (const SeamLine& l : lines) {
            clicks += l.grade != "good";
            QCOMPARE(l.proposedGrade, QStringLiteral("good"));
        }
        QVERIFY(clicks >= 10);
        const Result build = cli_.Run({"build", "--sound", out, "--labels", Path("demo/demo.txt"),
                                       "-o", Path("demo/demo.bin")});
        QCOMPARE(build.code, kDone);

        QFile set(Path("demo/set/set.txt"));
        QVERIFY(set.open(QIODevice::ReadOnly));
        const QStringList entries = QString::fromUtf8(set.readAll())
                                        .split('\n', Qt::SkipEmptyParts)
                                        .filter(QRegularExpression("^[^#]"));
        QCOMPARE(entries.size(), 20);
        qint64 samples = 0;
        for (const QString& entry : entries) {
            const QFileInfo piece(Path("demo/set/") + entry.section(' ', 1));
            QVERIFY2(piece.isFile(), qPrintable(entry));
            samples += piece.size() - 44;
        }
        QVERIFY(samples >= 362500 && samples <= 362500 + 20);
    }

    // seams --image alone grades the image's own table, to the sample, as a build of the image
    // keeps it; --json puts only the JSON on standard output, a conversion's line going to
    // standard error, and the cranking's end in the JSON too; ends in the wrong order say so.
    void seamsOfAnImageAsJsonAndInOrder() {
        const QStringList typed = MistypedTracks();
        const Result built = cli_.Run({"build", "--sound", Path("steps.raw"), "--raw", "--tracks",
                                       typed.join(','), "-o", Path("steps.bin")});
        QCOMPARE(built.code, kDone);
        const Result image = cli_.Run({"seams", "--image", Path("steps.bin")});
        QCOMPARE(image.code, kDone);
        QString bad;
        const QList<SeamLine> lines = ParseSeams(image.out, bad);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
        QCOMPARE(lines.size(), 16);
        for (const SeamLine& l : lines) {
            QCOMPARE(Address(l.end), Address(typed[l.track - 1]));
        }

        // A 16-bit WAV of the same steps is converted on import.
        QFile raw(Path("steps.raw"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll().mid(127);
        QByteArray wav;
        const auto le = [&wav](quint32 v, int n) {
            for (int i = 0; i < n; ++i) {
                wav.append(static_cast<char>((v >> (8 * i)) & 0xFF));
            }
        };
        wav.append("RIFF");
        le(static_cast<quint32>(36 + 2 * bytes.size()), 4);
        wav.append("WAVEfmt ");
        le(16, 4), le(1, 2), le(1, 2), le(15625, 4), le(31250, 4), le(2, 2), le(16, 2);
        wav.append("data");
        le(static_cast<quint32>(2 * bytes.size()), 4);
        for (const char b : bytes) {
            le(static_cast<quint32>((static_cast<int>(static_cast<quint8>(b)) - 128) * 256) &
                   0xFFFF,
               2);
        }
        QFile out(Path("steps16.wav"));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(wav) == wav.size());
        out.close();
        const Result json = cli_.Run(
            {"seams", "--json", "--sound", Path("steps16.wav"), "--tracks", typed.join(',')});
        QCOMPARE(json.code, kDone);
        QJsonParseError error;
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(report["seams"].toArray().size(), 16);
        const QJsonObject cranking = report["crankingEnd"].toObject();
        QCOMPARE(cranking["end"].toString(), typed[0]);
        QCOMPARE(cranking["moved"].toBool(), cranking["proposedEnd"].toString() != typed[0]);
        QVERIFY(!json.err.isEmpty()); // the conversion's line

        QStringList disordered = typed;
        disordered[3] = "0.9"; // the end of #4 before its start
        const Result order = cli_.Run(
            {"seams", "--sound", Path("steps.raw"), "--raw", "--tracks", disordered.join(',')});
        QCOMPARE(order.code, kDone);
        QVERIFY2(order.err.contains("track 4: its ends are in the wrong order, it would end at "
                                    "0.899968 s before it starts at "),
                 qPrintable(order.err));
        QVERIFY(!order.err.contains("ms long"));
    }

    // build --smooth-loops on a tone whose running tracks and stop are typed just above 0.5 s
    // builds wherever the tracks start: the ends it moves pass the build's own checks on the very
    // texts it writes.
    void smoothedTracksPassTheChecks_data() {
        QTest::addColumn<int>("offset");
        for (const int offset : {0, 3, 7, 11, 19, 23, 31, 37}) {
            QTest::addRow("start %d", offset) << offset;
        }
    }
    void smoothedTracksPassTheChecks() {
        QFETCH(int, offset);
        const QString tone = Path("tone600.raw");
        if (!QFile::exists(tone)) {
            QByteArray file(127, 'x');
            for (int n = 0; n < 12 * 15625; ++n) {
                file.append(static_cast<char>(
                    std::lround(128 + 100 * std::sin(2 * std::numbers::pi * n / 600.0))));
            }
            QFile f(tone);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file) == file.size());
        }
        QStringList tracks;
        double at = 0.5 + 0.0137 * offset;
        tracks << QString::number(at, 'f', 5);
        for (int k = 2; k <= 18; ++k) {
            at += 0.50125;
            tracks << QString::number(at, 'f', 5);
        }
        tracks << QString::number(at, 'f', 5) << QString::number(at + 0.25125, 'f', 5)
               << QString::number(at + 0.5025, 'f', 5);
        const Result r = cli_.Run({"build", "--sound", tone, "--raw", "--tracks", tracks.join(','),
                                   "--smooth-loops", "-o", Path("tone600.bin")});
        QVERIFY2(r.code == kDone, qPrintable(r.err));
        QVERIFY(!r.out.isEmpty()); // something moved
    }

    // An existing file is kept unless --force; a name that cannot be written is refused; in
    // every refusal no file of the demo is written.
    void demoRefuses() {
        const QString folder = Path("refuse");
        QVERIFY(QDir().mkpath(folder + "/set"));
        QFile kept(folder + "/set/track05.wav");
        QVERIFY(kept.open(QIODevice::WriteOnly) && kept.write("mine") == 4);
        kept.close();

        const Result there = cli_.Run({"demo", folder + "/demo.wav", "--set", folder + "/set"});
        QCOMPARE(there.code, kFailed);
        QCOMPARE(there.err, folder + "/set/track05.wav" + clitext::kOutputExists + "\n");
        QVERIFY(!QFile::exists(folder + "/demo.wav"));
        QVERIFY(!QFile::exists(folder + "/set/track01.wav"));
        QCOMPARE(QFileInfo(folder + "/set/track05.wav").size(), 4);

        const Result notAFolder =
            cli_.Run({"demo", folder + "/demo.wav", "--set", folder + "/set/track05.wav"});
        QCOMPARE(notAFolder.code, kFailed);
        QVERIFY(!QFile::exists(folder + "/demo.wav"));

        const Result noFolder =
            cli_.Run({"demo", folder + "/no/such/demo.wav", "--labels", folder + "/demo.txt"});
        QCOMPARE(noFolder.code, kFailed);
        QVERIFY(noFolder.err.contains(folder + "/no/such/demo.wav"));
        QVERIFY(!QFile::exists(folder + "/demo.txt"));

        const Result folderAsOut = cli_.Run({"demo", folder + "/set", "--force"});
        QCOMPARE(folderAsOut.code, kFailed);

        const Result forced =
            cli_.Run({"demo", folder + "/demo.wav", "--set", folder + "/set", "--force"});
        QCOMPARE(forced.code, kDone);
        QVERIFY(QFileInfo(folder + "/set/track05.wav").size() > 44);
        QVERIFY(QFileInfo(folder + "/demo.wav").size() > 362500);
    }

    void badUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        const QString tracks = MistypedTracks().join(',');
        const QString range = clitext::kBadLoopRange;
        QTest::newRow("negative range")
            << QStringList{"seams", "--sound", "a", "--tracks", tracks, "--loop-range", "-1"}
            << range + "-1";
        QTest::newRow("range above 50")
            << QStringList{"seams", "--sound", "a", "--tracks", tracks, "--loop-range", "50.5"}
            << range + "50.5";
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
        QTest::newRow("demo without OUT.wav")
            << QStringList{"demo", "--labels", "x.txt"} << QString(clitext::kMissingFile);
        QTest::newRow("demo, two outputs") << QStringList{"demo", "a.wav", "b.wav"}
                                           << QString(clitext::kTooManyArguments) + "b.wav";
        QTest::newRow("demo, --set twice")
            << QStringList{"demo", "a.wav", "--set", "a", "--set", "b"}
            << QString(clitext::kGivenTwice) + "set";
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
