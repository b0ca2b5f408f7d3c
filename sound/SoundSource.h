// An audio file opened for decoding: its format, and its sound read block by block as one channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace oktu::sound {

// The lowest and highest sample rates taken: below and above, a header is not believed.
inline constexpr int kMinSourceRate = 1'000;
inline constexpr int kMaxSourceRate = 768'000;

struct SourceFormat {
    int rate = 0;            // frames per second
    int channels = 0;        // at least 1
    std::int64_t frames = 0; // as the header announces it; -1 when it does not
    // frames is the sound's exact length, not an estimate (an MP3's, from its bit rate).
    bool exactFrames = false;
    std::string encoding; // the sample format in words: "16-bit", "32-bit float", "MP3"
    // A WAV of 15,625 Hz, 8-bit unsigned PCM, one channel: already the module's own sound.
    bool moduleWave = false;
    // A WAV container: its bytes from 127 on are PCM samples, which the byte rule may take.
    bool wave = false;
    // Integer samples of 8 bits at 15,625 Hz in one channel (of any container and sign): every
    // sample has an exact module value, with nothing to resample or dither.
    bool exactModuleSamples = false;

    // The duration the header announces, in seconds; 0 when it announces none.
    double Seconds() const;
    // The module samples (15,625 a second) of the length the header gives exactly; nullopt when
    // it gives none, or only an estimate.
    std::optional<std::size_t> ModuleSamples() const;
};

enum class OpenStatus {
    Opened,     // a sound, ready to be read
    CannotOpen, // not a regular file, or the system refused to open it
    NotAudio,   // the decoder does not recognise it as a sound
    Unusable,   // it claims to be a sound, but it is cut, corrupt or absurd: see the reason
};

// A failure in the middle of the sound (corrupt or cut data); what() is the reason.
class DecodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class SoundSource;

struct Opened {
    OpenStatus status = OpenStatus::CannotOpen;
    std::unique_ptr<SoundSource> source; // Opened only
    std::string reason; // NotAudio, Unusable: why, in words (libsndfile's own, often)
};

// A sound that libsndfile recognises by its content (never by the file's name): WAV of every PCM
// and float kind, AIFF, FLAC, Ogg Vorbis, Opus, MP3 and more. The file or bytes are read as the
// sound is, block by block: a long sound is never held whole.
class SoundSource {
  public:
    // Opens a regular file for reading (a symbolic link to one too). Anything else (a folder, a
    // FIFO, a device) is refused before it is opened, so nothing waits on a writer or a device.
    static Opened OpenFile(const std::string& path);
    // Reads a sound from bytes in memory, which must outlive the source.
    static Opened OpenBytes(std::span<const std::uint8_t> bytes);

    ~SoundSource();
    SoundSource(const SoundSource&) = delete;
    SoundSource& operator=(const SoundSource&) = delete;

    const SourceFormat& Format() const { return format_; }

    // Reads up to out.size() frames, each the mean of its channels, full scale at ±1.0; gives the
    // count read, 0 at the end of the sound. Throws DecodeError when the data is corrupt or cut.
    std::size_t ReadMono(std::span<float> out);

  private:
    struct Impl;
    explicit SoundSource(std::unique_ptr<Impl> impl);
    static Opened Finish(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    SourceFormat format_;
};

} // namespace oktu::sound
