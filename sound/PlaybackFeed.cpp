// Reading a track once or looped, and converting a source for an audio output.
#include "PlaybackFeed.h"

#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace oktu {

namespace {

// Turns 8-bit track samples into the bytes an audio output takes. A read pulls chunks from the
// source, widens them to floats, passes them through the resample step when the rates differ, and
// encodes the queued results frame by frame. That queue of converted samples persists between
// reads, so surplus from one read serves the next. At the source's end the resampler is flushed
// once, and its tail drains before the feed reports itself finished.
class SoxrStep : public ResampleStep {
  public:
    SoxrStep(int fromRate, int toRate) : resampler_(fromRate, toRate) {}
    void Process(std::span<const float> in, std::vector<float>& out) override {
        resampler_.Process(in, out);
    }
    void Flush(std::vector<float>& out) override { resampler_.Flush(out); }

  private:
    sound::Resampler resampler_;
};

} // namespace

std::unique_ptr<ResampleStep> MakeResampleStep(int fromRate, int toRate) {
    return std::make_unique<SoxrStep>(fromRate, toRate);
}

std::size_t TrackStream::Read(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    // The empty check keeps a looped track without samples from spinning here forever. A looped
    // track of 5 samples read into 12 bytes is copied as 5, 5 and 2, leaving position_ at 2.
    while (done < out.size() && !samples_.empty()) {
        if (position_ == samples_.size()) {
            if (!loop_) {
                break;
            }
            position_ = 0; // the module jumps back to the loop's start
        }
        const std::size_t n = std::min(out.size() - done, samples_.size() - position_);
        std::memcpy(out.data() + done, samples_.data() + position_, n);
        position_ += n;
        done += n;
    }
    return done;
}

int OutputEncoding::BytesPerFrame() const {
    switch (sample) {
    case Sample::UInt8:
        return channels;
    case Sample::Int16:
        return 2 * channels;
    case Sample::Int32:
    case Sample::Float:
        return 4 * channels;
    }
    return channels;
}

namespace {

// One sample (-1 to 1) in the output's encoding, native byte order.
void Encode(float v, OutputEncoding::Sample sample, std::uint8_t* to) {
    // Clamping comes first because resampling can overshoot full scale, and the rounded value must
    // fit the integer type. For UInt8, -1 gives 0, 0 gives 128 and 1 gives 255.
    v = std::clamp(v, -1.0f, 1.0f);
    switch (sample) {
    case OutputEncoding::Sample::UInt8:
        *to = static_cast<std::uint8_t>(std::lround(v * 127.5f + 127.5f));
        return;
    case OutputEncoding::Sample::Int16: {
        const auto s = static_cast<std::int16_t>(std::lround(v * 32767.0f));
        std::memcpy(to, &s, sizeof s);
        return;
    }
    case OutputEncoding::Sample::Int32: {
        // Scaled in double, since a float would round the largest 32-bit value up to one that no
        // longer fits.
        const auto s = static_cast<std::int32_t>(
            std::llround(static_cast<double>(v) * std::numeric_limits<std::int32_t>::max()));
        std::memcpy(to, &s, sizeof s);
        return;
    }
    case OutputEncoding::Sample::Float:
        std::memcpy(to, &v, sizeof v);
        return;
    }
}

constexpr std::size_t kChunk = 1024; // module samples converted at a time

} // namespace

PlaybackFeed::PlaybackFeed(std::unique_ptr<SampleSource> source, OutputEncoding encoding,
                           std::unique_ptr<ResampleStep> resample)
    : source_(std::move(source)), encoding_(encoding), resample_(std::move(resample)) {
    // From here on a null resample_ means no conversion, which Refill and Finished both rely on.
    if (encoding_.rate == kModuleRate) {
        resample_.reset(); // nothing to convert between equal rates
    }
}

bool PlaybackFeed::Finished() const {
    return source_->Finished() && pendingAt_ >= pending_.size() &&
           (resample_ == nullptr || flushed_);
}

void PlaybackFeed::Refill(std::size_t frames) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingAt_));
    pendingAt_ = 0;
    // Output can exceed the frames asked for; the rest waits in pending_.
    while (pending_.size() < frames) {
        raw_.resize(kChunk);
        // The read fills the whole chunk before the resize trims it to the count delivered; zero
        // is taken as the end.
        raw_.resize(source_->Read(raw_));
        if (raw_.empty()) {
            if (resample_ != nullptr && !flushed_) {
                resample_->Flush(pending_);
                flushed_ = true;
                // Checks again whether the flushed tail is enough; if not, the next empty read
                // returns.
                continue;
            }
            return;
        }
        floats_.resize(raw_.size());
        for (std::size_t i = 0; i < raw_.size(); ++i) {
            floats_[i] = (static_cast<float>(raw_[i]) - 128.0f) / 128.0f;
        }
        if (resample_ != nullptr) {
            resample_->Process(floats_, pending_);
        } else {
            pending_.insert(pending_.end(), floats_.begin(), floats_.end());
        }
    }
}

std::size_t PlaybackFeed::Read(std::span<std::uint8_t> out) {
    if (!Playable()) {
        return 0;
    }
    // Converting would alter bytes: 255 becomes 0.992 and encodes back as 254.
    if (encoding_ == kModuleEncoding) {
        return source_->Read(out); // the module's own bytes, untouched
    }
    const auto frameBytes = static_cast<std::size_t>(encoding_.BytesPerFrame());
    // Only whole frames are written: 10 bytes at 4 per frame give 2 frames, and 8 is returned.
    const std::size_t frames = out.size() / frameBytes;
    Refill(frames);
    const std::size_t n = std::min(frames, pending_.size() - pendingAt_);
    const auto sampleBytes = frameBytes / static_cast<std::size_t>(encoding_.channels);
    for (std::size_t f = 0; f < n; ++f) {
        std::uint8_t* frame = out.data() + f * frameBytes;
        Encode(pending_[pendingAt_ + f], encoding_.sample, frame);
        for (int c = 1; c < encoding_.channels; ++c) {
            std::memcpy(frame + static_cast<std::size_t>(c) * sampleBytes, frame, sampleBytes);
        }
    }
    pendingAt_ += n;
    return n * frameBytes;
}

} // namespace oktu
