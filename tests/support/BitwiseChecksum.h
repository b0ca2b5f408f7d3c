// The module's checksum rule written out one bit at a time, as the reference that the project's
// table-driven form is checked and measured against.
#pragma once

#include <cstddef>
#include <cstdint>

namespace oktu::test {

// Eight shifts per byte; the bit tested is bit 0 AFTER the shift (not the bit shifted out).
// start: the running value before the first byte (0xFFFF for a whole run of bytes; another
// value continues a run cut in pieces).
inline std::uint16_t BitwiseChecksum(const std::uint8_t* bytes, std::size_t size,
                                     std::uint16_t start = 0xFFFF) {
    std::uint16_t c = start;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            c = static_cast<std::uint16_t>(c >> 1);
            if (c & 1u) {
                c ^= 0xA001;
            }
        }
    }
    return c;
}

} // namespace oktu::test
