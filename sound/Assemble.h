// A sound assembled from one file per track: each decoded and converted, levelled with one gain
// for the whole set, joined in track order, with the 21 track ends where the pieces end.
#pragma once

#include "Translatable.h"

#include "SetFile.h"
#include "SoundConvert.h"
#include "SpeedSteps.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oktu::sound {

namespace text {
inline constexpr std::string_view kNoFileFor = QT_TRANSLATE_NOOP("oktu", "no file for %1");
inline constexpr std::string_view kNoFileForGun = QT_TRANSLATE_NOOP(
    "oktu", "no file for the gun track: give gun (one file), or shoot and breech");
inline constexpr std::string_view kPieceRefusal = QT_TRANSLATE_NOOP("oktu", "%1 (%2): %3");
inline constexpr std::string_view kNoSuchFile = QT_TRANSLATE_NOOP("oktu", "there is no such file");
inline constexpr std::string_view kNotRegular =
    QT_TRANSLATE_NOOP("oktu", "not a regular file (a folder, a device or a pipe)");
inline constexpr std::string_view kCannotRead =
    QT_TRANSLATE_NOOP("oktu", "it cannot be opened for reading");
inline constexpr std::string_view kNotASound = QT_TRANSLATE_NOOP("oktu", "not a sound file (%1)");
inline constexpr std::string_view kCannotDecodePiece =
    QT_TRANSLATE_NOOP("oktu", "it cannot be decoded: %1");
inline constexpr std::string_view kEmptyPiece =
    QT_TRANSLATE_NOOP("oktu", "it holds no sound (0 samples at 15625 Hz)");
inline constexpr std::string_view kSetTooLong = QT_TRANSLATE_NOOP(
    "oktu",
    "the pieces last %1 s together, %2 s more than the module holds (%3 s); the longest: %4");
inline constexpr std::string_view kLongPiece = QT_TRANSLATE_NOOP("oktu", "%1 (%2, %3 s)");
inline constexpr std::string_view kStopped = QT_TRANSLATE_NOOP("oktu", "stopped");
inline constexpr std::string_view kBadPeak =
    QT_TRANSLATE_NOOP("oktu", "the peak must be a level from %1 to %2 dBFS");
// The report of an assembly.
inline constexpr std::string_view kAssembledLine =
    QT_TRANSLATE_NOOP("oktu", "Assembled %1 pieces: %2 samples, %3 s of the module's %4 s");
inline constexpr std::string_view kPieceLine = QT_TRANSLATE_NOOP("oktu", "%1: %2 s from %3 (%4)");
inline constexpr std::string_view kTrimmedTail =
    QT_TRANSLATE_NOOP("oktu", ", its end trimmed by %1 ms for a smooth loop");
inline constexpr std::string_view kLevelLine =
    QT_TRANSLATE_NOOP("oktu", "Level: gain %1 dB, the loudest sample from %2 to %3, %4");
inline constexpr std::string_view kSilentSet =
    QT_TRANSLATE_NOOP("oktu", "Level: the set is silent, no gain");
inline constexpr std::string_view kClippedHint =
    QT_TRANSLATE_NOOP("oktu", ": choose a lower peak to avoid distortion");
} // namespace text

inline constexpr double kDefaultPeakDbfs = -1.0;
// A peak above full scale clips on purpose; the range keeps the gain a sane number.
inline constexpr double kMinPeakDbfs = -40.0;
inline constexpr double kMaxPeakDbfs = 12.0;
inline constexpr double kDefaultTrimMs = 20.0;

struct AssembleOptions {
    double peakDbfs = kDefaultPeakDbfs; // the loudest sample of the set is brought to this level
    bool trim = true;                   // each running track's end trimmed to its smoothest loop
    double trimMs = kDefaultTrimMs;     // within this much of its end
    std::size_t maxSamples = 0;         // 0: the longest sound the image holds
    // Told after each file is decoded, with the count done and the count in all; false stops.
    std::function<bool(std::size_t done, std::size_t total)> progress;
};

// One file of the set, in the joined sound.
struct AssembledPiece {
    std::size_t slot = 0;
    std::filesystem::path path;  // the file read
    std::string name;            // its path as the set writes it
    ConversionReport conversion; // its decoding: the source's format, samples before the trim
    std::size_t start = 0;       // its first sample in the sound
    std::size_t samples = 0;     // its samples in the sound
    std::size_t trimmed = 0;     // samples taken off its end for a smooth loop
    // A running track made from a range's recording: its speed, period and seam.
    std::optional<SpeedStep> step;
};

struct AssembledSound {
    std::vector<std::uint8_t> samples; // the module's sound, 15,625 Hz 8-bit unsigned
    // The 21 track ends (Edit1 to Edit21) as the sample each lies before: track k holds the
    // samples from end k-1 (0 for the cranking) up to end k; the gun track begins at the stop
    // track's end, its breech back at the shoot's end.
    std::array<std::int64_t, kSlotCount> ends{};
    // The same ends as field texts, as a marker dropped on each sample writes them.
    std::array<std::string, kSlotCount> fieldTexts;
    double gain = 1.0;       // the one factor applied to every file
    double peakBefore = 0;   // the loudest sample of the set before the gain, full scale 1.0
    double peakAfter = 0;    // the same after it
    std::size_t clipped = 0; // samples beyond full scale after the gain, held at 0 or 255
    std::vector<AssembledPiece> pieces; // in the order they are joined
};

struct AssembleRefusal {
    std::optional<std::size_t> slot; // the slot to blame, when one is
    int line = 0;                    // its line in the set file, when known
    std::string reason;              // the whole reason, the slot named in it
};

struct AssembleResult {
    std::optional<AssembledSound> sound;
    std::optional<AssembleRefusal> refusal; // set when nothing was assembled
    bool stopped = false;                   // the progress asked to stop
};

// Assembles the set: every path resolved against folder. Refused, with nothing made, when a
// track has no file, when a file is missing, not a regular file, not a sound, cut or corrupt, or
// gives no sample, when the peak is outside kMinPeakDbfs to kMaxPeakDbfs, and when the pieces
// together are longer than the module holds (naming the longest). A range's tracks are made
// from its recording (MakeSpeedSteps, with the trim option), not trimmed again; refused as
// MakeSpeedSteps refuses them.
AssembleResult Assemble(const SoundSet& set, const std::filesystem::path& folder,
                        const AssembleOptions& options);

// "<set>: line N: <reason>", or "<set>: <reason>" without a line; just the reason without a set
// name.
std::string AssembleRefusalMessage(std::string_view setName, const AssembleRefusal& refusal);

// What an assembly did: one line for the whole, one per piece (where it comes from, how long,
// what was trimmed), and the level with its gain and clipped samples.
std::vector<std::string> AssembleReportLines(const AssembledSound& sound);

} // namespace oktu::sound
