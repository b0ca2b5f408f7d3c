// The folders of the last files of each kind, and the dialogs opened in them.
#include "FileFolders.h"

#include "AssembleDialog.h"
#include "ImageDocument.h"
#include "LabelFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace oktu {

namespace {

constexpr char kLastKey[] = "folders/last";
// The order must follow FileKind's enumerators, because Index turns a kind straight into a
// position both here and in folders_.
constexpr std::array<const char*, kFileKindCount> kKindKeys = {"folders/sound", "folders/image",
                                                               "folders/labels", "folders/set"};

std::size_t Index(FileKind kind) {
    return static_cast<std::size_t>(kind);
}

} // namespace

// The whole filter text is compared, so a filter worded differently from these constants has no
// kind, and a file chosen with it is not remembered.
std::optional<FileKind> KindOfFilter(const QString& filter) {
    if (filter == text::kWaveFilter || filter == text::kPieceFilter) {
        return FileKind::Sound;
    }
    if (filter == text::kOpenBinFilter || filter == text::kSaveBinFilter) {
        return FileKind::ImageFile;
    }
    if (filter == text::kLabelFilter) {
        return FileKind::Labels;
    }
    if (filter == text::kSetFilter) {
        return FileKind::Set;
    }
    return std::nullopt;
}

FileFolders::FileFolders(Prompter& inner, QString settingsFile)
    : ForwardingPrompter(inner), settingsFile_(std::move(settingsFile)) {
    if (settingsFile_.isEmpty()) {
        return;
    }
    const QSettings settings(settingsFile_, QSettings::IniFormat);
    for (std::size_t i = 0; i < kFileKindCount; ++i) {
        // A key not yet in the file gives an empty string, which FolderFor passes over.
        folders_[i] = settings.value(kKindKeys[i]).toString();
    }
    last_ = settings.value(kLastKey).toString();
}

QString FileFolders::FolderFor(std::optional<FileKind> kind) const {
    // A folder gone since is no place to open in: the next one known, else the dialog's own.
    for (const QString& folder : {kind ? folders_[Index(*kind)] : QString(), last_}) {
        // Without a kind the first candidate is empty, so only last_ is tried.
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return {};
}

void FileFolders::Remember(FileKind kind, const QString& path) {
    // Only the folder is kept: "/a/b/x.wav" gives "/a/b", and a relative path is resolved against
    // the current directory.
    const QString folder = QFileInfo(path).absolutePath();
    folders_[Index(kind)] = folder;
    last_ = folder;
    if (!settingsFile_.isEmpty()) {
        QSettings settings(settingsFile_, QSettings::IniFormat);
        settings.setValue(kKindKeys[Index(kind)], folder);
        settings.setValue(kLastKey, folder);
    }
}

QString FileFolders::StartFor(const QString& filter, const QString& start) const {
    if (start.contains('/')) {
        return start;
    }
    const QString folder = FolderFor(KindOfFilter(filter));
    // With the folder "/a/b", the start "x.bin" becomes "/a/b/x.bin" and an empty start becomes
    // "/a/b". With no folder known, "x.bin" stays as it is and an empty start stays empty.
    if (folder.isEmpty() || start.isEmpty()) {
        return start.isEmpty() ? folder : start;
    }
    return folder + '/' + start;
}

void FileFolders::Chosen(const QString& filter, const std::optional<QString>& path) {
    // No path, an empty one or a filter of no kind leaves the remembered folders as they were.
    if (const auto kind = KindOfFilter(filter); kind && path && !path->isEmpty()) {
        Remember(*kind, *path);
    }
}

std::optional<QString> FileFolders::OpenFile(const QString& filter, const QString& start) {
    // The start is worked out before the dialog runs and the choice recorded after it, so a new
    // folder takes effect from the next dialog on.
    auto path = inner_.OpenFile(filter, StartFor(filter, start));
    Chosen(filter, path);
    return path;
}

std::optional<QString> FileFolders::SaveFile(const QString& filter, const QString& defaultExtension,
                                             const QString& start) {
    auto path = inner_.SaveFile(filter, defaultExtension, StartFor(filter, start));
    Chosen(filter, path);
    return path;
}

} // namespace oktu
