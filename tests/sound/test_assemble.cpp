// Tests of assembling a sound from one file per track: a set of tones, each track its own
// frequency and length, found again where the track ends say; the one gain that brings the set
// to its peak; the loop trim; every bad input refused with nothing made.
#include "Assemble.h"
#include "DemoSound.h"
#include "LoopSeams.h"
#include "SoundFixtures.h"
#include "SoundSource.h"
#include "TimeText.h"
#include "TrackSettings.h"
#include "UserText.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <numbers>

using namespace oktu::sound;
using oktu::Q;
using namespace oktu::test;

namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kModuleWav = SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
constexpr std::size_t kSlots = kSlotCount;

// The tone of each slot: its own frequency, well apart from its neighbours'.
double Frequency(std::size_t slot) {
    return 300.0 + 140.0 * static_cast<double>(slot);
}

// Its own length, in frames of its file.
std::int64_t Frames(std::size_t slot, int rate) {
    return static_cast<std::int64_t>((0.25 + 0.013 * static_cast<double>(slot)) * rate);
}

std::size_t ConvertedLength(const QString& path) {
    Opened opened = SoundSource::OpenFile(path.toStdString());
    if (opened.status != OpenStatus::Opened) {
        return 0;
    }
    std::vector<std::uint8_t> samples;
    ConvertSound(*opened.source, std::size_t{1} << 30, samples);
    return samples.size();
}

std::span<const std::uint8_t> Between(const std::vector<std::uint8_t>& s, std::int64_t from,
                                      std::int64_t to) {
    return std::span<const std::uint8_t>(s).subspan(static_cast<std::size_t>(from),
                                                    static_cast<std::size_t>(to - from));
}

// The largest deviation of a sine's samples from the sine's own recurrence
// x[n+1] = 2 cos(w) x[n] - x[n-1], at the middle sample of every three from `first` to `last`
// (in 8-bit steps): small where the waveform goes on as a sine, large at a jump.
double Residual(std::span<const std::uint8_t> s, double frequency, std::size_t first,
                std::size_t last) {
    const double k = 2 * std::cos(2 * std::numbers::pi * frequency / oktu::test::kModuleRate);
    double worst = 0;
    for (std::size_t n = std::max<std::size_t>(first, 1); n <= last && n + 1 < s.size(); ++n) {
        const double r = (s[n + 1] - 128.0) - k * (s[n] - 128.0) + (s[n - 1] - 128.0);
        worst = std::max(worst, std::fabs(r));
    }
    return worst;
}

} // namespace

class TestAssemble : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void tracksEndWhereThePiecesEnd_data();
    void tracksEndWhereThePiecesEnd();
    void oneGainBringsTheSetToItsPeak_data();
    void oneGainBringsTheSetToItsPeak();
    void trimsEachLoopToASmoothSeam();
    void theDemoSetJoinsBackToTheDemo();
    void aSetTooLongNamesTheLongest();
    void aSetTooLongGivesTrueLengths_data();
    void aSetTooLongGivesTrueLengths();
    void refusals_data();
    void refusals();
    void stopsWhenAsked();

  private:
    // A tone file for every slot in `chosen`, of the slot's frequency and length, at amplitude.
    void WriteTones(const std::vector<std::size_t>& chosen, int format, int rate, int channels,
                    double amplitude = 0.5);
    SoundSet SetOf(const std::vector<std::size_t>& chosen) const;
    static std::vector<std::size_t> WholeSet(bool gunInParts);
    QString PathOf(std::size_t slot) const { return dir_->filePath(Name(slot)); }
    static QString Name(std::size_t slot) { return "piece-" + QString::number(slot) + ".snd"; }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestAssemble::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestAssemble::WriteTones(const std::vector<std::size_t>& chosen, int format, int rate,
                              int channels, double amplitude) {
    for (const std::size_t slot : chosen) {
        QVERIFY(WriteSound(PathOf(slot).toStdString(), format, rate, channels, Frames(slot, rate),
                           Sine(Frequency(slot), amplitude, rate)));
    }
}

SoundSet TestAssemble::SetOf(const std::vector<std::size_t>& chosen) const {
    SoundSet set;
    for (const std::size_t slot : chosen) {
        set.pieces[slot] = SetPiece{Name(slot).toStdString(), static_cast<int>(slot) + 1};
    }
    return set;
}

std::vector<std::size_t> TestAssemble::WholeSet(bool gunInParts) {
    std::vector<std::size_t> chosen;
    for (std::size_t slot = 0; slot < kGunSlot; ++slot) {
        chosen.push_back(slot);
    }
    if (gunInParts) {
        chosen.push_back(kShootSlot);
        chosen.push_back(kBreechSlot);
    } else {
        chosen.push_back(kGunSlot);
    }
    return chosen;
}

void TestAssemble::tracksEndWhereThePiecesEnd_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("gunInParts");
    QTest::newRow("44.1 kHz WAV, gun in parts") << kWav16 << 44100 << 1 << true;
    QTest::newRow("22.05 kHz stereo FLAC, gun whole") << kFlac << 22050 << 2 << false;
    QTest::newRow("the module's own WAV, gun in parts") << kModuleWav << 15625 << 1 << true;
}

void TestAssemble::tracksEndWhereThePiecesEnd() {
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(bool, gunInParts);
    const std::vector<std::size_t> chosen = WholeSet(gunInParts);
    WriteTones(chosen, format, rate, channels);
    AssembleOptions options;
    options.trim = false;
    const AssembleResult result = Assemble(SetOf(chosen), dir_->path().toStdString(), options);
    QVERIFY2(result.sound, result.refusal ? result.refusal->reason.c_str() : "");
    const AssembledSound& sound = *result.sound;

    // Each piece is as long as the file converted alone; the ends are their running sums.
    std::int64_t end = 0;
    std::array<std::int64_t, kSlots> expected{};
    for (const std::size_t slot : chosen) {
        const auto length = static_cast<std::int64_t>(ConvertedLength(PathOf(slot)));
        QVERIFY(length > 0);
        if (slot == kGunSlot) {
            expected[kGunSlot] = end;
            expected[kShootSlot] = end + length / 2;
        } else if (slot == kShootSlot) {
            expected[kGunSlot] = end;
            expected[kShootSlot] = end + length;
        } else if (slot < kGunSlot) {
            expected[slot] = end + length;
        }
        end += length;
    }
    expected[kBreechSlot] = end;
    QCOMPARE(static_cast<std::int64_t>(sound.samples.size()), end);
    for (std::size_t k = 0; k < kSlots; ++k) {
        QCOMPARE(sound.ends[k], expected[k]);
        // The field text addresses exactly the sample the end lies before.
        QCOMPARE(oktu::SampleOfTime(oktu::TextToFloat(sound.fieldTexts[k])), expected[k]);
        QVERIFY2(sound.fieldTexts[k].size() - sound.fieldTexts[k].find('.') - 1 <= 6,
                 sound.fieldTexts[k].c_str());
    }

    // Every track holds its own tone, and nothing of its neighbours'.
    const auto check = [&](std::size_t slot, std::int64_t from, std::int64_t to) {
        const auto piece = Middle(Between(sound.samples, from, to));
        QVERIFY(!piece.empty());
        const double found = CrossingFrequency(piece);
        QVERIFY2(std::fabs(found - Frequency(slot)) < 0.005 * Frequency(slot),
                 qPrintable(QString("slot %1: %2 Hz").arg(slot).arg(found)));
        QVERIFY(ToneAmplitude(piece, Frequency(slot)) > 0.5);
    };
    std::int64_t start = 0;
    for (std::size_t slot = 0; slot < kGunSlot; ++slot) {
        check(slot, start, sound.ends[slot]);
        start = sound.ends[slot];
    }
    if (gunInParts) {
        check(kShootSlot, sound.ends[kGunSlot], sound.ends[kShootSlot]);
        check(kBreechSlot, sound.ends[kShootSlot], sound.ends[kBreechSlot]);
    } else {
        check(kGunSlot, sound.ends[kGunSlot], sound.ends[kBreechSlot]);
    }
    QCOMPARE(sound.pieces.size(), chosen.size());
    QCOMPARE(sound.clipped, std::size_t{0});
}

void TestAssemble::oneGainBringsTheSetToItsPeak_data() {
    QTest::addColumn<double>("peak");
    QTest::addColumn<bool>("clips");
    QTest::newRow("default -1 dBFS") << kDefaultPeakDbfs << false;
    QTest::newRow("-12 dBFS") << -12.0 << false;
    QTest::newRow("full scale") << 0.0 << false;
    QTest::newRow("+3 dBFS clips") << 3.0 << true;
}

void TestAssemble::oneGainBringsTheSetToItsPeak() {
    QFETCH(double, peak);
    QFETCH(bool, clips);
    // Every track at its own level, the loudest at 0.4 (-8 dBFS): the levels must keep their
    // ratios.
    const std::vector<std::size_t> chosen = WholeSet(true);
    for (const std::size_t slot : chosen) {
        const double amplitude = 0.05 + 0.35 * static_cast<double>(slot % 7) / 6.0;
        QVERIFY(WriteSound(PathOf(slot).toStdString(), kWav16, 32000, 1, Frames(slot, 32000),
                           Sine(Frequency(slot), amplitude, 32000)));
    }
    AssembleOptions options;
    options.peakDbfs = peak;
    options.trim = false;
    const AssembleResult result = Assemble(SetOf(chosen), dir_->path().toStdString(), options);
    QVERIFY(result.sound);
    const AssembledSound& sound = *result.sound;
    const double target = std::pow(10.0, peak / 20.0);
    QVERIFY(std::fabs(sound.peakBefore - 0.4) < 0.01);
    QVERIFY(std::fabs(sound.gain - target / sound.peakBefore) < 1e-9);
    QVERIFY(std::fabs(sound.peakAfter - target) < 1e-4);

    // The loudest sample of the sound is the target, within the dither's step.
    int loudest = 0;
    for (const std::uint8_t v : sound.samples) {
        loudest = std::max(loudest, std::abs(v - 128));
    }
    const double expectedTop = std::min(target * 128.0, 128.0);
    QVERIFY2(std::fabs(loudest - expectedTop) <= 1.5,
             qPrintable(QString("%1 steps for %2").arg(loudest).arg(expectedTop)));
    QCOMPARE(sound.clipped > 0, clips);

    // One gain: track 7 (amplitude 0.4 × gain) over track 2 (0.108 × gain) as in the files.
    const auto amplitudeOf = [&](std::size_t slot) {
        const std::int64_t from = slot == 0 ? 0 : sound.ends[slot - 1];
        return ToneAmplitude(Middle(Between(sound.samples, from, sound.ends[slot])),
                             Frequency(slot));
    };
    if (!clips) {
        QVERIFY(std::fabs(amplitudeOf(6) / amplitudeOf(1) - 0.4 / (0.05 + 0.35 / 6.0)) < 0.05);
    }
    const std::vector<std::string> lines = AssembleReportLines(sound);
    const std::string level = lines.back();
    QVERIFY2(level.starts_with("Level: gain "), level.c_str());
    QVERIFY2(level.find(ClippedText(sound.clipped)) != std::string::npos, level.c_str());
    QCOMPARE(level.ends_with(text::kClippedHint), clips);
}

void TestAssemble::trimsEachLoopToASmoothSeam() {
    // Every running track a tone that ends a quarter period off a whole number of periods, at
    // its crest: looped as it is, it jumps from the crest to the middle at every repeat.
    const std::vector<std::size_t> chosen = WholeSet(false);
    for (const std::size_t slot : chosen) {
        const double period = oktu::test::kModuleRate / Frequency(slot);
        const auto frames =
            static_cast<std::int64_t>(std::round(period * (60.25 + static_cast<double>(slot))));
        QVERIFY(WriteSound(PathOf(slot).toStdString(), kWav16, oktu::test::kModuleRate, 1, frames,
                           Sine(Frequency(slot), 0.5, oktu::test::kModuleRate)));
    }
    const SoundSet set = SetOf(chosen);
    AssembleOptions untrimmed;
    untrimmed.trim = false;
    const AssembleResult plain = Assemble(set, dir_->path().toStdString(), untrimmed);
    const AssembleResult trimmed = Assemble(set, dir_->path().toStdString(), AssembleOptions{});
    QVERIFY(plain.sound && trimmed.sound);

    // The track's samples played twice over, as the module loops it.
    const auto looped = [](const AssembledSound& sound, std::size_t slot) {
        const std::int64_t from = sound.ends[slot - 1];
        const auto piece = Between(sound.samples, from, sound.ends[slot]);
        std::vector<std::uint8_t> twice(piece.begin(), piece.end());
        twice.insert(twice.end(), piece.begin(), piece.end());
        return std::pair{twice, piece.size()};
    };
    const std::size_t maxTrim = 312; // 20 ms
    for (std::size_t slot = kFirstRunningSlot; slot <= kLastRunningSlot; ++slot) {
        const auto [before, beforeLength] = looped(*plain.sound, slot);
        const auto [after, afterLength] = looped(*trimmed.sound, slot);
        const double f = Frequency(slot);
        // The sine's own sample-to-sample variation (dither and steps), away from the seam.
        const double own = Residual(after, f, 10, afterLength - 10);
        const double seam = Residual(after, f, afterLength - 2, afterLength + 1);
        const double jump = Residual(before, f, beforeLength - 2, beforeLength + 1);
        QVERIFY2(jump > own + 40, qPrintable(QString("slot %1: no jump to mend").arg(slot)));
        // An end on a whole sample cannot always fall on a whole period: the seam may miss the
        // sine's course by a fraction of one sample's step, never by a jump.
        int step = 0;
        for (std::size_t n = 10; n + 10 < afterLength; ++n) {
            step = std::max(step, std::abs(after[n + 1] - after[n]));
        }
        QVERIFY2(seam <= own + 0.25 * step, qPrintable(QString("slot %1: seam %2, own %3, step %4")
                                                           .arg(slot)
                                                           .arg(seam)
                                                           .arg(own)
                                                           .arg(step)));
        const std::size_t cut = beforeLength - afterLength;
        // Only what is played is judged, so the trim needs nothing after the end it keeps.
        QVERIFY(cut >= 1 && cut <= maxTrim);
        QCOMPARE(trimmed.sound->pieces[slot].trimmed, cut);
    }
    // The cranking, the stop and the gun track are never trimmed.
    for (const std::size_t slot : {std::size_t{0}, std::size_t{17}, kGunSlot}) {
        QCOMPARE(trimmed.sound->pieces[slot].trimmed, std::size_t{0});
        QCOMPARE(trimmed.sound->pieces[slot].samples, plain.sound->pieces[slot].samples);
    }
}

// The demo engine cut into its set of files and assembled again: every end where the demo's is,
// every sample in its place up to the one gain.
void TestAssemble::theDemoSetJoinsBackToTheDemo() {
    const DemoSound demo = MakeDemoSound();
    const auto pieces = DemoPieces(demo);
    for (const DemoPiece& piece : pieces) {
        const auto samples = std::span<const std::uint8_t>(demo.samples)
                                 .subspan(piece.begin, piece.end - piece.begin);
        QVERIFY(WriteBytes(dir_->filePath(Q(piece.fileName)).toStdString(), ModuleWave(samples)));
    }
    const SetFileRead read = ReadSetFile(DemoSetFile(pieces));
    QVERIFY(!read.refusal);
    AssembleOptions options;
    options.trim = false;
    const AssembleResult result = Assemble(read.set, dir_->path().toStdString(), options);
    QVERIFY(result.sound);
    const AssembledSound& sound = *result.sound;
    for (std::size_t k = 0; k < kSlots; ++k) {
        QCOMPARE(sound.ends[k], static_cast<std::int64_t>(demo.ends[k]));
        // The field text and the demo's own text address the same sample.
        QCOMPARE(oktu::TimeToAddress(oktu::TextToFloat(sound.fieldTexts[k])),
                 oktu::TimeToAddress(oktu::TextToFloat(DemoTrackTexts(demo)[k])));
    }
    QCOMPARE(sound.samples.size(), demo.samples.size());
    // One gain: each sample is the demo's, scaled about 128, within the dither's step.
    for (std::size_t n = 0; n < sound.samples.size(); n += 97) {
        const double expected = 128.0 + (demo.samples[n] - 128.0) * sound.gain;
        QVERIFY2(std::fabs(sound.samples[n] - expected) <= 1.5,
                 qPrintable(
                     QString("sample %1: %2, not %3").arg(n).arg(sound.samples[n]).arg(expected)));
    }
}

void TestAssemble::aSetTooLongNamesTheLongest() {
    const std::vector<std::size_t> chosen = WholeSet(true);
    WriteTones(chosen, kWav16, 15625, 1);
    std::size_t total = 0;
    for (const std::size_t slot : chosen) {
        total += ConvertedLength(PathOf(slot));
    }
    AssembleOptions options;
    options.trim = false;
    options.maxSamples = total - 15625; // a second too short
    const AssembleResult result = Assemble(SetOf(chosen), dir_->path().toStdString(), options);
    QVERIFY(!result.sound);
    QVERIFY(result.refusal);
    const QString reason = Q(result.refusal->reason);
    QVERIFY2(reason.contains(QString(" s together, 1.00 s more than the module holds (%1 s)")
                                 .arg(static_cast<double>(options.maxSamples) / 15625, 0, 'f', 2)),
             qPrintable(reason));
    // The breech back is the longest file, then the shoot, then track 18.
    QVERIFY2(reason.contains("the longest: the breech back (" + Name(kBreechSlot) +
                             ", 0.51 s), the gun shoot (" + Name(kShootSlot) +
                             ", 0.50 s), track 18 (" + Name(17) + ", 0.47 s)"),
             qPrintable(reason));
    // Exactly the module's length fits.
    options.maxSamples = total;
    QVERIFY(Assemble(SetOf(chosen), dir_->path().toStdString(), options).sound);

    // A set that fits once its loops are trimmed is judged trimmed.
    options.trim = true;
    const auto trimmed = Assemble(SetOf(chosen), dir_->path().toStdString(), options);
    QVERIFY(trimmed.sound);
    const std::size_t trimmedTotal = trimmed.sound->samples.size();
    QVERIFY(trimmedTotal < total);
    options.maxSamples = trimmedTotal;
    QVERIFY(Assemble(SetOf(chosen), dir_->path().toStdString(), options).sound);
    options.maxSamples = trimmedTotal - 1;
    QVERIFY(!Assemble(SetOf(chosen), dir_->path().toStdString(), options).sound);
    options.trim = false;
    options.maxSamples = trimmedTotal;
    QVERIFY(!Assemble(SetOf(chosen), dir_->path().toStdString(), options).sound);
}

void TestAssemble::aSetTooLongGivesTrueLengths_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("a WAV: the length its header gives") << kWav16;
    QTest::newRow("an MP3: its length estimated, decoded to the end")
        << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

// The refusal of a set too long gives each file's own length, not the part decoded before the
// module's limit was passed: a user who cuts what was said is not refused again.
void TestAssemble::aSetTooLongGivesTrueLengths() {
    QFETCH(int, format);
    const std::vector<std::size_t> chosen = WholeSet(true);
    WriteTones(chosen, kWav16, 15625, 1);
    constexpr int kRate = 22050;
    constexpr double kLongSeconds = 6.0;
    const QString longPiece = dir_->filePath("long-track-5");
    QVERIFY(WriteSound(longPiece.toStdString(), format, kRate, 1,
                       static_cast<std::int64_t>(kLongSeconds * kRate), Sine(440, 0.5, kRate)));
    SoundSet set = SetOf(chosen);
    set.pieces[4] = SetPiece{"long-track-5", 5};
    std::size_t others = 0;
    for (const std::size_t slot : chosen) {
        others += slot == 4 ? 0 : ConvertedLength(PathOf(slot));
    }
    const std::size_t longLength = ConvertedLength(longPiece);
    QVERIFY(std::fabs(static_cast<double>(longLength) / 15625 - kLongSeconds) < 0.1);

    AssembleOptions options;
    options.trim = false;
    options.maxSamples =
        15625; // a module of one second: the long file passes it well before its end
    const AssembleResult result = Assemble(set, dir_->path().toStdString(), options);
    QVERIFY(!result.sound && result.refusal);
    const QString reason = Q(result.refusal->reason);
    const QString seconds = QString::number(static_cast<double>(longLength) / 15625, 'f', 2);
    QVERIFY2(reason.contains("the longest: track 5 (long-track-5, " + seconds + " s)"),
             qPrintable(reason));
    const double total = static_cast<double>(others + longLength) / 15625;
    QVERIFY2(reason.contains("the pieces last " + QString::number(total, 'f', 2) + " s together, " +
                             QString::number(total - 1.0, 'f', 2) + " s more than the module " +
                             "holds (1.00 s)"),
             qPrintable(reason));
}

void TestAssemble::refusals_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("slot"); // -1: none
    QTest::addColumn<QString>("reason");
    const auto piece = [](std::size_t slot, const std::string& why) {
        return Q(SlotWords(slot)) + " (" + Name(slot) + "): " + Q(why);
    };
    QTest::newRow("track 7 has no file") << "drop 6" << 6 << "no file for track 7";
    QTest::newRow("two tracks and the gun have none")
        << "drop 3 9 shoot breech" << 3
        << "no file for track 4, track 10; no file for the gun track: give gun (one file), or "
           "shoot and breech";
    QTest::newRow("the breech back has none")
        << "drop breech" << int(kBreechSlot) << "no file for the breech back";
    QTest::newRow("gun and shoot together")
        << "gun" << int(kGunSlot)
        << "gun and shoot (line 20) exclude each other: the gun track is one file (gun) or two "
           "(shoot and breech)";
    QTest::newRow("a missing file") << "remove 4" << 4 << piece(4, "there is no such file");
    QTest::newRow("a folder") << "folder 5" << 5 << piece(5, std::string(text::kNotRegular));
    QTest::newRow("a FIFO") << "fifo 2" << 2 << piece(2, std::string(text::kNotRegular));
    QTest::newRow("not a sound") << "text 8" << 8 << piece(8, "not a sound file (");
    QTest::newRow("a cut FLAC") << "cutflac 10" << 10 << piece(10, "it cannot be decoded: only ");
    QTest::newRow("a FLAC cut inside its first frame")
        << "headonly 13" << 13 << piece(13, "it cannot be decoded: ");
    QTest::newRow("a WAV of 0 frames") << "zero 11" << 11 << piece(11, "it cannot be decoded: ");
    QTest::newRow("one frame, no sample at 15625 Hz")
        << "oneframe 12" << 12 << piece(12, std::string(text::kEmptyPiece));
    QTest::newRow("a peak above +12 dBFS")
        << "peak 12.5" << -1 << "the peak must be a level from -40 to +12 dBFS";
    QTest::newRow("a peak that is no number")
        << "peak nan" << -1 << "the peak must be a level from -40 to +12 dBFS";
}

void TestAssemble::refusals() {
    QFETCH(QString, fault);
    QFETCH(int, slot);
    QFETCH(QString, reason);
    const std::vector<std::size_t> chosen = WholeSet(true);
    WriteTones(chosen, kWav16, 22050, 1);
    SoundSet set = SetOf(chosen);
    AssembleOptions options;
    const QStringList words = fault.split(' ');
    const QString what = words.front();
    const std::size_t target =
        words.size() > 1 && words[1] != "nan" ? words[1].toULongLong() : std::size_t{0};
    const std::string path = PathOf(target).toStdString();
    if (what == "drop") {
        for (const QString& w : words.mid(1)) {
            set.pieces[*SlotOfKey(w == "shoot" || w == "breech" ? w.toStdString()
                                                                : std::to_string(w.toInt() + 1))]
                .reset();
        }
    } else if (what == "gun") {
        set.pieces[kGunSlot] = SetPiece{Name(kShootSlot).toStdString(), 30};
    } else if (what == "remove") {
        QVERIFY(QFile::remove(PathOf(target)));
    } else if (what == "folder") {
        QVERIFY(QFile::remove(PathOf(target)) && QDir(dir_->path()).mkdir(Name(target)));
    } else if (what == "fifo") {
        QVERIFY(QFile::remove(PathOf(target)));
        QCOMPARE(mkfifo(path.c_str(), 0600), 0);
    } else if (what == "text") {
        QVERIFY(WriteBytes(path, std::vector<std::uint8_t>(5000, 'x')));
    } else if (what == "cutflac") {
        QVERIFY(WriteSound(path, kFlac, 22050, 1, 20000, Sine(500, 0.5, 22050)));
        QVERIFY(WriteBytes(path, AnnouncingMore(FileBytes(path), 2)));
    } else if (what == "headonly") {
        // The metadata blocks whole, then a few bytes of the first frame: no sample decodes.
        QVERIFY(WriteSound(path, kFlac, 22050, 1, 20000, Sine(500, 0.5, 22050)));
        std::vector<std::uint8_t> bytes = FileBytes(path);
        std::size_t at = 4;
        for (bool last = false; !last && at + 4 <= bytes.size();) {
            last = (bytes[at] & 0x80) != 0;
            at += 4 + (std::size_t{bytes[at + 1]} << 16 | std::size_t{bytes[at + 2]} << 8 |
                       bytes[at + 3]);
        }
        QVERIFY(at + 6 < bytes.size());
        bytes.resize(at + 6);
        QVERIFY(WriteBytes(path, bytes));
    } else if (what == "zero") {
        QVERIFY(WriteSound(path, kWav16, 22050, 1, 0, Sine(500, 0.5, 22050)));
    } else if (what == "oneframe") {
        QVERIFY(WriteSound(path, kWav16, 96000, 1, 1, Sine(500, 0.5, 96000)));
    } else if (what == "peak") {
        options.peakDbfs = words[1] == "nan" ? std::nan("") : words[1].toDouble();
    }
    const AssembleResult result = Assemble(set, dir_->path().toStdString(), options);
    QVERIFY(!result.sound);
    QVERIFY(result.refusal);
    QVERIFY2(Q(result.refusal->reason).startsWith(reason), result.refusal->reason.c_str());
    QCOMPARE(result.refusal->slot.has_value(), slot >= 0);
    if (slot >= 0) {
        QCOMPARE(*result.refusal->slot, static_cast<std::size_t>(slot));
    }
    // A file's refusal names its line in the set, and the set's name leads the message.
    if (what != "drop" && what != "peak") {
        QCOMPARE(result.refusal->line, what == "gun" ? 30 : slot + 1);
        QCOMPARE(Q(AssembleRefusalMessage("engine.txt", *result.refusal)),
                 "engine.txt: line " + QString::number(result.refusal->line) + ": " +
                     Q(result.refusal->reason));
    }
}

void TestAssemble::stopsWhenAsked() {
    const std::vector<std::size_t> chosen = WholeSet(true);
    WriteTones(chosen, kWav16, 22050, 1);
    AssembleOptions options;
    std::vector<std::size_t> told;
    options.progress = [&told](std::size_t done, std::size_t total) {
        told.push_back(done);
        return total == 20 && done < 3;
    };
    const AssembleResult result = Assemble(SetOf(chosen), dir_->path().toStdString(), options);
    QVERIFY(result.stopped);
    QVERIFY(!result.sound);
    QCOMPARE(told, (std::vector<std::size_t>{1, 2, 3}));
}

QTEST_GUILESS_MAIN(TestAssemble)
#include "test_assemble.moc"
