// How oktu-cli's jobs speak: lines on standard output and standard error, files named as the
// window names them.
#pragma once

#include <QDir>
#include <QString>

#include <cstdio>
#include <string>

namespace oktu::cli {

inline void Out(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

inline void Err(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

inline std::string Name(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

} // namespace oktu::cli
