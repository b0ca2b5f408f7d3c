// The sound import's copy rule.
#include "SoundImport.h"

#include <algorithm>

namespace oktu {

ImportResult ImportSound(Image image, std::span<const std::uint8_t> fileStart) {
    const std::size_t n = std::min(fileStart.size(), kImportReadSize);
    if (n >= kImportLimit) {
        return ImportResult::TooLong;
    }
    // Equivalent to copying a zero-filled read buffer of kImportReadSize bytes, without the buffer.
    auto sound = image.subspan(kSoundOffset);
    std::size_t copied = 0;
    if (n > kImportSkippedBytes) {
        copied = n - kImportSkippedBytes;
        std::copy_n(fileStart.begin() + kImportSkippedBytes, copied, sound.begin());
    }
    std::fill(sound.begin() + static_cast<std::ptrdiff_t>(copied), sound.end(), std::uint8_t{0});
    return ImportResult::Imported;
}

} // namespace oktu
