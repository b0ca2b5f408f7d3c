// A run of the model as a plan: the engine started at 0, a throttle course (seconds and percent,
// linear between points), a stop and shots at given times; read from its text and rendered.
#pragma once

#include "Translatable.h"

#include "Engine.h"
#include "SoundImage.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace oktu::drive {

namespace text {
// Why a throttle course's text is refused; "%1", "%2" are filled in.
inline constexpr std::string_view kCourseEmpty =
    QT_TRANSLATE_NOOP("oktu", "the course has no point");
inline constexpr std::string_view kNotAPoint =
    QT_TRANSLATE_NOOP("oktu", "'%1' is not a point SECONDS:PERCENT, such as 2.5:40");
inline constexpr std::string_view kPercentOutside =
    QT_TRANSLATE_NOOP("oktu", "'%1': the throttle must be from 0 to 100 %");
inline constexpr std::string_view kTimeOutside =
    QT_TRANSLATE_NOOP("oktu", "'%1': the time must be from 0 to %2 s");
inline constexpr std::string_view kTimeGoesBack =
    QT_TRANSLATE_NOOP("oktu", "'%1': the time goes back from %2 s");
inline constexpr std::string_view kTooManyPoints =
    QT_TRANSLATE_NOOP("oktu", "the course has more than %1 points");
} // namespace text

// The longest run rendered: ten minutes, 9,375,000 samples (9 MB of WAV).
inline constexpr double kLongestRunSeconds = 600.0;
inline constexpr std::int64_t kLongestRun =
    static_cast<std::int64_t>(kLongestRunSeconds) * kModuleRate;

// A time in seconds as the nearest sample.
std::int64_t SecondsToSamples(double seconds);

// The most points a course takes: a switch a point at the most, each measured, stays within
// seconds.
inline constexpr std::size_t kMostCoursePoints = 10'000;

struct CoursePoint {
    double seconds = 0.0;
    double percent = 0.0;
    bool operator==(const CoursePoint&) const = default;
};

struct CourseRead {
    std::vector<CoursePoint> points;
    std::string refusal; // empty when read
};

// "T:P,T:P,...": times in seconds from 0 to kLongestRunSeconds that never go back (an equal
// time is a step), percents from 0 to 100, with "." as the decimal mark; kMostCoursePoints at
// the most.
CourseRead ReadCourse(std::string_view text);

// The throttle at a time: from 0 % at time 0 unless the course gives that time, linear between
// points, a step where two points share a time, held after the last point.
double ThrottleAt(std::span<const CoursePoint> course, double seconds);

// Throttle events for samples 0 to length - 1: one at sample 0, then one at every sample where
// the throttle selects another running track, with the throttle there.
std::vector<Event> CourseEvents(std::span<const CoursePoint> course, std::int64_t length);

struct RunPlan {
    std::vector<CoursePoint> course;
    std::optional<std::int64_t> stopAt; // samples
    std::vector<std::int64_t> shots;    // samples
    // Samples to render; none: to the last time the plan names, then on while a shot sounds, and
    // after a stop until the engine is silent; at most kLongestRun.
    std::optional<std::int64_t> length;
};

// The latest sample the plan names: the course's last point, the stop, the last shot.
std::int64_t NamedEnd(const RunPlan& plan);

// The plan's events with its times counted from sample `at`, in the order given to the engine:
// the start there, the course's throttle, the stop and the shots.
std::vector<Event> RunEvents(const RunPlan& plan, std::int64_t at);

// Schedules the plan's events (RunEvents).
void ScheduleRun(Engine& engine, const RunPlan& plan, std::int64_t at);

// Schedules the plan from 0 and renders it.
std::vector<std::uint8_t> RenderRun(Engine& engine, const RunPlan& plan);

} // namespace oktu::drive
