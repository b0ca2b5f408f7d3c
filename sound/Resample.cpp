// The streaming resampler over libsoxr.
#include "Resample.h"

#include <soxr.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace oktu::sound {

Resampler::Resampler(double inputRate, double outputRate)
    : inputRate_(inputRate), outputRate_(outputRate) {
    if (!std::isfinite(inputRate) || !std::isfinite(outputRate) || inputRate <= 0 ||
        outputRate <= 0) {
        throw std::invalid_argument("resampler rates must be finite and above zero");
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    // One thread: the callers run on their own thread and expect no other.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_ = soxr_create(inputRate, outputRate, 1, &error, &io, &quality, &runtime);
    if (error != nullptr || soxr_ == nullptr) {
        soxr_delete(soxr_);
        soxr_ = nullptr;
        throw std::runtime_error(std::string("resampler: ") + soxr_strerror(error));
    }
}

Resampler::~Resampler() {
    soxr_delete(soxr_);
}

Resampler::Resampler(Resampler&& other) noexcept
    : soxr_(std::exchange(other.soxr_, nullptr)), inputRate_(other.inputRate_),
      outputRate_(other.outputRate_) {}

Resampler& Resampler::operator=(Resampler&& other) noexcept {
    if (this != &other) {
        soxr_delete(soxr_);
        soxr_ = std::exchange(other.soxr_, nullptr);
        inputRate_ = other.inputRate_;
        outputRate_ = other.outputRate_;
    }
    return *this;
}

namespace {

// The most output samples asked of one call: keeps the buffer small whatever the ratio.
constexpr std::size_t kMaxRoom = std::size_t{1} << 20;
constexpr std::size_t kSpare = 1024;

struct Done {
    std::size_t taken = 0; // input samples used
    std::size_t made = 0;  // output samples appended
};

// One call of soxr_process with room for at most room output samples, appended to output;
// in == nullptr ends the stream.
Done Step(soxr* s, const float* in, std::size_t length, std::size_t room,
          std::vector<float>& output) {
    const std::size_t base = output.size();
    output.resize(base + room);
    Done done;
    const soxr_error_t error =
        soxr_process(s, in, length, &done.taken, output.data() + base, room, &done.made);
    output.resize(base + done.made);
    if (error != nullptr) {
        throw std::runtime_error(std::string("resampler: ") + error);
    }
    return done;
}

} // namespace

void Resampler::Process(std::span<const float> input, std::vector<float>& output) {
    if (soxr_ == nullptr) {
        throw std::logic_error("resampler used after it was moved from");
    }
    // An empty span may carry a null pointer, which would end the stream.
    if (input.empty()) {
        return;
    }
    const double ratio = outputRate_ / inputRate_;
    std::size_t offered = 0;
    while (offered < input.size()) {
        const double wanted = static_cast<double>(input.size() - offered) * ratio;
        const std::size_t room = wanted < static_cast<double>(kMaxRoom)
                                     ? static_cast<std::size_t>(wanted) + kSpare
                                     : kMaxRoom;
        const Done done = Step(soxr_, input.data() + offered, input.size() - offered, room, output);
        offered += done.taken;
        if (done.taken == 0 && done.made == 0) {
            throw std::runtime_error("resampler: no progress");
        }
    }
}

void Resampler::Flush(std::vector<float>& output) {
    if (soxr_ == nullptr) {
        throw std::logic_error("resampler used after it was moved from");
    }
    // What the filter holds comes out over as many calls as it needs; none more is the end.
    for (;;) {
        if (Step(soxr_, nullptr, 0, kMaxRoom / 16, output).made == 0) {
            break;
        }
    }
}

void Resampler::Reset() {
    if (soxr_ == nullptr) {
        throw std::logic_error("resampler used after it was moved from");
    }
    if (const soxr_error_t error = soxr_clear(soxr_); error != nullptr) {
        throw std::runtime_error(std::string("resampler: ") + error);
    }
}

} // namespace oktu::sound
