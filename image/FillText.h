// Filling a message's pattern: "%1", "%2", ... replaced by the texts given.
#pragma once

#include "TextBytes.h"
#include "Translatable.h"

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace oktu {

// `pattern`, in the user's language, with %1, %2, ... replaced by args in order; a number beyond
// args gives nothing. An
// argument may come from a file (a name, a path, a label's time): its control bytes and the
// bytes that are no UTF-8 are written out (EscapedText).
inline std::string FillText(std::string_view written, std::initializer_list<std::string> args) {
    const std::string pattern = TranslatedPattern(written);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += EscapedText(*(args.begin() + n));
            }
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace oktu
