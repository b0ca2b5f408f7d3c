// The model played live, as the Drive panel plays it: controls taken where the pull stands, a
// plan fed as the pull reaches it and called off by a hand on the controls, silence only once
// nothing sounds or waits, what was heard, the course of "Play a course", and the loop-end
// steps graded as the engine grades the same switches.
#include "DriveModules.h"
#include "LiveEngine.h"
#include "StepSeams.h"
#include "SwitchSeam.h"

#include <QtTest>

#include <algorithm>
#include <vector>

using namespace oktu;
using namespace oktu::drive;
using namespace oktu::test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pulls n samples in pieces of at most `piece`, appending them to out.
void Pull(LiveEngine& live, Bytes& out, std::int64_t n, std::size_t piece) {
    const std::size_t from = out.size();
    out.resize(from + static_cast<std::size_t>(n));
    for (std::size_t done = from; done < out.size(); done += piece) {
        live.Render(std::span(out).subspan(done, std::min(piece, out.size() - done)));
    }
}

// The percent whose band selects the running track.
double PercentOf(int track) {
    return (track - kIdle) * 100.0 / kThrottleBands;
}

bool SameSwitch(const Switch& a, const Switch& b) {
    return a.from == b.from && a.to == b.to && a.tailEnd == b.tailEnd &&
           a.headStart == b.headStart && a.join == b.join && a.measure == b.measure;
}

} // namespace

Q_DECLARE_METATYPE(SwitchRule)

class TestDriveLive : public QObject {
    Q_OBJECT

  private slots:
    void controlsTakeEffectWhereThePullStands_data();
    void controlsTakeEffectWhereThePullStands();
    void aPlanIsFedAsThePullReachesIt_data();
    void aPlanIsFedAsThePullReachesIt();
    void aHandOnTheControlsCallsThePlanOff_data();
    void aHandOnTheControlsCallsThePlanOff();
    void silentOnlyWhenNothingSoundsOrWaits();
    void heardWithinWhatWasPlayed();
    void theCourseWaitsForTheEngine();
    void loopEndStepsAreGradedAsTheEngineGradesThem();
};

void TestDriveLive::controlsTakeEffectWhereThePullStands_data() {
    QTest::addColumn<SwitchRule>("rule");
    QTest::addColumn<int>("piece");
    QTest::newRow("loop end, one sample at a time") << SwitchRule{} << 1;
    QTest::newRow("loop end, the output's pieces") << SwitchRule{} << 1024;
    QTest::newRow("at once") << SwitchRule{SwitchKind::AtOnce, 0} << 333;
    QTest::newRow("crossfade") << SwitchRule{SwitchKind::Crossfade, 50} << 97;
}

void TestDriveLive::controlsTakeEffectWhereThePullStands() {
    QFETCH(SwitchRule, rule);
    QFETCH(int, piece);
    const Bytes sound = PatternSound(20'000);
    const ModuleSound module = FourTrackModule(sound, {0, 100, 10});
    LiveEngine live(module, rule);
    Bytes heard;
    const auto pull = [&](std::int64_t n) {
        Pull(live, heard, n, static_cast<std::size_t>(piece));
    };
    live.Start();
    pull(2500);
    live.Throttle(40);
    pull(1700);
    live.Gun();
    pull(900);
    live.Throttle(0);
    pull(3000);
    live.Stop();
    while (!live.Silent() && heard.size() < 40'000) {
        pull(1);
    }
    QVERIFY(live.Silent());

    // The same controls given to an engine at the samples where the pull stood.
    Engine engine(module, rule);
    engine.Start(0);
    engine.Throttle(2500, 40);
    engine.Gun(4200);
    engine.Throttle(5100, 0);
    engine.Stop(8100);
    Bytes expected(heard.size());
    engine.Render(expected);
    QVERIFY(heard == expected);
    QVERIFY(engine.EngineOff() && !engine.ShotSounds());
    QCOMPARE(live.SwitchesFrom(0).size(), engine.Switches().size());
    QCOMPARE(live.Now(), engine.Now());
}

void TestDriveLive::aPlanIsFedAsThePullReachesIt_data() {
    QTest::addColumn<int>("piece");
    QTest::newRow("one sample at a time") << 1;
    QTest::newRow("uneven pieces") << 250;
    QTest::newRow("pieces longer than the plan's steps") << 4096;
}

void TestDriveLive::aPlanIsFedAsThePullReachesIt() {
    QFETCH(int, piece);
    const Bytes sound = PatternSound(20'000);
    const ModuleSound module = FourTrackModule(sound, {0, 100, 0});
    RunPlan plan;
    plan.course = {{0, 0}, {0.1, 0}, {0.3, 100}, {0.5, 0}};
    plan.shots = {3000};
    plan.stopAt = 9000;
    constexpr std::int64_t kAt = 777;
    constexpr std::int64_t kLength = 14'000;

    LiveEngine live(module, {SwitchKind::AtOnce, 0});
    Bytes heard;
    Pull(live, heard, kAt, static_cast<std::size_t>(piece));
    QVERIFY(live.Silent()); // nothing asked yet
    QCOMPARE(live.Run(plan), kAt);
    QVERIFY(!live.Silent()); // the plan's start waits for the pull
    // Halfway down the course's last ramp (0.4 s is a whole sample).
    const std::optional<double> planned = live.PlanThrottleAt(kAt + SecondsToSamples(0.4));
    QVERIFY(planned.has_value());
    QCOMPARE(*planned, 50.0);
    Pull(live, heard, kLength - kAt, static_cast<std::size_t>(piece));

    Engine engine(module, {SwitchKind::AtOnce, 0});
    Bytes expected(kLength);
    engine.Render(std::span(expected).first(kAt));
    ScheduleRun(engine, plan, kAt);
    engine.Render(std::span(expected).subspan(kAt));
    QVERIFY(heard == expected);
    QCOMPARE(live.SwitchesFrom(0).size(), engine.Switches().size());
    QVERIFY(live.Silent()); // stopped by the plan, the stop track played
}

void TestDriveLive::aHandOnTheControlsCallsThePlanOff_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("the throttle") << false;
    QTest::newRow("the stop") << true;
}

void TestDriveLive::aHandOnTheControlsCallsThePlanOff() {
    QFETCH(bool, stop);
    const Bytes sound = PatternSound(20'000);
    LiveEngine live(FourTrackModule(sound, {0, 100, 0}), {SwitchKind::AtOnce, 0});
    RunPlan plan;
    plan.course = {{0, 0}, {1, 100}, {2, 0}};
    plan.stopAt = SecondsToSamples(3);
    live.Run(plan);
    Bytes heard;
    Pull(live, heard, 5000, 512);
    live.Gun(); // a shot leaves the plan as it is
    QVERIFY(live.PlanThrottleAt(5000).has_value());
    if (stop) {
        live.Stop();
    } else {
        live.Throttle(10);
    }
    QVERIFY(!live.PlanThrottleAt(5000).has_value());
    Pull(live, heard, SecondsToSamples(4), 512);
    // The same as an engine given the plan's events before the hand, then the hand's: what the
    // plan still held never came.
    Engine engine(FourTrackModule(sound, {0, 100, 0}), {SwitchKind::AtOnce, 0});
    for (const Event& e : RunEvents(plan, 0)) {
        if (e.sample < 5000) {
            engine.Schedule(e);
        }
    }
    engine.Gun(5000);
    if (stop) {
        engine.Stop(5000);
    } else {
        engine.Throttle(5000, 10);
    }
    Bytes expected(heard.size());
    engine.Render(expected);
    QVERIFY(heard == expected);
    QCOMPARE(live.Silent(), stop);
}

void TestDriveLive::silentOnlyWhenNothingSoundsOrWaits() {
    const Bytes sound = PatternSound(20'000);
    auto live = std::make_shared<LiveEngine>(FourTrackModule(sound, {0, 0, 0}), SwitchRule{});
    LiveSource source(live);
    QVERIFY(live->Silent());
    QVERIFY(source.Finished());
    Bytes out(100, 0);
    QCOMPARE(source.Read(out), std::size_t{0}); // a silent engine gives nothing: the feed ends

    live->Gun(); // the gun sounds with the engine off, and then it is over
    QVERIFY(!live->Silent());
    QCOMPARE(source.Read(std::span(out).first(99)), std::size_t{99});
    Bytes rest(1000 - 99);
    QCOMPARE(source.Read(std::span(rest).first(rest.size() - 1)), rest.size() - 1);
    QVERIFY(!source.Finished()); // the breech back's last sample is still to come
    QCOMPARE(source.Read(std::span(rest).first(1)), std::size_t{1});
    QVERIFY(source.Finished());
    QCOMPARE(live->Now(), std::int64_t{1000});

    live->Start();
    QVERIFY(!live->Silent());
    Bytes run(5000);
    QCOMPARE(source.Read(run), run.size());
    QVERIFY(!live->Silent()); // running
    live->Stop();
    while (!source.Finished() && live->Now() < 20'000) {
        QCOMPARE(source.Read(std::span(run).first(7)), std::size_t{7});
    }
    QVERIFY(source.Finished());
    // Finished in the piece where the stop track ended, and silence after it.
    QCOMPARE(live->PlayingAt(live->Now() - 7).track, kStopTrack);
    QCOMPARE(live->PlayingAt(live->Now() - 1).track, kSilence);
}

void TestDriveLive::heardWithinWhatWasPlayed() {
    const Bytes sound = PatternSound(20'000);
    LiveEngine live(FourTrackModule(sound, {0, 0, 0}), SwitchRule{});
    QCOMPARE(live.PlayingAt(0), Playing{});
    QCOMPARE(live.PlayingAt(500), Playing{}); // nothing played yet
    live.Start();
    Bytes out;
    Pull(live, out, 1500, 300);
    QCOMPARE(live.PlayingAt(-5), (Playing{kCranking, 0}));
    QCOMPARE(live.PlayingAt(1200), (Playing{kIdle, 1200}));
    QCOMPARE(live.PlayingAt(99'999), (Playing{kIdle, 1499})); // the last played
}

void TestDriveLive::theCourseWaitsForTheEngine() {
    // 2.56 s is a whole number of samples.
    const RunPlan plan = RampCourse(SecondsToSamples(2.56));
    const double ready = 2.56 + kCourseIdleSeconds;
    const double top = ready + kCourseRampSeconds;
    const double down = top + kCourseHoldSeconds;
    const double idle = down + kCourseRampSeconds;
    QVERIFY((plan.course ==
             std::vector<CoursePoint>{{0, 0}, {ready, 0}, {top, 100}, {down, 100}, {idle, 0}}));
    QCOMPARE(plan.stopAt, std::optional(SecondsToSamples(idle + kCourseIdleSeconds)));

    // An engine off: the cranking filter, the cranking and the ESC's wait pass before the
    // throttle moves; then every running track up and down again, and the stop.
    const Bytes sound = PatternSound(20'000);
    const std::int64_t escInit = SecondsToSamples(1.5);
    LiveEngine live(FourTrackModule(sound, {escInit, 100, 300}), SwitchRule{});
    Bytes heard;
    Pull(live, heard, 1234, 1234);
    QCOMPARE(live.RunCourse(), std::int64_t{1234});
    while (!live.Silent() && live.Now() < SecondsToSamples(40)) {
        Pull(live, heard, 4096, 4096);
    }
    QVERIFY(live.Silent());
    Engine engine(FourTrackModule(sound, {escInit, 100, 300}), SwitchRule{});
    engine.Render(std::span(heard).first(1234)); // the same silence first
    // The ESC is ready from 1.5 s after power-on, later than the cranking's end: the ramp
    // starts a second after that.
    const std::int64_t readyIn = escInit - 1234;
    ScheduleRun(engine, RampCourse(readyIn), 1234);
    Bytes expected(heard.size() - 1234);
    engine.Render(expected);
    QVERIFY(std::equal(expected.begin(), expected.end(), heard.begin() + 1234));
    std::vector<int> selected;
    for (const Moment& m : engine.Timeline()) {
        if (m.what == What::Throttle) {
            QVERIFY(m.sample >= escInit + SecondsToSamples(kCourseIdleSeconds));
            selected.push_back(m.track);
        }
    }
    QCOMPARE(selected.front(), 3);
    QVERIFY(std::find(selected.begin(), selected.end(), kFullSpeed) != selected.end());
    QCOMPARE(selected.back(), int{kIdle});
}

void TestDriveLive::loopEndStepsAreGradedAsTheEngineGradesThem() {
    const Bytes sound = PatternSound(20'000);
    const ModuleSound module = FourTrackModule(sound, {0, 0, 0});
    const std::vector<Switch> steps = LoopEndSteps(module);
    QCOMPARE(steps.size(), std::size_t{16});
    for (int k = kIdle; k < kFullSpeed; ++k) {
        const Switch& s = steps[static_cast<std::size_t>(k - kIdle)];
        QCOMPARE(s.from, k + 1);
        QCOMPARE(s.to, k);
    }
    QCOMPARE(steps.back().from, int{kIdle});
    QCOMPARE(steps.back().to, int{kStopTrack});

    // Full speed, then one band down at every loop, then the stop from idle: the engine makes
    // each step and grades it.
    Engine engine(module, SwitchRule{});
    engine.Start(0);
    engine.Throttle(0, 100);
    for (int j = 1; j <= 15; ++j) {
        engine.Throttle(2500 + 1000 * j, PercentOf(kFullSpeed - j));
    }
    engine.Stop(18'500); // once idle plays
    Bytes out(20'000);
    engine.Render(out);
    std::size_t matched = 0;
    for (const Switch& s : engine.Switches()) {
        const auto step = std::find_if(steps.begin(), steps.end(), [&](const Switch& t) {
            return t.from == s.from && t.to == s.to;
        });
        if (step != steps.end()) {
            QVERIFY2(SameSwitch(*step, s), qPrintable(QString("%1 to %2").arg(s.from).arg(s.to)));
            ++matched;
        }
    }
    QCOMPARE(matched, steps.size());
    // The pattern jumps at every step: none runs on, and each was measured.
    for (const Switch& s : steps) {
        QCOMPARE(s.join, SwitchJoin::Jump);
        QVERIFY(s.measure && *s.measure > 0.0);
    }
}

QTEST_MAIN(TestDriveLive)
#include "test_drive_live.moc"
