// Throttle courses: read from their text (and refused with the reason), the throttle along them,
// the events they give, and a run rendered from its plan to its natural end.
#include "Course.h"
#include "DriveModules.h"

#include <QtTest>

#include <cmath>
#include <vector>

using namespace oktu;
using namespace oktu::drive;
using namespace oktu::test;

namespace {

using Points = std::vector<CoursePoint>;

} // namespace

// Registers the vector with Qt's meta-type system so that a test table can hold it in a column and
// QFETCH can take it out again. The macro has to stand at global scope, outside the unnamed
// namespace that holds the alias.
Q_DECLARE_METATYPE(Points)

class TestDriveCourse : public QObject {
    Q_OBJECT

  private slots:
    // A row gives either the points expected or the refusal expected, word for word. An empty
    // refusal means the text must be accepted.
    void readsCourses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Points>("points");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("ramp") << "0:0,10:100" << Points{{0, 0}, {10, 100}} << "";
        QTest::newRow("one point") << "5:40" << Points{{5, 40}} << "";
        // Two points may share a time, which makes a step in the throttle; only a time that goes
        // back is refused. Spaces around a point do not count.
        QTest::newRow("a step and spaces")
            << " 0:0, 2.5:50 ,2.5:75" << Points{{0, 0}, {2.5, 50}, {2.5, 75}} << "";
        // The limit of 600 s is inclusive, and the first point need not be at 0.
        QTest::newRow("the longest run") << "600:100" << Points{{600, 100}} << "";
        QTest::newRow("empty") << "" << Points{} << "the course has no point";
        QTest::newRow("no colon") << "5" << Points{}
                                  << "'5' is not a point SECONDS:PERCENT, such as 2.5:40";
        QTest::newRow("a word") << "0:0,fast:50" << Points{}
                                << "'fast:50' is not a point SECONDS:PERCENT, such as 2.5:40";
        // The comma separates points, so this text splits into '0:0', '1' and '5:50', and the
        // refusal names the piece without a colon.
        QTest::newRow("a comma mark")
            << "0:0,1,5:50" << Points{} << "'1' is not a point SECONDS:PERCENT, such as 2.5:40";
        QTest::newRow("an empty point")
            << "0:0,,5:50" << Points{} << "'' is not a point SECONDS:PERCENT, such as 2.5:40";
        // Number parsers such as strtod take "nan" and "inf" as values, so these rows hold that
        // both are refused as malformed points.
        QTest::newRow("not a number")
            << "nan:5" << Points{} << "'nan:5' is not a point SECONDS:PERCENT, such as 2.5:40";
        QTest::newRow("infinite") << "0:inf" << Points{}
                                  << "'0:inf' is not a point SECONDS:PERCENT, such as 2.5:40";
        QTest::newRow("above 100 %")
            << "0:0,5:120" << Points{} << "'5:120': the throttle must be from 0 to 100 %";
        QTest::newRow("below 0 %")
            << "0:-1" << Points{} << "'0:-1': the throttle must be from 0 to 100 %";
        QTest::newRow("time going back")
            << "0:0,5:50,3:20" << Points{} << "'3:20': the time goes back from 5 s";
        QTest::newRow("a negative time")
            << "-1:0" << Points{} << "'-1:0': the time must be from 0 to 600 s";
        // Builds 10,000 points 0.01 s apart, the last at 99.99 s. The times rise and stay below
        // 600 s, so nothing but the count could get this text refused.
        QString many;
        for (int i = 0; i < 10'000; ++i) {
            many += QString("%1%2:50").arg(i == 0 ? "" : ",").arg(i * 0.01);
        }
        // No points are listed although the text is accepted: readsCourses() then checks only that
        // there is no refusal.
        QTest::newRow("the most points") << many << Points{} << "";
        // The extra point at 100 s follows 99.99 s and is valid in itself, so the count is the one
        // reason to refuse.
        QTest::newRow("a point too many")
            << many + ",100:0" << Points{} << "the course has more than 10000 points";
        QTest::newRow("hours") << "0:0,7200:50" << Points{}
                               << "'7200:50': the time must be from 0 to 600 s";
    }
    void readsCourses() {
        QFETCH(QString, text);
        QFETCH(Points, points);
        QFETCH(QString, refusal);
        const CourseRead read = ReadCourse(text.toStdString());
        QCOMPARE(QString::fromStdString(read.refusal), refusal);
        if (refusal.isEmpty() && !points.empty()) {
            QVERIFY(read.points == points);
        }
        // A refused course hands back no points at all, not even the good ones before the bad one,
        // such as '0:0' in "0:0,5:120".
        if (!refusal.isEmpty()) {
            QVERIFY(read.points.empty());
        }
    }

    void throttleAlongTheCourse_data() {
        QTest::addColumn<Points>("course");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("percent");
        const Points ramp{{2, 20}, {6, 100}};
        // Before a first point later than 0 the throttle climbs in a line from 0 % at 0 s: halfway
        // to 20 % at 2 s is 10 %.
        QTest::newRow("from 0 % at 0") << ramp << 1.0 << 10.0;
        QTest::newRow("on the point") << ramp << 2.0 << 20.0;
        // Three of the four seconds from 20 % to 100 % have passed: 20 + 80 × 3 / 4 = 80.
        QTest::newRow("between points") << ramp << 5.0 << 80.0;
        QTest::newRow("held after the last") << ramp << 60.0 << 100.0;
        const Points step{{0, 30}, {3, 30}, {3, 70}};
        QTest::newRow("a course from 0 starts there") << step << 0.0 << 30.0;
        QTest::newRow("before the step") << step << 2.999 << 30.0;
        // Where two points share a time, the later one in the list holds from that instant on.
        QTest::newRow("at the step") << step << 3.0 << 70.0;
    }
    void throttleAlongTheCourse() {
        QFETCH(Points, course);
        QFETCH(double, seconds);
        QFETCH(double, percent);
        QCOMPARE(ThrottleAt(course, seconds), percent);
    }

    // A ramp from 0 to 100 % over one second selects track 2 + b from b / 16 s on: the first
    // sample at or after b × 15625 / 16.
    void eventsWhereTheBandChanges() {
        const Points ramp{{0, 0}, {1, 100}};
        // 20,000 samples reach past the ramp's end at 15,625, so every change of band falls within
        // the run: the event at 0 and 15 changes make 16.
        const std::vector<Event> events = CourseEvents(ramp, 20'000);
        QCOMPARE(events.size(), std::size_t{16});
        QCOMPARE(events[0], (Event{0, Control::Throttle, 0.0}));
        for (int b = 1; b < 16; ++b) {
            const Event& e = events[static_cast<std::size_t>(b)];
            // For b = 1, 976.5625 rounds up to 977; for b = 2, 1953.125 rounds up to 1954.
            QCOMPARE(e.sample, static_cast<std::int64_t>(std::ceil(b * 15625.0 / 16.0)));
            QCOMPARE(ThrottleTrack(e.percent), kIdle + b);
            // One sample earlier the throttle still selects the track below, so the event does not
            // come late.
            QCOMPARE(ThrottleTrack(ThrottleAt(ramp, static_cast<double>(e.sample - 1) / 15625.0)),
                     kIdle + b - 1);
        }
        // Cut short by the run's length.
        QCOMPARE(CourseEvents(ramp, 977).size(), std::size_t{1});
        // The length is exclusive: 978 samples run from 0 to 977, which just takes in the first
        // change at 977.
        QCOMPARE(CourseEvents(ramp, 978).size(), std::size_t{2});
    }

    // A run without a length plays to the last time named, then on while the shot sounds and,
    // after a stop, to the stop track's end; with a length, exactly that.
    void runsToTheirEnd_data() {
        // In the int columns for the stop, the shot and the length, -1 means that the plan leaves
        // it out.
        QTest::addColumn<Points>("course");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<int>("shotAt");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("lastTrack");
        // Tracks of 1000 samples: the stop asked at 2500 (delay 100) is due at 2600, taken up at
        // the loop's end at 3000, and ends at 4000.
        QTest::newRow("to the stop track's end")
            << Points{{0, 0}} << 2500 << -1 << -1 << 4000 << int{kStopTrack};
        // The last point is at 0.2 s, and 0.2 × 15625 = 3125 samples.
        QTest::newRow("to the course's end")
            << Points{{0, 0}, {0.2, 0}} << -1 << -1 << -1 << 3125 << int{kIdle};
        // The shot starts at 1500 and sounds for 1000 samples, which carries the run beyond the
        // course's only point at 0.
        QTest::newRow("to the shot's end")
            << Points{{0, 0}} << -1 << 1500 << -1 << 2500 << int{kBreechBack};
        // The stop track begins at 3000, so this length cuts it off after 300 samples.
        QTest::newRow("a length given")
            << Points{{0, 0}} << 2500 << -1 << 3300 << 3300 << int{kStopTrack};
    }
    void runsToTheirEnd() {
        QFETCH(Points, course);
        QFETCH(int, stopAt);
        QFETCH(int, shotAt);
        QFETCH(int, length);
        QFETCH(int, samples);
        QFETCH(int, lastTrack);
        // Every sound byte is 100, so the check of the last byte shows that the run ends while a
        // track still sounds.
        const std::vector<std::uint8_t> sound(20'000, 100);
        Engine engine(FourTrackModule(sound, {0, 100, 0}), {});
        RunPlan plan;
        plan.course = course;
        if (stopAt >= 0) {
            plan.stopAt = stopAt;
        }
        if (shotAt >= 0) {
            plan.shots.push_back(shotAt);
        }
        if (length >= 0) {
            plan.length = length;
        }
        const std::vector<std::uint8_t> out = RenderRun(engine, plan);
        QCOMPARE(static_cast<int>(out.size()), samples);
        QCOMPARE(engine.PlayingAt(samples - 1).track, lastTrack);
        QCOMPARE(out.back(), std::uint8_t{100});
    }

    // A plan scheduled from a later sample, as a panel's "Play a course" does: the same run,
    // that much later.
    void runScheduledLater() {
        // A varying sound is needed here: with a constant one, a run shifted by a few samples
        // could compare equal.
        const std::vector<std::uint8_t> sound = PatternSound(20'000);
        const ModuleSound module = FourTrackModule(sound, {0, 100, 0});
        RunPlan plan;
        plan.course = {{0, 0}, {0.1, 0}, {0.2, 100}};
        plan.shots = {2500};
        plan.stopAt = 5000;
        Engine first(module, {SwitchKind::AtOnce, 0});
        const std::vector<std::uint8_t> atZero = RenderRun(first, plan);
        // Makes sure that the run goes on past the stop at 5000, so that the comparison below
        // covers the stop too.
        QVERIFY(atZero.size() > 5000);
        Engine later(module, {SwitchKind::AtOnce, 0});
        std::vector<std::uint8_t> out(777 + atZero.size());
        // The engine is first pulled up to sample 777, then the plan is scheduled from there, and
        // the rest is rendered from the same position.
        later.Render(std::span(out).first(777));
        ScheduleRun(later, plan, 777);
        later.Render(std::span(out).subspan(777));
        QVERIFY(std::vector<std::uint8_t>(out.begin(), out.begin() + 777) ==
                std::vector<std::uint8_t>(777, kSilenceByte));
        QVERIFY(std::vector<std::uint8_t>(out.begin() + 777, out.end()) == atZero);
        QCOMPARE(later.Switches().size(), first.Switches().size());
    }

    void namedEnd() {
        RunPlan plan;
        QCOMPARE(NamedEnd(plan), std::int64_t{0});
        plan.course = {{0, 0}, {2, 50}};
        // The last point counts in samples: 2 s × 15625 = 31,250.
        QCOMPARE(NamedEnd(plan), std::int64_t{31'250});
        // Shots may stand in any order: the latest one counts, not the last in the list.
        plan.shots = {40'000, 7};
        QCOMPARE(NamedEnd(plan), std::int64_t{40'000});
        plan.stopAt = 50'000;
        QCOMPARE(NamedEnd(plan), std::int64_t{50'000});
        QCOMPARE(SecondsToSamples(0.000032), std::int64_t{1}); // half a sample rounds up
        // The longest run is the 600 s limit in samples: 600 × 15625 = 9,375,000.
        QCOMPARE(kLongestRun, std::int64_t{9'375'000});
    }
};

// Supplies main(), which runs each private slot once for every row of the _data slot named after
// it. The moc file has to be included below because the Q_OBJECT class is defined in this source
// file, not in a header.
QTEST_MAIN(TestDriveCourse)
#include "test_drive_course.moc"
