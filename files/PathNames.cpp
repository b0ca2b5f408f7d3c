// Paths as bytes in QStrings, and file identity.
#include "PathNames.h"

#include "TextBytes.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace oktu {

namespace {

// PathFromBytes and PathBytes are two directions of one encoding, and the stat and lstat calls
// here take their path through PathBytes, so a name that is not UTF-8 reaches the system
// unchanged. SameFile compares what IdentityOf finds for each path: device and inode, or a
// resolved name when stat fails.
constexpr char16_t kKeptByte = 0xDC00; // a kept byte b stands as kKeptByte + b (b >= 0x80)

struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::filesystem::path resolved; // when it does not exist
};

Identity IdentityOf(const QString& path) {
    Identity id;
    const QByteArray bytes = PathBytes(path);
    struct stat info {};
    if (::stat(bytes.constData(), &info) == 0) {
        id.exists = true;
        id.device = info.st_dev;
        id.inode = info.st_ino;
        return id;
    }
    std::error_code error;
    const std::filesystem::path given(bytes.toStdString());
    // Links are followed in the leading part that exists and the rest is tidied as text, so a new
    // file named through a linked folder matches its direct name.
    id.resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(given, error), error);
    if (error) {
        id.resolved = std::filesystem::absolute(given, error).lexically_normal();
    }
    return id;
}

} // namespace

QString PathFromBytes(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const auto length = static_cast<qsizetype>(Utf8SequenceLength(
            std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())),
            static_cast<std::size_t>(at)));
        // A stray 0xE9 becomes U+DCE9, and the walk moves on by one byte only, so the next byte
        // may still start valid text.
        if (length == 0) {
            path += QChar(static_cast<char16_t>(kKeptByte + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        path += QString::fromUtf8(bytes.sliced(at, length));
        at += length;
    }
    return path;
}

QByteArray PathBytes(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype run = 0; // the start of the text not yet written
    const auto flush = [&](qsizetype end) { bytes += path.sliced(run, end - run).toUtf8(); };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        const bool lowSurrogate = c >= 0xDC80 && c <= 0xDCFF;
        // U+1F480 is D83D DC80 in UTF-16: its second half lies in the kept range but belongs to a
        // character, so it must stay in the run.
        const bool paired = i > 0 && path[i - 1].isHighSurrogate();
        if (lowSurrogate && !paired) {
            // The text before the byte goes out first, which keeps the order.
            flush(i);
            bytes += static_cast<char>(c - kKeptByte);
            run = i + 1;
        }
    }
    flush(path.size());
    return bytes;
}

bool PathTaken(const QString& path) {
    struct stat info {};
    return ::lstat(PathBytes(path).constData(), &info) == 0;
}

bool SameFile(const QString& a, const QString& b) {
    const Identity x = IdentityOf(a);
    const Identity y = IdentityOf(b);
    if (x.exists != y.exists) {
        return false;
    }
    return x.exists ? x.device == y.device && x.inode == y.inode : x.resolved == y.resolved;
}

} // namespace oktu
