// The header of a standard WAV file holding the module's sound: 15,625 Hz, 8-bit unsigned, mono.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace oktu::sound {

inline constexpr std::size_t kWaveHeaderSize = 44;
// The most samples a WAV file can hold: its sizes are 32-bit and count the header's chunks too.
inline constexpr std::uint64_t kMaxWaveSamples = 0xFFFFFFFFULL - 36 - 1;

// The 44 bytes before the samples of a WAV file of sampleCount samples (at most kMaxWaveSamples).
// An odd count is followed by one pad byte of 0 after the samples, which the sizes include, as
// every RIFF chunk has an even length.
std::array<std::uint8_t, kWaveHeaderSize> WaveHeader(std::uint32_t sampleCount);

// A whole WAV file of the module's form holding exactly `samples` (at most kMaxWaveSamples).
std::vector<std::uint8_t> ModuleWave(std::span<const std::uint8_t> samples);

} // namespace oktu::sound
