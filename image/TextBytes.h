// Texts as bytes: the UTF-8 sequences among them, and a text from a file made safe to show (its
// control bytes and the bytes that are no UTF-8 written out as \xNN).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace oktu {

// The length of the UTF-8 sequence that starts at `at`, or 0 when none does (an overlong form, a
// surrogate, a code beyond U+10FFFF and a cut sequence included).
inline std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
    const unsigned char lead = b(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > bytes.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (b(i) & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// The text as a terminal or a box can show it: every control byte (NUL, ESC, CR, DEL, the C1
// controls a terminal may obey too) and every byte that is no part of UTF-8 written as \xNN, so
// that a file's bytes can neither steer the terminal nor cut the message. Tabs stay, and so do
// line ends when keepLineEnds is set (for a text of several lines of the program's own).
inline std::string EscapedText(std::string_view text, bool keepLineEnds = false) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&out](unsigned char c) {
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    };
    for (std::size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8SequenceLength(text, at);
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        const bool control =
            length == 1 && (c < 0x20 || c == 0x7F) && c != '\t' && !(keepLineEnds && c == '\n');
        if (length == 0 || control || c1) {
            for (std::size_t i = 0; i < (length == 0 ? 1 : length); ++i) {
                escape(static_cast<unsigned char>(text[at + i]));
            }
            at += length == 0 ? 1 : length;
            continue;
        }
        out.append(text.substr(at, length));
        at += length;
    }
    return out;
}

} // namespace oktu
