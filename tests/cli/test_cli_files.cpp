// oktu-cli run as a program on the files it writes and reads back: its WAV files and label files
// come back exactly, an output is never written over an input or another output, several
// outputs are written all or none, paths are bytes, and what comes from a file is shown escaped.
#include "CliRuns.h"
#include "DemoSound.h"
#include "ImageFiles.h"
#include "LabelFile.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
#include "SoundImage.h"
#include "WaveFile.h"

#include "CliTexts.h"
#include "Jobs.h"
#include "TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace oktu;
using namespace oktu::test;
namespace clitext = oktu::cli::text;

namespace {

using oktu::cli::kExitDone;
using oktu::cli::kExitFailed;
using oktu::cli::kExitUsage;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

const QString kTracks = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,18.5,19,19.5";

// The 21 addresses of an image file's track table.
std::array<std::uint32_t, 21> TableOf(const QByteArray& image) {
    std::array<std::uint32_t, 21> table{};
    for (std::size_t k = 0; k < table.size() && image.size() >= 66; ++k) {
        const auto at = static_cast<qsizetype>(3 * (k + 1));
        table[k] = static_cast<std::uint32_t>(static_cast<std::uint8_t>(image[at]) << 16 |
                                              static_cast<std::uint8_t>(image[at + 1]) << 8 |
                                              static_cast<std::uint8_t>(image[at + 2]));
    }
    return table;
}

// Every file under a folder with a digest of its bytes: what a refused command must leave as it
// found it.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = QCryptographicHash::hash(FileBytes(path), QCryptographicHash::Sha1);
    }
    return files;
}

// A label file of 21 points, as an audio editor writes it: each at the middle of its sample of
// the file, six decimals.
QByteArray PointLabels(const std::array<std::int64_t, 21>& samples) {
    QByteArray labels;
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const QByteArray time =
            QByteArray::number((static_cast<double>(samples[k]) + 0.5) / 15625.0, 'f', 6);
        labels += time + '\t' + time + "\tend " + QByteArray::number(qulonglong(k + 1)) + '\n';
    }
    return labels;
}

} // namespace

class TestCliFiles : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void assembledWaveBuildsAsItsSet();
    void labelsLandOnTheirSamples_data();
    void labelsLandOnTheirSamples();
    void outputsNeverReplaceInputs_data();
    void outputsNeverReplaceInputs();
    void emptyNamesAreUsageErrors_data();
    void emptyNamesAreUsageErrors();
    void demoIsWrittenAllOrNothing();
    void assembleWritesBothOrNeither();
    void cannotOpenLinesNameTheFile_data();
    void cannotOpenLinesNameTheFile();
    void pathsAreBytes();
    void textsFromFilesAreEscaped();
    void aFileThatIsNoSoundIsSaid();

  private:
    Result Run(const QStringList& arguments) { return cli_.Run(arguments); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The demo's set of one file per track, written once by the tool: its set file.
    QString DemoSet();

    QTemporaryDir dir_;
    CliRuns cli_{OKTU_CLI};
};

void TestCliFiles::initTestCase() {
    QVERIFY(dir_.isValid());
}

void TestCliFiles::init() {
    cli_.Clear();
}

void TestCliFiles::cleanup() {
    const QString problems = cli_.Problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QString TestCliFiles::DemoSet() {
    const QString set = Path("demo-set/set.txt");
    if (!QFile::exists(set)) {
        Run({"demo", Path("demo-set.wav"), "--set", Path("demo-set")});
    }
    return set;
}

// The WAV and label file that assemble writes, built again, make the very image that build --set
// makes: the byte rule takes the WAV from its first sample, and the labels speak the WAV's time.
void TestCliFiles::assembledWaveBuildsAsItsSet() {
    const QString set = DemoSet();
    QVERIFY(QFile::exists(set));
    const Result assembled =
        Run({"assemble", set, "-o", Path("assembled.wav"), "--labels", Path("assembled.txt")});
    QCOMPARE(assembled.code, kExitDone);
    const QByteArray wave = FileBytes(Path("assembled.wav"));
    // The lead-in: silence from the header's end to byte 126.
    QVERIFY(wave.size() > 127);
    QCOMPARE(wave.mid(44, 83), QByteArray(83, char(sound::kSilence)));

    QCOMPARE(Run({"build", "--sound", Path("assembled.wav"), "--labels", Path("assembled.txt"),
                  "-o", Path("from-wave.bin")})
                 .code,
             kExitDone);
    QCOMPARE(Run({"build", "--set", set, "-o", Path("from-set.bin")}).code, kExitDone);
    const QByteArray fromWave = FileBytes(Path("from-wave.bin"));
    QCOMPARE(TableOf(fromWave), TableOf(FileBytes(Path("from-set.bin"))));
    QVERIFY(fromWave == FileBytes(Path("from-set.bin")));

    // The demo's own WAV and label file land on the demo's ends too.
    QCOMPARE(Run({"demo", Path("d.wav"), "--labels", Path("d.txt"), "--force"}).code, kExitDone);
    QCOMPARE(
        Run({"build", "--sound", Path("d.wav"), "--labels", Path("d.txt"), "-o", Path("d.bin")})
            .code,
        kExitDone);
    const sound::DemoSound demo = sound::MakeDemoSound();
    const auto table = TableOf(FileBytes(Path("d.bin")));
    for (std::size_t k = 0; k < 21; ++k) {
        QCOMPARE(table[k], static_cast<std::uint32_t>(demo.ends[k] + kSoundOffset));
    }
}

void TestCliFiles::labelsLandOnTheirSamples_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("offset"); // image sample of the file's sample 0
    QTest::newRow("a WAV of the module's form, as an editor saves it") << "module" << -83;
    QTest::newRow("one whose data comes after a list chunk") << "list" << 44 + 8 + 300 - 127;
    QTest::newRow("convert's WAV") << "convert" << -83;
    QTest::newRow("a FLAC, converted") << "flac" << 0;
}

// An audio editor's labels at samples of a sound file land on those very samples of the image,
// whatever the byte rule skips or adds before them.
void TestCliFiles::labelsLandOnTheirSamples() {
    QFETCH(QString, kind);
    QFETCH(int, offset);
    const QString sound = Path("labelled-" + kind + ".wav");
    constexpr std::int64_t kLength = 5 * 15625;
    std::vector<std::uint8_t> samples(kLength);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::uint8_t>(128 + 60 * std::sin(0.07 * static_cast<double>(i)));
    }
    if (kind == "module") {
        QVERIFY(WriteFile(sound, SaveBytes(sound::ModuleWave(samples))));
    } else if (kind == "list") {
        // RIFF, WAVE, fmt, then a LIST chunk of 300 bytes (a software name), then data.
        QByteArray file = SaveBytes(sound::ModuleWave(samples));
        QByteArray list =
            QByteArray("LIST\x2c\x01\0\0INFOISFT\x20\x01\0\0", 20) + QByteArray(288, 'x');
        file.insert(36, list);
        const auto riff = static_cast<std::uint32_t>(file.size() - 8);
        for (int i = 0; i < 4; ++i) {
            file[4 + i] = static_cast<char>(riff >> (8 * i));
        }
        QVERIFY(WriteFile(sound, file));
    } else if (kind == "convert") {
        const QString tone = Path("tone-44k.wav");
        QVERIFY(WriteSound(tone.toStdString(), kWav16, 44100, 1, 5 * 44100, Sine(440, 0.5, 44100)));
        QCOMPARE(Run({"convert", tone, sound, "--force"}).code, kExitDone);
    } else {
        QVERIFY(WriteSound(sound.toStdString(), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 15625, 1,
                           kLength, Sine(440, 0.5, 15625)));
    }
    // Points at samples of the file, a little over a second apart, none on a millisecond.
    std::array<std::int64_t, 21> atFile{};
    for (std::size_t k = 0; k < atFile.size(); ++k) {
        atFile[k] = 3000 + 3001 * static_cast<std::int64_t>(k);
    }
    const QString labels = Path("labels-" + kind + ".txt");
    QVERIFY(WriteFile(labels, PointLabels(atFile)));
    const Result r =
        Run({"build", "--sound", sound, "--labels", labels, "--no-checks", "-o", Path("l.bin")});
    QCOMPARE(r.code, kExitDone);
    const auto table = TableOf(FileBytes(Path("l.bin")));
    for (std::size_t k = 0; k < 21; ++k) {
        QCOMPARE(table[k], static_cast<std::uint32_t>(kSoundOffset + atFile[k] + offset));
    }

    // A label in the part of the file the import skips cannot land anywhere.
    if (offset < 0) {
        atFile[0] = -offset / 2;
        QVERIFY(WriteFile(labels, PointLabels(atFile)));
        const Result skipped = Run(
            {"build", "--sound", sound, "--labels", labels, "--no-checks", "-o", Path("s.bin")});
        QCOMPARE(skipped.code, kExitFailed);
        QVERIFY2(skipped.err.startsWith(labels + ": line 1: ") &&
                     skipped.err.contains(QString(" s lies in the first %1 samples of the sound "
                                                  "file, which its import skips")
                                              .arg(-offset)),
                 qPrintable(skipped.err));
    }
}

void TestCliFiles::outputsNeverReplaceInputs_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output"); // a part of the usage error: the output's words
    QTest::addColumn<QString>("input");  // and the other file's
    // Files made by the test: %set% the demo's set folder, %d% the test's folder.
    QTest::newRow("assemble over a file of its set")
        << QStringList{"assemble", "%set%/set.txt", "-o", "%set%/track05.wav"}
        << "-o %set%/track05.wav"
        << "track 5 of %set%/set.txt";
    QTest::newRow("build --set over its set file")
        << QStringList{"build", "--set", "%set%/set.txt", "-o", "%set%/set.txt"}
        << "-o %set%/set.txt"
        << "--set %set%/set.txt";
    QTest::newRow("assemble's two outputs one file")
        << QStringList{"assemble",     "%set%/set.txt", "-o",
                       "%d%/same.wav", "--labels",      "%d%/same.wav"}
        << "-o %d%/same.wav"
        << "--labels %d%/same.wav";
    QTest::newRow("demo's sound and labels one file")
        << QStringList{"demo", "%d%/x.wav", "--labels", "%d%/x.wav"} << "OUT.wav %d%/x.wav"
        << "--labels %d%/x.wav";
    QTest::newRow("two spellings of one new file")
        << QStringList{"demo", "%d%/new.wav", "--labels", "%d%/./new.wav"} << "%d%/new.wav"
        << "%d%/./new.wav";
    QTest::newRow("demo over a file of its own set")
        << QStringList{"demo", "%set%/track05.wav", "--set", "%set%", "--force"}
        << "%set%/track05.wav"
        << "OUT.wav %set%/track05.wav";
    QTest::newRow("convert over its input")
        << QStringList{"convert", "%set%/track05.wav", "%set%/track05.wav", "--force"}
        << "OUT.wav %set%/track05.wav"
        << "IN %set%/track05.wav";
    QTest::newRow("build over its sound")
        << QStringList{"build", "--sound", "%set%/track05.wav", "--tracks",
                       kTracks, "-o",      "%set%/track05.wav"}
        << "-o %set%/track05.wav"
        << "--sound %set%/track05.wav";
    QTest::newRow("build over its labels")
        << QStringList{"build",     "--sound", "%set%/track05.wav", "--labels",
                       "%d%/l.txt", "-o",      "%d%/l.txt"}
        << "-o %d%/l.txt"
        << "--labels %d%/l.txt";
    QTest::newRow("drive over its image")
        << QStringList{"drive", "%d%/l.txt", "--throttle", "0:0,1:50", "-o", "%d%/./l.txt"}
        << "-o %d%/./l.txt"
        << "IMAGE.bin %d%/l.txt";
    QTest::newRow("a hard link to a file of the set")
        << QStringList{"assemble", "%set%/set.txt", "-o", "%d%/hard.wav"} << "-o %d%/hard.wav"
        << "track 5 of %set%/set.txt";
    QTest::newRow("a symbolic link to a file of the set")
        << QStringList{"build", "--set", "%set%/set.txt", "-o", "%d%/soft.bin"} << "-o %d%/soft.bin"
        << "track 6 of %set%/set.txt";
}

// Refused as wrong usage, naming both, before anything is read or written.
void TestCliFiles::outputsNeverReplaceInputs() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QString, input);
    const QString set = QFileInfo(DemoSet()).path();
    QVERIFY(QFile::exists(set + "/set.txt"));
    QFile::remove(Path("hard.wav"));
    QFile::remove(Path("soft.bin"));
    QCOMPARE(::link(QFile::encodeName(set + "/track05.wav").constData(),
                    QFile::encodeName(Path("hard.wav")).constData()),
             0);
    QVERIFY(QFile::link(set + "/track06.wav", Path("soft.bin")));
    QVERIFY(WriteFile(Path("l.txt"), "not a label file\n"));
    const auto fill = [&](QString s) {
        return s.replace("%set%", set).replace("%d%", dir_.path());
    };
    for (QString& a : arguments) {
        a = fill(a);
    }
    const QMap<QString, QByteArray> before = Snapshot(dir_.path());

    const Result r = Run(arguments);
    QCOMPARE(r.code, kExitUsage);
    QVERIFY2(r.err.startsWith("oktu-cli: ") && r.err.contains(fill(output)) &&
                 r.err.contains(fill(input)) && r.err.contains(clitext::kSameFile) &&
                 r.err.contains("Usage:"),
             qPrintable(r.err));
    QCOMPARE(r.out, QString());
    QCOMPARE(Snapshot(dir_.path()), before);
}

void TestCliFiles::emptyNamesAreUsageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("build --set ''") << QStringList{"build", "--set", "", "-o", "o.bin"};
    QTest::newRow("build --labels ''")
        << QStringList{"build", "--sound", "s.wav", "--labels", "", "-o", "o.bin"};
    QTest::newRow("build --sound ''")
        << QStringList{"build", "--sound", "", "--tracks", kTracks, "-o", "o.bin"};
    QTest::newRow("build -o ''") << QStringList{"build", "--sound", "s.wav", "--tracks",
                                                kTracks, "-o",      ""};
    QTest::newRow("demo ''") << QStringList{"demo", ""};
    QTest::newRow("demo --labels ''") << QStringList{"demo", "d.wav", "--labels", ""};
    QTest::newRow("assemble -o ''") << QStringList{"assemble", "set.txt", "-o", ""};
    QTest::newRow("assemble ''") << QStringList{"assemble", "", "-o", "a.wav"};
    QTest::newRow("info ''") << QStringList{"info", ""};
    QTest::newRow("convert '' OUT") << QStringList{"convert", "", "out.wav"};
    QTest::newRow("read ''") << QStringList{"read", "", "--port", "/dev/null"};
}

// An empty name names no file: refused before anything runs, never taken as "not given".
void TestCliFiles::emptyNamesAreUsageErrors() {
    QFETCH(QStringList, arguments);
    const Result r = Run(arguments);
    QCOMPARE(r.code, kExitUsage);
    QVERIFY2(r.err.contains(clitext::kEmptyFileName), qPrintable(r.err));
    QCOMPARE(r.out, QString());
}

// However early a SIGTERM comes, the demo leaves all its files whole or none of them, and no
// folder of its own behind.
void TestCliFiles::demoIsWrittenAllOrNothing() {
    QTemporaryDir reference;
    QElapsedTimer took;
    took.start();
    QCOMPARE(Run({"demo", reference.filePath("d.wav"), "--labels", reference.filePath("d.txt"),
                  "--set", reference.filePath("set")})
                 .code,
             kExitDone);
    const qint64 wholeMs = took.elapsed();
    QMap<QString, QByteArray> whole;
    for (auto [path, digest] : Snapshot(reference.path()).asKeyValueRange()) {
        whole[path.mid(reference.path().size())] = digest;
    }
    QCOMPARE(whole.size(), 23);
    // Signals spread over the time a whole run took: before, during and after the writing.
    int complete = 0;
    for (int tenth = 0; tenth <= 12; ++tenth) {
        const qint64 delay = wholeMs * tenth / 10;
        QTemporaryDir run;
        QProcess process;
        process.start(OKTU_CLI, {"demo", run.filePath("d.wav"), "--labels", run.filePath("d.txt"),
                                 "--set", run.filePath("set")});
        QVERIFY(process.waitForStarted());
        QThread::msleep(static_cast<unsigned long>(delay));
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(20'000));
        QMap<QString, QByteArray> left;
        for (auto [path, digest] : Snapshot(run.path()).asKeyValueRange()) {
            left[path.mid(run.path().size())] = digest;
        }
        QVERIFY2(left.isEmpty() || left == whole, qPrintable(QString("after %1 ms: %2 files: %3")
                                                                 .arg(delay)
                                                                 .arg(left.size())
                                                                 .arg(left.keys().join(' '))));
        complete += left.isEmpty() ? 0 : 1;
        QCOMPARE(QDir(run.path()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 left.isEmpty() ? QStringList{} : QStringList{"set"});
    }
    qInfo("%d of 13 runs stopped after the demo was written whole", complete);
}

// A label file that cannot be written leaves the WAV as it was, and writes no new one.
void TestCliFiles::assembleWritesBothOrNeither() {
    const QString set = DemoSet();
    QVERIFY(QDir(dir_.path()).mkpath("a-folder"));
    QVERIFY(WriteFile(Path("kept.wav"), "the old WAV"));
    for (const QString& wave : {Path("kept.wav"), Path("fresh.wav")}) {
        const Result r = Run({"assemble", set, "-o", wave, "--labels", Path("a-folder")});
        QCOMPARE(r.code, kExitFailed);
        QVERIFY2(r.err.endsWith(QString(text::kCannotWrite) + ": " + Path("a-folder") + "\n"),
                 qPrintable(r.err));
    }
    QCOMPARE(FileBytes(Path("kept.wav")), QByteArray("the old WAV"));
    QVERIFY(!QFile::exists(Path("fresh.wav")));
}

void TestCliFiles::cannotOpenLinesNameTheFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("info") << QStringList{"info", "%m"} << "%m";
    QTest::newRow("build --image") << QStringList{"build", "--image", "%m", "-o", "%o"} << "%m";
    QTest::newRow("build --sound")
        << QStringList{"build", "--sound", "%m", "--tracks", kTracks, "-o", "%o"} << "%m";
    QTest::newRow("build --labels")
        << QStringList{"build", "--image", "%i", "--labels", "%m", "-o", "%o"} << "%m";
    QTest::newRow("build --set") << QStringList{"build", "--set", "%m", "-o", "%o"} << "%m";
    QTest::newRow("assemble") << QStringList{"assemble", "%m", "-o", "%o"} << "%m";
    QTest::newRow("convert") << QStringList{"convert", "%m", "%o"} << "%m";
    QTest::newRow("verify") << QStringList{"verify", "%m", "--port", "/dev/null"} << "%m";
}

// Every "could not be opened" line says which file, first.
void TestCliFiles::cannotOpenLinesNameTheFile() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QCOMPARE(Run({"demo", Path("i.wav"), "--force"}).code, kExitDone);
    QCOMPARE(
        Run({"build", "--sound", Path("i.wav"), "--tracks", kTracks, "-o", Path("i.bin")}).code,
        kExitDone);
    const auto fill = [&](QString s) {
        return s.replace("%m", Path("missing"))
            .replace("%o", Path("o.out"))
            .replace("%i", Path("i.bin"));
    };
    for (QString& a : arguments) {
        a = fill(a);
    }
    const Result r = Run(arguments);
    QCOMPARE(r.code, kExitFailed);
    QVERIFY2(r.err.split('\n').contains(fill(file) + ": " + text::kCannotOpenFile),
             qPrintable(r.err));
}

// A path that is no UTF-8 is the file it names: read, written and named byte for byte.
void TestCliFiles::pathsAreBytes() {
    QCOMPARE(Run({"demo", Path("plain.wav"), "--force"}).code, kExitDone);
    QProcess shell;
    shell.setWorkingDirectory(dir_.path());
    // The shell makes the bytes: é in Latin-1, a byte that is no UTF-8 on its own.
    shell.start("/bin/sh", {"-c",
                            "cp plain.wav \"$(printf 'caf\\351.wav')\" && \"$0\" convert "
                            "\"$(printf 'caf\\351.wav')\" \"$(printf 'out\\351.wav')\" && "
                            "test -s \"$(printf 'out\\351.wav')\" && "
                            "\"$0\" info \"$(printf 'miss\\351.bin')\"",
                            OKTU_CLI});
    QVERIFY(shell.waitForFinished(60'000));
    const QByteArray out = shell.readAllStandardOutput();
    const QByteArray err = shell.readAllStandardError();
    // The converted file is there, and its name is shown with the byte escaped.
    QVERIFY2(out.contains("Converted caf\\xe9.wav: ") && out.contains("Saved out\\xe9.wav"),
             out.constData());
    // The last command ran, so the conversion did; it refuses its missing file by its name.
    QCOMPARE(shell.exitCode(), kExitFailed);
    QVERIFY2(err.contains(QByteArray("miss\\xe9.bin: ") + text::kCannotOpenFile), err.constData());
}

// A set file's or a label file's bytes reach the terminal escaped: no control byte steers it,
// and a NUL does not cut the message.
void TestCliFiles::textsFromFilesAreEscaped() {
    const QString set = Path("escaped-set.txt");
    QVERIFY(WriteFile(set, QByteArray("2 a.wav\n\x1b]0;TITLE\x07 b.wav\n")));
    const Result title = Run({"assemble", set, "-o", Path("e.wav")});
    QCOMPARE(title.code, kExitFailed);
    QCOMPARE(title.err, set + ": line 2: unknown track '\\x1b]0;TITLE\\x07'; a track is 1 to 18, "
                              "gun, shoot or breech\n");
    QVERIFY(WriteFile(set, QByteArray("2 a.wav\nab\0cd b.wav\n", 20)));
    const Result nul = Run({"assemble", set, "-o", Path("e.wav")});
    QCOMPARE(nul.err, set + ": line 2: unknown track 'ab\\x00cd'; a track is 1 to 18, gun, "
                            "shoot or breech\n");

    const QString labels = Path("escaped.txt");
    QVERIFY(WriteFile(labels, QByteArray("1\x1b[2J\t1\tend\n")));
    const Result label =
        Run({"build", "--image", Path("none.bin"), "--labels", labels, "-o", Path("e.bin")});
    QCOMPARE(label.code, kExitFailed);
    QVERIFY2(label.err.contains("'1\\x1b[2J' is not a time in seconds") &&
                 !label.err.contains('\x1b'),
             qPrintable(label.err));
}

// A file that is no sound is taken byte for byte, as always, and the tool says so.
void TestCliFiles::aFileThatIsNoSoundIsSaid() {
    const QString text = Path("notes.wav");
    QVERIFY(WriteFile(text, QByteArray(20000, 'x')));
    const Result r =
        Run({"build", "--sound", text, "--tracks", kTracks, "--no-checks", "-o", Path("n.bin")});
    QCOMPARE(r.code, kExitDone);
    QVERIFY2(
        r.out.startsWith(QString::fromStdString(sound::NotASoundNotice(text.toStdString())) + "\n"),
        qPrintable(r.out));
    const Result raw = Run({"build", "--sound", text, "--raw", "--tracks", kTracks, "--no-checks",
                            "-o", Path("n.bin")});
    QCOMPARE(raw.code, kExitDone);
    QVERIFY(!raw.out.contains("no sound file"));
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "test_cli_files.moc"
