// Sound files that tests write themselves through libsndfile, and measurements of module sound
// (15,625 Hz, 8-bit unsigned, 128 for silence) made without the code under test.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace oktu::test {

// A sample of one channel at one frame, full scale ±1.0.
using SampleFunction = std::function<double(std::int64_t frame, int channel)>;

// Writes frames frames in format (SF_FORMAT_* major | subtype); false when libsndfile refuses.
inline bool WriteSound(const std::string& path, int format, int rate, int channels,
                       std::int64_t frames, const SampleFunction& sample) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        return false;
    }
    std::vector<double> block;
    bool ok = true;
    for (std::int64_t start = 0; start < frames && ok; start += 4096) {
        const std::int64_t n = std::min<std::int64_t>(4096, frames - start);
        block.resize(static_cast<std::size_t>(n * channels));
        for (std::int64_t f = 0; f < n; ++f) {
            for (int c = 0; c < channels; ++c) {
                block[static_cast<std::size_t>(f * channels + c)] = sample(start + f, c);
            }
        }
        ok = sf_writef_double(file, block.data(), n) == n;
    }
    return sf_close(file) == 0 && ok;
}

// A sine of amplitude (full scale 1.0) on every channel.
inline SampleFunction Sine(double frequency, double amplitude, int rate) {
    return [=](std::int64_t frame, int) {
        return amplitude *
               std::sin(2 * std::numbers::pi * frequency * static_cast<double>(frame) / rate);
    };
}

// An engine running steadily: eight harmonics of its firing frequency, each with a phase of its
// own, and noise of the given peak, the same on every call (a hash of the frame and channel).
inline SampleFunction Engine(double firing, double noise, int rate) {
    return [=](std::int64_t frame, int channel) {
        const double t = static_cast<double>(frame) / rate;
        double v = 0;
        for (int h = 1; h <= 8; ++h) {
            v += std::sin(2 * std::numbers::pi * firing * h * t + 0.7 * h * h) / (h + 1);
        }
        std::uint64_t z = static_cast<std::uint64_t>(frame) * 0x9E3779B97F4A7C15ULL +
                          static_cast<std::uint64_t>(channel + 1) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 31)) * 0x94D049BB133111EBULL;
        z ^= z >> 29;
        const double uniform = static_cast<double>(z >> 11) / 9007199254740992.0; // [0, 1)
        return 0.3 * v + noise * (2 * uniform - 1);
    };
}

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A FLAC file's bytes announcing factor times the frames it holds: a FLAC cut at the end of a
// frame, which decodes without an error. STREAMINFO starts at byte 8; the frame count is the low
// 36 bits of bytes 18 to 25.
inline std::vector<std::uint8_t> AnnouncingMore(std::vector<std::uint8_t> flac, int factor) {
    if (flac.size() < 26) {
        return flac;
    }
    std::uint64_t field = 0;
    for (std::size_t i = 18; i < 26; ++i) {
        field = field << 8 | flac[i];
    }
    const std::uint64_t frames = field & 0xFFFFFFFFFULL;
    field = (field & ~0xFFFFFFFFFULL) | (frames * static_cast<std::uint64_t>(factor));
    for (std::size_t i = 26; i-- > 18;) {
        flac[i] = static_cast<std::uint8_t>(field);
        field >>= 8;
    }
    return flac;
}

// ---- Measurements on module samples ----------------------------------------------------------

inline constexpr double kModuleRate = 15625.0;

// The samples without their edges, where a filter's start and end may still ring.
inline std::span<const std::uint8_t> Middle(std::span<const std::uint8_t> s,
                                            std::size_t edge = 200) {
    return s.size() > 2 * edge ? s.subspan(edge, s.size() - 2 * edge) : s.first(0);
}

inline double Mean(std::span<const std::uint8_t> s) {
    double sum = 0;
    for (std::uint8_t v : s) {
        sum += v;
    }
    return s.empty() ? 0 : sum / static_cast<double>(s.size());
}

// The frequency from the rising zero crossings around 128, each placed between its two samples.
inline double CrossingFrequency(std::span<const std::uint8_t> s) {
    double first = -1;
    double last = -1;
    int count = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const double a = s[i] - 128.0;
        const double b = s[i + 1] - 128.0;
        if (a < 0 && b >= 0) {
            const double t = static_cast<double>(i) + a / (a - b);
            if (first < 0) {
                first = t;
            }
            last = t;
            ++count;
        }
    }
    return count > 1 ? (count - 1) * kModuleRate / (last - first) : 0;
}

// The amplitude of a sine with this RMS around 128, full scale 1.0.
inline double SineAmplitude(std::span<const std::uint8_t> s) {
    double sum = 0;
    for (std::uint8_t v : s) {
        sum += (v - 128.0) * (v - 128.0);
    }
    return s.empty() ? 0 : std::sqrt(2 * sum / static_cast<double>(s.size())) / 128.0;
}

// The amplitude of the component at frequency (Goertzel), full scale 1.0.
inline double ToneAmplitude(std::span<const std::uint8_t> s, double frequency) {
    const double w = 2 * std::numbers::pi * frequency / kModuleRate;
    const double k = 2 * std::cos(w);
    double s1 = 0;
    double s2 = 0;
    for (std::uint8_t v : s) {
        const double s0 = (v - 128.0) + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - k * s1 * s2;
    return s.empty() ? 0
                     : 2 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(s.size()) / 128.0;
}

inline double Decibels(double amplitude) {
    return 20 * std::log10(amplitude);
}

} // namespace oktu::test
