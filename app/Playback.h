// Hearing a track as the module plays it: the audio output seam, its Qt Multimedia backend, and
// the player that feeds a track once or looped, or any source of the module's samples, and
// tells where it is.
#pragma once

#include "Translatable.h"

#include "PlaybackFeed.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QIODevice>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAudioSink;

namespace oktu {

namespace text {
inline constexpr char kNoSoundOutput[] = QT_TRANSLATE_NOOP("oktu", "No sound output available");
} // namespace text

// Where the sound goes: a device that pulls bytes from a source. Tests hand in a double.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // The encoding the output will play: the module's own when the device takes it. nullopt when
    // there is no output (no device, no sound server).
    virtual std::optional<OutputEncoding> Open() = 0;
    // Starts pulling from source, in the encoding Open gave; false when the output fails.
    virtual bool Start(QIODevice* source) = 0;
    virtual void Stop() = 0;
    // Sound played since Start.
    virtual qint64 PlayedMicroseconds() const = 0;
    // True once the source has run dry and everything taken from it has been played.
    virtual bool Drained() const = 0;
};

// The default output device through Qt Multimedia (PulseAudio or PipeWire underneath).
class QtAudioOutput : public AudioOutput {
  public:
    QtAudioOutput();
    ~QtAudioOutput() override;
    std::optional<OutputEncoding> Open() override;
    bool Start(QIODevice* source) override;
    void Stop() override;
    qint64 PlayedMicroseconds() const override;
    bool Drained() const override;

  private:
    QAudioDevice device_;
    std::optional<OutputEncoding> encoding_;
    std::unique_ptr<QAudioSink> sink_;
    mutable qint64 lastPlayed_ = -1;
    mutable QElapsedTimer still_; // how long the played time has not moved while idle
};

// A rate converter for outputs that do not take the module's rate; may give null.
using ResampleFactory =
    std::function<std::unique_ptr<ResampleStep>(int fromRate, int toRate, int channels)>;

// Where what is heard stands in the whole sound, after `played` samples of the module's rate
// since the start; -1 for silence.
using Locator = std::function<double(double played)>;

// Plays one span of the sound at a time, once or looped until stopped, or any source of the
// module's samples until it ends.
class TrackPlayer : public QObject {
    Q_OBJECT
  public:
    TrackPlayer(AudioOutput& output, ResampleFactory resample, QObject* parent = nullptr);
    ~TrackPlayer() override;

    // Plays samples [begin, end) of sound, which must stay unchanged while it plays. False when
    // no output is available (then nothing plays).
    bool Play(std::span<const std::uint8_t> sound, std::size_t begin, std::size_t end, bool loop);
    // Plays what source gives until it has ended and been heard, or until stopped; locate places
    // the cursor. False when no output is available (then nothing plays).
    bool Play(std::unique_ptr<SampleSource> source, Locator locate);
    void Stop();
    bool Playing() const { return source_ != nullptr; }
    bool Loops() const { return loop_; }
    // The sample being heard, counted in the whole sound; -1 when nothing plays.
    double Position() const;
    // Samples of the module's rate heard since the start; -1 when nothing plays.
    double PlayedSamples() const;
    // Checks the output: moves the cursor and ends a once-through track that has been heard.
    void Tick();

  signals:
    void positionChanged(double sample);
    void stopped();

  private:
    class FeedDevice;
    AudioOutput& output_;
    ResampleFactory resample_;
    std::unique_ptr<FeedDevice> source_;
    Locator locate_;
    bool loop_ = false;
    QTimer timer_;
};

} // namespace oktu
