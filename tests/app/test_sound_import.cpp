// The sound import through the window when the file is a sound in another form than the
// module's: the question, a conversion on Yes, the byte rule on No, and the refusals.
#include "DocumentTestAccess.h"
#include "QtText.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
#include "SoundImport.h"
#include "TestFiles.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QToolButton>

#include <sys/stat.h>

using namespace oktu;
using namespace oktu::test;
using oktu::test::Q;

namespace {

// Imports sound files through the window's open button and compares the whole working image with a
// prediction. SoundWindow shows a window and fills its image with a pattern, so that a byte
// wrongly written or wrongly kept shows up. Each test writes a sound file, takes a copy of the
// image, scripts the boxes in the order they will come, and only then clicks. RawImport and
// WithSamples then turn that copy into the expected image for an import of the bytes or of
// converted samples, while a refusal must leave the copy's bytes as they were.
void Scribble(TForm1& form) {
    for (std::size_t i = 0; i < kImageSize; ++i) {
        // The i / 331 term keeps the pattern from repeating every 256 bytes: positions 0, 256 and
        // 512 get 3, 3 and 4, so data moved by a whole block can be told apart.
        form.Document().Bytes()[i] = static_cast<std::uint8_t>((i * 29 + i / 331 + 3) & 0xFF);
    }
}

// The working image as the byte rule leaves it after importing file.
QByteArray RawImport(QByteArray image, const QByteArray& file) {
    // Starts at the sound region, so everything before it must come through the import unchanged.
    for (qsizetype i = static_cast<qsizetype>(kSoundOffset); i < image.size(); ++i) {
        // File byte n lands at image position n + 1, so the file's bytes before kSoundOffset - 1
        // are not used. Past the end of the file the region is filled with zeros: a file of 30,000
        // bytes has its last byte at position 30,000 and zeros from 30,001 on.
        image[i] = i - 1 < file.size() ? file[i - 1] : '\0';
    }
    return image;
}

// The working image after the samples were put in the sound region.
QByteArray WithSamples(QByteArray image, const std::vector<std::uint8_t>& samples) {
    for (qsizetype i = static_cast<qsizetype>(kSoundOffset); i < image.size(); ++i) {
        // Here sample 0 lands exactly at kSoundOffset, without the shift by one of the byte rule.
        // The subtraction cannot wrap, as i starts at that offset.
        const auto s = static_cast<std::size_t>(i) - kSoundOffset;
        image[i] = s < samples.size() ? static_cast<char>(samples[s]) : '\0';
    }
    return image;
}

// The sound region as the sound room converts the file.
std::vector<std::uint8_t> Converted(const QString& path) {
    std::vector<std::uint8_t> samples;
    // Uses the program's own converter, so a comparison with this result proves that the window
    // stored what the converter gave, not that the conversion sounds right; yesConverts measures
    // the tone for that.
    sound::Opened opened = sound::SoundSource::OpenFile(path.toStdString());
    // A file that does not open gives an empty result, not a failure.
    if (opened.source) {
        sound::ConvertSound(*opened.source, kMaxSoundSamples, samples);
    }
    return samples;
}

// The window title that goes with an imported file, with the path in the platform's own notation.
QString TitleFor(const QString& path) {
    return QString(text::kTitle) + text::kTitleSeparator + QDir::toNativeSeparators(path);
}

// The fixture part is built before the members, so Make can already be called to initialise f.
struct SoundWindow : WindowFixture {
    TForm1& f;
    // QVERIFY cannot be used to end a test from a constructor, so the outcome is kept here and
    // each test checks it first.
    bool active = false;
    SoundWindow() : f(Make()) {
        f.show();
        active = QTest::qWaitForWindowActive(&f);
        Scribble(f);
    }
    // A 1 kHz tone at -6 dBFS.
    QString Tone(const QString& name, int format, int rate, int channels, double seconds) {
        // The number of frames is seconds times rate, so 2.0 s at 44,100 Hz makes 88,200 and 0 s
        // makes a file without sound. An empty path tells that the file could not be written.
        const QString path = Path(name);
        return WriteSound(path.toStdString(), format, rate, channels,
                          static_cast<std::int64_t>(seconds * rate), Sine(1000, 0.5, rate))
                   ? path
                   : QString();
    }
    // Writes the bytes as given, for files that a sound library would not produce, such as cut or
    // altered ones.
    QString Bytes(const QString& name, const std::vector<std::uint8_t>& bytes) {
        const QString path = Path(name);
        return WriteBytes(path.toStdString(), bytes) ? path : QString();
    }
};

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

} // namespace

// Each test builds its own SoundWindow, so no image, log or title is carried from one to the next.
class TestSoundImport : public QObject {
    Q_OBJECT
  private slots:
    void yesConverts();
    void noImportsTheBytes_data();
    void noImportsTheBytes();
    void noQuestionForTheByteRule_data();
    void noQuestionForTheByteRule();
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void tooLongAfterConversion();
};

void TestSoundImport::yesConverts() {
    SoundWindow w;
    QVERIFY(w.active);
    // The flags and the colour are set before the import so that a change can be seen: Modified
    // must turn true and the failure colour must go, while ImageReady must stay as it is.
    DocumentTestAccess::SetModified(w.f.Document(), false);
    DocumentTestAccess::SetImageReady(w.f.Document(), true); // kept, as by any import
    w.f.Progress().SetColour(ProgressColour::Failure);
    const QString path = w.Tone("engine.wav", kWav16, 44100, 2, 2.0);
    QVERIFY(!path.isEmpty());
    // Copied after the pattern was written and before the click, as the expected image is built
    // from it.
    const QByteArray before = Working(w.f);
    w.prompter.ExpectOpen(text::kWaveFilter, path);
    w.prompter.ExpectQuestion("engine.wav: 44100 Hz, 16-bit, 2 channels, 2.00 s. The module plays "
                              "15625 Hz 8-bit mono. Convert it?",
                              Answer::Yes);

    w.f.Controls().OpenWave->click();

    const std::vector<std::uint8_t> samples = Converted(path);
    // 2.00 s at 15,625 samples a second. The size also rules out an empty result from Converted,
    // which would make the next comparison meaningless.
    QCOMPARE(samples.size(), std::size_t{31250});
    // Compares the whole image: the bytes before the sound region are untouched and the space
    // after the samples is zero.
    QVERIFY(Working(w.f) == WithSamples(before, samples));
    // The tone as the module plays it: 1 kHz at half of full scale.
    const auto region = Middle(
        std::span<const std::uint8_t>(w.f.Document().Bytes().data() + kSoundOffset, samples.size()),
        1000);
    // Measured apart from the converter's own output: a wrong rate would move the tone, for
    // example to 2 kHz if every second sample were dropped.
    QVERIFY2(std::abs(CrossingFrequency(region) - 1000) <= 5,
             qPrintable(QString::number(CrossingFrequency(region))));
    // An amplitude of 0.5 is about -6.02 dB, and 1 dB either way is allowed.
    QVERIFY2(std::abs(Decibels(SineAmplitude(region)) - Decibels(0.5)) <= 1.0,
             qPrintable(QString::number(SineAmplitude(region))));
    // The whole log is compared, so the order of the lines counts too.
    QCOMPARE(w.f.Log().Lines(), QStringList({text::kWaveFileOpened, QDir::toNativeSeparators(path),
                                             "Converted to 15625 Hz 8-bit mono from",
                                             "44100 Hz, 16-bit, 2 channels, 2.00 s",
                                             "Peak level -6.0 dBFS, 0 samples clipped",
                                             text::kFillAllFields, text::kPressBuild}));
    QCOMPARE(TitleText(w.f), TitleFor(path));
    // Importing a sound marks the document as changed, but must not pass for loading an image.
    QVERIFY(w.f.Document().SoundLoaded() && w.f.Document().Modified() &&
            w.f.Document().ImageReady() && !w.f.Document().ImageLoaded());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.f.Controls().Edit(1)));
    QCOMPARE(w.f.Progress().Colour(), looks::kRest);

    // The build keeps the converted sound, and the saved image holds it.
    const QStringList tracks = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",    "9",  "10",  "11",
                                "12", "13", "14", "15", "16", "17", "18", "18.5", "19", "19.5"};
    // Fields are numbered from 1 and the list from 0, so field 19 gets "18.5" and field 21 "19.5".
    // The values rise from field to field, and the build must accept them with no box but the save
    // dialog.
    for (int n = 1; n <= tracks.size(); ++n) {
        SetField(w.f, n, tracks[n - 1]);
    }
    const QString bin = w.Path("engine.bin");
    w.prompter.ExpectSave(text::kSaveBinFilter, bin);
    w.f.Controls().BuildFile->click();
    const QByteArray saved = FileBytes(bin);
    QCOMPARE(saved.size(), static_cast<qsizetype>(kImageSize));
    // Read back from the disk, so the check covers the saved file and not just the image in
    // memory.
    QVERIFY(saved.mid(static_cast<qsizetype>(kSoundOffset), 31250) ==
            QByteArray(reinterpret_cast<const char*>(samples.data()), 31250));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestSoundImport::noImportsTheBytes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("described");
    QTest::addColumn<int>("second"); // the answer to Convert or Cancel; -1: not asked
    // The one 24-bit source here, so its description must say 24-bit where the other rows say
    // 16-bit.
    const auto flac = SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    const QString flacText = "96000 Hz, 24-bit, 1 channel, 0.50 s";
    // A WAV's bytes are samples: No takes them by the byte rule.
    QTest::newRow("WAV: the byte rule")
        << "engine.wav" << kWav16 << "96000 Hz, 16-bit, 1 channel, 0.50 s" << -1;
    // Any other form's bytes are no sound: No offers Convert or Cancel instead.
    QTest::newRow("FLAC, Cancel") << "engine.flac" << flac << flacText
                                  << static_cast<int>(Answer::Cancel);
    QTest::newRow("FLAC, Convert")
        << "engine.flac" << flac << flacText << static_cast<int>(Answer::Convert);
    QTest::newRow("AIFF, Cancel") << "engine.aiff" << (SF_FORMAT_AIFF | SF_FORMAT_PCM_16)
                                  << "96000 Hz, 16-bit, 1 channel, 0.50 s"
                                  << static_cast<int>(Answer::Cancel);
}

void TestSoundImport::noImportsTheBytes() {
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(QString, described);
    QFETCH(int, second);
    SoundWindow w;
    QVERIFY(w.active);
    // With field 1 filled, the log expected after the byte rule has no hints to fill the fields
    // and build, unlike that of the imports into empty fields.
    SetField(w.f, 1, "2");
    // Reset after the field was set, so that only the import can account for a changed document.
    DocumentTestAccess::SetModified(w.f.Document(), false);
    // Shows what happens to the old log: an import by the byte rule replaces this line, a Cancel
    // leaves it.
    w.f.Log().Add("earlier line");
    const QStringList logBefore = w.f.Log().Lines();
    const QString path = w.Tone(name, format, 96000, 1, 0.5);
    const QByteArray before = Working(w.f);
    w.prompter.ExpectOpen(text::kWaveFilter, path);
    w.prompter.ExpectQuestion(name + ": " + described +
                                  ". The module plays 15625 Hz 8-bit mono. Convert it?",
                              Answer::No);
    // The second question is scripted only where one is due. A WAV that raised it would meet an
    // unscripted box.
    if (second >= 0) {
        w.prompter.ExpectQuestion(Q(sound::ConvertOrCancelQuestion(name.toStdString())),
                                  static_cast<Answer>(second));
    }

    w.f.Controls().OpenWave->click();

    if (second < 0) {
        QVERIFY(Working(w.f) == RawImport(before, FileBytes(path)));
        QCOMPARE(w.f.Log().Lines(),
                 QStringList({text::kWaveFileOpened, QDir::toNativeSeparators(path)}));
        QVERIFY(w.f.Document().SoundLoaded() && w.f.Document().Modified());
    } else if (static_cast<Answer>(second) == Answer::Convert) {
        // Convert at the second question must give the same image as Yes at the first.
        QVERIFY(Working(w.f) == WithSamples(before, Converted(path)));
        QVERIFY(w.f.Document().SoundLoaded() && w.f.Document().Modified());
    } else {
        // Cancel must leave no trace in the image, the log or the flags.
        QVERIFY(Working(w.f) == before);
        QCOMPARE(w.f.Log().Lines(), logBefore);
        QVERIFY(!w.f.Document().SoundLoaded() && !w.f.Document().Modified());
    }
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestSoundImport::noQuestionForTheByteRule_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("the module's own WAV") << "module";
    QTest::newRow("not a sound") << "bytes";
}

// The images users build today come out byte for byte the same.
void TestSoundImport::noQuestionForTheByteRule() {
    QFETCH(QString, kind);
    SoundWindow w;
    QVERIFY(w.active);
    QString path;
    if (kind == "module") {
        path = w.Path("module.wav");
        // Rate, width and channels match the module's, so there is nothing to convert; 20,000
        // frames last 1.28 s.
        QVERIFY(WriteSound(path.toStdString(), SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 15625, 1, 20000,
                           Sine(440, 0.7, 15625)));
    } else {
        std::vector<std::uint8_t> bytes(30000);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The bytes begin 5, 42, 79, 116, which is no sound header. The file is still named
            // engine.wav, so the content and not the name must decide.
            bytes[i] = static_cast<std::uint8_t>((i * 37 + i / 256 + 5) & 0xFF);
        }
        path = w.Bytes("engine.wav", bytes);
    }
    const QByteArray before = Working(w.f);
    // Only the file dialog is scripted, so a question about converting would show up as a problem
    // at the end.
    w.prompter.ExpectOpen(text::kWaveFilter, path);

    w.f.Controls().OpenWave->click();

    // Both files must follow the same byte rule, whether they hold a sound or not.
    QVERIFY(Working(w.f) == RawImport(before, FileBytes(path)));
    QVERIFY(w.f.Document().SoundLoaded());
    // The file and its path, a line that says a file that is no sound was taken as it is, and
    // the two hints.
    QStringList log = {text::kWaveFileOpened, QDir::toNativeSeparators(path)};
    if (kind != "module") {
        log << QString::fromStdString(sound::NotASoundNotice("engine.wav"));
    }
    log << text::kFillAllFields << text::kPressBuild;
    QCOMPARE(w.f.Log().Lines(), log);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestSoundImport::refusalsChangeNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<QString>("message");
    // Refused when opened: the file opens but its sound does not, so the box says why, and the
    // log too; the box of a file that could not be opened stays for one that truly could not.
    QTest::addColumn<QString>("why"); // the added log line; empty: none
    // For these rows no question comes, and the box and the added log line carry the same text.
    const auto refused = [](const char* name, const char* kind, const QString& why) {
        QTest::newRow(name) << kind << "" << why << why;
    };
    refused("WAV of no sound", "empty", "Cannot decode empty.wav: it holds no sound (0 frames)");
    refused("absurd rate", "slow",
            "Cannot decode slow.wav: its sample rate of 10 Hz is outside 1000 to 768000 Hz");
    // Half of the 17,640 bytes of sound are gone while the header still claims them all.
    refused("WAV cut in half", "cut wav",
            "Cannot decode half.wav: it is cut, or its header claims more sound than it holds "
            "(libsndfile: data : 17640 (should be 8820))");
    refused("WAV whose data claims ten times its size", "lying wav",
            "Cannot decode lying.wav: it is cut, or its header claims more sound than it holds "
            "(libsndfile: data : 176400 (should be 17640))");
    // The header alone looks sound, so the question is asked and answered Yes; the missing second
    // half is found only while decoding. The log must gain nothing.
    QTest::newRow("cut FLAC, found while converting")
        << "cut"
        << "cut.flac: 44100 Hz, 16-bit, 2 channels, 2.00 s. The module plays 15625 Hz 8-bit mono. "
           "Convert it?"
        << "Cannot decode cut.flac: only 44100 of its 88200 frames could be decoded: it is cut or "
           "corrupt"
        << "";
    // The log line for a FIFO or a folder holds the path, known only at run time, so the test adds
    // it itself and the last column stays empty.
    QTest::newRow("FIFO") << "fifo"
                          << "" << text::kCannotOpenFile << "";
    QTest::newRow("folder") << "folder"
                            << "" << text::kCannotOpenFile << "";
}

void TestSoundImport::refusalsChangeNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, question);
    QFETCH(QString, message);
    QFETCH(QString, why);
    SoundWindow w;
    QVERIFY(w.active);
    QString path;
    if (kind == "cut wav" || kind == "lying wav") {
        // 0.2 s of 16-bit mono at 44,100 Hz: 17,640 bytes of sound.
        const QString whole = w.Tone("whole.wav", kWav16, 44100, 1, 0.2);
        std::vector<std::uint8_t> bytes = FileBytes(whole.toStdString());
        const std::size_t data = 36; // the data chunk of a plain WAV
        // Makes sure that the file has the layout the offsets rely on: a 44-byte header, with the
        // data chunk's name at 36 and its size at 40, then 8,820 frames of two bytes.
        QVERIFY(bytes.size() == 44 + 17640 && bytes[data] == 'd' && bytes[data + 3] == 'a');
        if (kind == "cut wav") {
            // Cuts only the sound and leaves the header as it was, still claiming 17,640 bytes.
            bytes.resize(44 + 17640 / 2);
            path = w.Bytes("half.wav", bytes);
        } else {
            const std::uint32_t claimed = 10 * 17640;
            for (int i = 0; i < 4; ++i) {
                // The size is stored low byte first: 176,400 is 0x0002B110, so bytes 40 to 43
                // become 10, B1, 02 and 00.
                bytes[data + 4 + i] = static_cast<std::uint8_t>(claimed >> (8 * i));
            }
            path = w.Bytes("lying.wav", bytes);
        }
    } else if (kind == "empty") {
        // Zero seconds leave a valid header with no frames after it.
        path = w.Tone("empty.wav", kWav16, 44100, 2, 0);
    } else if (kind == "slow") {
        const QString ok = w.Tone("ok.wav", kWav16, 8000, 1, 0.1);
        std::vector<std::uint8_t> bytes = FileBytes(ok.toStdString());
        bytes[24] = 10; // the rate's low byte; the other three
        // The rate was 8,000 Hz, or 0x1F40. With only the low byte changed it would be 0x1F0A, or
        // 7,946 Hz, which is within the limits and would not be refused.
        bytes[25] = bytes[26] = bytes[27] = 0;
        path = w.Bytes("slow.wav", bytes);
    } else if (kind == "cut") {
        const QString whole = w.Tone("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1);
        // Holds one second of sound but announces twice as much: 88,200 frames, of which 44,100
        // can be decoded.
        path = w.Bytes("cut.flac", AnnouncingMore(FileBytes(whole.toStdString()), 2));
    } else if (kind == "fifo") {
        path = w.Path("pipe.wav");
        // Opening a pipe for reading normally waits for a writer, and none comes here, so the
        // window has to notice what the path is before it reads from it.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else {
        // The fixture's own temporary folder serves as the path that is no file.
        path = w.dir.path();
    }
    DocumentTestAccess::SetModified(w.f.Document(), false);
    w.f.Log().Add("earlier line");
    // Taken with the earlier line in it, so the check proves that a refusal adds at most its
    // reason and does not clear the log.
    QStringList log = w.f.Log().Lines();
    if (kind == "fifo" || kind == "folder") { // why it was not opened
        log << text::kNotRegularFile + QDir::toNativeSeparators(path);
    }
    if (!why.isEmpty()) {
        log << why;
    }
    const QByteArray before = Working(w.f);
    w.prompter.ExpectOpen(text::kWaveFilter, path);
    if (!question.isEmpty()) {
        w.prompter.ExpectQuestion(question, Answer::Yes);
    }
    // Scripted last, because the refusal comes after the file dialog and after the question, if
    // there is one.
    w.prompter.ExpectMessage(message);

    w.f.Controls().OpenWave->click();

    QVERIFY(Working(w.f) == before);
    QVERIFY(!w.f.Document().SoundLoaded() && !w.f.Document().Modified() &&
            !w.f.Document().ImageReady() && !w.f.Document().ImageLoaded());
    QCOMPARE(w.f.Log().Lines(), log);
    // The bare title shows that the refused file's path was not taken over.
    QCOMPARE(TitleText(w.f), QString(text::kTitle));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestSoundImport::tooLongAfterConversion() {
    SoundWindow w;
    QVERIFY(w.active);
    // At 8,000 Hz this makes 560,000 one-byte frames, but 70 s at 15,625 Hz need 1,093,750
    // samples, more than the 67.08 s the module holds. The sound becomes too long only through the
    // conversion.
    const QString path = w.Tone("long.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 70.0);
    const QByteArray before = Working(w.f);
    w.prompter.ExpectOpen(text::kWaveFilter, path);
    w.prompter.ExpectQuestion("long.wav: 8000 Hz, 8-bit, 1 channel, 70.00 s. The module plays "
                              "15625 Hz 8-bit mono. Convert it?",
                              Answer::Yes);
    w.prompter.ExpectMessage(text::kSoundTooLong);

    w.f.Controls().OpenWave->click();

    // Nothing is cut to fit: a sound that is too long leaves the image as it was.
    QVERIFY(Working(w.f) == before);
    QVERIFY(!w.f.Document().SoundLoaded() && !w.f.Document().Modified());
    // As for a raw sound, the log and the title name the file whose length was judged.
    QCOMPARE(w.f.Log().Lines(),
             QStringList({text::kWaveFileOpened, QDir::toNativeSeparators(path),
                          "The sound lasts 70.00 s; the module holds at most 67.08 s",
                          text::kFillAllFields, text::kPressBuild}));
    QCOMPARE(TitleText(w.f), TitleFor(path));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

QTEST_MAIN(TestSoundImport)
#include "test_sound_import.moc"
