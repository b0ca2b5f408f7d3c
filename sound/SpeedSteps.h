// Running tracks made from one recording of an engine running steadily: the period its sound
// repeats with, found; each track the recording played at its speed (pitch and tempo together,
// by the resampler) and cut to a whole number of periods where it loops cleanest.
#pragma once

#include "Translatable.h"

#include "SetFile.h"
#include "SoundSource.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace oktu::sound {

namespace text {
// Why a range's tracks cannot be made; "%1", "%2", ... are filled in.
inline constexpr std::string_view kRecordingSilent =
    QT_TRANSLATE_NOOP("oktu", "the recording is silent: there is no engine to hear");
inline constexpr std::string_view kNoPeriod = QT_TRANSLATE_NOOP(
    "oktu", "no steady period found in the recording: an engine running steadily repeats its sound "
            "every %1 to %2 ms, noise does not");
inline constexpr std::string_view kRecordingTooShort = QT_TRANSLATE_NOOP(
    "oktu", "the recording lasts %1 ms, too short to find the engine's period (at least %2 ms)");
inline constexpr std::string_view kPeriodTooLong = QT_TRANSLATE_NOOP(
    "oktu",
    "at speed %1 one period lasts %2 ms: no whole number of periods makes a track of %3 s to %4 s");
inline constexpr std::string_view kNeedsMoreSound =
    QT_TRANSLATE_NOOP("oktu", "at speed %1 it needs %2 s of the recording, which holds %3 s");
// What the report adds to a made track's line.
inline constexpr std::string_view kStepDetail =
    QT_TRANSLATE_NOOP("oktu", ", at speed %1: %2 periods of %3 ms (%4 Hz firing), seam %5 (%6)");
} // namespace text

// The periods searched for: an engine's sound repeats every 2 ms (a fast many-cylinder engine) to
// 250 ms (a slow single cylinder's whole cycle).
inline constexpr double kShortestPeriod = 0.002;
inline constexpr double kLongestPeriod = 0.25;
// A recording shorter than this has too few samples to find a period in.
inline constexpr double kShortestRecording = 0.05;
// Of a longer recording only the start is read: a steady engine needs no more.
inline constexpr double kLongestRecording = 60.0;

enum class PeriodStatus {
    Found,
    Silent,   // no sound above the noise of the quietest recorder
    NoPeriod, // no waveform repeats clearly enough (noise)
    TooShort, // fewer than kShortestRecording seconds
};

struct PeriodSearch {
    PeriodStatus status = PeriodStatus::NoPeriod;
    double seconds = 0;      // the period, Found only
    double aperiodicity = 1; // 0 for a sound that repeats exactly, about 1 for noise
};

// The period the sound repeats with (samples at rate, full scale ±1.0): the shortest lag from
// kShortestPeriod to kLongestPeriod at which the sound differs from itself about as little as at
// the best lag (so that an engine's firing period wins over its multiples), refined to a fraction
// of a sample over as many periods as the sound holds.
PeriodSearch FindPeriod(std::span<const float> samples, double rate);

// What the user reads of one made track.
struct SpeedStep {
    double speed = 1;        // the speed the recording is played at
    double period = 0;       // seconds: one period of the engine at that speed
    std::size_t periods = 0; // whole periods the loop holds
    std::size_t start = 0;   // the loop's first sample in the recording played at that speed
    double seam = 0;         // the loop's seam measure (SeamMeasure's scale)
    bool operator==(const SpeedStep&) const = default;
};

struct MadeTrack {
    std::size_t slot = 0;
    std::vector<float> levels; // at the module's rate, full scale ±1.0, before the set's gain
    SpeedStep step;
};

struct SpeedStepsRefusal {
    std::optional<std::size_t> slot; // the track to blame; none when the recording is
    std::string reason;              // without the range or track's name
};

struct SpeedSteps {
    std::vector<MadeTrack> tracks;            // first to last
    PeriodSearch period;                      // of the recording as recorded
    SourceFormat format;                      // of the recording, when it was decoded from a sound
    double seconds = 0;                       // of the recording read
    std::optional<SpeedStepsRefusal> refusal; // set when nothing was made
};

// Makes the range's tracks from the recording (one channel at rate, full scale ±1.0). Each plays
// the recording at its speed (SpeedOfSlot) and holds the whole number of periods nearest the
// range's length that keeps it within the lengths a build's checks allow. With trim, the loop
// lies where it is cleanest by the seam measure, its length free by a little so that it holds
// whole periods of the sound there; without, it is the recording's start, the periods as found.
// Refused, naming the track where one is to blame, when the recording is silent, too short or
// has no period, when a track's period is too long for any allowed length, and when a speed
// needs more of the recording than it holds.
SpeedSteps MakeSpeedSteps(std::span<const float> recording, double rate, const SpeedRange& range,
                          bool trim);

// The same over a decoded sound, its channels' mean: as much of it as the fastest track can use,
// at most kLongestRecording seconds.
// Throws DecodeError when the sound is corrupt or cut.
SpeedSteps MakeSpeedSteps(SoundSource& source, const SpeedRange& range, bool trim);

// The words a made track adds to its report line: speed, periods, period in ms, firing frequency
// and seam grade.
std::string SpeedStepDetail(const SpeedStep& step);

} // namespace oktu::sound
