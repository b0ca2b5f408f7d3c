// oktu-cli drive run as a program on the demo image: the WAV it writes parsed back, piece by piece
// as its timeline names them, into the image's own bytes (with the loop-end rule, whole tracks
// one after the other), the switches with their jumps, and every refusal with its message, its
// exit code and no file written.
#include "CliRuns.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace oktu::test;

namespace {

// The exit codes the tests expect: in these tests kUsage goes with words on the command line that
// cannot be accepted, kFailed with a file that cannot be read, played or written.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Samples per second of the sound. Each sample is one byte, so it turns seconds into samples and
// also into byte counts: 12 s is 187500 of both.
constexpr int kRate = 15625;

// Reads an unsigned number of `size` bytes, lowest byte first, by going from the last byte down:
// 09 3D 00 00 gives 0x3D09, which is 15625. The caller must make sure that at + size stays inside
// the array.
std::uint32_t Le(const QByteArray& b, int at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
        // sign-extended and set all the higher bits of the result.
        v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    }
    return v;
}

// The samples of a WAV file of the module's form; empty, with the reason in `bad`, for any other.
QByteArray ModuleSamples(const QByteArray& wav, QString& bad) {
    // The length test has to come first, since the reads after it go to fixed places in the
    // 44-byte header. The byte rate at 28 equals the sample rate, and the block size at 32 is 1,
    // because a mono 8-bit sample takes one byte.
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 8) != "WAVEfmt " ||
        Le(wav, 16, 4) != 16 || Le(wav, 20, 2) != 1 || Le(wav, 22, 2) != 1 ||
        Le(wav, 24, 4) != kRate || Le(wav, 28, 4) != kRate || Le(wav, 32, 2) != 1 ||
        Le(wav, 34, 2) != 8 || wav.mid(36, 4) != "data") {
        bad = "not a WAV file of 15625 Hz, 8-bit, mono";
        return {};
    }
    const auto size = static_cast<qsizetype>(Le(wav, 40, 4));
    // RIFF pads an odd data chunk with one byte that the chunk's own size leaves out. For 15625
    // samples the file must have 44 + 15625 + 1 = 15670 bytes and the RIFF size must be 15662.
    // Trailing bytes beyond the pad are refused too.
    if (wav.size() != 44 + size + size % 2 || Le(wav, 4, 4) != 36 + size + size % 2) {
        bad = "the sizes do not match the file";
        return {};
    }
    return wav.mid(44, size);
}

// Table entries are three bytes each, highest byte first, unlike the numbers in the WAV header, so
// Le is used here on single bytes just to get them unsigned. The bytes 01 37 C7 give 79815, a
// place in the image that Begin and End turn into sound sample 79687.
std::uint32_t TableEntry(const QByteArray& image, int k) {
    return Le(image, 3 * k, 1) << 16 | Le(image, 3 * k + 1, 1) << 8 | Le(image, 3 * k + 2, 1);
}

// A piece of the timeline: from output sample `sample` on, `track` plays from sound sample `from`
// (the image's byte 128 + from); track 0 is silence.
struct Piece {
    // A piece has no length of its own: it lasts until the next piece's sample, or until the end
    // of the output for the last one.
    qint64 sample = 0;
    int track = 0;
    qint64 from = 0;
    QString event;
};

// Keeps the timeline's order, on which the piece lengths depend. Events outside the list do not
// end a piece, so a new kind of event that changes what is heard must be added to the list, or the
// piece before it would be compared over too long a stretch.
QList<Piece> PiecesOf(const QJsonArray& timeline) {
    static const QStringList kSounding = {"begin", "loop", "cut", "crossfade", "resume", "silence"};
    QList<Piece> pieces;
    for (const QJsonValue& v : timeline) {
        const QJsonObject e = v.toObject();
        if (kSounding.contains(e["event"].toString())) {
            pieces.append({e["sample"].toInteger(), e["track"].toInt(),
                           std::llround(e["soundTime"].toDouble() * kRate), e["event"].toString()});
        }
    }
    return pieces;
}

} // namespace

// Runs the program as a separate process and checks its output against expectations worked out
// here from the image's own table and bytes. initTestCase builds the demo image once; then a test
// calls Drive for the report and the samples, PiecesOf turns the timeline into pieces, and
// Expected says which bytes each piece must hold. The slots share one temporary folder and reuse
// file names in it, so a test has to remove or overwrite what an earlier one may have left.
class TestCliDrive : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // OKTU_CLI has to be defined by the build as a string literal, since QStringLiteral takes
    // nothing else.
    CliRuns cli_{QStringLiteral(OKTU_CLI)};
    // The demo image as built, read by Begin, End and Expected. It must stay unchanged after
    // initTestCase; a test that needs a damaged image works on a copy.
    QByteArray image_;

    QString Path(const QString& name) const { return dir_.filePath(name); }

    // drive on the demo image with --json; the report, and the WAV's samples.
    QJsonObject Drive(const QStringList& options, QByteArray& samples) {
        // Without this, a run that reports success but writes nothing would be judged by the file
        // of the run before.
        QFile::remove(Path("run.wav"));
        const Result r = cli_.Run(
            QStringList{"drive", Path("demo.bin"), "-o", Path("run.wav"), "--json"} + options);
        if (r.code != kDone) {
            qWarning("%s", qPrintable(r.err));
            // An empty report stands for failure: a wrong exit code, a malformed WAV, or output
            // that does not parse as a JSON object. The reason for the first two goes to the test
            // log, as this helper cannot fail the test itself.
            return {};
        }
        QString bad;
        samples = ModuleSamples(FileBytes(Path("run.wav")), bad);
        if (!bad.isEmpty()) {
            qWarning("%s", qPrintable(bad));
            return {};
        }
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    // The track's bounds in samples of the sound, from the image's table.
    qint64 Begin(int track) const {
        // Up to track 18 the tracks lie end to end and share their bounds: entry 4 is both the end
        // of track 4 and the start of track 5. Entry 18 closes track 18, and track 19 starts at an
        // entry of its own, so from there on the index moves up by one: track 18 uses entries 17
        // and 18, track 19 uses 19 and 20. Begin and End must keep the same split. The 128 taken
        // off is the offset of the sound in the image.
        const int entry = track <= 18 ? track - 1 : track;
        return static_cast<qint64>(TableEntry(image_, entry)) - 128;
    }
    qint64 End(int track) const {
        const int entry = track <= 18 ? track : track + 1;
        return static_cast<qint64>(TableEntry(image_, entry)) - 128;
    }

    // The samples a piece plays: silence, the bytes from its place in the image, and a running
    // track (2 to 17) looping.
    QByteArray Expected(const Piece& p, qint64 length) const {
        if (p.track == 0) {
            // Silence in unsigned 8-bit sound is the middle value 128, not 0.
            return QByteArray(length, char(128));
        }
        if (p.track < 2 || p.track > 17) {
            return image_.mid(128 + p.from, length);
        }
        QByteArray out;
        qint64 at = p.from;
        // The first turn may start inside the track, at the piece's own place; later turns start
        // at Begin. With 100 samples left in a track of 120 and a length of 250, the parts are
        // 100, 120 and 30. The track must be longer than 0 samples, since each full turn has to
        // add something for the loop to end.
        while (out.size() < length) {
            const qint64 n = std::min(End(p.track) - at, length - out.size());
            out += image_.mid(128 + at, n);
            at = Begin(p.track);
        }
        return out;
    }

  private slots:
    // Qt Test runs this once before the tests and skips them all if it fails, so they can rely on
    // demo.bin and image_ being there.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        Result r = cli_.Run({"demo", Path("demo.wav"), "--labels", Path("demo.txt")});
        QCOMPARE(r.code, kDone);
        // The third of the parameters is the cranking filter, and outputIsTheImagesBytes depends
        // on it for the first sample of the cranking; changing it here means changing the numbers
        // there.
        r = cli_.Run({"build", "--sound", Path("demo.wav"), "--labels", Path("demo.txt"),
                      "--params", "2,0.5,0.02", "-o", Path("demo.bin")});
        QCOMPARE(r.code, kDone);
        image_ = FileBytes(Path("demo.bin"));
        QCOMPARE(image_.size(), 0x100000);
    }

    void cleanup() {
        const QString problems = cli_.Problems();
        // Cleared before the check, because QVERIFY2 returns on failure and the problems of one
        // row would then be counted against the next row as well.
        cli_.Clear();
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // Every piece of the output is the image's bytes from where the timeline says, or silence;
    // with the loop-end rule and no shot every piece is a whole track, the last one cut only by
    // the length.
    void outputIsTheImagesBytes_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("wholeTracks");
        QTest::newRow("a ramp up and down, stopped")
            << QStringList{"--throttle", "0:0,2:0,8:100,12:100,18:0", "--stop-at", "19"} << true;
        // Two points at the same time make a step instead of a ramp: 3:0,3:10 goes from 0 to 10 %
        // at 3 s.
        QTest::newRow("one band at a time, up then down")
            << QStringList{"--throttle", "0:0,3:0,3:10,6:10,6:20,9:20,9:10", "--length", "14"}
            << true;
        QTest::newRow("words in another order, the switch rule given")
            << QStringList{"--length", "9.5", "--switch", "loop-end", "--throttle", "4:60"} << true;
        // For this row and the next, the bytes are still compared piece by piece; just the
        // whole-track check is left out.
        QTest::newRow("at once, with a shot")
            << QStringList{"--throttle", "0:0,2:0,8:100", "--switch",  "at-once",
                           "--gun-at",   "5.3,9",         "--stop-at", "10"}
            << false;
        QTest::newRow("loop end, with two shots")
            << QStringList{"--throttle", "0:0,2:0,8:100", "--gun-at", "3,7.77", "--length", "12"}
            << false;
    }
    void outputIsTheImagesBytes() {
        QFETCH(QStringList, options);
        QFETCH(bool, wholeTracks);
        QByteArray samples;
        const QJsonObject report = Drive(options, samples);
        QVERIFY(!report.isEmpty());
        QCOMPARE(report["samples"].toInteger(), samples.size());
        const QList<Piece> pieces = PiecesOf(report["timeline"].toArray());
        // Guards the loop below, which would pass without checking anything on an empty timeline.
        QVERIFY(pieces.size() > 3);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            // Two events at the same sample give a piece of length 0, for which both sides of the
            // comparison are empty.
            const qint64 end = i + 1 < pieces.size() ? pieces[i + 1].sample : samples.size();
            QVERIFY2(
                samples.mid(p.sample, end - p.sample) == Expected(p, end - p.sample),
                qPrintable(QString("piece %1: track %2 at %3").arg(i).arg(p.track).arg(p.sample)));
            // Whole tracks: each from its start, a running track as many times whole as it
            // loops, the last piece cut only by the run's end.
            if (wholeTracks && p.track != 0 && end > p.sample) {
                const qint64 size = End(p.track) - Begin(p.track);
                QCOMPARE(p.from, Begin(p.track));
                // A piece that reaches the end of the output may have been cut by the run's
                // length, so its size proves nothing. For the others a running track of 1000
                // samples may last 1000, 2000 or 3000, while a track above 17 does not loop and
                // must last exactly its own size.
                if (end < samples.size()) {
                    QCOMPARE((end - p.sample) % size, qint64{0});
                    QVERIFY(p.track <= 17 || end - p.sample == size);
                }
            }
        }
        // The run starts with the cranking filter's silence, 19 ms (the "0.02" typed) in whole
        // samples, then the cranking.
        QCOMPARE(report["parameters"].toObject()["crankingFilter"].toDouble(), 0.019);
        QCOMPARE(pieces[0].track, 1);
        // 0.019 s times 15625 is 296.875, and only whole samples that fit are counted, hence 296.
        // The loop above starts at the first piece, so these leading samples need the check of
        // their own below.
        QCOMPARE(pieces[0].sample, qint64{296});
        QVERIFY(samples.left(pieces[0].sample) == QByteArray(pieces[0].sample, char(128)));
    }

    // Stopped without a length, the run ends where the stop track ends, whole.
    void aStoppedRunEndsWithTheStopTrack() {
        QByteArray samples;
        const QJsonObject report = Drive({"--throttle", "0:0", "--stop-at", "3"}, samples);
        const QList<Piece> pieces = PiecesOf(report["timeline"].toArray());
        QVERIFY(!pieces.isEmpty());
        const Piece& last = pieces.back();
        QCOMPARE(last.track, 18);
        // The start of the stop track is not compared with 3 s, since the idle loop under way is
        // first played to its end; what is fixed is that the output goes on from there for exactly
        // the track's size.
        QCOMPARE(samples.size() - last.sample, End(18) - Begin(18));
        QCOMPARE(pieces[pieces.size() - 2].track, 2); // idle, looped until the stop
        QVERIFY(samples.endsWith(image_.mid(128 + Begin(18), End(18) - Begin(18))));
    }

    // With loop-end a step up runs on, a step down jumps from the end of the higher track to the
    // start of the lower one, graded; the plain output lists them the same way.
    void switchesAndTheirJumps() {
        const QStringList options = {"--throttle", "0:0,3:0,3:10,6:10,6:0", "--length", "12"};
        QByteArray samples;
        const QJsonObject report = Drive(options, samples);
        const QJsonArray switches = report["switches"].toArray();
        QCOMPARE(switches.size(), 2);
        const QJsonObject up = switches[0].toObject();
        QCOMPARE(up["from"].toInt(), 2);
        QCOMPARE(up["to"].toInt(), 3);
        QCOMPARE(up["join"].toString(), QStringLiteral("runs-on"));
        QCOMPARE(up["measure"].toDouble(), 0.0);
        // Tracks 2 and 3 share table entry 2, the end of one and the start of the other, so a step
        // up leaves no gap in the sound to measure. The step down goes from entry 3 back to entry
        // 1, which is why it is a jump.
        QCOMPARE(up["tailEnd"].toDouble(), up["headStart"].toDouble());
        const QJsonObject down = switches[1].toObject();
        QCOMPARE(down["from"].toInt(), 3);
        QCOMPARE(down["to"].toInt(), 2);
        QCOMPARE(down["join"].toString(), QStringLiteral("jump"));
        QCOMPARE(std::llround(down["tailEnd"].toDouble() * kRate), End(3));
        QCOMPARE(std::llround(down["headStart"].toDouble() * kRate), Begin(2));
        QVERIFY(down["measure"].toDouble() > 0.0);
        QVERIFY(QStringList({"good", "audible", "bad"}).contains(down["grade"].toString()));

        // The same options without --json. The expected lines are made from the numbers of the
        // first report, so this also requires two runs with the same options to agree.
        const Result plain =
            cli_.Run(QStringList{"drive", Path("demo.bin"), "-o", Path("plain.wav")} + options);
        QCOMPARE(plain.code, kDone);
        const QStringList lines = plain.out.split('\n', Qt::SkipEmptyParts);
        // One line for each of the two switches, then the summary and the name of the saved file.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QString::asprintf("%.6f s  #2 to #3  runs on", up["time"].toDouble()));
        QCOMPARE(lines[1], QString::asprintf(
                               "%.6f s  #3 to #2  jump  %s %.3f", down["time"].toDouble(),
                               qPrintable(down["grade"].toString()), down["measure"].toDouble()));
        QCOMPARE(lines[2],
                 QStringLiteral("Played 12.000000 s (187500 samples); switches between tracks: 2"));
        QCOMPARE(lines[3], "Saved " + Path("plain.wav"));
        // Skips the 44 bytes of the header and compares the sound alone.
        QCOMPARE(FileBytes(Path("plain.wav")).mid(44, samples.size()), samples);
    }

    // A crossfade: the switch is faded over and the run keeps its length.
    void crossfadeSwitches() {
        QByteArray samples;
        const QJsonObject report =
            Drive({"--throttle", "0:0,2:0,2.5:100", "--switch", "crossfade:20", "--length", "6"},
                  samples);
        // The bytes are not compared with Expected here, because samples mixed from two tracks are
        // not found in the image.
        QCOMPARE(samples.size(), 6 * kRate);
        QCOMPARE(report["switch"].toString(), QStringLiteral("crossfade:20"));
        const QJsonArray switches = report["switches"].toArray();
        QVERIFY(!switches.isEmpty());
        for (const QJsonValue& s : switches) {
            QCOMPARE(s.toObject()["join"].toString(), QStringLiteral("crossfade"));
            // Tests for the key itself: a missing value would read as 0.0, which is also what a
            // switch that runs on reports.
            QVERIFY(!s.toObject().contains("measure"));
        }
    }

    // Each refusal: its exit code, its message, and no file written; an old file in the
    // output's place is kept.
    void refusals_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // `<dir>` stands for the temporary folder, whose name differs from run to run; refusals
        // puts the real path into the image, the output and the message, but not into the options.
        const QString demo = "<dir>/demo.bin";
        const QString run = "<dir>/run.wav";
        const QStringList course = {"--throttle", "0:0,2:50"};
        QTest::newRow("an image without signature")
            << "<dir>/zeros.bin" << course << run << kFailed
            << "<dir>/zeros.bin : Is corrupted or not an Orvalen file";
        // The swap makes track 4 end where track 5 should and the other way round. The times are
        // whole samples at 15625 Hz: 79687 gives 5.099968 s and 98437 gives 6.299968 s.
        QTest::newRow("ends out of order")
            << "<dir>/swapped.bin" << course << run << kFailed
            << "<dir>/swapped.bin: the track table cannot be played: the end of track #5 "
               "(5.099968 s) is not after the end of track #4 (6.299968 s)";
        QTest::newRow("no such image")
            << "<dir>/none.bin" << course << run << kFailed
            << "<dir>/none.bin: The file could not be opened check if not already opened by an "
               "other program";
        // Just going back is refused; equal times are accepted, as the steps in the other tests
        // show.
        QTest::newRow("times going back")
            << demo << QStringList{"--throttle", "0:0,5:50,3:20"} << run << kUsage
            << "oktu-cli: --throttle: '3:20': the time goes back from 5 s";
        QTest::newRow("a percent above 100")
            << demo << QStringList{"--throttle", "0:0,5:101"} << run << kUsage
            << "oktu-cli: --throttle: '5:101': the throttle must be from 0 to 100 %";
        QTest::newRow("a percent below 0")
            << demo << QStringList{"--throttle", "0:-3"} << run << kUsage
            << "oktu-cli: --throttle: '0:-3': the throttle must be from 0 to 100 %";
        QTest::newRow("a point of words")
            << demo << QStringList{"--throttle", "start:fast"} << run << kUsage
            << "oktu-cli: --throttle: 'start:fast' is not a point SECONDS:PERCENT, such as 2.5:40";
        QTest::newRow("no course") << demo << QStringList{"--length", "3"} << run << kUsage
                                   << "oktu-cli: --throttle T:P,... is required";
        QTest::newRow("length 0")
            << demo << course + QStringList{"--length", "0"} << run << kUsage
            << "oktu-cli: --length must be a time above 0 and at most 600 s, not 0";
        QTest::newRow("length of hours")
            << demo << course + QStringList{"--length", "7200"} << run << kUsage
            << "oktu-cli: --length must be a time above 0 and at most 600 s, not 7200";
        QTest::newRow("a course of hours")
            << demo << QStringList{"--throttle", "0:0,3600:50"} << run << kUsage
            << "oktu-cli: --throttle: '3600:50': the time must be from 0 to 600 s";
        // The only point is at 0 and nothing else gives a time, so there is no length to derive.
        // The same kind of course is accepted in wordsInAnyOrder, where --length is given.
        QTest::newRow("a run of nothing")
            << demo << QStringList{"--throttle", "0:40"} << run << kUsage
            << "oktu-cli: the run would last 0 s: give --length S, or a time after 0 in "
               "--throttle, --stop-at or --gun-at";
        QTest::newRow("a stop of words")
            << demo << course + QStringList{"--stop-at", "soon"} << run << kUsage
            << "oktu-cli: --stop-at must be a time from 0 to 600 s, not soon";
        QTest::newRow("a shot before 0")
            << demo << course + QStringList{"--gun-at", "1,-2"} << run << kUsage
            << "oktu-cli: --gun-at must be times from 0 to 600 s, comma-separated, not 1,-2";
        QTest::newRow("an unknown switch rule")
            << demo << course + QStringList{"--switch", "smooth"} << run << kUsage
            << "oktu-cli: --switch must be loop-end, at-once or crossfade:MS with MS from 1 to "
               "1000, not smooth";
        QTest::newRow("a crossfade of 0 ms")
            << demo << course + QStringList{"--switch", "crossfade:0"} << run << kUsage
            << "oktu-cli: --switch must be loop-end, at-once or crossfade:MS with MS from 1 to "
               "1000, not crossfade:0";
        // Both values are the same, and the repetition is refused all the same.
        QTest::newRow("a course twice") << demo << course + course << run << kUsage
                                        << "oktu-cli: option given more than once: --throttle";
        // The image and options of this row are not used: refusals recognises the row by its name
        // and builds the command itself, so renaming it here means renaming it there.
        QTest::newRow("the options before the command")
            << "" << QStringList{} << run << kUsage
            << "oktu-cli: missing command: the command comes first, then its options";
        QTest::newRow("\"\" as the image")
            << "" << course << run << kUsage << "oktu-cli: an empty name names no file: IMAGE.bin";
        QTest::newRow("\"\" as the output")
            << demo << course << "" << kUsage << "oktu-cli: an empty name names no file: -o";
        QTest::newRow("an output in a missing folder")
            << demo << course << "<dir>/no/such/run.wav" << kFailed
            << "The file could not be writed, please check if not already opened: "
               "<dir>/no/such/run.wav";
        QTest::newRow("an output that is a folder")
            << demo << course << "<dir>/folder" << kFailed
            << "The file could not be writed, please check if not already opened: <dir>/folder";
    }
    void refusals() {
        QFETCH(QString, image);
        QFETCH(QStringList, options);
        QFETCH(QString, output);
        QFETCH(int, code);
        QFETCH(QString, message);
        const auto full = [this](QString s) { return s.replace("<dir>", dir_.path()); };
        QVERIFY(WriteFile(Path("zeros.bin"), QByteArray(0x100000, '\0')));
        // The demo image with the ends of tracks 4 and 5 swapped, its signature kept.
        QByteArray swapped = image_;
        // Entry k starts at byte 3 * k, so bytes 12 to 14 are the end of track 4 and bytes 15 to
        // 17 the end of track 5. Writing to the copy detaches it, and image_ keeps its bytes.
        for (int i = 0; i < 3; ++i) {
            std::swap(swapped[12 + i], swapped[15 + i]);
        }
        QVERIFY(WriteFile(Path("swapped.bin"), swapped));
        QVERIFY(QDir(dir_.path()).mkpath("folder"));
        // Earlier tests write run.wav in the same folder; it has to be gone for the later check to
        // show that this run wrote nothing.
        QFile::remove(Path("run.wav"));

        const QString out = full(output);
        const bool optionsFirst =
            QTest::currentDataTag() == QString("the options before the command");
        const QStringList words =
            optionsFirst
                ? QStringList{"--throttle", "0:0,2:50", "drive", Path("demo.bin"), "-o", out}
                : QStringList{"drive", full(image), "-o", out} + options;
        const Result r = cli_.Run(words);
        QCOMPARE(r.code, code);
        // Just the start is compared, so the program may print more after the message.
        QVERIFY2(r.err.startsWith(full(message)), qPrintable(r.err));
        QCOMPARE(r.out, QString());
        QVERIFY(!QFileInfo::exists(Path("run.wav")));
        QVERIFY(QFileInfo(Path("folder")).isDir());
        // Runs the refused command again with an existing file as the output. Rows with another
        // output are left out, since there the output is itself the reason for the refusal and
        // replacing it would remove that reason.
        if (output == "<dir>/run.wav" && !optionsFirst) {
            QVERIFY(WriteFile(Path("old.wav"), "the old run"));
            const Result again =
                cli_.Run(QStringList{"drive", full(image), "-o", Path("old.wav")} + options);
            QCOMPARE(again.code, code);
            QCOMPARE(FileBytes(Path("old.wav")), QByteArray("the old run"));
        }
        // No temporary file left behind.
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) {
            // The second dot is what counts: run.wav and old.wav pass, while a name such as
            // run.wav.x, with something added after the extension, fails.
            QVERIFY2(!name.contains(".wav."), qPrintable(name));
        }
    }

    // A run that replaces an old file, whatever the order of the words.
    void wordsInAnyOrder() {
        // The old text is shorter than a WAV header, so ModuleSamples would refuse it if the run
        // left the file as it was.
        QVERIFY(WriteFile(Path("old.wav"), "the old run"));
        const Result r = cli_.Run({"drive", "--length", "1", "-o", Path("old.wav"), "--quiet",
                                   "--throttle", "0:30", Path("demo.bin"), "--switch", "at-once"});
        QCOMPARE(r.code, kDone);
        QString bad;
        // One second is 15625 samples, an odd number, so this run also covers the pad byte at the
        // end of the file.
        QCOMPARE(ModuleSamples(FileBytes(Path("old.wav")), bad).size(), kRate);
        QVERIFY2(bad.isEmpty(), qPrintable(bad));
    }
};

// The class is declared in a .cpp file, so the code that moc generates for Q_OBJECT has to be
// included below, after the class; without it the program would not link.
QTEST_MAIN(TestCliDrive)
#include "test_cli_drive.moc"
