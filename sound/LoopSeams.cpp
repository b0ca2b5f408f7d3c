// The chain search for the smoothest running-track ends: every candidate place's head and tail
// parts once, every pair of places a few additions, the sound's own clicks kept out of loops.
#include "LoopSeams.h"

#include "FillText.h"
#include "SoundImage.h"
#include "TimeText.h"
#include "TrackSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace oktu::sound {

namespace {

constexpr double kSamplesPerSecond = 15625.0;
constexpr auto kWindow = static_cast<std::int64_t>(kSeamWindow);
constexpr auto kHead = static_cast<std::int64_t>(kSeamHead);
constexpr int kFirst = 2; // the running tracks
constexpr int kLast = 17;
constexpr double kNone = std::numeric_limits<double>::infinity();

std::string Seconds(std::int64_t samples) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(samples) / kSamplesPerSecond);
    return text;
}

std::string Milliseconds(std::int64_t samples) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f",
                  static_cast<double>(samples) * 1000.0 / kSamplesPerSecond);
    return text;
}

// The lengths at which the checks' half second and six seconds may fall either way for texts
// that address the two ends' samples: a text of sample a lies in [a, a + 1) samples, so two texts
// L samples apart are L - 1 to L + 1 samples apart, and the floats add a tenth of a sample at most.
// Outside these bands a length passes or fails for every text.
constexpr std::int64_t kHalfSecondUnsureFrom = 7811; // 0.5 s is 7812.5 samples
constexpr std::int64_t kHalfSecondUnsureTo = 7814;
constexpr std::int64_t kSixSecondsUnsureFrom = 93748; // 6 s is 93,750 samples
constexpr std::int64_t kSixSecondsUnsureTo = 93751;

// What the finder knows of the places one end may take, [low, high] around the typed place.
struct EndPlaces {
    std::int64_t typed = 0;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::vector<SeamPart> tails; // as the end of its own track, when that is a measured loop
    std::vector<SeamPart> heads; // as the start of the next, when that is a measured loop
    std::vector<double> node;    // what a place adds by itself; kNone where it is not allowed
    std::vector<Click> clicks;   // the sound's own clicks within reach
    std::vector<float> times;    // the field value a place's text gives, when judged exactly

    std::size_t Count() const { return static_cast<std::size_t>(high - low + 1); }
    std::size_t Index(std::int64_t place) const { return static_cast<std::size_t>(place - low); }
};

// A click's cost inside a loop: what it is heard beyond a clean seam.
double ClickCost(double measure) {
    return measure - kSeamGoodBelow;
}

// The clicks in [from, to): in-place measures that are heard (audible or bad), the loudest within a
// head's length on each side (the first of equals); `known` joins are clicks whatever they
// measure, at least of the bad band, and stand for every peak a head's length around them.
std::vector<Click> FindClicks(std::span<const std::uint8_t> sound, std::int64_t from,
                              std::int64_t to, const SeamModel& model,
                              std::span<const std::int64_t> known) {
    std::vector<Click> clicks;
    if (from >= to) {
        return clicks;
    }
    const auto size = static_cast<std::int64_t>(sound.size());
    const std::int64_t first = from - kHead;
    const CentredSound y(sound, first, to + kHead, model.mean);
    std::vector<double> m(static_cast<std::size_t>(to - from + 2 * kHead));
    for (std::size_t i = 0; i < m.size(); ++i) {
        const std::int64_t n = first + static_cast<std::int64_t>(i);
        m[i] = n >= 0 && n + kHead <= size
                   ? PartMeasure(HeadPart(y, size, n, model), TailPart(y, size, n, model))
                   : JumpMeasure(sound, n, n, model);
    }
    const auto nearKnown = [&](std::int64_t n) {
        return std::ranges::any_of(known,
                                   [n](std::int64_t j) { return std::llabs(j - n) <= kHead; });
    };
    for (std::int64_t n = from; n < to; ++n) {
        const auto i = static_cast<std::size_t>(n - first);
        if (std::ranges::find(known, n) != known.end()) {
            clicks.push_back({n, std::max(m[i], kSeamAudibleBelow)});
            continue;
        }
        if (m[i] < kSeamGoodBelow || nearKnown(n)) {
            continue;
        }
        bool peak = true;
        for (std::size_t k = i - static_cast<std::size_t>(kHead); peak && k <= i + kHead; ++k) {
            peak = k < i ? m[k] < m[i] : m[k] <= m[i];
        }
        if (peak) {
            clicks.push_back({n, m[i]});
        }
    }
    return clicks;
}

// Whether a click at `at` is the seam of an end at `place` rather than a jump inside a loop: only
// the very jump the seam replaces. A sample either way, the jump is played inside the tail or the
// head, where the seam's measure does not hear it.
bool AtTheSeam(std::int64_t at, std::int64_t place) {
    return at == place;
}

// Of two places with the same sum the one nearer the typed place wins, the earlier of two as near,
// so that a tie never moves an end.
std::int64_t Rank(std::int64_t place, std::int64_t typed) {
    const std::int64_t off = place - typed;
    return 2 * (off < 0 ? -off : off) + (off > 0 ? 1 : 0);
}

} // namespace

std::optional<std::string> SeamProblem(std::span<const std::uint8_t> sound, int track,
                                       std::int64_t start, std::int64_t end) {
    if (sound.empty()) {
        return FillText(text::kSeamEmptySound, {std::to_string(track)});
    }
    const auto size = static_cast<std::int64_t>(sound.size());
    if (start < 0 || end < 0 || start > size || end > size) {
        return FillText(text::kSeamOutsideSound,
                        {std::to_string(track), Seconds(start), Seconds(end), Seconds(size)});
    }
    if (end < start) {
        return FillText(text::kSeamWrongOrder,
                        {std::to_string(track), Seconds(start), Seconds(end)});
    }
    if (end - start < kWindow) {
        return FillText(text::kSeamTooShort,
                        {std::to_string(track), Milliseconds(end - start), Milliseconds(kWindow)});
    }
    return std::nullopt;
}

SeamLimits CheckedSeamLimits() {
    // Every text of an end lies within its sample's 64 us: tracks one sample past the unsure
    // bands pass the checks whatever texts they get.
    SeamLimits limits;
    limits.shortest = kHalfSecondUnsureTo + 1;
    limits.longest = kSixSecondsUnsureFrom - 1;
    limits.firstEnd = static_cast<std::int64_t>(oktu::kModuleRate / 2) + 1; // 7,813
    limits.shortestStop = limits.shortest;
    limits.longestStop = limits.longest;
    return limits;
}

SeamLimits CheckedSeamLimits(const TypedEnds& typed, EndText endText) {
    SeamLimits limits = CheckedSeamLimits();
    limits.typedTimes = typed.times;
    limits.endText = std::move(endText);
    return limits;
}

SeamLimits OneLoopLimits(SeamLimits limits, int track) {
    limits.fixedEnds.fill(true);
    limits.fixedEnds[static_cast<std::size_t>(track - 2)] = false; // its start
    limits.fixedEnds[static_cast<std::size_t>(track - 1)] = false; // its end
    limits.seamWeights.fill(kNeighbourSeamWeight);
    limits.seamWeights[static_cast<std::size_t>(track - 2)] = 1.0;
    return limits;
}

std::vector<Click> ClicksIn(std::span<const std::uint8_t> sound, std::int64_t from, std::int64_t to,
                            const SeamModel& model) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, static_cast<std::int64_t>(sound.size()));
    return FindClicks(sound, from, to, model, {});
}

SeamProposal ProposeLoopEnds(std::span<const std::uint8_t> sound, const TrackEnds& ends,
                             std::size_t range, const SeamLimits& limits) {
    // Ends are numbered as tracks: ends[k - 1] is the end of #k; #k runs from the end of #k-1.
    const auto endOf = [&](int track) { return track == 0 ? std::int64_t{0} : ends[track - 1]; };
    SeamProposal proposal;
    proposal.ends = ends;
    std::array<bool, 19> measured{};
    for (int k = kFirst; k <= kLast; ++k) {
        SeamResult& r = proposal.tracks[k - kFirst];
        r.track = k;
        r.end = endOf(k);
        r.proposedEnd = r.end;
        if (auto problem = SeamProblem(sound, k, endOf(k - 1), endOf(k))) {
            r.problem = std::move(*problem);
            continue;
        }
        measured[k] = true;
        proposal.anyMeasured = true;
    }
    if (!proposal.anyMeasured) {
        return proposal;
    }
    // Each loop is judged by the predictor of the track as given.
    std::array<SeamModel, kLast + 1> models;
    for (int k = kFirst; k <= kLast; ++k) {
        if (measured[k]) {
            models[k] = FitSeamModel(sound, static_cast<std::size_t>(endOf(k - 1)),
                                     static_cast<std::size_t>(endOf(k)));
        }
    }

    // The field values the checks will read, where they judge exactly.
    const bool exact = limits.typedTimes.has_value() && static_cast<bool>(limits.endText);
    const auto typedTime = [&](int j) {
        return (*limits.typedTimes)[static_cast<std::size_t>(j - 1)];
    };

    const auto size = static_cast<std::int64_t>(sound.size());
    const auto reach = static_cast<std::int64_t>(std::min<std::size_t>(range, sound.size()));
    std::array<EndPlaces, kLast + 1> places;
    for (int j = 1; j <= kLast; ++j) {
        EndPlaces& p = places[j];
        p.typed = endOf(j);
        p.low = p.high = p.typed;
        // An end beside a track that is left as it is stays where it is, which may be anywhere.
        const bool fixed = (j >= kFirst && !measured[j]) || (j + 1 <= kLast && !measured[j + 1]) ||
                           limits.fixedEnds[j - 1];
        if (!fixed) {
            p.low = std::max<std::int64_t>(p.typed - reach, 0);
            p.high = std::min(p.typed + reach, size);
        }
        if (p.low > p.high) { // never for an end in the sound; kept as typed all the same
            p.low = p.high = p.typed;
        }
        const std::size_t count = p.Count();
        if (j >= kFirst && measured[j]) {
            const CentredSound y(sound, p.low, p.high + 1, models[j].mean);
            p.tails.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                p.tails[i] = TailPart(y, size, p.low + static_cast<std::int64_t>(i), models[j]);
            }
        }
        if (j + 1 <= kLast && measured[j + 1]) {
            const CentredSound y(sound, p.low, p.high + 1, models[j + 1].mean);
            p.heads.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                p.heads[i] = HeadPart(y, size, p.low + static_cast<std::int64_t>(i), models[j + 1]);
            }
        }
        p.node.assign(count, 0.0);
        if (exact) {
            p.times.assign(count, -std::numeric_limits<float>::infinity());
        }
    }
    // The field value of end j at a place: its typed text's where it stays, else the value of the
    // text it would get; NaN when it would get none.
    const auto timeAt = [&](int j, std::int64_t place) {
        EndPlaces& p = places[j];
        if (place == p.typed) {
            return typedTime(j);
        }
        float& t = p.times[p.Index(place)];
        if (t == -std::numeric_limits<float>::infinity()) {
            t = std::numeric_limits<float>::quiet_NaN();
            if (const auto text = limits.endText(place)) {
                try {
                    t = TextToFloat(*text);
                } catch (const ConversionError&) {
                }
            }
        }
        return t;
    };

    // The places the cranking's end and the stop allow.
    {
        EndPlaces& p = places[1];
        const bool judged = exact && CheckTrackEnd(typedTime(1));
        for (std::int64_t place = p.low; place <= p.high; ++place) {
            const bool allowed = judged ? CheckTrackEnd(timeAt(1, place))
                                        : place >= std::min(p.typed, limits.firstEnd);
            if (!allowed) {
                p.node[p.Index(place)] = kNone;
            }
        }
    }
    {
        EndPlaces& p = places[kLast];
        const std::int64_t stop = endOf(kLast + 1);
        const bool judged =
            exact && CheckTrackLength(typedTime(kLast), typedTime(kLast + 1)) == TrackRule::Holds;
        const std::int64_t length = stop - p.typed;
        for (std::int64_t place = p.low; place <= p.high; ++place) {
            bool allowed = true;
            if (judged) {
                allowed = CheckTrackLength(timeAt(kLast, place), typedTime(kLast + 1)) ==
                          TrackRule::Holds;
            } else if (stop > p.typed) {
                // A stop typed outside its bounds may keep its length, never go further out.
                allowed = stop - place >= std::min(limits.shortestStop, length) &&
                          stop - place <= std::max(limits.longestStop, length);
            } else {
                allowed = place <= p.typed;
            }
            if (!allowed) {
                p.node[p.Index(place)] = kNone;
            }
        }
    }

    // The sound's own clicks within reach of every end that moves, judged by the predictor of
    // the loop that follows the end. A click an end stands on as typed stays at that seam: the
    // end moves only within reach of it. Any other click lies inside a loop wherever the end
    // goes, unless the end lands on it; between the cranking and the stop, that is, for the
    // cranking's end only clicks after it count and for #17's only those before it.
    for (int j = 1; j <= kLast; ++j) {
        EndPlaces& p = places[j];
        if (p.low == p.high) {
            continue;
        }
        const SeamModel& model = j + 1 <= kLast && measured[j + 1] ? models[j + 1] : models[j];
        std::vector<std::int64_t> known;
        for (const std::int64_t join : limits.joins) {
            if (join >= p.low && join <= p.high) {
                known.push_back(join);
            }
        }
        p.clicks = FindClicks(sound, p.low, p.high + 1, model, known);
        for (const Click& c : p.clicks) {
            const bool stays = AtTheSeam(c.at, p.typed);
            const double cost = ClickCost(c.measure);
            for (std::int64_t place = p.low; place <= p.high; ++place) {
                double& node = p.node[p.Index(place)];
                const bool seam = AtTheSeam(c.at, place);
                const bool looped = j == 1 ? c.at >= place : j == kLast ? c.at < place : true;
                if (node == kNone || seam || !looped) {
                    continue;
                }
                node = stays ? kNone : node + cost;
            }
        }
    }

    // cost[j][i]: the smallest sum over #2 to #j with the end of #j at low + i; from[j][i] the
    // place of the end of #j-1 that gives it.
    std::array<std::vector<double>, kLast + 1> cost;
    std::array<std::vector<std::int64_t>, kLast + 1> from;
    cost[1] = places[1].node;
    for (int j = kFirst; j <= kLast; ++j) {
        const EndPlaces& start = places[j - 1];
        const EndPlaces& end = places[j];
        const auto& before = cost[j - 1];
        auto& here = cost[j];
        here.assign(end.Count(), kNone);
        from[j].assign(end.Count(), start.low);
        if (!measured[j]) {
            // Both its ends stay: one place each.
            here[0] = before[0] + end.node[0];
            continue;
        }
        const std::int64_t typedLength = end.typed - start.typed;
        const bool judged =
            exact && CheckTrackLength(typedTime(j - 1), typedTime(j)) == TrackRule::Holds;
        const std::int64_t shortest =
            judged ? kHalfSecondUnsureFrom
                   : std::max(std::min(limits.shortest, typedLength), kWindow);
        const std::int64_t longest =
            judged ? kSixSecondsUnsureTo : std::max(limits.longest, typedLength);
        const double weight = limits.seamWeights[static_cast<std::size_t>(j - kFirst)];
        for (std::int64_t b = end.low; b <= end.high; ++b) {
            const std::size_t ib = end.Index(b);
            if (end.node[ib] == kNone) {
                continue;
            }
            const SeamPart& tail = end.tails[ib];
            const std::int64_t aLow = std::max(start.low, b - longest);
            const std::int64_t aHigh = std::min(start.high, b - shortest);
            double best = kNone;
            std::int64_t bestFrom = start.low;
            for (std::int64_t a = aLow; a <= aHigh; ++a) {
                const std::size_t ia = start.Index(a);
                const double previous = before[ia];
                if (previous == kNone) {
                    continue;
                }
                if (judged) {
                    const std::int64_t length = b - a;
                    if ((length <= kHalfSecondUnsureTo || length >= kSixSecondsUnsureFrom) &&
                        CheckTrackLength(timeAt(j - 1, a), timeAt(j, b)) != TrackRule::Holds) {
                        continue;
                    }
                }
                const double total =
                    previous + weight * std::max(PartMeasure(start.heads[ia], tail), kSeamClean);
                if (total < best ||
                    (total == best && Rank(a, start.typed) < Rank(bestFrom, start.typed))) {
                    best = total;
                    bestFrom = a;
                }
            }
            if (best != kNone) {
                here[ib] = best + end.node[ib];
                from[j][ib] = bestFrom;
            }
        }
    }
    // The typed ends are always a way through, so the last end has a finite best.
    const EndPlaces& last = places[kLast];
    std::int64_t best = last.typed;
    for (std::int64_t place = last.low; place <= last.high; ++place) {
        const double c = cost[kLast][last.Index(place)];
        const double b = cost[kLast][last.Index(best)];
        if (c < b || (c == b && Rank(place, last.typed) < Rank(best, last.typed))) {
            best = place;
        }
    }
    // Should no way be found after all, the ends stay as typed rather than follow no way.
    if (cost[kLast][last.Index(best)] != kNone) {
        for (int j = kLast; j >= 1; --j) {
            proposal.ends[j - 1] = best;
            if (j > 1) {
                best = from[j][places[j].Index(best)];
            }
        }
    }
    for (int k = kFirst; k <= kLast; ++k) {
        SeamResult& r = proposal.tracks[k - kFirst];
        r.proposedEnd = proposal.ends[k - 1];
        if (!measured[k]) {
            continue;
        }
        const std::int64_t start = proposal.ends[k - 2];
        const std::int64_t end = proposal.ends[k - 1];
        r.measure = SeamMeasure(sound, static_cast<std::size_t>(endOf(k - 1)),
                                static_cast<std::size_t>(endOf(k)));
        r.proposedMeasure =
            SeamMeasure(sound, static_cast<std::size_t>(start), static_cast<std::size_t>(end));
        for (const int j : {k - 1, k}) {
            for (const Click& c : places[j].clicks) {
                if (c.at > start && c.at < end && !AtTheSeam(c.at, start) &&
                    !AtTheSeam(c.at, end) &&
                    (!r.clickInside || c.measure > r.clickInside->measure)) {
                    r.clickInside = c;
                }
            }
        }
    }
    return proposal;
}

TypedEnds EndsOfTexts(std::span<const std::string, 18> texts) {
    TypedEnds typed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        try {
            typed.times[i] = TextToFloat(texts[i]);
            typed.ends[i] = SampleOfTime(typed.times[i]);
        } catch (const ConversionError& e) {
            typed.ends[i] = std::numeric_limits<std::int64_t>::min();
            typed.times[i] = std::numeric_limits<float>::quiet_NaN();
            typed.notATime[i] = e.what();
        }
    }
    return typed;
}

} // namespace oktu::sound
