// The seam measure of a looped track and the chain search for the smoothest running-track ends.
#include "LoopSeams.h"

#include "SoundImage.h"
#include "TimeText.h"
#include "TrackSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <vector>

namespace oktu::sound {

namespace {

constexpr double kSamplesPerSecond = 15625.0;
constexpr auto kWindow = static_cast<std::int64_t>(kSeamWindow);

// `pattern` with %1, %2, ... replaced by args in order.
std::string Fill(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < args.size()) {
                out += *(args.begin() + index);
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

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

// Weight of the pair i samples from the seam (i < 0 before it): W next to the seam, 1 at the
// window's far edge, so that the jump itself counts most and the context less.
constexpr std::int64_t Weight(std::int64_t i) {
    return i >= 0 ? kWindow - i : kWindow + i + 1;
}

// A track's level, the mean square deviation of its samples from their mean, at least one step
// squared so that a silent track does not divide by zero, kept as count² times it: whole
// numbers, exact, so that a measure costs one division.
struct Level {
    std::int64_t scaled = 1; // count × squares − sum², at least count²
    std::int64_t count = 1;
};

// Signed, as signed 64-bit numbers convert to double in one instruction; a track of a million
// samples keeps count × squares below 2^63.
Level LevelOf(std::int64_t sum, std::int64_t squares, std::int64_t count) {
    return {std::max(count * squares - sum * sum, count * count), count};
}

// Running sums of the samples and their squares, so that a track's level costs two look-ups.
class LevelSums {
  public:
    explicit LevelSums(std::span<const std::uint8_t> sound)
        : sum_(sound.size() + 1), squares_(sound.size() + 1) {
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sum_[n + 1] = sum_[n] + sound[n];
            squares_[n + 1] = squares_[n] + std::int64_t{sound[n]} * sound[n];
        }
    }
    Level Of(std::size_t start, std::size_t end) const {
        return LevelOf(sum_[end] - sum_[start], squares_[end] - squares_[start],
                       static_cast<std::int64_t>(end - start));
    }

  private:
    std::vector<std::int64_t> sum_;
    std::vector<std::int64_t> squares_;
};

// The weighted sum of squared differences across the seam and the sum of the weights used.
struct Difference {
    std::int64_t weighted = 0;
    std::int64_t weights = 0;
};

Difference SeamDifference(std::span<const std::uint8_t> sound, std::size_t start, std::size_t end) {
    const auto size = static_cast<std::int64_t>(sound.size());
    const auto a = static_cast<std::int64_t>(start);
    const auto b = static_cast<std::int64_t>(end);
    const std::int64_t from = std::max(-kWindow, -a);
    const std::int64_t to = std::min(kWindow, size - b);
    Difference d;
    if (from == -kWindow && to == kWindow) {
        // The common case, kept free of bounds so that the compiler vectorises it.
        const std::uint8_t* x = sound.data() + b - kWindow;
        const std::uint8_t* y = sound.data() + a - kWindow;
        std::int32_t sum = 0;
        for (std::int32_t i = 0; i < 2 * static_cast<std::int32_t>(kWindow); ++i) {
            const std::int32_t diff = std::int32_t{x[i]} - std::int32_t{y[i]};
            const std::int32_t w = i < static_cast<std::int32_t>(kWindow)
                                       ? i + 1
                                       : 2 * static_cast<std::int32_t>(kWindow) - i;
            sum += w * diff * diff;
        }
        d.weighted = sum;
        d.weights = kWindow * (kWindow + 1);
        return d;
    }
    for (std::int64_t i = from; i < to; ++i) {
        const std::int64_t diff = std::int64_t{sound[static_cast<std::size_t>(b + i)]} -
                                  std::int64_t{sound[static_cast<std::size_t>(a + i)]};
        d.weighted += Weight(i) * diff * diff;
        d.weights += Weight(i);
    }
    return d;
}

// For values v[0..], where v[W] stands at the first seam: the weighted sums of the seams at
// v[W], v[W + 1], ..., each over v[n - W] to v[n + W - 1]. The triangular weight is a box of W
// samples summed over W + 1 shifts, so each sum costs a few running sums.
void Triangular(const std::vector<std::int64_t>& v, std::vector<std::int64_t>& prefix,
                std::vector<std::int64_t>& boxPrefix, std::vector<std::int64_t>& out) {
    prefix.assign(v.size() + 1, 0);
    for (std::size_t n = 0; n < v.size(); ++n) {
        prefix[n + 1] = prefix[n] + v[n];
    }
    // box[n]: v[n] to v[n + W - 1].
    const std::size_t boxes = v.size() + 1 - kSeamWindow;
    boxPrefix.assign(boxes + 1, 0);
    for (std::size_t n = 0; n < boxes; ++n) {
        boxPrefix[n + 1] = boxPrefix[n] + prefix[n + kSeamWindow] - prefix[n];
    }
    // The seam at v[W + m] sums the boxes starting at m to m + W.
    const std::size_t seams = v.size() + 1 - 2 * kSeamWindow;
    out.resize(seams);
    for (std::size_t m = 0; m < seams; ++m) {
        out[m] = boxPrefix[m + kSeamWindow + 1] - boxPrefix[m];
    }
}

// Calls visit(start, end, weighted) for every seam with its start in [startLow, startHigh], its
// end in [endLow, endHigh] and at least a window between them, weighted being what
// SeamDifference gives. The sum splits into the two sides' weighted energies and their weighted
// products; seams are taken distance by distance between start and end, so that the products
// of one distance are summed with running sums, and the visitor sees the starts in order.
template <typename Visit>
void SweepSeams(std::span<const std::uint8_t> sound, std::int64_t startLow, std::int64_t startHigh,
                std::int64_t endLow, std::int64_t endHigh, Visit&& visit) {
    const auto size = static_cast<std::int64_t>(sound.size());
    // Seams whose window reaches past the sound's edges, one by one.
    const auto full = [&](std::int64_t a, std::int64_t b) {
        return a >= kWindow && b + kWindow <= size;
    };
    if (startLow < kWindow || endHigh + kWindow > size) {
        for (std::int64_t b = endLow; b <= endHigh; ++b) {
            for (std::int64_t a = startLow; a <= std::min(startHigh, b - kWindow); ++a) {
                if (!full(a, b)) {
                    visit(a, b,
                          SeamDifference(sound, static_cast<std::size_t>(a),
                                         static_cast<std::size_t>(b))
                              .weighted);
                }
            }
        }
    }
    // Weighted energies around every start and end that has a full window.
    const std::int64_t low = std::max(std::min(startLow, endLow), kWindow);
    const std::int64_t high = std::min(std::max(startHigh, endHigh), size - kWindow);
    if (low > high) {
        return;
    }
    std::vector<std::int64_t> values(static_cast<std::size_t>(high - low + 2 * kWindow));
    for (std::size_t n = 0; n < values.size(); ++n) {
        const std::int64_t v = sound[static_cast<std::size_t>(low - kWindow) + n];
        values[n] = v * v;
    }
    std::vector<std::int64_t> prefix;
    std::vector<std::int64_t> boxPrefix;
    std::vector<std::int64_t> energy;
    Triangular(values, prefix, boxPrefix, energy);
    std::vector<std::int64_t> cross;
    for (std::int64_t lag = std::max(endLow - startHigh, kWindow); lag <= endHigh - startLow;
         ++lag) {
        const std::int64_t first = std::max({startLow, endLow - lag, kWindow});
        const std::int64_t last = std::min({startHigh, endHigh - lag, size - kWindow - lag});
        if (first > last) {
            continue;
        }
        values.resize(static_cast<std::size_t>(last - first + 2 * kWindow));
        const std::uint8_t* x = sound.data() + (first - kWindow);
        const std::uint8_t* y = x + lag;
        for (std::size_t n = 0; n < values.size(); ++n) {
            values[n] = std::int64_t{x[n]} * std::int64_t{y[n]};
        }
        Triangular(values, prefix, boxPrefix, cross);
        for (std::int64_t a = first; a <= last; ++a) {
            const std::int64_t b = a + lag;
            visit(a, b,
                  energy[static_cast<std::size_t>(a - low)] +
                      energy[static_cast<std::size_t>(b - low)] -
                      2 * cross[static_cast<std::size_t>(a - first)]);
        }
    }
}

// The sum of the weights of the pairs that lie inside the sound.
std::int64_t WeightsUsed(std::size_t soundSize, std::int64_t start, std::int64_t end) {
    const std::int64_t from = std::max(-kWindow, -start);
    const std::int64_t to = std::min(kWindow, static_cast<std::int64_t>(soundSize) - end);
    if (from == -kWindow && to == kWindow) {
        return kWindow * (kWindow + 1);
    }
    std::int64_t weights = 0;
    for (std::int64_t i = from; i < to; ++i) {
        weights += Weight(i);
    }
    return weights;
}

double Measure(std::int64_t weighted, std::int64_t weights, Level level) {
    if (weights == 0) {
        return 0.0;
    }
    const auto n = static_cast<double>(level.count);
    return static_cast<double>(weighted) * (n * n) /
           (2.0 * static_cast<double>(weights) * static_cast<double>(level.scaled));
}

bool Measurable(std::size_t soundSize, std::int64_t start, std::int64_t end) {
    return soundSize > 0 && start >= 0 && end <= static_cast<std::int64_t>(soundSize) &&
           end - start >= kWindow;
}

} // namespace

std::optional<std::string> SeamProblem(std::span<const std::uint8_t> sound, int track,
                                       std::int64_t start, std::int64_t end) {
    if (sound.empty()) {
        return Fill(text::kSeamEmptySound, {std::to_string(track)});
    }
    const auto size = static_cast<std::int64_t>(sound.size());
    if (start < 0 || end < 0 || start > size || end > size) {
        return Fill(text::kSeamOutsideSound,
                    {std::to_string(track), Seconds(start), Seconds(end), Seconds(size)});
    }
    if (end - start < kWindow) {
        return Fill(text::kSeamTooShort,
                    {std::to_string(track), Milliseconds(end - start), Milliseconds(kWindow)});
    }
    return std::nullopt;
}

double SeamMeasure(std::span<const std::uint8_t> sound, std::size_t start, std::size_t end) {
    if (end < start || !Measurable(sound.size(), static_cast<std::int64_t>(start),
                                   static_cast<std::int64_t>(end))) {
        throw std::invalid_argument("SeamMeasure: the track cannot be measured");
    }
    std::int64_t sum = 0;
    std::int64_t squares = 0;
    for (std::size_t n = start; n < end; ++n) {
        sum += sound[n];
        squares += std::int64_t{sound[n]} * sound[n];
    }
    const Difference d = SeamDifference(sound, start, end);
    return Measure(d.weighted, d.weights,
                   LevelOf(sum, squares, static_cast<std::int64_t>(end - start)));
}

SeamGrade GradeSeam(double measure) {
    if (measure < kSeamGoodBelow) {
        return SeamGrade::Good;
    }
    if (measure < kSeamAudibleBelow) {
        return SeamGrade::Audible;
    }
    return SeamGrade::Bad;
}

std::string_view GradeName(SeamGrade grade) {
    switch (grade) {
    case SeamGrade::Good:
        return text::kGradeGood;
    case SeamGrade::Audible:
        return text::kGradeAudible;
    case SeamGrade::Bad:
        break;
    }
    return text::kGradeBad;
}

SeamLimits CheckedSeamLimits() {
    constexpr auto kHalfSecond = static_cast<std::int64_t>(oktu::kModuleRate / 2) + 1; // 7,813
    constexpr auto kSixSeconds = static_cast<std::int64_t>(oktu::kModuleRate * 6) - 1; // 93,749
    SeamLimits limits;
    limits.shortest = kHalfSecond;
    limits.longest = kSixSeconds;
    limits.firstEnd = kHalfSecond;
    limits.shortestStop = kHalfSecond;
    limits.longestStop = kSixSeconds;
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

SeamProposal ProposeLoopEnds(std::span<const std::uint8_t> sound, const TrackEnds& ends,
                             std::size_t range, const SeamLimits& limits) {
    // Ends are numbered as tracks: ends[k - 1] is the end of #k; #k runs from the end of #k-1.
    constexpr int kFirst = 2;
    constexpr int kLast = 17;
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
    const LevelSums levels(sound);
    const auto measureOf = [&](std::int64_t start, std::int64_t end) {
        const auto a = static_cast<std::size_t>(start);
        const auto b = static_cast<std::size_t>(end);
        const Difference d = SeamDifference(sound, a, b);
        return Measure(d.weighted, d.weights, levels.Of(a, b));
    };

    // The places each of the ends of #1 to #17 may take: [low, high] around the typed place. An
    // end beside a track that is left as it is stays where it is, which may be anywhere.
    const auto size = static_cast<std::int64_t>(sound.size());
    const auto reach = static_cast<std::int64_t>(std::min<std::size_t>(range, sound.size()));
    std::array<std::int64_t, kLast + 1> low{};
    std::array<std::int64_t, kLast + 1> high{};
    for (int j = 1; j <= kLast; ++j) {
        const std::int64_t typed = endOf(j);
        low[j] = high[j] = typed;
        const bool fixed = (j >= kFirst && !measured[j]) || (j + 1 <= kLast && !measured[j + 1]) ||
                           limits.fixedEnds[j - 1];
        if (fixed) {
            continue;
        }
        // A movable end lies in the sound. The cranking keeps a sample and the stop keeps one,
        // unless they had none.
        low[j] = std::max<std::int64_t>(typed - reach, 0);
        high[j] = std::min(typed + reach, size);
        if (j == 1) {
            low[j] = std::max(low[j], std::min(typed, limits.firstEnd));
        }
        if (const std::int64_t stop = endOf(kLast + 1); j == kLast) {
            if (stop > typed) {
                const std::int64_t length = stop - typed;
                high[j] = std::min(high[j], stop - std::min(limits.shortestStop, length));
                low[j] = std::max(low[j], stop - std::max(limits.longestStop, length));
            } else {
                high[j] = std::min(high[j], typed);
            }
        }
    }
    // Of two places with the same sum the one nearer the typed place wins, the earlier of two
    // as near, so that a tie never moves an end.
    const auto rank = [&](int j, std::int64_t place) {
        const std::int64_t off = place - endOf(j);
        return 2 * (off < 0 ? -off : off) + (off > 0 ? 1 : 0);
    };

    // cost[j][i]: the smallest sum of the seams of #2 to #j with the end of #j at low[j] + i;
    // from[j][i] the place of the end of #j-1 that gives it. A track left as it is has both its
    // ends fixed, so it adds nothing and needs no check.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    std::array<std::vector<double>, kLast + 1> cost;
    std::array<std::vector<std::int64_t>, kLast + 1> from;
    cost[1].assign(static_cast<std::size_t>(high[1] - low[1] + 1), 0.0);
    for (int j = kFirst; j <= kLast; ++j) {
        auto& here = cost[j];
        const auto& before = cost[j - 1];
        here.assign(static_cast<std::size_t>(high[j] - low[j] + 1), kNone);
        from[j].assign(here.size(), 0);
        if (!measured[j]) {
            here[0] = before[0];
            from[j][0] = low[j - 1];
            continue;
        }
        // Inlined: it runs once for every pair of places.
        const std::int64_t typedLength = endOf(j) - endOf(j - 1);
        const std::int64_t shortest = std::max(std::min(limits.shortest, typedLength), kWindow);
        const std::int64_t longest = std::max(limits.longest, typedLength);
        const double weight = limits.seamWeights[static_cast<std::size_t>(j - kFirst)];
        const auto take = [&](std::int64_t start, std::int64_t end, std::int64_t weighted)
            __attribute__((always_inline)) {
            if (end - start < shortest || end - start > longest) {
                return;
            }
            const double previous = before[static_cast<std::size_t>(start - low[j - 1])];
            if (previous == kNone) {
                return;
            }
            const double total =
                previous + weight * Measure(weighted, WeightsUsed(sound.size(), start, end),
                                            levels.Of(static_cast<std::size_t>(start),
                                                      static_cast<std::size_t>(end)));
            const auto i = static_cast<std::size_t>(end - low[j]);
            if (total < here[i] ||
                (total == here[i] && rank(j - 1, start) < rank(j - 1, from[j][i]))) {
                here[i] = total;
                from[j][i] = start;
            }
        };
        SweepSeams(sound, low[j - 1], high[j - 1], low[j], high[j], take);
    }
    // The typed ends are always a way through, so the last end has a finite best.
    std::int64_t best = low[kLast];
    for (std::int64_t place = low[kLast]; place <= high[kLast]; ++place) {
        const double c = cost[kLast][static_cast<std::size_t>(place - low[kLast])];
        const double b = cost[kLast][static_cast<std::size_t>(best - low[kLast])];
        if (c < b || (c == b && rank(kLast, place) < rank(kLast, best))) {
            best = place;
        }
    }
    // Should no way be found after all, the ends stay as typed rather than follow no way.
    if (cost[kLast][static_cast<std::size_t>(best - low[kLast])] != kNone) {
        for (int j = kLast; j >= 1; --j) {
            proposal.ends[j - 1] = best;
            if (j > 1) {
                best = from[j][static_cast<std::size_t>(best - low[j])];
            }
        }
    }
    for (int k = kFirst; k <= kLast; ++k) {
        SeamResult& r = proposal.tracks[k - kFirst];
        r.proposedEnd = proposal.ends[k - 1];
        if (measured[k]) {
            r.measure = measureOf(endOf(k - 1), endOf(k));
            r.proposedMeasure = measureOf(proposal.ends[k - 2], proposal.ends[k - 1]);
        }
    }
    return proposal;
}

TypedEnds EndsOfTexts(std::span<const std::string, 18> texts) {
    TypedEnds typed;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        try {
            typed.ends[i] = SampleOfTime(TextToFloat(texts[i]));
        } catch (const ConversionError& e) {
            typed.ends[i] = std::numeric_limits<std::int64_t>::min();
            typed.notATime[i] = e.what();
        }
    }
    return typed;
}

} // namespace oktu::sound
