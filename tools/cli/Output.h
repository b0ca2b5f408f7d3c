// How oktu-cli's jobs speak: lines on standard output and standard error, files named by their
// paths' own bytes, every text shown so that no byte of a file can steer the terminal.
#pragma once

#include "PathNames.h"
#include "TextBytes.h"

#include <QString>

#include <cstdio>
#include <string>

namespace oktu::cli {

// Written whole, NUL included, its control bytes escaped: a line may quote a file.
inline void Print(std::FILE* stream, const std::string& text) {
    const std::string shown = EscapedText(text, true);
    std::fwrite(shown.data(), 1, shown.size(), stream);
    std::fflush(stream);
}

inline void Out(const std::string& line) {
    Print(stdout, line + '\n');
}

inline void Err(const std::string& line) {
    Print(stderr, line + '\n');
}

// A path as the user gave it, byte for byte (shown escaped where it is no text).
inline std::string Name(const QString& path) {
    return PathString(path);
}

} // namespace oktu::cli
