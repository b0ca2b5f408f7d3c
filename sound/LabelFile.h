// Label files, as audio editors save regions of a sound: reading the 21 track ends from one and
// writing the tracks as one.
#pragma once

#include "Translatable.h"

#include "SoundImage.h"
#include "TrackSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace oktu {

namespace text {
// The names of the 20 regions a label file written by the program holds.
// A label file keeps them as written; the window shows them in the user's language.
inline constexpr std::array<std::string_view, 20> kRegionNames = {
    QT_TRANSLATE_NOOP("oktu", "Cranking"),  QT_TRANSLATE_NOOP("oktu", "Track 2"),
    QT_TRANSLATE_NOOP("oktu", "Track 3"),   QT_TRANSLATE_NOOP("oktu", "Track 4"),
    QT_TRANSLATE_NOOP("oktu", "Track 5"),   QT_TRANSLATE_NOOP("oktu", "Track 6"),
    QT_TRANSLATE_NOOP("oktu", "Track 7"),   QT_TRANSLATE_NOOP("oktu", "Track 8"),
    QT_TRANSLATE_NOOP("oktu", "Track 9"),   QT_TRANSLATE_NOOP("oktu", "Track 10"),
    QT_TRANSLATE_NOOP("oktu", "Track 11"),  QT_TRANSLATE_NOOP("oktu", "Track 12"),
    QT_TRANSLATE_NOOP("oktu", "Track 13"),  QT_TRANSLATE_NOOP("oktu", "Track 14"),
    QT_TRANSLATE_NOOP("oktu", "Track 15"),  QT_TRANSLATE_NOOP("oktu", "Track 16"),
    QT_TRANSLATE_NOOP("oktu", "Track 17"),  QT_TRANSLATE_NOOP("oktu", "Stop"),
    QT_TRANSLATE_NOOP("oktu", "Gun shoot"), QT_TRANSLATE_NOOP("oktu", "Breech back"),
};
// Why a label file is refused; "%1", "%2", ... are filled in.
inline constexpr std::string_view kLabelRefusal = QT_TRANSLATE_NOOP("oktu", "%1: line %2: %3");
inline constexpr std::string_view kLabelFileRefusal = QT_TRANSLATE_NOOP("oktu", "%1: %2");
inline constexpr std::string_view kNotALabel = QT_TRANSLATE_NOOP(
    "oktu", "not a label; a label is a start time, a tab, an end time, a tab and a name");
inline constexpr std::string_view kNotATime =
    QT_TRANSLATE_NOOP("oktu", "'%1' is not a time in seconds");
inline constexpr std::string_view kCommaMark =
    QT_TRANSLATE_NOOP("oktu", "'%1' is not a time in seconds; the decimal mark is \".\"");
inline constexpr std::string_view kNoLabels = QT_TRANSLATE_NOOP("oktu", "the file holds no labels");
inline constexpr std::string_view kTooFewLabels = QT_TRANSLATE_NOOP(
    "oktu",
    "the file ends after %1 labels; a label file holds 20 regions (the 18 tracks back to back "
    "from 0, the gun shoot, the breech back) or 21 points (the 21 track ends)");
inline constexpr std::string_view kTooManyLabels = QT_TRANSLATE_NOOP(
    "oktu",
    "a 22nd label; a label file holds 20 regions (the 18 tracks back to back from 0, the gun "
    "shoot, the breech back) or 21 points (the 21 track ends)");
inline constexpr std::string_view kNotAPoint = QT_TRANSLATE_NOOP(
    "oktu", "21 labels are the 21 track ends, and this one does not end where it starts");
inline constexpr std::string_view kFirstRegionStart =
    QT_TRANSLATE_NOOP("oktu", "the first region, %1, starts at %2 s; the cranking starts at 0");
inline constexpr std::string_view kRegionGap = QT_TRANSLATE_NOOP(
    "oktu",
    "a gap of %1 ms between %2 and %3; regions that follow each other must meet within 0.5 ms");
inline constexpr std::string_view kRegionOverlap = QT_TRANSLATE_NOOP(
    "oktu", "%2 and %3 overlap by %1 ms; regions that follow each other must meet within 0.5 ms");
inline constexpr std::string_view kNamedLabel = QT_TRANSLATE_NOOP("oktu", "\"%1\" (line %2)");
inline constexpr std::string_view kUnnamedLabel = QT_TRANSLATE_NOOP("oktu", "the label on line %1");
inline constexpr std::string_view kLabelFileTooLarge =
    QT_TRANSLATE_NOOP("oktu", "larger than 1 MiB, not a label file");
inline constexpr std::string_view kBeforeTheSound = QT_TRANSLATE_NOOP(
    "oktu", "%1 s lies in the first %2 samples of the sound file, which its import skips");
} // namespace text

// A label file is a few hundred bytes; anything this large is some other file.
inline constexpr std::size_t kMaxLabelFileSize = 1024 * 1024;

// Where and why a label file was refused; line 0 when no line is to blame (an empty file).
struct LabelRefusal {
    int line = 0;
    std::string reason;
    bool operator==(const LabelRefusal&) const = default;
};

struct LabelImport {
    TrackTexts tracks;                   // Edit1 to Edit21, the times as the file writes them
    std::optional<LabelRefusal> refusal; // set when the file is refused: tracks then mean nothing
};

// A label file speaks its sound file's time base, the fields the image's: the byte rule puts a
// module WAV's sample i at image sample i + offset (ModuleWaveOffset), a converted sound's at i
// (offset 0). A label at a sample of the sound lands on that very sample of the image.

// Reads the 21 track ends from a label file's content: 20 regions (tracks 1 to 18 back to back
// from 0, the gun shoot, the breech back starting where the shoot ends) or 21 points. Lines
// that start with "\" and blank lines are skipped. With an offset of 0 each field receives the
// time as the file writes it; otherwise the six-decimal text of the image sample its time
// addresses in the file, moved by offset (a time in the part the import skips is refused).
LabelImport ReadLabelFile(std::string_view content, std::int64_t offset = 0);

// "<file>: line N: <reason>", or "<file>: <reason>" for line 0.
std::string LabelRefusalMessage(std::string_view fileName, const LabelRefusal& refusal);

// The six-decimal time text whose single-precision value encodes to image address `address`
// (24 bits), with as few significant decimals as will do, for an image's track table. Below
// 1,024 s every address has one; beyond, single-precision steps are wider than an address and
// some addresses (never stored by a build) get the text of their middle, which reads back as a
// neighbour.
std::string LabelTimeForAddress(std::uint32_t address);
// A six-decimal time text that encodes to the same image address as `seconds`: the shortest text
// of that float when it has no more than six decimals ("1.5" gives "1.500000"), else the
// nearest one that lands on the address.
std::string LabelTimeForValue(float seconds);

// The 20 regions of the tracks as a label file, from the 21 six-decimal track end texts.
std::string WriteLabelFile(const std::array<std::string, kTrackEndCount>& trackEnds);
// The label file of the track ends `times` (entries 1 to 21; entry 0 is the start, 0), for a
// sound file whose samples stand at offset in the image (see ReadLabelFile).
std::string LabelFileForTimes(const TrackTimes& times, std::int64_t offset = 0);
// The label file of the track ends given as samples of the image's sound (each end lies before
// its sample), for a sound file whose samples stand at offset in the image.
std::string LabelFileForSamples(std::span<const std::int64_t, kTrackEndCount> ends,
                                std::int64_t offset);
// The label file of an image's track address table (entries 1 to 21).
std::string LabelFileForImage(ConstImage image);

} // namespace oktu
