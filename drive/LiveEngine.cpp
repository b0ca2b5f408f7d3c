// The live engine: controls and the pull under one lock, a plan fed as the pull reaches it.
#include "LiveEngine.h"

#include <algorithm>

namespace oktu::drive {

// Controls and pulls take turns on one engine under one mutex. A control is scheduled at
// engine_.Now(), the next sample to be played, while a plan becomes a sorted list of events that
// Render hands over only as far as each pull reaches. Throttle and Stop can therefore drop the
// rest by clearing plan_. asked_ covers the gap between a control and the pull that takes it up,
// so that Silent does not end a LiveSource before the control has sounded.
RunPlan RampCourse(std::int64_t readyIn) {
    const double ready =
        static_cast<double>(std::max<std::int64_t>(readyIn, 0)) / kModuleRate + kCourseIdleSeconds;
    const double top = ready + kCourseRampSeconds;
    const double down = top + kCourseHoldSeconds;
    const double idle = down + kCourseRampSeconds;
    RunPlan plan;
    plan.course = {{0.0, 0.0}, {ready, 0.0}, {top, 100.0}, {down, 100.0}, {idle, 0.0}};
    // With readyIn 0 the points fall at 0, 1, 9, 13 and 21 s and the stop at 22 s, sample 343,750.
    plan.stopAt = SecondsToSamples(idle + kCourseIdleSeconds);
    return plan;
}

LiveEngine::LiveEngine(ModuleSound module, SwitchRule rule, std::shared_ptr<const void> keep)
    : keep_(std::move(keep)), module_(module), engine_(module, rule) {}

void LiveEngine::Ask(const Event& event) {
    engine_.Schedule(event);
    asked_ = true;
}

void LiveEngine::Start() {
    const std::lock_guard lock(mutex_);
    Ask({engine_.Now(), Control::Start, 0.0});
}

void LiveEngine::Throttle(double percent) {
    const std::lock_guard lock(mutex_);
    // planNext_ may keep its old value: against an empty plan_ both Render and Silent find nothing
    // left, and RunLocked resets it.
    plan_.clear();
    planOn_ = false;
    Ask({engine_.Now(), Control::Throttle, percent});
}

void LiveEngine::Stop() {
    const std::lock_guard lock(mutex_);
    plan_.clear();
    planOn_ = false;
    Ask({engine_.Now(), Control::Stop, 0.0});
}

void LiveEngine::Gun() {
    const std::lock_guard lock(mutex_);
    Ask({engine_.Now(), Control::Gun, 0.0});
}

void LiveEngine::SetRule(SwitchRule rule) {
    const std::lock_guard lock(mutex_);
    engine_.SetRule(rule);
}

// Expects the lock held: RunCourse reads the engine's state and starts the plan under one lock,
// and std::mutex cannot be locked twice by a thread.
std::int64_t LiveEngine::RunLocked(const RunPlan& plan) {
    planAt_ = engine_.Now();
    plan_ = RunEvents(plan, planAt_);
    // Stable, because events at the same sample take effect in the order given.
    std::stable_sort(plan_.begin(), plan_.end(),
                     [](const Event& a, const Event& b) { return a.sample < b.sample; });
    planNext_ = 0;
    course_ = plan.course;
    planOn_ = true;
    asked_ = true; // the plan's start is due at once
    return planAt_;
}

std::int64_t LiveEngine::Run(const RunPlan& plan) {
    const std::lock_guard lock(mutex_);
    return RunLocked(plan);
}

std::int64_t LiveEngine::RunCourse() {
    const std::lock_guard lock(mutex_);
    std::int64_t ready = 0;
    if (engine_.EngineOff()) {
        ready = module_.timing.crankingFilter + module_.tracks[kCranking].size();
    }
    // The ESC's wait counts from sample 0, so only its remainder matters; it overlaps the
    // cranking, hence the larger of the two, not their sum.
    ready = std::max(ready, module_.timing.escInit - engine_.Now());
    return RunLocked(RampCourse(ready));
}

std::optional<double> LiveEngine::PlanThrottleAt(std::int64_t sample) const {
    const std::lock_guard lock(mutex_);
    if (!planOn_) {
        return std::nullopt;
    }
    const double seconds = static_cast<double>(std::max<std::int64_t>(sample - planAt_, 0)) /
                           static_cast<double>(kModuleRate);
    return ThrottleAt(course_, seconds);
}

void LiveEngine::Render(std::span<std::uint8_t> out) {
    const std::lock_guard lock(mutex_);
    // The plan's events within these samples, and none beyond: a control by hand before the
    // next pull may still call the rest off.
    const std::int64_t end = engine_.Now() + static_cast<std::int64_t>(out.size());
    while (planNext_ < plan_.size() && plan_[planNext_].sample < end) {
        engine_.Schedule(plan_[planNext_++]);
    }
    engine_.Render(out);
    // An empty pull plays nothing, so a control given before it is still waiting.
    if (!out.empty()) {
        asked_ = false;
    }
}

bool LiveEngine::Silent() const {
    const std::lock_guard lock(mutex_);
    return !asked_ && planNext_ >= plan_.size() && engine_.EngineOff() && !engine_.ShotSounds();
}

std::int64_t LiveEngine::Now() const {
    const std::lock_guard lock(mutex_);
    return engine_.Now();
}

Playing LiveEngine::PlayingAt(std::int64_t sample) const {
    const std::lock_guard lock(mutex_);
    // Nothing played yet would make the upper bound below -1, under the lower one, which
    // std::clamp does not allow.
    if (engine_.Now() == 0) {
        return {};
    }
    return engine_.PlayingAt(std::clamp<std::int64_t>(sample, 0, engine_.Now() - 1));
}

std::vector<Switch> LiveEngine::SwitchesFrom(std::size_t first) const {
    const std::lock_guard lock(mutex_);
    const auto& all = engine_.Switches();
    if (first >= all.size()) {
        return {};
    }
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
}

std::size_t LiveSource::Read(std::span<std::uint8_t> out) {
    if (engine_->Silent()) {
        return 0;
    }
    engine_->Render(out);
    return out.size();
}

} // namespace oktu::drive
