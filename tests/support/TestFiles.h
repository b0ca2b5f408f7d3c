// Files the tests write and read back whole, as Qt byte arrays (and, from StdFiles.h, as
// standard byte vectors), and a sound file's bytes that show a shift.
#pragma once

#include "StdFiles.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace oktu::test {

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Empty when the file cannot be read.
inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sound file's byte i: never equal to its neighbours, so a copy shifted by one shows; not a
// sound format, so taken as it is.
inline QByteArray SoundBytes(qsizetype n) {
    QByteArray bytes(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>((i * 37 + i / 256 + 5) & 0xFF);
    }
    return bytes;
}

} // namespace oktu::test
