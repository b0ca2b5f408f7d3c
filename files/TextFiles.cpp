// Reading and saving small text files.
#include "TextFiles.h"

#include <QFile>

namespace oktu {

TextRead ReadTextFile(const QString& path, std::size_t maxBytes) {
    TextRead result;
    // Opened as the sound and image inputs are: a pipe put in the file's place never blocks
    // the window thread.
    QFile file;
    if (!OpenRegularFile(file, path)) {
        return result;
    }
    // One byte more than allowed tells a file that is too large, whatever size it claims.
    const QByteArray bytes = file.read(static_cast<qint64>(maxBytes) + 1);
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
    return SaveFileAtomically(path, content);
}

} // namespace oktu
