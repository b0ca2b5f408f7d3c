// OKTU's model of how the module plays its sound: the tracks it knows, and every rule where the
// module's own behaviour is not known, each written once here so that a rule learnt from a real
// module changes in one place.
#pragma once

#include <cstdint>
#include <string_view>

namespace oktu::drive {

// The tracks by number: 1 the cranking, 2 to 17 the running tracks from idle to full speed, 18
// the stop, then the gun track's two spans. 0 stands for silence.
inline constexpr int kSilence = 0;
inline constexpr int kCranking = 1;
inline constexpr int kIdle = 2;
inline constexpr int kFullSpeed = 17;
inline constexpr int kStopTrack = 18;
inline constexpr int kGunShoot = 19;
inline constexpr int kBreechBack = 20;
inline constexpr int kTrackCount = 21; // 0 to 20

inline constexpr bool IsRunningTrack(int track) {
    return track >= kIdle && track <= kFullSpeed;
}

// ---- The rules of OKTU's model -------------------------------------------------------------
//
// 1. Power-on is the model's time 0. While nothing plays, the output holds kSilenceByte.
// 2. Start: the cranking (#1) plays once, whole, Cranking Filter after the start; then idle (#2).
//    A start while the engine runs is ignored; after a stop has ended, a start cranks again.
// 3. Throttle: ThrottleTrack gives the running track of a throttle position. Until Waiting for
//    ESC Init has passed since power-on, the throttle reads as 0 %.
// 4. A change of running track follows the switch rule (SwitchRule): at the end of the playing
//    loop, at once, or at once with a crossfade. NextRunningTrack says which track comes next.
//    The cranking is never cut by the throttle.
// 5. Stop: Engine Stop Delay after the stop, the stop track (#18) is wanted, and takes over by
//    the switch rule like a change of speed; until then the engine holds the track it plays. The
//    stop track plays once, then silence. A stop before the cranking began cancels the start.
// 6. Gun: at once, the gun shoot then the breech back, replacing the engine's sound; the engine
//    holds its place meanwhile (also its crossfade and its switches) and goes on from there when
//    the breech back has ended. A shot asked while one sounds is not fired. The gun sounds
//    whether the engine runs or not.
// 7. Crossfade: for its length the outgoing track plays on (a running track looping, any other
//    ending in silence) while the incoming one starts; sample i of n is
//    (outgoing × (n − i) + incoming × i + n / 2) / n, in whole numbers. A change asked during a
//    crossfade waits until it has ended.
// 8. Events at the same sample take effect in the order they were given, before that sample
//    sounds; an event for a sample already played takes effect at once.
// The engine (Engine.cpp) carries out rules 2 and 5 to 8; the functions below are rules 1, 3, 4.

// What the output holds while nothing sounds: the middle of the unsigned 8-bit range.
inline constexpr std::uint8_t kSilenceByte = 128;

// Sixteen equal bands of the throttle (0 to 100 %), one per running track.
inline constexpr int kThrottleBands = 16;

// The running track a throttle position selects: 0 % up to below 6.25 % idle (#2), each further
// 6.25 % one track up, 93.75 % to 100 % full speed (#17). Positions outside 0 to 100 are held at
// the nearest end.
int ThrottleTrack(double percent);

// The running track that follows `playing` when the throttle selects `selected`: straight to the
// selected one, the tracks between not played.
int NextRunningTrack(int playing, int selected);

// When the playing track hands over to the one wanted.
enum class SwitchKind { LoopEnd, AtOnce, Crossfade };
struct SwitchRule {
    SwitchKind kind = SwitchKind::LoopEnd;
    std::int64_t crossfadeSamples = 0; // Crossfade only: the fade's length, at least 1
    bool operator==(const SwitchRule&) const = default;
};

// The three parameters in samples of the module's sound (15,625 a second).
struct Timing {
    std::int64_t escInit = 0;        // Waiting for ESC Init
    std::int64_t stopDelay = 0;      // Engine Stop Delay
    std::int64_t crankingFilter = 0; // Cranking Filter
    bool operator==(const Timing&) const = default;
};

// A parameter's milliseconds as whole samples, truncated: 20 ms is 312 samples.
std::int64_t MillisecondsToSamples(std::int64_t milliseconds);

// The switch rules' names as the command line writes them.
inline constexpr std::string_view kLoopEndName = "loop-end";
inline constexpr std::string_view kAtOnceName = "at-once";
inline constexpr std::string_view kCrossfadeName = "crossfade";

} // namespace oktu::drive
