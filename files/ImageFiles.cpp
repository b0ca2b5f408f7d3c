// Reading the start of a file, loading an image file after its checks, and saving an image
// atomically.
#include "ImageFiles.h"

#include "ImageBuild.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <array>

namespace oktu {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// Reads until size bytes are in or the file ends or fails; gives the count read.
std::size_t ReadUpTo(QFile& file, std::uint8_t* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const qint64 n =
            file.read(reinterpret_cast<char*>(into + got), static_cast<qint64>(size - got));
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadFileStart(const QString& path, std::size_t maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // The size is a hint only: the file may grow or shrink, and a device reports none.
    const qint64 hint = file.isSequential() ? 0 : file.size();
    std::vector<std::uint8_t> bytes(
        std::min(maxBytes, hint > 0 ? static_cast<std::size_t>(hint) : kReadChunk));
    std::size_t got = 0;
    for (;;) {
        got += ReadUpTo(file, bytes.data() + got, bytes.size() - got);
        if (got < bytes.size() || got == maxBytes) {
            break;
        }
        bytes.resize(std::min(maxBytes, got + kReadChunk));
    }
    bytes.resize(got);
    return bytes;
}

LoadStatus LoadImageFile(const QString& path, Image target) {
    QFile file(path);
    // Read-only: nothing is written to an image file that is opened, so a read-only one opens too.
    if (!file.open(QIODevice::ReadOnly)) {
        return LoadStatus::CannotOpen;
    }
    const qint64 size = file.isSequential() ? 0 : file.size();
    std::array<std::uint8_t, kSignatureSize> signature{};
    if (size >= static_cast<qint64>(kImageSize)) {
        if (!file.seek(static_cast<qint64>(kSignatureOffset)) ||
            ReadUpTo(file, signature.data(), signature.size()) != signature.size()) {
            return LoadStatus::ReadFailed; // target not touched yet
        }
    }
    switch (CheckImageFile(size > 0 ? static_cast<std::uint64_t>(size) : 0, signature)) {
    case ImageFileCheck::TooShort:
        return LoadStatus::TooShort;
    case ImageFileCheck::BadSignature:
        return LoadStatus::BadSignature;
    case ImageFileCheck::Accepted:
        break;
    }
    if (!file.seek(0)) {
        return LoadStatus::ReadFailed;
    }
    if (ReadUpTo(file, target.data(), target.size()) != target.size()) {
        return LoadStatus::ReadFailed;
    }
    return LoadStatus::Accepted;
}

std::string LoadRefusal(LoadStatus status, const std::string& name) {
    switch (status) {
    case LoadStatus::Accepted:
        return {};
    case LoadStatus::CannotOpen:
        return text::kCannotOpenFile;
    case LoadStatus::TooShort:
    case LoadStatus::ReadFailed:
        return text::kBadFlashSize + name;
    case LoadStatus::BadSignature:
        return name + text::kNotAnImage;
    }
    return {};
}

SaveStatus SaveImageFile(const QString& path, ConstImage image) {
    // Only regular files are images: a save renames a new file over its target, which would
    // replace a device or a folder's entry (as root, /dev/null itself) with a plain file.
    if (const QFileInfo target(path); target.exists() && !target.isFile()) {
        return SaveStatus::CannotOpen;
    }
    // QSaveFile writes beside the target and renames over it only on commit, and never falls
    // back to writing the target directly: a failure leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return SaveStatus::CannotOpen;
    }
    const qint64 written =
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
    if (written != static_cast<qint64>(image.size())) {
        file.cancelWriting(); // the temporary file goes with the object
        return SaveStatus::WriteFailed;
    }
    if (!file.commit()) {
        return SaveStatus::WriteFailed;
    }
    return SaveStatus::Saved;
}

} // namespace oktu
