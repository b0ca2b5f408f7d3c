// The module's playing, sample by sample over the image's bytes: events taken up at their
// samples, tracks handed over by the switch rule, the gun over the engine, and the record of it.
#include "Engine.h"

#include "SwitchSeam.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace oktu::drive {

// The rule goes through SetRule so that a bad crossfade length is refused here as well.
Engine::Engine(ModuleSound module, SwitchRule rule) : module_(module) {
    SetRule(rule);
}

void Engine::SetRule(SwitchRule rule) {
    // A fade of 0 samples would leave RunLength nothing to play, and Render would throw. Throwing
    // before the assignment keeps the earlier rule in force.
    if (rule.kind == SwitchKind::Crossfade && rule.crossfadeSamples < 1) {
        throw std::invalid_argument("Engine: a crossfade lasts one sample at least");
    }
    rule_ = rule;
}

void Engine::Schedule(const Event& event) {
    // upper_bound puts the event behind those of the same sample, so a start and a stop given for
    // one sample are applied in that order. An event earlier than now_ goes in front and is taken
    // up at the next Render.
    const auto at =
        std::upper_bound(pending_.begin(), pending_.end(), event.sample,
                         [](std::int64_t sample, const Event& e) { return sample < e.sample; });
    pending_.insert(at, event);
}

int Engine::Wanted() const {
    // Once a stop is asked, the throttle no longer counts: the current track is kept until the
    // delay has passed, then the stop track is wanted.
    if (stopDue_) {
        return now_ >= *stopDue_ ? kStopTrack : voice_.track;
    }
    const int selected = escReady_ ? selected_ : kIdle;
    // From a running track, NextRunningTrack picks the track to go to. From the cranking the
    // selection comes back as it is, and the callers use it only to tell whether the stop track is
    // wanted.
    return IsRunningTrack(voice_.track) ? NextRunningTrack(voice_.track, selected) : selected;
}

void Engine::Note(What what, int track, std::int64_t from, double percent) {
    const Moment moment{now_, what, track, from, percent};
    timeline_.push_back(moment);
    // Relies on the order of What: the values from Begin on start a sound or silence. As now_
    // never goes back, pieces_ stays sorted for PlayingAt's search.
    if (what >= What::Begin) {
        pieces_.push_back(moment);
    }
}

void Engine::Begin(const Voice& voice, What how) {
    voice_ = voice;
    Note(how, voice.track, voice.position);
}

void Engine::Apply(const Event& event) {
    switch (event.control) {
    case Control::Start:
        if (phase_ != Phase::Off) {
            return;
        }
        Note(What::Start);
        phase_ = Phase::Filter;
        crankAt_ = now_ + module_.timing.crankingFilter;
        return;
    case Control::Throttle: {
        const int track = ThrottleTrack(event.percent);
        // The selection is stored even with the engine off or the ESC not ready, and Wanted uses
        // it later. An event that selects the same track again leaves no entry.
        if (track != selected_) {
            selected_ = track;
            Note(What::Throttle, track, 0, event.percent);
        }
        return;
    }
    case Control::Stop:
        // A second stop does not push back the first one's due time.
        if (phase_ == Phase::Off || stopDue_ || voice_.track == kStopTrack) {
            return;
        }
        Note(What::Stop);
        if (phase_ == Phase::Filter) {
            phase_ = Phase::Off; // the cranking has not begun: the start is called off
            return;
        }
        stopDue_ = now_ + module_.timing.stopDelay;
        return;
    case Control::Gun:
        if (gun_) {
            return;
        }
        Note(What::Gun);
        // voice_ is left untouched, so the engine can go on from its place after the shot.
        gun_ = StartOf(kGunShoot);
        Note(What::Cut, kGunShoot, gun_->position);
        return;
    }
}

void Engine::ApplyDue() {
    std::size_t due = 0;
    // Events at or before now_ are taken up, late ones included, so the first one left lies ahead
    // and RunLength gets a positive distance to it.
    while (due < pending_.size() && pending_[due].sample <= now_) {
        Apply(pending_[due++]);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

void Engine::HandleGunAndFade() {
    // A loop, not a single test, so that a breech back of no length also ends in this pass.
    while (gun_ && gun_->position == TrackSpan(gun_->track).end) {
        if (gun_->track == kGunShoot) {
            gun_ = StartOf(kBreechBack);
            Note(What::Begin, kBreechBack, gun_->position);
        } else {
            gun_.reset();
            // With the engine off or still in the filter there is no track to go back to, so
            // silence is entered in the timeline.
            const bool on = phase_ == Phase::Playing;
            Note(What::Resume, on ? voice_.track : kSilence, on ? voice_.position : 0);
        }
    }
    if (gun_ || !fadeOut_) {
        return; // the engine holds its place while the gun sounds
    }
    if (faded_ == fadeLength_) {
        fadeOut_.reset();
    } else {
        fadeOut_ = Onward(*fadeOut_);
    }
}

Engine::Voice Engine::Onward(const Voice& voice) const {
    if (voice.track == kSilence || voice.position < TrackSpan(voice.track).end) {
        return voice;
    }
    return IsRunningTrack(voice.track) ? StartOf(voice.track) : Voice{};
}

void Engine::RecordSwitch(const Voice& outgoing, int to, bool faded) {
    Switch s;
    s.sample = now_;
    s.from = outgoing.track;
    s.to = to;
    // The position is one past the last sample played. Left at 5000 with a head at 5000, the sound
    // simply runs on; with a head at 7000 it is a jump.
    s.tailEnd = outgoing.position;
    s.headStart = TrackSpan(to).begin;
    if (faded) {
        s.join = SwitchJoin::Crossfade;
    } else {
        s.join = s.tailEnd == s.headStart ? SwitchJoin::RunsOn : SwitchJoin::Jump;
        s.measure = SwitchMeasure(module_.sound, TrackSpan(outgoing.track).begin, s.tailEnd,
                                  s.headStart, TrackSpan(to).end);
    }
    switches_.push_back(s);
}

void Engine::HandOver(int to, What how) {
    // A due time left standing would make Wanted ask for the stop track as soon as the engine is
    // started again.
    if (to == kStopTrack) {
        stopDue_.reset();
    }
    Begin(StartOf(to), how);
}

void Engine::Decide() {
    // Counted from sample 0, not from the start event, and tested before the gun so that a shot
    // does not delay it.
    if (!escReady_ && now_ >= module_.timing.escInit) {
        escReady_ = true;
        Note(What::EscReady);
    }
    if (gun_) {
        return;
    }
    // A shot can hold the engine past crankAt_, so the cranking begins at the first chance from
    // then on.
    if (phase_ == Phase::Filter && now_ >= crankAt_) {
        phase_ = Phase::Playing;
        Begin(StartOf(kCranking), What::Begin);
        return;
    }
    // At the end of the loop, the end's own handling hands over.
    if (phase_ != Phase::Playing || fadeOut_ || voice_.track == kStopTrack ||
        rule_.kind == SwitchKind::LoopEnd) {
        return;
    }
    const int wanted = Wanted();
    if (wanted == voice_.track || (voice_.track == kCranking && wanted != kStopTrack)) {
        return; // the throttle never cuts the cranking
    }
    const bool fade = rule_.kind == SwitchKind::Crossfade;
    // Must come before HandOver, which replaces voice_, the outgoing track read here and for the
    // fade.
    RecordSwitch(voice_, wanted, fade);
    if (fade) {
        fadeOut_ = Onward(voice_); // a track left at its end fades out from its start
        fadeLength_ = rule_.crossfadeSamples;
        faded_ = 0;
    }
    HandOver(wanted, fade ? What::Crossfade : What::Cut);
}

void Engine::HandleEngineEnd() {
    if (gun_ || phase_ != Phase::Playing || voice_.position != TrackSpan(voice_.track).end) {
        return;
    }
    const int playing = voice_.track;
    if (playing == kStopTrack) {
        phase_ = Phase::Off;
        voice_ = {};
        fadeOut_.reset(); // nothing fades on past the engine's end
        Note(What::Silence);
        return;
    }
    if (playing == kCranking) {
        // The cranking leads to idle whatever the throttle selects. Only the way to the stop track
        // is recorded as a switch.
        const int next = Wanted() == kStopTrack ? kStopTrack : kIdle;
        if (next == kStopTrack) {
            RecordSwitch(voice_, next, false);
        }
        HandOver(next, What::Begin);
        return;
    }
    // Only the loop-end rule changes track here; under the other rules Decide has already done so.
    // While a fade is still under way the track loops once more.
    const int wanted = rule_.kind == SwitchKind::LoopEnd && !fadeOut_ ? Wanted() : playing;
    if (wanted == playing) {
        voice_ = StartOf(playing); // the loop: no entry, PlayingAt counts the repeats
        return;
    }
    RecordSwitch(voice_, wanted, false);
    HandOver(wanted, What::Begin);
}

// Finds the longest stretch in which nothing can change, so that Emit needs no checks inside it.
// With 512 samples wanted, an event 100 ahead and the track's end 300 ahead, it gives 100. A new
// kind of timed change needs its limit here.
std::int64_t Engine::RunLength(std::int64_t wanted) const {
    std::int64_t run = wanted;
    if (!pending_.empty()) {
        run = std::min(run, pending_.front().sample - now_);
    }
    if (!escReady_) {
        run = std::min(run, module_.timing.escInit - now_);
    }
    // Leaves out the engine's own limits, as it stands still during a shot. crankAt_ may pass
    // meanwhile and would give a negative run.
    if (gun_) {
        return std::min(run, TrackSpan(gun_->track).end - gun_->position);
    }
    if (phase_ == Phase::Filter) {
        run = std::min(run, crankAt_ - now_);
    }
    if (phase_ == Phase::Playing) {
        // A stop already due may be waiting for the loop's end; counting it would give a run of 0
        // or less.
        if (stopDue_ && *stopDue_ > now_) {
            run = std::min(run, *stopDue_ - now_);
        }
        run = std::min(run, TrackSpan(voice_.track).end - voice_.position);
        if (fadeOut_) {
            run = std::min(run, fadeLength_ - faded_);
            // Stops at the outgoing track's end so that HandleGunAndFade can loop it or let it go
            // silent.
            if (fadeOut_->track != kSilence) {
                run = std::min(run, TrackSpan(fadeOut_->track).end - fadeOut_->position);
            }
        }
    }
    return run;
}

const std::uint8_t* Engine::At(std::int64_t position) const {
    return module_.sound.data() + position;
}

void Engine::Emit(std::span<std::uint8_t> out) {
    const auto run = static_cast<std::int64_t>(out.size());
    if (gun_) {
        std::memcpy(out.data(), At(gun_->position), out.size());
        gun_->position += run;
    } else if (phase_ != Phase::Playing) {
        std::fill(out.begin(), out.end(), kSilenceByte);
    } else if (!fadeOut_) {
        std::memcpy(out.data(), At(voice_.position), out.size());
        voice_.position += run;
    } else {
        const std::int64_t n = fadeLength_;
        const bool outgoingSounds = fadeOut_->track != kSilence;
        for (std::int64_t i = 0; i < run; ++i) {
            const std::int64_t a = outgoingSounds ? *At(fadeOut_->position + i) : kSilenceByte;
            const std::int64_t b = *At(voice_.position + i);
            const std::int64_t k = faded_ + i;
            // A weighted mean, with n / 2 added to round to the nearest. For n = 4, k = 1, a = 100
            // and b = 200 it is (300 + 200 + 2) / 4 = 125. At k = 0 the outgoing sample comes out
            // unchanged.
            out[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>((a * (n - k) + b * k + n / 2) / n);
        }
        if (outgoingSounds) {
            fadeOut_->position += run;
        }
        voice_.position += run;
        faded_ += run;
    }
    now_ += run;
}

void Engine::Render(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        // Events first, then what ends here, then the switch rule: a switch at once from a
        // track's last sample leaves it from its end, as a switch at the loop's end does.
        ApplyDue();
        HandleGunAndFade();
        Decide();
        HandleEngineEnd();
        // Asked again because the cranking's end may just have begun idle: an at-once rule can
        // then leave idle at this same sample, before any of it is played.
        Decide();
        const std::int64_t run = RunLength(static_cast<std::int64_t>(out.size() - done));
        // A track of no length could otherwise keep this loop turning without filling anything.
        if (run <= 0) {
            throw std::logic_error("Engine: the model did not move on");
        }
        Emit(out.subspan(done, static_cast<std::size_t>(run)));
        done += static_cast<std::size_t>(run);
    }
}

Playing Engine::PlayingAt(std::int64_t sample) const {
    // Several pieces may begin at one sample; the last of them is the one that sounded, and
    // upper_bound lands just behind it.
    const auto after =
        std::upper_bound(pieces_.begin(), pieces_.end(), sample,
                         [](std::int64_t s, const Moment& m) { return s < m.sample; });
    if (after == pieces_.begin() || (after - 1)->track == kSilence) {
        return {};
    }
    const Moment& piece = *(after - 1);
    const std::int64_t played = sample - piece.sample;
    if (!IsRunningTrack(piece.track)) {
        return {piece.track, piece.from + played};
    }
    const Span& span = TrackSpan(piece.track);
    // Repeats have no entry, so the position is wrapped within the loop. With a span from 1000 to
    // 1400, a piece from 1300 and 250 played, (300 + 250) % 400 = 150 gives 1150.
    return {piece.track, span.begin + (piece.from - span.begin + played) % span.size()};
}

bool Engine::ShotSounds() const {
    if (!gun_) {
        return false;
    }
    // A shot at its very end has not been settled yet: it sounds no more.
    const bool atEnd = gun_->position == TrackSpan(gun_->track).end;
    return !atEnd || (gun_->track == kGunShoot && TrackSpan(kBreechBack).size() > 0);
}

bool Engine::EngineOff() const {
    // The phase turns Off only in the next Render, so a stop track at its end already counts as
    // off. Otherwise RenderRun would add a sample of silence.
    return phase_ == Phase::Off || (phase_ == Phase::Playing && voice_.track == kStopTrack &&
                                    voice_.position == TrackSpan(kStopTrack).end);
}

} // namespace oktu::drive
