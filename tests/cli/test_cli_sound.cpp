// oktu-cli run as a program on sound files: build converts a sound in another form than the
// module's, --raw and the module's own WAV keep the byte rule, convert writes a WAV file, and
// assemble and build --set make one sound of a file per track.
#include "Assemble.h"
#include "CliRuns.h"
#include "ImageBuild.h"
#include "ImageFiles.h"
#include "LabelFile.h"
#include "SetFile.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
#include "SoundImport.h"
#include "TestFiles.h"
#include "TrackSettings.h"
#include "WaveFile.h"

#include "CliTexts.h"
#include "RequiredImage.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace oktu;
using namespace oktu::test;
namespace clitext = oktu::cli::text;

namespace {

// These are the exit codes the program must return: kFailed when a well-formed command cannot do
// its work, kUsage when the command line itself is refused and the usage text printed.
constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// Build passes these 21 track ends, in seconds, to the program, and RequiredBuild states the same
// times again as numbers. Change both together, or the tests that compare whole images fail.
const QStringList kTracks = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",    "9",  "10",  "11",
                             "12", "13", "14", "15", "16", "17", "18", "18.5", "19", "19.5"};
const QStringList kParams = {"10", "0.5", "0.02"};

// This view copies nothing, so the byte array must outlive it. A temporary is fine inside one full
// expression, as in RawBuild, but not for a view kept in a variable.
std::span<const std::uint8_t> Span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// The image a build of kTracks and kParams must make around this sound region, written out
// independently of the tool: the tracks at 128 + t × 15,625, the parameters 10,000, 500 and
// 19 ms (0.02 is held just below), the signature, the checksum by the bitwise rule.
QByteArray RequiredBuild(std::vector<std::uint8_t> region) {
    // Index k holds the end of track k + 1. Track 1 ends at 1 s, so addresses[0] is 128 + 15,625 =
    // 15,753. The last three ends break the whole-second pattern and are set one by one.
    std::array<std::uint32_t, 21> addresses{};
    for (std::size_t k = 0; k < 18; ++k) {
        addresses[k] = TrackAddress(static_cast<double>(k + 1));
    }
    addresses[18] = TrackAddress(18.5);
    addresses[19] = TrackAddress(19);
    addresses[20] = TrackAddress(19.5);
    const std::vector<std::uint8_t> image =
        RequiredImage(std::move(region), addresses, {10000, 500, 19});
    // The constructor copies the bytes, so the result stays valid after the local vector is gone.
    return QByteArray(reinterpret_cast<const char*>(image.data()),
                      static_cast<qsizetype>(image.size()));
}

// This is the image expected when the file's bytes are taken as they are, header included, with no
// decoding.
QByteArray RawBuild(const QString& sound) {
    return RequiredBuild(RawSound(Span(FileBytes(sound))));
}

// Calls the sound library in-process, so comparing with its result shows that the program passes
// on what the library makes; buildConverts also measures the tone to judge the sound itself. A
// file that cannot be opened gives an empty vector, which callers should rule out before they
// trust a comparison.
std::vector<std::uint8_t> Converted(const QString& path) {
    std::vector<std::uint8_t> samples;
    sound::Opened opened = sound::SoundSource::OpenFile(path.toStdString());
    if (opened.source) {
        sound::ConvertSound(*opened.source, std::size_t{1} << 32, samples);
    }
    return samples;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with _data supplies the rows for the
// test of the same name. init and cleanup run around each row, not just once per test, so rows do
// not see each other's out.bin or out.wav. Other files stay in the shared folder until the end.
class TestCliSound : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buildConverts();
    void buildKeepsTheByteRule_data();
    void buildKeepsTheByteRule();
    void buildRefusals_data();
    void buildRefusals();
    void convertWritesAWave_data();
    void convertWritesAWave();
    void convertKeepsAnExistingFile();
    void convertRefusals_data();
    void convertRefusals();
    void usage_data();
    void usage();
    void assembleAndBuildFromASet();
    void assembleRefusals_data();
    void assembleRefusals();

  private:
    Result Run(const QStringList& arguments);
    // The output is out.bin in the shared folder, and extra options go after it on the command
    // line.
    Result Build(const QString& sound, const QStringList& extra = {});
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // Returns the full path of the new file, or a null string when it could not be written.
    QString Tone(const QString& name, int format, int rate, int channels, double seconds,
                 double frequency = 1000, double amplitude = 0.5);
    // A set file in folder naming a tone file for tracks 1 to 18, shoot and breech; each tone
    // of its own frequency and length. Gives the files in the order they join.
    QStringList WriteSet(const QString& folder);

    // One folder serves all tests of the run, so a file name used twice is overwritten or found
    // again. Tests that check for leftovers make a folder of their own.
    QTemporaryDir dir_;
    CliRuns cli_{OKTU_CLI};
};

void TestCliSound::initTestCase() {
    QVERIFY(dir_.isValid());
}

// Both outputs must be gone before each row: the refusal tests check that out.bin does not exist,
// and convert refuses to replace an existing out.wav without --force.
void TestCliSound::init() {
    cli_.Clear();
    QFile::remove(Path("out.bin"));
    QFile::remove(Path("out.wav"));
}

// Whatever cli_ noted during the row's runs fails that row here, so the test bodies need not ask
// for it. The notes are cleared by the next init, not here.
void TestCliSound::cleanup() {
    const QString problems = cli_.Problems();
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

Result TestCliSound::Run(const QStringList& arguments) {
    return cli_.Run(arguments);
}

// The tracks and parameters are the ones RequiredBuild assumes, so a successful build can be
// compared with it byte by byte.
Result TestCliSound::Build(const QString& sound, const QStringList& extra) {
    return Run(QStringList{"build", "--sound", sound, "--tracks", kTracks.join(','), "--params",
                           kParams.join(','), "-o", Path("out.bin")} +
               extra);
}

QString TestCliSound::Tone(const QString& name, int format, int rate, int channels, double seconds,
                           double frequency, double amplitude) {
    // The frame count is seconds × rate with any fraction cut off: 0.2 s at 44,100 Hz gives 8,820
    // frames. Zero seconds is allowed and gives a file with a header and no frames, which
    // buildRefusals uses.
    const QString path = Path(name);
    return WriteSound(path.toStdString(), format, rate, channels,
                      static_cast<std::int64_t>(seconds * rate), Sine(frequency, amplitude, rate))
               ? path
               : QString();
}

QStringList TestCliSound::WriteSet(const QString& folder) {
    QDir(Path("")).mkpath(folder);
    QStringList files;
    QString set = "# a test set\n";
    for (int k = 0; k < 20; ++k) {
        // Pieces 0 to 17 are tracks 1 to 18, then come shoot and breech. The gun track gets no
        // file, which is why 20 pieces give 21 track ends.
        const QString key = k < 18 ? QString::number(k + 1) : k == 18 ? "shoot" : "breech";
        const QString name = folder + "/piece " + key + ".wav";
        // Each piece has its own pitch and length, so swapped or misplaced pieces show. For k = 4,
        // track 5, that is 700 Hz and 0.68 s.
        files << Tone(name, kWav16, 22050, 1, 0.6 + 0.02 * k, 300 + 100 * k, 0.3);
        // The file name itself holds a space, so an entry such as "5 piece 5.wav" must be split at
        // its first space alone.
        set += key + " piece " + key + ".wav\n";
    }
    QFile file(Path(folder + "/set.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(set.toUtf8()) != set.toUtf8().size()) {
        // An empty list stands for failure; callers detect it by checking for 20 files.
        return {};
    }
    return files;
}

void TestCliSound::buildConverts() {
    const QString sound = Tone("engine.wav", kWav16, 44100, 2, 3.0);
    const std::vector<std::uint8_t> samples = Converted(sound);
    // 3 s × 15,625 samples per second = 46,875, so the conversion must neither lose nor add a
    // sample at the ends.
    QCOMPARE(samples.size(), std::size_t{46875});

    const Result r = Build(sound);

    QCOMPARE(r.code, kDone);
    // The whole of standard output is compared, down to the wording. The peak of -6.0 dBFS follows
    // from the amplitude: 20 × log10(0.5) is about -6.02.
    QCOMPARE(r.out, "Converted " + sound +
                        ": 44100 Hz, 16-bit, 2 channels, 3.00 s to 15625 Hz 8-bit mono, peak "
                        "-6.0 dBFS, 0 samples clipped\n" +
                        text::kSavedPrefix + Path("out.bin") + text::kSavedSuffix + "\n");
    QCOMPARE(r.err, QString());
    const QByteArray built = FileBytes(Path("out.bin"));
    QVERIFY(built == RequiredBuild(SampleSound(samples)));
    // The sound region holds the tone as the module plays it: 1 kHz at half of full scale.
    const auto region = Middle(Span(built).subspan(kSoundOffset, samples.size()), 1000);
    // The pitch would be wrong if the samples were written at another rate than the module plays
    // them, and the level below would be wrong if mixing two channels to one changed the loudness.
    QVERIFY2(std::abs(CrossingFrequency(region) - 1000) <= 5,
             qPrintable(QString::number(CrossingFrequency(region))));
    QVERIFY2(std::abs(Decibels(SineAmplitude(region)) - Decibels(0.5)) <= 1.0,
             qPrintable(QString::number(SineAmplitude(region))));
}

// The rows cover the ways a file's bytes go in unconverted: asked for with --raw, already in the
// module's form, or not decodable as sound.
void TestCliSound::buildKeepsTheByteRule_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("raw");
    QTest::newRow("a 44.1 kHz WAV with --raw") << "tone" << true;
    QTest::newRow("the module's own WAV") << "module" << false;
    QTest::newRow("not a sound") << "bytes" << false;
    QTest::newRow("not a sound, --raw") << "bytes" << true;
}

void TestCliSound::buildKeepsTheByteRule() {
    QFETCH(QString, kind);
    QFETCH(bool, raw);
    QString sound;
    if (kind == "tone") {
        sound = Tone("raw.wav", kWav16, 44100, 2, 1.0);
    } else if (kind == "module") {
        sound = Tone("module.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 15625, 1, 1.5);
    } else {
        // The name ends in .wav although the content is no sound, so the row shows that the
        // content decides and not the name.
        sound = Path("bytes.wav");
        std::vector<std::uint8_t> bytes(20000);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, but
            // byte 256 is (1,792 + 1) & 0xFF = 1. A block that is shifted or dropped therefore
            // changes the image.
            bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 251) & 0xFF);
        }
        QVERIFY(WriteBytes(sound.toStdString(), bytes));
    }

    const Result r = Build(sound, raw ? QStringList{"--raw"} : QStringList{});

    QCOMPARE(r.code, kDone);
    // A file that is no sound is said to be, unless its bytes were asked for.
    const QString notice =
        kind == "bytes" && !raw
            ? QString::fromStdString(sound::NotASoundNotice(sound.toStdString())) + "\n"
            : QString();
    // Comparing the full output also proves that no "Converted" line is printed for these files.
    QCOMPARE(r.out, notice + text::kSavedPrefix + Path("out.bin") + text::kSavedSuffix + "\n");
    QVERIFY(FileBytes(Path("out.bin")) == RawBuild(sound));
}

// In the expected text, %1 stands for the path of the sound, which is not known until the test has
// made the file.
void TestCliSound::buildRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("err");
    QTest::newRow("no sound in the WAV") << "empty"
                                         << "Cannot decode %1: it holds no sound (0 frames)\n";
    QTest::newRow("cut FLAC") << "cut"
                              << "Cannot decode %1: only 44100 of its 88200 frames could be "
                                 "decoded: it is cut or corrupt\n";
    // At 8,000 Hz and 8 bits, 68 s is about 544,000 bytes, far fewer than the roughly 1,048,000
    // samples that 67.08 s holds. The refusal thus has to come from the converted length, 68 ×
    // 15,625 = 1,062,500 samples, and not from the file's size.
    QTest::newRow("too long once converted")
        << "long"
        << "The sound lasts 68.00 s; the module holds at most 67.08 s\n" +
               QString(text::kSoundTooLong) + "\n";
    QTest::newRow("FIFO") << "fifo"
                          << QString(text::kNotRegularFile) + "%1\n%1: " + text::kCannotOpenFile +
                                 "\n";
}

void TestCliSound::buildRefusals() {
    QFETCH(QString, kind);
    QFETCH(QString, err);
    QString sound;
    if (kind == "empty") {
        sound = Tone("empty.wav", kWav16, 44100, 2, 0);
    } else if (kind == "cut") {
        const QString whole = Tone("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1);
        sound = Path("cut.flac");
        // The file holds 44,100 frames, and its header is made to announce twice as many, 88,200.
        // The decoder runs out halfway, which must be refused rather than built as a shorter
        // sound.
        QVERIFY(WriteBytes(sound.toStdString(), AnnouncingMore(FileBytes(whole.toStdString()), 2)));
    } else if (kind == "long") {
        sound = Tone("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 68);
    } else {
        sound = Path("pipe.wav");
        // Opening a pipe for reading normally waits for a writer, and none ever comes here. The
        // program must notice the kind of file and refuse it, or the run would hang.
        QVERIFY(::mkfifo(QFile::encodeName(sound).constData(), 0600) == 0);
    }

    const Result r = Build(sound);

    QCOMPARE(r.code, kFailed);
    // The "too long" message holds no %1, and QString::arg warns when there is no place to fill,
    // so it is compared as it stands.
    QCOMPARE(r.err, err.contains("%1") ? err.arg(sound) : err);
    QCOMPARE(r.out, QString());
    QVERIFY(!QFileInfo::exists(Path("out.bin")));
}

// The words column is the part of the "Converted" line that describes the input; its rows cover
// both "1 channel" and "2 channels".
void TestCliSound::convertWritesAWave_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("words");
    // At 2 s the sound is 31,250 samples; with the 83 samples of lead-in the data is 31,333 bytes,
    // an odd length that needs a pad byte.
    QTest::newRow("96 kHz FLAC") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 96000 << 1 << 2.0
                                 << "96000 Hz, 24-bit, 1 channel, 2.00 s";
    QTest::newRow("odd length, a pad byte")
        << kWav16 << 31250 << 2 << 15626 / 31250.0 << "31250 Hz, 16-bit, 2 channels, 0.50 s";
    // Longer than the module holds: converted all the same, to be cut in an editor.
    QTest::newRow("70 s") << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 8000 << 1 << 70.0
                          << "8000 Hz, 8-bit, 1 channel, 70.00 s";
}

void TestCliSound::convertWritesAWave() {
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(double, seconds);
    QFETCH(QString, words);
    // The same neutral suffix is used for FLAC and WAV rows, so the format has to be recognised
    // from the content.
    const QString in = Tone("in.snd", format, rate, channels, seconds);
    const QString out = Path("out.wav");
    const std::vector<std::uint8_t> samples = Converted(in);
    QVERIFY(!samples.empty());

    const Result r = Run({"convert", in, out});

    QCOMPARE(r.code, kDone);
    QString said = "Converted " + in + ": " + words +
                   " to 15625 Hz 8-bit mono, peak -6.0 dBFS, 0 samples clipped\n";
    // Here too much length is a notice on standard output and the exit code stays 0, while build
    // refuses such a sound.
    if (seconds > 67.08) {
        said += "The sound lasts 70.00 s; the module holds at most 67.08 s\n";
    }
    QCOMPARE(r.out, said + "Saved " + out + "\n");
    // The sound from byte 127 on, where the byte rule takes it: silence before it.
    const QByteArray file = FileBytes(out);
    const auto n = static_cast<qsizetype>(samples.size());
    // The WAV header takes 44 bytes and the import skips 127, which leaves 127 - 44 = 83 bytes to
    // fill with silence so that no real sound is lost.
    const qsizetype lead = 83;
    // RIFF chunks are padded to an even length, and the data chunk holds lead-in and sound
    // together, so the parity of their sum decides, not that of the sound alone.
    QCOMPARE(file.size(), 127 + n + (lead + n) % 2);
    QCOMPARE(file.mid(44, lead), QByteArray(lead, char(sound::kSilence)));
    QVERIFY(file.mid(127, n) == QByteArray(reinterpret_cast<const char*>(samples.data()), n));

    SF_INFO info{};
    // libsndfile reads the result as any other program would. Its frame count includes the lead-in
    // but not the pad byte, so a header that counted the pad would fail below.
    SNDFILE* f = sf_open(QFile::encodeName(out).constData(), SFM_READ, &info);
    QVERIFY2(f != nullptr, sf_strerror(nullptr));
    sf_close(f);
    QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    QCOMPARE(info.samplerate, 15625);
    QCOMPARE(info.channels, 1);
    QCOMPARE(info.frames, static_cast<sf_count_t>(lead + n));
}

void TestCliSound::convertKeepsAnExistingFile() {
    const QString in = Tone("keep.wav", kWav16, 22050, 1, 0.5);
    const QString out = Path("out.wav");
    QVERIFY(WriteBytes(out.toStdString(), std::vector<std::uint8_t>{'o', 'l', 'd'}));

    const Result refused = Run({"convert", in, out});
    QCOMPARE(refused.code, kFailed);
    QCOMPARE(refused.err, out + " exists: add --force to replace it\n");
    // The refusal must leave the old bytes untouched, not merely report an error.
    QCOMPARE(FileBytes(out), QByteArray("old"));

    const Result forced = Run({"convert", "--force", in, out});
    QCOMPARE(forced.code, kDone);
    const QByteArray written = FileBytes(out);
    QVERIFY(written.startsWith("RIFF"));
    // The size is that of a complete new file, so nothing of the replaced one remains at the end.
    QCOMPARE(written.size(), static_cast<qsizetype>(sound::ImportableWave(Converted(in)).size()));
}

// In the expected text, %1 is the input and %2 the output; a row may hold either one alone.
void TestCliSound::convertRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("err");
    QTest::newRow("not a sound") << "text"
                                 << "Cannot decode %1: Format not recognised.\n";
    QTest::newRow("cut FLAC") << "cut"
                              << "Cannot decode %1: only 44100 of its 88200 frames could be "
                                 "decoded: it is cut or corrupt\n";
    QTest::newRow("WAV cut in half")
        << "cut wav"
        << "Cannot decode %1: it is cut, or its header claims more sound than it holds "
           "(libsndfile: data : 17640 (should be 8820))\n";
    QTest::newRow("missing") << "missing"
                             << "%1: " + QString(text::kCannotOpenFile) + "\n";
    QTest::newRow("output is a folder, forced")
        << "folder" << QString(text::kCannotWrite) + ": %2\n";
    // A dangling link is a name that exists: followed, it would create a file where it points.
    QTest::newRow("output is a dangling link") << "link"
                                               << "%2" + QString(clitext::kOutputExists) + "\n";
    QTest::newRow("output is a dangling link, forced")
        << "link forced" << QString(text::kCannotWrite) + ": %2\n";
}

// Nothing is written and no temporary file is left behind.
void TestCliSound::convertRefusals() {
    QFETCH(QString, kind);
    QFETCH(QString, err);
    QTemporaryDir outDir;
    QString in = Path("text.txt");
    QString out = outDir.filePath("out.wav");
    QStringList extra;
    if (kind == "text") {
        QVERIFY(WriteBytes(in.toStdString(), std::vector<std::uint8_t>(300, 'x')));
    } else if (kind == "cut") {
        const QString whole = Tone("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1);
        in = Path("cut.flac");
        // This file opens without trouble and fails during decoding, so the row also covers a
        // failure after the work has begun.
        QVERIFY(WriteBytes(in.toStdString(), AnnouncingMore(FileBytes(whole.toStdString()), 2)));
    } else if (kind == "cut wav") {
        // 0.2 s of 16-bit mono: a 44-byte header and 17,640 bytes of sound, half of them kept.
        const QString whole = Tone("whole.wav", kWav16, 44100, 1, 0.2);
        std::vector<std::uint8_t> bytes = FileBytes(whole.toStdString());
        QCOMPARE(bytes.size(), std::size_t{44 + 17640});
        bytes.resize(44 + 17640 / 2);
        in = Path("half.wav");
        QVERIFY(WriteBytes(in.toStdString(), bytes));
    } else if (kind == "missing") {
        in = Path("missing.wav");
    } else if (kind == "folder") {
        in = Tone("fine.wav", kWav16, 8000, 1, 0.1);
        // A folder takes the output's name, and --force does not allow replacing it.
        QVERIFY(QDir(outDir.path()).mkdir("out.wav"));
        extra << "--force";
    } else {
        in = Tone("fine.wav", kWav16, 8000, 1, 0.1);
        // The link's target does not exist. Had the program followed the link, pointed-at.wav
        // would appear in outDir and the check at the end would find it.
        QVERIFY(QFile::link(outDir.filePath("pointed-at.wav"), out));
        if (kind == "link forced") {
            extra << "--force";
        }
    }

    const Result r = Run(QStringList{"convert", in, out} + extra);

    QCOMPARE(r.code, kFailed);
    // Replacing by name is needed here because QString::arg fills the lowest-numbered place: in a
    // row that holds %2 alone, arg(in) would put the input's path where the output's belongs.
    QCOMPARE(r.err, QString(err).replace("%1", in).replace("%2", out));
    // The filter lists neither folders nor links without a target, so the obstacles made above do
    // not count. Hidden files are included to catch a temporary file with a leading dot.
    QCOMPARE(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The named files need not exist: a wrong command line must be refused with exit code 2 before any
// file is opened, where a missing file would give 1.
void TestCliSound::usage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("what");
    QTest::newRow("convert without OUT")
        << QStringList{"convert", "in.wav"} << clitext::kMissingWaveOutput;
    QTest::newRow("convert with an empty OUT")
        << QStringList{"convert", "in.wav", ""} << clitext::kMissingWaveOutput;
    QTest::newRow("convert with a third file")
        << QStringList{"convert", "in.wav", "out.wav", "more.wav"}
        << QString(clitext::kTooManyArguments) + "more.wav";
    QTest::newRow("--raw with --image")
        << QStringList{"build",    "--image",         "a.bin", "--raw",
                       "--tracks", kTracks.join(','), "-o",    "b.bin"}
        << clitext::kRawWithoutSound;
    QTest::newRow("--force on build")
        << QStringList{"build", "--sound", "a.wav", "--force"} << "Unknown option 'force'.";
    QTest::newRow("--set with --sound")
        << QStringList{"build", "--set", "s.txt", "--sound", "a.wav", "-o", "b.bin"}
        << QString(clitext::kSetExcludes) + "sound";
    // Here --tracks comes before --set, while the row above has --set first; the conflict is told
    // the same way in either order.
    QTest::newRow("--set with --tracks")
        << QStringList{"build", "--tracks", kTracks.join(','), "--set", "s.txt", "-o", "b.bin"}
        << QString(clitext::kSetExcludes) + "tracks";
    QTest::newRow("--peak without --set")
        << QStringList{"build",  "--sound", "a.wav", "--tracks", kTracks.join(','),
                       "--peak", "-3",      "-o",    "b.bin"}
        << clitext::kSetOptionsAlone;
    QTest::newRow("--set with --smooth-loops")
        << QStringList{"build", "--set", "s.txt", "--smooth-loops", "-o", "b.bin"}
        << QString(clitext::kSetExcludes) + "smooth-loops";
    QTest::newRow("--no-trim without --set")
        << QStringList{"build",           "--image",   "a.bin", "--tracks",
                       kTracks.join(','), "--no-trim", "-o",    "b.bin"}
        << clitext::kSetOptionsAlone;
    QTest::newRow("assemble without -o")
        << QStringList{"assemble", "s.txt", "--labels", "l.txt"} << clitext::kMissingWaveOption;
    QTest::newRow("assemble without a set") << QStringList{"assemble"} << clitext::kMissingFile;
    QTest::newRow("--peak of words")
        << QStringList{"assemble", "s.txt", "--peak", "loud", "-o", "x.wav"}
        << QString(clitext::kBadPeak) + "loud";
    // The value is joined with an equals sign, so this row covers that spelling as well as the
    // upper limit of 12.
    QTest::newRow("--peak beyond +12")
        << QStringList{"build", "--set", "s.txt", "--peak=13", "-o", "x.bin"}
        << QString(clitext::kBadPeak) + "13";
    // Both values are valid by themselves, so the repetition is what gets refused instead of the
    // last value quietly winning.
    QTest::newRow("--peak twice") << QStringList{"assemble", "s.txt", "--peak", "-1",
                                                 "--peak",   "-2",    "-o",     "x.wav"}
                                  << QString(clitext::kGivenTwice) + "peak";
}

void TestCliSound::usage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, what);
    const Result r = Run(arguments);
    QCOMPARE(r.code, kUsage);
    QCOMPARE(r.err, QString(clitext::kProgram) + ": " + what + "\n\n" + clitext::kUsage);
}

void TestCliSound::assembleAndBuildFromASet() {
    const QStringList files = WriteSet("set");
    QCOMPARE(files.size(), 20);
    const QString set = Path("set/set.txt");

    // Untrimmed, every track ends where its file, converted alone, ends.
    const Result r = Run({"assemble", "--no-trim", set, "-o", Path("out.wav"), "--labels",
                          Path("out.txt"), "--peak", "-3"});
    QCOMPARE(r.code, kDone);
    QCOMPARE(r.err, QString());
    // The expected ends are added up from the pieces converted one at a time. If the first piece
    // gives 9,375 samples, addresses[0] is kSoundOffset + 9,375, and the next piece starts there.
    std::array<std::uint32_t, 21> addresses{};
    std::size_t end = 0;
    for (qsizetype k = 0; k < files.size(); ++k) {
        end += Converted(files[k]).size();
        // Index 18 is left out because no file belongs to it: shoot, file 18, goes to index 19 and
        // breech, file 19, to index 20.
        addresses[static_cast<std::size_t>(k < 18 ? k : k + 1)] =
            static_cast<std::uint32_t>(kSoundOffset + end);
    }
    addresses[18] = addresses[17]; // the gun track begins where the stop track ends
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    QVERIFY(lines.front().startsWith("Assembled 20 pieces: " + QString::number(end) + " samples"));
    // Tones at 0.3 of full scale (-10.5 dBFS, a little more after resampling) brought to -3.
    const QString level = lines[lines.size() - 4];
    // The gain is the distance to the asked peak: 0.3 is about -10.46 dBFS, so reaching -3 takes
    // about +7.46 dB. Only the whole decibels are matched, as resampling shifts the decimals a
    // little.
    QVERIFY2(level.startsWith("Level: gain +7.") &&
                 level.contains(" dB, the loudest sample from -10.") &&
                 level.endsWith(" dBFS to -3.0 dBFS, 0 samples clipped"),
             qPrintable(level));
    // This fixes the order of the last lines. The track ends line stands for itself in the list,
    // since its content is checked next.
    QCOMPARE(lines.mid(lines.size() - 3, 3),
             QStringList({lines[lines.size() - 3], QString(clitext::kWaveSaved) + Path("out.wav"),
                          QString(clitext::kLabelsSaved) + Path("out.txt")}));
    const QString endsLine = lines[lines.size() - 3];
    QVERIFY(endsLine.startsWith(clitext::kTrackEnds));
    const QStringList texts = endsLine.mid(QString(clitext::kTrackEnds).size()).split(',');
    QCOMPARE(texts.size(), 21);
    for (std::size_t k = 0; k < 21; ++k) {
        // Each printed time must lead back to its exact sample after passing through text and
        // float, so a text with too few digits fails here.
        QCOMPARE(TimeToAddress(TextToFloat(texts[static_cast<qsizetype>(k)].toStdString())),
                 addresses[k]);
    }

    // The WAV file: the module's header, the lead-in the byte rule skips, the assembled samples.
    const QByteArray wave = FileBytes(Path("out.wav"));
    const auto start = sound::ImportableWaveStart(static_cast<std::uint32_t>(end));
    // The pad byte again depends on lead-in and samples together, as in a converted file.
    QCOMPARE(wave.size(),
             static_cast<qsizetype>(kImportSkippedBytes + end + (sound::kWaveLeadIn + end) % 2));
    QVERIFY(std::ranges::equal(start, Span(wave).first(kImportSkippedBytes)));
    // This is a view into wave, which has to stay alive and unchanged for the checks that follow,
    // even when out.wav is written again.
    const auto samples = Span(wave).subspan(kImportSkippedBytes, end);
    // Track 5 holds its own tone, 700 Hz.
    const auto track5 =
        Middle(samples.subspan(addresses[3] - kSoundOffset, addresses[4] - addresses[3]));
    QVERIFY2(std::abs(CrossingFrequency(track5) - 700) <= 3,
             qPrintable(QString::number(CrossingFrequency(track5))));

    // The label file holds the same ends, in the WAV file's time base: the lead-in later.
    const LabelImport labels = ReadLabelFile(FileBytes(Path("out.txt")).toStdString());
    QVERIFY(!labels.refusal);
    // Times in the label file count from the first sample of the WAV, lead-in included, while
    // addresses count the sound without it. With 83 samples of lead-in, each label is 83 / 15,625
    // s, about 5.3 ms, later.
    for (std::size_t k = 0; k < 21; ++k) {
        QCOMPARE(TimeToAddress(TextToFloat(labels.tracks[k])),
                 addresses[k] + static_cast<std::uint32_t>(sound::kWaveLeadIn));
    }

    // build --set makes the image of that sound and those ends, checked as a build checks.
    const Result built =
        Run({"build", "--set", set, "--no-trim", "--peak", "-3", "-o", Path("out.bin")});
    QCOMPARE(built.code, kDone);
    QVERIFY(built.out.endsWith(text::kSavedPrefix + Path("out.bin") + text::kSavedSuffix + "\n"));
    // No --params is given here, so this also fixes the default parameters: they must give the
    // same three values as kParams.
    const std::vector<std::uint8_t> image =
        RequiredImage(SampleSound(std::vector<std::uint8_t>(samples.begin(), samples.end())),
                      addresses, {10000, 500, 19});
    const QByteArray got = FileBytes(Path("out.bin"));
    QVERIFY(got == QByteArray(reinterpret_cast<const char*>(image.data()),
                              static_cast<qsizetype>(image.size())));

    // Trimmed by default: the running tracks are shorter, the others as they were.
    const Result trimmed = Run({"assemble", set, "-o", Path("out.wav")});
    QCOMPARE(trimmed.code, kDone);
    // Track 1, the first piece, is not a loop, so its line must show the full 0.600 s with no note
    // of a moved end.
    QVERIFY(trimmed.out.contains("track 2: ") && trimmed.out.contains("for a smooth loop") &&
            !trimmed.out.contains("track 1: 0.600 s from piece 1.wav (22050 Hz, 16-bit, 1 "
                                  "channel, 0.60 s), its end"));
    QVERIFY(FileBytes(Path("out.wav")).size() < wave.size());
}

void TestCliSound::assembleRefusals_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("err");
    QTest::newRow("no set file") << "missing"
                                 << "%1: " + QString(text::kCannotOpenFile) + "\n";
    QTest::newRow("the set file is a pipe")
        << "fifo" << QString(text::kNotRegularFile) + "%1\n%1: " + text::kCannotOpenFile + "\n";
    QTest::newRow("an unknown track")
        << "unknown"
        << "%1: line 22: unknown track 'idle'; a track is 1 to 18, gun, shoot or breech\n";
    QTest::newRow("a track twice") << "twice"
                                   << "%1: line 22: 3 is given twice (first on line 4)\n";
    QTest::newRow("a missing sound file")
        << "nosound"
        << "%1: line 10: track 9 (piece 9.wav): there is no such file\n";
    QTest::newRow("a sound file that is no sound")
        << "text"
        << "%1: line 7: track 6 (piece 6.wav): not a sound file (Format not recognised.)\n";
    QTest::newRow("a set file too large") << "large"
                                          << "%1: larger than 64 KiB, not a set file\n";
}

// Nothing is written, and no temporary file is left behind.
void TestCliSound::assembleRefusals() {
    QFETCH(QString, kind);
    QFETCH(QString, err);
    // The rows damage their set or its pieces, so each gets a folder of its own in the shared
    // directory.
    const QString folder = "refused-" + kind;
    QVERIFY(WriteSet(folder).size() == 20);
    const QString set = Path(folder + "/set.txt");
    // The file object is closed when the lambda returns, so the line is on disk before the program
    // reads the set.
    const auto append = [&set](const QByteArray& line) {
        QFile file(set);
        return file.open(QIODevice::Append) && file.write(line) == line.size();
    };
    if (kind == "missing") {
        QVERIFY(QFile::remove(set));
    } else if (kind == "fifo") {
        QVERIFY(QFile::remove(set));
        QCOMPARE(mkfifo(QFile::encodeName(set).constData(), 0600), 0);
    } else if (kind == "unknown") {
        QVERIFY(append("idle x.wav\n"));
    } else if (kind == "twice") {
        // No x.wav exists in the folder, yet the message must be about the repeated track:
        // mistakes in the set file are told before a missing sound file.
        QVERIFY(append("3 x.wav\n"));
    } else if (kind == "nosound") {
        QVERIFY(QFile::remove(Path(folder + "/piece 9.wav")));
    } else if (kind == "text") {
        // The file exists and is readable, so the refusal has to come from trying to decode it.
        QVERIFY(WriteBytes(Path(folder + "/piece 6.wav").toStdString(),
                           std::vector<std::uint8_t>(3000, 'x')));
    } else if (kind == "large") {
        // 70 × 1,024 = 71,680 bytes are more than the 65,536 allowed. They form one long comment
        // line, so the size alone is at fault.
        QVERIFY(append(QByteArray(70 * 1024, '#')));
    }
    QTemporaryDir outDir;
    const QString out = outDir.filePath("out.wav");
    // Both commands read the set, so each must refuse it with the same text. They share outDir,
    // and the check after each run shows which one left something behind.
    for (const QStringList& line :
         {QStringList{"assemble", set, "-o", out, "--labels", outDir.filePath("out.txt")},
          QStringList{"build", "--set", set, "-o", outDir.filePath("out.bin")}}) {
        const Result r = Run(line);
        QCOMPARE(r.code, kFailed);
        QCOMPARE(r.err, QString(err).replace("%1", set));
        QCOMPARE(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// This main function makes no GUI application, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCliSound)
#include "test_cli_sound.moc"
