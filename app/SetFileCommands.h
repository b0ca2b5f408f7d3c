// "Load set…" and "Save set…" of the Assemble dialog: a set file chosen where the set lives,
// read into the rows (all of it or nothing) or written from them atomically, and what the dialog
// shows after.
#pragma once

#include "Translatable.h"

#include "SetRows.h"

#include <QString>

#include <optional>

namespace oktu {

class Prompter;

namespace text {
inline constexpr char kSetFilter[] = "Set files|*.txt";
inline constexpr char kSetExtension[] = "txt";
inline constexpr char kSetRead[] = QT_TRANSLATE_NOOP("oktu", "Set file read: %1");
inline constexpr char kSetWritten[] = QT_TRANSLATE_NOOP("oktu", "Set file written: %1");
inline constexpr char kSetNotWritten[] =
    QT_TRANSLATE_NOOP("oktu", "The set file could not be written: %1");
inline constexpr char kNothingToSave[] =
    QT_TRANSLATE_NOOP("oktu", "The set names no file yet: there is nothing to save");
// A set file chosen over a sound that the set itself names would lose that sound.
inline constexpr char kSetOverItsSound[] = QT_TRANSLATE_NOOP(
    "oktu", "The set file was not written: %1 is a sound that the set names; choose another name");
} // namespace text

// What a set command leaves in the dialog: its status line, the row to blame, and whether the
// rows changed. A box has told of any refusal already.
struct SetCommandOutcome {
    QString status;
    std::optional<SetRow> blamed;
    bool rowsChanged = false;
};

// Reads a set file the user chooses (starting where the set lives) into the rows; a refused file
// leaves them as they were. nullopt when nothing was chosen.
std::optional<SetCommandOutcome> LoadSetFile(SetRows& rows, Prompter& boxes);

// Writes the rows as a set file the user chooses (the set's own file offered), the paths relative
// to its folder; rows that make no set, paths a set file cannot hold, and a file that is one of
// the set's own sounds are refused. nullopt
// when nothing was chosen.
std::optional<SetCommandOutcome> SaveSetFile(SetRows& rows, Prompter& boxes);

} // namespace oktu
