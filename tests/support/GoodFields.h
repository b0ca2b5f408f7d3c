// Field texts that pass every check: the tests' usual valid set of 24 fields.
#pragma once

#include "TrackSettings.h"

#include <cstddef>
#include <string>

namespace oktu::test {

// Track ends every second from 1.25 s, and parameters within their limits.
inline FieldTexts GoodFields() {
    FieldTexts texts;
    for (int n = 1; n <= 18; ++n) {
        texts[static_cast<std::size_t>(n - 1)] = std::to_string(n) + ".25";
    }
    texts[18] = "18.75";
    texts[19] = "19.3";
    texts[20] = "19.9";
    texts[21] = "2.75";
    texts[22] = "1.2";
    texts[23] = "0.07";
    return texts;
}

} // namespace oktu::test
