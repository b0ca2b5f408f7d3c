// Tests of the sound room: decoding, the conversion's quality measured on its output, the module
// sound taken exactly, malformed and non-regular inputs, the resampler and the WAV header.
#include "Resample.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
#include "SoundSource.h"
#include "WaveFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

using namespace oktu::sound;
using namespace oktu::test;

// Drives the sound code end to end. Most tests write a synthetic sound into a temporary folder,
// run it through SoundSource and ConvertSound by way of ConvertFile or ConvertBytes, and measure
// the unsigned 8-bit samples that come out. Each data function fills a table whose rows Qt passes
// one at a time to the test of the same name, and the metatypes declared here let byte vectors and
// status values travel in those tables. The resampler tests bypass files and feed Resampler with
// floats, and the header test checks WaveHeader by letting libsndfile read it. The tests share
// only the temporary folder, so file names matter: a later write under the same name replaces the
// earlier file.
Q_DECLARE_METATYPE(std::vector<std::uint8_t>)
Q_DECLARE_METATYPE(oktu::sound::OpenStatus)
Q_DECLARE_METATYPE(oktu::sound::ConvertStatus)

namespace {

using Bytes = std::vector<std::uint8_t>;

// 2^40 samples, far above what the sounds written here convert to, so tests of quality never end
// in TooLong.
constexpr std::size_t kUnlimited = std::size_t{1} << 40;
// At 15,625 samples a second this is 1,048,192 / 15,625 = 67.08 s, the figure that the expected
// messages below quote. It is even, so an 8-bit AIFF of this length needs no padding.
constexpr std::size_t kModuleLimit = 1'048'192; // the image's longest sound

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

// What one attempt left behind, whether the open or the conversion ended it. The result's status
// means something only when open is Opened; after a refused open it keeps its default and only the
// reason is filled in.
struct Converted {
    OpenStatus open = OpenStatus::CannotOpen;
    bool moduleWave = false; // taken by the byte rule by the window and the tool
    ConvertResult result;
    // May hold a part of the sound after TooLong, so its being filled is no proof of success.
    Bytes samples;
};

// Gathers both stages into one value, so that a test can check a refusal and a conversion in the
// same way. The source lives in the parameter and is released on return; nothing in Converted
// refers to it.
Converted ConvertOpened(Opened opened, std::size_t limit = kUnlimited) {
    Converted c;
    c.open = opened.status;
    // Copied before the status is looked at, since for a refused sound this is the only
    // explanation. For an opened one, the assignment of ConvertSound's result below replaces it.
    c.result.reason = opened.reason;
    if (opened.status == OpenStatus::Opened) {
        c.moduleWave = opened.source->Format().moduleWave;
        c.result = ConvertSound(*opened.source, limit, c.samples);
    }
    return c;
}

Converted ConvertFile(const QString& path, std::size_t limit = kUnlimited) {
    return ConvertOpened(SoundSource::OpenFile(path.toStdString()), limit);
}

// Takes the in-memory way in, where ConvertFile takes the one through the file system. Tests run
// the same bytes through both and expect equal results.
Converted ConvertBytes(const Bytes& bytes, std::size_t limit = kUnlimited) {
    return ConvertOpened(SoundSource::OpenBytes(bytes), limit);
}

// Gives the offset of the first match of a four-character tag, or bytes.size() when there is none,
// so the caller must compare with the size before using it. The tag must have at least four
// characters: "fmt " needs its space. In a WAV the offset is that of the chunk's name; its size
// field follows at +4 and its body at +8.
std::size_t Find(const Bytes& bytes, const char* tag) {
    const auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
    return static_cast<std::size_t>(at - bytes.begin());
}

// Overwrites two bytes, low byte first as WAV stores its numbers. The vector is not grown and the
// range is not checked, so at + 1 must lie inside it.
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Overwrites four bytes in place, low byte first, and at + 3 must lie inside the vector. 176400 is
// 0x0002B110 and is stored as 10 B1 02 00.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

// Qt runs each private slot as a test, except initTestCase and the slots ending in _data. A table
// is tied to its test by name alone, so renaming one of the two without the other breaks the pair.
class TestSound : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();

    void conversionKeepsTheTone_data();
    void conversionKeepsTheTone();
    void toneAboveTheBandIsRemoved_data();
    void toneAboveTheBandIsRemoved();
    void channelsAreMixedByTheirMean();
    void ditherIsTriangular();
    void sameSourceSameBytes();
    void moduleSamplesAreTakenExactly();
    void peakAndClipping();
    void lengthLimit_data();
    void lengthLimit();
    void tooLongSaysWhatIsKnown_data();
    void tooLongSaysWhatIsKnown();
    void formatInWords();

    void malformedInputs_data();
    void malformedInputs();
    void notRegularFilesAreNeverOpened_data();
    void notRegularFilesAreNeverOpened();

    void resamplerLengthAndTone_data();
    void resamplerLengthAndTone();
    void resamplerBlocksAndReset();
    void resamplerRefusesBadRates();

    void waveHeaderReadsBack_data();
    void waveHeaderReadsBack();

  private:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // A file of the tone written once per name.
    QString Write(const QString& name, int format, int rate, int channels, double seconds,
                  const SampleFunction& sample);
    Bytes WavBytes(int format, int rate, int channels, std::int64_t frames);

    // Created afresh for each run and deleted with its contents when the test object goes, so
    // files left by an earlier run cannot influence a test.
    QTemporaryDir dir_;
};

// Qt calls this before the other tests, and a failure here skips them all. Without a usable folder
// each of them would fail on its first write, for a reason unrelated to sound.
void TestSound::initTestCase() {
    QVERIFY(dir_.isValid());
}

// Returns an empty string when the file cannot be written, which callers check or see as a failed
// open. The length is rounded to whole frames: 0.1 s at 8000 Hz gives 800. The sample function
// gets a frame number and not a time, so it must be built for the same rate as is passed here.
QString TestSound::Write(const QString& name, int format, int rate, int channels, double seconds,
                         const SampleFunction& sample) {
    const QString path = Path(name);
    const auto frames = static_cast<std::int64_t>(std::llround(seconds * rate));
    return WriteSound(path.toStdString(), format, rate, channels, frames, sample) ? path
                                                                                  : QString();
}

// Writes a 1 kHz tone and returns the whole file, or an empty vector on failure. Each call reuses
// the same scratch file, which does no harm because the bytes are read back before returning.
Bytes TestSound::WavBytes(int format, int rate, int channels, std::int64_t frames) {
    const std::string path = Path("scratch.wav").toStdString();
    if (!WriteSound(path, format, rate, channels, frames, Sine(1000, 0.5, rate))) {
        return {};
    }
    return FileBytes(path);
}

// ---- Conversion quality
// ------------------------------------------------------------------------------

void TestSound::conversionKeepsTheTone_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("exactLength"); // lossy coders add their own lead-in and padding
    QTest::newRow("44.1 kHz 16-bit stereo WAV") << kWav16 << 44100 << 2 << true;
    QTest::newRow("48 kHz 24-bit mono WAV")
        << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000 << 1 << true;
    QTest::newRow("96 kHz 24-bit FLAC")
        << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 96000 << 1 << true;
    QTest::newRow("8 kHz 8-bit WAV") << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 8000 << 1 << true;
    // The module's rate and bytes, but two channels: a sound to mix, not the module's own form.
    QTest::newRow("15,625 Hz 8-bit stereo WAV")
        << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 15625 << 2 << true;
    QTest::newRow("22.05 kHz float AIFF")
        << (SF_FORMAT_AIFF | SF_FORMAT_FLOAT) << 22050 << 2 << true;
    QTest::newRow("44.1 kHz Ogg Vorbis")
        << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 44100 << 2 << false;
    QTest::newRow("44.1 kHz MP3") << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 44100 << 2
                                  << false;
}

// A 1 kHz tone at half scale must come out with its length, pitch, level and centre unchanged. The
// level check alone would pass a tone at the wrong pitch, and the frequency check alone would pass
// one that is too faint, so each property is measured on its own.
void TestSound::conversionKeepsTheTone() {
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(bool, exactLength);
    const double seconds = 2.0;
    // The name carries format and rate but not the channel count, so rows must differ in one of
    // the first two to get files of their own. The ending .snd is the same for all of them, so a
    // row passes only if the format is recognised from the content.
    const QString path = Write(QString("tone-%1-%2.snd").arg(format, 0, 16).arg(rate), format, rate,
                               channels, seconds, Sine(1000, 0.5, rate));
    QVERIFY(!path.isEmpty());

    const Converted c = ConvertFile(path);

    QCOMPARE(c.open, OpenStatus::Opened);
    // No row is 15,625 Hz, 8-bit and mono at once, so none may take the module's own path, where
    // the samples would not be converted.
    QVERIFY(!c.moduleWave);
    QCOMPARE(c.result.status, ConvertStatus::Converted);
    QCOMPARE(c.result.report.samples, c.samples.size());
    if (exactLength) {
        // Two seconds make 31,250 samples. The two samples of slack cover rounding at the ends,
        // whatever the ratio of the rates.
        QVERIFY2(std::abs(static_cast<double>(c.samples.size()) - seconds * 15625) <= 2,
                 qPrintable(QString::number(c.samples.size())));
    }
    const auto middle = Middle(c.samples, 1000);
    const double frequency = CrossingFrequency(middle);
    QVERIFY2(std::abs(frequency - 1000) <= 5, qPrintable(QString::number(frequency)));
    // Amplitudes are relative to full scale, so 0.5 is about -6 dB, and the 1 dB allowed means
    // roughly 0.45 to 0.56.
    const double level = Decibels(SineAmplitude(middle));
    QVERIFY2(std::abs(level - Decibels(0.5)) <= 1.0, qPrintable(QString::number(level)));
    const double mean = Mean(middle);
    // 128 is the zero level of unsigned 8-bit sound. A conversion that truncated instead of
    // rounding would shift the mean by about half a step.
    QVERIFY2(std::abs(mean - 128) <= 0.5, qPrintable(QString::number(mean)));
    QCOMPARE(c.result.report.clipped, std::size_t{0});
}

void TestSound::toneAboveTheBandIsRemoved_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::newRow("44.1 kHz 16-bit") << kWav16 << 44100;
    QTest::newRow("48 kHz 24-bit") << (SF_FORMAT_WAV | SF_FORMAT_PCM_24) << 48000;
    QTest::newRow("96 kHz 24-bit FLAC") << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 96000;
}

// Left in, a 10 kHz tone would fold back to 15,625 - 10,000 = 5,625 Hz.
void TestSound::toneAboveTheBandIsRemoved() {
    QFETCH(int, format);
    QFETCH(int, rate);
    const QString path =
        Write(QString("high-%1.snd").arg(rate), format, rate, 1, 2.0, Sine(10000, 0.5, rate));
    QVERIFY(!path.isEmpty());

    const Converted c = ConvertFile(path);

    QCOMPARE(c.result.status, ConvertStatus::Converted);
    const auto middle = Middle(c.samples, 1000);
    // The level is taken relative to the tone that went in: -40 dB of 0.5 is 0.005, or 0.64 of one
    // 8-bit step.
    const double folded = Decibels(ToneAmplitude(middle, 5625) / 0.5);
    QVERIFY2(folded <= -40, qPrintable(QString::number(folded)));
    // What is left is the dither's noise, well under one step.
    QVERIFY2(SineAmplitude(middle) / std::sqrt(2.0) * 128 < 1.0,
             qPrintable(QString::number(SineAmplitude(middle))));
}

void TestSound::channelsAreMixedByTheirMean() {
    // Opposite channels cancel; a tone on one channel of two comes out at half its level.
    const QString opposite =
        Write("opposite.wav", kWav16, 44100, 2, 1.0, [](std::int64_t f, int channel) {
            return (channel == 0 ? 0.5 : -0.5) *
                   std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(f) / 44100);
        });
    const QString left = Write("left.wav", kWav16, 44100, 2, 1.0, [](std::int64_t f, int channel) {
        return channel == 0
                   ? 0.5 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(f) / 44100)
                   : 0.0;
    });

    // Together the two files pin down the mean. Taking only the first channel would fail on the
    // opposite pair, and adding the channels without halving would give 0.5 for the left-only file
    // where 0.25 is expected.
    const Converted cancelled = ConvertFile(opposite);
    const Converted half = ConvertFile(left);

    QCOMPARE(cancelled.result.status, ConvertStatus::Converted);
    // Multiplied by 128 the amplitude is in 8-bit steps. Complete silence cannot be asked for,
    // because the dither remains: for silence its noise is 0.5 step RMS, which reads as a sine of
    // about 0.7.
    QVERIFY(SineAmplitude(Middle(cancelled.samples)) * 128 < 1.5);
    const double level = Decibels(SineAmplitude(Middle(half.samples)));
    QVERIFY2(std::abs(level - Decibels(0.25)) <= 0.5, qPrintable(QString::number(level)));
}

void TestSound::ditherIsTriangular() {
    // Triangular dither of ±1 step: digital silence comes out as 127 and 129 one time in eight
    // each, 128 otherwise; and a tone of less than half a step is kept, not rounded away.
    const QString silence = Write("silence.wav", kWav16, 44100, 1, 2.0, Sine(0, 0, 44100));
    // Written with 24 bits so that the file itself holds the faint tone accurately. At 0.4 of a
    // step it never reaches the half step at which plain rounding would leave 128, so without
    // dither it would vanish entirely.
    const QString faint = Write("faint.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 1, 2.0,
                                Sine(1000, 0.4 / 128, 44100));

    const Converted quiet = ConvertFile(silence);
    const Converted tone = ConvertFile(faint);

    QCOMPARE(quiet.result.status, ConvertStatus::Converted);
    std::size_t low = 0;
    std::size_t high = 0;
    // A value outside 127 to 129 would mean noise wider than one step. The share of one in eight
    // follows from the triangle: a sum rounds up to 129 when the dither exceeds half a step, and
    // that tail has an area of 0.5 * 0.5 / 2 = 0.125.
    for (std::uint8_t v : quiet.samples) {
        QVERIFY2(v >= 127 && v <= 129, qPrintable(QString::number(v)));
        low += v == 127;
        high += v == 129;
    }
    // Two seconds give about 31,250 samples, so some 3,906 of each value are expected and the
    // tolerance of 0.01 allows about 312 either way. That is over five times the random spread,
    // yet far too narrow for dither of another shape.
    const auto n = static_cast<double>(quiet.samples.size());
    QVERIFY2(std::abs(static_cast<double>(low) / n - 0.125) < 0.01,
             qPrintable(QString::number(low)));
    QVERIFY2(std::abs(static_cast<double>(high) / n - 0.125) < 0.01,
             qPrintable(QString::number(high)));
    // Measured at 1000 Hz alone, since the dither's noise is stronger than the tone itself and
    // would swamp a measure of the whole signal.
    const double amplitude = ToneAmplitude(Middle(tone.samples, 1000), 1000) * 128;
    QVERIFY2(std::abs(amplitude - 0.4) < 0.1, qPrintable(QString::number(amplitude)));
}

// The dither must repeat from one conversion to the next. A generator seeded from the clock, or
// one whose state carried over between conversions, would make the second result differ from the
// first.
void TestSound::sameSourceSameBytes() {
    const QString path =
        Write("same.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 1.5, Sine(440, 0.3, 44100));
    const Converted first = ConvertFile(path);
    const Converted second = ConvertFile(path);
    const Converted fromBytes = ConvertBytes(FileBytes(path.toStdString()));
    QCOMPARE(first.result.status, ConvertStatus::Converted);
    QVERIFY(first.samples == second.samples);
    QVERIFY(first.samples == fromBytes.samples);
}

void TestSound::moduleSamplesAreTakenExactly() {
    // Every value of the range, in a signed 8-bit AIFF and in the module's own WAV. Written as
    // 16-bit values, which libsndfile narrows to 8 bits exactly.
    Bytes values(1000);
    // Since 7 is odd, multiplying by it modulo 256 reaches each byte value once in every 256
    // steps, so 1000 entries hold each value at least three times. Neighbouring values also
    // differ, so a shift by one sample would show.
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<std::uint8_t>((i * 7) & 0xFF);
    }
    // Writes the values through libsndfile directly and returns an empty path on failure. The file
    // is closed before the result is judged, because the header is completed and the last data
    // written only then.
    const auto write = [&](const QString& name, int format) {
        SF_INFO info{};
        info.samplerate = 15625;
        info.channels = 1;
        info.format = format;
        const QString path = Path(name);
        SNDFILE* f = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
        if (f == nullptr) {
            return QString();
        }
        std::vector<short> shorts;
        for (std::uint8_t v : values) {
            // Byte 0 becomes -32768 and byte 255 becomes 32512, so the whole range fits a short
            // and the low eight bits are zero, leaving nothing to round.
            shorts.push_back(static_cast<short>((v - 128) * 256));
        }
        const auto n = static_cast<sf_count_t>(shorts.size());
        const bool ok = sf_writef_short(f, shorts.data(), n) == n;
        return sf_close(f) == 0 && ok ? path : QString();
    };
    const QString aiff = write("signed.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8);
    const QString wave = write("module.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    QVERIFY(!aiff.isEmpty() && !wave.isEmpty());

    const Opened aiffOpened = SoundSource::OpenFile(aiff.toStdString());
    QCOMPARE(aiffOpened.status, OpenStatus::Opened);
    // The AIFF has the module's rate, depth and channel count but is not the module's own WAV, so
    // it goes through the other path. It must still come out byte for byte: dither here would
    // change some of the values.
    QVERIFY(!aiffOpened.source->Format().moduleWave);
    QVERIFY(SoundSource::OpenFile(wave.toStdString()).source->Format().moduleWave);
    const Converted fromAiff = ConvertFile(aiff);
    QVERIFY(fromAiff.samples == values);
    // The module's WAV holds the values themselves after its 44-byte header.
    const Bytes file = FileBytes(wave.toStdString());
    // The comparison up to the end of the file works because 1000 is even. An odd count would be
    // followed by a pad byte.
    QVERIFY(Bytes(file.begin() + 44, file.end()) == values);
    const Converted fromWave = ConvertFile(wave);
    QVERIFY(fromWave.samples == values);
    // Byte 0 is full scale itself (-1.0), not beyond it: nothing was clipped.
    QCOMPARE(fromAiff.result.report.clipped, std::size_t{0});
    QCOMPARE(fromWave.result.report.clipped, std::size_t{0});
    // The peak is a magnitude, and it comes from the bottom of the range: byte 0 is 128 steps from
    // the middle, 128 / 128 = 1.0, whereas byte 255 reaches only 127 / 128.
    QCOMPARE(fromWave.result.report.peak, 1.0);
}

void TestSound::peakAndClipping() {
    // A float file may go beyond full scale: 1.5 is +3.5 dBFS, and its tops are clipped.
    const QString loud =
        Write("loud.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, 1.0, Sine(1000, 1.5, 44100));
    const QString quiet = Write("quiet.wav", kWav16, 44100, 1, 1.0, Sine(1000, 0.5, 44100));

    const Converted clipped = ConvertFile(loud);
    const Converted clean = ConvertFile(quiet);

    QCOMPARE(clipped.result.status, ConvertStatus::Converted);
    const ConversionReport& r = clipped.result.report;
    QVERIFY2(std::abs(Decibels(r.peak) - Decibels(1.5)) <= 0.2,
             qPrintable(QString::number(r.peak)));
    // |1.5 sin| is beyond 1 for 2 acos(1 / 1.5) / pi of the time, about 54 %.
    const double share = static_cast<double>(r.clipped) / static_cast<double>(r.samples);
    QVERIFY2(std::abs(share - 2 * std::acos(1 / 1.5) / std::numbers::pi) < 0.02,
             qPrintable(QString::number(share)));
    // The tops must stop at the ends of the range and not wrap round. 1.5 would be 128 + 192 =
    // 320, which cut to eight bits is 64, a loud crack in place of a flat top.
    QCOMPARE(*std::ranges::max_element(clipped.samples), std::uint8_t{255});
    QCOMPARE(*std::ranges::min_element(clipped.samples), std::uint8_t{0});
    QVERIFY2(std::abs(Decibels(clean.result.report.peak) - Decibels(0.5)) <= 0.1,
             qPrintable(QString::number(clean.result.report.peak)));
    QCOMPARE(clean.result.report.clipped, std::size_t{0});

    // Full scale itself, +1.0 and -1.0 at the module's rate, is no clip.
    const QString full = Write("full.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 15625, 1, 1.0,
                               [](std::int64_t frame, int) { return frame % 2 == 0 ? 1.0 : -1.0; });
    // The samples alternate at half the rate, the highest frequency they can carry, which a
    // low-pass filter would weaken. The exact peak therefore also shows that sound already at the
    // module's rate is not filtered. The value +1.0 lands one step above the largest byte, yet it
    // is not counted as clipped.
    const Converted atFullScale = ConvertFile(full);
    QCOMPARE(atFullScale.result.status, ConvertStatus::Converted);
    QCOMPARE(atFullScale.result.report.peak, 1.0);
    QCOMPARE(atFullScale.result.report.clipped, std::size_t{0});
}

// The limit counts converted samples, not frames of the source. 560,000 frames at 8 kHz become
// 560,000 * 15,625 / 8,000 = 1,093,750 samples, over the limit although the frame count is below
// it. At 31,250 Hz the count is halved, so 20,000 frames make exactly 10,000 samples and a limit
// of 9,999 is one short.
void TestSound::lengthLimit_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<qint64>("frames");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<ConvertStatus>("status");
    const int s8 = SF_FORMAT_AIFF | SF_FORMAT_PCM_S8;
    QTest::newRow("module samples: the longest sound")
        << s8 << 15625 << qint64(kModuleLimit) << qint64(kModuleLimit) << ConvertStatus::Converted;
    QTest::newRow("module samples: one more") << s8 << 15625 << qint64(kModuleLimit + 1)
                                              << qint64(kModuleLimit) << ConvertStatus::TooLong;
    QTest::newRow("70 s at 8 kHz: known from the header")
        << (SF_FORMAT_WAV | SF_FORMAT_PCM_U8) << 8000 << qint64(560'000) << qint64(kModuleLimit)
        << ConvertStatus::TooLong;
    // Within the header's margin: found while converting.
    QTest::newRow("one sample over, found while converting")
        << kWav16 << 31250 << qint64(20'000) << qint64(9'999) << ConvertStatus::TooLong;
    QTest::newRow("exactly the limit")
        << kWav16 << 31250 << qint64(20'000) << qint64(10'000) << ConvertStatus::Converted;
}

void TestSound::lengthLimit() {
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(qint64, frames);
    QFETCH(qint64, limit);
    QFETCH(ConvertStatus, status);
    const QString path = Path("limit.snd");
    QVERIFY(WriteSound(path.toStdString(), format, rate, 1, frames, Sine(100, 0.1, rate)));

    const Converted c = ConvertFile(path, static_cast<std::size_t>(limit));

    QCOMPARE(c.result.status, status);
    if (status == ConvertStatus::Converted) {
        // Holds because each row that converts is made to fill its limit exactly. A new row with
        // room to spare would need its own expected size.
        QCOMPARE(c.samples.size(), static_cast<std::size_t>(limit));
    } else {
        // A sound that is too long may leave a part behind, but never more than the limit, which
        // is what a caller with a fixed space relies on. The report must still give the source's
        // length to within a millisecond.
        QVERIFY(c.samples.size() <= static_cast<std::size_t>(limit));
        QVERIFY(c.result.report.Seconds() >= static_cast<double>(frames) / rate - 0.001);
    }
}

// Three degrees of knowledge give three messages: the length is known, it is only known to exceed
// the limit, or the header's claim proves false. In the last case the 31,250 frames present make
// about 15,625 samples, far below the limit, so the verdict is Failed and not TooLong.
void TestSound::tooLongSaysWhatIsKnown_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<ConvertStatus>("status");
    QTest::addColumn<QString>("words"); // the too-long detail, or the failure's reason
    // The hundredths read the same: the samples tell the two lengths apart.
    // (Two: an AIFF of 8-bit samples pads an odd count to an even one.)
    QTest::newRow("two samples over the module's limit")
        << "two over" << qint64(kModuleLimit) << ConvertStatus::TooLong
        << "The sound lasts 67.08 s (1048194 samples); the module holds at most 67.08 s "
           "(1048192 samples)";
    // Reading stopped at the limit: the sound's end is not known.
    QTest::newRow("a FLAC without a length in its header")
        << "no length" << qint64(9'999) << ConvertStatus::TooLong
        << "The sound lasts longer than 0.64 s, the most the module holds";
    // Believed at once, the header would make a second of sound last 18 days.
    QTest::newRow("a header claiming 2^36 frames")
        << "huge" << qint64(kModuleLimit) << ConvertStatus::Failed
        << "only 31250 of its 68719476735 frames could be decoded: it is cut or corrupt";
}

void TestSound::tooLongSaysWhatIsKnown() {
    QFETCH(QString, kind);
    QFETCH(qint64, limit);
    QFETCH(ConvertStatus, status);
    QFETCH(QString, words);
    QString path;
    if (kind == "two over") {
        path = Path("long.aiff");
        QVERIFY(WriteSound(path.toStdString(), SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 15625, 1,
                           qint64(kModuleLimit) + 2, Sine(100, 0.1, 15625)));
    } else {
        const QString whole = Write("whole.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 31250, 1, 1.0,
                                    Sine(100, 0.1, 31250));
        Bytes flac = FileBytes(whole.toStdString());
        // The 36-bit count of frames in the stream header: 0 says "unknown".
        flac = AnnouncingMore(flac, 0);
        if (kind == "huge") {
            // The count's top four bits share this byte with another field, so they are set with
            // OR to leave the upper half as it was. With the next four bytes at 0xFF all 36 bits
            // are ones, which is 68,719,476,735, the number in the expected message.
            flac[21] |= 0x0F;
            std::fill(flac.begin() + 22, flac.begin() + 26, std::uint8_t{0xFF});
        }
        path = Path(kind + ".flac");
        QVERIFY(WriteBytes(path.toStdString(), flac));
    }

    const Converted c = ConvertFile(path, static_cast<std::size_t>(limit));

    QCOMPARE(c.result.status, status);
    if (status == ConvertStatus::TooLong) {
        // The two outcomes are worded in different places: the too-long text is built from the
        // report and the limit, while a failure brings its own reason with the result.
        QCOMPARE(
            QString::fromStdString(TooLongDetail(c.result.report, static_cast<std::size_t>(limit))),
            words);
    } else {
        QCOMPARE(QString::fromStdString(c.result.reason), words);
    }
}

// The expected texts are compared whole, so a change of wording, rounding or plural anywhere in
// them shows up here.
void TestSound::formatInWords() {
    const QString path = Write("engine.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 12.48,
                               Sine(300, 0.2, 44100));
    const Opened opened = SoundSource::OpenFile(path.toStdString());
    QCOMPARE(opened.status, OpenStatus::Opened);
    QCOMPARE(ConvertQuestion("engine.flac", opened.source->Format()),
             std::string("engine.flac: 44100 Hz, 16-bit, 2 channels, 12.48 s. The module plays "
                         "15625 Hz 8-bit mono. Convert it?"));

    ConversionReport report;
    report.source = opened.source->Format();
    // 12.48 s at 15,625 Hz. The report is filled in by hand from here on, so that the wording can
    // be checked for peaks and counts this file would not produce.
    report.samples = 195'000;
    report.peak = 0.5;
    QCOMPARE(ConversionLines(report),
             std::vector<std::string>({"Converted to 15625 Hz 8-bit mono from",
                                       "44100 Hz, 16-bit, 2 channels, 12.48 s",
                                       "Peak level -6.0 dBFS, 0 samples clipped"}));
    // 20 * log10(1.2) is 1.58, shown as +1.6 with its sign. The advice to lower the level comes
    // with the clipped samples; it is absent above, where none were clipped.
    report.peak = 1.2;
    report.clipped = 152;
    QCOMPARE(ConversionLines(report),
             std::vector<std::string>({"Converted to 15625 Hz 8-bit mono from",
                                       "44100 Hz, 16-bit, 2 channels, 12.48 s",
                                       "Peak level +1.6 dBFS, 152 samples clipped",
                                       "Lower the sound's level to avoid distortion"}));
    QCOMPARE(ConversionSummary("engine.flac", report),
             std::string("Converted engine.flac: 44100 Hz, 16-bit, 2 channels, 12.48 s to 15625 "
                         "Hz 8-bit mono, peak +1.6 dBFS, 152 samples clipped: lower the sound's "
                         "level to avoid distortion"));
    report.source.channels = 1;
    report.source.encoding = "32-bit float";
    // A negative count stands for an unknown length, and the duration is then left out of the
    // text. The single channel and the single clipped sample check the singular forms, and a peak
    // of 1.0 checks that 0.0 dBFS carries no sign.
    report.source.frames = -1;
    report.peak = 1.0;
    report.clipped = 1;
    QCOMPARE(ConversionLines(report),
             std::vector<std::string>({"Converted to 15625 Hz 8-bit mono from",
                                       "44100 Hz, 32-bit float, 1 channel",
                                       "Peak level 0.0 dBFS, 1 sample clipped",
                                       "Lower the sound's level to avoid distortion"}));
    QCOMPARE(DecodeRefusal("cut.flac", "it holds no sound"),
             std::string("Cannot decode cut.flac: it holds no sound"));
    // This overload takes a length in seconds, for a sound with no sample count to quote, and so
    // the counts in brackets are missing.
    QCOMPARE(TooLongDetail(80, kModuleLimit),
             std::string("The sound lasts 80.00 s; the module holds at most 67.08 s"));
}

// ---- Bad input
// ---------------------------------------------------------------------------------------

void TestSound::malformedInputs_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<OpenStatus>("open");
    QTest::addColumn<ConvertStatus>("convert"); // when opened
    QTest::addColumn<QString>("reason");        // a part of it

    // 4410 stereo frames of 16 bits take 4410 * 4 = 17,640 bytes, the size that the expected
    // libsndfile messages quote. The rows below cut or patch copies of this one file.
    const Bytes wav = WavBytes(kWav16, 44100, 2, 4410);
    const std::size_t fmt = Find(wav, "fmt ");
    const std::size_t data = Find(wav, "data");
    // Guards the offsets used by the patches. Had a tag not been found, its offset would be the
    // file's size and Put16 and Put32 would write past the end.
    QVERIFY(fmt < wav.size() && data < wav.size());
    // Changes a copy, so each row differs from the good file in one respect only and the rows do
    // not affect one another. In the format chunk the encoding is at +8, the channel count at +10
    // and the rate at +12.
    const auto patched = [&wav](const std::function<void(Bytes&)>& change) {
        Bytes b = wav;
        change(b);
        return b;
    };
    const std::string flacPath = Path("data.flac").toStdString();
    QVERIFY(WriteSound(flacPath, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 2, 44100,
                       Sine(1000, 0.5, 44100)));
    const Bytes flac = FileBytes(flacPath);
    const auto cut = [](const Bytes& b, std::size_t size) {
        return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(size));
    };
    const auto opened = OpenStatus::Opened;
    const auto unusable = OpenStatus::Unusable;
    const auto failed = ConvertStatus::Failed;
    // Only fills the column: the test does not compare the conversion's status when the open was
    // refused.
    const auto none = ConvertStatus::Failed; // not converted: the open refused it

    const char text[] = "Not a sound at all, only a few words of text.\n";
    QTest::newRow("empty") << Bytes() << OpenStatus::NotAudio << none << "not recognised";
    // The size is reduced by one to leave out the string's closing zero, which a text file would
    // not have.
    QTest::newRow("text") << Bytes(text, text + sizeof text - 1) << OpenStatus::NotAudio << none
                          << "not recognised";
    QTest::newRow("RIFF and nothing more")
        << cut(wav, 4) << OpenStatus::NotAudio << none << "not recognised";
    QTest::newRow("WAV cut in its header") << cut(wav, 30) << unusable << none << "is cut";
    // Ends exactly where the samples would begin, so the header is complete and nothing follows
    // it.
    QTest::newRow("WAV of zero frames") << cut(wav, data + 8) << unusable << none << "no sound";
    QTest::newRow("zero channels")
        << patched([&](Bytes& b) { Put16(b, fmt + 10, 0); }) << unusable << none << "channel";
    QTest::newRow("65535 channels")
        << patched([&](Bytes& b) { Put16(b, fmt + 10, 65535); }) << unusable << none << "channel";
    QTest::newRow("rate of 0 Hz") << patched([&](Bytes& b) { Put32(b, fmt + 12, 0); }) << unusable
                                  << none << "damaged";
    QTest::newRow("rate of 10 Hz") << patched([&](Bytes& b) { Put32(b, fmt + 12, 10); }) << unusable
                                   << none << "sample rate of 10 Hz";
    QTest::newRow("rate of 4,000,000,000 Hz")
        << patched([&](Bytes& b) { Put32(b, fmt + 12, 4'000'000'000U); }) << unusable << none
        << "damaged";
    QTest::newRow("unknown encoding")
        << patched([&](Bytes& b) { Put16(b, fmt + 8, 0x7777); }) << unusable << none << "fmt";
    // Every reader takes what a WAV holds when its data size says more.
    QTest::newRow("WAV data size beyond the file")
        << patched([&](Bytes& b) { Put32(b, data + 4, 0xFFFFFFF0U); }) << opened
        << ConvertStatus::Converted << "";
    QTest::newRow("FLAC cut in its header") << cut(flac, 20) << unusable << none << "";
    QTest::newRow("FLAC cut in its data") << cut(flac, flac.size() / 2) << opened << failed << "";
    QTest::newRow("FLAC with scrambled data") << [&] {
        Bytes b = flac;
        // Starts a third of the way in, which leaves the header intact so that the damage is met
        // only while decoding. The file must have at least 3000 bytes for the 2000 scrambled ones
        // to fit. Each of them really changes: b * 31 + 7 differs from b by 30b + 7, which is odd
        // and so never a multiple of 256.
        for (std::size_t i = b.size() / 3; i < b.size() / 3 + 2000; ++i) {
            b[i] = static_cast<std::uint8_t>(b[i] * 31 + 7);
        }
        return b;
    }() << opened << failed << "";
    // A FLAC cut at a frame's end decodes without an error: its announced length tells.
    QTest::newRow("FLAC holding less than it announces")
        << AnnouncingMore(flac, 2) << opened << failed << "only 44100 of its 88200 frames";
    // Here the open succeeds and the conversion refuses, whereas the 16-bit WAV without frames
    // above is already refused on opening.
    QTest::newRow("module WAV of zero frames")
        << WavBytes(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 15625, 1, 0) << opened << failed
        << "no sound";
    // Cut sounds whose headers libsndfile trims to the bytes present: its log tells.
    QTest::newRow("WAV cut in half")
        << cut(wav, data + 8 + 4410 * 2) << unusable << none
        << "claims more sound than it holds (libsndfile: data : 17640 (should be 8820))";
    // Ten times the true 17,640 bytes. This is refused on opening, unlike the size close to 2^32
    // above, which is opened and converted with what the file holds.
    QTest::newRow("WAV whose data claims ten times its size")
        << patched([&](Bytes& b) { Put32(b, data + 4, 176400); }) << unusable << none
        << "data : 176400 (should be 17640)";
    // Long enough that half of it still has the stream's headers whole.
    const auto written = [this](const char* name, int format, int rate, int seconds) {
        const std::string path = Path(name).toStdString();
        return WriteSound(path, format, rate, 1, std::int64_t{rate} * seconds,
                          Sine(1000, 0.5, rate))
                   ? FileBytes(path)
                   : Bytes();
    };
    const Bytes aiff = written("whole.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 1);
    const Bytes ogg = written("whole.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 5);
    // Opus works only at a few fixed rates; 48,000 Hz is one of them and 44,100 is not.
    const Bytes opus = written("whole.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 3);
    const Bytes mp3 = written("whole.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1);
    // The helper above reports a failed write as an empty vector. Cutting that in half would give
    // an empty input and a row testing something other than its name says.
    QVERIFY(!aiff.empty() && !ogg.empty() && !opus.empty() && !mp3.empty());
    QTest::newRow("AIFF cut in half") << cut(aiff, aiff.size() / 2) << unusable << none
                                      << "claims more sound than it holds (libsndfile: SSND : ";
    // An Ogg stream is judged by its own last granule position, once decoded (test_ogg).
    QTest::newRow("Ogg Vorbis cut in half") << cut(ogg, ogg.size() / 2) << opened << failed
                                            << "frames could be decoded: it is cut or corrupt";
    QTest::newRow("Opus cut in half") << cut(opus, opus.size() / 2) << opened << failed
                                      << "frames could be decoded: it is cut or corrupt";
    // Cut inside the header: the decoders' own words (an internal error, pipes) would mislead.
    QTest::newRow("AIFF cut in its header")
        << cut(aiff, 40) << unusable << none
        << "it is cut, or its header claims more sound than it holds (libsndfile: FORM : ";
    QTest::newRow("MP3 cut after its first frame")
        << cut(mp3, 200) << unusable << none << "its header is damaged or incomplete";
    QTest::newRow("MP3 cut in half")
        << cut(mp3, mp3.size() / 2) << opened << failed << "frames could be decoded: it is cut";
    const std::uint8_t mpegSync[] = {0xFF, 0xFB, 0x90, 0x64};
    // The four bytes are enough for the data to be taken for a sound, so the expected status is
    // Unusable and not NotAudio. The zeros bring the whole to 3000 bytes without a further frame.
    QTest::newRow("MP3 frame header, then nothing") << [&] {
        Bytes b(mpegSync, mpegSync + 4);
        b.resize(3000, 0);
        return b;
    }() << unusable << none << "damaged";
}

// Whatever the bytes, no crash and no hang: a sound, or a status with a reason in words; and
// the same verdict from a file as from memory.
void TestSound::malformedInputs() {
    QFETCH(Bytes, bytes);
    QFETCH(OpenStatus, open);
    QFETCH(ConvertStatus, convert);
    QFETCH(QString, reason);

    const Converted c = ConvertBytes(bytes);

    QCOMPARE(c.open, open);
    if (open == OpenStatus::Opened) {
        QCOMPARE(c.result.status, convert);
    }
    if (open != OpenStatus::Opened || convert == ConvertStatus::Failed) {
        // Checked separately because a row may expect an empty string, which any text contains.
        // Even such a row must get some reason.
        QVERIFY2(!c.result.reason.empty(), "no reason given");
        QVERIFY2(QString::fromStdString(c.result.reason).contains(reason, Qt::CaseInsensitive),
                 c.result.reason.c_str());
    } else {
        QVERIFY(!c.samples.empty());
    }
    // The ending .bin gives no hint of the format, so the verdict must come from the content, as
    // it does from memory.
    const std::string path = Path("malformed.bin").toStdString();
    QVERIFY(WriteBytes(path, bytes));
    const Converted fromFile = ConvertFile(QString::fromStdString(path));
    QCOMPARE(fromFile.open, c.open);
    QCOMPARE(fromFile.result.status, c.result.status);
    QCOMPARE(fromFile.result.reason, c.result.reason);
    // A regular file, or bytes: no reason speaks of pipes.
    QVERIFY2(!QString::fromStdString(c.result.reason).contains("pipe"), c.result.reason.c_str());
    // Compared for the failing rows too: whatever was decoded before the fault must be the same
    // both ways.
    QVERIFY(fromFile.samples == c.samples);
}

// The link shows that the rule concerns what a path leads to: a symbolic link to a regular file is
// followed and opened. /dev/zero would supply bytes without end if it were read.
void TestSound::notRegularFilesAreNeverOpened_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<OpenStatus>("status");
    const QString fifo = Path("fifo.wav");
    // Creating a FIFO fails if the name exists, so this relies on the folder being new for each
    // run.
    QVERIFY(::mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
    const QString tone = Write("linked.wav", kWav16, 8000, 1, 0.1, Sine(1000, 0.5, 8000));
    const QString link = Path("link.wav");
    QVERIFY(::symlink(tone.toLocal8Bit().constData(), link.toLocal8Bit().constData()) == 0);
    QTest::newRow("FIFO without a writer") << fifo << OpenStatus::CannotOpen;
    QTest::newRow("folder") << dir_.path() << OpenStatus::CannotOpen;
    QTest::newRow("device") << "/dev/zero" << OpenStatus::CannotOpen;
    QTest::newRow("missing") << Path("missing.wav") << OpenStatus::CannotOpen;
    QTest::newRow("link to a sound") << link << OpenStatus::Opened;
}

void TestSound::notRegularFilesAreNeverOpened() {
    QFETCH(QString, path);
    QFETCH(OpenStatus, status);
    // An open of the FIFO would wait for a writer for ever: the test would not end.
    QCOMPARE(SoundSource::OpenFile(path.toStdString()).status, status);
}

// ---- Resampler
// ---------------------------------------------------------------------------------------

void TestSound::resamplerLengthAndTone_data() {
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("44100 to 15625") << 44100.0 << 15625.0;
    QTest::newRow("8000 to 15625") << 8000.0 << 15625.0;
    QTest::newRow("15625 to 48000") << 15625.0 << 48000.0;
    QTest::newRow("15625 to 44100") << 15625.0 << 44100.0;
    QTest::newRow("15625 to 15625") << 15625.0 << 15625.0;
}

// Checks length, pitch and position in time for both raising and lowering the rate, and for equal
// rates. At 44,100 Hz the 1.5 s are 66,150 samples, which should give 23,437.5 at 15,625 Hz; the
// exact value can be fractional, hence the tolerance of one.
void TestSound::resamplerLengthAndTone() {
    QFETCH(double, from);
    QFETCH(double, to);
    const std::size_t length = static_cast<std::size_t>(from * 1.5);
    std::vector<float> input(length);
    for (std::size_t i = 0; i < length; ++i) {
        input[i] = static_cast<float>(
            0.5 * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / from));
    }
    Resampler r(from, to);
    std::vector<float> output;
    // Fed in blocks of 1000 with a shorter last one, as a reader of files would do. Process
    // appends to the output, so the blocks' results join up.
    for (std::size_t at = 0; at < length; at += 1000) {
        r.Process(std::span(input).subspan(at, std::min<std::size_t>(1000, length - at)), output);
    }
    // Hands out the samples still held back for want of later input. It must follow the last
    // block, or the output would come out short.
    r.Flush(output);

    QVERIFY2(
        std::abs(static_cast<double>(output.size()) - static_cast<double>(length) * to / from) <= 1,
        qPrintable(QString::number(output.size())));
    // The tone stays where it was in time: a sine from 0, rising, at 1 kHz.
    int crossings = 0;
    double first = -1;
    double last = -1;
    // Leaves out about 200 samples at each end, where the filter reaches beyond the signal and the
    // tone is distorted.
    for (std::size_t i = 200; i + 201 < output.size(); ++i) {
        if (output[i] < 0 && output[i + 1] >= 0) {
            // Places the crossing between two samples by a straight line: from -0.1 to 0.3 it lies
            // 0.1 / 0.4 = 0.25 of the way. Without this, whole-sample positions would be too
            // coarse for the phase check.
            const double t = static_cast<double>(i) + output[i] / (output[i] - output[i + 1]);
            first = first < 0 ? t : first;
            last = t;
            ++crossings;
        }
    }
    // There is one period fewer than there are crossings. Spreading the measurement from the first
    // to the last makes the error of each single crossing negligible.
    const double frequency = (crossings - 1) * to / (last - first);
    QVERIFY2(std::abs(frequency - 1000) < 1, qPrintable(QString::number(frequency)));
    const double period = to / 1000;
    // The input rises through zero at every whole period, so the output's crossings must too. At
    // 15,625 Hz a period is 15.625 samples and 5 % of it is 0.78, so a filter delay left
    // uncorrected would show. The remainder may fall just below a full period as well as just
    // above zero, hence the smaller of the two distances.
    const double phase = std::fmod(first, period);
    QVERIFY2(std::min(phase, period - phase) < 0.05 * period, qPrintable(QString::number(phase)));
}

void TestSound::resamplerBlocksAndReset() {
    std::vector<float> input(30'000);
    for (std::size_t i = 0; i < input.size(); ++i) {
        const auto x = static_cast<double>(i);
        // Two tones of about 351 and 4,983 Hz at this rate. Both lie below 7812.5 Hz and survive
        // the filter, so an error at a block's edge would show in the output.
        input[i] = static_cast<float>(0.4 * std::sin(x * 0.05) + 0.2 * std::sin(x * 0.71));
    }
    Resampler whole(44100, 15625);
    std::vector<float> once;
    whole.Process(input, once);
    whole.Flush(once);

    Resampler pieces(44100, 15625);
    std::vector<float> inPieces;
    // Block sizes run 1, 4, 13, 40, 121, 364, 96 and so on, between 1 and 997, so that the edges
    // fall at irregular places. The position moves on by the old step before the next one is
    // computed; in the other order samples would be skipped.
    for (std::size_t at = 0, step = 1; at < input.size(); at += step, step = step * 3 % 997 + 1) {
        pieces.Process(std::span(input).subspan(at, std::min(step, input.size() - at)), inPieces);
    }
    pieces.Process({}, inPieces); // nothing, and no end of stream
    pieces.Flush(inPieces);
    // The sizes come first because the loop indexes both vectors by the length of one.
    QCOMPARE(inPieces.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        QVERIFY2(std::abs(inPieces[i] - once[i]) < 1e-5f, qPrintable(QString::number(i)));
    }

    // After Reset, a new stream as from a new resampler.
    pieces.Reset();
    std::vector<float> again;
    // The same resampler has already been flushed, so leftover input or a leftover position from
    // the first stream would show up here as a difference.
    pieces.Process(input, again);
    pieces.Flush(again);
    QCOMPARE(again.size(), once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        QVERIFY2(std::abs(again[i] - once[i]) < 1e-5f, qPrintable(QString::number(i)));
    }
}

// Rates are refused in the constructor, before there is an object to use. NaN needs a row of its
// own because each ordering comparison with it is false: a test for rate <= 0 would let it
// through.
void TestSound::resamplerRefusesBadRates() {
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Resampler(0, 15625));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Resampler(44100, -1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Resampler(std::nan(""), 15625));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Resampler(44100, INFINITY));
}

// ---- WAV header
// --------------------------------------------------------------------------------------

void TestSound::waveHeaderReadsBack_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("even") << 1000;
    QTest::newRow("odd, with a pad byte") << 1001;
    QTest::newRow("empty") << 0;
}

// The header is judged by an independent reader. One written and read by the same code could be
// wrong in both places and still agree.
void TestSound::waveHeaderReadsBack() {
    QFETCH(int, count);
    const auto n = static_cast<std::uint32_t>(count);
    const auto header = WaveHeader(n);
    Bytes file(header.begin(), header.end());
    for (std::uint32_t i = 0; i < n; ++i) {
        file.push_back(static_cast<std::uint8_t>(i * 13));
    }
    // RIFF chunks start at even offsets, so odd data gets one filler byte. The header is still
    // given the true count: 1001 stays 1001.
    if (n % 2 == 1) {
        file.push_back(0);
    }
    const std::string path = Path("written.wav").toStdString();
    QVERIFY(WriteBytes(path, file));

    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    QVERIFY2(f != nullptr, sf_strerror(nullptr));
    QCOMPARE(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_U8);
    QCOMPARE(info.samplerate, 15625);
    QCOMPARE(info.channels, 1);
    QCOMPARE(info.frames, static_cast<sf_count_t>(n));
    // Room for one sample more than expected, and the read below asks for it. Getting exactly n
    // back proves that the pad byte is not taken for sound; the extra place also keeps the buffer
    // non-empty when n is 0.
    std::vector<short> back(n + 1);
    QCOMPARE(sf_readf_short(f, back.data(), n + 1), static_cast<sf_count_t>(n));
    sf_close(f);
    for (std::uint32_t i = 0; i < n; ++i) {
        // libsndfile gives an unsigned byte v as (v - 128) << 8.
        QCOMPARE(back[i], static_cast<short>((static_cast<int>(i * 13 & 0xFF) - 128) * 256));
    }
    // The module reads such a file unchanged: it is its own form, raw after 44 bytes.
    const Opened opened = SoundSource::OpenBytes(file);
    // Expected for the empty file too: a module WAV without frames opens, and only a conversion
    // would refuse it.
    QCOMPARE(opened.status, OpenStatus::Opened);
    QVERIFY(opened.source->Format().moduleWave);
}

// Runs without a window system, as nothing here needs a display. The included moc file has to come
// after the class, since its code is compiled as part of this source and needs the full
// definition.
QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"
