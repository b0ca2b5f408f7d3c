// The one conversion from the program's texts (UTF-8 constants and strings, as the rooms keep
// them) to the texts Qt shows; the window, oktu-cli and the tests use it.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace oktu {

inline QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace oktu
