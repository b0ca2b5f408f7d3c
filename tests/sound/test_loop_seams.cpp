// Loop seams: the measure on seams whose smoothness is known (phase slips, noise, silence, a square
// wave, a track placed anywhere), and the chain search on sounds whose smooth track ends are known
// (one period, speed steps, pieces of unrelated sounds joined), against an exhaustive search, the
// range, the checks' own rules on the texts written, ties and the ends it must not move.
#include "LabelFile.h"
#include "LoopSeams.h"
#include "TimeText.h"
#include "TrackSettings.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <tuple>
#include <vector>

using namespace oktu::sound;

namespace {

constexpr double kRate = 15625.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// An engine-like wave of one firing cycle, phase in radians, about ±1.
double Wave(double phase) {
    return 0.6 * std::sin(phase) + 0.3 * std::sin(2.0 * phase + 0.5) +
           0.15 * std::sin(3.0 * phase + 1.1);
}

std::uint8_t Quantise(double value) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + value), 0L, 255L));
}

// A sound of fixed speed steps: step k (k = 0 to 18, the cranking to the stop) runs at
// frequency hz[k] from its first sample to the next step's, the phase carried across.
struct StepSound {
    std::vector<std::uint8_t> samples;
    std::vector<double> clean;          // the wave without noise or rounding, 128 for silence
    std::vector<double> phase;          // the wave's phase at each sample
    std::vector<double> omega;          // the phase advance per sample there
    std::vector<std::int64_t> stepEnds; // the end of step k, k = 0 to 17
};

StepSound MakeSteps(const std::vector<double>& hz, const std::vector<std::int64_t>& lengths,
                    int noise, unsigned seed) {
    StepSound s;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> jitter(-noise, noise);
    double phase = 0.3;
    std::int64_t at = 0;
    for (std::size_t k = 0; k < hz.size(); ++k) {
        const double step = kTwoPi * hz[k] / kRate;
        for (std::int64_t n = 0; n < lengths[k]; ++n) {
            s.phase.push_back(phase);
            s.omega.push_back(step);
            s.clean.push_back(128.0 + 70.0 * Wave(phase));
            s.samples.push_back(Quantise(70.0 * Wave(phase) + jitter(random)));
            phase += step;
        }
        at += lengths[k];
        if (k < 18) {
            s.stepEnds.push_back(at);
        }
    }
    return s;
}

// Eighteen steps and a tail; the running steps rise from 40 Hz to 130 Hz.
StepSound RisingSteps(int noise, unsigned seed) {
    std::vector<double> hz{25.0};
    for (int k = 0; k < 16; ++k) {
        hz.push_back(40.0 + 6.0 * k);
    }
    hz.push_back(30.0); // the stop
    hz.push_back(30.0); // the rest of the sound
    std::vector<std::int64_t> lengths(hz.size(), 9000);
    return MakeSteps(hz, lengths, noise, seed);
}

// Typed ends a few milliseconds off the step ends, so that most seams click.
TrackEnds Mistyped(const std::vector<std::int64_t>& stepEnds) {
    TrackEnds ends{};
    const std::int64_t offsets[] = {37,  -53, 71,  -29, 61,  -83, 45,  -67, 31,
                                    -41, 89,  -57, 23,  -79, 49,  -35, 65,  0};
    for (int k = 0; k < 18; ++k) {
        ends[k] = stepEnds[k] + offsets[k];
    }
    ends[17] = stepEnds[17]; // the stop's end
    return ends;
}

// The largest change the clean sound makes by itself from one sample to the next within
// [start, end).
double LargestStep(const StepSound& s, std::int64_t start, std::int64_t end) {
    double largest = 0.0;
    for (std::int64_t n = start + 1; n < end; ++n) {
        largest = std::max(largest, std::fabs(s.clean[n] - s.clean[n - 1]));
    }
    return largest;
}

// How far the loop's first sample lies from where the wave would have gone on after the
// track's last sample, on the clean wave.
double SeamJump(const StepSound& s, std::int64_t start, std::int64_t end) {
    const double goesOn = s.phase[end - 1] + s.omega[end - 1];
    return std::fabs(128.0 + 70.0 * Wave(goesOn) - s.clean[start]);
}

double Sum(const SeamProposal& p, bool proposed) {
    double sum = 0.0;
    for (const SeamResult& r : p.tracks) {
        const auto& m = proposed ? r.proposedMeasure : r.measure;
        sum += m.value_or(0.0);
    }
    return sum;
}

// The finder's own sum for ends e of #1 to #17: each running track's seam judged by the predictor
// of the track as typed.
double ChainSum(std::span<const std::uint8_t> sound, const TrackEnds& typed, const TrackEnds& e,
                int first = 2, int last = 17) {
    double sum = 0.0;
    for (int k = first; k <= last; ++k) {
        const SeamModel model = FitSeamModel(sound, static_cast<std::size_t>(typed[k - 2]),
                                             static_cast<std::size_t>(typed[k - 1]));
        sum += std::max(JumpMeasure(sound, e[k - 1], e[k - 2], model), kSeamClean);
    }
    return sum;
}

// A tone of `period` samples, amplitude 100.
std::vector<std::uint8_t> Tone(std::size_t samples, double period) {
    std::vector<std::uint8_t> sound(samples);
    for (std::size_t n = 0; n < sound.size(); ++n) {
        sound[n] = Quantise(100.0 * std::sin(kTwoPi * static_cast<double>(n) / period));
    }
    return sound;
}

// The texts a front end writes for ends, from samples: the six-decimal label time (oktu-cli) or
// the marker's text (the window).
std::optional<std::string> LabelText(std::int64_t sample) {
    return oktu::LabelTimeForAddress(static_cast<std::uint32_t>(sample + oktu::kSoundOffset));
}
std::optional<std::string> MarkerText(std::int64_t sample) {
    return oktu::TimeTextForSample(sample);
}

// The 21 track times the build reads from the 18 end texts and three gun texts.
oktu::TrackTimes TimesOf(const std::array<std::string, 21>& texts) {
    oktu::TrackTimes t{};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        t[i + 1] = oktu::TextToFloat(texts[i]);
    }
    return t;
}

} // namespace

class TestLoopSeams : public QObject {
    Q_OBJECT

  private slots:
    // A tone of 32 samples a period (488 Hz) shifted against itself by a slip: the error depends
    // on where in the cycle the loop jumps (a step where the wave is steepest, a bend where the
    // values meet), so each slip is taken at its kindest and its worst place in the cycle.
    void measureOfAPhaseSlip_data() {
        QTest::addColumn<int>("slip");
        QTest::addColumn<bool>("worst");
        QTest::addColumn<int>("grade");
        QTest::newRow("whole periods") << 0 << true << int(SeamGrade::Good);
        QTest::newRow("11 degrees, kindest") << 1 << false << int(SeamGrade::Good);
        QTest::newRow("11 degrees, worst") << 1 << true << int(SeamGrade::Audible);
        QTest::newRow("34 degrees, kindest") << 3 << false << int(SeamGrade::Audible);
        QTest::newRow("22 degrees, worst") << 2 << true << int(SeamGrade::Bad);
        QTest::newRow("90 degrees, kindest") << 8 << false << int(SeamGrade::Bad);
        QTest::newRow("a period less 11 degrees, kindest") << 31 << false << int(SeamGrade::Good);
    }
    void measureOfAPhaseSlip() {
        QFETCH(int, slip);
        QFETCH(bool, worst);
        QFETCH(int, grade);
        const std::vector<std::uint8_t> sound = Tone(20000, 32.0);
        double chosen = worst ? 0.0 : std::numeric_limits<double>::infinity();
        for (std::size_t start = 1000; start < 1032; ++start) {
            const double m =
                SeamMeasure(sound, start, start + 200 * 32 + static_cast<std::size_t>(slip));
            QVERIFY(std::isfinite(m) && m >= 0.0);
            chosen = worst ? std::max(chosen, m) : std::min(chosen, m);
        }
        QVERIFY2(int(GradeSeam(chosen)) == grade, qPrintable(QString::number(chosen)));
    }

    void gradeBands() {
        QCOMPARE(GradeSeam(0.0), SeamGrade::Good);
        QCOMPARE(GradeSeam(std::nextafter(kSeamGoodBelow, 0.0)), SeamGrade::Good);
        QCOMPARE(GradeSeam(kSeamGoodBelow), SeamGrade::Audible);
        QCOMPARE(GradeSeam(std::nextafter(kSeamAudibleBelow, 0.0)), SeamGrade::Audible);
        QCOMPARE(GradeSeam(kSeamAudibleBelow), SeamGrade::Bad);
        QCOMPARE(GradeSeam(std::numeric_limits<double>::quiet_NaN()), SeamGrade::Bad);
        QCOMPARE(GradeName(SeamGrade::Audible), text::kGradeAudible);
    }

    // Noise loops anywhere without a click: each seam is as unforeseeable as the noise itself.
    // A single sample knocked out of the noise at the loop's start is heard by its size.
    void noiseLoopsAnywhere_data() {
        QTest::addColumn<int>("knock"); // in the noise's own deviations
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        QTest::addColumn<int>("ofAll"); // how many of the 28 seams must grade within
        QTest::newRow("as it is") << 0 << int(SeamGrade::Good) << int(SeamGrade::Good) << 26;
        QTest::newRow("a knock of 8") << 8 << int(SeamGrade::Audible) << int(SeamGrade::Bad) << 28;
        QTest::newRow("a knock of 20") << 20 << int(SeamGrade::Bad) << int(SeamGrade::Bad) << 28;
    }
    void noiseLoopsAnywhere() {
        QFETCH(int, knock);
        QFETCH(int, least);
        QFETCH(int, most);
        QFETCH(int, ofAll);
        std::mt19937 random(5);
        std::normal_distribution<double> gauss(0.0, 5.0);
        std::vector<std::uint8_t> sound(30000);
        for (std::uint8_t& x : sound) {
            x = Quantise(gauss(random));
        }
        int within = 0;
        for (std::size_t start = 500; start < 1500; start += 37) {
            std::vector<std::uint8_t> knocked = sound;
            knocked[start] = Quantise(static_cast<double>(knocked[start]) - 128.0 + 5.0 * knock);
            const int grade =
                int(GradeSeam(SeamMeasure(knocked, start, start + 20000 + start % 101)));
            within += grade >= least && grade <= most;
        }
        QVERIFY2(within >= ofAll, qPrintable(QString::number(within)));
    }

    // The level is the track's own: a quiet tone with the same slip measures about the same.
    // Silence, a square wave, a one-step jump in near silence: a number, never a division by
    // zero.
    void measureIsRelativeToTheLevel() {
        const std::vector<std::uint8_t> loud = Tone(8000, 160.0);
        std::vector<std::uint8_t> quiet(8000);
        for (std::size_t n = 0; n < quiet.size(); ++n) {
            quiet[n] = Quantise(40.0 * std::sin(kTwoPi * static_cast<double>(n) / 160.0));
        }
        const double a = SeamMeasure(loud, 500, 500 + 30 * 160 + 20);
        const double b = SeamMeasure(quiet, 500, 500 + 30 * 160 + 20);
        QVERIFY2(a >= kSeamAudibleBelow && std::fabs(a - b) < 0.35 * a,
                 qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
        const std::vector<std::uint8_t> silence(4000, 128);
        QCOMPARE(SeamMeasure(silence, 100, 3000), 0.0);
        std::vector<std::uint8_t> step(4000, 128);
        std::fill(step.begin() + 2000, step.end(), 129);
        QVERIFY(GradeSeam(SeamMeasure(step, 100, 3000)) != SeamGrade::Bad);
        std::vector<std::uint8_t> square(8000);
        for (std::size_t n = 0; n < square.size(); ++n) {
            square[n] = (n / 50) % 2 == 0 ? 200 : 56;
        }
        QCOMPARE(GradeSeam(SeamMeasure(square, 117, 117 + 4000)), SeamGrade::Good);
        QCOMPARE(GradeSeam(SeamMeasure(square, 117, 117 + 4050)), SeamGrade::Bad);
        QVERIFY(std::isfinite(SeamMeasure(square, 100, 100 + 4000)));
    }

    // Only what the module plays takes part: the same track measures exactly the same at the
    // sound's start, at its end and between any other sounds.
    void measureSeesOnlyTheLoop_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("a window long") << int(kSeamWindow);
        QTest::newRow("a window and one") << int(kSeamWindow) + 1;
        QTest::newRow("0.2 s") << 3125;
        QTest::newRow("longer than two fits") << int(2 * kSeamFitSpan) + 77;
    }
    void measureSeesOnlyTheLoop() {
        QFETCH(int, length);
        std::mt19937 random(9);
        std::uniform_int_distribution<int> byte(0, 255);
        std::vector<std::uint8_t> track(static_cast<std::size_t>(length));
        for (std::size_t n = 0; n < track.size(); ++n) {
            track[n] =
                Quantise(60.0 * std::sin(static_cast<double>(n) * 0.17) + byte(random) % 21 - 10);
        }
        const double alone = SeamMeasure(track, 0, track.size());
        QVERIFY(std::isfinite(alone));
        for (const std::size_t before : {std::size_t{0}, std::size_t{1}, std::size_t{40}}) {
            for (const std::size_t after : {std::size_t{0}, std::size_t{1}, std::size_t{40}}) {
                std::vector<std::uint8_t> sound(before + track.size() + after);
                for (std::uint8_t& x : sound) {
                    x = static_cast<std::uint8_t>(byte(random));
                }
                std::copy(track.begin(), track.end(),
                          sound.begin() + static_cast<std::ptrdiff_t>(before));
                QCOMPARE(SeamMeasure(sound, before, before + track.size()), alone);
            }
        }
    }

    // A jump measured at the sound's very edges, against the definition written out: samples
    // before the sound count as the mean, head samples past its end do not count.
    void jumpAtTheSoundsEdges_data() {
        QTest::addColumn<int>("tailEnd");
        QTest::addColumn<int>("headStart");
        QTest::newRow("tail from the first sample") << 3 << 500;
        QTest::newRow("no tail at all") << 0 << 500;
        QTest::newRow("head at the last sample") << 400 << 999;
        QTest::newRow("head 5 before the end") << 400 << 995;
        QTest::newRow("in place at the start") << 0 << 0;
        QTest::newRow("in place in the middle") << 600 << 600;
    }
    void jumpAtTheSoundsEdges() {
        QFETCH(int, tailEnd);
        QFETCH(int, headStart);
        std::vector<std::uint8_t> sound(1000);
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sound[n] =
                Quantise(90.0 * std::sin(static_cast<double>(n) * 0.05) + (n % 7 == 0 ? 9.0 : 0.0));
        }
        const SeamModel model = FitSeamModel(sound, 0, sound.size());
        // The played sequence: the tail's samples up to tailEnd, then the head's.
        const auto played = [&](std::int64_t i) -> double { // i < 0: before the jump
            const std::int64_t n = i < 0 ? tailEnd + i : headStart + i;
            return n < 0 || n >= std::int64_t(sound.size()) ? 0.0
                                                            : sound[std::size_t(n)] - model.mean;
        };
        const auto natural = [&](std::int64_t from, std::int64_t to) {
            double sum = 0.0;
            int count = 0;
            for (std::int64_t n = std::max<std::int64_t>(from, 0);
                 n < std::min<std::int64_t>(to, 1000); ++n) {
                double e = sound[std::size_t(n)] - model.mean;
                for (std::int64_t k = 1; k <= std::int64_t(kSeamOrder); ++k) {
                    e -= model.weights[std::size_t(k - 1)] *
                         (n - k < 0 ? 0.0 : sound[std::size_t(n - k)] - model.mean);
                }
                sum += e * e;
                ++count;
            }
            return count > 0 ? sum / count : model.residual;
        };
        double error = 0.0;
        double used = 0.0;
        for (std::int64_t i = 0; i < std::int64_t(kSeamHead); ++i) {
            if (headStart + i >= 1000) {
                continue;
            }
            double e = played(i);
            for (std::int64_t k = 1; k <= std::int64_t(kSeamOrder); ++k) {
                e -= model.weights[std::size_t(k - 1)] * played(i - k);
            }
            const double w = double(kSeamHead) - double(i);
            error += w * e * e;
            used += w;
        }
        const double level = 0.5 * (natural(tailEnd - std::int64_t(kSeamLocal), tailEnd) +
                                    natural(headStart + std::int64_t(kSeamHead),
                                            headStart + std::int64_t(kSeamHead + kSeamLocal))) +
                             model.floor;
        const double expected = error / (used * level);
        const double m = JumpMeasure(sound, tailEnd, headStart, model);
        QVERIFY2(std::fabs(m - expected) <= 1e-4 * expected,
                 qPrintable(QStringLiteral("%1, written out %2").arg(m).arg(expected)));
    }

    void unmeasurableTracks() {
        std::vector<std::uint8_t> sound(1000, 100);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 SeamMeasure(sound, 10, 10 + kSeamWindow - 1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SeamMeasure(sound, 500, 1001));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SeamMeasure(sound, 600, 500));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, SeamMeasure({}, 0, 0));
        QCOMPARE(SeamProblem({}, 2, 0, 100).value_or(""), "track 2: the sound is empty");
        QCOMPARE(SeamProblem(sound, 5, 900, 1100).value_or(""),
                 "track 5: from 0.057600 s to 0.070400 s lies outside the sound, which is "
                 "0.064000 s long");
        QCOMPARE(SeamProblem(sound, 5, -10, 100).value_or(""),
                 "track 5: from -0.000640 s to 0.006400 s lies outside the sound, which is "
                 "0.064000 s long");
        QCOMPARE(SeamProblem(sound, 7, 100, 120).value_or(""),
                 "track 7: 1.280 ms long, shorter than the seam window of 2.048 ms");
        QCOMPARE(SeamProblem(sound, 4, 900, 100).value_or(""),
                 "track 4: its ends are in the wrong order, it would end at 0.006400 s before it "
                 "starts at 0.057600 s");
        QVERIFY(!SeamProblem(sound, 7, 100, 100 + kSeamWindow).has_value());
        QVERIFY(std::isfinite(SeamMeasure(sound, 100, 100 + kSeamWindow)));
    }

    // A click inside a track is found where it is, by the same measure in place; the sound
    // around it has none.
    void aClickInsideIsFound_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("found");
        QTest::newRow("a step of 60") << 60 << true;
        QTest::newRow("a step of 25") << 25 << true;
        QTest::newRow("none") << 0 << false;
    }
    void aClickInsideIsFound() {
        QFETCH(int, height);
        QFETCH(bool, found);
        std::mt19937 random(4);
        std::uniform_int_distribution<int> noise(-2, 2);
        std::vector<std::uint8_t> sound(20000);
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sound[n] = Quantise(70.0 * Wave(kTwoPi * static_cast<double>(n) / 250.0) +
                                noise(random) + (n >= 7777 ? height : 0));
        }
        const SeamModel model = FitSeamModel(sound, 1000, 19000);
        const std::vector<Click> clicks = ClicksIn(sound, 1000, 19000, model);
        if (!found) {
            QVERIFY(clicks.empty());
            return;
        }
        QCOMPARE(clicks.size(), std::size_t{1});
        QVERIFY(std::llabs(clicks[0].at - 7777) <= 2);
        QVERIFY(clicks[0].measure >= kSeamAudibleBelow);
    }

    // One period throughout, no noise: every seam becomes clean.
    void onePeriodBecomesWholePeriods() {
        std::vector<std::uint8_t> sound(18 * 9000 + 5000);
        constexpr std::int64_t kPeriod = 250;
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sound[n] = Quantise(70.0 * Wave(kTwoPi * static_cast<double>(n % kPeriod) / kPeriod));
        }
        std::vector<std::int64_t> stepEnds;
        for (int k = 1; k <= 18; ++k) {
            stepEnds.push_back(k * 9000);
        }
        const TrackEnds typed = Mistyped(stepEnds);
        const SeamProposal p = ProposeLoopEnds(sound, typed);
        QVERIFY(p.anyMeasured);
        int clicked = 0;
        for (const SeamResult& r : p.tracks) {
            QVERIFY(r.problem.empty());
            clicked += GradeSeam(*r.measure) != SeamGrade::Good;
            QCOMPARE(GradeSeam(*r.proposedMeasure), SeamGrade::Good);
            QCOMPARE(r.proposedEnd, p.ends[r.track - 1]);
        }
        QVERIFY(clicked >= 12); // the typed ends did click
        QCOMPARE(p.ends[17], typed[17]);
    }

    // Steps of their own period, phase-continuous, with and without noise: after the search
    // every seam is as smooth as the sound itself, the loop's first sample lying where the
    // wave would have gone on after the track's last, within thrice the sound's own largest step
    // and its noise (a seam the finder calls clean is no cleaner than it needs to be).
    void speedStepsBecomeSmooth_data() {
        QTest::addColumn<int>("noise");
        QTest::addColumn<unsigned>("seed");
        QTest::newRow("clean") << 0 << 1u;
        QTest::newRow("noise 3") << 3 << 2u;
        QTest::newRow("noise 6") << 6 << 3u;
    }
    void speedStepsBecomeSmooth() {
        QFETCH(int, noise);
        QFETCH(unsigned, seed);
        const StepSound s = RisingSteps(noise, seed);
        const TrackEnds typed = Mistyped(s.stepEnds);
        const SeamProposal p = ProposeLoopEnds(s.samples, typed);
        int clickedBefore = 0;
        for (const SeamResult& r : p.tracks) {
            const std::int64_t start = p.ends[r.track - 2];
            const std::int64_t end = p.ends[r.track - 1];
            const std::int64_t typedStart = typed[r.track - 2];
            const double allowed = 3.0 * LargestStep(s, start, end) + 2.0 * noise;
            if (SeamJump(s, typedStart, r.end) > allowed) {
                ++clickedBefore;
            }
            QVERIFY2(SeamJump(s, start, end) <= allowed,
                     qPrintable(QStringLiteral("track %1: a jump of %2 where the sound steps "
                                               "at most %3")
                                    .arg(r.track)
                                    .arg(SeamJump(s, start, end))
                                    .arg(allowed)));
            QCOMPARE(GradeSeam(*r.proposedMeasure), SeamGrade::Good);
        }
        QVERIFY(clickedBefore >= 12);
        QVERIFY(Sum(p, true) < Sum(p, false));
    }

    // The whole chain's sum equals the smallest an exhaustive search over every allowed choice
    // of the movable ends finds. Tracks #6 to #17 are too short to measure (or lie past the
    // sound's end), so the ends of #1 to #4 are the free ones and #5's end stays.
    void chainEqualsExhaustiveSearch_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("shortTrack"); // a running track just longer than the window
        QTest::addColumn<int>("tail");       // samples after #5's end, 0 for the whole sound
        QTest::newRow("noise, range 4") << 11u << 4 << 0 << 0;
        QTest::newRow("tone and noise, range 5") << 12u << 5 << 0 << 0;
        QTest::newRow("a short track bounds the order") << 13u << 5 << 3 << 0;
        QTest::newRow("the cranking near the start") << 14u << 6 << 2 << 0;
        QTest::newRow("the sound ends just after #5") << 16u << 5 << 0 << 12;
    }
    void chainEqualsExhaustiveSearch() {
        QFETCH(unsigned, seed);
        QFETCH(int, range);
        QFETCH(int, shortTrack);
        QFETCH(int, tail);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<int> small(-20, 20);
        std::vector<std::uint8_t> sound(1200);
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sound[n] =
                seed % 2 == 0
                    ? Quantise(60.0 * std::sin(static_cast<double>(n) * 0.21) + small(random))
                    : static_cast<std::uint8_t>(byte(random));
        }
        TrackEnds ends{};
        std::int64_t at = shortTrack == 2 ? 3 : 90;
        for (int k = 1; k <= 18; ++k) {
            ends[k - 1] = at;
            at += k + 1 == shortTrack ? kSeamWindow + 2 : (k < 5 ? 130 + 7 * k : 10);
        }
        if (tail > 0) {
            sound.resize(static_cast<std::size_t>(ends[4] + tail)); // #6 on lie outside it
        }
        const SeamProposal p = ProposeLoopEnds(sound, ends, static_cast<std::size_t>(range));
        for (int k = 6; k <= 17; ++k) {
            QVERIFY(!p.tracks[k - 2].problem.empty());
        }
        // Every choice of the ends of #1 to #4 within range, in [0, size], the cranking keeping a
        // sample, each measured track at least a window long.
        for (int k = 2; k <= 5; ++k) {
            const SeamModel model = FitSeamModel(sound, static_cast<std::size_t>(ends[k - 2]),
                                                 static_cast<std::size_t>(ends[k - 1]));
            QVERIFY(ClicksIn(sound, ends[k - 2] - range, ends[k - 1] + range, model).empty());
        }
        TrackEnds trial = ends;
        double best = std::numeric_limits<double>::infinity();
        std::array<std::int64_t, 5> e{};
        e[4] = ends[4];
        const std::function<void(int)> visit = [&](int j) {
            if (j == 4) {
                for (int k = 2; k <= 5; ++k) {
                    if (e[k - 1] - e[k - 2] < static_cast<std::int64_t>(kSeamWindow)) {
                        return;
                    }
                    trial[k - 1] = e[k - 1];
                }
                trial[0] = e[0];
                best = std::min(best, ChainSum(sound, ends, trial, 2, 5));
                return;
            }
            for (std::int64_t d = -range; d <= range; ++d) {
                e[j] = ends[j] + d;
                if (e[j] < (j == 0 ? std::min<std::int64_t>(1, ends[0]) : 0)) {
                    continue;
                }
                visit(j + 1);
            }
        };
        visit(0);
        QVERIFY(std::isfinite(best));
        const double chain = ChainSum(sound, ends, p.ends, 2, 5);
        QVERIFY2(std::fabs(chain - best) < 1e-9 * std::max(1.0, best),
                 qPrintable(QStringLiteral("chain %1, exhaustive %2").arg(chain).arg(best)));
        for (int k = 5; k <= 18; ++k) {
            QCOMPARE(p.ends[k - 1], ends[k - 1]);
        }
    }

    // Range 0 moves nothing; any range keeps every end within it and in order; the stop's end
    // never moves.
    void rangeAndOrderAreKept_data() {
        QTest::addColumn<int>("range");
        QTest::newRow("0") << 0;
        QTest::newRow("1 ms") << 15;
        QTest::newRow("20 ms") << 312;
        QTest::newRow("50 ms") << 781;
    }
    void rangeAndOrderAreKept() {
        QFETCH(int, range);
        const StepSound s = RisingSteps(4, 7);
        TrackEnds typed = Mistyped(s.stepEnds);
        // Two tracks a little longer than the window: a wide range must not run them over.
        typed[5] = typed[4] + kSeamWindow + 3;
        typed[12] = typed[11] + kSeamWindow + 1;
        const SeamProposal p = ProposeLoopEnds(s.samples, typed, static_cast<std::size_t>(range));
        QCOMPARE(p.ends[17], typed[17]);
        for (int k = 0; k < 18; ++k) {
            QVERIFY(std::llabs(p.ends[k] - typed[k]) <= range);
            if (k > 0) {
                QVERIFY(p.ends[k] - p.ends[k - 1] >= (k < 17 ? std::int64_t(kSeamWindow) : 1));
            }
        }
        if (range == 0) {
            QCOMPARE(p.ends, typed);
            QCOMPARE(Sum(p, true), Sum(p, false));
        } else {
            QVERIFY(Sum(p, true) < Sum(p, false));
        }
    }

    // Limits on the tracks' lengths hold for every moved end; a track typed outside them may
    // keep its length.
    void limitsAreKept() {
        const StepSound s = RisingSteps(2, 9);
        const TrackEnds typed = Mistyped(s.stepEnds);
        SeamLimits limits;
        limits.shortest = 8990;
        limits.longest = 9010;
        limits.firstEnd = typed[0];                  // the cranking may only grow
        limits.shortestStop = typed[17] - typed[16]; // the stop may not change: #17's end stays
        limits.longestStop = typed[17] - typed[16];
        const SeamProposal p = ProposeLoopEnds(s.samples, typed, kDefaultSeamRange, limits);
        QVERIFY(p.ends[0] >= typed[0]);
        QCOMPARE(p.ends[16], typed[16]);
        for (int k = 2; k <= 17; ++k) {
            const std::int64_t length = p.ends[k - 1] - p.ends[k - 2];
            const std::int64_t was = typed[k - 1] - typed[k - 2];
            QVERIFY2(
                length >= std::min<std::int64_t>(8990, was) &&
                    length <= std::max<std::int64_t>(9010, was),
                qPrintable(
                    QStringLiteral("track %1: %2 samples, typed %3").arg(k).arg(length).arg(was)));
        }
        QVERIFY(Sum(p, true) < Sum(p, false));
        // Without the limits the same search moves #17's end, to a sum no larger.
        const SeamProposal free = ProposeLoopEnds(s.samples, typed);
        QVERIFY(free.ends[16] != typed[16]);
        QVERIFY(Sum(free, true) <= Sum(p, true));
    }

    // Fixed ends stay; with all but one track's two ends fixed only those two move, to a sum no
    // larger than the typed one.
    void fixedEndsStay() {
        const StepSound s = RisingSteps(2, 9);
        const TrackEnds typed = Mistyped(s.stepEnds);
        SeamLimits limits;
        limits.fixedEnds.fill(true);
        limits.fixedEnds[5 - 1] = false; // #6 runs from the end of #5 to its own end
        limits.fixedEnds[6 - 1] = false;
        const SeamProposal p = ProposeLoopEnds(s.samples, typed, kDefaultSeamRange, limits);
        for (int k = 1; k <= 18; ++k) {
            if (k != 5 && k != 6) {
                QCOMPARE(p.ends[k - 1], typed[k - 1]);
            }
        }
        QVERIFY(p.ends[4] != typed[4] || p.ends[5] != typed[5]);
        QVERIFY(Sum(p, true) < Sum(p, false));
        QVERIFY(*p.tracks[6 - 2].proposedMeasure < *p.tracks[6 - 2].measure);
    }

    // One loop alone: only its two ends move, and they make the weighted sum of the three seams
    // they touch the smallest of every pair of places within the range, its own seam first. On
    // one tone of 100 samples the three tracks' slips do not add up to whole periods, so not all
    // three can loop cleanly: the chosen loop does.
    void oneLoopComesFirst() {
        const StepSound s = MakeSteps(std::vector<double>(19, 15625.0 / 100.0),
                                      std::vector<std::int64_t>(19, 9000), 0, 1);
        const TrackEnds typed = Mistyped(s.stepEnds);
        constexpr std::int64_t kRange = 30;
        const SeamLimits limits = OneLoopLimits({}, 6);
        const SeamProposal p =
            ProposeLoopEnds(s.samples, typed, static_cast<std::size_t>(kRange), limits);
        for (int k = 1; k <= 18; ++k) {
            if (k != 5 && k != 6) {
                QCOMPARE(p.ends[k - 1], typed[k - 1]);
            }
        }
        const auto weighted = [&](std::int64_t a, std::int64_t b) {
            TrackEnds e = typed;
            e[4] = a;
            e[5] = b;
            return kNeighbourSeamWeight * ChainSum(s.samples, typed, e, 5, 5) +
                   ChainSum(s.samples, typed, e, 6, 6) +
                   kNeighbourSeamWeight * ChainSum(s.samples, typed, e, 7, 7);
        };
        const double found = weighted(p.ends[4], p.ends[5]);
        double best = found;
        for (std::int64_t a = typed[4] - kRange; a <= typed[4] + kRange; ++a) {
            for (std::int64_t b = typed[5] - kRange; b <= typed[5] + kRange; ++b) {
                best = std::min(best, weighted(a, b));
            }
        }
        QVERIFY(std::fabs(found - best) < 1e-9);
        QCOMPARE(GradeSeam(*p.tracks[6 - 2].proposedMeasure), SeamGrade::Good);
    }

    // A track that cannot be measured keeps both its ends and says why; the others still move.
    void badTracksStayAndSayWhy() {
        const StepSound s = RisingSteps(0, 5);
        TrackEnds typed = Mistyped(s.stepEnds);
        typed[8] = typed[7] + 10; // #9 is 10 samples long
        const SeamProposal p = ProposeLoopEnds(s.samples, typed);
        QVERIFY(p.anyMeasured);
        const SeamResult& nine = p.tracks[9 - 2];
        QCOMPARE(
            QString::fromStdString(nine.problem),
            QStringLiteral("track 9: 0.640 ms long, shorter than the seam window of 2.048 ms"));
        QVERIFY(!nine.measure && !nine.proposedMeasure);
        QCOMPARE(p.ends[7], typed[7]);
        QCOMPARE(p.ends[8], typed[8]);
        QCOMPARE(nine.proposedEnd, typed[8]);
        QVERIFY(p.ends[3] != typed[3]); // the mistyped #4 was moved

        // Ends beyond the sound: #16 and #17 and the stop lie past its end.
        TrackEnds beyond = Mistyped(s.stepEnds);
        const auto size = static_cast<std::int64_t>(s.samples.size());
        beyond[15] = size + 100;
        beyond[16] = size + 200;
        beyond[17] = size + 300;
        const SeamProposal q = ProposeLoopEnds(s.samples, beyond);
        QVERIFY(!q.tracks[16 - 2].problem.empty());
        QVERIFY(!q.tracks[17 - 2].problem.empty());
        QVERIFY(q.tracks[15 - 2].problem.empty());
        QCOMPARE(q.ends[14], beyond[14]); // #15's end is #16's start
        QCOMPARE(q.ends[15], beyond[15]);
        QCOMPARE(q.ends[16], beyond[16]);

        // Ends as far off as a number goes (a field that held no time): no overflow, the
        // stop's end may be anything.
        TrackEnds wild = Mistyped(s.stepEnds);
        wild[2] = std::numeric_limits<std::int64_t>::min();
        wild[17] = std::numeric_limits<std::int64_t>::min();
        const SeamProposal w = ProposeLoopEnds(s.samples, wild);
        QVERIFY(!w.tracks[3 - 2].problem.empty() && !w.tracks[4 - 2].problem.empty());
        QCOMPARE(w.ends[2], wild[2]);
        QCOMPARE(w.ends[17], wild[17]);
        QVERIFY(w.ends[16] <= wild[16]); // #17 cannot grow past a stop that ends before it
        QVERIFY(w.ends[9] != wild[9]);

        // Nothing measurable at all.
        const SeamProposal none = ProposeLoopEnds({}, typed);
        QVERIFY(!none.anyMeasured);
        QCOMPARE(none.ends, typed);
        for (const SeamResult& r : none.tracks) {
            QCOMPARE(QString::fromStdString(r.problem),
                     QStringLiteral("track %1: the sound is empty").arg(r.track));
        }
    }

    // Pieces of unrelated sounds, each a whole number of its own periods, joined without a fade:
    // every seam is good, and the finder moves nothing. With a few milliseconds of tail added to
    // each piece the seams go bad, and the finder still takes no join inside a loop: it moves an
    // end only where that leaves every join at an end.
    void joinedPiecesStayOnTheirJoins_data() {
        QTest::addColumn<int>("tail");
        QTest::addColumn<int>("range");
        QTest::newRow("whole periods") << 0 << 312;
        QTest::newRow("whole periods, 50 ms") << 0 << 781;
        QTest::newRow("3 ms tails") << 47 << 312;
        QTest::newRow("5 ms tails, 50 ms") << 78 << 781;
    }
    void joinedPiecesStayOnTheirJoins() {
        QFETCH(int, tail);
        QFETCH(int, range);
        std::vector<std::uint8_t> sound;
        TrackEnds ends{};
        std::mt19937 random(8);
        std::uniform_real_distribution<double> phase(0.0, kTwoPi);
        for (int k = 1; k <= 19; ++k) {
            const int period = 90 + 23 * k;
            const double start = phase(random);
            const int length = (6000 / period + 1) * period + tail;
            for (int n = 0; n < length; ++n) {
                sound.push_back(Quantise((40.0 + 2 * k) * Wave(start + kTwoPi * n / period)));
            }
            if (k <= 18) {
                ends[k - 1] = static_cast<std::int64_t>(sound.size());
            }
        }
        const SeamProposal p = ProposeLoopEnds(sound, ends, static_cast<std::size_t>(range));
        int bad = 0;
        for (const SeamResult& r : p.tracks) {
            bad += GradeSeam(*r.measure) == SeamGrade::Bad;
            if (tail == 0) {
                QCOMPARE(GradeSeam(*r.measure), SeamGrade::Good);
            }
            QVERIFY2(!r.clickInside, qPrintable(QStringLiteral("track %1 takes a click at %2")
                                                    .arg(r.track)
                                                    .arg(r.clickInside ? r.clickInside->at : 0)));
        }
        for (int k = 1; k <= 17; ++k) {
            if (tail == 0) {
                QCOMPARE(p.ends[k - 1], ends[k - 1]);
            } else if (p.ends[k - 1] != ends[k - 1]) {
                // Only a join the sound runs through unheard may come inside a loop; the
                // cranking and the stop may take any, as they do not loop.
                const bool looped = k == 1 ? p.ends[0] < ends[0] : k < 17 || p.ends[16] > ends[16];
                const SeamModel next = FitSeamModel(sound, static_cast<std::size_t>(ends[k - 1]),
                                                    static_cast<std::size_t>(ends[k]));
                const double m = JumpMeasure(sound, ends[k - 1], ends[k - 1], next);
                QVERIFY2(!looped || GradeSeam(m) == SeamGrade::Good,
                         qPrintable(QStringLiteral("end %1 moved by %2 off a join of %3")
                                        .arg(k)
                                        .arg(p.ends[k - 1] - ends[k - 1])
                                        .arg(m)));
            }
        }
        if (tail > 0) {
            QVERIFY(bad >= 12);
        }
    }

    // Told where the joins are, the finder counts a join it would take inside a loop as a click
    // even where the pieces happen to meet smoothly: one tone cut into pieces stays on its cuts.
    void knownJoinsStay() {
        const std::vector<std::uint8_t> sound = Tone(19 * 7000, 100.0);
        TrackEnds ends{};
        for (int k = 1; k <= 18; ++k) {
            ends[k - 1] = k * 7000 + 37 * k; // a slip of 133 degrees at every seam
        }
        SeamLimits limits;
        limits.joins.assign(ends.begin(), ends.end());
        const SeamProposal kept = ProposeLoopEnds(sound, ends, kDefaultSeamRange, limits);
        for (int k = 2; k <= 16; ++k) {
            QCOMPARE(kept.ends[k - 1], ends[k - 1]);
        }
        QVERIFY(kept.ends[0] >= ends[0] &&
                kept.ends[16] <= ends[16]); // into the cranking, the stop
        const SeamProposal free = ProposeLoopEnds(sound, ends);
        QVERIFY(free.ends != ends);
    }

    // The checks' own rules on the texts the ends will get: tracks typed just above a bound
    // keep passing the build's checks whatever the tone and wherever the sound starts, with the
    // texts oktu-cli writes and the marker's texts, judged exactly or by the sample margin.
    void proposalsPassTheChecks_data() {
        QTest::addColumn<double>("period");
        QTest::addColumn<QString>("bound"); // the tracks typed just above a bound
        QTest::addColumn<bool>("exact");
        QTest::addColumn<bool>("marker");
        // oktu-cli judges its label texts exactly; the window its marker texts, by the margin.
        for (const auto& [exact, marker, how] : {std::tuple{true, false, "exact, label texts"},
                                                 std::tuple{false, true, "margin, marker texts"},
                                                 std::tuple{true, true, "exact, marker texts"}}) {
            QTest::addRow("running 0.5 s, period 600, %s", how)
                << 600.0 << "running" << exact << marker;
            QTest::addRow("running 0.5 s, period 37, %s", how)
                << 37.0 << "running" << exact << marker;
            QTest::addRow("stop 0.5 s, period 600, %s", how) << 600.0 << "stop" << exact << marker;
            QTest::addRow("running 6 s, period 600, %s", how) << 600.0 << "long" << exact << marker;
            QTest::addRow("gun parts 0.25 s, period 211, %s", how)
                << 211.0 << "gun" << exact << marker;
        }
    }
    void proposalsPassTheChecks() {
        QFETCH(double, period);
        QFETCH(QString, bound);
        QFETCH(bool, exact);
        QFETCH(bool, marker);
        const EndText write = marker ? EndText(MarkerText) : EndText(LabelText);
        int moved = 0;
        for (int offset = 0; offset < 40; ++offset) {
            // Typed ends: a little above each bound, the first end at a start that moves.
            const double first = 0.5 + 0.0137 * offset;
            const double running = bound == "long" ? 5.99875 : 0.50125;
            std::array<std::string, 21> texts;
            double at = first;
            texts[0] = *LabelText(oktu::SampleOfTime(static_cast<float>(at)));
            for (int k = 2; k <= 17; ++k) {
                at += k % 2 == 0 || bound != "long" ? running : 0.6;
                texts[k - 1] = oktu::FormatNumber(static_cast<float>(at), 5);
            }
            at += bound == "stop" ? 0.50125 : 1.0;
            texts[17] = oktu::FormatNumber(static_cast<float>(at), 5);
            const double gun = bound == "gun" ? 0.25125 : 0.5;
            texts[18] = texts[17];
            texts[19] = oktu::FormatNumber(static_cast<float>(at + gun), 5);
            texts[20] = oktu::FormatNumber(static_cast<float>(at + 2 * gun), 5);
            QVERIFY(!oktu::CheckTracks(TimesOf(texts)));
            const std::vector<std::uint8_t> sound =
                Tone(static_cast<std::size_t>((at + 1.5) * kRate), period);
            const TypedEnds typed = EndsOfTexts(std::span<const std::string, 18>(texts.data(), 18));
            const SeamLimits limits = exact ? CheckedSeamLimits(typed, write) : CheckedSeamLimits();
            const SeamProposal p = ProposeLoopEnds(sound, typed.ends, 100, limits);
            for (int k = 1; k <= 17; ++k) {
                if (p.ends[k - 1] != typed.ends[k - 1]) {
                    texts[k - 1] = write(p.ends[k - 1]).value();
                    ++moved;
                }
            }
            const auto failure = oktu::CheckTracks(TimesOf(texts));
            QVERIFY2(!failure,
                     qPrintable(QStringLiteral("offset %1: %2")
                                    .arg(offset)
                                    .arg(QString::fromStdString(failure ? failure->message : ""))));
        }
        QVERIFY(moved > 0);
    }

    // A stop typed shorter than its bound keeps its length (it may grow back toward the bound),
    // and the rest of the chain is smoothed all the same.
    void aShortStopKeepsItsLength_data() {
        QTest::addColumn<int>("stop"); // samples of the stop as typed
        QTest::newRow("a third of its bound") << 2600;
        QTest::newRow("one sample short") << 7813;
        QTest::newRow("shorter than the range") << 100;
    }
    void aShortStopKeepsItsLength() {
        QFETCH(int, stop);
        const StepSound s = RisingSteps(2, 9);
        TrackEnds typed = Mistyped(s.stepEnds);
        typed[17] = typed[16] + stop;
        const SeamProposal p =
            ProposeLoopEnds(s.samples, typed, kDefaultSeamRange, CheckedSeamLimits());
        QVERIFY(p.ends[17] - p.ends[16] >= stop);
        QCOMPARE(p.ends[17], typed[17]);
        int moved = 0;
        for (int k = 0; k < 16; ++k) {
            moved += p.ends[k] != typed[k];
        }
        QVERIFY(moved >= 12);
    }

    // Of places that smooth the chain equally well the one nearest the typed place wins, the
    // earlier of two as near. On a tone of 16 samples a period every slip of a sample is heard,
    // so the clean places of the one end that may move are whole periods apart.
    void tiesGoToTheNearestAndEarlier_data() {
        QTest::addColumn<int>("off");
        QTest::addColumn<int>("expected");
        QTest::newRow("half a period off: the earlier") << 8 << 0;
        QTest::newRow("nearer before") << 5 << 0;
        QTest::newRow("nearer after") << 11 << 16;
        QTest::newRow("clean as typed: stays") << 0 << 0;
    }
    void tiesGoToTheNearestAndEarlier() {
        QFETCH(int, off);
        QFETCH(int, expected);
        const std::vector<std::uint8_t> sound = Tone(19 * 9008, 16.0);
        TrackEnds ends{};
        for (int k = 1; k <= 18; ++k) {
            ends[k - 1] = 9008 * k;
        }
        ends[8] += off; // the end of #9
        SeamLimits limits;
        limits.fixedEnds.fill(true);
        limits.fixedEnds[8] = false;
        const SeamProposal p = ProposeLoopEnds(sound, ends, 20, limits);
        QCOMPARE(p.ends[8] - 9008 * 9, std::int64_t{expected});
    }
};

QTEST_GUILESS_MAIN(TestLoopSeams)
#include "test_loop_seams.moc"
