// The sound image's encoders, decoders, signature and the table-driven checksum.
#include "SoundImage.h"

#include <algorithm>
#include <cmath>

namespace oktu {

namespace {

// One byte step of the checksum without the byte: eight shifts, each followed by the
// conditional XOR with 0xA001 when bit 0 of the shifted value is set. The step is linear over
// GF(2), so it can be applied to parts of a value separately and the results XOR-ed.
constexpr std::uint16_t Step(std::uint16_t c) {
    for (int i = 0; i < 8; ++i) {
        c = static_cast<std::uint16_t>(c >> 1);
        if (c & 1u) {
            c ^= 0xA001;
        }
    }
    return c;
}

constexpr std::uint16_t StepTimes(std::uint16_t c, int times) {
    for (int i = 0; i < times; ++i) {
        c = Step(c);
    }
    return c;
}

// Slicing by 8: after eight bytes, c = S^8(c) ^ S^8(b0) ^ S^7(b1) ^ ... ^ S^1(b7).
// kByte[j][b] = S^(8-j)(b); kLow/kHigh split S^8 of the running value into its two bytes.
struct Tables {
    std::array<std::array<std::uint16_t, 256>, 8> byte{};
    std::array<std::uint16_t, 256> low{};
    std::array<std::uint16_t, 256> high{};
    std::array<std::uint16_t, 256> single{};   // S^1 of a low byte
    std::array<std::uint16_t, 256> singleHi{}; // S^1 of a high byte
};

constexpr Tables MakeTables() {
    Tables t;
    for (int b = 0; b < 256; ++b) {
        const auto v = static_cast<std::uint16_t>(b);
        for (int j = 0; j < 8; ++j) {
            t.byte[static_cast<std::size_t>(j)][static_cast<std::size_t>(b)] = StepTimes(v, 8 - j);
        }
        t.low[static_cast<std::size_t>(b)] = StepTimes(v, 8);
        t.high[static_cast<std::size_t>(b)] = StepTimes(static_cast<std::uint16_t>(v << 8), 8);
        t.single[static_cast<std::size_t>(b)] = Step(v);
        t.singleHi[static_cast<std::size_t>(b)] = Step(static_cast<std::uint16_t>(v << 8));
    }
    return t;
}

constexpr Tables kTables = MakeTables();

void PutBigEndian24(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 16);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value);
}

} // namespace

std::uint32_t TimeToAddress(float seconds) {
    // t * 1,000,000 / 64 is exact in double for every float t; the truncation is deliberate.
    const double address = static_cast<double>(seconds) * 1000000.0 / 64.0 + 128.0;
    if (!std::isfinite(address)) { // the field texts never give one; keep the encoder total
        return 0;
    }
    const double truncated = std::trunc(address);
    // Out-of-range values wrap to their low 24 bits (two's complement for negative ones).
    const double wrapped = truncated - std::floor(truncated / 16777216.0) * 16777216.0;
    return static_cast<std::uint32_t>(wrapped) & 0xFFFFFFu;
}

std::int64_t ParameterToMilliseconds(float seconds) {
    const double ms = std::trunc(static_cast<double>(seconds) * 1000.0);
    if (!(ms > -9.0e15 && ms < 9.0e15)) { // infinities and NaN: keep the encoder total
        return 0;
    }
    return static_cast<std::int64_t>(ms);
}

void EncodeTrackTable(Image image, const TrackTimes& times) {
    TrackAddresses addresses{};
    for (std::size_t k = 0; k < kTrackEntryCount; ++k) {
        addresses[k] = TimeToAddress(times[k]);
    }
    EncodeTrackAddresses(image, addresses);
}

void EncodeTrackAddresses(Image image, const TrackAddresses& addresses) {
    std::fill_n(image.begin() + kTrackTableOffset, kTableAreaSize, std::uint8_t{0});
    for (std::size_t k = 0; k < kTrackEntryCount; ++k) {
        PutBigEndian24(image.data() + kTrackTableOffset + k * kTrackEntrySize,
                       addresses[k] & 0xFFFFFFu);
    }
}

TrackAddresses DecodeTrackAddresses(ConstImage image) {
    TrackAddresses addresses{};
    for (std::size_t k = 0; k < kTrackEntryCount; ++k) {
        const std::size_t at = kTrackTableOffset + k * kTrackEntrySize;
        addresses[k] =
            static_cast<std::uint32_t>(image[at] << 16 | image[at + 1] << 8 | image[at + 2]);
    }
    return addresses;
}

void EncodeParameters(Image image, const ParameterValues& values) {
    for (std::size_t j = 0; j < kParameterCount; ++j) {
        const std::int64_t ms = ParameterToMilliseconds(values[j]);
        const std::int64_t high = ms / 256; // C++ division truncates toward zero
        const std::int64_t low = ms - high * 256;
        image[kParameterOffset + 2 * j] = static_cast<std::uint8_t>(high & 0xFF);
        image[kParameterOffset + 2 * j + 1] = static_cast<std::uint8_t>(low & 0xFF);
    }
}

std::uint16_t ChecksumOf(std::span<const std::uint8_t> bytes) {
    std::uint16_t c = 0xFFFF;
    const std::uint8_t* p = bytes.data();
    std::size_t n = bytes.size();
    const auto& t = kTables;
    while (n >= 8) {
        c = static_cast<std::uint16_t>(t.low[c & 0xFF] ^ t.high[c >> 8] ^ t.byte[0][p[0]] ^
                                       t.byte[1][p[1]] ^ t.byte[2][p[2]] ^ t.byte[3][p[3]] ^
                                       t.byte[4][p[4]] ^ t.byte[5][p[5]] ^ t.byte[6][p[6]] ^
                                       t.byte[7][p[7]]);
        p += 8;
        n -= 8;
    }
    while (n-- > 0) {
        const auto x = static_cast<std::uint16_t>(c ^ *p++);
        c = static_cast<std::uint16_t>(t.single[x & 0xFF] ^ t.singleHi[x >> 8]);
    }
    return c;
}

std::uint16_t ImageChecksum(ConstImage image) {
    return ChecksumOf(image.first(kChecksummedSize));
}

void StoreChecksum(Image image, std::uint16_t checksum) {
    image[kChecksumOffset] = static_cast<std::uint8_t>(checksum >> 8);
    image[kChecksumOffset + 1] = static_cast<std::uint8_t>(checksum & 0xFF);
}

std::uint16_t StoredChecksum(ConstImage image) {
    return static_cast<std::uint16_t>((image[kChecksumOffset] << 8) | image[kChecksumOffset + 1]);
}

void StampSignature(Image image) {
    std::copy(kSignature.begin(), kSignature.end(), image.begin() + kSignatureOffset);
}

bool IsSignature(std::span<const std::uint8_t, kSignatureSize> bytes) {
    return std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

bool HasSignature(ConstImage image) {
    return IsSignature(image.subspan<kSignatureOffset, kSignatureSize>());
}

float DecodeTrackTime(ConstImage image, int k) {
    const std::size_t at = kTrackTableOffset + static_cast<std::size_t>(k) * kTrackEntrySize;
    const std::int32_t address = (image[at] << 16) | (image[at + 1] << 8) | image[at + 2];
    const std::int32_t microseconds = (address - 128) * 64;
    return static_cast<float>(static_cast<double>(microseconds) * 0.000001);
}

float DecodeParameter(ConstImage image, int j) {
    const std::size_t at = kParameterOffset + 2 * static_cast<std::size_t>(j);
    const int v = 256 * image[at] + image[at + 1];
    return static_cast<float>(static_cast<double>(v) * 0.001);
}

} // namespace oktu
