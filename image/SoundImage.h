// The 1 MiB sound image: its layout, the time and parameter encodings, the signature and the
// checksum.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace oktu {

inline constexpr std::size_t kImageSize = 0x100000; // 1,048,576 bytes, the module's whole flash

inline constexpr std::size_t kTrackTableOffset = 0x00000;
// The track ends the table holds (Edit1 to Edit21); entry 0, the sound's start, comes first.
inline constexpr int kTrackEndCount = 21;
inline constexpr std::size_t kTrackEntryCount = kTrackEndCount + 1;
inline constexpr std::size_t kTrackEntrySize = 3;
inline constexpr std::size_t kTableAreaSize =
    0x80; // the build clears 0 to 0x7F before writing the table
inline constexpr std::size_t kSoundOffset = 0x00080;
inline constexpr std::size_t kParameterOffset = 0xFFF00;
inline constexpr std::size_t kParameterCount = 3;
inline constexpr std::size_t kSignatureOffset = 0xFFFF0;
inline constexpr std::size_t kSignatureSize = 9; // the 8 letters and a zero byte
inline constexpr std::size_t kChecksumOffset = 0xFFFFE;
inline constexpr std::size_t kChecksummedSize = kChecksumOffset; // bytes 0x00000 to 0xFFFFD

// The module's sample rate: one sound byte (an 8-bit mono sample) for each 64 µs.
inline constexpr int kModuleRate = 15'625;
inline constexpr std::array<std::uint8_t, kSignatureSize> kSignature = {'t', 'a', 'r', 'v', 'e',
                                                                        'n', 'o', 'k', 0};

using Image = std::span<std::uint8_t, kImageSize>;
using ConstImage = std::span<const std::uint8_t, kImageSize>;

// Seconds from the start of the sound: entry 0 is always 0, entries 1 to 21 come from Edit1 to
// Edit21.
using TrackTimes = std::array<float, kTrackEntryCount>;
// The 24-bit addresses of the track table's entries, as the image holds them.
using TrackAddresses = std::array<std::uint32_t, kTrackEntryCount>;
// Seconds: Waiting for ESC Init, Engine Stop Delay, Cranking Filter.
using ParameterValues = std::array<float, kParameterCount>;

// The 24-bit image address of a time: 128 + t * 15,625, truncated toward zero, low 24 bits kept.
std::uint32_t TimeToAddress(float seconds);
// Milliseconds of a parameter, truncated toward zero (may be negative or above 65,535).
std::int64_t ParameterToMilliseconds(float seconds);

void EncodeTrackTable(Image image, const TrackTimes& times);
// The same table from its addresses (each kept to its low 24 bits).
void EncodeTrackAddresses(Image image, const TrackAddresses& addresses);
TrackAddresses DecodeTrackAddresses(ConstImage image);
void EncodeParameters(Image image, const ParameterValues& values);

// The module's 16-bit checksum over bytes 0x00000 to 0xFFFFD as they stand.
std::uint16_t ImageChecksum(ConstImage image);
// The same rule over any run of bytes, starting from 0xFFFF.
std::uint16_t ChecksumOf(std::span<const std::uint8_t> bytes);

void StoreChecksum(Image image, std::uint16_t checksum);
std::uint16_t StoredChecksum(ConstImage image);

void StampSignature(Image image);
bool HasSignature(ConstImage image);
// The same test on the 9 bytes found at the signature's place, e.g. read from a file.
bool IsSignature(std::span<const std::uint8_t, kSignatureSize> bytes);

// Entry k from 1 to 21, in seconds.
float DecodeTrackTime(ConstImage image, int k);
// Parameter j from 0 to 2, in seconds.
float DecodeParameter(ConstImage image, int j);

} // namespace oktu
