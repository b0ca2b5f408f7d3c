// The conversion to the module's sound: mix, resample, 8-bit step with dither; and its texts.
#include "SoundConvert.h"

#include "FillText.h"
#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace oktu::sound {

namespace text {
// %1 is the sound's name and %2 the whole text of DescribeSource, which has commas of its own.
inline constexpr char kConvertQuestion[] =
    QT_TRANSLATE_NOOP("oktu", "%1: %2. The module plays 15625 Hz 8-bit mono. Convert it?");
inline constexpr char kNotWave[] = QT_TRANSLATE_NOOP(
    "oktu",
    "%1 is no WAV file: its bytes taken as they are would play as noise. Convert it, or cancel?");
// A line of its own in ConversionLines; the source's description follows as the next line, so the
// text ends with "from" and has no placeholder.
inline constexpr char kConvertedToFrom[] =
    QT_TRANSLATE_NOOP("oktu", "Converted to 15625 Hz 8-bit mono from");
inline constexpr char kPeakLevel[] = QT_TRANSLATE_NOOP("oktu", "Peak level %1, %2");
inline constexpr char kConvertedSummary[] =
    QT_TRANSLATE_NOOP("oktu", "Converted %1: %2 to 15625 Hz 8-bit mono, peak %3, %4");
inline constexpr char kSamplesClipped[] = QT_TRANSLATE_NOOP("oktu", "%1 samples clipped");
inline constexpr char kOneSampleClipped[] = QT_TRANSLATE_NOOP("oktu", "%1 sample clipped");
// Starts with a colon because ConversionSummary appends it straight to its sentence;
// kLowerLevelLine is the same advice as a separate line.
inline constexpr char kLowerLevel[] =
    QT_TRANSLATE_NOOP("oktu", ": lower the sound's level to avoid distortion");
inline constexpr char kLowerLevelLine[] =
    QT_TRANSLATE_NOOP("oktu", "Lower the sound's level to avoid distortion");
inline constexpr char kCannotDecode[] = QT_TRANSLATE_NOOP("oktu", "Cannot decode %1: %2");
inline constexpr char kSoundLastsSamples[] = QT_TRANSLATE_NOOP(
    "oktu", "The sound lasts %1 s (%2 samples); the module holds at most %3 s (%4 samples)");
inline constexpr char kSoundLasts[] =
    QT_TRANSLATE_NOOP("oktu", "The sound lasts %1 s; the module holds at most %2 s");
inline constexpr char kLastsLonger[] =
    QT_TRANSLATE_NOOP("oktu", "The sound lasts longer than %1 s, the most the module holds");
inline constexpr char kNotASoundFile[] = QT_TRANSLATE_NOOP(
    "oktu", "%1 is no sound file OKTU recognises: its bytes were taken as they are");
inline constexpr char kChannel[] = QT_TRANSLATE_NOOP("oktu", "%1 channel");
inline constexpr char kChannels[] = QT_TRANSLATE_NOOP("oktu", "%1 channels");
} // namespace text

namespace {

// The most frames asked of the source in one read, so the working buffer stays this size however
// long the sound is.
constexpr std::size_t kBlockFrames = 4096;

} // namespace

// Triangular dither of ±1 step, from a fixed seed: the same sound gives the same bytes on every
// run and every machine.
float Quantizer::Dither() {
    // The difference of two draws from [0, 1) lies strictly between -1 and 1, with values near 0
    // the likeliest. Each call moves state_ on by two draws.
    return Uniform() - Uniform();
}

// splitmix64: small, fast and the same everywhere.
float Quantizer::Uniform() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    // The top 24 bits fit a float's precision exactly, so the largest result is 16777215/16777216
    // and rounding can never yield 1.0.
    return static_cast<float>(z >> 40) * (1.0f / 16777216.0f); // 24 bits in [0, 1)
}

// Overwrites out with one byte per input sample, but only adds to the report: peak and clipped
// build up over calls, so one report must serve all blocks of a sound. The sample count is not
// touched here.
void Quantizer::Run(std::span<const float> in, std::vector<std::uint8_t>& out,
                    ConversionReport& report) {
    out.resize(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const float x = in[i];
        // Measured before dither and clamping, so a peak above 1.0 survives and shows as a
        // positive dBFS value.
        report.peak = std::max(report.peak, static_cast<double>(std::fabs(x)));
        // Full scale itself is no clip: +1.0 is one step above the top of any integer range.
        if (x > 1.0f || x < -1.0f) {
            ++report.clipped;
        }
        // One step is 1/128. Without dither, 0.0 gives floor(128.5) = 128, the middle byte, 0.5
        // gives 192 and -1.0 gives 0. An exact source gets no dither, so a sample of k/128 comes
        // out as byte k + 128, unchanged.
        const float level = x * 128.0f + (exact_ ? 0.0f : Dither());
        const float value = std::floor(level + 128.5f);
        // +1.0 reaches 256 and dither can push loud samples past either end, so the clamp must
        // come before the cast: converting an out-of-range float to an integer type is undefined.
        out[i] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f));
    }
}

std::string FixedText(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string DecibelText(double peak) {
    if (peak <= 0) {
        return "-inf dBFS";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%+.1f dBFS", 20.0 * std::log10(peak));
    // -0.0 is shown as such by printf; a level of zero has no sign.
    return std::string(text) == "-0.0 dBFS" || std::string(text) == "+0.0 dBFS" ? "0.0 dBFS" : text;
}

// Only a count of 1 takes the singular; 0 reads "0 samples clipped".
std::string ClippedText(std::size_t clipped) {
    return FillText(clipped == 1 ? text::kOneSampleClipped : text::kSamplesClipped,
                    {std::to_string(clipped)});
}

// Takes the longer of the announced length and the length of the samples counted, so a header with
// no length, or too short a one, does not understate the sound.
double ConversionReport::Seconds() const {
    return std::max(source.Seconds(), static_cast<double>(samples) / kModuleRate);
}

// Reads the source block by block and hands the sink float samples at the module's rate. Samples
// may already have reached the sink when the status turns out to be other than Converted, so the
// caller must check it before using them. Peak and clipped are left for the caller to fill in.
ConvertResult ResampleSound(SoundSource& source, std::size_t maxSamples, const LevelSink& sink) {
    ConvertResult result;
    ConversionReport& report = result.report;
    report.source = source.Format();
    const SourceFormat& format = report.source;

    // A header that announces too long a sound is not believed at once: it may lie (a cut file,
    // a damaged length field), and the sound is refused only once the limit is passed for real.

    const bool exact = format.exactModuleSamples;
    std::optional<Resampler> resampler;
    if (!exact) {
        resampler.emplace(format.rate, kModuleRate);
    }
    std::vector<float> block(kBlockFrames);
    std::vector<float> resampled;

    // Hands on one batch of resampled samples; false when the conversion must end here.
    auto deliver = [&](std::span<const float> samples) {
        // Checked before the sink is called, so the sink never gets more than maxSamples in total.
        // With a limit of 10000 and 8000 delivered, a batch of 4096 is withheld but still counted:
        // the report says 12096. Exactly maxSamples is allowed.
        if (report.samples + samples.size() > maxSamples) {
            report.samples += samples.size();
            result.status = ConvertStatus::TooLong;
            return false;
        }
        report.samples += samples.size();
        if (!samples.empty() && !sink(samples)) {
            result.status = ConvertStatus::Stopped;
            return false;
        }
        return true;
    };

    for (;;) {
        std::size_t n = 0;
        try {
            n = source.ReadMono(block);
        } catch (const DecodeError& e) {
            result.status = ConvertStatus::Failed;
            result.reason = e.what();
            return result;
        }
        if (n == 0) {
            break;
        }
        // A read may fill only part of the block; what lies beyond n is left from earlier reads.
        const std::span<const float> got(block.data(), n);
        if (exact) {
            if (!deliver(got)) {
                return result;
            }
            continue;
        }
        resampled.clear();
        resampler->Process(got, resampled);
        if (!deliver(resampled)) {
            return result;
        }
    }
    // Whatever the resampler gives out after the last block passes the same limit, so a sound can
    // still become TooLong or Stopped here.
    if (resampler) {
        resampled.clear();
        resampler->Flush(resampled);
        if (!deliver(resampled)) {
            return result;
        }
    }
    // A source that ends without a sample is a failure, so Converted means at least one sample was
    // delivered.
    if (report.samples == 0) {
        result.status = ConvertStatus::Failed;
        result.reason = TranslatedPattern(text::kNoSound);
        return result;
    }
    result.status = ConvertStatus::Converted;
    return result;
}

// One quantizer serves the whole sound, so the dither sequence runs on across blocks instead of
// starting again. Its levels gather in a separate report and are copied over at the end, whatever
// the status. The bytes are reused for each block: the sink must copy what it wants to keep.
ConvertResult ConvertSound(SoundSource& source, std::size_t maxSamples, const SampleSink& sink) {
    Quantizer quantizer(source.Format().exactModuleSamples);
    ConversionReport levels;
    std::vector<std::uint8_t> bytes;
    ConvertResult result = ResampleSound(source, maxSamples, [&](std::span<const float> samples) {
        quantizer.Run(samples, bytes, levels);
        return sink(bytes);
    });
    result.report.peak = levels.peak;
    result.report.clipped = levels.clipped;
    return result;
}

// Collects the bytes in samples, dropping its old content. This sink never stops the conversion,
// but after a failure or TooLong the vector still holds the part converted so far.
ConvertResult ConvertSound(SoundSource& source, std::size_t maxSamples,
                           std::vector<std::uint8_t>& samples) {
    samples.clear();
    return ConvertSound(source, maxSamples, [&samples](std::span<const std::uint8_t> block) {
        samples.insert(samples.end(), block.begin(), block.end());
        return true;
    });
}

std::string DescribeSource(const SourceFormat& format) {
    std::string words = std::to_string(format.rate) + " Hz, " + format.encoding + ", " +
                        FillText(format.channels == 1 ? text::kChannel : text::kChannels,
                                 {std::to_string(format.channels)});
    // Zero frames means no known length, so the seconds are left out rather than shown as 0.00 s.
    if (format.frames > 0) {
        words += ", " + FixedText(format.Seconds(), 2) + " s";
    }
    return words;
}

std::string ConvertQuestion(const std::string& name, const SourceFormat& format) {
    return FillText(text::kConvertQuestion, {name, DescribeSource(format)});
}

std::string NotASoundNotice(const std::string& name) {
    return FillText(text::kNotASoundFile, {name});
}

std::string ConvertOrCancelQuestion(const std::string& name) {
    return FillText(text::kNotWave, {name});
}

// Three lines, and a fourth with advice only when samples clipped.
std::vector<std::string> ConversionLines(const ConversionReport& report) {
    // Short lines: the status log is narrow.
    std::vector<std::string> lines = {
        TranslatedPattern(text::kConvertedToFrom), DescribeSource(report.source),
        FillText(text::kPeakLevel, {DecibelText(report.peak), ClippedText(report.clipped)})};
    if (report.clipped > 0) {
        lines.push_back(TranslatedPattern(text::kLowerLevelLine));
    }
    return lines;
}

std::string ConversionSummary(const std::string& name, const ConversionReport& report) {
    std::string line =
        FillText(text::kConvertedSummary, {name, DescribeSource(report.source),
                                           DecibelText(report.peak), ClippedText(report.clipped)});
    if (report.clipped > 0) {
        line += TranslatedPattern(text::kLowerLevel);
    }
    return line;
}

std::string DecodeRefusal(const std::string& name, const std::string& reason) {
    return FillText(text::kCannotDecode, {name, reason});
}

// Words the refusal in one of three ways, by what the header announced. An announced length within
// the limit cannot explain the refusal, so only the limit is named.
std::string TooLongDetail(const ConversionReport& report, std::size_t maxSamples) {
    const double most = static_cast<double>(maxSamples) / kModuleRate;
    const double announced = report.source.Seconds();
    // Without a length in its header, the sound's end is not known: only that it goes on.
    if (announced * kModuleRate <= static_cast<double>(maxSamples)) {
        return FillText(text::kLastsLonger, {FixedText(most, 2)});
    }
    // Two lengths that read the same to the hundredth: their samples tell them apart.
    if (FixedText(announced, 2) == FixedText(most, 2)) {
        // With a limit of 15625 samples at 15625 Hz, an announced 1.001 s also reads "1.00"; the
        // counts 15641 and 15625 show the difference.
        const auto samples = static_cast<std::size_t>(std::llround(announced * kModuleRate));
        return FillText(text::kSoundLastsSamples, {FixedText(announced, 2), std::to_string(samples),
                                                   FixedText(most, 2), std::to_string(maxSamples)});
    }
    return TooLongDetail(announced, maxSamples);
}

// Both lengths are rounded to hundredths and could read alike; the overload taking a report deals
// with that case before it calls this one.
std::string TooLongDetail(double seconds, std::size_t maxSamples) {
    return FillText(
        text::kSoundLasts,
        {FixedText(seconds, 2), FixedText(static_cast<double>(maxSamples) / kModuleRate, 2)});
}

} // namespace oktu::sound
