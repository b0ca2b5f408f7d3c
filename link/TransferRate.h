// The rate of a transfer with the module as a moving average over the last seconds, and the
// time it still needs: what the progress box and oktu-cli show beside their progress.
#pragma once

#include "Translatable.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace oktu {

namespace text {
inline constexpr std::string_view kRateUnit = " kB/s";
inline constexpr std::string_view kTimeLeft = QT_TRANSLATE_NOOP("oktu", " left");
} // namespace text

class TransferRate {
  public:
    using Clock = std::chrono::steady_clock;

    // window: how far back the average reaches.
    explicit TransferRate(Clock::duration window = std::chrono::seconds(3));

    // A new transfer of total bytes begins at now (nothing done yet).
    void Start(std::size_t total, Clock::time_point now);
    // done bytes of the transfer are through at now.
    void Update(std::size_t done, Clock::time_point now);

    // Bytes a second over the window; none until it spans a quarter of a second.
    std::optional<double> BytesPerSecond() const;
    // Seconds the rest of the transfer needs at that rate.
    std::optional<double> SecondsLeft() const;
    // "10.9 kB/s  1:23 left" (kB of 1,000 bytes, m:ss rounded up); empty while no rate is known.
    std::string Text() const;

  private:
    struct Sample {
        Clock::time_point at;
        std::size_t done;
    };
    Clock::duration window_;
    std::size_t total_ = 0;
    std::deque<Sample> samples_;
};

} // namespace oktu
