// A set file read from disk: its text, no larger than a set file can be, read as a set.
#pragma once

#include "SetFile.h"

#include <QString>

#include <optional>

namespace oktu {

// The set file at path read: refused (line 0) when it is larger than kMaxSetFileSize; nullopt
// when it cannot be opened (InputRefusal says why).
std::optional<sound::SetFileRead> ReadSetFileAt(const QString& path);

} // namespace oktu
