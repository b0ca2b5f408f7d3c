// Reading and saving small text files.
#include "TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace oktu {

// Reading is bounded and reports through TextRead, whose status starts as CannotOpen, so a failed
// opening or read returns that with empty content. Saving goes through QSaveFile, which replaces
// the target only at commit.
TextRead ReadTextFile(const QString& path, std::size_t maxBytes) {
    TextRead result;
    QFile file;
    if (!OpenInput(file, path)) {
        return result;
    }
    // One byte more than allowed tells a file that is too large, whatever size it claims.
    const QByteArray bytes = file.read(static_cast<qint64>(maxBytes) + 1);
    // With maxBytes 100, up to 101 bytes are asked for: 100 pass, 101 are refused.
    if (bytes.size() > static_cast<qsizetype>(maxBytes)) {
        result.status = TextReadStatus::TooLarge;
        return result;
    }
    if (file.error() != QFileDevice::NoError) {
        return result;
    }
    result.status = TextReadStatus::Read;
    result.content.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return result;
}

SaveStatus SaveTextFile(const QString& path, const std::string& content) {
    if (const QFileInfo target(path); target.exists() && !target.isFile()) {
        return SaveStatus::CannotOpen;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return SaveStatus::CannotOpen;
    }
    const auto size = static_cast<qint64>(content.size());
    if (file.write(content.data(), size) != size) {
        file.cancelWriting();
        return SaveStatus::WriteFailed;
    }
    // Errors can still appear while the last bytes are flushed or the file is renamed, so Saved
    // depends on commit.
    return file.commit() ? SaveStatus::Saved : SaveStatus::WriteFailed;
}

} // namespace oktu
