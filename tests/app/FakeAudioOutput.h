// An audio output for tests: it pulls bytes from the player only when the test says so, keeps
// every byte fed, and plays them at once.
#pragma once

#include "Playback.h"

#include <QByteArray>
#include <QIODevice>

namespace oktu::test {

class FakeAudioOutput : public AudioOutput {
  public:
    bool available = true;  // false: no device, no sound server
    bool failStart = false; // the device refuses to start
    OutputEncoding encoding = kModuleEncoding;
    QByteArray fed; // every byte pulled since the last start
    int starts = 0;
    int stops = 0;

    std::optional<OutputEncoding> Open() override {
        return available ? std::optional(encoding) : std::nullopt;
    }
    bool Start(QIODevice* s) override {
        ++starts;
        if (failStart) {
            return false;
        }
        source_ = s;
        fed.clear();
        dry_ = false;
        return true;
    }
    void Stop() override {
        ++stops;
        source_ = nullptr;
    }
    qint64 PlayedMicroseconds() const override {
        const qint64 frames = fed.size() / encoding.BytesPerFrame();
        return frames * 1'000'000 / encoding.rate;
    }
    bool Drained() const override { return dry_; }

    bool Running() const { return source_ != nullptr; }
    // Takes up to n bytes as a device would; an empty answer means the source is dry.
    QByteArray Pull(qint64 n) {
        if (source_ == nullptr) {
            return {};
        }
        const QByteArray bytes = source_->read(n);
        fed += bytes;
        dry_ = bytes.isEmpty();
        return bytes;
    }

  private:
    QIODevice* source_ = nullptr;
    bool dry_ = false;
};

} // namespace oktu::test
