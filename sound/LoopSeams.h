// Loop seams of the running tracks: how loud the click is where a track's end runs into its
// start, and the track ends that make all sixteen seams smoothest together without taking a
// jump of the sound inside a loop.
#pragma once

#include "Translatable.h"

#include "SeamMeasure.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace oktu::sound {

namespace text {
// Why a running track's seam is not measured; "%1", "%2", ... are filled in.
inline constexpr std::string_view kSeamEmptySound =
    QT_TRANSLATE_NOOP("oktu", "track %1: the sound is empty");
inline constexpr std::string_view kSeamOutsideSound = QT_TRANSLATE_NOOP(
    "oktu", "track %1: from %2 s to %3 s lies outside the sound, which is %4 s long");
inline constexpr std::string_view kSeamTooShort =
    QT_TRANSLATE_NOOP("oktu", "track %1: %2 ms long, shorter than the seam window of %3 ms");
inline constexpr std::string_view kSeamWrongOrder = QT_TRANSLATE_NOOP(
    "oktu",
    "track %1: its ends are in the wrong order, it would end at %3 s before it starts at %2 s");
} // namespace text

// Seams measuring less are all as clean as one another to the finder: it moves no end for a
// seam that is already inaudible, and of clean places it takes the nearest.
inline constexpr double kSeamClean = 1.0;
// The finder's default reach around each typed end: 20 ms, in samples of 64 us.
inline constexpr std::size_t kDefaultSeamRange = 312;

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
    std::array<float, 18> times{};        // the single-precision values the checks read
};
TypedEnds EndsOfTexts(std::span<const std::string, 18> texts);

// A place where the sound, played on as it is, clicks by itself: a join of two pieces, a cut.
struct Click {
    std::int64_t at = 0;  // the first sample after the jump
    double measure = 0.0; // the seam measure of the sound running through it
};

struct SeamResult {
    int track = 0;                         // 2 to 17
    std::int64_t end = 0;                  // the end as given
    std::optional<double> measure;         // nullopt when not measured
    std::int64_t proposedEnd = 0;          // equal to end when the track is left as it is
    std::optional<double> proposedMeasure; // the seam with the proposed start and end
    std::string problem;                   // why the track is left as it is, empty when measured
    // The loudest click of the sound itself that the proposed loop holds within reach of its
    // ends (a join or cut its ends did not stand on), nullopt when none.
    std::optional<Click> clickInside;
};

struct SeamProposal {
    TrackEnds ends{};                    // tracks #1 to #18; #18's end is never moved
    std::array<SeamResult, 16> tracks{}; // running tracks #2 to #17
    bool anyMeasured = false;            // false when not one seam could be measured
};

// The field text a front end writes for an end moved to a sample; nullopt when it has none.
using EndText = std::function<std::optional<std::string>(std::int64_t sample)>;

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
    // When set, every proposed track is judged by the build's checks themselves on the texts it
    // will get: the typed texts' values where an end stays, the text endText writes where it
    // moves. The lengths above then only bound tracks typed outside the checks.
    std::optional<std::array<float, 18>> typedTimes;
    EndText endText;
    // Where the sound is known to be joined from pieces (the assembly's track ends): a loop that
    // takes one inside counts it as a click of at least the bad band.
    std::vector<std::int64_t> joins;
};

// The lengths a build with its checks allows, in whole samples with a margin that every text
// addressing the samples passes: the cranking ends at 0.5 s or later, every running track and the
// stop last 0.5 s to 6 s.
SeamLimits CheckedSeamLimits();
// The same, judged exactly: the typed texts' values and the texts endText writes, read by the
// checks' own rules.
SeamLimits CheckedSeamLimits(const TypedEnds& typed, EndText endText);

// The limits for smoothing running track `track` (2 to 17) alone: only its two ends move, and its
// own seam counts before its neighbours', which weigh kNeighbourSeamWeight each.
inline constexpr double kNeighbourSeamWeight = 0.02;
SeamLimits OneLoopLimits(SeamLimits limits, int track);

// The clicks of the sound itself in [from, to): places where it runs on with a seam measure that
// is heard (kSeamGoodBelow or more), each the loudest within a head's length around it, judged by
// `model`.
std::vector<Click> ClicksIn(std::span<const std::uint8_t> sound, std::int64_t from, std::int64_t to,
                            const SeamModel& model);

// The ends of tracks #1 to #17, each within `range` samples of where it stands and in the same
// order, that make the sum of the sixteen running tracks' seam measures (each at least
// kSeamClean) smallest over the whole chain (the end of #k is the start of #k+1), each judged by
// the predictor fitted on the track as given. The sound's own clicks (ClicksIn, and the known
// joins) never come inside a loop: an end that stands on one stays on it, and a click already
// inside a loop counts its measure less kSeamGoodBelow unless an end lands on it. A track that
// cannot be measured keeps both its ends and says why; range 0 moves nothing.
SeamProposal ProposeLoopEnds(std::span<const std::uint8_t> sound, const TrackEnds& ends,
                             std::size_t range = kDefaultSeamRange, const SeamLimits& limits = {});

} // namespace oktu::sound
