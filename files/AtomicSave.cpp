// Atomic saves on POSIX: a new file beside the target, flushed and renamed over it; and several
// files written first and renamed into place together.
#include "AtomicSave.h"

#include "PathNames.h"
#include "StopSignals.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace oktu {

namespace {

constexpr int kNameAttempts = 100;
constexpr char kStagingPrefix[] = ".oktu-save-";

// What stands at a save's target: where the new file goes and the mode it is to keep.
struct Target {
    QByteArray path;            // links resolved when the target exists
    std::optional<mode_t> mode; // the existing file's permissions
};

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray NameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QByteArray RandomSuffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(8, '\0');
    for (char& c : suffix) {
        c = kLetters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof kLetters - 1))];
    }
    return suffix;
}

// The target of a save at path: nullopt when it may not be replaced (see IsReplaceable) or is a
// file that is not writable.
std::optional<Target> TargetOf(const QString& path) {
    if (!IsReplaceable(path)) {
        return std::nullopt;
    }
    Target target{PathBytes(path), std::nullopt};
    struct stat info {};
    if (::stat(target.path.constData(), &info) == 0) {
        if (::access(target.path.constData(), W_OK) != 0) {
            return std::nullopt;
        }
        // A link is kept: its target is what is replaced.
        if (char* real = ::realpath(target.path.constData(), nullptr)) {
            target.path = real;
            std::free(real);
        }
        target.mode = info.st_mode & 07777;
    }
    return target;
}

bool WriteAll(int fd, std::span<const char> bytes, std::optional<std::uint64_t> offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = offset ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                            static_cast<off_t>(*offset + done))
                                 : ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A new file of a name not taken yet: `stem` followed by a random suffix, or exactly `stem`
// (exact). Made with the umask's mode, or given `mode`. -1 when none can be made.
int CreateNew(const QByteArray& stem, bool exact, std::optional<mode_t> mode, QByteArray& made) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        made = exact ? stem : stem + RandomSuffix();
        const int fd =
            ::open(made.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) {
            // Replacing a file keeps its permissions, also where the umask or the user's rights
            // would give others (root replacing a read-only file).
            if (mode && ::fchmod(fd, *mode) != 0) {
                ::close(fd);
                ::unlink(made.constData());
                return -1;
            }
            return fd;
        }
        if (errno != EEXIST || exact) {
            return -1;
        }
    }
    return -1;
}

// A new folder beside `inside`'s entries, named kStagingPrefix and a random suffix; empty when
// none can be made.
QByteArray MakeStagingFolder(const QByteArray& inside) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray folder = inside + '/' + kStagingPrefix + RandomSuffix();
        if (::mkdir(folder.constData(), 0777) == 0) {
            return folder;
        }
        if (errno != EEXIST) {
            return {};
        }
    }
    return {};
}

bool IsFolder(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Holds SIGINT, SIGTERM and SIGHUP while it lives: they are delivered when it ends.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int s : kStopSignals) {
            sigaddset(&held, s);
        }
        pthread_sigmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

} // namespace

// A save renames a new file over its target, which would replace a device or a folder's entry
// (as root, /dev/null itself) with a plain file; and a dangling link would be followed, creating
// a file wherever it points.
bool IsReplaceable(const QString& path) {
    const QByteArray bytes = PathBytes(path);
    if (bytes.isEmpty()) {
        return false;
    }
    struct stat link {};
    if (::lstat(bytes.constData(), &link) != 0) {
        return errno == ENOENT;
    }
    struct stat info {};
    if (::stat(bytes.constData(), &info) != 0) {
        return false; // a dangling link
    }
    return S_ISREG(info.st_mode);
}

AtomicFile::AtomicFile(const QString& path) : target_(PathBytes(path)) {
    if (const auto target = TargetOf(path)) {
        target_ = target->path;
    } else {
        failed_ = true;
    }
}

AtomicFile::~AtomicFile() {
    Cancel();
}

bool AtomicFile::Open() {
    if (failed_ || fd_ >= 0) {
        return false;
    }
    struct stat info {};
    std::optional<mode_t> mode;
    if (::stat(target_.constData(), &info) == 0) {
        mode = info.st_mode & 07777;
    }
    fd_ = CreateNew(FolderOf(target_) + '/' + NameOf(target_) + '.', false, mode, temporary_);
    failed_ = fd_ < 0;
    return !failed_;
}

bool AtomicFile::Write(std::span<const char> bytes) {
    failed_ = failed_ || fd_ < 0 || !WriteAll(fd_, bytes, std::nullopt);
    return !failed_;
}

bool AtomicFile::WriteAt(std::uint64_t offset, std::span<const char> bytes) {
    failed_ = failed_ || fd_ < 0 || !WriteAll(fd_, bytes, offset);
    return !failed_;
}

bool AtomicFile::Commit() {
    if (failed_ || fd_ < 0) {
        Cancel();
        return false;
    }
    // Written through to the disk before it takes the target's name: a crash then leaves the
    // old file or the whole new one.
    const bool synced = ::fsync(fd_) == 0 || errno == EINVAL || errno == EROFS;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed || ::rename(temporary_.constData(), target_.constData()) != 0) {
        ::unlink(temporary_.constData());
        failed_ = true;
        return false;
    }
    temporary_.clear();
    return true;
}

void AtomicFile::Cancel() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.isEmpty()) {
        ::unlink(temporary_.constData());
        temporary_.clear();
    }
}

SaveStatus SaveFileAtomically(const QString& path, std::span<const char> bytes) {
    AtomicFile file(path);
    if (!file.Open()) {
        return SaveStatus::CannotOpen;
    }
    return file.Write(bytes) && file.Commit() ? SaveStatus::Saved : SaveStatus::WriteFailed;
}

namespace {

// The files of one folder, written into a staging folder of their own.
struct Group {
    QByteArray folder;  // where the files go
    QByteArray staging; // where they are written first
    bool isNew = false; // the folder is not there: the staging folder becomes it
    bool placed = false;
};

struct StagedFile {
    const FileToSave* file = nullptr;
    Target target;
    Group* group = nullptr;
    QByteArray staged;
};

// Removes what the batch made and did not put in place, deepest first.
void CleanUp(std::vector<StagedFile>& staged, std::map<QByteArray, Group>& groups,
             const std::vector<QByteArray>& madeParents) {
    for (StagedFile& s : staged) {
        if (!s.staged.isEmpty() && !s.group->placed) {
            ::unlink(s.staged.constData());
        }
    }
    for (auto& [folder, group] : groups) {
        if (!group.staging.isEmpty() && !(group.isNew && group.placed)) {
            ::rmdir(group.staging.constData());
        }
    }
    for (auto parent = madeParents.rbegin(); parent != madeParents.rend(); ++parent) {
        ::rmdir(parent->constData());
    }
}

// Makes the missing folders above `folder` (not folder itself), recording them.
bool MakeParents(const QByteArray& folder, std::vector<QByteArray>& made) {
    const QByteArray parent = FolderOf(folder);
    if (parent == folder || IsFolder(parent)) {
        return true;
    }
    if (!MakeParents(parent, made)) {
        return false;
    }
    if (::mkdir(parent.constData(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    made.push_back(parent);
    return true;
}

} // namespace

BatchOutcome SaveFilesTogether(const std::vector<FileToSave>& files) {
    const SignalsHeld held;
    std::map<QByteArray, Group> groups;
    std::vector<StagedFile> staged;
    std::vector<QByteArray> madeParents;
    const auto fail = [&](SaveStatus status, const QString& path) {
        CleanUp(staged, groups, madeParents);
        return BatchOutcome{status, path};
    };

    staged.reserve(files.size());
    for (const FileToSave& file : files) {
        const auto target = TargetOf(file.path);
        if (!target) {
            return fail(SaveStatus::CannotOpen, file.path);
        }
        const QByteArray folder = FolderOf(target->path);
        Group& group = groups[folder];
        if (group.staging.isEmpty()) {
            group.folder = folder;
            group.isNew = !IsFolder(folder);
            if (group.isNew && (!file.makeFolder || !MakeParents(folder, madeParents))) {
                return fail(SaveStatus::CannotOpen, file.path);
            }
            group.staging = MakeStagingFolder(group.isNew ? FolderOf(folder) : folder);
            if (group.staging.isEmpty()) {
                return fail(SaveStatus::CannotOpen, file.path);
            }
        }
        StagedFile& s = staged.emplace_back(StagedFile{&file, *target, &group, {}});
        const int fd =
            CreateNew(group.staging + '/' + NameOf(target->path), true, target->mode, s.staged);
        if (fd < 0) {
            s.staged.clear();
            return fail(SaveStatus::CannotOpen, file.path);
        }
        const bool written = WriteAll(fd, file.bytes, std::nullopt) &&
                             (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS);
        if (::close(fd) != 0 || !written) {
            return fail(SaveStatus::WriteFailed, file.path);
        }
    }

    // Every file is whole: now they take their places, quickly and in order.
    for (StagedFile& s : staged) {
        Group& group = *s.group;
        if (group.isNew) {
            if (!group.placed &&
                ::rename(group.staging.constData(), group.folder.constData()) != 0) {
                return fail(SaveStatus::WriteFailed, s.file->path);
            }
            group.placed = true;
            continue;
        }
        if (::rename(s.staged.constData(), s.target.path.constData()) != 0) {
            return fail(SaveStatus::WriteFailed, s.file->path);
        }
        s.staged.clear();
    }
    for (auto& [folder, group] : groups) {
        if (!group.isNew) {
            ::rmdir(group.staging.constData());
        }
    }
    return {};
}

} // namespace oktu
