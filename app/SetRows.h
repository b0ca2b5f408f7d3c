// The rows of a set as the Assemble dialog holds them, without widgets: a file for each of the 21
// tracks, the ranges of running tracks made from one recording, where each row came from (a line of
// the set file, or a change in the dialog), the set they make, and the row a refusal names.
#pragma once

#include "Assemble.h"

#include <QString>

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace oktu {

// One range row: running tracks made from one recording played at rising speeds.
struct RangeRow {
    sound::SpeedRange range;
    QString file; // absolute; empty: the row makes nothing
    int line = 0; // its line in the set file read or written; 0 once changed here
};

// A row of the dialog: one of the 21 track rows (by slot), or a range row (by its place).
struct SetRow {
    enum class Kind { Track, Range };
    Kind kind = Kind::Track;
    std::size_t index = 0;
    static SetRow Track(std::size_t slot) { return {Kind::Track, slot}; }
    static SetRow Range(std::size_t row) { return {Kind::Range, row}; }
    bool operator==(const SetRow&) const = default;
};

// A refusal as the dialog shows it: its message and the row to blame, when one is.
struct RowRefusal {
    std::optional<SetRow> row;
    QString message;
};

// The set the rows make, or why they make none.
struct RowsSet {
    sound::SoundSet set;
    std::optional<RowRefusal> refusal;
};

// A path as the file system's bytes, and back.
std::filesystem::path FsPath(const QString& path);
QString FromFsPath(const std::filesystem::path& path);

// "the range 2-9": a range row as its refusals name it.
QString RangeRowName(const sound::SpeedRange& range);

class SetRows {
  public:
    // ---- The track rows ----
    const QString& File(std::size_t slot) const { return files_.at(slot); }
    int Line(std::size_t slot) const { return lines_.at(slot); }
    // Gives a track row its file (empty: none), made absolute; the row no longer stands for a
    // line of the set file.
    void SetFile(std::size_t slot, const QString& path);

    // ---- The range rows ----
    const std::vector<RangeRow>& Ranges() const { return ranges_; }
    // A new range row at the end, making nothing yet: tracks 2 to 17 at @1.0-2.0, 1 s. Its place.
    std::size_t AddRange();
    void SetRange(std::size_t row, const sound::SpeedRange& range);
    void SetRangeFile(std::size_t row, const QString& path);
    void RemoveRange(std::size_t row);
    // The range row with a file that makes track `slot`, the first of several; nullopt for none.
    std::optional<std::size_t> RangeOf(std::size_t slot) const;

    // No row names a file.
    bool Empty() const;
    // A row names the file at path (the same file, whatever the path's spelling or links).
    bool Names(const QString& path) const;

    // ---- The set ----
    // The set the rows make, with each row's line, its paths absolute, or with folder given
    // relative to it (as a set file there writes them). Refused, naming the row changed here,
    // when a range row has a problem of its own, when two rows claim a track, and when the gun
    // track is given whole and in parts: a set file holds none of these, so the message names
    // rows, never a line.
    RowsSet AsSet(const std::filesystem::path& folder = {}) const;
    // An assembly's refusal as the dialog shows it: the set file and its line where the rows it
    // blames are as the file has them, else just the reason, which names the track or range.
    RowRefusal Refusal(const sound::AssembleRefusal& refusal) const;

    // The set file the rows were read from or written to; empty for none.
    const QString& SetPath() const { return setPath_; }
    // The rows become the set read from the file at path, its paths resolved against its folder.
    void Load(const sound::SoundSet& set, const QString& path);
    // The rows were written to the file at path, which reads back as `written`.
    void Saved(const sound::SoundSet& written, const QString& path);

    // Where a file choice starts: the set file's folder, else the folder of the last file given
    // to a row; empty before either.
    QString StartFolder() const;

  private:
    RowRefusal Named(std::optional<SetRow> row, bool asRead,
                     const sound::AssembleRefusal& refusal) const;
    void Given(const QString& path);

    std::array<QString, sound::kSlotCount> files_;
    std::array<int, sound::kSlotCount> lines_{};
    // Changed here since the set file was read or written.
    std::array<bool, sound::kSlotCount> edited_{};
    bool rangesEdited_ = false;
    std::vector<RangeRow> ranges_;
    QString setPath_;
    QString lastFolder_;
};

} // namespace oktu
