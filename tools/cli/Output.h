// How oktu-cli's jobs speak: lines on standard output and standard error, files named by their
// paths' own bytes, every text shown so that no byte of a file can steer the terminal.
#pragma once

#include "CliTexts.h"
#include "Language.h"
#include "PathNames.h"
#include "TextBytes.h"

#include <QString>

#include <algorithm>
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

// A message in the user's language where it is one of the tool's texts whole, line by line, after
// the program's name where it has one. A line without a translation keeps its bytes, so a path
// that is no UTF-8 is shown as it is.
inline std::string ShownMessage(const std::string& message) {
    const std::string prefix = std::string(text::kProgram) + ": ";
    std::string out;
    std::size_t from = 0;
    while (from <= message.size()) {
        const std::size_t end = std::min(message.find('\n', from), message.size());
        std::string line = message.substr(from, end - from);
        const std::size_t head = line.starts_with(prefix) ? prefix.size() : 0;
        const QString source = QString::fromStdString(line.substr(head));
        const QString shown = Shown(source);
        if (shown != source) {
            line = line.substr(0, head) + shown.toStdString();
        }
        out += line;
        if (end < message.size()) {
            out += '\n';
        }
        from = end + 1;
    }
    return out;
}

inline void Err(const std::string& line) {
    Print(stderr, ShownMessage(line) + '\n');
}

// A path as the user gave it, byte for byte (shown escaped where it is no text).
inline std::string Name(const QString& path) {
    return PathString(path);
}

} // namespace oktu::cli
