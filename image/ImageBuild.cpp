// Building an image and judging an image file.
#include "ImageBuild.h"

namespace oktu {

void BuildImage(Image image, const TrackTimes& times, const ParameterValues& values) {
    TrackAddresses addresses{};
    for (std::size_t k = 0; k < kTrackEntryCount; ++k) {
        addresses[k] = TimeToAddress(times[k]);
    }
    BuildImage(image, addresses, values);
}

void BuildImage(Image image, const TrackAddresses& addresses, const ParameterValues& values) {
    EncodeParameters(image, values);
    BuildImage(image, addresses);
}

void BuildImage(Image image, const TrackAddresses& addresses) {
    EncodeTrackAddresses(image, addresses);
    // The signature goes in before the checksum is taken, so the checksum covers it.
    StampSignature(image);
    StoreChecksum(image, ImageChecksum(image));
}

ImageFileCheck CheckImageFile(std::uint64_t fileSize,
                              std::span<const std::uint8_t, kSignatureSize> signatureBytes) {
    if (fileSize < kImageSize) {
        return ImageFileCheck::TooShort;
    }
    return IsSignature(signatureBytes) ? ImageFileCheck::Accepted : ImageFileCheck::BadSignature;
}

} // namespace oktu
