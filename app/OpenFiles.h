// Files opened without a dialog (named on the command line, dropped onto the window, picked
// from the recent list): each by its kind, as the command of that kind opens it.
#pragma once

#include "Translatable.h"

#include "FileFolders.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oktu {

class PresetChoices;
class Prompter;

namespace text {
inline constexpr char kNoSuchFile[] = QT_TRANSLATE_NOOP("oktu", "%1: there is no such file");
inline constexpr char kCannotReadFile[] = QT_TRANSLATE_NOOP("oktu", "%1 cannot be read: %2");
inline constexpr char kNoKnownKind[] = QT_TRANSLATE_NOOP(
    "oktu",
    "%1 is none of the files OKTU opens: a sound, an image (.bin), a label file or a set file");
} // namespace text

// What a file is, or why it cannot be opened.
struct FileJudgement {
    std::optional<FileKind> kind;
    QString refusal; // the box's text when there is no kind
};

// Judges the file by its name and its first bytes, never waiting on it: a missing file, a folder,
// a pipe or a device, a file that cannot be read and a file of no kind the window opens are
// refused. An image is a .bin file or a file of an image's size and signature; a sound is a
// file with a sound's extension or one the decoder recognises; a label file and a set file are
// what their readers take, and a text file that neither takes is the label file when its first
// line holds a tab, else the set file, so that its command names the line to blame.
FileJudgement JudgeFile(const QString& path);

// Opens files through the window's own commands, their file choice answered with the file.
class FileOpener {
  public:
    struct Commands {
        std::function<void()> sound;  // "Open Original Sound File"
        std::function<void()> image;  // "Open File"
        std::function<void()> set;    // "Assemble…", then "Load set…"
        std::function<void()> labels; // "Import labels…"
        // Whether a sound or an image is now loaded.
        std::function<bool()> loaded;
    };
    FileOpener(PresetChoices& choices, Prompter& boxes, Commands commands)
        : choices_(choices), boxes_(boxes), commands_(std::move(commands)) {}

    // Opens the files, whatever order they come in: images, sets and sounds first, each in its
    // turn, then label files, which give their ends to the sound before them; when a sound or
    // image given with them did not load (its command said why), the label files are left.
    // A file that cannot be opened gets a box of its own, and the others still open.
    void Open(const QStringList& paths);

  private:
    void Run(const QString& path, const std::function<void()>& command);

    PresetChoices& choices_;
    Prompter& boxes_;
    Commands commands_;
};

// Local files dragged onto the window, taken wherever they are dropped (a field would otherwise
// take a file's path as its text) and opened once the drop has ended; refused while busy says
// so.
class FileDrops : public QObject {
  public:
    FileDrops(QWidget* window, std::function<void(const QStringList&)> open,
              std::function<bool()> busy);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* window_;
    std::function<void(const QStringList&)> open_;
    std::function<bool()> busy_;
};

} // namespace oktu
