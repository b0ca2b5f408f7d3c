// Throttle courses read from their text and turned into events, and a run rendered from its plan.
#include "Course.h"

#include "FillText.h"
#include "SoundImage.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace oktu::drive {

namespace {

// Only spaces are cut: a tab or line break stays and makes Number refuse the text. The result
// points into the caller's characters, so those must outlive it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == ' ') {
        s.remove_suffix(1);
    }
    return s;
}

// A finite decimal number filling the whole text.
std::optional<double> Number(std::string_view s) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops at the first character it can't use, so the check on end is what refuses
    // "40x". It also accepts "inf" and "nan", which only isfinite keeps out.
    if (s.empty() || error != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// %g gives at most six significant digits and drops trailing zeros, so 600.0 shows as 600 in a
// refusal.
std::string Decimal(double value) {
    char out[32];
    std::snprintf(out, sizeof out, "%g", value);
    return out;
}

// The course's points with its implicit start at 0 % when it gives no point at time 0.
std::vector<CoursePoint> FromZero(std::span<const CoursePoint> course) {
    std::vector<CoursePoint> points;
    // A course that begins later climbs from 0: "10:50" alone gives 25 % at 5 s. An empty course
    // gets this one point too, so callers can read points[0] without a check.
    if (course.empty() || course.front().seconds > 0.0) {
        points.push_back({0.0, 0.0});
    }
    points.insert(points.end(), course.begin(), course.end());
    return points;
}

// The throttle at t on segment `segment` of points (the last one whose time is at or before t).
double Along(const std::vector<CoursePoint>& points, std::size_t segment, double t) {
    if (segment + 1 >= points.size()) {
        return points[segment].percent;
    }
    const CoursePoint& a = points[segment];
    const CoursePoint& b = points[segment + 1];
    // The divisor is not 0 as long as the caller picks the last segment begun by t, because then b
    // lies after t and a does not. From 0:0 to 10:50, t = 4 gives 0 + 50 * 4 / 10 = 20 %.
    return a.percent + (b.percent - a.percent) * (t - a.seconds) / (b.seconds - a.seconds);
}

} // namespace

std::int64_t SecondsToSamples(double seconds) {
    return std::llround(seconds * kModuleRate);
}

CourseRead ReadCourse(std::string_view text) {
    std::vector<CoursePoint> points;
    // A refused course holds no point.
    const auto refuse = [](std::string why) { return CourseRead{{}, std::move(why)}; };
    if (Trimmed(text).empty()) {
        return refuse(TranslatedPattern(text::kCourseEmpty));
    }
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = text.find(',', from);
        // Without a further comma, npos - from is longer than the rest and substr cuts it to fit.
        // After a trailing comma, from equals text.size(), which substr accepts; the empty item is
        // then refused as no point.
        const std::string_view item = Trimmed(text.substr(from, comma - from));
        const std::string shown(item);
        const std::size_t colon = item.find(':');
        const auto seconds =
            colon == std::string_view::npos ? std::nullopt : Number(Trimmed(item.substr(0, colon)));
        // Seconds are set only when a colon was found, so colon + 1 cannot wrap round here. The
        // first colon divides the item: "1:2:3" leaves "2:3" for the percent, which Number
        // refuses.
        const auto percent = seconds ? Number(Trimmed(item.substr(colon + 1))) : std::nullopt;
        if (!percent) {
            return refuse(FillText(text::kNotAPoint, {shown}));
        }
        if (!(*seconds >= 0.0 && *seconds <= kLongestRunSeconds)) {
            return refuse(FillText(text::kTimeOutside, {shown, Decimal(kLongestRunSeconds)}));
        }
        if (!(*percent >= 0.0 && *percent <= 100.0)) {
            return refuse(FillText(text::kPercentOutside, {shown}));
        }
        if (!points.empty() && *seconds < points.back().seconds) {
            return refuse(FillText(text::kTimeGoesBack, {shown, Decimal(points.back().seconds)}));
        }
        // Checked before the point is added, so a course of exactly kMostCoursePoints is read and
        // the next point refuses it.
        if (points.size() == kMostCoursePoints) {
            return refuse(FillText(text::kTooManyPoints, {std::to_string(kMostCoursePoints)}));
        }
        points.push_back({*seconds, *percent});
        if (comma == std::string_view::npos) {
            return {std::move(points), {}};
        }
        from = comma + 1;
    }
}

double ThrottleAt(std::span<const CoursePoint> course, double seconds) {
    const std::vector<CoursePoint> points = FromZero(course);
    std::size_t segment = 0;
    // Passing points at exactly this time makes the last of equal times win: "5:20,5:60" climbs
    // towards 20 before 5 s and gives 60 at 5 s.
    while (segment + 1 < points.size() && points[segment + 1].seconds <= seconds) {
        ++segment;
    }
    return Along(points, segment, seconds);
}

std::vector<Event> CourseEvents(std::span<const CoursePoint> course, std::int64_t length) {
    const std::vector<CoursePoint> points = FromZero(course);
    std::vector<Event> events;
    std::size_t segment = 0;
    // No throttle selects silence, so the first sample differs from this and gets its event.
    int track = kSilence;
    for (std::int64_t n = 0; n < length; ++n) {
        // Worked out from n each time, so no rounding error adds up over a long run. As t only
        // grows, segment never has to go back.
        const double t = static_cast<double>(n) / kModuleRate;
        while (segment + 1 < points.size() && points[segment + 1].seconds <= t) {
            ++segment;
        }
        const double percent = Along(points, segment, t);
        if (ThrottleTrack(percent) != track) {
            track = ThrottleTrack(percent);
            events.push_back({n, Control::Throttle, percent});
        }
        // Tested after the event is pushed, so a step at the last point itself is still reported.
        if (segment + 1 == points.size()) {
            break; // held from the last point on
        }
    }
    return events;
}

std::int64_t NamedEnd(const RunPlan& plan) {
    std::int64_t end = 0;
    for (const CoursePoint& p : plan.course) {
        end = std::max(end, SecondsToSamples(p.seconds));
    }
    if (plan.stopAt) {
        end = std::max(end, *plan.stopAt);
    }
    for (const std::int64_t shot : plan.shots) {
        end = std::max(end, shot);
    }
    return end;
}

std::vector<Event> RunEvents(const RunPlan& plan, std::int64_t at) {
    // One more than the last named sample, so that the course's last point is itself looked at: a
    // step at sample 100 needs samples 0 to 100, a length of 101.
    const std::int64_t length = std::min(plan.length.value_or(kLongestRun), NamedEnd(plan) + 1);
    std::vector<Event> events{{at, Control::Start, 0.0}};
    for (Event e : CourseEvents(plan.course, length)) {
        e.sample += at;
        events.push_back(e);
    }
    // Only the course is cut to the length. The stop and shots are given whatever their time, and
    // the list is not sorted by time; Engine::Schedule does that.
    if (plan.stopAt) {
        events.push_back({at + *plan.stopAt, Control::Stop, 0.0});
    }
    for (const std::int64_t shot : plan.shots) {
        events.push_back({at + shot, Control::Gun, 0.0});
    }
    return events;
}

void ScheduleRun(Engine& engine, const RunPlan& plan, std::int64_t at) {
    for (const Event& e : RunEvents(plan, at)) {
        engine.Schedule(e);
    }
}

std::vector<std::uint8_t> RenderRun(Engine& engine, const RunPlan& plan) {
    // Expects an engine that has played nothing: the plan is scheduled from 0, and shotDue below
    // compares Now() with the plan's own times.
    const std::int64_t length = std::min(plan.length.value_or(NamedEnd(plan)), kLongestRun);
    ScheduleRun(engine, plan, 0);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(length));
    engine.Render(samples);
    if (plan.length) {
        return samples;
    }
    // To the end of what sounds: the last shot (one due here has not begun yet), and the stop
    // track after a stop.
    const auto shotDue = [&] {
        return std::find(plan.shots.begin(), plan.shots.end(), engine.Now()) != plan.shots.end();
    };
    std::uint8_t sample = 0;
    // One sample at a time, since the conditions hold only for Now(). The engine is waited for
    // only after a stop, as a running track would loop on to kLongestRun.
    while (static_cast<std::int64_t>(samples.size()) < kLongestRun &&
           (shotDue() || engine.ShotSounds() || (plan.stopAt && !engine.EngineOff()))) {
        engine.Render(std::span(&sample, 1));
        samples.push_back(sample);
    }
    return samples;
}

} // namespace oktu::drive
