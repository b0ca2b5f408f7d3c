// The window's commands and their keys, in one table that the window binds, the hints name and
// the guide lists.
#pragma once

#include "Translatable.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QAction;
class QWidget;

namespace oktu {

enum class WindowCommand {
    OpenSound,
    OpenImage,
    BuildAndSave,
    Program,
    Read,
    Verify,
    Abort,
    ClearTracks,
    TestsSwitch,
    ImportLabels,
    ExportLabels,
    Play,
    Loop,
    Undo,
    Redo,
    Guide,
    SmoothLoops,
    Assemble,
    RecentFiles,
    Drive,
};

struct CommandKeys {
    WindowCommand command;
    // The desktop's own key for the command, where it has one; its keys come first.
    QKeySequence::StandardKey standard;
    // The window's own key, in Qt's portable form; empty when the desktop's key is enough.
    const char* own;
    // The hint of a control that has none of its own: the hint with the key is shown.
    const char* hint;
};

namespace text {
inline constexpr char kOpenSoundHint[] = QT_TRANSLATE_NOOP("oktu", "Open a sound file");
inline constexpr char kBuildHint[] = QT_TRANSLATE_NOOP("oktu", "Build and save the image file");
inline constexpr char kOpenImageHint[] = QT_TRANSLATE_NOOP("oktu", "Open an image file");
inline constexpr char kAbortHint[] = QT_TRANSLATE_NOOP("oktu", "Abort the task");
inline constexpr char kTestsSwitchHint[] = QT_TRANSLATE_NOOP("oktu", "Tests on or off");
inline constexpr char kImportLabelsHint[] =
    QT_TRANSLATE_NOOP("oktu", "Read the track ends from a label file");
inline constexpr char kExportLabelsHint[] =
    QT_TRANSLATE_NOOP("oktu", "Write the track ends as a label file");
inline constexpr char kGuideHint[] = QT_TRANSLATE_NOOP("oktu", "User guide");
inline constexpr char kSmoothLoopsHint[] =
    QT_TRANSLATE_NOOP("oktu", "Move the running tracks' ends to where they loop most smoothly");
inline constexpr char kAssembleHint[] =
    QT_TRANSLATE_NOOP("oktu", "Assemble a sound from one file per track");
inline constexpr char kDriveHint[] = QT_TRANSLATE_NOOP(
    "oktu", "Hear the sound as the module plays it, from the fields as they stand");
} // namespace text

// Verify takes Ctrl+Shift+V: Ctrl+V pastes and Ctrl+E moves to a field's end on X11 desktops.
// Clear tracks takes the key of "New": it starts afresh, after asking.
inline constexpr std::array<CommandKeys, 20> kCommandKeys = {{
    {WindowCommand::OpenSound, QKeySequence::Open, "", text::kOpenSoundHint},
    {WindowCommand::OpenImage, QKeySequence::UnknownKey, "Ctrl+Shift+O", text::kOpenImageHint},
    {WindowCommand::BuildAndSave, QKeySequence::Save, "", text::kBuildHint},
    {WindowCommand::Program, QKeySequence::UnknownKey, "Ctrl+P", nullptr},
    {WindowCommand::Read, QKeySequence::UnknownKey, "Ctrl+R", nullptr},
    {WindowCommand::Verify, QKeySequence::UnknownKey, "Ctrl+Shift+V", nullptr},
    {WindowCommand::Abort, QKeySequence::Cancel, "Esc", text::kAbortHint},
    {WindowCommand::ClearTracks, QKeySequence::New, "", nullptr},
    {WindowCommand::TestsSwitch, QKeySequence::UnknownKey, "Ctrl+T", text::kTestsSwitchHint},
    {WindowCommand::ImportLabels, QKeySequence::UnknownKey, "Ctrl+L", text::kImportLabelsHint},
    {WindowCommand::ExportLabels, QKeySequence::UnknownKey, "Ctrl+Shift+L",
     text::kExportLabelsHint},
    {WindowCommand::Play, QKeySequence::UnknownKey, "F5", nullptr},
    {WindowCommand::Loop, QKeySequence::UnknownKey, "Shift+F5", nullptr},
    {WindowCommand::Undo, QKeySequence::Undo, "Ctrl+Z", nullptr},
    {WindowCommand::Redo, QKeySequence::Redo, "Ctrl+Shift+Z", nullptr},
    {WindowCommand::Guide, QKeySequence::HelpContents, "F1", text::kGuideHint},
    {WindowCommand::SmoothLoops, QKeySequence::UnknownKey, "Ctrl+M", text::kSmoothLoopsHint},
    {WindowCommand::Assemble, QKeySequence::UnknownKey, "Ctrl+Shift+A", text::kAssembleHint},
    {WindowCommand::RecentFiles, QKeySequence::UnknownKey, "Ctrl+Shift+R", nullptr},
    {WindowCommand::Drive, QKeySequence::UnknownKey, "Ctrl+D", text::kDriveHint},
}};

const CommandKeys& KeysOf(WindowCommand command);
// Every key of the command: the desktop's own first, then the window's, each once.
QList<QKeySequence> Keys(WindowCommand command);
// The key the hints and the guide name: the first of Keys, as the desktop writes it.
QString KeyText(WindowCommand command);
// "Program flash (Ctrl+P)".
QString HintWithKey(const QString& hint, WindowCommand command);

// The window's actions: one for each command, bound to its keys in the whole window.
class Shortcuts : public QObject {
  public:
    explicit Shortcuts(QWidget* window);

    // Binds the command's keys to run; hinted, when given, shows its hint with the key (its own
    // hint, or the table's).
    QAction* Bind(WindowCommand command, std::function<void()> run, QWidget* hinted = nullptr);
    QAction* Action(WindowCommand command) const {
        return actions_[static_cast<std::size_t>(command)];
    }

  private:
    QWidget* window_;
    std::array<QAction*, kCommandKeys.size()> actions_{};
};

} // namespace oktu
