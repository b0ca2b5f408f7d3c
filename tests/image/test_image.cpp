// Tests of the sound image core: encodings, checksum, signature, the import copy rule and the
// build.
#include "BitwiseChecksum.h"
#include "ImageBuild.h"
#include "SoundImage.h"
#include "SoundImport.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace oktu;

// The tests run in memory on a plain 1,048,576-byte vector handed to the core as an Image view,
// with no file read or written. Expected bytes are mostly literals worked out by hand; the
// checksum is also compared with a separate bit-by-bit rule. Fixed seeds make the random data the
// same in each run, and each test builds its own images, so no state passes between them. Encoders
// and decoders are tested apart, then the import, and last the build that combines table,
// parameters, signature and checksum. The two result enums are registered as metatypes because the
// data tables carry them in columns.
Q_DECLARE_METATYPE(oktu::ImportResult)
Q_DECLARE_METATYPE(oktu::ImageFileCheck)

namespace {

using Bytes = std::vector<std::uint8_t>;

// The fill tells written bytes from untouched ones: with 0xAA, a cleared byte reads 0 and one left
// alone still reads 0xAA. Where a test wants zeros around its own bytes it passes 0.
Bytes NewImage(std::uint8_t fill) {
    return Bytes(kImageSize, fill);
}

// The view borrows the vector's memory, so the vector must hold at least kImageSize bytes and must
// not be resized or destroyed while the view is in use. Writes through the view show up in the
// vector, which is how the tests read results back.
Image View(Bytes& bytes) {
    return Image{bytes.data(), kImageSize};
}

// Each byte takes the next number from the caller's generator. The order of calls in a test
// therefore decides its data: swapping two calls changes both results.
Bytes RandomBytes(QRandomGenerator& random, std::size_t size) {
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(),
                  [&] { return static_cast<std::uint8_t>(random.bounded(256)); });
    return bytes;
}

// Copies the bytes out, so the result stays as it was if the image changes later. The range is not
// checked; offset + size must stay within the image.
QByteArray At(const Bytes& image, std::size_t offset, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(image.data() + offset),
                      static_cast<qsizetype>(size));
}

// The range is half-open: `from` is tested, `to` is not. An empty range gives true, and `to` may
// equal the vector's size.
bool AllEqual(const Bytes& bytes, std::size_t from, std::size_t to, std::uint8_t value) {
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                       bytes.begin() + static_cast<std::ptrdiff_t>(to),
                       [value](std::uint8_t b) { return b == value; });
}

} // namespace

// Qt Test runs each private slot as a test and, where a slot of the same name ending in _data
// exists, runs the test once for each row that slot adds. Renaming one of a pair without the other
// breaks the link.
class TestImage : public QObject {
    Q_OBJECT

  private slots:
    void encodeTrackTime_data();
    void encodeTrackTime();
    void decodeTrackTime_data();
    void decodeTrackTime();
    void trackTableLayout();
    void encodeParameter_data();
    void encodeParameter();
    void parameterBlockLayout();
    void decodeParameter_data();
    void decodeParameter();

    void checksumCheckValues();
    void checksumMatchesBitwiseRule();
    void imageChecksumCoversUpToChecksum();
    void storeChecksum();
    void signature();

    void importSound_data();
    void importSound();
    void importSamplesAsRawBytes_data();
    void importSamplesAsRawBytes();

    void buildImage();
    void checkImageFile_data();
    void checkImageFile();
};

// An entry is a 24-bit address, high byte first: 128 plus the time in steps of 64 us, 15,625 to
// the second, with the fraction dropped. So 1.5 s gives 128 + 23,437.5, cut to 23,565 or 0x5C0D.
// Negative times come out modulo 2^24: -1 s is 128 - 15,625 = -15,497, stored as 0xFFC377. At 2048
// s the sum is 32,000,128, and taking 16,777,216 off leaves 0xE84880.
void TestImage::encodeTrackTime_data() {
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QByteArray>("entry");

    QTest::newRow("1.5 truncates 23,565.5") << 1.5f << QByteArray::fromHex("005C0D");
    QTest::newRow("1") << 1.0f << QByteArray::fromHex("003D89");
    QTest::newRow("2.35 held below, 36,846") << 2.35f << QByteArray::fromHex("008FEE");
    QTest::newRow("65") << 65.0f << QByteArray::fromHex("0F7FC9");
    QTest::newRow("0") << 0.0f << QByteArray::fromHex("000080");
    QTest::newRow("0.000064 held below 64 us") << 0.000064f << QByteArray::fromHex("000080");
    QTest::newRow("-1 wraps") << -1.0f << QByteArray::fromHex("FFC377");
    QTest::newRow("-0.5 truncates -7,684.5 toward zero") << -0.5f << QByteArray::fromHex("FFE1FC");
    QTest::newRow("-0.008192 is address 0") << -0.008192f << QByteArray::fromHex("000000");
    QTest::newRow("2048 keeps the low 24 bits") << 2048.0f << QByteArray::fromHex("E84880");
}

void TestImage::encodeTrackTime() {
    QFETCH(float, seconds);
    QFETCH(QByteArray, entry);

    Bytes image = NewImage(0xAA);
    TrackTimes times{};
    // One entry in the middle of the table is enough here, as trackTableLayout checks the position
    // of them all. Entry 7 starts at byte 21.
    times[7] = seconds;
    EncodeTrackTable(View(image), times);
    QCOMPARE(At(image, 3 * 7, 3), entry);
}

// Decoding takes 128 off the address and multiplies by 64 us. 0x5C0D is 23,565, so 23,437 steps
// give 1.499968 s: the half step lost when 1.5 s was encoded does not come back. An address below
// 128 gives a negative time, but a set top bit does not: 0xFFC377 is 16,761,719 and decodes to
// about 1,072.74 s, though encoding -1 s produced it.
void TestImage::decodeTrackTime_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<float>("seconds");

    QTest::newRow("00 3D 89") << QByteArray::fromHex("003D89") << 1.0f;
    QTest::newRow("00 5C 0D") << QByteArray::fromHex("005C0D") << 1.499968f;
    QTest::newRow("00 1F 04") << QByteArray::fromHex("001F04") << 0.499968f;
    QTest::newRow("00 8F EE") << QByteArray::fromHex("008FEE") << 2.349952f;
    QTest::newRow("00 00 80") << QByteArray::fromHex("000080") << 0.0f;
    QTest::newRow("00 00 81") << QByteArray::fromHex("000081") << 0.000064f;
    QTest::newRow("00 00 00 is negative") << QByteArray::fromHex("000000") << -0.008192f;
    QTest::newRow("FF C3 77 is not sign-extended") << QByteArray::fromHex("FFC377") << 1072.741824f;
}

void TestImage::decodeTrackTime() {
    QFETCH(QByteArray, entry);
    QFETCH(float, seconds);

    // Entry 21 is the last of the table, at bytes 63 to 65.
    for (const int k : {1, 21}) {
        Bytes image = NewImage(0);
        std::copy(entry.begin(), entry.end(), image.begin() + 3 * k);
        const float decoded = DecodeTrackTime(View(image), k);
        // Compared with == because QCOMPARE on floats accepts a relative difference of about 1 in
        // 100,000. At 1,072 s that is some 10 ms, more than 160 steps, so a wrong address could
        // pass. Nine significant digits in the message are enough to tell any two floats apart.
        QVERIFY2(decoded == seconds, qPrintable(QStringLiteral("entry %1: %2 instead of %3")
                                                    .arg(k)
                                                    .arg(static_cast<double>(decoded), 0, 'g', 9)
                                                    .arg(static_cast<double>(seconds), 0, 'g', 9)));
    }
}

void TestImage::trackTableLayout() {
    Bytes image = NewImage(0xAA);
    TrackTimes times{};
    // Each entry gets a different time, so a swapped or shifted entry shows. Entry 0 keeps the
    // zero of the initialiser and must encode to address 128.
    for (std::size_t k = 1; k < kTrackEntryCount; ++k) {
        times[k] = static_cast<float>(k); // whole seconds: address 128 + 15,625 k
    }
    EncodeTrackTable(View(image), times);

    for (std::size_t k = 0; k < kTrackEntryCount; ++k) {
        const std::uint32_t address = 128 + 15625 * static_cast<std::uint32_t>(k);
        QByteArray expected;
        // Built high byte first; each cast to char keeps just the low 8 bits of the shifted
        // address.
        expected.append(static_cast<char>(address >> 16));
        expected.append(static_cast<char>(address >> 8));
        expected.append(static_cast<char>(address));
        QCOMPARE(At(image, 3 * k, 3), expected);
    }
    // The 22 entries of 3 bytes end at 66. The image began as 0xAA, so zeros here prove that the
    // encoder writes up to 0x80 and does not merely leave the bytes alone.
    QVERIFY2(AllEqual(image, 66, 0x80, 0), "the rest of the table area is cleared");
    QCOMPARE(image[0x80], 0xAA); // the sound starts untouched
    QVERIFY(AllEqual(image, 0x80, kImageSize, 0xAA));
}

// A parameter is whole milliseconds in two bytes, high byte first, with the fraction dropped. The
// float nearest 0.02 lies just under it, so 19 ms is stored, while the one nearest 0.05 lies just
// over and gives 50. 70 s is 70,000 ms, less 65,536 is 4,464 or 0x1170. For -300 ms plain two's
// complement would be FED4; the expected FFD4 fits a high byte from a division truncated toward
// zero, -300 / 256 = -1, beside the low byte D4.
void TestImage::encodeParameter_data() {
    QTest::addColumn<float>("seconds");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("10") << 10.0f << QByteArray::fromHex("2710");
    QTest::newRow("0.5") << 0.5f << QByteArray::fromHex("01F4");
    QTest::newRow("0.02 held below, 19 ms") << 0.02f << QByteArray::fromHex("0013");
    QTest::newRow("0.01 held below, 9 ms") << 0.01f << QByteArray::fromHex("0009");
    QTest::newRow("0.05 held above, 50 ms") << 0.05f << QByteArray::fromHex("0032");
    QTest::newRow("0") << 0.0f << QByteArray::fromHex("0000");
    QTest::newRow("65.535 is 65,535 ms") << 65.535f << QByteArray::fromHex("FFFF");
    QTest::newRow("70 keeps the low 16 bits") << 70.0f << QByteArray::fromHex("1170");
    QTest::newRow("-0.3 gives its own pair") << -0.3f << QByteArray::fromHex("FFD4");
}

void TestImage::encodeParameter() {
    QFETCH(float, seconds);
    QFETCH(QByteArray, bytes);

    // Each slot is tried with the same value in a fresh image, since the slots should differ just
    // in their place, two bytes apart.
    for (std::size_t j = 0; j < kParameterCount; ++j) {
        Bytes image = NewImage(0xAA);
        ParameterValues values{};
        values[j] = seconds;
        EncodeParameters(View(image), values);
        QCOMPARE(At(image, kParameterOffset + 2 * j, 2), bytes);
    }
}

void TestImage::parameterBlockLayout() {
    Bytes image = NewImage(0xAA);
    EncodeParameters(View(image), {10.0f, 0.5f, 0.02f});
    QCOMPARE(At(image, kParameterOffset, 6), QByteArray::fromHex("271001F40013"));
    QVERIFY2(AllEqual(image, 0, kParameterOffset, 0xAA), "nothing written before the block");
    QVERIFY2(AllEqual(image, kParameterOffset + 6, kImageSize, 0xAA), "nor after it");
}

// The pair is read as unsigned milliseconds: FFD4 is 65,492, so it decodes to 65.492 s and not to
// the -0.3 s that encodes to it. 0013 gives 0.019, not the 0.02 that was cut to 19 ms.
void TestImage::decodeParameter_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<float>("seconds");

    QTest::newRow("27 10") << QByteArray::fromHex("2710") << 10.0f;
    QTest::newRow("01 F4") << QByteArray::fromHex("01F4") << 0.5f;
    QTest::newRow("00 13") << QByteArray::fromHex("0013") << 0.019f;
    QTest::newRow("00 7D exactly 0.125") << QByteArray::fromHex("007D") << 0.125f;
    QTest::newRow("00 05") << QByteArray::fromHex("0005") << 0.005f;
    QTest::newRow("FF D4 is unsigned") << QByteArray::fromHex("FFD4") << 65.492f;
}

void TestImage::decodeParameter() {
    QFETCH(QByteArray, bytes);
    QFETCH(float, seconds);

    for (int j = 0; j < static_cast<int>(kParameterCount); ++j) {
        Bytes image = NewImage(0);
        std::copy(bytes.begin(), bytes.end(), image.begin() + kParameterOffset + 2 * j);
        const float decoded = DecodeParameter(View(image), j);
        // An exact comparison again: QCOMPARE's tolerance for floats would hide a result that is
        // off in its last bits.
        QVERIFY2(decoded == seconds, qPrintable(QStringLiteral("parameter %1: %2 instead of %3")
                                                    .arg(j)
                                                    .arg(static_cast<double>(decoded), 0, 'g', 9)
                                                    .arg(static_cast<double>(seconds), 0, 'g', 9)));
    }
}

void TestImage::checksumCheckValues() {
    const std::uint8_t abc[] = {'a', 'b', 'c'};
    QCOMPARE(oktu::test::BitwiseChecksum(abc, 3), 0xACE4); // anchors the reference rule itself
    QCOMPARE(ChecksumOf(abc), 0xACE4);

    Bytes image = NewImage(0);
    // A literal value here ties down the range and the rule together, without leaning on the
    // reference function.
    QCOMPARE(ImageChecksum(View(image)), 0x1800);
}

void TestImage::checksumMatchesBitwiseRule() {
    QRandomGenerator random(20240611);
    const Bytes data = RandomBytes(random, 70000);

    // Every length up to a few slices, then random lengths at random starts.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    // Size 0 is included, so an empty run must agree as well. Starting at byte 3 keeps these short
    // runs off the start of the buffer, where a word-wise read would be aligned.
    for (std::size_t size = 0; size <= 40; ++size) {
        runs.emplace_back(3, size);
    }
    for (int i = 0; i < 200; ++i) {
        // The bounds keep each run inside the data: at most 9,999 + 59,999 = 69,998 of the 70,000
        // bytes.
        const auto size = static_cast<std::size_t>(random.bounded(60000));
        const auto start = static_cast<std::size_t>(random.bounded(10000));
        runs.emplace_back(start, size);
    }
    for (const auto& [start, size] : runs) {
        const std::span<const std::uint8_t> run(data.data() + start, size);
        QVERIFY2(ChecksumOf(run) == oktu::test::BitwiseChecksum(run.data(), run.size()),
                 qPrintable(QStringLiteral("start %1, %2 bytes").arg(start).arg(size)));
    }

    Bytes image = RandomBytes(random, kImageSize);
    QCOMPARE(ImageChecksum(View(image)),
             oktu::test::BitwiseChecksum(image.data(), kChecksummedSize));
}

void TestImage::imageChecksumCoversUpToChecksum() {
    QRandomGenerator random(7);
    Bytes image = RandomBytes(random, kImageSize);
    const std::uint16_t before = ImageChecksum(View(image));

    image[0xFFFFE] ^= 0xFF; // the checksum's own bytes are outside
    image[0xFFFFF] ^= 0xFF;
    QCOMPARE(ImageChecksum(View(image)), before);

    // The last byte before them is inside. Bit 0 of a byte is shifted out before it is ever
    // tested, so the rule never sees it: flip a higher bit.
    image[0xFFFFD] ^= 0x80;
    QVERIFY(ImageChecksum(View(image)) != before);
    // The byte is put back before the first byte of the image is changed, so each end of the range
    // is tested by itself.
    image[0xFFFFD] ^= 0x80;
    image[0] ^= 0x80;
    QVERIFY(ImageChecksum(View(image)) != before);
}

void TestImage::storeChecksum() {
    Bytes image = NewImage(0x55);
    StoreChecksum(View(image), 0xACE4);
    QCOMPARE(At(image, 0xFFFFE, 2), QByteArray::fromHex("ACE4")); // high byte first
    QCOMPARE(StoredChecksum(View(image)), 0xACE4);
    // Just the last two bytes may change; storing a checksum must leave the bytes it covers alone.
    QVERIFY(AllEqual(image, 0, 0xFFFFE, 0x55));
}

void TestImage::signature() {
    Bytes image = NewImage(0xAA);
    QVERIFY(!HasSignature(View(image)));

    StampSignature(View(image));
    QCOMPARE(At(image, kSignatureOffset, 9), QByteArray("tarvenok", 9)); // with its zero byte
    QVERIFY(HasSignature(View(image)));
    QCOMPARE(image[kSignatureOffset - 1], 0xAA);
    QCOMPARE(image[kSignatureOffset + 9], 0xAA);

    // Flips one bit in one byte at a time, on a copy, so each byte of the signature is shown to
    // count, the closing zero included.
    for (std::size_t i = 0; i < kSignatureSize; ++i) {
        Bytes changed = image;
        changed[kSignatureOffset + i] ^= 0x01;
        QVERIFY2(!HasSignature(View(changed)), qPrintable(QStringLiteral("byte %1").arg(i)));
    }
    Bytes letters = image;
    letters[0xFFFF8] = '!'; // the 8 letters alone are not the signature
    QVERIFY(!HasSignature(View(letters)));
}

// File byte f goes to image offset f + 1, from f = 127 on. A file of 128 bytes thus fills just
// offset 128, and one of 1,048,319 ends at 0xFFEFF. One byte more would reach the parameter block
// at 0xFFF00 and is refused. Files under 128 bytes still count as imported, with an empty sound.
void TestImage::importSound_data() {
    QTest::addColumn<qsizetype>("fileSize");
    QTest::addColumn<ImportResult>("result");

    QTest::newRow("empty") << qsizetype{0} << ImportResult::Imported;
    QTest::newRow("127: nothing copied") << qsizetype{127} << ImportResult::Imported;
    QTest::newRow("128: one byte") << qsizetype{128} << ImportResult::Imported;
    QTest::newRow("1001 bytes") << qsizetype{1001} << ImportResult::Imported;
    QTest::newRow("longest, 1,048,319") << qsizetype{1048319} << ImportResult::Imported;
    QTest::newRow("1,048,320 too long") << qsizetype{1048320} << ImportResult::TooLong;
    QTest::newRow("1,048,575 too long") << qsizetype{1048575} << ImportResult::TooLong;
    QTest::newRow("2,000,000 counts as 1,048,575") << qsizetype{2000000} << ImportResult::TooLong;
}

void TestImage::importSound() {
    QFETCH(qsizetype, fileSize);
    QFETCH(ImportResult, result);

    QRandomGenerator random(static_cast<quint32>(fileSize));
    Bytes file = RandomBytes(random, static_cast<std::size_t>(fileSize));
    // The image starts out random so that an import which fails to clear old content, or touches
    // the table, is caught.
    Bytes image = RandomBytes(random, kImageSize);
    const Bytes before = image;

    QCOMPARE(ImportSound(View(image), file), result);

    if (result == ImportResult::TooLong) {
        QVERIFY2(image == before, "a refused sound changes nothing");
        return;
    }
    const auto n = static_cast<std::size_t>(fileSize);
    QVERIFY2(std::equal(image.begin(), image.begin() + 128, before.begin()),
             "the table area is not touched");
    for (std::size_t f = kImportSkippedBytes; f < n; ++f) {
        if (image[f + 1] != file[f]) {
            QFAIL(qPrintable(
                QStringLiteral("file byte %1 is not at image offset %2").arg(f).arg(f + 1)));
        }
    }
    // The last file byte sits at offset n, so zeros begin at n + 1: for 1,001 bytes at 1,002. For
    // files too short to copy anything they begin at the sound's start. They run to the end of the
    // image, so an import also wipes parameters, signature and checksum, and a build has to
    // follow.
    const std::size_t firstAfter = std::max<std::size_t>(n + 1, kSoundOffset);
    QVERIFY2(AllEqual(image, firstAfter, kImageSize, 0), "zeros after the sound");
    if (n == 1048319) {
        QCOMPARE(image[0xFFEFF], file.back()); // just below the parameter block
    }
}

void TestImage::importSamplesAsRawBytes_data() {
    QTest::addColumn<qsizetype>("count");
    QTest::newRow("none") << qsizetype{0};
    QTest::newRow("one") << qsizetype{1};
    QTest::newRow("1,000") << qsizetype{1000};
    QTest::newRow("longest, 1,048,192") << qsizetype{1048192};
    QTest::newRow("1,048,193 too long") << qsizetype{1048193};
}

// Converted sample i lands where a raw import puts file byte 127 + i, the rest as a raw import
// leaves it; and what the raw rule refuses, ImportSamples refuses.
void TestImage::importSamplesAsRawBytes() {
    QFETCH(qsizetype, count);
    QRandomGenerator random(static_cast<quint32>(count) + 7);
    const Bytes samples = RandomBytes(random, static_cast<std::size_t>(count));
    // The skipped bytes are random, so any of them leaking into the image would make the two
    // results differ. The longest row gives a file of 127 + 1,048,192 = 1,048,319 bytes, exactly
    // the raw rule's limit.
    Bytes file = RandomBytes(random, kImportSkippedBytes);
    file.insert(file.end(), samples.begin(), samples.end());
    const Bytes start = RandomBytes(random, kImageSize);
    // Both imports start from the same old content; otherwise bytes left alone by either one would
    // differ for no reason.
    Bytes converted = start;
    Bytes raw = start;

    const ImportResult result = ImportSamples(View(converted), samples);

    QCOMPARE(result, ImportSound(View(raw), file));
    QCOMPARE(result, static_cast<std::size_t>(count) <= kMaxSoundSamples ? ImportResult::Imported
                                                                         : ImportResult::TooLong);
    QVERIFY2(converted == raw, "the same image as the raw rule");
    if (result == ImportResult::TooLong) {
        QVERIFY2(converted == start, "a refused sound changes nothing");
    }
}

void TestImage::buildImage() {
    QRandomGenerator random(99);
    Bytes image = RandomBytes(random, kImageSize);
    // What an import leaves: zeros after the sound, so no signature yet.
    std::fill(image.begin() + 0x80000, image.end(), std::uint8_t{0});
    const Bytes before = image;

    TrackTimes times{};
    times[1] = 1.0f;
    times[2] = 1.5f;
    times[3] = 2.35f;
    for (std::size_t k = 4; k < 21; ++k) {
        times[k] = static_cast<float>(k);
    }
    times[21] = 65.0f;
    const ParameterValues values{10.0f, 0.5f, 0.02f};

    // The checksum covers the table, the parameters and the signature, so it has to be stored
    // after all three; stored earlier, it would no longer match the finished image.
    BuildImage(View(image), times, values);

    QCOMPARE(At(image, 0, 12), QByteArray::fromHex("000080003D89005C0D008FEE"));
    QCOMPARE(At(image, 12, 3), QByteArray::fromHex("00F4A4")); // 4 s: 128 + 62,500
    QCOMPARE(At(image, 63, 3), QByteArray::fromHex("0F7FC9"));
    QVERIFY(AllEqual(image, 66, 0x80, 0));
    QVERIFY2(
        std::equal(image.begin() + 0x80, image.begin() + kParameterOffset, before.begin() + 0x80),
        "the sound is kept");
    QCOMPARE(At(image, kParameterOffset, 6), QByteArray::fromHex("271001F40013"));
    // The build writes nothing between its fields, so the gaps keep the zeros set up above.
    QVERIFY(AllEqual(image, kParameterOffset + 6, kSignatureOffset, 0));
    QVERIFY(HasSignature(View(image)));
    QVERIFY(AllEqual(image, kSignatureOffset + 9, kChecksumOffset, 0));

    // The stored checksum covers the image as saved, signature included.
    const std::uint16_t stored = StoredChecksum(View(image));
    QCOMPARE(stored, ImageChecksum(View(image)));
    QCOMPARE(stored, oktu::test::BitwiseChecksum(image.data(), kChecksummedSize));

    const Bytes first = image;
    // The second build meets an image that already holds a signature and a checksum. The result
    // can stay the same because the checksum leaves out its own two bytes.
    BuildImage(View(image), times, values);
    QCOMPARE(StoredChecksum(View(image)), stored);
    QVERIFY2(image == first, "building again with no change gives the same image");
}

// Length is judged before the signature, as the short row with a bad signature shows by giving
// TooShort. Bytes beyond 1,048,576 do not count against a file. The signature must match exactly,
// down to the case of its letters and its closing zero.
void TestImage::checkImageFile_data() {
    QTest::addColumn<quint64>("fileSize");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<ImageFileCheck>("check");

    const QByteArray good("tarvenok", 9);
    QByteArray badZero = good;
    badZero[8] = 1;
    QByteArray badLetter = good;
    badLetter[0] = 'T';

    QTest::newRow("1,048,576") << quint64{1048576} << good << ImageFileCheck::Accepted;
    QTest::newRow("1,048,577") << quint64{1048577} << good << ImageFileCheck::Accepted;
    QTest::newRow("1,048,575") << quint64{1048575} << good << ImageFileCheck::TooShort;
    QTest::newRow("empty") << quint64{0} << good << ImageFileCheck::TooShort;
    QTest::newRow("short and unsigned") << quint64{1000} << badZero << ImageFileCheck::TooShort;
    QTest::newRow("0xFFFF8 not zero")
        << quint64{1048576} << badZero << ImageFileCheck::BadSignature;
    QTest::newRow("letter") << quint64{1048576} << badLetter << ImageFileCheck::BadSignature;
}

void TestImage::checkImageFile() {
    QFETCH(quint64, fileSize);
    QFETCH(QByteArray, signature);
    QFETCH(ImageFileCheck, check);

    std::array<std::uint8_t, kSignatureSize> bytes{};
    std::copy(signature.begin(), signature.end(), bytes.begin());
    QCOMPARE(CheckImageFile(fileSize, bytes), check);
}

// No application object is created: the tests use just memory and need no event loop.
QTEST_APPLESS_MAIN(TestImage)
#include "test_image.moc"
