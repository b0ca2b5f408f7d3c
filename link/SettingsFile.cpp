// The settings file "OKTU.ini": the port and baud list positions, read at start and stored by
// every port preparation.
#include "ModuleLink.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oktu {

namespace {

constexpr std::size_t kIndexCharacters = 2;

// Whether the path names nothing at all; a dangling link is something.
bool Absent(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
}

bool IsPlainFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::optional<PortChoice> ParseSettings(std::string_view content, int portCount) {
    // Only the first two characters count: a line end that an editor adds, or an index of 10
    // or more written with two digits, leaves the first two as they are.
    if (content.size() < kIndexCharacters) {
        return std::nullopt;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (!isDigit(content[0]) || !isDigit(content[1])) {
        return std::nullopt;
    }
    const PortChoice choice{content[0] - '0', content[1] - '0'};
    if (choice.portIndex >= portCount || choice.baudIndex >= kBaudCount) {
        return std::nullopt;
    }
    return choice;
}

std::string FormatSettings(PortChoice choice) {
    return std::to_string(choice.portIndex) + std::to_string(choice.baudIndex);
}

std::optional<PortChoice> ReadSettingsFile(const std::string& path, int portCount) {
    // Opened without following a link and without waiting on a pipe; only a regular file is
    // read, anything else is as good as no file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    char buffer[kIndexCharacters] = {};
    std::size_t got = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (got < sizeof buffer) {
            const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    return ParseSettings(std::string_view(buffer, got), portCount);
}

bool WriteSettingsFile(const std::string& path, PortChoice choice) {
    // A link named like the settings file would have its target overwritten; a pipe or a
    // device would be replaced by the rename. Only a regular file, or none, is written.
    if (!Absent(path) && !IsPlainFile(path)) {
        return false;
    }
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const std::string content = FormatSettings(choice);
    // The explicit flush matters: a short write found only by commit's own flush (a file size
    // limit, a full disk) would not stop the commit, and the file would be replaced by a cut one.
    if (file.write(content.data(), static_cast<qint64>(content.size())) !=
            static_cast<qint64>(content.size()) ||
        !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace oktu
