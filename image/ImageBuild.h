// Building a complete image around its sound, and judging an image file before it is taken.
#pragma once

#include "SoundImage.h"

#include <cstdint>

namespace oktu {

// Writes the track table, the parameter block and the signature, then stores the checksum, so
// that the stored checksum always covers bytes 0x00000 to 0xFFFFD exactly as they stand.
void BuildImage(Image image, const TrackTimes& times, const ParameterValues& values);
// The same with the track table's addresses as they are to stand.
void BuildImage(Image image, const TrackAddresses& addresses, const ParameterValues& values);
// The same with the parameter block left as it stands, to the byte (an opened image's own).
void BuildImage(Image image, const TrackAddresses& addresses);

enum class ImageFileCheck { Accepted, TooShort, BadSignature };

// fileSize: the file's length; signatureBytes: its 9 bytes at 0xFFFF0 (ignored when too short).
// A longer file is accepted: only its first 1,048,576 bytes are taken.
ImageFileCheck CheckImageFile(std::uint64_t fileSize,
                              std::span<const std::uint8_t, kSignatureSize> signatureBytes);

} // namespace oktu
