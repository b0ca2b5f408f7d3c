// Loop seams of the running tracks: how large the jump is where a track's end runs into its
// start, and the track ends that make all sixteen seams smoothest together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace oktu::sound {

namespace text {
// Why a running track's seam is not measured; "%1", "%2", ... are filled in.
inline constexpr std::string_view kSeamEmptySound = "track %1: the sound is empty";
inline constexpr std::string_view kSeamOutsideSound =
    "track %1: from %2 s to %3 s lies outside the sound, which is %4 s long";
inline constexpr std::string_view kSeamTooShort =
    "track %1: %2 ms long, shorter than the seam window of %3 ms";
// The three grades as the tools print them.
inline constexpr std::string_view kGradeGood = "good";
inline constexpr std::string_view kGradeAudible = "audible";
inline constexpr std::string_view kGradeBad = "bad";
} // namespace text

// Samples compared on each side of a seam: 32 samples of 64 us, 2.048 ms.
inline constexpr std::size_t kSeamWindow = 32;
// Grade bands of the measure: below kSeamGoodBelow good, below kSeamAudibleBelow audible, else
// bad. For a pure tone a measure m is a phase slip of acos(1 - m): 18 degrees and 41 degrees.
inline constexpr double kSeamGoodBelow = 0.05;
inline constexpr double kSeamAudibleBelow = 0.25;
// The finder's default reach around each typed end: 20 ms, in samples of 64 us.
inline constexpr std::size_t kDefaultSeamRange = 312;

// How large the jump is that a listener hears where [start, end) of the module's sound (8-bit
// unsigned samples) loops: the end runs into the start. The waveform around the end is compared
// with the waveform around the start, sample by sample over kSeamWindow samples on each side,
// weighted by closeness to the seam, relative to the track's own level: 0 is a seamless
// continuation, 1 is as different as two unrelated stretches of the track. Samples that would
// lie outside the sound are left out. Throws std::invalid_argument unless the track is
// measurable (SeamProblem gives nullopt).
double SeamMeasure(std::span<const std::uint8_t> sound, std::size_t start, std::size_t end);

enum class SeamGrade { Good, Audible, Bad };
SeamGrade GradeSeam(double measure);
std::string_view GradeName(SeamGrade grade);

// Why track `track` from `start` to `end` (samples of the sound, which may lie anywhere) cannot
// be measured, as a user reads it; nullopt when it can.
std::optional<std::string> SeamProblem(std::span<const std::uint8_t> sound, int track,
                                       std::int64_t start, std::int64_t end);

// The ends of tracks #1 to #18 as samples of the sound (sample 0 is image address 128).
using TrackEnds = std::array<std::int64_t, 18>;

// The ends of tracks #1 to #18 as their field texts give them (texts[0] is Edit1). A text that is
// not a time leaves its end far outside any sound, so that the tracks beside it are left as they
// are, and its conversion message in notATime.
struct TypedEnds {
    TrackEnds ends{};
    std::array<std::string, 18> notATime; // per end, empty when it converted
};
TypedEnds EndsOfTexts(std::span<const std::string, 18> texts);

struct SeamResult {
    int track = 0;                         // 2 to 17
    std::int64_t end = 0;                  // the end as given
    std::optional<double> measure;         // nullopt when not measured
    std::int64_t proposedEnd = 0;          // equal to end when the track is left as it is
    std::optional<double> proposedMeasure; // the seam with the proposed start and end
    std::string problem;                   // why the track is left as it is, empty when measured
};

struct SeamProposal {
    TrackEnds ends{};                    // tracks #1 to #18; #18's end is never moved
    std::array<SeamResult, 16> tracks{}; // running tracks #2 to #17
    bool anyMeasured = false;            // false when not one seam could be measured
};

// How long the tracks may become, in samples, so that moved ends still pass the build's checks.
// A track already outside a bound as typed may stay as long as it is.
struct SeamLimits {
    std::int64_t shortest = kSeamWindow;              // a running track
    std::int64_t longest = std::int64_t{1} << 40;     // a running track
    std::int64_t firstEnd = 1;                        // the end of the cranking
    std::int64_t shortestStop = 1;                    // the stop track
    std::int64_t longestStop = std::int64_t{1} << 40; // the stop track
    // Ends of tracks #1 to #17 that stay where they are whatever the seams: all but one track's
    // two ends, when only that track is smoothed.
    std::array<bool, 17> fixedEnds{};
    // How much each running track's seam (#2 to #17) counts in the sum: all alike unless one
    // track's own seam comes first, its neighbours' only deciding between ends that smooth it
    // about as well.
    std::array<double, 16> seamWeights{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
};

// The lengths a build with its checks allows, in whole samples with a margin for the times'
// floats: the cranking ends at 0.5 s or later, every running track and the stop last 0.5 s to 6 s.
SeamLimits CheckedSeamLimits();

// The limits for smoothing running track `track` (2 to 17) alone: only its two ends move, and its
// own seam counts before its neighbours', which weigh kNeighbourSeamWeight each.
inline constexpr double kNeighbourSeamWeight = 0.02;
SeamLimits OneLoopLimits(SeamLimits limits, int track);

// The ends of tracks #1 to #17, each within `range` samples of where it stands and in the same
// order, that make the sum of the sixteen running tracks' seam measures smallest over the whole
// chain (the end of #k is the start of #k+1). A track that cannot be measured keeps both its
// ends and says why; range 0 moves nothing.
SeamProposal ProposeLoopEnds(std::span<const std::uint8_t> sound, const TrackEnds& ends,
                             std::size_t range = kDefaultSeamRange, const SeamLimits& limits = {});

} // namespace oktu::sound
