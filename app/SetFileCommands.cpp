// The Assemble dialog's set files: chosen, read into the rows, written from them.
#include "SetFileCommands.h"

#include "Language.h"

#include "ImageFiles.h"
#include "Prompter.h"
#include "SetFileCase.h"
#include "TextFiles.h"
#include "UserText.h"

#include <QDir>
#include <QFileInfo>

namespace oktu {

namespace {

// A refusal told in its box and left in the dialog.
SetCommandOutcome Refused(Prompter& boxes, const QString& message,
                          std::optional<SetRow> row = std::nullopt) {
    boxes.Message(message);
    return {message, row, false};
}

} // namespace

std::optional<SetCommandOutcome> LoadSetFile(SetRows& rows, Prompter& boxes) {
    const auto path = boxes.OpenFile(text::kSetFilter, rows.StartFolder());
    if (!path) {
        return std::nullopt;
    }
    const QString name = QDir::toNativeSeparators(*path);
    const std::optional<sound::SetFileRead> read = ReadSetFileAt(*path);
    if (!read) {
        const std::string why = InputRefusal(*path);
        boxes.Message(oktu::text::kCannotOpenFile);
        return SetCommandOutcome{why.empty() ? Shown(oktu::text::kCannotOpenFile)
                                             : Q(why) + "\n" + Shown(oktu::text::kCannotOpenFile),
                                 std::nullopt, false};
    }
    if (read->refusal) {
        // The rows stay as they were: a set refused means nothing.
        return Refused(boxes, Q(sound::SetRefusalMessage(name.toStdString(), *read->refusal)));
    }
    rows.Load(read->set, *path);
    return SetCommandOutcome{Shown(text::kSetRead).arg(name), std::nullopt, true};
}

std::optional<SetCommandOutcome> SaveSetFile(SetRows& rows, Prompter& boxes) {
    if (rows.Empty()) {
        boxes.Message(text::kNothingToSave);
        return std::nullopt;
    }
    // Rows that make no set make no set file either: it would not read back.
    if (const RowsSet whole = rows.AsSet(); whole.refusal) {
        return Refused(boxes, whole.refusal->message, whole.refusal->row);
    }
    const QString offered = rows.SetPath().isEmpty() ? rows.StartFolder() : rows.SetPath();
    const auto path = boxes.SaveFile(text::kSetFilter, text::kSetExtension, offered);
    if (!path) {
        return std::nullopt;
    }
    const QString name = QDir::toNativeSeparators(*path);
    if (rows.Names(*path)) {
        return Refused(boxes, Shown(text::kSetOverItsSound).arg(name));
    }
    // The paths are written relative to the set file's folder, so that the set travels with
    // its sounds.
    const RowsSet relative = rows.AsSet(FsPath(QFileInfo(*path).absolutePath()));
    const sound::SetFileWrite written = sound::WriteSetFile(relative.set);
    if (!written.refusal.empty()) {
        return Refused(boxes, Shown(text::kSetNotWritten).arg(Q(written.refusal)));
    }
    if (SaveTextFile(*path, written.content) != SaveStatus::Saved) {
        return Refused(boxes, Shown(text::kSetNotWritten).arg(name));
    }
    // The rows now stand for the lines of the file just written.
    rows.Saved(sound::ReadSetFile(written.content).set, *path);
    return SetCommandOutcome{Shown(text::kSetWritten).arg(name), std::nullopt, false};
}

} // namespace oktu
