// The header of a standard WAV file holding the module's sound: 15,625 Hz, 8-bit unsigned, mono.
#pragma once

#include "SoundImport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// ---- WAV files the byte rule takes whole ------------------------------------------------------
// The byte rule skips a file's first 127 bytes: a module WAV the program writes for it holds as
// many samples of silence after its header, so that its sound is taken from its first sample.
inline constexpr std::size_t kWaveLeadIn = kImportSkippedBytes - kWaveHeaderSize;
// Where the byte rule puts such a file's samples: file sample i is image sample i + this.
inline constexpr std::int64_t kImportableWaveOffset = -static_cast<std::int64_t>(kWaveLeadIn);

// A module WAV whose bytes from 127 on are `samples`: the header, the lead-in, then the sound.
std::vector<std::uint8_t> ImportableWave(std::span<const std::uint8_t> samples);
// Its header and lead-in alone, for a file of sampleCount samples written block by block (the
// pad byte of an odd count, as the header counts it, follows the sound). sampleCount at most
// kMaxWaveSamples - kWaveLeadIn.
std::array<std::uint8_t, kImportSkippedBytes> ImportableWaveStart(std::uint32_t sampleCount);

// Where the byte rule puts the samples of a WAV of the module's form (15,625 Hz, 8-bit PCM, one
// channel) whose data starts at byte D: file sample i lands at image offset D + 1 + i, image
// sample i + D - 127. fileStart: the file's first bytes, up to its data. nullopt for a file that
// is no such WAV: its bytes are no samples of the module, and a label file cannot speak them.
std::optional<std::int64_t> ModuleWaveOffset(std::span<const std::uint8_t> fileStart);

} // namespace oktu::sound
