// Tests of oktu-cli, run as a program: its usage, build and info on files, the port list, and
// program / read / verify against the module simulator.
#include "CliRuns.h"
#include "ImageBuild.h"
#include "ImageFiles.h"
#include "ModuleLink.h"
#include "QtSerialPort.h"
#include "SimProcess.h"
#include "SoundImport.h"
#include "TestFiles.h"
#include "TrackSettings.h"

#include "CliTexts.h"
#include "Doctor.h"
#include "QtText.h"
#include "RequiredImage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <vector>

using namespace oktu;
using oktu::test::BitwiseChecksum;
using oktu::test::CliRuns;
using oktu::test::FileBytes;
using oktu::test::Q;
using oktu::test::RawSound;
using oktu::test::RequiredImage;
using oktu::test::Result;
using oktu::test::SimProcess;
using oktu::test::TrackAddress;
using oktu::test::WriteFile;
namespace clitext = oktu::cli::text;

namespace {

// The exit codes every run is compared with: 0 for a job that was done, 1 for a job that was
// understood but refused, failed or aborted, 2 for a command line that cannot be read. A watch
// ended by Ctrl-C counts as done, while a programming or a read ended that way counts as failed.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// What follows the name of a file that is no sound, taken byte for byte.
const QString kNotASound = " is no sound file OKTU recognises: its bytes were taken as they are";

using Bytes = QByteArray;

// 21 track ends that pass every check, as typed, and as an opened image shows them.
const QStringList kTracks = {"1.0", "2",  "3",  "4",  "5",  "6",    "7",  "8",  "9",  "10",   "11",
                             "12",  "13", "14", "15", "16", "17.5", "18", "18", "19", "19.25"};
// Only the first text differs from kTracks: "1.0" as typed comes back as "1", because an image
// holds addresses, not texts, and info makes the texts anew from them.
const QStringList kTrackTexts = {"1",  "2",  "3",    "4",  "5",  "6",  "7",
                                 "8",  "9",  "10",   "11", "12", "13", "14",
                                 "15", "16", "17.5", "18", "18", "19", "19.25"};

// An empty entry still keeps its place between the commas, so WithTrack(21, "") gives a list that
// ends in a comma and still counts as 21 tracks.
QString Tracks(QStringList tracks = kTracks) {
    return tracks.join(',');
}

// edit is the field's number as the error messages give it, counted from 1, so Edit21 is
// tracks[20]. It must lie in 1 to 21. The change is made to a copy, and kTracks stays as it is for
// the other tests.
QStringList WithTrack(int edit, const QString& text) {
    QStringList tracks = kTracks;
    tracks[edit - 1] = text;
    return tracks;
}

// A sound file whose every byte tells its offset apart from its neighbours'.
Bytes SoundFile(qsizetype size) {
    Bytes bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) {
        // A byte differs from the next by 7, or by 8 where i / 251 steps up: offset 250 gives 214
        // and offset 251 gives 222. The second term also keeps the pattern from repeating every
        // 256 bytes: offset 0 gives 0, offset 256 gives 1. Sound that lands at the wrong offset in
        // an image therefore shows up in a comparison.
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

// A view of the caller's own bytes, not a copy: what is written through it changes bytes, and it
// is valid only until bytes is resized or destroyed. data() on a non-const QByteArray first
// detaches it from any copies that share its contents.
std::span<std::uint8_t> Span(Bytes& bytes) {
    return {reinterpret_cast<std::uint8_t*>(bytes.data()), static_cast<std::size_t>(bytes.size())};
}

// kTracks as the table must hold them.
constexpr std::array<std::uint32_t, 21> kTrackAddresses = {
    TrackAddress(1),    TrackAddress(2),    TrackAddress(3),  TrackAddress(4),  TrackAddress(5),
    TrackAddress(6),    TrackAddress(7),    TrackAddress(8),  TrackAddress(9),  TrackAddress(10),
    TrackAddress(11),   TrackAddress(12),   TrackAddress(13), TrackAddress(14), TrackAddress(15),
    TrackAddress(16),   TrackAddress(17.5), TrackAddress(18), TrackAddress(18), TrackAddress(19),
    TrackAddress(19.25)};

// The image a build must make around start's sound, written out independently of the tool.
Bytes Required(const Bytes& start, const std::array<std::uint32_t, 21>& addresses,
               const std::array<std::uint16_t, 3>& milliseconds) {
    // start may be raw sound, as after a first build, or a whole image, as when that image is
    // built again. Both ways are used by buildMakesTheRequiredImage.
    const std::vector<std::uint8_t> image = RequiredImage(
        std::vector<std::uint8_t>(start.begin(), start.end()), addresses, milliseconds);
    // This QByteArray constructor makes a deep copy, so the result outlives the local vector.
    return Bytes(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

Bytes AsBytes(const std::vector<std::uint8_t>& image) {
    return Bytes(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

// The checksum of a whole image's bytes 0x00000 to 0xFFFFD, by the bitwise rule.
int ChecksumOfFile(const Bytes& image) {
    // The range ends at kChecksumOffset, so the two bytes that hold the checksum are not summed
    // themselves. The size is tested first because a shorter file would be read past its end. The
    // -1 for a wrong size cannot be mistaken for a checksum, which is 16 bits and never negative.
    return image.size() == qsizetype(kImageSize)
               ? BitwiseChecksum(reinterpret_cast<const std::uint8_t*>(image.constData()),
                                 kChecksumOffset)
               : -1;
}

} // namespace

// Runs the built tool as a child process and judges it by exit code, output, error text and the
// files it leaves. QtTest calls initTestCase once, and init and cleanup around each test and each
// data row; a slot named with _data supplies the rows of the slot without it. The tests share one
// folder, one sound and one built image. The image is made when first asked for, so a single test
// can also be run alone.
class TestCli : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void helpAndVersion();
    void usageErrors_data();
    void usageErrors();
    void buildMakesTheRequiredImage();
    void buildFromAnImageKeepsItsTrackTable_data();
    void buildFromAnImageKeepsItsTrackTable();
    void infoJsonShowsTheBuiltImage();
    void buildRefusals_data();
    void buildRefusals();
    void infoRefusals();
    void labelsBuildWhatTracksBuild();
    void infoPrintsTheLabelFile();
    void labelRefusals_data();
    void labelRefusals();
    void portsListsExtraPorts();
    void portsWatchFollowsThePorts();
    void moduleRefusals_data();
    void moduleRefusals();
    void programReadVerify();
    void moduleFaults_data();
    void moduleFaults();
    void moduleLinesInTheUsersLanguage();
    void ctrlCStopsProgramming_data();
    void ctrlCStopsProgramming();
    void ctrlCEndsATrickledRead();
    void doctorNamesAMissingPort();
    void doctorChecksEveryListedPort();

  private:
    Result Run(const QStringList& arguments, const QProcessEnvironment& extra = {});
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Pipe();       // a named pipe that nobody writes to, made once
    QString BuiltImage(); // built once, by the tool

    // Every file of the tests lies in here and goes away with the object. Rows and tests share the
    // folder, so a test that checks that a file is absent must first remove what an earlier row
    // may have left, or use a name of its own.
    QTemporaryDir dir_;
    QString sound_;
    QString image_;
    // One runner for the whole class, so that cleanup can ask about all the runs of a test in one
    // place. A process started without it is not covered and has to check its own end, as the
    // Ctrl-C tests do.
    CliRuns cli_{OKTU_CLI};
};

void TestCli::initTestCase() {
    QVERIFY(dir_.isValid());
    sound_ = Path("engine.wav");
    // The name ends in .wav but the contents have no sound header. The tool then takes the bytes
    // as they are, and the tests rely on this: the expected image is made from the same plain
    // bytes, and labelsBuildWhatTracksBuild expects the line that says so.
    QVERIFY(WriteFile(sound_, SoundFile(330'000))); // 21.1 s of sound
}

void TestCli::init() {
    // Starts each test or row with no runs on record, so that cleanup reports only what this one
    // did.
    cli_.Clear();
}

// Whatever a test asked, the tool must have ended by itself, without a sanitizer's report.
void TestCli::cleanup() {
    // QtTest calls cleanup after a failed test too, so a crash of the tool is reported even where
    // the test already stopped at a wrong exit code.
    const QString problems = cli_.Problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// Runs to the end and returns code, output and error text together. extra carries the variables
// that a test sets for this one run, such as OKTU_EXTRA_PORTS.
Result TestCli::Run(const QStringList& arguments, const QProcessEnvironment& extra) {
    return cli_.Run(arguments, extra);
}

QString TestCli::Pipe() {
    // Opening a named pipe for reading waits until someone opens it for writing, which nobody does
    // here. A tool that opened its input before looking at what kind of file it is would hang on
    // it. mkfifo fails on a name that exists, hence the test before it.
    const QString path = Path("pipe");
    if (!QFileInfo::exists(path)) {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
    }
    return path;
}

QString TestCli::BuiltImage() {
    // image_ is set only after a build that ended with 0. After a failure it stays empty, the
    // caller gets an empty path, and the next caller tries the build again. The run leaves out
    // --params, so the image holds the start values of the three parameters.
    if (image_.isEmpty()) {
        const QString path = Path("built.bin");
        if (Run({"build", "--sound", sound_, "--tracks", Tracks(), "-o", path}).code == kDone) {
            image_ = path;
        }
    }
    return image_;
}

void TestCli::helpAndVersion() {
    const Result help = Run({"--help"});
    QCOMPARE(help.code, kDone);
    QVERIFY(help.out.startsWith(clitext::kUsage));
    // The command has neither its file nor its port here, which alone would be a usage error; a
    // request for help comes before those checks.
    const Result commandHelp = Run({"program", "--help"});
    QCOMPARE(commandHelp.code, kDone);
    QVERIFY(commandHelp.out.contains("--baud"));
    const Result doctorHelp = Run({"doctor", "--help"});
    QCOMPARE(doctorHelp.code, kDone);
    QVERIFY2(doctorHelp.out.contains("[PORT]") && doctorHelp.out.contains("--json"),
             qPrintable(doctorHelp.out));
    const Result version = Run({"--version"});
    QCOMPARE(version.code, kDone);
    QCOMPARE(version.out, QString("oktu-cli 1.0\n"));
}

// error is a part of the message, not the whole. Where it is only a quoted name, as in 'tracks',
// the test ties down which option is blamed and leaves the sentence around it open.
void TestCli::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    // The rows name files that the test never makes. The answer must come from the words alone: a
    // tool that first tried to open them would end with 1 instead of 2.
    const QString img = "x.bin";
    QTest::newRow("no command") << QStringList{} << QString(clitext::kMissingCommand);
    QTest::newRow("unknown command")
        << QStringList{"flash", img} << clitext::kUnknownCommand + QString("flash");
    QTest::newRow("unknown option") << QStringList{"info", img, "--tracks", "1"} << "'tracks'";
    QTest::newRow("option of another command") << QStringList{"ports", "--json"} << "'json'";
    QTest::newRow("missing value") << QStringList{"program", img, "--port"} << "'--port'";
    QTest::newRow("missing file") << QStringList{"verify", "--port", "p"}
                                  << QString(clitext::kMissingFile);
    QTest::newRow("extra argument")
        << QStringList{"info", img, "y.bin"} << clitext::kTooManyArguments + QString("y.bin");
    QTest::newRow("sound and image")
        << QStringList{"build", "--sound", "a", "--image", "b", "--tracks", Tracks(), "-o", img}
        << QString(clitext::kSoundAndImage);
    QTest::newRow("no source") << QStringList{"build", "--tracks", Tracks(), "-o", img}
                               << QString(clitext::kNoSource);
    QTest::newRow("no tracks") << QStringList{"build", "--sound", "a", "-o", img}
                               << QString(clitext::kMissingTracks);
    // An image brings its own track table, so --image without --tracks or --labels is no error.
    // --params has only two values here, yet the missing output is what gets reported, so that
    // check comes before the count of the parameters.
    QTest::newRow("no tracks, labels and params of an image")
        << QStringList{"build", "--image", "b", "--params", "1,2"}
        << QString(clitext::kMissingOutput);
    QTest::newRow("tracks and labels")
        << QStringList{"build",    "--sound", "a",  "--labels", "l.txt",
                       "--tracks", Tracks(),  "-o", img}
        << QString(clitext::kTracksAndLabels);
    QTest::newRow("labels twice") << QStringList{"build",    "--sound", "a",  "--labels", "l.txt",
                                                 "--labels", "m.txt",   "-o", img}
                                  << clitext::kGivenTwice + QString("labels");
    QTest::newRow("json and labels")
        << QStringList{"info", img, "--labels", "--json"} << QString(clitext::kJsonAndLabels);
    QTest::newRow("no output") << QStringList{"build", "--sound", "a", "--tracks", Tracks()}
                               << QString(clitext::kMissingOutput);
    // mid(1) drops the first end and leaves 20; the next row adds one and makes 22. The message
    // ends with the number that was found, so both sides of the required 21 are covered.
    QTest::newRow("20 tracks")
        << QStringList{"build", "--sound", "a", "--tracks", Tracks(kTracks.mid(1)), "-o", img}
        << clitext::kTrackCount + QString("20");
    QTest::newRow("22 tracks")
        << QStringList{"build", "--sound", "a", "--tracks", Tracks(kTracks + QStringList{"20"}),
                       "-o",    img}
        << clitext::kTrackCount + QString("22");
    QTest::newRow("4 params") << QStringList{"build",         "--sound", "a",
                                             "--tracks",      Tracks(),  "--params",
                                             "10,0.5,0.02,1", "-o",      img}
                              << clitext::kParameterCount + QString("4");
    QTest::newRow("sound twice") << QStringList{"build",    "--sound", "a",  "--sound", "b",
                                                "--tracks", Tracks(),  "-o", img}
                                 << clitext::kGivenTwice + QString("sound");
    QTest::newRow("no port") << QStringList{"program", img} << QString(clitext::kMissingPort);
    QTest::newRow("bad baud") << QStringList{"read", img, "--port", "p", "--baud", "9600"}
                              << clitext::kBadBaud + QString("9600");
    QTest::newRow("doctor, two ports")
        << QStringList{"doctor", "p", "q"} << clitext::kTooManyArguments + QString("q");
    QTest::newRow("doctor, option of another command")
        << QStringList{"doctor", "p", "--baud", "9600"} << "'baud'";
    QTest::newRow("baud not a number")
        << QStringList{"verify", img, "--port", "p", "--baud", "fast"}
        << clitext::kBadBaud + QString("fast");
    // An option written before the command takes the command as its value.
    const QString commandFirst = clitext::kCommandFirst;
    QTest::newRow("--sound before build") << QStringList{"--sound", "build"} << commandFirst;
    QTest::newRow("-o before build") << QStringList{"-o", "build"} << commandFirst;
    QTest::newRow("--port before program") << QStringList{"--port", "program"} << commandFirst;
    QTest::newRow("--baud before verify") << QStringList{"--baud", "verify"} << commandFirst;
    QTest::newRow("--port before read") << QStringList{"--port", "read", img} << commandFirst;
}

void TestCli::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Result r = Run(arguments);
    QCOMPARE(r.code, kUsage);
    // A usage error has a fixed frame: the program's name first, the reason, and the full usage
    // text last. All of it goes to stderr and nothing to stdout, so output piped into another
    // program stays empty.
    QVERIFY2(r.err.startsWith("oktu-cli: ") && r.err.contains(error), qPrintable(r.err));
    QVERIFY(r.err.endsWith(clitext::kUsage));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(Path("x.bin")));
}

// Import, fields, checks, build and save through the tool give the image the encodings
// require, from a sound as from an opened image.
void TestCli::buildMakesTheRequiredImage() {
    const QString path = BuiltImage();
    QVERIFY(!path.isEmpty());
    // Not const, because Span needs bytes it may write to. The expected image is then worked out
    // from this copy and not from anything the tool made.
    Bytes sound = FileBytes(sound_);
    // The start texts 10, 0.5 and 0.02 s; 0.02 is held just below, 19 ms.
    QCOMPARE(FileBytes(path),
             Required(AsBytes(RawSound(Span(sound))), kTrackAddresses, {10000, 500, 19}));

    // The second build starts from the first image and changes only the last end and the
    // parameters. Track 21 is index 20 in the address table, so a single expected address moves,
    // from 19.25 to 19.5.
    const QStringList tracks = WithTrack(21, "19.5");
    const QStringList params = {"2", "0.05", "0.1"};
    const QString rebuilt = Path("rebuilt.bin");
    const Result r = Run({"build", "--image", path, "--tracks", Tracks(tracks), "--params",
                          params.join(','), "-o", rebuilt});
    QCOMPARE(r.code, kDone);
    // The saved line is the whole output. The line about bytes taken as they are belongs to
    // --sound and must not appear for an image.
    QCOMPARE(r.out, QString(text::kSavedPrefix) + rebuilt + text::kSavedSuffix + "\n");
    std::array<std::uint32_t, 21> addresses = kTrackAddresses;
    addresses[20] = TrackAddress(19.5);
    QCOMPARE(FileBytes(rebuilt), Required(FileBytes(path), addresses, {2000, 50, 100}));
}

// An image whose ends stand on samples off the millisecond grid, built again without --tracks:
// its table stays byte for byte; only what is given changes.
void TestCli::buildFromAnImageKeepsItsTrackTable_data() {
    // Each row gives a state for the image to be in before it is built again, the options added to
    // every build of it, and the exit code of the build that changes nothing.
    QTest::addColumn<QList<int>>("milliseconds"); // the parameter block, Edit22 to Edit24
    QTest::addColumn<bool>("endAtZero");          // track 21 at the sound's start: no text
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<int>("code");
    QTest::newRow("its own parameters")
        << QList<int>{10000, 500, 19} << false << QStringList{} << kDone;
    QTest::newRow("parameters of three decimals")
        << QList<int>{12345, 1999, 17} << false << QStringList{} << kDone;
    QTest::newRow("0 ms and 65.535 s, unchecked")
        << QList<int>{0, 65535, 7} << false << QStringList{"--no-checks"} << kDone;
    QTest::newRow("an end at 0, unchecked")
        << QList<int>{10000, 500, 19} << true << QStringList{"--no-checks"} << kDone;
    // The checks judge the texts the window shows, as its build does (".01" for 7 ms); an
    // empty one stops a checked build at its field, as in the window.
    QTest::newRow("7 ms, checked") << QList<int>{10000, 500, 7} << false << QStringList{} << kDone;
    QTest::newRow("0 ms, checked") << QList<int>{0, 500, 20} << false << QStringList{} << kFailed;
}

// Built again as it stands, an image keeps its parameter block and every track address to the
// byte, though its fields' texts are rounded to the millisecond (or empty).
void TestCli::buildFromAnImageKeepsItsTrackTable() {
    QFETCH(QList<int>, milliseconds);
    QFETCH(bool, endAtZero);
    QFETCH(QStringList, more);
    QFETCH(int, code);
    const QString built = BuiltImage();
    QVERIFY(!built.isEmpty());
    Bytes image = FileBytes(built);
    for (std::size_t k = 1; k < kTrackEntryCount; ++k) {
        // An entry is three bytes, high byte first, so 3 * k + 2 is the low byte of entry k: byte
        // 5 for entry 1. Flipping its two lowest bits moves the address by +3, +1, -1 or -3,
        // depending on how they stood. Such an address has no exact text in milliseconds, so it
        // survives only if the tool keeps the table and does not make it again from the field
        // texts. Entry 0 is left alone.
        image[static_cast<qsizetype>(3 * k + 2)] ^= 0x03; // up to 3 samples off
    }
    // Bytes 63 to 65 are entry 21, the last track's end, since 3 * 21 is 63. This comes after the
    // loop, because the loop would otherwise flip bits in the address just written.
    if (endAtZero) {
        image[63] = 0;
        image[64] = 0;
        image[65] = static_cast<char>(kSoundOffset);
    }
    // Each parameter is 16 bits, high byte first: 12345 ms is 0x3039 and is stored as 0x30, 0x39.
    // The casts keep the low eight bits, so 65535 becomes two bytes of 0xFF.
    for (qsizetype j = 0; j < milliseconds.size(); ++j) {
        image[static_cast<qsizetype>(kParameterOffset) + 2 * j] =
            static_cast<char>(milliseconds[j] >> 8);
        image[static_cast<qsizetype>(kParameterOffset) + 2 * j + 1] =
            static_cast<char>(milliseconds[j]);
    }
    // Image is a view of the same buffer, so the checksum is written into image itself. It covers
    // the table and the parameter block and must be stored after the last edit: the rebuilt file
    // is compared with image whole, checksum included.
    const Image bytes(reinterpret_cast<std::uint8_t*>(image.data()), kImageSize);
    StoreChecksum(bytes, ImageChecksum(bytes));
    const QString placed = Path("placed.bin");
    QVERIFY(WriteFile(placed, image));

    const QString same = Path("same.bin");
    // An earlier row may have left this file, and a build that is meant to fail is judged by the
    // file not being there.
    QFile::remove(same);
    const Result unchanged = Run(QStringList{"build", "--image", placed, "-o", same} + more);
    QVERIFY2(unchanged.code == code, qPrintable(unchanged.err));
    // A refused build has no result to compare, and a further build with the same faulty field
    // would prove nothing more.
    if (code != kDone) {
        QVERIFY(!QFileInfo::exists(same));
        return;
    }
    QCOMPARE(FileBytes(same), image); // the parameters, too, are the image's own

    const QString changed = Path("changed.bin");
    const Result r = Run(
        QStringList{"build", "--image", placed, "--params", "2,0.05,0.1", "-o", changed} + more);
    QCOMPARE(r.code, kDone);
    const Bytes out = FileBytes(changed);
    // New parameters must not cause the table to be made again: the table area still holds the
    // addresses moved off the grid above, byte for byte.
    QCOMPARE(out.left(static_cast<qsizetype>(kTableAreaSize)),
             image.left(static_cast<qsizetype>(kTableAreaSize)));
    const ConstImage result(reinterpret_cast<const std::uint8_t*>(out.constData()), kImageSize);
    // Reads the first parameter back through the decoder, to show that the build did take the new
    // values: 2 s is 2000 ms.
    QCOMPARE(ParameterToMilliseconds(DecodeParameter(result, 0)), std::int64_t{2000});

    // An image built again over itself is an edit in place, read whole before it is replaced.
    QVERIFY(WriteFile(same, image));
    QCOMPARE(Run(QStringList{"build", "--image", same, "-o", same} + more).code, kDone);
    QCOMPARE(FileBytes(same), image);
}

void TestCli::infoJsonShowsTheBuiltImage() {
    const QString path = BuiltImage();
    QVERIFY(!path.isEmpty());
    const Result r = Run({"info", path, "--json"});
    QCOMPARE(r.code, kDone);
    QJsonParseError error;
    const QJsonObject info = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    // A failed parse gives an empty object, so this comes before any value is read from it.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QStringList tracks;
    for (const QJsonValue& v : info["tracks"].toArray()) {
        tracks << v.toString();
    }
    QCOMPARE(tracks, kTrackTexts);
    QStringList params;
    for (const QJsonValue& v : info["parameters"].toArray()) {
        params << v.toString();
    }
    // The texts are written without a leading zero. The third parameter is held as 19 ms and is
    // still shown as .02, the value it was set from.
    QCOMPARE(params, (QStringList{"10", ".5", ".02"}));
    QCOMPARE(info["signature"].toBool(false), true);
    const int stored = ChecksumOfFile(FileBytes(path));
    // The default of -1 stands for a missing key and cannot equal a real checksum, so a value left
    // out of the JSON is not taken for 0.
    QCOMPARE(info["checksum_stored"].toInt(-1), stored);
    QCOMPARE(info["checksum_computed"].toInt(-1), stored);

    const Result text = Run({"info", path});
    QCOMPARE(text.code, kDone);
    // The plain text shows the stored and the computed checksum in the same form. In a sound image
    // they are equal, so the same number has to be found exactly twice.
    QVERIFY2(text.out.count(QString::asprintf("0x%04X", stored)) == 2, qPrintable(text.out));
}

void TestCli::buildRefusals_data() {
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QString>("tracks");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");

    const QString tooLong = Path("long.wav");
    // A file of exactly kImportLimit bytes is already refused, so the limit itself lies outside
    // the allowed sizes.
    QVERIFY(WriteFile(tooLong, SoundFile(qsizetype(kImportLimit))));
    const QString shortImage = Path("short.bin");
    QVERIFY(WriteFile(shortImage, Bytes(qsizetype(kImageSize - 1), '\0')));
    const QString unsigned_ = Path("unsigned.bin");
    // The size is right and the content is all zero, so this file passes the size check and is
    // stopped by the missing signature. The one above is a single byte short and is stopped by its
    // size.
    QVERIFY(WriteFile(unsigned_, Bytes(qsizetype(kImageSize), '\0')));
    const QStringList sound = {"--sound", sound_};
    // Makes the whole expected message: the rejected text goes in place of %s and the field's
    // number at the end. Tracks are Edit1 to Edit21 and parameters follow as Edit22 to Edit24, so
    // a bad second parameter is reported at Edit23.
    const auto conversion = [](const QString& t, int edit) {
        return Q(text::kConversionError).replace("%s", t) + ". (Edit" + QString::number(edit) + ")";
    };

    QTest::newRow("sound missing")
        << QStringList{"--sound", Path("none.wav")} << Tracks() << QStringList{} << kFailed
        << Path("none.wav") + ": " + text::kCannotOpenFile;
    QTest::newRow("sound too long") << QStringList{"--sound", tooLong} << Tracks() << QStringList{}
                                    << kFailed << QString(text::kSoundTooLong);
    QTest::newRow("image too short")
        << QStringList{"--image", shortImage} << Tracks() << QStringList{} << kFailed
        << text::kBadFlashSize + shortImage;
    QTest::newRow("image unsigned") << QStringList{"--image", unsigned_} << Tracks()
                                    << QStringList{} << kFailed << unsigned_ + text::kNotAnImage;
    QTest::newRow("track text") << sound << Tracks(WithTrack(3, "x")) << QStringList{} << kFailed
                                << conversion("x", 3);
    // The empty text still counts as one of 21, so this is a failed conversion with exit code 1
    // and not a usage error about the number of tracks.
    QTest::newRow("empty track") << sound << Tracks(WithTrack(21, "")) << QStringList{} << kFailed
                                 << conversion("", 21);
    QTest::newRow("parameter text") << sound << Tracks() << QStringList{"--params", "10,.5s,0.02"}
                                    << kFailed << conversion(".5s", 23);
    // Track 4 also ends at 4, which leaves track 5 no length. The equal pair 18, 18 in kTracks is
    // accepted, because the second of them is where the gun shoot starts and not the end of
    // another track.
    QTest::newRow("track check") << sound << Tracks(WithTrack(5, "4")) << QStringList{} << kFailed
                                 << "ERROR Track 5 is not valid (Edit5)";
    // From 19 to 19.1 the breech back lasts 0.1 s and is refused; the 0.25 s of kTracks pass.
    QTest::newRow("gun check") << sound << Tracks(WithTrack(21, "19.1")) << QStringList{} << kFailed
                               << Q(text::kBreechBackShort) + " (Edit21)";
    QTest::newRow("parameter check") << sound << Tracks() << QStringList{"--params", "1.5,0.5,0.02"}
                                     << kFailed << Q(text::kEscInitShort) + " (Edit22)";
    // Two texts that were each refused above are given together. With the checks off, the build
    // must succeed and print no error.
    QTest::newRow("checks off") << sound << Tracks(WithTrack(5, "4"))
                                << QStringList{"--no-checks", "--params", "1.5,0.5,0.02"} << kDone
                                << QString();
    QTest::newRow("cannot write") << sound << Tracks() << QStringList{} << kFailed
                                  << QString(text::kCannotWrite) + ": " + Path("no/dir/out.bin");
    // Followed, the link would create a file wherever it points.
    QTest::newRow("output is a dangling link")
        << sound << Tracks() << QStringList{} << kFailed
        << QString(text::kCannotWrite) + ": " + Path("dangling.bin");
    // Inputs that are not regular files are refused before an opening could wait on them.
    const QString pipe = Pipe();
    // arg puts the path in both places: one line that names what is not a regular file, and one
    // that says the file could not be opened.
    const QString notRegular = QString(text::kNotRegularFile) + "%1\n%1: " + text::kCannotOpenFile;
    QTest::newRow("sound is a pipe") << QStringList{"--sound", pipe} << Tracks() << QStringList{}
                                     << kFailed << notRegular.arg(pipe);
    QTest::newRow("image is a pipe") << QStringList{"--image", pipe} << Tracks() << QStringList{}
                                     << kFailed << notRegular.arg(pipe);
    QTest::newRow("sound is a folder") << QStringList{"--sound", dir_.path()} << Tracks()
                                       << QStringList{} << kFailed << notRegular.arg(dir_.path());
}

void TestCli::buildRefusals() {
    QFETCH(QStringList, source);
    QFETCH(QString, tracks);
    QFETCH(QStringList, more);
    QFETCH(int, code);
    QFETCH(QString, error);
    // The row has no column for its output path, so the path is chosen from the expected error. A
    // new row whose error contains "no/dir" or "dangling.bin" gets that target as well.
    const bool dangling = error.contains("dangling.bin");
    const QString out = error.contains("no/dir") ? Path("no/dir/out.bin")
                        : dangling               ? Path("dangling.bin")
                                                 : Path("refused.bin");
    // remove takes away a link itself and not what it points to, so a link left by an earlier run
    // does not stop the new one from being made.
    QFile::remove(out);
    QFile::remove(Path("pointed-at.bin"));
    if (dangling) {
        // The link exists but its target does not. QFile::exists follows links and says false for
        // such a link, so the target's own name is checked as well at the end.
        QVERIFY(QFile::link(Path("pointed-at.bin"), out));
    }
    const Result r =
        Run(QStringList{"build"} + source + QStringList{"--tracks", tracks, "-o", out} + more);
    QCOMPARE(r.code, code);
    if (code == kDone) {
        QVERIFY(r.err.isEmpty());
        QCOMPARE(FileBytes(out).size(), qsizetype(kImageSize));
        return;
    }
    // The error is compared whole. A refused job prints its reason alone, without the usage text
    // that follows a wrong command line.
    QCOMPARE(r.err, error + "\n");
    QVERIFY(!QFile::exists(out));
    QVERIFY(!QFile::exists(Path("pointed-at.bin")));
}

// A refused image says why; one without the signature is still described, to see what it is.
void TestCli::infoRefusals() {
    const QString missing = Path("none.bin");
    const Result none = Run({"info", missing});
    QCOMPARE(none.code, kFailed);
    QCOMPARE(none.err, missing + ": " + text::kCannotOpenFile + "\n");

    const Result pipe = Run({"info", Pipe()});
    QCOMPARE(pipe.code, kFailed);
    QCOMPARE(pipe.err, QString(text::kNotRegularFile) + Pipe() + "\n" + Pipe() + ": " +
                           text::kCannotOpenFile + "\n");

    const QString shortImage = Path("short-info.bin");
    // One byte is cut off, and with --json nothing at all may be printed: a file of the wrong size
    // has no fields to describe.
    QVERIFY(WriteFile(shortImage, FileBytes(BuiltImage()).left(qsizetype(kImageSize) - 1)));
    const Result tooShort = Run({"info", shortImage, "--json"});
    QCOMPARE(tooShort.code, kFailed);
    QVERIFY(tooShort.out.isEmpty());
    QCOMPARE(tooShort.err, text::kBadFlashSize + shortImage + "\n");

    Bytes bytes = FileBytes(BuiltImage());
    // The size stays right and only one byte changes, so the signature must be compared with case.
    // The stored checksum is not renewed and no longer fits the bytes, which the last check of
    // this test relies on.
    bytes[qsizetype(kSignatureOffset)] = 'T'; // one letter in upper case
    const QString unsigned_ = Path("unsigned-info.bin");
    QVERIFY(WriteFile(unsigned_, bytes));
    const Result bad = Run({"info", unsigned_, "--json"});
    QCOMPARE(bad.code, kFailed);
    QCOMPARE(bad.err, unsigned_ + text::kNotAnImage + "\n");
    const QJsonObject info = QJsonDocument::fromJson(bad.out.toUtf8()).object();
    QCOMPARE(info["signature"].toBool(true), false);
    QCOMPARE(info["tracks"].toArray().size(), kTrackFieldCount);
    // char may be signed: without the casts a byte of 0x80 or more would turn negative and fill
    // the upper bits of the result. The high byte comes first, as in the parameters.
    const int stored = (static_cast<std::uint8_t>(bytes[qsizetype(kChecksumOffset)]) << 8) |
                       static_cast<std::uint8_t>(bytes[qsizetype(kChecksumOffset + 1)]);
    QCOMPARE(info["checksum_stored"].toInt(-1), stored);
    QCOMPARE(info["checksum_computed"].toInt(-1), ChecksumOfFile(bytes));
    QVERIFY(info["checksum_stored"].toInt() != info["checksum_computed"].toInt());
}

namespace {

// The tracks as 20 regions, or as 21 points, the way an audio editor saves labels.
Bytes LabelFile(const QStringList& ends, bool points) {
    QString out;
    // Both loops test points in their condition, so just one of them runs. A point is a label that
    // starts and ends at the same time.
    for (int k = 0; k < 21 && points; ++k) {
        out += ends[k] + '\t' + ends[k] + "\tend\n";
    }
    // The 18 tracks lie back to back: the first starts at 0 and each later one where the one
    // before it ended, so the second line is 1.0 to 2.
    for (int k = 0; k < 18 && !points; ++k) {
        out += (k == 0 ? QString("0") : ends[k - 1]) + '\t' + ends[k] + "\ttrack\n";
    }
    if (!points) {
        // The gun shoot starts at its own end text, ends[18], and not at the end of track 18. This
        // is how 20 regions carry all 21 ends: 18 to 19 for the shoot and 19 to 19.25 for the
        // breech back.
        out += ends[18] + '\t' + ends[19] + "\tshoot\n" + ends[19] + '\t' + ends[20] + "\tback\n";
    }
    return out.toUtf8();
}

} // namespace

// The same texts give the same image through --labels as through --tracks.
void TestCli::labelsBuildWhatTracksBuild() {
    const QString path = BuiltImage();
    QVERIFY(!path.isEmpty());
    QStringList ends = kTracks;
    // Three spellings that differ from kTracks: zeros at the end, a fourth decimal and a leading
    // space. The same list goes through --tracks first, so that image is the measure for both
    // label forms.
    ends[0] = "1.000";
    ends[6] = "7.0004"; // finer than a millisecond: taken as written
    ends[20] = " 19.25";
    const QString byTracks = Path("by-tracks.bin");
    QCOMPARE(Run({"build", "--sound", sound_, "--tracks", Tracks(ends), "-o", byTracks}).code,
             kDone);
    for (const bool points : {false, true}) {
        const QString labels = Path(points ? "points.txt" : "regions.txt");
        QVERIFY(WriteFile(labels, LabelFile(ends, points)));
        const QString byLabels = Path(points ? "by-points.bin" : "by-regions.bin");
        const Result r = Run({"build", "--labels", labels, "--sound", sound_, "-o", byLabels});
        QCOMPARE(r.code, kDone);
        // The test's sound is bytes that are no sound: taken as they are, and said to be.
        QCOMPARE(r.out, sound_ + kNotASound + "\n" + text::kSavedPrefix + byLabels +
                            text::kSavedSuffix + "\n");
        QVERIFY(FileBytes(byLabels) == FileBytes(byTracks));
    }
}

// info --labels writes what build --labels reads back into the same track table.
void TestCli::infoPrintsTheLabelFile() {
    const QString path = BuiltImage();
    QVERIFY(!path.isEmpty());
    const Result r = Run({"info", path, "--labels"});
    QCOMPARE(r.code, kDone);
    QVERIFY(r.err.isEmpty());
    const QStringList lines = r.out.split('\n');
    // There are 20 regions, each ended by a line break, and split gives one more empty piece after
    // the last break.
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines[0], QString("0.000000\t1.000000\tCranking"));
    QCOMPARE(lines[16], QString("16.000000\t17.500000\tTrack 17"));
    QCOMPARE(lines[18], QString("18.000000\t19.000000\tGun shoot"));
    QCOMPARE(lines[19], QString("19.000000\t19.250000\tBreech back"));
    const QString labels = Path("info.txt");
    QVERIFY(WriteFile(labels, r.out.toUtf8()));
    const QString rebuilt = Path("from-info.bin");
    QCOMPARE(Run({"build", "--image", path, "--labels", labels, "-o", rebuilt}).code, kDone);
    // Only the part before the sound is compared, which is where the tables lie. The labels carry
    // six decimals and must lead back to the very same addresses.
    QVERIFY(FileBytes(rebuilt).left(qsizetype(kSoundOffset)) ==
            FileBytes(path).left(qsizetype(kSoundOffset)));
}

void TestCli::labelRefusals_data() {
    QTest::addColumn<Bytes>("content");
    QTest::addColumn<QString>("error"); // %1: the file
    Bytes comma = LabelFile(kTracks, false);
    comma.replace("17.5", "17,5");
    QTest::newRow("comma")
        << comma << "%1: line 17: '17,5' is not a time in seconds; the decimal mark is \".\"";
    // The search text is the start of the last region, so the cut falls between two lines and
    // leaves 19 whole labels, with no half line that would give another error.
    QTest::newRow("19 regions")
        << LabelFile(kTracks, false).left(LabelFile(kTracks, false).lastIndexOf("19\t19.25"))
        << "%1: line 19: the file ends after 19 labels; a label file holds 20 "
           "regions (the 18 tracks back to back from 0, the gun shoot, the "
           "breech back) or 21 points (the 21 track ends)";
    // Empty content means that no file is written at all.
    QTest::newRow("missing") << Bytes() << "%1: " + QString(text::kCannotOpenFile);
}

void TestCli::labelRefusals() {
    QFETCH(Bytes, content);
    QFETCH(QString, error);
    const QString labels = Path("refused.txt");
    // The rows share this name, and the last one needs the file to be absent.
    QFile::remove(labels);
    if (!content.isEmpty()) {
        QVERIFY(WriteFile(labels, content));
    }
    const QString out = Path("refused-labels.bin");
    const Result r = Run({"build", "--sound", sound_, "--labels", labels, "-o", out});
    QCOMPARE(r.code, kFailed);
    QCOMPARE(r.err, error.arg(labels) + "\n");
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(out));
}

void TestCli::portsListsExtraPorts() {
    QProcessEnvironment env;
    // Names are separated by a colon. Neither path is made here: the plain list takes the names as
    // given, while the watch in the next test shows such a port only once something stands at it.
    env.insert("OKTU_EXTRA_PORTS", "/tmp/oktu-port-a:/tmp/oktu-port-b");
    const Result r = Run({"ports"}, env);
    QCOMPARE(r.code, kDone);
    const QStringList lines = r.out.split('\n');
    for (const QString name : {"/tmp/oktu-port-a", "/tmp/oktu-port-b"}) {
        QVERIFY2(lines.contains(name + '\t' + Q(text::kExtraPortDescription)), qPrintable(r.out));
    }
}

// The watch lists what is there, then tells each port that comes and goes; Ctrl-C ends it with
// success.
void TestCli::portsWatchFollowsThePorts() {
    // Ordinary files are enough to play the ports, since the watch only looks at whether something
    // stands at the name.
    const QString present = Path("watch-present");
    const QString plugged = Path("watch-plugged");
    QVERIFY(WriteFile(present, "port"));
    QProcessEnvironment env;
    env.insert("OKTU_EXTRA_PORTS", present + ":" + plugged);
    QProcess watch;
    // Started through cli_ and ended with cli_.Finish, so that cleanup judges this run as well,
    // although the test talks to it while it runs.
    cli_.Start(watch, {"ports", "--watch"}, env);
    QVERIFY(watch.waitForStarted());

    QString out;
    // Whether the line has been printed, waiting for it up to 10 s (a poll comes every 1.5 s).
    const auto printed = [&](const QString& line) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10'000) {
            // All output is collected and searched again on each turn, so a line that arrived
            // together with an earlier one is still found. Whole lines are compared: a line read
            // in two pieces counts once both are there.
            out += QString::fromUtf8(watch.readAllStandardOutput());
            if (out.split('\n').contains(line)) {
                return true;
            }
            watch.waitForReadyRead(100);
        }
        return false;
    };
    QVERIFY2(printed(present + '\t' + Q(text::kExtraPortDescription)), qPrintable(out));
    QVERIFY2(!out.contains(plugged), qPrintable(out)); // nothing stands there yet

    const QString shown = plugged + Q(text::kPortTextSeparator) + Q(text::kExtraPortDescription);
    QVERIFY(WriteFile(plugged, "port"));
    // The file must not be removed before this line has been seen. If it came and went between two
    // polls, the watch would notice neither.
    QVERIFY2(printed(Q(text::kPortAdded) + shown), qPrintable(out));
    QVERIFY(QFile::remove(plugged));
    QVERIFY2(printed(Q(text::kPortRemoved) + shown), qPrintable(out));

    QCOMPARE(::kill(static_cast<pid_t>(watch.processId()), SIGINT), 0);
    const Result r = cli_.Finish(watch);
    QCOMPARE(r.code, kDone);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // What the watch printed after the last wait is added before counting. One line each shows
    // that later polls do not tell the same change again.
    out += r.out;
    QCOMPARE(out.count(Q(text::kPortAdded)), 1);
    QCOMPARE(out.count(Q(text::kPortRemoved)), 1);
}

void TestCli::moduleRefusals_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");
    const QString unsigned_ = Path("unsigned-module.bin");
    QVERIFY(WriteFile(unsigned_, Bytes(qsizetype(kImageSize), '\0')));
    // There is no such port, so a row that expects an error about a file also proves that the file
    // was judged first.
    const QString noPort = Path("no-such-port");
    QTest::newRow("program unsigned image")
        << QStringList{"program", unsigned_, "--port", noPort} << unsigned_ + text::kNotAnImage;
    QTest::newRow("verify missing image")
        << QStringList{"verify", Path("none.bin"), "--port", noPort}
        << Path("none.bin") + ": " + text::kCannotOpenFile;
    QTest::newRow("read, no such port") << QStringList{"read", Path("read.bin"), "--port", noPort}
                                        << Q(text::kCannotOpenPort) + " '" + noPort + "'";
    QTest::newRow("program, empty port name")
        << QStringList{"program", BuiltImage(), "--port", ""} << Q(text::kNoPortSelected);
    QTest::newRow("program, image is a pipe")
        << QStringList{"program", Pipe(), "--port", noPort} << text::kNotRegularFile + Pipe();
    QTest::newRow("verify, image is a pipe")
        << QStringList{"verify", Pipe(), "--port", noPort} << text::kNotRegularFile + Pipe();
    // The target is judged before the port is touched: no port error comes first.
    const QString noFolder = Path("no/dir/read.bin");
    QTest::newRow("read, target folder missing") << QStringList{"read", noFolder, "--port", noPort}
                                                 << QString(text::kCannotWrite) + ": " + noFolder;
    QTest::newRow("read, target is a folder") << QStringList{"read", dir_.path(), "--port", noPort}
                                              << QString(text::kCannotWrite) + ": " + dir_.path();
}

void TestCli::moduleRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const Result r = Run(arguments);
    QCOMPARE(r.code, kFailed);
    // Only the beginning is compared, because the system's own reason and the findings of the port
    // checks may follow.
    QVERIFY2(r.err.startsWith(error), qPrintable(r.err));
    if (error.startsWith(Q(text::kCannotOpenPort))) {
        // The port checks say why, on the lines after the system's reason.
        QVERIFY2(r.err.contains("\nFAIL device: " + arguments.last() + " does not exist."),
                 qPrintable(r.err));
    }
    QVERIFY(!QFile::exists(Path("read.bin")));
}

// The whole road: the flash takes the image, a read gives it back, a verify finds them equal.
void TestCli::programReadVerify() {
    const QString image = BuiltImage();
    QVERIFY(!image.isEmpty());
    SimProcess sim;
    QVERIFY(sim.Start());
    const QString port = sim.PortPath();

    // --quiet takes away the progress on stderr, not the messages on stdout: the success line is
    // still expected.
    const Result program = Run({"program", image, "--port", port, "--quiet"});
    QCOMPARE(program.code, kDone);
    QVERIFY(program.out.contains(Q(text::kProgrammingSuccessful) + "\n"));
    QVERIFY2(program.err.isEmpty(), qPrintable(program.err)); // --quiet: no progress
    // Compared with what the simulator itself holds, so that a program and a read with the same
    // mistake cannot hide each other.
    QCOMPARE(sim.Flash(), FileBytes(image));

    const QString readBack = Path("read-back.bin");
    const Result read = Run({"read", readBack, "--port", port, "--baud", "57600"});
    QCOMPARE(read.code, kDone);
    QVERIFY(read.out.contains(Q(text::kConnectedTo) + port + Q(text::kConnectedAt) + "57600Bauds"));
    // The saved line is the very last one, so the file is reported only after the talk with the
    // module is over.
    QVERIFY(read.out.endsWith(text::kSavedPrefix + readBack + text::kSavedSuffix + "\n"));
    QCOMPARE(FileBytes(readBack), FileBytes(image));

    const Result verify = Run({"verify", image, "--port", port});
    QCOMPARE(verify.code, kDone);
    QVERIFY(verify.out.contains(Q(text::kCheckingSuccessful) + "\n"));
}

void TestCli::moduleFaults_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("simOptions");
    // Where flashHoldsImage is set, the simulator starts with the built image in its flash. An
    // empty out means that stdout is not looked at in that row.
    QTest::addColumn<bool>("flashHoldsImage");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // A programming that did not end well says the flash must be programmed again.
    const QString incomplete = "\n" + Q(text::kFlashIncomplete);
    QTest::newRow("program, page 3 refused")
        << "program" << QStringList{"--wrong-token", "page:3"} << false << QString()
        << Q(text::kWritingFailed) + incomplete;
    QTest::newRow("read, block 2 short") << "read" << QStringList{"--short-block", "2"} << true
                                         << QString() << Q(text::kIncompleteBlock);
    // A failure shown only in the progress box and the log is told on stderr too.
    QTest::newRow("verify, flash byte 0x1234 differs")
        << "verify" << QStringList{"--corrupt", "0x1234"} << true
        << Q(text::kCheckingFailedAt) + "01234" << Q(text::kCheckingFailedAt) + "01234";
    // The flash starts with the very image that is programmed. The comparison of the flash at the
    // end of the test therefore holds whether or not the pages are stored before the checksum
    // fails.
    QTest::newRow("program, a wrong checksum")
        << "program" << QStringList{"--wrong-checksum"} << true << Q(text::kProgrammingFailed)
        << Q(text::kProgrammingFailed) + incomplete;
    // The module sends only when asked: surplus bytes end the read, nothing is saved.
    const QString unexpected = Q(text::kUnexpectedData);
    QTest::newRow("read, one byte more after block 0")
        << "read" << QStringList{"--extra-byte", "block:0"} << true << unexpected << unexpected;
    QTest::newRow("read, noise before block 0")
        << "read" << QStringList{"--noise-before", "block:0"} << true << unexpected << unexpected;
    QTest::newRow("read, a flooding module")
        << "read" << QStringList{"--flood"} << true << unexpected << unexpected;
    QTest::newRow("verify, one byte more after block 2000")
        << "verify" << QStringList{"--extra-byte", "block:2000"} << true << unexpected
        << unexpected;
    // A module that never answers is a failure, and the user is told why and what to look at.
    QTest::newRow("verify, a silent module")
        << "verify" << QStringList{"--silent"} << true
        << "No respond from the modul, operation aborted\n" + Q(text::kNoAnswerHint)
        << "Error : No respond from the modul, operation aborted";
}

void TestCli::moduleFaults() {
    QFETCH(QString, command);
    QFETCH(QStringList, simOptions);
    QFETCH(bool, flashHoldsImage);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Bytes image = FileBytes(BuiltImage());
    QVERIFY(!image.isEmpty());
    SimProcess sim;
    QVERIFY(sim.Start(simOptions, flashHoldsImage ? image : Bytes()));
    const Bytes flashBefore = sim.Flash();
    const QString output = Path("fault-read.bin");
    // For a read the file is the target and must not be there afterwards. For the other commands
    // it is the image they work from.
    const QString file = command == "read" ? output : BuiltImage();

    const Result r = Run({command, file, "--port", sim.PortPath(), "--quiet"});
    QCOMPARE(r.code, kFailed);
    QVERIFY2(out.isEmpty() || r.out.contains(out + "\n"), qPrintable(r.out));
    // stderr is compared whole, so a failure told twice or a progress line that slipped past
    // --quiet fails the test too.
    QCOMPARE(r.err, err.isEmpty() ? QString() : err + "\n");
    QVERIFY(!QFile::exists(output));
    QCOMPARE(sim.Flash(), flashBefore); // a programming cut short stores nothing
}

// What the link says while it talks to the module reaches the terminal in the user's language.
void TestCli::moduleLinesInTheUsersLanguage() {
    const Bytes image = FileBytes(BuiltImage());
    QVERIFY(!image.isEmpty());
    SimProcess sim;
    QVERIFY(sim.Start({"--silent"}, image));
    QProcessEnvironment german;
    // These three rank above LANG when the language of messages is chosen. They are emptied, which
    // counts as not set, so the language of the machine running the tests cannot win over the
    // German one.
    german.insert("LANGUAGE", "");
    german.insert("LC_ALL", "");
    german.insert("LC_MESSAGES", "");
    german.insert("LANG", "de_DE.UTF-8");
    const Result r = Run({"verify", BuiltImage(), "--port", sim.PortPath(), "--quiet"}, german);
    QCOMPARE(r.code, kFailed);
    QVERIFY2(r.out.contains("Keine Antwort vom Modul, Vorgang abgebrochen\nDas Modul hat nicht "
                            "geantwortet: "),
             qPrintable(r.out));
    // stderr carries the failure alone. The advice on what to look at, checked above, is printed
    // on stdout.
    QCOMPARE(r.err, QString("Fehler: Keine Antwort vom Modul, Vorgang abgebrochen\n"));
}

// The first Ctrl-C stops the programming at its next abort point; the port is closed cleanly.
void TestCli::ctrlCStopsProgramming_data() {
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("Ctrl-C") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// Ctrl-C, or the end a system or a closed terminal asks for, stops the programming as an abort
// does: the module's closing pulse, the port closed, the line that says the flash is incomplete.
void TestCli::ctrlCStopsProgramming() {
    QFETCH(int, stopSignal);
    const QString image = BuiltImage();
    QVERIFY(!image.isEmpty());
    SimProcess sim;
    QVERIFY(sim.Start());
    const Bytes flashBefore = sim.Flash();
    QProcess process;
    // Started directly and not through cli_, since a signal has to be sent in the middle of the
    // run. The checks on how it ended are therefore made here.
    process.start(OKTU_CLI, {"program", image, "--port", sim.PortPath(), "--quiet"});
    QVERIFY(process.waitForStarted());
    QByteArray out;
    // A signal sent before this line is printed would stop the tool before it writes to the flash,
    // and the line about an incomplete flash would rightly be missing. The 10 s apply to each
    // wait, not to the whole loop.
    while (!out.contains(text::kProgrammingFlash.data())) {
        QVERIFY2(process.waitForReadyRead(10'000), out.constData());
        out += process.readAllStandardOutput();
    }
    ::kill(static_cast<pid_t>(process.processId()), stopSignal);
    QVERIFY(process.waitForFinished(20'000));
    // A signal that nobody handles would end the process at once, and QProcess would report a
    // crash. A normal exit shows that the tool caught it and finished its own way.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), kFailed);
    out += process.readAllStandardOutput();
    // The order matters: first the warning about the flash, then the line for the closed port as
    // the very last, which shows that the port was closed on the way out.
    QVERIFY(out.endsWith(
        (Q(text::kFlashIncomplete) + "\n" + Q(text::kDisconnectedTo) + sim.PortPath() + "\n")
            .toUtf8()));
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QString(text::kTaskAborted) + "\n" + Q(text::kFlashIncomplete) + "\n");
    QCOMPARE(sim.Flash(), flashBefore);
}

// A module that sends a block a byte each 0.9 s holds up no Ctrl-C: the read ends as aborted
// at once, with nothing saved, instead of minutes later.
void TestCli::ctrlCEndsATrickledRead() {
    SimProcess sim;
    // The block is counted from 0, so block:1 is the second one, and 900 is the pause between its
    // bytes in milliseconds.
    QVERIFY(sim.Start({"--trickle", "block:1:900", "--verbose"}));
    const QString output = Path("trickled.bin");
    QProcess process;
    process.start(OKTU_CLI, {"read", output, "--port", sim.PortPath(), "--quiet"});
    QVERIFY(process.waitForStarted());
    QByteArray out;
    while (!out.contains(text::kReadingFlash.data())) {
        QVERIFY2(process.waitForReadyRead(10'000), out.constData());
        out += process.readAllStandardOutput();
    }
    QVERIFY(sim.WaitForLog("fault: block:1 trickled")); // the second block has begun
    QElapsedTimer sinceCtrlC;
    sinceCtrlC.start();
    ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    // The wait allows far more than the limit checked next. A slow end then fails with the
    // measured time instead of a bare timeout.
    QVERIFY(process.waitForFinished(20'000));
    // The closing RTS pulse (0.7 s) is all that remains to do.
    QVERIFY2(sinceCtrlC.elapsed() < 2500, qPrintable(QString::number(sinceCtrlC.elapsed())));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), kFailed);
    out += process.readAllStandardOutput();
    QVERIFY2(out.endsWith((Q(text::kDisconnectedTo) + sim.PortPath() + "\n").toUtf8()),
             out.constData());
    // A block cut off by the user must be told as an abort and not as a module that sent too
    // little.
    QVERIFY(!out.contains(text::kIncompleteBlock.data()));
    // No line about an incomplete flash, unlike after a stopped programming: a read changes
    // nothing in the module.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString(text::kTaskAborted) + "\n");
    QVERIFY(!QFile::exists(output));
}

// The lines a user reads: the port, then one finding a line; a missing device fails.
void TestCli::doctorNamesAMissingPort() {
    const QString port = Path("no-such-port");
    const Result r = Run({"doctor", port});
    QCOMPARE(r.code, kFailed);
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // The port and one finding. A device that does not exist ends the checks for that port, so
    // nothing is said about access or holders.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], port);
    // The ports and adapters it lists are this machine's own.
    QVERIFY2(lines[1].startsWith(clitext::kFindingIndent + QString("FAIL device: ") + port +
                                 " does not exist. Serial ports here: "),
             qPrintable(r.out));
    QVERIFY2(lines[1].endsWith("(run: ls -l /dev/serial/by-id)"), qPrintable(r.out));
}

// Without a port, every port the system lists, OKTU_EXTRA_PORTS included; one failing port
// fails the run.
void TestCli::doctorChecksEveryListedPort() {
    SimProcess sim;
    QVERIFY(sim.Start());
    const QString missing = Path("unplugged");
    QProcessEnvironment env;
    // One port that works and one that does not exist. The list may also hold real ports of the
    // machine, so the verdicts are looked up by these two names and the others are ignored.
    env.insert("OKTU_EXTRA_PORTS", sim.PortPath() + ":" + missing);
    const Result r = Run({"doctor", "--json"}, env);
    QCOMPARE(r.code, kFailed);
    const QJsonObject report = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(report["failed"].toBool(false), true);
    // port: "check verdict" for each finding. A warning fails nothing, and what this machine
    // holds (a lock file that an ended program left for the same terminal) may add one.
    QHash<QString, QStringList> verdicts;
    for (const QJsonValue port : report["ports"].toArray()) {
        for (const QJsonValue finding : port["findings"].toArray()) {
            if (finding["verdict"].toString() != "WARN") {
                verdicts[port["port"].toString()]
                    << finding["check"].toString() + " " + finding["verdict"].toString();
            }
        }
    }
    // The lists are compared with their order: whether the device is there, then whether it may be
    // opened, then who else holds it. The missing port stops after the first.
    QCOMPARE(verdicts[sim.PortPath()], (QStringList{"device OK", "access OK", "holders OK"}));
    QCOMPARE(verdicts[missing], QStringList{"device FAIL"});

    // The same healthy port asked for by name gives success, so the failure above came from the
    // other port. OK is filled up with spaces to line up with FAIL.
    const Result one = Run({"doctor", sim.PortPath()});
    QCOMPARE(one.code, kDone);
    QVERIFY2(one.out.startsWith(sim.PortPath() + "\n" + clitext::kFindingIndent +
                                "OK   device: " + sim.PortPath() + " exists (pseudo-terminal).\n"),
             qPrintable(one.out));
}

// Gives the tests a QCoreApplication but no window system, so they also run where there is no
// display. The moc file has to be included because the class with Q_OBJECT is defined in this
// source and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
