// Fuzz target: audio decoding from bytes in memory (every format the decoder knows), and the
// conversion to the module's sound. Whatever the bytes, the opening says what it found, the
// decoded samples are numbers within the clip range, and the conversion ends converted, too
// long or failed with a reason, with the count of samples it reports.
#include "FuzzSupport.h"
#include "SoundConvert.h"
#include "SoundSource.h"

#include <cmath>
#include <vector>

using namespace oktu::sound;
using oktu::kModuleRate;
using oktu::fuzz::Require;

namespace {

// Long enough for every form of the module's sound, short enough to keep a run quick.
constexpr std::size_t kMostSamples = 1 << 18;
constexpr std::size_t kMostFrames = 1 << 20;

void CheckOpened(const Opened& opened) {
    Require(opened.status != OpenStatus::CannotOpen, "bytes in memory could not be opened");
    if (opened.status != OpenStatus::Opened) {
        Require(opened.source == nullptr, "a refused sound with a source");
        Require(!opened.reason.empty(), "a refused sound without a reason");
        return;
    }
    Require(opened.source != nullptr, "an opened sound without a source");
    const SourceFormat& f = opened.source->Format();
    Require(f.channels >= 1, "a sound without a channel");
    Require(f.moduleWave || (f.rate >= kMinSourceRate && f.rate <= kMaxSourceRate),
            "a sample rate outside the range taken");
    Require(f.frames >= -1, "a negative frame count");
    Require(!f.moduleWave || (f.rate == kModuleRate && f.channels == 1 && f.exactModuleSamples),
            "a module WAV of another shape");
    Require(!DescribeSource(f).empty(), "a source without words");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    // Decoding as it is: every sample a number within the clip range.
    {
        const Opened opened = SoundSource::OpenBytes(bytes);
        CheckOpened(opened);
        if (opened.status != OpenStatus::Opened)
            return 0;
        std::vector<float> block(4096);
        std::size_t total = 0;
        try {
            while (total < kMostFrames) {
                const std::size_t n = opened.source->ReadMono(block);
                Require(n <= block.size(), "more frames than asked for");
                for (std::size_t i = 0; i < n; ++i)
                    Require(std::isfinite(block[i]) && std::fabs(block[i]) <= 1000.0f,
                            "a decoded sample that is no number or beyond the clip range");
                if (n == 0)
                    break;
                total += n;
            }
        } catch (const DecodeError& error) {
            Require(error.what()[0] != '\0', "a decode error without a reason");
        }
    }

    // Converting to the module's sound.
    const Opened opened = SoundSource::OpenBytes(bytes);
    CheckOpened(opened);
    if (opened.status != OpenStatus::Opened)
        return 0;
    std::vector<std::uint8_t> samples;
    const ConvertResult result = ConvertSound(*opened.source, kMostSamples, samples);
    const ConversionReport& report = result.report;
    switch (result.status) {
    case ConvertStatus::Converted:
        Require(samples.size() == report.samples, "a conversion reports another sample count");
        Require(report.samples <= kMostSamples, "a conversion beyond its limit");
        break;
    case ConvertStatus::TooLong:
        Require(samples.size() <= kMostSamples && report.samples >= samples.size(),
                "a sound too long with a wrong count");
        break;
    case ConvertStatus::Failed:
        Require(!result.reason.empty(), "a failed conversion without a reason");
        Require(!DecodeRefusal("sound.bin", result.reason).empty(), "no refusal text");
        return 0;
    case ConvertStatus::Stopped:
        Require(false, "a conversion stopped that nobody stopped");
        break;
    }
    Require(report.clipped <= report.samples, "more clipped samples than samples");
    Require(std::isfinite(report.peak) && report.peak >= 0, "a peak that is no magnitude");
    Require(!ConversionLines(report).empty(), "a conversion without words");
    return 0;
}
