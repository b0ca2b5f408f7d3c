// The waveform pyramid: exact min/max of any run of samples and of every column of a view, on
// a synthetic sound, against a plain scan.
#include "SoundImport.h"
#include "Waveform.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace oktu;

namespace {

// The longest sound an image holds.
constexpr std::size_t kFullSound = kImportLimit - 1 - kImportSkippedBytes;

// A tone with noise, a quiet stretch, and lone spikes that only an exact summary keeps.
std::vector<std::uint8_t> SyntheticSound(std::size_t size) {
    // The loops below lay down the tone first and the spikes last, because the spikes must
    // overwrite finished samples.
    std::vector<std::uint8_t> s(size);
    // The fixed seed gives the same sound on every run of one build, so a failing column or run
    // can be reproduced.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> noise(-6, 6);
    for (std::size_t i = 0; i < size; ++i) {
        const double tone = 90.0 * std::sin(static_cast<double>(i) * 2.0 * M_PI * 110.0 / 15625.0);
        // Integer division switches the level every 200000 samples: 0 to 199999 are at full level,
        // 200000 to 399999 at a tenth.
        const double envelope = (i / 200000) % 2 == 0 ? 1.0 : 0.1;
        // In a loud stretch the value stays within 128 ± 96, so 32 to 224. The spikes of 255 and 0
        // therefore stand out from everything around them.
        s[i] = static_cast<std::uint8_t>(
            std::clamp(128.0 + tone * envelope + noise(random), 0.0, 255.0));
    }
    // The step is 3 more than a multiple of 16, so successive spikes fall at shifting places in a
    // 16-sample block: 777 at offset 9, 100780 at offset 12.
    for (std::size_t i = 777; i < size; i += 100003) {
        s[i] = 255;
        s[i + 1] = 0;
    }
    return s;
}

// The slow reference for both Range and Envelope. An empty run leaves the default SampleRange, the
// same value the tests expect for a column without samples.
SampleRange Scan(const std::vector<std::uint8_t>& s, std::size_t begin, std::size_t end) {
    SampleRange r;
    for (std::size_t i = begin; i < end; ++i) {
        r.min = std::min(r.min, s[i]);
        r.max = std::max(r.max, s[i]);
    }
    return r;
}

} // namespace

// Compares the pyramid with Scan, first for free runs, then for the columns of a view, then for
// sounds of no or few samples. Qt Test calls envelopeOfViews once for each row that
// envelopeOfViews_data makes.
class TestWaveform : public QObject {
    Q_OBJECT
  private slots:
    void rangesOfRandomRuns();
    void envelopeOfViews_data();
    void envelopeOfViews();
    void emptyAndTinySounds();
};

// Runs of every length class, from inside one block to the whole sound, including the tail that
// does not fill a block.
void TestWaveform::rangesOfRandomRuns() {
    const std::size_t size = kFullSound - 5; // not a multiple of any block
    const std::vector<std::uint8_t> s = SyntheticSound(size);
    const WaveformPyramid pyramid(s);
    std::mt19937 random(99);
    for (int i = 0; i < 3000; ++i) {
        // Drawing the exponent rather than the length makes short runs as frequent as long ones.
        const std::size_t length = std::size_t{1}
                                   << std::uniform_int_distribution<int>(0, 20)(random);
        const std::size_t begin = std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
        // The run has length + 1 to 2 * length + 1 samples before the cut at size; a length of 16
        // gives 17 to 33. As begin is at most size - 1, it is never empty.
        const std::size_t end =
            std::min(size, begin + 1 + length +
                               std::uniform_int_distribution<std::size_t>(0, length)(random));
        const SampleRange got = pyramid.Range(begin, end);
        const SampleRange want = Scan(s, begin, end);
        QVERIFY2(got == want, qPrintable(QString("[%1, %2): %3..%4, want %5..%6")
                                             .arg(begin)
                                             .arg(end)
                                             .arg(got.min)
                                             .arg(got.max)
                                             .arg(want.min)
                                             .arg(want.max)));
    }
    // The whole sound and its last three samples are checked by name, as random runs may miss
    // them.
    QVERIFY(pyramid.Range(0, size) == Scan(s, 0, size));
    QVERIFY(pyramid.Range(size - 3, size) == Scan(s, size - 3, size));
}

void TestWaveform::envelopeOfViews_data() {
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("samplesPerColumn");
    // 793 must match kColumns in envelopeOfViews, or this row no longer spans exactly the whole
    // sound.
    const double fit = static_cast<double>(kFullSound) / 793.0;
    QTest::newRow("whole sound") << 0.0 << fit;
    QTest::newRow("half zoom, scrolled") << 250000.3 << fit / 2;
    QTest::newRow("100.5 a column") << 1000.25 << 100.5;
    QTest::newRow("one block a column") << 4096.0 << 16.0;
    QTest::newRow("17.3 a column, unaligned") << 333.7 << 17.3;
    QTest::newRow("one sample a column") << 123456.0 << 1.0;
    // Starting on half a sample, columns 0 and 1 show sample 99999 and columns 2 to 5 show sample
    // 100000.
    QTest::newRow("4 columns a sample") << 99999.5 << 0.25;
    QTest::newRow("32 columns a sample") << 7.0 << 1.0 / 32;
    // The 300 samples left fill columns 0 to 99 at 3 each; the remaining columns must come back
    // empty.
    QTest::newRow("running past the end") << static_cast<double>(kFullSound) - 300.0 << 3.0;
}

// Each column must hold exactly the min and max of the samples it covers.
void TestWaveform::envelopeOfViews() {
    QFETCH(double, first);
    QFETCH(double, samplesPerColumn);
    // Static, so the sound and its pyramid are built once and shared by all rows.
    static const std::vector<std::uint8_t> s = SyntheticSound(kFullSound);
    static const WaveformPyramid pyramid(s);
    constexpr int kColumns = 793;
    const std::vector<SampleRange> envelope =
        Envelope(pyramid, WaveView{first, samplesPerColumn}, kColumns);
    // A wrong size ends the test here, before the loop indexes envelope by column.
    QCOMPARE(static_cast<int>(envelope.size()), kColumns);
    int drawn = 0;
    for (int c = 0; c < kColumns; ++c) {
        // Column c covers floor(first + c * spc) up to floor(first + (c + 1) * spc), at least one
        // sample.
        long long from = static_cast<long long>(std::floor(first + c * samplesPerColumn));
        // The end is worked out like the next column's start, so neighbours meet without a gap.
        // With 100.5 a column from 1000.25, column 0 is [1000, 1100) and column 1 is [1100, 1201).
        long long to = static_cast<long long>(std::floor(first + (c + 1) * samplesPerColumn));
        // This has to come before the clamp: afterwards it would give a column beyond the sound an
        // end past the last sample, and Scan would read outside s.
        to = std::max(to, from + 1);
        from = std::clamp<long long>(from, 0, static_cast<long long>(s.size()));
        to = std::clamp<long long>(to, 0, static_cast<long long>(s.size()));
        const SampleRange want =
            Scan(s, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
        const SampleRange got = envelope[static_cast<std::size_t>(c)];
        QVERIFY2(got == want, qPrintable(QString("column %1 [%2, %3): %4..%5, want %6..%7")
                                             .arg(c)
                                             .arg(from)
                                             .arg(to)
                                             .arg(got.min)
                                             .arg(got.max)
                                             .arg(want.min)
                                             .arg(want.max)));
        drawn += from < to ? 1 : 0;
    }
    // Without this, a row whose columns all lie outside the sound would pass by comparing only
    // empty ranges.
    QVERIFY(drawn > 0);
}

void TestWaveform::emptyAndTinySounds() {
    const WaveformPyramid none;
    QCOMPARE(none.size(), std::size_t{0});
    QVERIFY(Envelope(none, WaveView{0, 1}, 3)[1] == SampleRange{});
    const std::vector<std::uint8_t> three = {128, 3, 250};
    const WaveformPyramid tiny(three);
    // The outer parentheses keep the comma in the braces from splitting the macro's argument.
    QVERIFY((tiny.Range(0, 3) == SampleRange{3, 250}));
    QVERIFY((tiny.Range(2, 3) == SampleRange{250, 250}));
    // Two samples a column over three samples: column 0 has 128 and 3, column 1 only 250, and
    // column 2 would start at sample 4.
    const auto columns = Envelope(tiny, WaveView{0, 2}, 3);
    QVERIFY((columns[0] == SampleRange{3, 128}));
    QVERIFY((columns[1] == SampleRange{250, 250}));
    QVERIFY(columns[2] == SampleRange{}); // beyond the sound: nothing to draw
}

QTEST_APPLESS_MAIN(TestWaveform)
#include "test_waveform.moc"
