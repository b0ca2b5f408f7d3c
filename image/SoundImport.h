// The sound import's copy rule: file bytes from offset 127 on land in the sound region from 128 on.
#pragma once

#include "SoundImage.h"

namespace oktu {

inline constexpr std::size_t kImportReadSize = 0xFFFFF;  // at most this many file bytes are read
inline constexpr std::size_t kImportLimit = 0xFFF00;     // a sound is accepted below this many bytes
inline constexpr std::size_t kImportSkippedBytes = 127;  // the file's first bytes, never copied

enum class ImportResult { Imported, TooLong };

// fileStart holds the file's first bytes (more than kImportReadSize count as kImportReadSize).
// File offset f goes to image offset f + 1 for f from 127 on; image bytes after the sound, up to
// 0xFFFFF, become zero. The table area 0x00 to 0x7F is not touched. A refused sound changes nothing.
ImportResult ImportSound(Image image, std::span<const std::uint8_t> fileStart);

} // namespace oktu
