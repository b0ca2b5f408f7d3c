// The Assemble dialog's rows: files and ranges, the set they make, and the row a refusal names.
#include "SetRows.h"

#include "FillText.h"
#include "PathNames.h"
#include "UserText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace oktu {

std::filesystem::path FsPath(const QString& path) {
    return PathString(path);
}

QString FromFsPath(const std::filesystem::path& path) {
    return PathFromBytes(QByteArray::fromStdString(path.string()));
}

// FillText puts RangeKey's text for the range into kTheRange. RangeProblem compares against this
// same text, so both have to come from one place.
QString RangeRowName(const sound::SpeedRange& range) {
    return Q(FillText(sound::text::kTheRange, {sound::RangeKey(range)}));
}

namespace {

// A range row's own problem, named by the row unless the reason names it already.
QString RangeProblem(const sound::SpeedRange& range, const std::string& reason) {
    // For the range 2-9 the name is "the range 2-9". A reason that opens with that text is shown
    // as it stands; another gets "the range 2-9: " put before it, so the row is named once.
    const QString name = RangeRowName(range);
    const QString why = Q(reason);
    return why.startsWith(name) ? why : name + ": " + why;
}

// An empty path stays empty, because isEmpty() is how the rows tell that they have no file.
QString Absolute(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

// Clearing a row passes an empty path here, which leaves the last folder as it was for the next
// file choice.
void SetRows::Given(const QString& path) {
    if (!path.isEmpty()) {
        lastFolder_ = QFileInfo(path).absolutePath();
    }
}

void SetRows::SetFile(std::size_t slot, const QString& path) {
    files_.at(slot) = Absolute(path);
    lines_.at(slot) = 0;
    edited_.at(slot) = true;
    Given(path);
}

std::size_t SetRows::AddRange() {
    ranges_.push_back({});
    return ranges_.size() - 1;
}

void SetRows::SetRange(std::size_t row, const sound::SpeedRange& range) {
    RangeRow& r = ranges_.at(row);
    // Setting the range a row already has keeps its line, so a refusal can still point into the
    // set file.
    if (r.range == range) {
        return;
    }
    r.range = range;
    r.line = 0;
    // A row without a file adds nothing to the set, so a new range for it does not make the rows
    // differ from the set file.
    rangesEdited_ = rangesEdited_ || !r.file.isEmpty();
}

void SetRows::SetRangeFile(std::size_t row, const QString& path) {
    RangeRow& r = ranges_.at(row);
    // Judged before r.file is overwritten: giving, replacing and clearing a file all count, while
    // empty to empty does not.
    rangesEdited_ = rangesEdited_ || !r.file.isEmpty() || !path.isEmpty();
    r.file = Absolute(path);
    r.line = 0;
    Given(path);
}

void SetRows::RemoveRange(std::size_t row) {
    // Read before the erase, because the removed row takes its line with it and this flag alone
    // remembers the change. Rows after it move down by one, so a range index held from before no
    // longer fits.
    rangesEdited_ = rangesEdited_ || !ranges_.at(row).file.isEmpty();
    ranges_.erase(ranges_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::optional<std::size_t> SetRows::RangeOf(std::size_t slot) const {
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        const RangeRow& r = ranges_[i];
        if (!r.file.isEmpty() && slot >= r.range.first && slot <= r.range.last) {
            return i;
        }
    }
    return std::nullopt;
}

bool SetRows::Empty() const {
    return std::ranges::all_of(files_, &QString::isEmpty) &&
           std::ranges::all_of(ranges_, [](const RangeRow& r) { return r.file.isEmpty(); });
}

bool SetRows::Names(const QString& path) const {
    const auto same = [&path](const QString& file) {
        return !file.isEmpty() && SameFile(file, path);
    };
    return std::ranges::any_of(files_, same) ||
           std::ranges::any_of(ranges_, [&same](const RangeRow& r) { return same(r.file); });
}

// Track rows go in first, then the range rows in order, each checked against what is already
// there. The first refusal ends the work, and out.set then holds only the pieces put so far. Real
// line numbers are filled in last, once nothing conflicts.
RowsSet SetRows::AsSet(const std::filesystem::path& folder) const {
    const auto pathOf = [&folder](const QString& file) {
        return folder.empty() ? FsPath(file).string() : sound::SetPathFor(folder, FsPath(file));
    };
    RowsSet out;
    sound::SoundSet& set = out.set;
    // Conflicts are judged with every piece on no line: a set file holds none, so each comes of
    // a change made here, and its message names rows.
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        if (!files_[slot].isEmpty()) {
            set.pieces[slot] = sound::SetPiece{pathOf(files_[slot]), 0};
        }
    }
    for (std::size_t i = 0; i < ranges_.size(); ++i) {
        const RangeRow& r = ranges_[i];
        if (r.file.isEmpty()) {
            continue;
        }
        if (const auto problem = sound::SpeedRangeProblem(r.range)) {
            out.refusal = RowRefusal{SetRow::Range(i), RangeProblem(r.range, *problem)};
            return out;
        }
        // Of two rows that claim a track, the one changed here is to blame.
        std::optional<SetRow> other;
        // Stops at the first slot already taken. With a file on slot 5 and a range 2-9, slots 2 to
        // 4 are free and other becomes track row 5. If an earlier range filled the slot, the inner
        // loop replaces that with the range row's place.
        for (std::size_t slot = r.range.first; !other && slot <= r.range.last; ++slot) {
            if (!set.pieces[slot]) {
                continue;
            }
            other = SetRow::Track(slot);
            for (std::size_t j = 0; set.ranges[slot] && j < i; ++j) {
                if (ranges_[j].range == *set.ranges[slot] && !ranges_[j].file.isEmpty()) {
                    other = SetRow::Range(j);
                }
            }
        }
        if (const auto refusal =
                sound::PutSpeedRange(set, r.range, sound::SetPiece{pathOf(r.file), 0})) {
            const bool otherChanged =
                other && (other->kind == SetRow::Kind::Track ? lines_[other->index] == 0
                                                             : ranges_[other->index].line == 0);
            const SetRow blamed = r.line != 0 && otherChanged ? *other : SetRow::Range(i);
            out.refusal = RowRefusal{blamed, Q(refusal->reason)};
            return out;
        }
    }
    if (const auto conflict = sound::SetConflict(set)) {
        // The gun track whole or in parts: the row changed here, the gun track's of two.
        std::size_t blamed = sound::kGunSlot;
        if (lines_[sound::kGunSlot] != 0) {
            blamed = set.pieces[sound::kShootSlot] && lines_[sound::kShootSlot] == 0
                         ? sound::kShootSlot
                         : sound::kBreechSlot;
        }
        out.refusal = RowRefusal{SetRow::Track(blamed), Q(conflict->reason)};
        return out;
    }
    // The lines the rows stand for, for the refusals of the assembly.
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        if (auto& piece = set.pieces[slot]) {
            // Slots filled by a range take the line of the range row, as their own entry in lines_
            // does not describe them.
            const auto range = set.ranges[slot] ? RangeOf(slot) : std::nullopt;
            piece->line = range ? ranges_[*range].line : lines_[slot];
        }
    }
    return out;
}

RowRefusal SetRows::Refusal(const sound::AssembleRefusal& refusal) const {
    if (!refusal.slot) {
        // A refusal without a slot concerns the set as a whole, so a single edit to any row is
        // enough to drop the set file's name from the message.
        const bool asRead = !rangesEdited_ && std::ranges::none_of(edited_, std::identity{});
        return Named(std::nullopt, asRead, refusal);
    }
    const std::size_t slot = *refusal.slot;
    if (const auto range = RangeOf(slot)) {
        return Named(SetRow::Range(*range), ranges_[*range].line != 0, refusal);
    }
    return Named(SetRow::Track(slot), !edited_.at(slot), refusal);
}

RowRefusal SetRows::Named(std::optional<SetRow> row, bool asRead,
                          const sound::AssembleRefusal& refusal) const {
    if (!asRead || setPath_.isEmpty()) {
        return {row, Q(refusal.reason)};
    }
    return {row, Q(sound::AssembleRefusalMessage(QDir::toNativeSeparators(setPath_).toStdString(),
                                                 refusal))};
}

void SetRows::Load(const sound::SoundSet& set, const QString& path) {
    const std::filesystem::path folder = FsPath(QFileInfo(path).absolutePath());
    const auto resolved = [&folder](const sound::SetPiece& piece) {
        // Normalising is done on the text alone: "/sets/a/../b.wav" becomes "/sets/b.wav" without
        // following links.
        return FromFsPath(sound::ResolveSetPath(folder, piece.path).lexically_normal());
    };
    ranges_.clear();
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        const auto& piece = set.pieces[slot];
        const auto& range = set.ranges[slot];
        files_[slot].clear();
        lines_[slot] = 0;
        edited_[slot] = false;
        if (piece && range) {
            // Each slot of a range carries the same range, so 2-9 gives one row, made at slot 2.
            // The files_ entries of these slots stay empty, or AsSet would see the tracks claimed
            // twice.
            if (slot == range->first) {
                ranges_.push_back({*range, resolved(*piece), piece->line});
            }
        } else if (piece) {
            files_[slot] = resolved(*piece);
            lines_[slot] = piece->line;
        }
    }
    rangesEdited_ = false;
    setPath_ = QFileInfo(path).absoluteFilePath();
    lastFolder_ = QFileInfo(path).absolutePath();
}

// Only the lines and the edit marks change; the rows keep their absolute paths. The rows must
// still be those that were written, since each range row finds its line through its first slot.
void SetRows::Saved(const sound::SoundSet& written, const QString& path) {
    for (std::size_t slot = 0; slot < sound::kSlotCount; ++slot) {
        const auto& piece = written.pieces[slot];
        // A slot that a range fills gets 0 here; its line goes to the range row below.
        lines_[slot] = piece && !written.ranges[slot] ? piece->line : 0;
        edited_[slot] = false;
    }
    for (RangeRow& r : ranges_) {
        const auto& piece = written.pieces[r.range.first];
        r.line = !r.file.isEmpty() && piece && written.ranges[r.range.first] ? piece->line : 0;
    }
    rangesEdited_ = false;
    setPath_ = QFileInfo(path).absoluteFilePath();
    lastFolder_ = QFileInfo(path).absolutePath();
}

QString SetRows::StartFolder() const {
    if (!setPath_.isEmpty()) {
        return QFileInfo(setPath_).absolutePath();
    }
    return lastFolder_;
}

} // namespace oktu
