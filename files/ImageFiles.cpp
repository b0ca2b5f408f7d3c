// Reading the start of a file, loading an image file after its checks, and saving an image
// atomically.
#include "ImageFiles.h"

#include "ImageBuild.h"
#include "PathNames.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// The check is made on the opened descriptor, so the file cannot be swapped between the check
// and the read; the opening itself never waits, as a named pipe's would until a writer comes.
bool OpenRegularFile(QFile& file, const QString& path) {
#ifdef Q_OS_UNIX
    const QByteArray name = PathBytes(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        return false;
    }
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

std::string InputRefusal(const QString& path) {
    struct stat info {};
    if (::stat(PathBytes(path).constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        return text::kNotRegularFile + PathString(path);
    }
    return {};
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const QString& path, std::size_t maxBytes) {
    QFile file;
    if (!OpenRegularFile(file, path)) {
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
    QFile file;
    // Read-only: nothing is written to an image file that is opened, so a read-only one opens too.
    if (!OpenRegularFile(file, path)) {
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
        return TranslatedPattern(text::kBadFlashSize) + name;
    case LoadStatus::BadSignature:
        return name + TranslatedPattern(text::kNotAnImage);
    }
    return {};
}

bool CanSaveImageFile(const QString& path) {
    // The very opening a save makes: a new file beside the target, removed again.
    AtomicFile file(path);
    return file.Open();
}

SaveStatus SaveImageFile(const QString& path, ConstImage image) {
    return SaveFileAtomically(path, {reinterpret_cast<const char*>(image.data()), image.size()});
}

} // namespace oktu
