// A set file read from disk, for the window's "Load set…" and oktu-cli's sets alike.
#include "SetFileCase.h"

#include "TextFiles.h"

#include <string>

namespace oktu {

std::optional<sound::SetFileRead> ReadSetFileAt(const QString& path) {
    const TextRead file = ReadTextFile(path, sound::kMaxSetFileSize);
    switch (file.status) {
    case TextReadStatus::CannotOpen:
        return std::nullopt;
    case TextReadStatus::TooLarge:
        return sound::SetFileRead{
            {}, sound::SetRefusal{0, TranslatedPattern(sound::text::kSetFileTooLarge)}};
    default:
        return sound::ReadSetFile(file.content);
    }
}

} // namespace oktu
