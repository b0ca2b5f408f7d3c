// Marks a text a user reads as translatable where it is defined, in the rooms that know no Qt: the
// mark leaves the text as it is, lupdate finds it, and the window and oktu-cli translate it where
// they show it. Every text of OKTU has the one context "oktu".
#pragma once

#include <string>
#include <string_view>

// The same definition as Qt's own, so that either header may come first.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

namespace oktu {

// How a message's pattern reads in the user's language, set once at start by the program that
// loaded a translation, before any other thread runs; unset, every pattern is as written. A
// pattern is translated before it is filled, so that a file's name inside the sentence stays as
// it is and the words around it are the user's.
using PatternTranslator = std::string (*)(std::string_view pattern);
inline PatternTranslator patternTranslator = nullptr;

inline std::string TranslatedPattern(std::string_view pattern) {
    return patternTranslator != nullptr ? patternTranslator(pattern) : std::string(pattern);
}

} // namespace oktu
