// Saving files so that each appears whole or not at all: written beside its target and renamed
// over it; several files committed together, so that a command writes all of them or none.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace oktu {

enum class SaveStatus { Saved, CannotOpen, WriteFailed };

// Whether a save may put a new file at path: nothing is there yet, or a regular file (a link to
// one counts). A folder, a device and a dangling link are refused.
bool IsReplaceable(const QString& path);

// One file written beside its target (a link's target, when the path is a link to a file) and
// renamed over it by Commit: an existing file keeps its bytes when anything fails (a full disk,
// a file-size limit), and keeps its mode once replaced. Destroyed uncommitted, nothing is left.
class AtomicFile {
  public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False when the path is not replaceable, an existing target is not writable, or its folder
    // takes no new file.
    bool Open();
    // Appends the bytes; false when they were not all written.
    bool Write(std::span<const char> bytes);
    // Writes the bytes at offset (a header whose sizes are known only at the end).
    bool WriteAt(std::uint64_t offset, std::span<const char> bytes);
    // Makes the written bytes the file's: flushed to the disk, then renamed over the target.
    bool Commit();
    // Drops the new file; the target stays as it was.
    void Cancel();

  private:
    QByteArray target_; // the path that is replaced, links resolved
    QByteArray temporary_;
    int fd_ = -1;
    bool failed_ = false;
};

// Writes the bytes atomically: the file appears whole or not at all, and an existing file keeps
// its bytes when anything fails. CannotOpen when path is not replaceable or its folder takes no
// new file.
SaveStatus SaveFileAtomically(const QString& path, std::span<const char> bytes);

// Bytes held as the rooms hold them (a WAV file, an image), as a file to save takes them.
inline QByteArray SaveBytes(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

struct FileToSave {
    QString path;
    QByteArray bytes;
    // Its folder may be made, with the folders above it, when it is not there.
    bool makeFolder = false;
};

struct BatchOutcome {
    SaveStatus status = SaveStatus::Saved;
    QString path; // the file that could not be written, when one could not
};

// Writes every file first, each into a fresh folder beside its target (a folder that is not
// there yet, and may be made, is made whole beside where it goes), and only then puts them in
// place, in the order given, by renames: a failure before that changes nothing, and a folder made
// for them appears with all its files at once. SIGINT, SIGTERM and SIGHUP wait until the last
// rename is done, so that they end the program with every file old or new; what a SIGKILL or a
// power loss can leave is a hidden folder ".oktu-save-*" beside the targets, and during the renames
// some files new, the others old.
BatchOutcome SaveFilesTogether(const std::vector<FileToSave>& files);

} // namespace oktu
