// Paths as the system holds them, bytes that need not be UTF-8, carried in QStrings without loss;
// and whether two paths name the same file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <string>

namespace oktu {

// The path of the system's bytes: UTF-8 read as text, and every byte that is not part of UTF-8
// kept as a lone low surrogate (U+DC80 to U+DCFF, which no text read from UTF-8 holds), so that
// PathBytes gives the very bytes back. Qt's own conversion would replace such a byte for good.
QString PathFromBytes(QByteArrayView bytes);

// The bytes of a path for the system: its text in UTF-8, each kept byte put back. Every call that
// opens, looks at or names a file takes its path through this.
QByteArray PathBytes(const QString& path);
inline std::string PathString(const QString& path) {
    return PathBytes(path).toStdString();
}

// Whether anything stands at path, a dangling link included.
bool PathTaken(const QString& path);

// Whether two paths name one file: for files that exist (links followed), the same device and
// inode, hard links included; for a name not there yet, the same path once its folders are
// resolved.
bool SameFile(const QString& a, const QString& b);

} // namespace oktu
