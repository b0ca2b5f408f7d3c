// Set files: a sound described as one file per track, "TRACK PATH" a line, read and written.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace oktu::sound {

namespace text {
// "%1", "%2", ... are filled in.
inline constexpr std::string_view kSetRefusal = "%1: line %2: %3";
inline constexpr std::string_view kSetFileRefusal = "%1: %2";
inline constexpr std::string_view kUnknownTrack =
    "unknown track '%1'; a track is 1 to 18, gun, shoot or breech";
inline constexpr std::string_view kNoPath = "no file after the track; a line is TRACK PATH";
inline constexpr std::string_view kGivenTwice = "%1 is given twice (first on line %2)";
inline constexpr std::string_view kGunAndParts =
    "%1 and %2 (line %3) exclude each other: the gun track is one file (gun) or two (shoot and "
    "breech)";
inline constexpr std::string_view kZeroByte = "the path holds a zero byte";
inline constexpr std::string_view kNoRunningTrack =
    "the set names no running track (2 to 17); a line is TRACK PATH";
inline constexpr std::string_view kSetFileTooLarge = "larger than 64 KiB, not a set file";
inline constexpr std::string_view kUnwritablePath =
    "%1: the path '%2' cannot be written in a set file (a line break, or a blank at its start "
    "or end)";
inline constexpr std::string_view kSetFileHeader =
    "# One file per track: TRACK PATH, the path relative to this file's folder.\n"
    "# TRACK is 1 to 18, gun (the whole gun track), or shoot and breech (its two parts).\n";
} // namespace text

// A set file is a few lines of paths; anything this large is some other file.
inline constexpr std::size_t kMaxSetFileSize = 64 * 1024;

// The 21 places a file takes in a set, in the order they join: tracks 1 to 18 at 0 to 17, then
// the whole gun track, or its two parts.
inline constexpr std::size_t kSlotCount = 21;
inline constexpr std::size_t kGunSlot = 18;
inline constexpr std::size_t kShootSlot = 19;
inline constexpr std::size_t kBreechSlot = 20;
inline constexpr std::size_t kFirstRunningSlot = 1; // track 2
inline constexpr std::size_t kLastRunningSlot = 16; // track 17

// The slot's word in a set file: "1" to "18", "gun", "shoot", "breech".
std::string SlotKey(std::size_t slot);
// The slot as the user reads it: "track 5", "the gun track", "the gun shoot", "the breech back".
std::string SlotWords(std::size_t slot);
// The slot that a set file's word names (digits 1 to 18, or gun, shoot, breech in any case).
std::optional<std::size_t> SlotOfKey(std::string_view key);

struct SetPiece {
    std::string path; // as written: relative to the set file's folder, or absolute
    int line = 0;     // its line in the set file; 0 when it comes from no file
    bool operator==(const SetPiece&) const = default;
};

// A file for each slot, or none yet.
struct SoundSet {
    std::array<std::optional<SetPiece>, kSlotCount> pieces;
    bool operator==(const SoundSet&) const = default;
};

// Where and why a set was refused; line 0 when no line is to blame.
struct SetRefusal {
    int line = 0;
    std::string reason;
    bool operator==(const SetRefusal&) const = default;
};

struct SetFileRead {
    SoundSet set;
    std::optional<SetRefusal> refusal; // set when the file is refused: the set then means nothing
};

// Reads a set file's content: "TRACK PATH" a line, PATH the rest of the line after the blanks
// that follow TRACK, without the blanks at its end; blank lines and lines whose first non-blank
// is '#' are skipped. A track given twice, gun with shoot or breech, an unknown track, a line
// without a path and a set without a running track are refused. A set that lacks other tracks
// is read: it is refused when it is assembled, naming them.
SetFileRead ReadSetFile(std::string_view content);

// The conflict within a set that a set file could not hold (gun together with shoot or breech),
// as a refusal naming the later line; nullopt when there is none.
std::optional<SetRefusal> SetConflict(const SoundSet& set);

// "<file>: line N: <reason>", or "<file>: <reason>" for line 0.
std::string SetRefusalMessage(std::string_view fileName, const SetRefusal& refusal);

struct SetFileWrite {
    std::string content;
    std::string refusal; // not empty when a path cannot be written: content then means nothing
};

// The set as a set file, a short header first and the pieces in slot order. A path that would
// not read back as itself (empty, a line feed, a blank at its start or end, a zero byte) is
// refused.
SetFileWrite WriteSetFile(const SoundSet& set);

// The path a set file in folder writes for file: relative to folder when it can be, else as it
// is.
std::string SetPathFor(const std::filesystem::path& folder, const std::filesystem::path& file);
// The file a set file in folder means by path.
std::filesystem::path ResolveSetPath(const std::filesystem::path& folder, std::string_view path);

} // namespace oktu::sound
