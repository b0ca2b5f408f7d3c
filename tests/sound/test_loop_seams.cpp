// Loop seams: the measure on seams whose smoothness is known, and the chain search on sounds
// whose smooth track ends are known (one period, noise, speed steps of their own period),
// against an exhaustive search, the range and the ends it must not move.
#include "LoopSeams.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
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

} // namespace

class TestLoopSeams : public QObject {
    Q_OBJECT

  private slots:
    // A tone shifted against itself by a slip: with a period that the window covers whole, the
    // measure is the phase slip's 1 - cos, as the README's bands say, and grades by them.
    void measureOfAPhaseSlip_data() {
        QTest::addColumn<int>("slip");
        QTest::addColumn<int>("grade");
        // A period of 32 samples: 11.25 degrees a sample.
        QTest::newRow("whole periods") << 0 << int(SeamGrade::Good);
        QTest::newRow("11 degrees") << 1 << int(SeamGrade::Good);
        QTest::newRow("22 degrees") << 2 << int(SeamGrade::Audible);
        QTest::newRow("34 degrees") << 3 << int(SeamGrade::Audible);
        QTest::newRow("45 degrees") << 4 << int(SeamGrade::Bad);
        QTest::newRow("half a period") << 16 << int(SeamGrade::Bad);
        QTest::newRow("a period less 11 degrees") << 31 << int(SeamGrade::Good);
    }
    void measureOfAPhaseSlip() {
        QFETCH(int, slip);
        QFETCH(int, grade);
        std::vector<std::uint8_t> sound(20000);
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sound[n] = Quantise(100.0 * std::sin(kTwoPi * static_cast<double>(n) / 32.0));
        }
        for (const std::size_t start : {1000, 1013}) {
            const std::size_t end = start + 200 * 32 + static_cast<std::size_t>(slip);
            const double m = SeamMeasure(sound, start, end);
            const double expected = 1.0 - std::cos(kTwoPi * slip / 32.0);
            QVERIFY2(std::fabs(m - expected) < 0.005 + 0.03 * expected,
                     qPrintable(QStringLiteral("measure %1, expected %2").arg(m).arg(expected)));
            QCOMPARE(int(GradeSeam(m)), grade);
        }
    }

    void gradeBands() {
        QCOMPARE(GradeSeam(0.0), SeamGrade::Good);
        QCOMPARE(GradeSeam(std::nextafter(kSeamGoodBelow, 0.0)), SeamGrade::Good);
        QCOMPARE(GradeSeam(kSeamGoodBelow), SeamGrade::Audible);
        QCOMPARE(GradeSeam(std::nextafter(kSeamAudibleBelow, 0.0)), SeamGrade::Audible);
        QCOMPARE(GradeSeam(kSeamAudibleBelow), SeamGrade::Bad);
        QCOMPARE(GradeName(SeamGrade::Audible), text::kGradeAudible);
    }

    // The level is the track's own: a quiet track with the same shaped jump measures the same.
    void measureIsRelativeToTheLevel() {
        std::vector<std::uint8_t> loud(8000), quiet(8000);
        for (std::size_t n = 0; n < loud.size(); ++n) {
            loud[n] = Quantise(100.0 * std::sin(kTwoPi * static_cast<double>(n) / 160.0));
            quiet[n] = Quantise(25.0 * std::sin(kTwoPi * static_cast<double>(n) / 160.0));
        }
        const double a = SeamMeasure(loud, 500, 500 + 30 * 160 + 20);
        const double b = SeamMeasure(quiet, 500, 500 + 30 * 160 + 20);
        QVERIFY2(a > 0.1 && std::fabs(a - b) < 0.05 * a,
                 qPrintable(QStringLiteral("%1 %2").arg(a).arg(b)));
        // Silence looped into silence is seamless, not a division by zero.
        const std::vector<std::uint8_t> silence(4000, 128);
        QCOMPARE(SeamMeasure(silence, 100, 3000), 0.0);
    }

    // At the sound's edges the window loses the samples that are not there, and still measures.
    void measureAtTheSoundsEdges() {
        std::vector<std::uint8_t> sound(1000);
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sound[n] = Quantise(100.0 * std::sin(kTwoPi * static_cast<double>(n) / 100.0));
        }
        QVERIFY(SeamMeasure(sound, 0, 1000) < 0.01);
        QVERIFY(SeamMeasure(sound, 0, 950) > 0.5);
        QVERIFY(SeamMeasure(sound, 0, kSeamWindow) >= 0.0);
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
        QCOMPARE(SeamProblem(sound, 7, 120, 100).value_or(""),
                 "track 7: -1.280 ms long, shorter than the seam window of 2.048 ms");
        QVERIFY(!SeamProblem(sound, 7, 100, 100 + kSeamWindow).has_value());
    }

    // One period throughout, no noise: every running track becomes a whole number of periods
    // long, and every seam is perfect.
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
            const std::int64_t length = p.ends[r.track - 1] - p.ends[r.track - 2];
            QCOMPARE(length % kPeriod, 0);
            QCOMPARE(*r.proposedMeasure, 0.0);
            QCOMPARE(r.proposedEnd, p.ends[r.track - 1]);
        }
        QVERIFY(clicked >= 12); // the typed ends did click
        QCOMPARE(p.ends[17], typed[17]);
    }

    // Steps of their own period, phase-continuous, with and without noise: after the search
    // every seam is as smooth as the sound itself, the loop's first sample lying where the
    // wave would have gone on after the track's last, within the sound's own largest step.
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
            const double allowed = LargestStep(s, start, end);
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
        const auto measureOf = [&](std::int64_t a, std::int64_t b) {
            return SeamMeasure(sound, static_cast<std::size_t>(a), static_cast<std::size_t>(b));
        };
        double best = std::numeric_limits<double>::infinity();
        std::array<std::int64_t, 5> e{};
        e[4] = ends[4];
        const std::function<void(int)> visit = [&](int j) {
            if (j == 4) {
                double sum = 0.0;
                for (int k = 2; k <= 5; ++k) {
                    if (e[k - 1] - e[k - 2] < static_cast<std::int64_t>(kSeamWindow)) {
                        return;
                    }
                    sum += measureOf(e[k - 2], e[k - 1]);
                }
                best = std::min(best, sum);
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
        QVERIFY2(std::fabs(Sum(p, true) - best) < 1e-9,
                 qPrintable(QStringLiteral("chain %1, exhaustive %2").arg(Sum(p, true)).arg(best)));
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
            const auto m = [&](std::int64_t start, std::int64_t end) {
                return SeamMeasure(s.samples, static_cast<std::size_t>(start),
                                   static_cast<std::size_t>(end));
            };
            return kNeighbourSeamWeight * m(typed[3], a) + m(a, b) +
                   kNeighbourSeamWeight * m(b, typed[6]);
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
};

QTEST_GUILESS_MAIN(TestLoopSeams)
#include "test_loop_seams.moc"
