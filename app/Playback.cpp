// The Qt Multimedia output and the track player.
#include "Playback.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>

#include <cmath>

namespace oktu {

namespace {

constexpr int kTickMilliseconds = 30;
// Once the source is dry, the output has played everything when its clock stands this long.
constexpr qint64 kDrainedAfterMilliseconds = 200;

QAudioFormat ToQt(const OutputEncoding& e) {
    QAudioFormat f;
    f.setSampleRate(e.rate);
    f.setChannelCount(e.channels);
    switch (e.sample) {
    case OutputEncoding::Sample::UInt8:
        f.setSampleFormat(QAudioFormat::UInt8);
        break;
    case OutputEncoding::Sample::Int16:
        f.setSampleFormat(QAudioFormat::Int16);
        break;
    case OutputEncoding::Sample::Int32:
        f.setSampleFormat(QAudioFormat::Int32);
        break;
    case OutputEncoding::Sample::Float:
        f.setSampleFormat(QAudioFormat::Float);
        break;
    }
    return f;
}

std::optional<OutputEncoding::Sample> FromQt(QAudioFormat::SampleFormat f) {
    switch (f) {
    case QAudioFormat::UInt8:
        return OutputEncoding::Sample::UInt8;
    case QAudioFormat::Int16:
        return OutputEncoding::Sample::Int16;
    case QAudioFormat::Int32:
        return OutputEncoding::Sample::Int32;
    case QAudioFormat::Float:
        return OutputEncoding::Sample::Float;
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- Qt Multimedia ------------------------------------------------------------------------------
QtAudioOutput::QtAudioOutput() = default;
QtAudioOutput::~QtAudioOutput() = default;

std::optional<OutputEncoding> QtAudioOutput::Open() {
    // Asked at each play: a device plugged in or a sound server started meanwhile is found.
    device_ = QMediaDevices::defaultAudioOutput();
    encoding_.reset();
    if (device_.isNull()) {
        return std::nullopt;
    }
    // The module's own samples first; then the module's rate in another encoding, which needs
    // no resampling; then whatever the device prefers.
    using S = OutputEncoding::Sample;
    for (const OutputEncoding& e :
         {kModuleEncoding, OutputEncoding{kModuleRate, 1, S::Int16},
          OutputEncoding{kModuleRate, 1, S::Float}, OutputEncoding{kModuleRate, 2, S::Int16},
          OutputEncoding{kModuleRate, 2, S::Float}}) {
        if (device_.isFormatSupported(ToQt(e))) {
            encoding_ = e;
            return encoding_;
        }
    }
    const QAudioFormat preferred = device_.preferredFormat();
    const auto sample = FromQt(preferred.sampleFormat());
    if (!preferred.isValid() || !sample) {
        return std::nullopt;
    }
    encoding_ = OutputEncoding{preferred.sampleRate(), preferred.channelCount(), *sample};
    return encoding_;
}

bool QtAudioOutput::Start(QIODevice* source) {
    Stop();
    if (!encoding_) {
        return false;
    }
    sink_ = std::make_unique<QAudioSink>(device_, ToQt(*encoding_));
    lastPlayed_ = -1;
    sink_->start(source);
    if (sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        sink_.reset();
        return false;
    }
    return true;
}

void QtAudioOutput::Stop() {
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
}

qint64 QtAudioOutput::PlayedMicroseconds() const {
    return sink_ ? sink_->processedUSecs() : 0;
}

bool QtAudioOutput::Drained() const {
    if (!sink_) {
        return true;
    }
    if (sink_->state() == QAudio::StoppedState) {
        return true;
    }
    if (sink_->state() != QAudio::IdleState) {
        lastPlayed_ = -1;
        return false;
    }
    // Idle means the source is dry, while the device still plays what it holds: wait until its
    // clock stops moving.
    const qint64 played = sink_->processedUSecs();
    if (played != lastPlayed_) {
        lastPlayed_ = played;
        still_.start();
        return false;
    }
    return still_.elapsed() >= kDrainedAfterMilliseconds;
}

// ---- The player ---------------------------------------------------------------------------------
// The feed as the device a sink pulls from.
class TrackPlayer::FeedDevice : public QIODevice {
  public:
    explicit FeedDevice(PlaybackFeed feed) : feed_(std::move(feed)) {
        // Unbuffered: the feed is read only as fast as the output takes it.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return (feed_.Finished() ? 0 : 1 << 20) + QIODevice::bytesAvailable();
    }
    bool atEnd() const override { return feed_.Finished() && QIODevice::bytesAvailable() == 0; }
    const PlaybackFeed& feed() const { return feed_; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (maxSize <= 0) {
            return 0;
        }
        return static_cast<qint64>(feed_.Read(
            std::span(reinterpret_cast<std::uint8_t*>(data), static_cast<std::size_t>(maxSize))));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    PlaybackFeed feed_;
};

TrackPlayer::TrackPlayer(AudioOutput& output, ResampleFactory resample, QObject* parent)
    : QObject(parent), output_(output), resample_(std::move(resample)) {
    timer_.setInterval(kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &TrackPlayer::Tick);
}

TrackPlayer::~TrackPlayer() {
    if (Playing()) {
        output_.Stop();
    }
}

bool TrackPlayer::Play(std::span<const std::uint8_t> sound, std::size_t begin, std::size_t end,
                       bool loop) {
    Stop();
    end = std::min(end, sound.size());
    if (begin >= end) {
        return true; // an empty track: nothing to hear
    }
    const auto length = static_cast<double>(end - begin);
    const bool played =
        Play(std::make_unique<TrackStream>(sound.subspan(begin, end - begin), loop),
             [start = static_cast<double>(begin), length, loop](double heard) {
                 return start + (loop ? std::fmod(heard, length) : std::min(heard, length));
             });
    loop_ = loop;
    return played;
}

bool TrackPlayer::Play(std::unique_ptr<SampleSource> source, Locator locate) {
    Stop();
    loop_ = false;
    const std::optional<OutputEncoding> encoding = output_.Open();
    if (!encoding) {
        return false;
    }
    std::unique_ptr<ResampleStep> step;
    if (encoding->rate != kModuleRate && resample_) {
        step = resample_(kModuleRate, encoding->rate, 1);
    }
    PlaybackFeed feed(std::move(source), *encoding, std::move(step));
    if (!feed.Playable()) {
        return false;
    }
    source_ = std::make_unique<FeedDevice>(std::move(feed));
    locate_ = std::move(locate);
    if (!output_.Start(source_.get())) {
        source_.reset();
        return false;
    }
    timer_.start();
    emit positionChanged(Position());
    return true;
}

void TrackPlayer::Stop() {
    if (!Playing()) {
        return;
    }
    timer_.stop();
    output_.Stop();
    source_.reset();
    locate_ = nullptr; // nor what it held
    emit stopped();
}

double TrackPlayer::PlayedSamples() const {
    if (!Playing()) {
        return -1;
    }
    // One module sample lasts 64 µs.
    return static_cast<double>(output_.PlayedMicroseconds()) / 64.0;
}

double TrackPlayer::Position() const {
    return Playing() ? locate_(PlayedSamples()) : -1;
}

void TrackPlayer::Tick() {
    if (!Playing()) {
        return;
    }
    // A looped track never ends; every other source ends once it has run dry and been heard.
    if (source_->feed().Finished() && output_.Drained()) {
        Stop();
        return;
    }
    emit positionChanged(Position());
}

} // namespace oktu
