// The seam measure of a looped track and the chain search for the smoothest running-track ends.
#include "LoopSeams.h"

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

// The mean square deviation of `count` samples from their mean, from their sum and the sum of
// their squares, at least one step squared so that a silent track does not divide by zero.
double Level(std::uint64_t sum, std::uint64_t squares, std::size_t count) {
    const auto n = static_cast<double>(count);
    const auto s = static_cast<double>(sum);
    return std::max((static_cast<double>(squares) - s * s / n) / n, 1.0);
}

// Running sums of the samples and their squares, so that a track's level costs two look-ups.
class LevelSums {
  public:
    explicit LevelSums(std::span<const std::uint8_t> sound)
        : sum_(sound.size() + 1), squares_(sound.size() + 1) {
        for (std::size_t n = 0; n < sound.size(); ++n) {
            sum_[n + 1] = sum_[n] + sound[n];
            squares_[n + 1] = squares_[n] + std::uint64_t{sound[n]} * sound[n];
        }
    }
    double Of(std::size_t start, std::size_t end) const {
        return Level(sum_[end] - sum_[start], squares_[end] - squares_[start], end - start);
    }

  private:
    std::vector<std::uint64_t> sum_;
    std::vector<std::uint64_t> squares_;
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

// The weighted squared differences of every seam whose start lies in [startLow, startHigh] and
// whose end in [endLow, endHigh], the same integers SeamDifference gives. The sum splits into
// the two sides' weighted energies and their weighted products; the triangular weight is a box
// of W samples summed over W + 1 shifts, so that every weighted sum along one distance between
// start and end costs a few running sums instead of a window's multiplications.
class SeamTable {
  public:
    SeamTable(std::span<const std::uint8_t> sound, std::int64_t startLow, std::int64_t startHigh,
              std::int64_t endLow, std::int64_t endHigh)
        : startLow_(startLow), endLow_(endLow), width_(endHigh - endLow + 1),
          table_(static_cast<std::size_t>((startHigh - startLow + 1) * width_)) {
        const auto size = static_cast<std::int64_t>(sound.size());
        const auto full = [&](std::int64_t a, std::int64_t b) {
            return a >= kWindow && b + kWindow <= size;
        };
        for (std::int64_t a = startLow; a <= startHigh; ++a) {
            for (std::int64_t b = endLow; b <= endHigh; ++b) {
                if (b >= a && !full(a, b)) {
                    At(a, b) = SeamDifference(sound, static_cast<std::size_t>(a),
                                              static_cast<std::size_t>(b))
                                   .weighted;
                }
            }
        }
        // Weighted energies around every start and end that has a full window.
        const std::int64_t low = std::max(std::min(startLow, endLow), kWindow);
        const std::int64_t high = std::min(std::max(startHigh, endHigh), size - kWindow);
        std::vector<std::int64_t> squares;
        std::vector<std::int64_t> energy;
        if (low <= high) {
            squares.resize(static_cast<std::size_t>(high - low + 2 * kWindow));
            for (std::size_t n = 0; n < squares.size(); ++n) {
                const std::int64_t v = sound[static_cast<std::size_t>(low - kWindow) + n];
                squares[n] = v * v;
            }
            energy = Triangular(squares);
        }
        std::vector<std::int64_t> products;
        for (std::int64_t lag = std::max<std::int64_t>(endLow - startHigh, 0);
             lag <= endHigh - startLow; ++lag) {
            const std::int64_t first = std::max({startLow, endLow - lag, kWindow});
            const std::int64_t last = std::min({startHigh, endHigh - lag, size - kWindow - lag});
            if (first > last) {
                continue;
            }
            products.resize(static_cast<std::size_t>(last - first + 2 * kWindow));
            const std::uint8_t* x = sound.data() + (first - kWindow);
            const std::uint8_t* y = x + lag;
            for (std::size_t n = 0; n < products.size(); ++n) {
                products[n] = std::int64_t{x[n]} * std::int64_t{y[n]};
            }
            const std::vector<std::int64_t> cross = Triangular(products);
            for (std::int64_t a = first; a <= last; ++a) {
                const std::int64_t b = a + lag;
                At(a, b) = energy[static_cast<std::size_t>(a - low)] +
                           energy[static_cast<std::size_t>(b - low)] -
                           2 * cross[static_cast<std::size_t>(a - first)];
            }
        }
    }

    std::int64_t Weighted(std::int64_t start, std::int64_t end) const {
        return table_[static_cast<std::size_t>((start - startLow_) * width_ + (end - endLow_))];
    }

  private:
    std::int64_t& At(std::int64_t start, std::int64_t end) {
        return table_[static_cast<std::size_t>((start - startLow_) * width_ + (end - endLow_))];
    }

    // For values v[0..], where v[W] stands at the first seam: the weighted sums of the seams at
    // v[W], v[W + 1], ..., each over v[n - W] to v[n + W - 1].
    static std::vector<std::int64_t> Triangular(const std::vector<std::int64_t>& v) {
        std::vector<std::int64_t> prefix(v.size() + 1, 0);
        for (std::size_t n = 0; n < v.size(); ++n) {
            prefix[n + 1] = prefix[n] + v[n];
        }
        // box[n]: v[n] to v[n + W - 1].
        const std::size_t boxes = v.size() + 1 - kSeamWindow;
        std::vector<std::int64_t> boxPrefix(boxes + 1, 0);
        for (std::size_t n = 0; n < boxes; ++n) {
            boxPrefix[n + 1] = boxPrefix[n] + prefix[n + kSeamWindow] - prefix[n];
        }
        // The seam at v[W + m] sums the boxes starting at m to m + W.
        const std::size_t seams = v.size() + 1 - 2 * kSeamWindow;
        std::vector<std::int64_t> out(seams);
        for (std::size_t m = 0; m < seams; ++m) {
            out[m] = boxPrefix[m + kSeamWindow + 1] - boxPrefix[m];
        }
        return out;
    }

    std::int64_t startLow_;
    std::int64_t endLow_;
    std::int64_t width_;
    std::vector<std::int64_t> table_;
};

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

double Measure(std::int64_t weighted, std::int64_t weights, double level) {
    if (weights == 0) {
        return 0.0;
    }
    return static_cast<double>(weighted) / (static_cast<double>(weights) * 2.0 * level);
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
    std::uint64_t sum = 0;
    std::uint64_t squares = 0;
    for (std::size_t n = start; n < end; ++n) {
        sum += sound[n];
        squares += std::uint64_t{sound[n]} * sound[n];
    }
    const Difference d = SeamDifference(sound, start, end);
    return Measure(d.weighted, d.weights, Level(sum, squares, end - start));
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

SeamProposal ProposeLoopEnds(std::span<const std::uint8_t> sound, const TrackEnds& ends,
                             std::size_t range) {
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

    // Candidate places of the ends of #1 to #17, nearest to the typed place first so that a tie
    // keeps an end where it is. An end beside a track that is left as it is stays.
    const auto size = static_cast<std::int64_t>(sound.size());
    const auto reach = static_cast<std::int64_t>(std::min<std::size_t>(range, sound.size()));
    std::array<std::vector<std::int64_t>, kLast + 1> candidates;
    for (int j = 1; j <= kLast; ++j) {
        const std::int64_t typed = endOf(j);
        const bool fixed = (j >= kFirst && !measured[j]) || (j + 1 <= kLast && !measured[j + 1]);
        candidates[j].push_back(typed);
        if (fixed) {
            continue; // and it may lie anywhere
        }
        // A movable end lies in the sound. The cranking keeps a sample and the stop keeps one,
        // unless they had none.
        std::int64_t low = std::max<std::int64_t>(typed - reach, 0);
        std::int64_t high = std::min(typed + reach, size);
        if (j == 1) {
            low = std::max(low, std::min<std::int64_t>(typed, 1));
        }
        if (const std::int64_t stop = endOf(kLast + 1); j == kLast) {
            high = std::min(high, stop > typed ? stop - 1 : typed);
        }
        for (std::int64_t step = 1; step <= reach; ++step) {
            if (typed - step >= low) {
                candidates[j].push_back(typed - step);
            }
            if (typed + step <= high) {
                candidates[j].push_back(typed + step);
            }
        }
    }

    // A track left as it is has both its ends fixed, so it adds nothing and needs no check.
    // cost[j][c]: the smallest sum of the seams of #2 to #j with the end of #j at candidate c;
    // from[j][c] the candidate of the end of #j-1 that gives it.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    std::array<std::vector<double>, kLast + 1> cost;
    std::array<std::vector<std::size_t>, kLast + 1> from;
    cost[1].assign(candidates[1].size(), 0.0);
    for (int j = kFirst; j <= kLast; ++j) {
        const auto& here = candidates[j];
        const auto& before = candidates[j - 1];
        cost[j].assign(here.size(), kNone);
        from[j].assign(here.size(), 0);
        const auto [beforeLow, beforeHigh] = std::minmax_element(before.begin(), before.end());
        const auto [hereLow, hereHigh] = std::minmax_element(here.begin(), here.end());
        std::optional<SeamTable> table;
        if (measured[j]) {
            table.emplace(sound, *beforeLow, *beforeHigh, *hereLow, *hereHigh);
        }
        for (std::size_t c = 0; c < here.size(); ++c) {
            for (std::size_t p = 0; p < before.size(); ++p) {
                if (cost[j - 1][p] == kNone) {
                    continue;
                }
                const std::int64_t start = before[p];
                const std::int64_t end = here[c];
                double total = cost[j - 1][p];
                if (measured[j]) {
                    if (end - start < kWindow) {
                        continue;
                    }
                    total += Measure(
                        table->Weighted(start, end), WeightsUsed(sound.size(), start, end),
                        levels.Of(static_cast<std::size_t>(start), static_cast<std::size_t>(end)));
                }
                if (total < cost[j][c]) {
                    cost[j][c] = total;
                    from[j][c] = p;
                }
            }
        }
    }
    // The typed ends are always a way through, so the last end has a finite best.
    std::size_t best = 0;
    for (std::size_t c = 1; c < cost[kLast].size(); ++c) {
        if (cost[kLast][c] < cost[kLast][best]) {
            best = c;
        }
    }
    for (int j = kLast; j >= 1; --j) {
        proposal.ends[j - 1] = candidates[j][best];
        if (j > 1) {
            best = from[j][best];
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

} // namespace oktu::sound
