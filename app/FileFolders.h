// Where each kind of file was last chosen, so that every file dialog opens in the folder of the
// last file of its kind, kept between starts in the window's own settings file.
#pragma once

#include "Prompter.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace oktu {

// The kinds of file the window opens and writes.
enum class FileKind { Sound, ImageFile, Labels, Set };
inline constexpr std::size_t kFileKindCount = 4;

// The kind of file a dialog's filter chooses; nullopt for a filter of no kind.
std::optional<FileKind> KindOfFilter(const QString& filter);

// Between the window's boxes and the dialogs: a dialog given no folder opens in the folder of
// the last file of its kind, else of the last file of any kind; every file chosen (by a
// dialog, or handed in place of one) is remembered as the last of its kind.
class FileFolders : public ForwardingPrompter {
  public:
    // settingsFile: where the folders are kept between starts; empty: only while the window
    // lives.
    FileFolders(Prompter& inner, QString settingsFile);

    using Prompter::OpenFile;
    using Prompter::SaveFile;
    std::optional<QString> OpenFile(const QString& filter, const QString& start) override;
    std::optional<QString> SaveFile(const QString& filter, const QString& defaultExtension,
                                    const QString& start) override;

    // The folder a dialog for files of this kind opens in; empty when none is known.
    QString FolderFor(std::optional<FileKind> kind) const;
    // The file is the last of its kind.
    void Remember(FileKind kind, const QString& path);

  private:
    // start as given when it names a folder or a file there; a bare name (a save's offer) or
    // nothing: in the folder of the filter's kind.
    QString StartFor(const QString& filter, const QString& start) const;
    void Chosen(const QString& filter, const std::optional<QString>& path);

    QString settingsFile_;
    std::array<QString, kFileKindCount> folders_;
    QString last_; // the folder of the last file of any kind
};

} // namespace oktu
