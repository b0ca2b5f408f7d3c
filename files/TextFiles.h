// Reading and saving small text files (label files): only regular files, saved atomically.
#pragma once

#include "ImageFiles.h"

#include <QString>

#include <cstddef>
#include <string>

namespace oktu {

enum class TextReadStatus { Read, CannotOpen, TooLarge };

struct TextRead {
    TextReadStatus status = TextReadStatus::CannotOpen;
    std::string content;
};

// The whole file when it is a regular file of at most maxBytes (label files, set files). A
// folder, a device or a pipe cannot be opened, and nothing waits on one, even when a pipe takes
// the file's name between a look at it and the opening.
TextRead ReadTextFile(const QString& path, std::size_t maxBytes);

// Writes the text atomically; the same refusals as an image save.
SaveStatus SaveTextFile(const QString& path, const std::string& content);

} // namespace oktu
