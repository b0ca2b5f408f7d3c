// The texts of oktu-cli drive: its usage errors and the lines it prints.
#pragma once

#include "Translatable.h"

namespace oktu::cli::text {

inline constexpr char kDriveDescription[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Plays the image as the module does, from its own bytes: the engine started at 0, the "
    "throttle along a course (SECONDS:PERCENT points, linear between them), a stop and shots; "
    "saves what sounds as a WAV file of the module's form (15625 Hz, 8-bit unsigned, mono) and "
    "tells every switch between tracks with the size of its jump.");

// Usage errors, each followed by the usage text.
inline constexpr char kMissingThrottle[] =
    QT_TRANSLATE_NOOP("oktu", "--throttle T:P,... is required");
inline constexpr char kBadThrottle[] = QT_TRANSLATE_NOOP("oktu", "--throttle: ");
inline constexpr char kBadStopAt[] =
    QT_TRANSLATE_NOOP("oktu", "--stop-at must be a time from 0 to 600 s, not ");
inline constexpr char kBadGunAt[] =
    QT_TRANSLATE_NOOP("oktu", "--gun-at must be times from 0 to 600 s, comma-separated, not ");
inline constexpr char kBadSwitch[] = QT_TRANSLATE_NOOP(
    "oktu", "--switch must be loop-end, at-once or crossfade:MS with MS from 1 to 1000, not ");
inline constexpr char kBadLength[] =
    QT_TRANSLATE_NOOP("oktu", "--length must be a time above 0 and at most 600 s, not ");
inline constexpr char kMissingRunOutput[] = QT_TRANSLATE_NOOP("oktu", "-o RUN.wav is required");
inline constexpr char kEmptyRun[] = QT_TRANSLATE_NOOP(
    "oktu",
    "the run would last 0 s: give --length S, or a time after 0 in --throttle, --stop-at or "
    "--gun-at");

// A switch between tracks: the time, the track left and the track entered, then how they join.
inline constexpr char kSwitchRunsOn[] = QT_TRANSLATE_NOOP("oktu", "%1 s  #%2 to #%3  runs on");
inline constexpr char kSwitchJump[] = QT_TRANSLATE_NOOP("oktu", "%1 s  #%2 to #%3  jump  %4 %5");
inline constexpr char kSwitchCrossfade[] = QT_TRANSLATE_NOOP("oktu", "%1 s  #%2 to #%3  crossfade");
// The run: how long it played, and how many switches it made.
inline constexpr char kRunPlayed[] =
    QT_TRANSLATE_NOOP("oktu", "Played %1 s (%2 samples); switches between tracks: %3");

} // namespace oktu::cli::text
