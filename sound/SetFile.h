// Set files: a sound described as one file per track, "TRACK PATH" a line, read and written.
#pragma once

#include "Translatable.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace oktu::sound {

namespace text {
// "%1", "%2", ... are filled in.
inline constexpr std::string_view kSetRefusal = QT_TRANSLATE_NOOP("oktu", "%1: line %2: %3");
inline constexpr std::string_view kSetFileRefusal = QT_TRANSLATE_NOOP("oktu", "%1: %2");
inline constexpr std::string_view kUnknownTrack =
    QT_TRANSLATE_NOOP("oktu", "unknown track '%1'; a track is 1 to 18, gun, shoot or breech");
inline constexpr std::string_view kNoPath =
    QT_TRANSLATE_NOOP("oktu", "no file after the track; a line is TRACK PATH");
inline constexpr std::string_view kGivenTwice =
    QT_TRANSLATE_NOOP("oktu", "%1 is given twice (first on line %2)");
inline constexpr std::string_view kGunAndParts = QT_TRANSLATE_NOOP(
    "oktu",
    "%1 and %2 (line %3) exclude each other: the gun track is one file (gun) or two (shoot and "
    "breech)");
// The same, where the other piece stands on no line of a file (a set being edited).
inline constexpr std::string_view kGunAndPartsNoLine = QT_TRANSLATE_NOOP(
    "oktu",
    "%1 and %2 exclude each other: the gun track is one file (gun) or two (shoot and breech)");
inline constexpr std::string_view kZeroByte =
    QT_TRANSLATE_NOOP("oktu", "the path holds a zero byte");
inline constexpr std::string_view kNoRunningTrack =
    QT_TRANSLATE_NOOP("oktu", "the set names no running track (2 to 17); a line is TRACK PATH");
inline constexpr std::string_view kSetFileTooLarge =
    QT_TRANSLATE_NOOP("oktu", "larger than 64 KiB, not a set file");
inline constexpr std::string_view kUnwritablePath = QT_TRANSLATE_NOOP(
    "oktu",
    "%1: the path '%2' cannot be written in a set file (a line break, or a blank at its start "
    "or end)");
inline constexpr std::string_view kSetFileHeader =
    "# One file per track: TRACK PATH, the path relative to this file's folder.\n"
    "# TRACK is 1 to 18, gun (the whole gun track), or shoot and breech (its two parts).\n";
// Running tracks made from one recording: the range line and why one is refused.
inline constexpr std::string_view kSetFileRangeHeader =
    "# A-B PATH @FROM-TO LENGTHs: running tracks A to B made from one recording played at speeds "
    "rising from FROM to TO.\n";
inline constexpr std::string_view kRangeWords = QT_TRANSLATE_NOOP("oktu", "tracks %1 to %2");
inline constexpr std::string_view kBadRange =
    QT_TRANSLATE_NOOP("oktu", "'%1' is no range of running tracks; a range is A-B, from 2 to 17");
inline constexpr std::string_view kRangeOutside =
    QT_TRANSLATE_NOOP("oktu", "the range %1 reaches beyond the running tracks 2 to 17");
inline constexpr std::string_view kRangeBackwards =
    QT_TRANSLATE_NOOP("oktu", "the range %1 must hold two tracks or more, the lower first");
inline constexpr std::string_view kTheRange = QT_TRANSLATE_NOOP("oktu", "the range %1");
inline constexpr std::string_view kOverlaps = QT_TRANSLATE_NOOP("oktu", "%1 overlaps %2 (line %3)");
inline constexpr std::string_view kOverlapsNoLine = QT_TRANSLATE_NOOP("oktu", "%1 overlaps %2");
inline constexpr std::string_view kTrackInRange =
    QT_TRANSLATE_NOOP("oktu", "%1 lies in %2 (line %3)");
inline constexpr std::string_view kBadSpeeds =
    QT_TRANSLATE_NOOP("oktu", "'%1' gives no speeds; write @FROM-TO, for example @1.0-2.0");
inline constexpr std::string_view kSpeedsOutside = QT_TRANSLATE_NOOP(
    "oktu", "the speeds %1 must lie above 0 and at most %2 (1 plays the recording as it is)");
inline constexpr std::string_view kSpeedsBackwards =
    QT_TRANSLATE_NOOP("oktu", "the speeds %1 run down; write the lower first");
inline constexpr std::string_view kBadLength =
    QT_TRANSLATE_NOOP("oktu", "'%1' gives no length; write seconds with an s, for example 1.2s");
inline constexpr std::string_view kLengthOutside = QT_TRANSLATE_NOOP(
    "oktu", "the length %1 s lies outside %2 s to %3 s, the lengths a running track may have");
inline constexpr std::string_view kSpeedsTwice =
    QT_TRANSLATE_NOOP("oktu", "the speeds are given twice: '%1' and '%2'");
inline constexpr std::string_view kLengthTwice =
    QT_TRANSLATE_NOOP("oktu", "the length is given twice: '%1' and '%2'");
inline constexpr std::string_view kUnwritableRangePath = QT_TRANSLATE_NOOP(
    "oktu",
    "%1: the path '%2' cannot be written in a range line (its last word would read as speeds or "
    "a length)");
inline constexpr std::string_view kBrokenRange =
    QT_TRANSLATE_NOOP("oktu", "%1: the range %2 does not hold the same file on each of its tracks");
// A slot as a sentence names it.
inline constexpr std::string_view kSlotGunTrack = QT_TRANSLATE_NOOP("oktu", "the gun track");
inline constexpr std::string_view kSlotGunShoot = QT_TRANSLATE_NOOP("oktu", "the gun shoot");
inline constexpr std::string_view kSlotBreechBack = QT_TRANSLATE_NOOP("oktu", "the breech back");
inline constexpr std::string_view kSlotTrack = QT_TRANSLATE_NOOP("oktu", "track %1");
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

// Running tracks first to last (slots, kFirstRunningSlot to kLastRunningSlot) made from one
// recording: track k plays it at from · (to / from)^((k - first) / (last - first)), each step the
// same ratio, and lasts a whole number of the engine's periods near `seconds`.
struct SpeedRange {
    std::size_t first = kFirstRunningSlot;
    std::size_t last = kLastRunningSlot;
    double from = 1.0;
    double to = 2.0;
    double seconds = 1.0;
    bool operator==(const SpeedRange&) const = default;
};

// Speeds of a range: above 0, at most kMaxSpeed; lengths from kShortestRangeSeconds to
// kLongestRangeSeconds, those a build's checks allow a running track.
inline constexpr double kMaxSpeed = 8.0;
inline constexpr double kShortestRangeSeconds = 0.5;
inline constexpr double kLongestRangeSeconds = 6.0;

// A file for each slot, or none yet. The slots of a range all hold its recording's piece, and the
// range itself.
struct SoundSet {
    std::array<std::optional<SetPiece>, kSlotCount> pieces;
    std::array<std::optional<SpeedRange>, kSlotCount> ranges{};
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
// A range line "A-B PATH [@FROM-TO] [LENGTHs]" (the speeds and the length, when given, are the
// last blank-separated words, in either order) puts a SpeedRange on running tracks A to B;
// refused when it has a problem (SpeedRangeProblem), overlaps another line, or gives its speeds or
// length twice.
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

// ---- Ranges: running tracks made from one recording -----------------------------------------

// The range as a set file writes it: "2-17".
std::string RangeKey(const SpeedRange& range);
// The range as the user reads it: "tracks 2 to 17".
std::string RangeWords(const SpeedRange& range);
// The speed track `slot` of the range plays its recording at.
double SpeedOfSlot(const SpeedRange& range, std::size_t slot);
// Why the range cannot be made, as the user reads it: tracks outside 2 to 17, fewer than two, the
// speeds not above 0, above kMaxSpeed or running down, a length outside the running tracks';
// nullopt when it can.
std::optional<std::string> SpeedRangeProblem(const SpeedRange& range);
// Why the range on the set's slot cannot be made or written: its own problem, or the set not
// holding it whole (the same range and file on each of its slots); nullopt when it can, or when
// the slot holds no range.
std::optional<std::string> SetRangeProblem(const SoundSet& set, std::size_t slot);
// Puts the range into the set with its recording's piece on every one of its slots (the one call
// a set's editor needs for a range row). Refused, the set left as it was, when the range has a
// problem or when one of its slots already holds a piece, naming that piece's line.
std::optional<SetRefusal> PutSpeedRange(SoundSet& set, const SpeedRange& range,
                                        const SetPiece& piece);

// The path a set file in folder writes for file: relative to folder when it can be, else as it
// is.
std::string SetPathFor(const std::filesystem::path& folder, const std::filesystem::path& file);
// The file a set file in folder means by path.
std::filesystem::path ResolveSetPath(const std::filesystem::path& folder, std::string_view path);

} // namespace oktu::sound
