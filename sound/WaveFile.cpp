// The WAV file of the module's sound: its header, and a whole file of given samples.
#include "WaveFile.h"

#include "SoundConvert.h"

#include <algorithm>

namespace oktu::sound {

namespace {

// Writes and recognises 8-bit mono PCM RIFF files. WaveHeader supplies the opening bytes for every
// writer: ModuleWave adds the samples, ImportableWave puts silence before them and hands the
// result to ModuleWave, and ImportableWaveStart gives the same opening for a caller that writes
// the sound itself. ModuleWaveOffset goes the other way, walking a file's chunks to find its data.
// The small helpers handle numbers byte by byte, low byte first, so the host's byte order doesn't
// matter; they check no bounds.
void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

// Each byte is widened before its shift: as a plain int, a high byte moved up by 24 could reach
// the sign bit.
std::uint32_t Get32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Compares four characters, leaving out the literal's terminating null; the array type refuses
// tags of another length.
bool Tag(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5]) {
    return std::equal(tag, tag + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kExtensible = 0xFFFE;

} // namespace

std::array<std::uint8_t, kWaveHeaderSize> WaveHeader(std::uint32_t sampleCount) {
    std::array<std::uint8_t, kWaveHeaderSize> h{};
    std::uint8_t* p = h.data();
    const std::uint32_t pad = sampleCount & 1U;
    // Moves p past the tag, while Put32 and Put16 leave it in place, hence the additions to p
    // below.
    const auto put = [&p](const char(&tag)[5]) {
        for (int i = 0; i < 4; ++i) {
            *p++ = static_cast<std::uint8_t>(tag[i]);
        }
    };
    put("RIFF");
    // 36 is the 44-byte header less this tag and size field. Five samples give 36 + 5 + 1 = 42
    // here, while the data chunk still states 5.
    Put32(p, 36 + sampleCount + pad);
    p += 4;
    put("WAVE");
    put("fmt ");
    Put32(p, 16);    // the size of the PCM format chunk
    Put16(p + 4, 1); // PCM
    Put16(p + 6, 1); // one channel
    Put32(p + 8, kModuleRate);
    Put32(p + 12, kModuleRate); // bytes per second
    Put16(p + 16, 1);           // bytes per frame
    Put16(p + 18, 8);           // bits per sample
    p += 20;
    put("data");
    Put32(p, sampleCount);
    return h;
}

std::vector<std::uint8_t> ModuleWave(std::span<const std::uint8_t> samples) {
    const auto header = WaveHeader(static_cast<std::uint32_t>(samples.size()));
    // Sized once, the pad byte the header counts included (left at 0).
    std::vector<std::uint8_t> file(kWaveHeaderSize + samples.size() + samples.size() % 2, 0);
    std::copy(header.begin(), header.end(), file.begin());
    std::copy(samples.begin(), samples.end(), file.begin() + kWaveHeaderSize);
    return file;
}

std::array<std::uint8_t, kImportSkippedBytes> ImportableWaveStart(std::uint32_t sampleCount) {
    std::array<std::uint8_t, kImportSkippedBytes> start{};
    // The lead-in counts as sound: 1,000 samples make a data size of 1,083.
    const auto header = WaveHeader(static_cast<std::uint32_t>(kWaveLeadIn + sampleCount));
    std::copy(header.begin(), header.end(), start.begin());
    std::fill(start.begin() + kWaveHeaderSize, start.end(), kSilence);
    return start;
}

std::vector<std::uint8_t> ImportableWave(std::span<const std::uint8_t> samples) {
    std::vector<std::uint8_t> padded(kWaveLeadIn + samples.size(), kSilence);
    std::copy(samples.begin(), samples.end(), padded.begin() + kWaveLeadIn);
    return ModuleWave(padded);
}

std::optional<std::int64_t> ModuleWaveOffset(std::span<const std::uint8_t> fileStart) {
    if (fileStart.size() < 12 || !Tag(fileStart, 0, "RIFF") || !Tag(fileStart, 8, "WAVE")) {
        return std::nullopt;
    }
    bool moduleForm = false;
    std::size_t at = 12;
    // Goes on only while a whole chunk head of tag and size is in reach; data beyond fileStart
    // therefore gives nullopt.
    while (at + 8 <= fileStart.size()) {
        const std::uint32_t size = Get32(fileStart, at + 4);
        if (Tag(fileStart, at, "fmt ")) {
            // The fields read below reach to byte 16 of the format, so these must be present,
            // whatever size claims.
            if (size < 16 || at + 8 + 16 > fileStart.size()) {
                return std::nullopt;
            }
            const std::size_t f = at + 8;
            const std::uint16_t encoding = Get16(fileStart, f);
            // An extensible format names its encoding in the first two bytes of its GUID.
            const bool pcm = encoding == kPcm ||
                             (encoding == kExtensible && size >= 40 && f + 26 <= fileStart.size() &&
                              Get16(fileStart, f + 24) == kPcm);
            moduleForm = pcm && Get16(fileStart, f + 2) == 1 &&
                         Get32(fileStart, f + 4) == static_cast<std::uint32_t>(kModuleRate) &&
                         Get16(fileStart, f + 14) == 8;
        } else if (Tag(fileStart, at, "data")) {
            // The format has to come before the data, since this flag is set only by a format
            // chunk already passed.
            if (!moduleForm) {
                return std::nullopt;
            }
            // Signed, because the usual result is negative: data at byte 44 gives 44 - 127 = -83.
            return static_cast<std::int64_t>(at + 8) -
                   static_cast<std::int64_t>(kImportSkippedBytes);
        }
        // Every chunk has an even length.
        at += 8 + static_cast<std::size_t>(size) + (size & 1U);
    }
    return std::nullopt;
}

} // namespace oktu::sound
