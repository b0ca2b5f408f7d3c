// Fuzz target: an image as it may come from a file or the module. The input fills the track
// table area, the parameter block up to the checksum, and the start of the sound; the rest of
// the image is zero. The 21 times and 3 parameters, the field texts, the signature, the file
// check and the table-driven checksum are judged against rules written out here.
#include "BitwiseChecksum.h"
#include "FuzzSupport.h"
#include "ImageBuild.h"
#include "NumberOracle.h"
#include "SoundImage.h"
#include "TrackSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using namespace oktu;
using namespace oktu::fuzz;

namespace {

constexpr std::size_t kBlockOffset = 0xFFF00; // parameters, signature and checksum

// The checksum of a run of zero bytes is a linear map of the running value (each step shifts
// and XORs); its powers of two let the bitwise reference cross the zero-filled middle of the
// image without 8 million steps a run.
struct ZeroRun {
    using Matrix = std::array<std::uint16_t, 16>; // column i: the image of bit i
    std::array<Matrix, 21> powers{};              // powers[j]: 2^j zero bytes

    static std::uint16_t Apply(const Matrix& m, std::uint16_t v) {
        std::uint16_t r = 0;
        for (int i = 0; i < 16; ++i)
            if (v & (1u << i))
                r ^= m[static_cast<std::size_t>(i)];
        return r;
    }

    ZeroRun() {
        const std::uint8_t zero = 0;
        for (int i = 0; i < 16; ++i)
            powers[0][static_cast<std::size_t>(i)] =
                test::BitwiseChecksum(&zero, 1, static_cast<std::uint16_t>(1u << i));
        for (std::size_t j = 1; j < powers.size(); ++j)
            for (std::size_t i = 0; i < 16; ++i)
                powers[j][i] = Apply(powers[j - 1], powers[j - 1][i]);
    }

    std::uint16_t Skip(std::uint16_t c, std::size_t zeros) const {
        for (std::size_t j = 0; j < powers.size(); ++j)
            if (zeros & (std::size_t{1} << j))
                c = Apply(powers[j], c);
        return c;
    }
};

// Decoded values are rounded to single precision, nothing more.
bool Near(double got, double exact) {
    return std::fabs(got - exact) <= std::fabs(exact) * 0x1p-23;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ZeroRun zeroRun;
    static std::vector<std::uint8_t> buffer(kImageSize);
    ByteReader input({data, size});

    // A file length around the size of an image, for the file check.
    const std::uint64_t fileSize = kImageSize - 0x8000 + input.Word();
    std::memset(buffer.data(), 0, buffer.size());
    const auto head = input.Bytes(kSoundOffset);
    std::copy(head.begin(), head.end(), buffer.begin());
    const auto block = input.Bytes(kImageSize - kBlockOffset);
    std::copy(block.begin(), block.end(), buffer.begin() + kBlockOffset);
    const auto sound = input.Bytes(kBlockOffset - kSoundOffset);
    std::copy(sound.begin(), sound.end(), buffer.begin() + kSoundOffset);
    const ConstImage image(buffer);

    // The checksum: table-driven over the image, bit by bit in three pieces here.
    std::uint16_t c = test::BitwiseChecksum(buffer.data(), kSoundOffset + sound.size());
    c = zeroRun.Skip(c, kBlockOffset - kSoundOffset - sound.size());
    c = test::BitwiseChecksum(buffer.data() + kBlockOffset, kChecksumOffset - kBlockOffset, c);
    Require(ImageChecksum(image) == c, "ImageChecksum differs from the bitwise rule");
    // Any run, at any alignment and length, also the input's own bytes.
    for (std::size_t skip = 0; skip < 8 && skip <= size; ++skip)
        Require(ChecksumOf({data + skip, size - skip}) ==
                    test::BitwiseChecksum(data + skip, size - skip),
                "ChecksumOf differs from the bitwise rule");
    Require(StoredChecksum(image) == ((buffer[kChecksumOffset] << 8) | buffer[kChecksumOffset + 1]),
            "the stored checksum is read from other bytes");

    const bool signature = std::memcmp(buffer.data() + kSignatureOffset, "tarvenok", 9) == 0;
    Require(HasSignature(image) == signature, "HasSignature is wrong");
    const ImageFileCheck check =
        CheckImageFile(fileSize, image.subspan<kSignatureOffset, kSignatureSize>());
    Require(check == (fileSize < kImageSize ? ImageFileCheck::TooShort
                      : signature           ? ImageFileCheck::Accepted
                                            : ImageFileCheck::BadSignature),
            "CheckImageFile judges wrongly");

    const FieldTexts texts = FieldTextsOfImage(image);
    for (int k = 1; k <= kTrackFieldCount; ++k) {
        const std::size_t at = 3 * static_cast<std::size_t>(k);
        const long address = (long(buffer[at]) << 16) | (buffer[at + 1] << 8) | buffer[at + 2];
        const float seconds = DecodeTrackTime(image, k);
        Require(Near(seconds, double(address - 128) * 64 / 1e6), "wrong track time");
        Require(texts[static_cast<std::size_t>(k - 1)] == ExpectedNumberText(seconds, 3),
                "wrong track text");
    }
    for (int j = 0; j < 3; ++j) {
        const std::size_t at = kParameterOffset + 2 * static_cast<std::size_t>(j);
        const float seconds = DecodeParameter(image, j);
        Require(Near(seconds, (256 * buffer[at] + buffer[at + 1]) / 1e3), "wrong parameter");
        Require(texts[static_cast<std::size_t>(kTrackFieldCount + j)] ==
                    ExpectedNumberText(seconds, 2),
                "wrong parameter text");
    }
    // What an opened image shows can be typed again: every text is a number or empty.
    for (const std::string& t : texts)
        Require(t.empty() || Expect(t).accepted, "an image shows a text that is no number");
    return 0;
}
