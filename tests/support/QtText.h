// A text constant of the rooms (std::string_view, UTF-8) as the QString the window shows.
#pragma once

#include <QString>

#include <string_view>

namespace oktu::test {

inline QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace oktu::test
