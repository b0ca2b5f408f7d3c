// The samples of one track as the module plays them (once, or looped until stopped), or of any
// other source of the module's samples, turned into what an audio output takes: its rate,
// sample encoding and channel count.
#pragma once

#include "SoundImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace oktu {

// The module's own samples: 8-bit unsigned, one channel, 15,625 a second.

// What a player pulls the module's samples from: a track, or the model of the module playing.
class SampleSource {
  public:
    virtual ~SampleSource() = default;
    // Copies up to out.size() samples; fewer only once the source has ended.
    virtual std::size_t Read(std::span<std::uint8_t> out) = 0;
    // Nothing more will come.
    virtual bool Finished() const = 0;
};

// A track's samples, once through or looped.
class TrackStream : public SampleSource {
  public:
    TrackStream(std::span<const std::uint8_t> samples, bool loop)
        : samples_(samples), loop_(loop) {}
    // Copies up to out.size() samples; fewer only when a once-through track ends.
    std::size_t Read(std::span<std::uint8_t> out) override;
    bool Finished() const override {
        return !loop_ ? position_ >= samples_.size() : samples_.empty();
    }
    bool Loops() const { return loop_; }
    std::size_t size() const { return samples_.size(); }

  private:
    std::span<const std::uint8_t> samples_;
    bool loop_;
    std::size_t position_ = 0; // within samples_
};

// The pluggable rate conversion between the module's rate and an output's.
class ResampleStep {
  public:
    virtual ~ResampleStep() = default;
    // Takes input samples (-1 to 1, at the input rate) and appends what it can give at the
    // output rate; it may hold some back until more input or the flush comes.
    virtual void Process(std::span<const float> in, std::vector<float>& out) = 0;
    // Appends what it still holds once the input has ended.
    virtual void Flush(std::vector<float>& out) = 0;
};

// The room's own resampler (libsoxr) as a resample step, from one rate to another.
std::unique_ptr<ResampleStep> MakeResampleStep(int fromRate, int toRate);

struct OutputEncoding {
    enum class Sample { UInt8, Int16, Int32, Float };
    int rate = kModuleRate;
    int channels = 1;
    Sample sample = Sample::UInt8;
    bool operator==(const OutputEncoding&) const = default;
    int BytesPerFrame() const;
};

inline constexpr OutputEncoding kModuleEncoding{};

// Pulls a source through the steps an output needs: none when it takes the module's own
// samples; else a conversion to its sample encoding and channels, with the resample step in
// between when its rate differs (the step must then be given).
class PlaybackFeed {
  public:
    PlaybackFeed(std::unique_ptr<SampleSource> source, OutputEncoding encoding,
                 std::unique_ptr<ResampleStep> resample = nullptr);
    PlaybackFeed(TrackStream stream, OutputEncoding encoding,
                 std::unique_ptr<ResampleStep> resample = nullptr)
        : PlaybackFeed(std::make_unique<TrackStream>(stream), encoding, std::move(resample)) {}
    // Fills out with whole frames; fewer bytes only once the source has ended, and 0 after its
    // last frame.
    std::size_t Read(std::span<std::uint8_t> out);
    bool Finished() const;
    const OutputEncoding& Encoding() const { return encoding_; }
    // Whether this feed can play at all: a rate other than the module's needs a resample step.
    bool Playable() const { return encoding_.rate == kModuleRate || resample_ != nullptr; }

  private:
    void Refill(std::size_t frames);

    std::unique_ptr<SampleSource> source_;
    OutputEncoding encoding_;
    std::unique_ptr<ResampleStep> resample_;
    std::vector<std::uint8_t> raw_;
    std::vector<float> floats_;
    std::vector<float> pending_; // converted samples (one per frame) not yet handed out
    std::size_t pendingAt_ = 0;
    bool flushed_ = false;
};

} // namespace oktu
