// The one conversion from the program's texts (UTF-8, as the rooms below the window keep them)
// to the texts Qt shows.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace oktu {

inline QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace oktu
