// The moving average of a transfer's rate and the time left.
#include "TransferRate.h"

#include <cmath>
#include <cstdio>

namespace oktu {

namespace {
constexpr double kShortestSpan = 0.25; // seconds; a rate over less is mostly noise
} // namespace

TransferRate::TransferRate(Clock::duration window) : window_(window) {}

void TransferRate::Start(std::size_t total, Clock::time_point now) {
    total_ = total;
    samples_.clear();
    samples_.push_back({now, 0});
}

void TransferRate::Update(std::size_t done, Clock::time_point now) {
    if (!samples_.empty() && done < samples_.back().done) {
        samples_.clear(); // gone back: another transfer, counted from here
    }
    samples_.push_back({now, done});
    // Keep one sample at or beyond the window's start, so the average spans the whole window.
    while (samples_.size() > 2 && now - samples_[1].at >= window_) {
        samples_.pop_front();
    }
}

std::optional<double> TransferRate::BytesPerSecond() const {
    if (samples_.size() < 2) {
        return std::nullopt;
    }
    const double seconds =
        std::chrono::duration<double>(samples_.back().at - samples_.front().at).count();
    if (seconds < kShortestSpan) {
        return std::nullopt;
    }
    return static_cast<double>(samples_.back().done - samples_.front().done) / seconds;
}

std::optional<double> TransferRate::SecondsLeft() const {
    const std::optional<double> rate = BytesPerSecond();
    if (!rate || *rate <= 0 || samples_.back().done > total_) {
        return std::nullopt;
    }
    return static_cast<double>(total_ - samples_.back().done) / *rate;
}

std::string TransferRate::Text() const {
    const std::optional<double> rate = BytesPerSecond();
    const std::optional<double> left = SecondsLeft();
    if (!rate || !left) {
        return {};
    }
    const long seconds = static_cast<long>(std::ceil(*left));
    char text[64];
    std::snprintf(text, sizeof text, "%.1f%.*s  %ld:%02ld%.*s", *rate / 1000.0,
                  static_cast<int>(text::kRateUnit.size()), text::kRateUnit.data(), seconds / 60,
                  seconds % 60, static_cast<int>(text::kTimeLeft.size()), text::kTimeLeft.data());
    return text;
}

} // namespace oktu
