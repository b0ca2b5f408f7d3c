// The sound import's copy rule.
#include "SoundImport.h"

#include <algorithm>

namespace oktu {

ImportResult ImportSound(Image image, std::span<const std::uint8_t> fileStart) {
    const std::size_t n = std::min(fileStart.size(), kImportReadSize);
    if (n >= kImportLimit) {
        return ImportResult::TooLong;
    }
    return ImportSamples(image, n > kImportSkippedBytes ? fileStart.subspan(kImportSkippedBytes,
                                                                            n - kImportSkippedBytes)
                                                        : std::span<const std::uint8_t>());
}

ImportResult ImportSamples(Image image, std::span<const std::uint8_t> samples) {
    if (samples.size() > kMaxSoundSamples) {
        return ImportResult::TooLong;
    }
    // Zeros after the sound: what a raw import copies from its zero-filled read buffer.
    auto sound = image.subspan(kSoundOffset);
    std::ranges::copy(samples, sound.begin());
    std::fill(sound.begin() + static_cast<std::ptrdiff_t>(samples.size()), sound.end(),
              std::uint8_t{0});
    return ImportResult::Imported;
}

} // namespace oktu
