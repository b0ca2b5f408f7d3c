// The module's playing as a model driven by events in time: start, throttle, stop and gun at
// given samples, pulled sample by sample as the module's own bytes; it tells what sounded where,
// every change of track and how large each switch's jump is.
#pragma once

#include "ModuleRules.h"
#include "ModuleSound.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace oktu::drive {

// What a user does to the module.
enum class Control { Start, Throttle, Stop, Gun };

struct Event {
    std::int64_t sample = 0; // samples of 64 us since power-on
    Control control = Control::Start;
    double percent = 0.0; // Throttle: 0 to 100
    bool operator==(const Event&) const = default;
};

// An entry of the timeline: what was asked, or what began to sound.
enum class What {
    // Asked, and taken up (a start while running, a stop while silent, a shot during a shot are
    // not):
    Start,
    Throttle, // the throttle moved into another band: track is the one it selects
    Stop,
    Gun,
    EscReady, // Waiting for ESC Init has passed: the throttle is read from here on
    // A track began to sound (track 0: silence began); a running track then loops until the
    // next entry, each repeat not entered, so that a run of any length keeps a short timeline:
    Begin,     // after the one before ended, or the cranking after the start
    Cut,       // at once, the one before cut off (an at-once switch, the gun)
    Crossfade, // at once, fading in over the one before
    Resume,    // the engine again after the breech back, where it stood
    Silence,   // after the stop track, or after the gun with the engine off
};

struct Moment {
    std::int64_t sample = 0;
    What what = What::Start;
    int track = kSilence;  // the track that begins; for Throttle the one selected
    std::int64_t from = 0; // where in the sound it begins (Begin to Resume)
    double percent = 0.0;  // Throttle
    bool operator==(const Moment&) const = default;
};

// A change of the engine's track made by the switch rule (a change of speed or the stop), with
// the jump it makes: from the sample after the last one of the outgoing track into the head of
// the incoming one.
enum class SwitchJoin {
    RunsOn,    // the incoming track starts where the outgoing one ended: no jump at all
    Jump,      // a jump, graded by its measure
    Crossfade, // faded over, not a jump
};
struct Switch {
    std::int64_t sample = 0; // where the incoming track begins in the output
    int from = kSilence;
    int to = kSilence;
    std::int64_t tailEnd = 0;   // sound samples: where the outgoing track was left
    std::int64_t headStart = 0; // and where the incoming one begins
    SwitchJoin join = SwitchJoin::Jump;
    std::optional<double> measure; // Jump and RunsOn (0); nullopt for a crossfade
};

// What sounds at an output sample: the track and the sample of the sound it plays (for a
// crossfade, the incoming track; for a running track, within its loop).
struct Playing {
    int track = kSilence;
    std::int64_t position = 0; // sample of the sound; image address = 128 + position
    bool operator==(const Playing&) const = default;
};

// A window's panel drives it live: its controls Schedule at Now() (or a whole plan from there,
// ScheduleRun), its audio output pulls Render, and its strip asks PlayingAt for the sample the
// output is sounding. Not thread-safe: one lock around the controls and the pull.
class Engine {
  public:
    // module.sound must outlive the engine. rule.crossfadeSamples must be at least 1 for a
    // crossfade.
    Engine(ModuleSound module, SwitchRule rule);

    // The switch rule from the next switch on; a crossfade under way ends with its own length.
    void SetRule(SwitchRule rule);

    // Takes an event in; events are kept in time order, equal times in the order given.
    void Schedule(const Event& event);
    void Start(std::int64_t at) { Schedule({at, Control::Start, 0.0}); }
    void Throttle(std::int64_t at, double percent) { Schedule({at, Control::Throttle, percent}); }
    void Stop(std::int64_t at) { Schedule({at, Control::Stop, 0.0}); }
    void Gun(std::int64_t at) { Schedule({at, Control::Gun, 0.0}); }

    // Plays the next out.size() samples, from sample Now() on: always all of them, silence
    // where nothing sounds.
    void Render(std::span<std::uint8_t> out);
    // The next sample Render plays: the samples played so far.
    std::int64_t Now() const { return now_; }

    // What sounded at an output sample already played (the start of silence before it all).
    Playing PlayingAt(std::int64_t sample) const;
    const std::vector<Moment>& Timeline() const { return timeline_; }
    const std::vector<Switch>& Switches() const { return switches_; }

    // Whether a shot sounds at Now().
    bool ShotSounds() const;
    // Whether the engine is off at Now(): before its start, or its stop track played.
    bool EngineOff() const;

  private:
    struct Voice {
        int track = kSilence;
        std::int64_t position = 0;
    };
    enum class Phase { Off, Filter, Playing };

    const Span& TrackSpan(int track) const {
        return module_.tracks[static_cast<std::size_t>(track)];
    }
    Voice StartOf(int track) const { return {track, TrackSpan(track).begin}; }
    int Wanted() const;
    // The voice as it goes on past its end: a running track from its start, else silence.
    Voice Onward(const Voice& voice) const;
    const std::uint8_t* At(std::int64_t position) const;
    void Note(What what, int track = kSilence, std::int64_t from = 0, double percent = 0.0);
    void Begin(const Voice& voice, What how);
    void HandOver(int to, What how);
    void RecordSwitch(const Voice& outgoing, int to, bool faded);
    void ApplyDue();
    void Apply(const Event& event);
    void HandleGunAndFade();
    void Decide();
    void HandleEngineEnd();
    std::int64_t RunLength(std::int64_t wanted) const;
    void Emit(std::span<std::uint8_t> out);

    ModuleSound module_;
    SwitchRule rule_;
    std::vector<Event> pending_; // in time order
    std::int64_t now_ = 0;

    Phase phase_ = Phase::Off;
    std::int64_t crankAt_ = 0;            // Filter: when the cranking begins
    std::optional<std::int64_t> stopDue_; // when the stop track is wanted
    bool escReady_ = false;
    int selected_ = kIdle; // the running track the throttle selects
    Voice voice_;          // the engine's track
    // A crossfade: the outgoing track, the fade's length and how far it has come.
    std::optional<Voice> fadeOut_;
    std::int64_t fadeLength_ = 0;
    std::int64_t faded_ = 0;
    std::optional<Voice> gun_; // the gun's span while a shot sounds

    std::vector<Moment> timeline_;
    std::vector<Moment> pieces_; // the timeline's entries that began a sound, for PlayingAt
    std::vector<Switch> switches_;
};

} // namespace oktu::drive
