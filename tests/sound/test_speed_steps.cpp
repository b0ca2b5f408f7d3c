// Tests of running tracks made from one recording: a synthetic engine ramped, every track's
// period found again and the steps even, every loop clean; two ranges from two recordings
// assembled; every refusal, naming the range or the track.
#include "Assemble.h"
#include "FillText.h"
#include "LoopSeams.h"
#include "SoundFixtures.h"
#include "SpeedSteps.h"
#include "UserText.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace oktu::sound;
using oktu::FillText;
using oktu::Q;
using namespace oktu::test;

// The test tables carry a SpeedRange through addColumn and QFETCH, which need it known to Qt's
// meta-type system. The macro has to stand outside every namespace and ahead of the first use of
// the type.
Q_DECLARE_METATYPE(oktu::sound::SpeedRange)

namespace {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
// The synthetic engine's noise: its harmonics reach about 0.55 RMS at 0.3, the noise 0.03 RMS.
constexpr double kNoise = 0.05;

// Calls `sample` once for each frame, on channel 0 alone, so the result is mono. The frame count
// is cut down to a whole number: 0.3 s at 15625 Hz is 4687.5 and gives 4687 frames.
std::vector<float> Recording(const SampleFunction& sample, int rate, double seconds) {
    std::vector<float> x(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = static_cast<float>(sample(static_cast<std::int64_t>(i), 0));
    }
    return x;
}

// Takes track numbers counted from 1, as a set file writes them, and stores slots counted from 0:
// Range(2, 17, ...) covers slots 1 to 16, both ends included. `a` and `b` must be at least 1, or
// the unsigned slot wraps round to a huge one.
SpeedRange Range(int a, int b, double from, double to, double seconds) {
    return SpeedRange{static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - 1), from, to,
                      seconds};
}

// The lag near `guess` (within 5 %) where the sound differs least from itself, to a fraction of
// a sample: a period measured without the code under test.
template <typename T> double PeriodNear(std::span<const T> x, double guess) {
    // The bounds are whole lags that enclose the 5 % window: a guess of 510 searches lags 484 to
    // 536. A guess further off than that finds only the best lag inside the window.
    const auto low = static_cast<std::size_t>(guess * 0.95);
    const auto high = static_cast<std::size_t>(guess * 1.05) + 1;
    std::vector<double> d;
    for (std::size_t lag = low; lag <= high; ++lag) {
        double sum = 0;
        // The limit uses `high` and not `lag`, so every lag is summed over the same number of
        // samples and the sums can be compared. It also keeps x[i + lag] inside the track. A track
        // no longer than `high` leaves all sums at zero and returns `low`.
        for (std::size_t i = 0; i + high < x.size(); ++i) {
            // Only differences count, so a constant offset cancels and the same code serves float
            // levels and the module's unsigned bytes.
            const double step = static_cast<double>(x[i]) - static_cast<double>(x[i + lag]);
            sum += step * step;
        }
        d.push_back(sum);
    }
    const auto best = static_cast<std::size_t>(std::min_element(d.begin(), d.end()) - d.begin());
    // A minimum at either edge has a neighbour on one side only, so no curve can be laid through
    // it and the whole lag is returned.
    if (best == 0 || best + 1 == d.size()) {
        return static_cast<double>(low + best);
    }
    // Lays a parabola through the lowest sum and its two neighbours and takes its lowest point.
    // Sums of 4, 1 and 2 give a curve of 4 and a shift of 0.5 * (4 - 2) / 4 = 0.25 towards the
    // smaller neighbour. min_element returns the first of equal sums, so the left neighbour is
    // strictly larger and the curve cannot be zero.
    const double curve = d[best - 1] - 2 * d[best] + d[best + 1];
    return static_cast<double>(low + best) + 0.5 * (d[best - 1] - d[best + 1]) / curve;
}

// How much the loop's jump from its end into its start stands out from the track's own motion:
// the largest second difference across the seam against the RMS of those within the track. A
// click stands far out; a clean loop's seam is like any other place.
template <typename T> double SeamJump(std::span<const T> x) {
    // The length is kept signed because the seam is reached with negative indices. The track needs
    // at least three samples and some motion, since the RMS below is a divisor.
    const auto n = static_cast<std::int64_t>(x.size());
    const auto at = [&](std::int64_t i) {
        // Wraps an index round the loop. The remainder of a negative number is negative in C++, so
        // n is added before the second remainder: with n = 100, index -1 becomes 99, the last
        // sample.
        return static_cast<double>(x[static_cast<std::size_t>((i % n + n) % n)]);
    };
    double squares = 0;
    // Starting at 2 keeps all three points of each difference inside the track, so the seam cannot
    // raise the very RMS it is judged against. That leaves n - 2 terms, the divisor of the mean.
    for (std::int64_t i = 2; i < n; ++i) {
        const double d = at(i) - 2 * at(i - 1) + at(i - 2);
        squares += d * d;
    }
    const double rms = std::sqrt(squares / static_cast<double>(n - 2));
    double worst = 0;
    // Just two second differences cross the seam: the one ending at sample 0 uses the last two
    // samples, and the one ending at sample 1 uses the last one.
    for (std::int64_t i = 0; i < 2; ++i) {
        worst = std::max(worst, std::fabs(at(i) - 2 * at(i - 1) + at(i - 2)) / rms);
    }
    return worst;
}

// Above this a seam jump is a click: the engine's own noise seldom reaches it.
constexpr double kClickJump = 4.5;

// Expected messages are filled from the same patterns that the refusals use, so rewording a
// pattern does not break a test while a wrong number in it still does.
QString Text(std::string_view pattern, std::initializer_list<std::string> args) {
    return Q(FillText(pattern, args));
}

} // namespace

// Qt Test runs the private slots by name: a slot ending in _data fills a table, and the slot
// without that ending then runs once for each row. init() runs before every such run, so no row
// sees the files of another.
class TestSpeedSteps : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void findsThePeriod_data();
    void findsThePeriod();
    void findsNoPeriod_data();
    void findsNoPeriod();
    void rampsAnEngine_data();
    void rampsAnEngine();
    void thePlainCutKeepsWholePeriods();
    void refusals_data();
    void refusals();
    void assemblesTwoRangesFromTwoRecordings();
    void assemblyRefusals_data();
    void assemblyRefusals();

  private:
    QString Path(const QString& name) const { return dir_->filePath(name); }
    // The cranking, the stop and the gun track as short tones.
    void WriteOtherTracks();
    // Held by pointer because init() replaces it for each run. Destroying the old directory object
    // removes the directory with its files.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestSpeedSteps::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // When init() fails, Qt Test skips the test function, so nothing is written under an invalid
    // path.
    QVERIFY(dir_->isValid());
}

void TestSpeedSteps::WriteOtherTracks() {
    for (const auto& [name, frequency] :
         {std::pair{"crank.wav", 300.0}, std::pair{"stop.wav", 500.0},
          std::pair{"gun.wav", 900.0}}) {
        // 13230 frames at 22050 Hz are 0.6 s. A failing QVERIFY returns from this helper only: the
        // run is marked as failed, but the calling test carries on.
        QVERIFY(WriteSound(Path(name).toStdString(), kWav16, 22050, 1, 13230,
                           Sine(frequency, 0.4, 22050)));
    }
}

void TestSpeedSteps::findsThePeriod_data() {
    QTest::addColumn<double>("firing");
    QTest::addColumn<int>("rate");
    QTest::addColumn<double>("seconds");
    // At 44.1 kHz this period is 9800 samples long, and 4 s hold 18 of them.
    QTest::newRow("a slow single cylinder, 4.5 Hz") << 4.5 << 44100 << 4.0;
    QTest::newRow("idle, 27 Hz") << 27.0 << 44100 << 4.0;
    QTest::newRow("running, 63.7 Hz at 48 kHz") << 63.7 << 48000 << 2.0;
    // This period is only 33.3 samples long, so the tolerance of one part in a thousand is about
    // 0.03 of a sample. A finder that returned whole lags would fail here.
    QTest::newRow("fast, 240 Hz at 8 kHz") << 240.0 << 8000 << 1.0;
    QTest::newRow("the fastest, 450 Hz at 96 kHz") << 450.0 << 96000 << 0.5;
    // 0.3 s hold just over nine periods of about 504 samples, far fewer than the other rows give.
    QTest::newRow("the module's rate, 31 Hz") << 31.0 << 15625 << 0.3;
}

void TestSpeedSteps::findsThePeriod() {
    QFETCH(double, firing);
    QFETCH(int, rate);
    QFETCH(double, seconds);
    const PeriodSearch found =
        FindPeriod(Recording(Engine(firing, kNoise, rate), rate, seconds), rate);
    // A failed comparison leaves the function, so `seconds` is read only when a period was found.
    QCOMPARE(found.status, PeriodStatus::Found);
    // Over many periods the period is found to a small fraction of a sample.
    QVERIFY2(std::fabs(found.seconds * firing - 1) < 1e-3,
             qPrintable(QString::number(1 / found.seconds)));
    QVERIFY(found.aperiodicity < 0.1);
}

void TestSpeedSteps::findsNoPeriod_data() {
    // `kind` picks a case of the switch in findsNoPeriod(). The expected status travels as an int,
    // which spares PeriodStatus a meta-type declaration.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::newRow("silence") << 0 << static_cast<int>(PeriodStatus::Silent);
    QTest::newRow("a whisper of dither") << 1 << static_cast<int>(PeriodStatus::Silent);
    QTest::newRow("white noise") << 2 << static_cast<int>(PeriodStatus::NoPeriod);
    QTest::newRow("an engine drowned in noise") << 3 << static_cast<int>(PeriodStatus::NoPeriod);
    QTest::newRow("40 ms of engine") << 4 << static_cast<int>(PeriodStatus::TooShort);
    QTest::newRow("nothing at all") << 5 << static_cast<int>(PeriodStatus::TooShort);
}

void TestSpeedSteps::findsNoPeriod() {
    QFETCH(int, kind);
    QFETCH(int, status);
    constexpr int kRate = 44100;
    // Engine adds its noise to fixed harmonics, so taking away the same engine at noise 0 leaves
    // the noise by itself. Both calls must share firing rate and sample rate, or harmonics would
    // remain and give a period to find.
    const SampleFunction noise = Engine(30, 1.0, kRate);
    const SampleFunction pureNoise = [&](std::int64_t f, int c) {
        return noise(f, c) - Engine(30, 0, kRate)(f, c);
    };
    std::vector<float> x;
    switch (kind) {
    case 0:
        x.assign(2 * kRate, 0.0f);
        break;
    case 1:
        // The samples are not zero, only very faint, so a silence check that looked for exact
        // zeros would miss them.
        x = Recording([&](std::int64_t f, int c) { return 1e-5 * pureNoise(f, c); }, kRate, 2);
        break;
    case 2:
        x = Recording(pureNoise, kRate, 2);
        break;
    case 3:
        // This noise is 30 times kNoise. By the levels given there it comes to about 0.9 RMS
        // against 0.55 for the harmonics.
        x = Recording(Engine(30, 1.5, kRate), kRate, 2);
        break;
    case 4:
        x = Recording(Engine(30, kNoise, kRate), kRate, 0.04);
        break;
    // Kind 5 leaves `x` empty, so FindPeriod has to answer TooShort for no samples at all.
    default:
        break;
    }
    QCOMPARE(static_cast<int>(FindPeriod(x, kRate).status), status);
}

void TestSpeedSteps::rampsAnEngine_data() {
    QTest::addColumn<double>("firing");
    QTest::addColumn<int>("rate");
    QTest::addColumn<SpeedRange>("range");
    QTest::addColumn<double>("seconds"); // of the recording
    // The highest speed times the track length must fit in the recording. Here that is 2.0 times 1
    // s out of 4 s; the 8 Hz row needs 2.2 times 1.2 s, or 2.64 s.
    QTest::newRow("idle at 30 Hz, all sixteen tracks, @1-2")
        << 30.0 << 44100 << Range(2, 17, 1.0, 2.0, 1.0) << 4.0;
    QTest::newRow("a single cylinder at 8 Hz, @1-2.2, 1.2 s")
        << 8.0 << 44100 << Range(2, 9, 1.0, 2.2, 1.2) << 4.0;
    QTest::newRow("near full speed at 120 Hz, 48 kHz, tracks 10-17 @0.8-1.3, 0.5 s")
        << 120.0 << 48000 << Range(10, 17, 0.8, 1.3, 0.5) << 3.0;
    QTest::newRow("slower than recorded, 22.05 kHz, @0.5-1, 2 s")
        << 45.0 << 22050 << Range(2, 5, 0.5, 1.0, 2.0) << 4.0;
}

void TestSpeedSteps::rampsAnEngine() {
    QFETCH(double, firing);
    QFETCH(int, rate);
    QFETCH(SpeedRange, range);
    QFETCH(double, seconds);
    const std::vector<float> recording = Recording(Engine(firing, kNoise, rate), rate, seconds);
    const SpeedSteps steps = MakeSpeedSteps(recording, rate, range, true);
    QVERIFY2(!steps.refusal, steps.refusal ? steps.refusal->reason.c_str() : "");
    QCOMPARE(steps.tracks.size(), range.last - range.first + 1);
    // Speeds grow by a constant factor, not a constant difference. Slots 1 to 16 make 15 steps, so
    // a range of 1 to 2 gives 2^(1/15), about 1.047 for each. A range of one slot would divide by
    // zero here; every row has more.
    const double ratio =
        std::pow(range.to / range.from, 1.0 / static_cast<double>(range.last - range.first));
    // Zero marks the first track, which has no earlier one to compare with. The tracks must come
    // in rising slot order for the quotient below to be one step.
    double previous = 0;
    for (const MadeTrack& track : steps.tracks) {
        const std::span<const float> levels = track.levels;
        const double speed = SpeedOfSlot(range, track.slot);
        // Playing faster raises the firing rate and shortens the period: a 30 Hz recording at
        // speed 2 fires at 60 Hz. This expected value comes from the inputs alone and not from
        // what the maker reports.
        const double period = kModuleRate / (firing * speed); // samples
        QCOMPARE(track.step.speed, speed);
        // The period, measured on the track without the code under test and by the finder.
        const double measured = PeriodNear(levels, period);
        QVERIFY2(std::fabs(measured / period - 1) < 0.01, qPrintable(QString::number(measured)));
        const PeriodSearch found = FindPeriod(levels, kModuleRate);
        QCOMPARE(found.status, PeriodStatus::Found);
        QVERIFY(std::fabs(found.seconds * kModuleRate / period - 1) < 0.01);
        QVERIFY(std::fabs(track.step.period * kModuleRate / period - 1) < 0.01);
        // Each step the same ratio.
        if (previous > 0) {
            // Periods shrink as speeds grow, so the earlier period divided by this one gives the
            // speed ratio, not its inverse.
            QVERIFY2(std::fabs(previous / measured / ratio - 1) < 0.01,
                     qPrintable(QString::number(previous / measured)));
        }
        previous = measured;
        // A whole number of periods, near the length asked (within a period, and the little
        // freedom the cut has to hold whole periods of the sound where it lies), within a build's
        // checks.
        const double periods = static_cast<double>(levels.size()) / period;
        // The reported count is compared with the count worked out from the real length, so a
        // track cut to one length and labelled with another fails.
        QCOMPARE(static_cast<double>(track.step.periods), std::round(periods));
        QVERIFY2(std::fabs(periods - std::round(periods)) < 0.02,
                 qPrintable(QString::number(periods)));
        // For a 1 s track at 30 Hz the allowance is one period of 33.3 ms plus 4 ms.
        QVERIFY(std::fabs(static_cast<double>(levels.size()) - range.seconds * kModuleRate) <
                period + 0.004 * static_cast<double>(levels.size()));
        const double length = static_cast<double>(levels.size());
        // The row asking for 0.5 s lies right at the lower bound, so rounding its tracks down to a
        // shorter whole number of periods would fail here.
        QVERIFY(length > kModuleRate / 2 && length < 6 * kModuleRate);
        // Every loop clean, by the seam measure and by a judge of its own.
        QCOMPARE(GradeSeam(track.step.seam), SeamGrade::Good);
        QVERIFY2(SeamJump(levels) < kClickJump, qPrintable(QString::number(SeamJump(levels))));
    }
}

void TestSpeedSteps::thePlainCutKeepsWholePeriods() {
    constexpr int kRate = 44100;
    constexpr double kFiring = 37.0;
    const SpeedRange range = Range(2, 17, 1.0, 2.0, 1.0);
    const std::vector<float> recording = Recording(Engine(kFiring, kNoise, kRate), kRate, 4);
    // The last argument turns off the search for a better place to cut. Each track then begins at
    // the recording's first sample, and its length follows from the period alone.
    const SpeedSteps plain = MakeSpeedSteps(recording, kRate, range, false);
    QVERIFY(!plain.refusal);
    for (const MadeTrack& track : plain.tracks) {
        const double period = kModuleRate / (kFiring * track.step.speed);
        QCOMPARE(track.step.start, std::size_t{0});
        // Whole periods as found: to the sample.
        QVERIFY(std::fabs(static_cast<double>(track.levels.size()) -
                          static_cast<double>(track.step.periods) * period) <= 1.0);
        QCOMPARE(GradeSeam(track.step.seam), SeamGrade::Good);
    }
}

void TestSpeedSteps::refusals_data() {
    // The recording is named here and built in refusals(), so a new name needs a branch there too.
    QTest::addColumn<QString>("recording");
    QTest::addColumn<SpeedRange>("range");
    QTest::addColumn<int>("slot"); // -1: the range as a whole
    QTest::addColumn<QString>("reason");
    const SpeedRange all = Range(2, 17, 1.0, 2.0, 1.0);
    QTest::newRow("silence") << "silence" << all << -1 << Q(std::string(text::kRecordingSilent));
    const QString noPeriod = Text(text::kNoPeriod, {"2.0", "250.0"});
    QTest::newRow("noise") << "noise" << all << -1 << noPeriod;
    QTest::newRow("too short to find a period")
        << "30 ms" << all << -1 << Text(text::kRecordingTooShort, {"30.0", "50.0"});
    // 1.5 s of recording: track 4 at speed 2.08 needs about 2.08 s of it.
    QTest::newRow("a speed that needs more sound, naming the track")
        << "1.5 s" << Range(2, 5, 1.0, 3.0, 1.0) << 3 << "at speed 2.080 it needs 2.";
    // At speed 0.01 one period of 125 ms lasts 12.5 s, longer than any running track.
    QTest::newRow("a period longer than any track")
        << "8 Hz" << Range(2, 9, 0.01, 0.02, 1.0) << 1 << "at speed 0.010 one period lasts 1250";
    QTest::newRow("speeds running down")
        << "1.5 s" << Range(2, 9, 2.0, 1.0, 1.0) << -1 << Text(text::kSpeedsBackwards, {"@2-1"});
}

void TestSpeedSteps::refusals() {
    QFETCH(QString, recording);
    QFETCH(SpeedRange, range);
    QFETCH(int, slot);
    QFETCH(QString, reason);
    constexpr int kRate = 44100;
    std::vector<float> x;
    if (recording == "silence") {
        x.assign(kRate, 0.0f);
    } else if (recording == "noise") {
        x = Recording(
            [](std::int64_t f, int c) {
                return Engine(30, 0.8, kRate)(f, c) - Engine(30, 0, kRate)(f, c);
            },
            kRate, 2);
    } else if (recording == "30 ms") {
        x = Recording(Engine(30, kNoise, kRate), kRate, 0.03);
    } else if (recording == "1.5 s") {
        x = Recording(Engine(30, kNoise, kRate), kRate, 1.5);
    } else {
        // Any name not matched above ends up here, not just "8 Hz".
        x = Recording(Engine(8, kNoise, kRate), kRate, 2);
    }
    const SpeedSteps steps = MakeSpeedSteps(x, kRate, range, true);
    QVERIFY(steps.refusal);
    // A refusal comes without tracks, even when earlier tracks of the range could have been made.
    QVERIFY(steps.tracks.empty());
    QCOMPARE(steps.refusal->slot.has_value(), slot >= 0);
    if (slot >= 0) {
        // The first track that fails is the one named. Four tracks over speeds 1 to 3 run at 1,
        // 1.442, 2.080 and 3; with 1.5 s of sound slot 2 still fits and slot 3 does not, so track
        // 4 is blamed though track 5 needs even more.
        QCOMPARE(*steps.refusal->slot, static_cast<std::size_t>(slot));
    }
    // Only the start is compared, which lets a row stop in the middle of a number, as in "it needs
    // 2.", and leave the later digits free.
    QVERIFY2(Q(steps.refusal->reason).startsWith(reason), steps.refusal->reason.c_str());
}

void TestSpeedSteps::assemblesTwoRangesFromTwoRecordings() {
    WriteOtherTracks();
    constexpr double kIdle = 25.0;
    constexpr double kHigh = 55.0;
    // The two recordings differ in format, sample rate and channel count, so one assembly has to
    // bring both to the module's rate and to a single channel.
    QVERIFY(WriteSound(Path("idle.wav").toStdString(), kWav16, 44100, 2, 4 * 44100,
                       Engine(kIdle, kNoise, 44100)));
    QVERIFY(WriteSound(Path("high run.flac").toStdString(), kFlac, 48000, 1, 3 * 48000,
                       Engine(kHigh, kNoise, 48000)));
    // The second range has a space in its file name and a length of its own, so the reader must
    // tell the name from the speeds and the seconds after it.
    const SetFileRead read = ReadSetFile("1 crank.wav\n2-9 idle.wav @1.0-1.5\n"
                                         "10-17 high run.flac @0.8-1.3 1.2s\n18 stop.wav\n"
                                         "gun gun.wav\n");
    QVERIFY(!read.refusal);
    for (const bool trim : {true, false}) {
        AssembleOptions options;
        options.trim = trim;
        const AssembleResult result = Assemble(read.set, dir_->path().toStdString(), options);
        QVERIFY2(!result.refusal, result.refusal ? result.refusal->reason.c_str() : "");
        const AssembledSound& sound = *result.sound;
        const std::vector<std::string> report = AssembleReportLines(sound);
        for (std::size_t slot = kFirstRunningSlot; slot <= kLastRunningSlot; ++slot) {
            const AssembledPiece& piece = sound.pieces[slot];
            QCOMPARE(piece.slot, slot);
            QVERIFY(piece.step);
            // Made tracks are not trimmed as ordinary pieces are, even with the option on. For
            // them the option acts through the place of the cut, held in step->start.
            QCOMPARE(piece.trimmed, std::size_t{0});
            const SpeedRange& range = *read.set.ranges[slot];
            // Slots 1 to 8 are tracks 2 to 9, from the idle recording. The ranges do not join
            // smoothly: slot 8 fires at 25 * 1.5 = 37.5 Hz and slot 9 at 55 * 0.8 = 44 Hz.
            const double firing = (slot <= 8 ? kIdle : kHigh) * SpeedOfSlot(range, slot);
            QCOMPARE(piece.step->speed, SpeedOfSlot(range, slot));
            if (!trim) {
                QCOMPARE(piece.step->start, std::size_t{0});
            }
            // The module's bytes of the track: its period, and its loop clean.
            const std::span<const std::uint8_t> bytes =
                std::span(sound.samples)
                    .subspan(static_cast<std::size_t>(sound.ends[slot - 1]), piece.samples);
            // Each entry of `ends` is the position just past its piece, so the entry before it is
            // where this piece begins. Running slots start after slot 0, which keeps slot - 1
            // valid.
            QCOMPARE(static_cast<std::int64_t>(piece.start + piece.samples), sound.ends[slot]);
            const double period = kModuleRate / firing;
            QVERIFY(std::fabs(PeriodNear(bytes, period) / period - 1) < 0.01);
            // Only the cut that was free to move is held to a clean seam in bytes. The plain one
            // is checked for its start and its period.
            if (trim) {
                QCOMPARE(GradeSeam(piece.step->seam), SeamGrade::Good);
                QVERIFY2(SeamJump(bytes) < kClickJump,
                         qPrintable(QString::number(SeamJump(bytes))));
            }
            // The report gives the step.
            QVERIFY(std::ranges::any_of(report, [&](const std::string& line) {
                // Both ends must match on the same line, so a right step reported under another
                // track does not count.
                return line.starts_with(SlotWords(slot) + ":") &&
                       line.ends_with(SpeedStepDetail(*piece.step));
            }));
        }
    }
}

void TestSpeedSteps::assemblyRefusals_data() {
    QTest::addColumn<QString>("line");   // the set's line 2
    QTest::addColumn<int>("slot");       // to blame
    QTest::addColumn<QString>("reason"); // its start
    // A fault of the whole range is blamed on its first slot here, while MakeSpeedSteps by itself
    // names no slot for it. The reason gives the full range either way.
    QTest::newRow("a recording that is missing")
        << "2-9 missing.wav" << 1 << "tracks 2 to 9 (missing.wav): there is no such file";
    QTest::newRow("a recording that is no sound")
        << "2-9 notes.wav" << 1 << "tracks 2 to 9 (notes.wav): not a sound file (";
    QTest::newRow("a recording of noise")
        << "2-17 noise.wav" << 1
        << "tracks 2 to 17 (noise.wav): " + Text(text::kNoPeriod, {"2.0", "250.0"});
    QTest::newRow("a silent recording")
        << "2-17 silence.wav" << 1
        << "tracks 2 to 17 (silence.wav): " + Q(std::string(text::kRecordingSilent));
    // Eight tracks from 1 to 3 step by 3^(1/7), so slot 3 runs at 1.369 and slot 4 at 1.601.
    // short.wav lasts 1.5 s and the tracks about one second, so slot 4 is the first that does not
    // fit.
    QTest::newRow("a speed that needs more of the recording")
        << "2-9 short.wav @1-3" << 4 << "track 5 (short.wav): at speed 1.601 it needs ";
    // Each track can be made, since 6 s at speed 1.1 take 6.6 s of the 8 s recorded. Only the sum
    // of sixteen such tracks, about 96 s, is too long, so no single slot is to blame.
    QTest::newRow("tracks too long for the module")
        << "2-17 idle.wav @1-1.1 6s" << -1 << "the pieces last ";
}

void TestSpeedSteps::assemblyRefusals() {
    QFETCH(QString, line);
    QFETCH(int, slot);
    QFETCH(QString, reason);
    WriteOtherTracks();
    // All files are written for every row, whichever one it uses, so missing.wav is the only name
    // in the table without a file.
    QVERIFY(WriteSound(Path("idle.wav").toStdString(), kWav16, 22050, 1, 8 * 22050,
                       Engine(30, kNoise, 22050)));
    QVERIFY(WriteSound(Path("short.wav").toStdString(), kWav16, 22050, 1, 33075,
                       Engine(30, kNoise, 22050)));
    QVERIFY(WriteSound(Path("noise.wav").toStdString(), kWav16, 22050, 1, 22050,
                       [](std::int64_t f, int c) {
                           return Engine(30, 0.8, 22050)(f, c) - Engine(30, 0, 22050)(f, c);
                       }));
    QVERIFY(WriteSound(Path("silence.wav").toStdString(), kWav16, 22050, 1, 22050,
                       [](std::int64_t, int) { return 0.0; }));
    // The file exists but holds plain text, so the refusal has to come from decoding it and not
    // from looking for it.
    QVERIFY(WriteBytes(Path("notes.wav").toStdString(),
                       std::vector<std::uint8_t>{'n', 'o', 't', 'e', 's', '\n'}));
    const SetFileRead read =
        ReadSetFile("1 crank.wav\n" + line.toStdString() + "\n18 stop.wav\ngun gun.wav\n");
    QVERIFY(!read.refusal);
    SoundSet set = read.set;
    // The tracks the range leaves free get the stop's file.
    for (std::size_t s = kFirstRunningSlot; s <= kLastRunningSlot; ++s) {
        // A range of 2-9 leaves slots 9 to 16 without a piece. Filling them makes the row's own
        // fault the reason for the refusal and not an incomplete set; slots that the range covers
        // are left as they were read.
        if (!set.pieces[s]) {
            set.pieces[s] = SetPiece{"stop.wav", 9};
        }
    }
    const AssembleResult result = Assemble(set, dir_->path().toStdString(), AssembleOptions{});
    QVERIFY(!result.sound);
    QVERIFY(result.refusal);
    QVERIFY2(Q(result.refusal->reason).startsWith(reason), result.refusal->reason.c_str());
    if (slot >= 0) {
        QCOMPARE(result.refusal->slot, std::optional<std::size_t>(slot));
        QCOMPARE(result.refusal->line, 2);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The include after it is
// required because a class with Q_OBJECT is defined in a source file and its moc output must be
// compiled along with it.
QTEST_GUILESS_MAIN(TestSpeedSteps)
#include "test_speed_steps.moc"
