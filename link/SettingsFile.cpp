// The settings file "OKTU.ini": the port and baud list positions and the chosen port's name,
// read at start and stored by every port preparation.
#include "SettingsFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oktu {

namespace {

constexpr std::size_t kIndexCharacters = 2;
// Enough for the index line and a name line of the longest storable name; more of a file is
// never read, so a huge file costs nothing.
constexpr std::size_t kReadLimit = 4096;
static_assert(kReadLimit > kMaxStoredPortName + 16);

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

namespace {

// The content of a regular file, at most limit bytes; nullopt when there is no regular file to
// read. Opened without following a link and without waiting on a pipe.
std::optional<std::string> ReadHead(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string content(limit, '\0');
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, content.data() + got, limit - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    content.resize(got);
    return content;
}

// complete: the content is the whole file, so a last line without a line end is whole too.
StoredSettings ParseStored(std::string_view content, bool complete) {
    StoredSettings stored;
    stored.indexes = std::string(content.substr(0, kIndexCharacters));
    const std::size_t firstEnd = content.find('\n');
    if (firstEnd == std::string_view::npos) {
        return stored;
    }
    std::string_view line = content.substr(firstEnd + 1);
    if (const std::size_t end = line.find('\n'); end != std::string_view::npos) {
        line = line.substr(0, end);
    } else if (!complete) {
        return stored; // cut by the read limit: only a part of the line is known
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (IsStorablePortName(line)) {
        stored.portName = std::string(line);
    }
    return stored;
}

} // namespace

std::optional<PortChoice> ReadSettingsFile(const std::string& path, int portCount) {
    const std::optional<std::string> head = ReadHead(path, kIndexCharacters);
    if (!head) {
        return std::nullopt;
    }
    return ParseSettings(*head, portCount);
}

bool IsStorablePortName(std::string_view name) {
    const auto control = [](unsigned char c) { return c < 0x20 || c == 0x7F; };
    return !name.empty() && name.size() <= kMaxStoredPortName &&
           std::ranges::none_of(name, control);
}

StoredSettings ParseStoredSettings(std::string_view content) {
    return ParseStored(content, true);
}

std::optional<StoredSettings> ReadStoredSettings(const std::string& path) {
    const std::optional<std::string> head = ReadHead(path, kReadLimit + 1);
    if (!head) {
        return std::nullopt;
    }
    if (head->size() > kReadLimit) {
        return ParseStored(std::string_view(*head).substr(0, kReadLimit), false);
    }
    return ParseStored(*head, true);
}

std::optional<PortChoice> ChooseStoredPort(const StoredSettings& stored,
                                           const std::vector<std::string>& portNames) {
    const int count = static_cast<int>(std::min<std::size_t>(portNames.size(), 100));
    if (!stored.portName.empty()) {
        const auto listed = std::ranges::find(portNames, stored.portName);
        if (listed != portNames.end()) {
            // The rate character counts on its own here: the port index beside it may name a
            // position the list no longer has.
            constexpr int kAnyDigit = 10;
            const std::optional<PortChoice> rate = ParseSettings(stored.indexes, kAnyDigit);
            return PortChoice{static_cast<int>(listed - portNames.begin()),
                              rate ? rate->baudIndex : kDefaultBaudIndex};
        }
    }
    return ParseSettings(stored.indexes, count);
}

std::string FormatSettings(PortChoice choice, std::string_view portName) {
    std::string content = FormatSettings(choice);
    if (IsStorablePortName(portName)) {
        content += '\n';
        content += portName;
        content += '\n';
    }
    return content;
}

bool WriteSettingsFile(const std::string& path, PortChoice choice, std::string_view portName) {
    // A link named like the settings file would have its target overwritten; a pipe or a
    // device would be replaced by the rename. Only a regular file, or none, is written.
    if (!Absent(path) && !IsPlainFile(path)) {
        return false;
    }
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The new file keeps the old one's permissions exactly: the save gives its own rights
    // instead (as root, a read-only file would come back writable).
    if (replacing && ::fchmod(file.handle(), old.st_mode & 07777) != 0) {
        file.cancelWriting();
        return false;
    }
    const std::string content = FormatSettings(choice, portName);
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
