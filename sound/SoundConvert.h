// Converting a decoded sound to the module's sound (15,625 Hz, 8-bit unsigned, one channel), and
// the words that tell the user about it.
#pragma once

#include "Translatable.h"

#include "SoundImage.h"
#include "SoundSource.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace oktu::sound {

namespace text {
// Why a sound that decodes to no sample at all is refused.
inline constexpr char kNoSound[] = QT_TRANSLATE_NOOP("oktu", "it holds no sound");
} // namespace text

inline constexpr std::uint8_t kSilence = 128;

struct ConversionReport {
    SourceFormat source;
    std::size_t samples = 0; // module samples made (TooLong: at least this many)
    double peak = 0;         // the largest magnitude before the 8-bit step; full scale is 1.0
    std::size_t clipped = 0; // samples beyond full scale, held at the end of the range
    // The sound's duration in seconds: the longer of what the header announces and what was made.
    double Seconds() const;
};

enum class ConvertStatus {
    Converted,
    TooLong, // more than maxSamples: stopped there
    Failed,  // corrupt or cut data, or no sound at all: see reason
    Stopped, // the sink asked to stop
};

struct ConvertResult {
    ConvertStatus status = ConvertStatus::Failed;
    ConversionReport report;
    std::string reason; // Failed
};

// Takes the module samples in blocks, in order; returns false to stop the conversion.
using SampleSink = std::function<bool(std::span<const std::uint8_t>)>;
// Takes the sound at the module's rate before its 8-bit step, full scale ±1.0, in blocks, in
// order; returns false to stop.
using LevelSink = std::function<bool(std::span<const float>)>;

// The 8-bit step of the conversion: 128 for silence, full scale ±128, triangular dither from a
// fixed seed (none for exact samples), beyond full scale held at 0 or 255. One quantizer turns
// one stream: its dither goes on from block to block.
class Quantizer {
  public:
    explicit Quantizer(bool exact = false) : exact_(exact) {}
    // Samples already on the 8-bit steps (an 8-bit source at the module's rate, unscaled) take
    // no dither, so that they come out exactly as they were.
    void SetExact(bool exact) { exact_ = exact; }
    // Turns samples into module bytes, adding to the report's peak and clip count.
    void Run(std::span<const float> in, std::vector<std::uint8_t>& out, ConversionReport& report);

  private:
    float Dither();
    float Uniform();
    bool exact_;
    std::uint64_t state_ = 0x4F4B5455'2D534E44ULL;
};

// The conversion's first stage: the source read whole, its channels' mean resampled to
// 15,625 Hz, handed on as floats (an exact source sample for sample). The report counts the
// samples; its peak and clip count stay 0, as they belong to the 8-bit step. The same statuses
// and limits as ConvertSound.
ConvertResult ResampleSound(SoundSource& source, std::size_t maxSamples, const LevelSink& sink);

// Reads the whole source and converts it block by block: the channels' mean, resampled to
// 15,625 Hz (Resampler), then 8-bit unsigned with 128 for silence, full scale ±128, with
// triangular dither from a fixed seed, so one source always gives the same bytes. Samples beyond
// full scale are held at 0 or 255 and counted. A source that already holds exact module samples
// (exactModuleSamples) is taken sample for sample. Converted sample i is the sound at time
// i / 15,625 s. When the sound would give more than maxSamples samples it stops with TooLong,
// at once when the header announces as much.
ConvertResult ConvertSound(SoundSource& source, std::size_t maxSamples, const SampleSink& sink);

// The same, collecting the samples (at most maxSamples) into samples.
ConvertResult ConvertSound(SoundSource& source, std::size_t maxSamples,
                           std::vector<std::uint8_t>& samples);

// ---- What the user is told --------------------------------------------------------------------

// "44100 Hz, 16-bit, 2 channels, 12.48 s"
std::string DescribeSource(const SourceFormat& format);
// "engine.flac: 44100 Hz, 16-bit, 2 channels, 12.48 s. The module plays 15625 Hz 8-bit mono.
// Convert it?"
std::string ConvertQuestion(const std::string& name, const SourceFormat& format);
// Told when a file that is no sound is taken by the byte rule: "NAME is no sound file OKTU
// recognises: its bytes were taken as they are".
std::string NotASoundNotice(const std::string& name);
// Asked when the conversion of a sound that is no WAV (FLAC, Ogg, Opus, MP3, AIFF) is declined:
// its bytes are no samples, so the byte rule is not offered.
std::string ConvertOrCancelQuestion(const std::string& name);
// What a conversion did: source format, duration, peak in dBFS and the clipped samples, with a
// hint to lower the level when any clipped. One entry per line.
std::vector<std::string> ConversionLines(const ConversionReport& report);
// The same in one line, for a terminal: "Converted NAME: ..."
std::string ConversionSummary(const std::string& name, const ConversionReport& report);
// A level in dBFS, full scale 1.0: "-4.2 dBFS", "0.0 dBFS", "-inf dBFS".
std::string DecibelText(double level);
// "0 samples clipped", "1 sample clipped"
std::string ClippedText(std::size_t clipped);
// value written with decimals decimals, "." for the point.
std::string FixedText(double value, int decimals);
// "Cannot decode NAME: REASON"
std::string DecodeRefusal(const std::string& name, const std::string& reason);
// The duration of a sound too long for the module, with the longest that fits.
std::string TooLongDetail(double seconds, std::size_t maxSamples);
// The same for a conversion that stopped at the limit: its announced length, to the sample when
// the hundredths do not tell it from the limit; "longer than" the limit when none was announced.
std::string TooLongDetail(const ConversionReport& report, std::size_t maxSamples);

} // namespace oktu::sound
