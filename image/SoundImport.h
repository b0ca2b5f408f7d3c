// The sound import's copy rule: file bytes from offset 127 on land in the sound region from 128 on.
#pragma once

#include "SoundImage.h"

namespace oktu {

inline constexpr std::size_t kImportReadSize = 0xFFFFF; // at most this many file bytes are read
inline constexpr std::size_t kImportLimit = 0xFFF00;    // a sound is accepted below this many bytes
inline constexpr std::size_t kImportSkippedBytes = 127; // the file's first bytes, never copied
// The longest sound the region takes: the most file bytes a raw import accepts after the skipped
// ones (1,048,192 samples, 67.08 s).
inline constexpr std::size_t kMaxSoundSamples = kImportLimit - 1 - kImportSkippedBytes;

enum class ImportResult { Imported, TooLong };

// fileStart holds the file's first bytes (more than kImportReadSize count as kImportReadSize).
// File offset f goes to image offset f + 1 for f from 127 on; image bytes after the sound, up to
// 0xFFFFF, become zero. The table area 0x00 to 0x7F is not touched. A refused sound changes
// nothing.
ImportResult ImportSound(Image image, std::span<const std::uint8_t> fileStart);

// A sound converted to the module's samples: sample i goes to image offset 128 + i, where a raw
// import puts file byte 127 + i, and the region after it is filled as a raw import fills it.
// More than kMaxSoundSamples samples are refused and change nothing.
ImportResult ImportSamples(Image image, std::span<const std::uint8_t> samples);

} // namespace oktu
