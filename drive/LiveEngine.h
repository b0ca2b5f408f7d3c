// The model played live, as the window's Drive panel plays it: the panel's controls and an audio
// output's pull on one engine under one lock, and a plan whose events reach the engine only as
// the pull comes to them, so that a control by hand can call the rest off.
#pragma once

#include "Course.h"
#include "Engine.h"
#include "PlaybackFeed.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace oktu::drive {

// "Play a course": idle until the engine can be driven, up to full speed along a ramp, held
// there, back to idle along a ramp, then the stop.
inline constexpr double kCourseIdleSeconds = 1.0; // idle once the engine is ready
inline constexpr double kCourseRampSeconds = 8.0;
inline constexpr double kCourseHoldSeconds = 4.0;

// The course's plan from a start now, the engine ready readyIn samples later.
RunPlan RampCourse(std::int64_t readyIn);

class LiveEngine {
  public:
    // keep: whatever module.sound lies in, kept alive as long as the engine.
    LiveEngine(ModuleSound module, SwitchRule rule, std::shared_ptr<const void> keep = nullptr);

    // ---- Controls, each at the next sample the pull plays ----
    void Start();
    // The throttle or the stop by hand calls off what is left of a plan.
    void Throttle(double percent);
    void Stop();
    void Gun();
    void SetRule(SwitchRule rule);
    // Runs the plan with its times counted from the next sample played, in place of a plan
    // still running; returns that sample.
    std::int64_t Run(const RunPlan& plan);
    // Runs RampCourse, ready when the cranking (if the engine is off) and the ESC's wait are
    // over; returns the sample it starts at.
    std::int64_t RunCourse();
    // The throttle that a plan not called off gives at a sample; nullopt without one.
    std::optional<double> PlanThrottleAt(std::int64_t sample) const;

    // ---- The pull ----
    // Plays the next out.size() samples.
    void Render(std::span<std::uint8_t> out);
    // Nothing sounds and nothing waits: the engine is off, no shot sounds, and no control nor
    // event of a plan is still to be taken up.
    bool Silent() const;
    // The next sample the pull plays.
    std::int64_t Now() const;

    // ---- What was played ----
    // What sounded at a sample, held within those played: before the first, silence.
    Playing PlayingAt(std::int64_t sample) const;
    // The switches from the first'th on.
    std::vector<Switch> SwitchesFrom(std::size_t first) const;
    // The module played; it never changes.
    const ModuleSound& Module() const { return module_; }

  private:
    void Ask(const Event& event); // the lock held
    std::int64_t RunLocked(const RunPlan& plan);

    mutable std::mutex mutex_;
    std::shared_ptr<const void> keep_;
    ModuleSound module_;
    Engine engine_;
    std::vector<Event> plan_; // in time order; from planNext_ on not yet given to the engine
    std::size_t planNext_ = 0;
    std::vector<CoursePoint> course_; // the plan's throttle, counted from planAt_
    std::int64_t planAt_ = 0;
    bool planOn_ = false;
    bool asked_ = false; // a control waits for the next pull
};

// A live engine as what a player pulls: its samples, until it falls silent.
class LiveSource : public SampleSource {
  public:
    explicit LiveSource(std::shared_ptr<LiveEngine> engine) : engine_(std::move(engine)) {}
    std::size_t Read(std::span<std::uint8_t> out) override;
    bool Finished() const override { return engine_->Silent(); }

  private:
    std::shared_ptr<LiveEngine> engine_;
};

} // namespace oktu::drive
