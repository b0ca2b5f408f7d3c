// The image a build must make, put together in the test from the required encodings: the track
// table, the parameters in milliseconds, the signature and the checksum by the bitwise rule. It
// calls nothing of the image room, so a build that goes wrong cannot agree with it by going
// wrong the same way.
#pragma once

#include "BitwiseChecksum.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace oktu::test {

inline constexpr std::size_t kWholeImage = 0x100000;

// The table entry of a track end of t seconds: 128 + t × 15,625, truncated toward zero. Meant
// for times given as exact binary fractions (whole, half, quarter seconds), where the product
// is exact and no single-precision rounding of a decimal text enters.
constexpr std::uint32_t TrackAddress(double seconds) {
    return static_cast<std::uint32_t>(seconds * 15625.0 + 128.0);
}

// The raw byte rule: file byte f, from 127 on, at image offset f + 1; every other byte zero.
inline std::vector<std::uint8_t> RawSound(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> image(kWholeImage, 0);
    for (std::size_t f = 127; f < file.size() && f + 1 < kWholeImage; ++f) {
        image[f + 1] = file[f];
    }
    return image;
}

// Samples of the module's sound from offset 128 on; every other byte zero.
inline std::vector<std::uint8_t> SampleSound(std::span<const std::uint8_t> samples) {
    std::vector<std::uint8_t> image(kWholeImage, 0);
    std::copy_n(samples.begin(), std::min(samples.size(), kWholeImage - 128), image.begin() + 128);
    return image;
}

// image with the 21 track ends (entry 0 is the sound's start, 128), the three parameters in
// milliseconds, big-endian, at 0xFFF00, the signature "tarvenok" and a zero byte at 0xFFFF0, and
// the checksum of 0x00000 to 0xFFFFD, signature included, at 0xFFFFE.
inline std::vector<std::uint8_t> RequiredImage(std::vector<std::uint8_t> image,
                                               const std::array<std::uint32_t, 21>& addresses,
                                               const std::array<std::uint16_t, 3>& milliseconds) {
    image.resize(kWholeImage);
    std::fill_n(image.begin(), 128, std::uint8_t{0});
    const auto put = [&image](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            image[at + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(value >> (8 * (bytes - 1 - i)));
        }
    };
    put(0, 128, 3);
    for (std::size_t k = 0; k < addresses.size(); ++k) {
        put(3 * (k + 1), addresses[k], 3);
    }
    for (std::size_t j = 0; j < milliseconds.size(); ++j) {
        put(0xFFF00 + 2 * j, milliseconds[j], 2);
    }
    constexpr std::uint8_t kSignature[9] = {'t', 'a', 'r', 'v', 'e', 'n', 'o', 'k', 0};
    std::copy(std::begin(kSignature), std::end(kSignature), image.begin() + 0xFFFF0);
    put(0xFFFFE, BitwiseChecksum(image.data(), 0xFFFFE), 2);
    return image;
}

} // namespace oktu::test
