// The sound import and the build that the window and oktu-cli share, on files of every kind.
#include "BuildCase.h"
#include "GoodFields.h"
#include "ImageFiles.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
#include "SoundImport.h"
#include "SoundImportCase.h"
#include "TrackSettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace oktu;
using namespace oktu::test;
using namespace oktu::usecases;

Q_DECLARE_METATYPE(oktu::usecases::SoundImportStatus)

namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kModuleWave = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;

std::vector<std::uint8_t> Scribbled() {
    std::vector<std::uint8_t> image(kImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>((i * 31 + i / 257) & 0xFF);
    }
    return image;
}

} // namespace

class TestUseCases : public QObject {
    Q_OBJECT
  private slots:
    void importSound_data();
    void importSound();
    void buildFromFields();
    void buildRefusalChangesNothing();
    void buildKeepsWhatTheImageHolds_data();
    void buildKeepsWhatTheImageHolds();
};

void TestUseCases::importSound_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("answer"); // to the conversion question
    QTest::addColumn<SoundImportStatus>("status");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("converted");
    QTest::newRow("no sound: the byte rule")
        << "bytes" << false << true << SoundImportStatus::Imported << 0 << false;
    QTest::newRow("the module's own WAV: the byte rule")
        << "module" << false << true << SoundImportStatus::Imported << 0 << false;
    QTest::newRow("another WAV, converted")
        << "cd" << false << true << SoundImportStatus::Imported << 1 << true;
    QTest::newRow("another WAV, conversion declined")
        << "cd" << false << false << SoundImportStatus::Imported << 1 << false;
    QTest::newRow("another WAV, raw asked for")
        << "cd" << true << true << SoundImportStatus::Imported << 0 << false;
    QTest::newRow("too long once converted")
        << "long" << false << true << SoundImportStatus::TooLong << 1 << true;
    QTest::newRow("too long by the byte rule")
        << "huge" << false << true << SoundImportStatus::TooLong << 0 << false;
    QTest::newRow("missing") << "missing" << false << true << SoundImportStatus::CannotOpen << 0
                             << false;
    QTest::newRow("a folder") << "folder" << false << true << SoundImportStatus::CannotOpen << 0
                              << false;
    QTest::newRow("a WAV with no sound")
        << "empty" << false << true << SoundImportStatus::Unusable << 0 << false;
}

void TestUseCases::importSound() {
    QFETCH(QString, kind);
    QFETCH(bool, raw);
    QFETCH(bool, answer);
    QFETCH(SoundImportStatus, status);
    QFETCH(int, asked);
    QFETCH(bool, converted);
    QTemporaryDir dir;
    const QString path = dir.filePath("sound.wav");
    const std::string p = path.toStdString();
    if (kind == "bytes") {
        std::vector<std::uint8_t> bytes(1000);
        std::ranges::generate(bytes, [n = 0]() mutable { return std::uint8_t(n++ * 7); });
        QVERIFY(WriteBytes(p, bytes));
    } else if (kind == "module") {
        QVERIFY(WriteSound(p, kModuleWave, 15625, 1, 5000, Sine(440, 0.5, 15625)));
    } else if (kind == "cd") {
        QVERIFY(WriteSound(p, kWav16, 44100, 2, 22050, Sine(1000, 0.5, 44100)));
    } else if (kind == "long") {
        QVERIFY(WriteSound(p, kModuleWave, 8000, 1, 68 * 8000, Sine(440, 0.5, 8000)));
    } else if (kind == "huge") {
        QVERIFY(WriteBytes(p, std::vector<std::uint8_t>(kImportLimit, 0x55)));
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("sound.wav"));
    } else if (kind == "empty") {
        QVERIFY(WriteSound(p, kWav16, 44100, 2, 0, Sine(1000, 0.5, 44100)));
    }
    const std::vector<std::uint8_t> before = Scribbled();
    std::vector<std::uint8_t> image = before;
    int questions = 0;
    SoundImportRequest request{path,
                               "sound.wav",
                               raw,
                               [&](const std::string& question) {
                                   ++questions;
                                   return !question.empty() && answer;
                               },
                               {}};

    const SoundImportOutcome o = ImportSoundFile(request, Image(image.data(), kImageSize));

    QCOMPARE(o.status, status);
    QCOMPARE(questions, asked);
    QCOMPARE(o.converted, converted);
    if (status != SoundImportStatus::Imported) {
        QVERIFY(image == before); // a refused sound changes nothing
        QVERIFY(!o.message.empty());
    }
    switch (status) {
    case SoundImportStatus::Imported:
        QVERIFY(o.message.empty());
        if (converted) {
            // 0.5 s at the module's rate.
            QVERIFY2(o.samples >= 7810 && o.samples <= 7815,
                     qPrintable(QString::number(o.samples)));
            QVERIFY(!o.lines.empty());
            QVERIFY(o.summary.find("sound.wav") != std::string::npos);
        } else {
            // The byte rule: the file from its 128th byte on.
            const std::vector<std::uint8_t> file = FileBytes(p);
            QCOMPARE(o.samples, file.size() - 127);
            QVERIFY(std::equal(file.begin() + 127, file.end(), image.begin() + kSoundOffset));
            // A file that is no sound is taken as always, and said to be; a sound is not.
            if (kind == "bytes") {
                QCOMPARE(o.summary, sound::NotASoundNotice("sound.wav"));
                QCOMPARE(o.lines, std::vector<std::string>{o.summary});
            } else {
                QVERIFY(o.lines.empty() && o.summary.empty());
            }
        }
        // The module's own WAV has its samples 83 before the sound region (its data at byte
        // 44): its labels move by as much. Converted sounds and other bytes keep their times.
        QCOMPARE(o.labelOffset, kind == "module" ? std::int64_t{-83} : std::int64_t{0});
        QCOMPARE(LabelOffsetOfSoundFile(path),
                 kind == "module" ? std::int64_t{-83} : std::int64_t{0});
        break;
    case SoundImportStatus::TooLong:
        QCOMPARE(o.message, std::string(text::kSoundTooLong));
        if (converted) {
            QCOMPARE(o.lines, std::vector<std::string>{
                                  "The sound lasts 68.00 s; the module holds at most 67.08 s"});
        } else {
            QVERIFY(o.lines.empty());
        }
        break;
    case SoundImportStatus::CannotOpen:
        QCOMPARE(o.message, std::string(text::kCannotOpenFile));
        QCOMPARE(o.reason.empty(), kind == "missing");
        break;
    case SoundImportStatus::Unusable:
        // The file opens, its sound does not: the decoder's reason, naming the file, is the
        // message (the box of a file that cannot be opened would mislead).
        QCOMPARE(o.message, o.reason);
        QVERIFY(o.reason.find("sound.wav") != std::string::npos);
        break;
    case SoundImportStatus::Refused:
        QVERIFY(o.message.find("sound.wav") != std::string::npos);
        break;
    case SoundImportStatus::Cancelled:
        QFAIL("nothing asks to convert or cancel here, so nothing can be cancelled");
        break;
    }
}

void TestUseCases::buildFromFields() {
    std::vector<std::uint8_t> image(kImageSize, 0);
    const FieldTexts texts = GoodFields();
    QVERIFY(!BuildFromFields(Image(image.data(), kImageSize), texts, true).has_value());
    // The fields read back from the built image are the values typed.
    const FieldTexts back = FieldTextsOfImage(ConstImage(image.data(), kImageSize));
    const FieldValues want = ReadFieldValues(texts);
    const FieldValues got = ReadFieldValues(back);
    for (std::size_t i = 0; i < want.times.size(); ++i) {
        QVERIFY2(std::abs(want.times[i] - got.times[i]) < 0.001, qPrintable(QString::number(i)));
    }
}

void TestUseCases::buildRefusalChangesNothing() {
    const std::vector<std::uint8_t> before = Scribbled();
    std::vector<std::uint8_t> image = before;
    FieldTexts texts = GoodFields();
    std::swap(texts[4], texts[5]); // track 5 ends after track 6
    const auto refusal = BuildFromFields(Image(image.data(), kImageSize), texts, true);
    QVERIFY(refusal.has_value());
    QVERIFY(!refusal->message.empty());
    QVERIFY(refusal->focusEdit >= 5 && refusal->focusEdit <= 6);
    QVERIFY(image == before);
    // Without the checks the same texts build.
    QVERIFY(!BuildFromFields(Image(image.data(), kImageSize), texts, false).has_value());
    QVERIFY(image != before);
    // A text that is no number names its field.
    texts[2] = "abc";
    image = before;
    try {
        BuildFromFields(Image(image.data(), kImageSize), texts, false);
        QFAIL("no conversion error");
    } catch (const ConversionError& e) {
        QCOMPARE(e.edit(), 3);
    }
    QVERIFY(image == before);
}

void TestUseCases::buildKeepsWhatTheImageHolds_data() {
    QTest::addColumn<bool>("checks");
    QTest::addColumn<QList<int>>("milliseconds");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("checked, three decimals") << true << QList<int>{12345, 1999, 17} << "";
    QTest::newRow("unchecked, 0 ms and 65.535 s") << false << QList<int>{0, 65535, 7} << "";
    // Checked, the texts are judged as the window shows them: a zero's is empty.
    QTest::newRow("checked, 0 ms")
        << true << QList<int>{0, 500, 20} << QString("'' is not a valid floating point value");
}

// An image built again as it stands keeps its parameter block and every track address to the
// byte: the texts the fields show are rounded (".13" for 125 ms), or empty for a zero.
void TestUseCases::buildKeepsWhatTheImageHolds() {
    QFETCH(bool, checks);
    QFETCH(QList<int>, milliseconds);
    QFETCH(QString, refusal);
    std::vector<std::uint8_t> image(kImageSize, 0x5A);
    const Image whole(image.data(), kImageSize);
    QVERIFY(!BuildFromFields(whole, GoodFields(), true).has_value());
    // Ends between two milliseconds, each one sample on.
    TrackAddresses addresses = DecodeTrackAddresses(whole);
    for (std::size_t k = 1; k < addresses.size(); ++k) {
        addresses[k] += 1;
    }
    EncodeTrackAddresses(whole, addresses);
    for (qsizetype j = 0; j < milliseconds.size(); ++j) {
        const std::size_t at = kParameterOffset + 2 * static_cast<std::size_t>(j);
        image[at] = static_cast<std::uint8_t>(milliseconds[j] >> 8);
        image[at + 1] = static_cast<std::uint8_t>(milliseconds[j]);
    }
    const std::vector<std::uint8_t> before = image;
    // The texts the window shows for the image, rounded to the millisecond.
    const FieldTexts texts = FieldTextsOfImage(whole);
    try {
        const auto outcome =
            BuildFromFields(whole, texts, checks, nullptr, KeptOfImage{true, true});
        QVERIFY(!outcome.has_value());
        QVERIFY(refusal.isEmpty());
    } catch (const ConversionError& e) {
        QCOMPARE(QString::fromStdString(e.what()), refusal);
        QCOMPARE(e.edit(), 22);
        QVERIFY(image == before);
        return;
    }
    QVERIFY(std::equal(before.begin(), before.begin() + 66, image.begin()));
    QVERIFY(std::equal(before.begin() + kParameterOffset, before.begin() + kParameterOffset + 6,
                       image.begin() + kParameterOffset));
    QVERIFY(HasSignature(whole));
    QCOMPARE(StoredChecksum(whole), ImageChecksum(whole));
}

QTEST_MAIN(TestUseCases)
#include "test_usecases.moc"
