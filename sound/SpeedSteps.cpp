// Running tracks made from one recording: the period finder, the resampling at each speed and
// the choice of each loop's cut.
#include "SpeedSteps.h"

#include "FillText.h"
#include "LoopSeams.h"
#include "Resample.h"
#include "SoundConvert.h"
#include "SoundImage.h"
#include "SpeedStepSeam.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace oktu::sound {

namespace {

constexpr double kRate = kModuleRate;
// The coarse search for the period runs on the sound at this rate: an engine's period lies in
// its low notes, and the lags to try stay few.
constexpr double kCoarseRate = 4000;
// The period is looked for in the recording's first seconds.
constexpr double kAnalysedSeconds = 8;
// Below this level (about -80 dBFS) a recording holds no engine.
constexpr double kSilentBelow = 1e-4;
// The normalised difference at the period (0 exact repetition, about 1 for noise) above which no
// period is taken: the waveform then repeats less than it changes.
constexpr double kAperiodicAbove = 0.5;
// Coarse dips kept as candidates: no shallower than this against the deepest, and at most so
// many, the shortest.
constexpr double kCoarseDipFactor = 3;
constexpr double kCoarseDipMargin = 0.3;
constexpr std::size_t kMostDips = 12;
// How far, in samples at the module's rate, a multiple of the period is looked for around where
// the period so far puts it.
constexpr std::size_t kRefineReach = 3;
// A lag counts as the period when it repeats the sound about as well as the best lag does.
constexpr double kNearBestFactor = 1.5;
constexpr double kNearBestMargin = 0.03;
// The loop's start is looked for in this much of the recording played at the track's speed.
constexpr double kSearchSeconds = 2;
// Places compared by the seam measure once the cheap comparison has ranked them.
constexpr std::size_t kCandidates = 8;
// Lengths ranked across the freedom on each side of the whole periods as found.
constexpr std::size_t kLengthSteps = 4;
// The loop's length may differ from whole periods as found by this share, so that it holds
// whole periods of the sound where it is cut (a real engine drifts a little).
constexpr double kLengthFreedom = 0.003;
// Input frames fed beyond what a track needs, more than the resampler's filter reaches.
constexpr std::size_t kResamplerMargin = 8192;
// The level the seams are judged at: the loudest sample of the recording at -1 dBFS.
constexpr double kJudgedPeak = 0.891;

std::string Milliseconds(double seconds) {
    return FixedText(seconds * 1000.0, 1);
}

// The whole input at inRate resampled to outRate, into output (its memory kept from one use to
// the next: fresh pages for every track would cost more than the resampling).
void Resample(std::span<const float> input, double inRate, double outRate,
              std::vector<float>& output) {
    output.clear();
    if (inRate == outRate) {
        output.assign(input.begin(), input.end());
        return;
    }
    Resampler resampler(inRate, outRate);
    resampler.Process(input, output);
    resampler.Flush(output);
}

std::vector<float> Resampled(std::span<const float> input, double inRate, double outRate) {
    std::vector<float> output;
    Resample(input, inRate, outRate, output);
    return output;
}

// Σ (a[i] - b[i])², summed in four parts so that the additions overlap.
double SquaredDifference(const float* a, const float* b, std::size_t n) {
    double sum[4] = {0, 0, 0, 0};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        for (std::size_t k = 0; k < 4; ++k) {
            const double d = static_cast<double>(a[i + k]) - static_cast<double>(b[i + k]);
            sum[k] += d * d;
        }
    }
    for (; i < n; ++i) {
        const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
        sum[0] += d * d;
    }
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

// The difference of the sound from itself `lag` samples later, over the first `window` samples.
double DifferenceAt(std::span<const float> x, std::size_t lag, std::size_t window) {
    return SquaredDifference(x.data(), x.data() + lag, window);
}

// The offset (-0.5 to 0.5) of a minimum from the middle of three equally spaced values.
double ParabolaOffset(double before, double at, double after) {
    const double curve = before - 2 * at + after;
    if (curve <= 0) {
        return 0;
    }
    return std::clamp(0.5 * (before - after) / curve, -0.5, 0.5);
}

// A lag to a fraction of a sample, and the sound's difference from itself there relative to its
// energy: 0 for a sound that repeats exactly, about 1 for noise.
struct Lag {
    double samples = 0;
    double difference = 1;
};

// The lag in [low, high] where the sound differs least from itself, to a fraction of a sample, and
// that difference (the parabola's least value) relative to the energy of the two stretches
// compared; nullopt when the least lies at an edge, so that the true minimum may lie beyond.
std::optional<Lag> LeastDifference(std::span<const float> x, std::size_t low, std::size_t high) {
    if (high >= x.size() || low < 1 || high < low + 2) {
        return std::nullopt;
    }
    const std::size_t window = x.size() - high;
    std::vector<double> d(high - low + 1);
    for (std::size_t lag = low; lag <= high; ++lag) {
        d[lag - low] = DifferenceAt(x, lag, window);
    }
    const auto best = static_cast<std::size_t>(std::ranges::min_element(d) - d.begin());
    if (best == 0 || best + 1 == d.size()) {
        return std::nullopt;
    }
    const double offset = ParabolaOffset(d[best - 1], d[best], d[best + 1]);
    const double least = std::max(0.0, d[best] - 0.25 * (d[best - 1] - d[best + 1]) * offset);
    const std::size_t lag = low + best;
    double energy = 0;
    for (std::size_t i = 0; i < window; ++i) {
        energy += static_cast<double>(x[i]) * x[i] + static_cast<double>(x[i + lag]) * x[i + lag];
    }
    return Lag{static_cast<double>(lag) + offset, energy > 0 ? least / energy : 1.0};
}

// The lags (in samples of the coarse sound y) where the cumulative mean normalised difference
// dips: each a candidate period, shortest first; the deepest dip's depth in deepest.
std::vector<std::size_t> CoarseDips(std::span<const float> y, double& deepest) {
    const auto shortest = static_cast<std::size_t>(std::ceil(kShortestPeriod * kCoarseRate));
    const std::size_t longest =
        std::min(static_cast<std::size_t>(std::floor(kLongestPeriod * kCoarseRate)), y.size() / 3);
    deepest = 1;
    if (longest < 2 * shortest) {
        return {};
    }
    const std::size_t window = y.size() - longest;
    std::vector<double> normalised(longest + 2, 1.0);
    double sum = 0;
    for (std::size_t lag = 1; lag <= longest + 1 && lag + window <= y.size(); ++lag) {
        const double d = DifferenceAt(y, lag, window);
        sum += d;
        normalised[lag] = sum > 0 ? d * static_cast<double>(lag) / sum : 1.0;
    }
    std::vector<std::size_t> dips;
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        if (normalised[lag] <= normalised[lag - 1] && normalised[lag] < normalised[lag + 1]) {
            dips.push_back(lag);
            deepest = std::min(deepest, normalised[lag]);
        }
    }
    // Dips far shallower than the deepest are no period; at the coarse rate a period between two
    // samples dips less than its multiples that fall on a sample, so the bound is wide.
    std::erase_if(dips, [&](std::size_t lag) {
        return normalised[lag] > std::max(kCoarseDipFactor * deepest, deepest + kCoarseDipMargin);
    });
    // The period is the shortest of them; later dips are mostly its multiples.
    dips.resize(std::min(dips.size(), kMostDips));
    return dips;
}

// A place and length to cut a loop at, and how far the sound there differs from itself one loop
// later (the cheap comparison that ranks places before the seam measure judges the best).
struct Cut {
    std::size_t start = 0;
    std::size_t length = 0;
    double difference = 0;
};

// The best few cuts, no two closer than `gap` samples: the cheap comparison's neighbours of a
// good place are good too, and would crowd out other places.
class BestCuts {
  public:
    explicit BestCuts(std::size_t gap) : gap_(gap) {}
    void Offer(const Cut& cut) {
        if (cuts_.size() == kCandidates && cut.difference >= cuts_.back().difference) {
            return;
        }
        for (const Cut& kept : cuts_) {
            if (Near(kept, cut) && kept.difference <= cut.difference) {
                return;
            }
        }
        std::erase_if(cuts_, [&](const Cut& kept) { return Near(kept, cut); });
        cuts_.insert(std::ranges::upper_bound(cuts_, cut.difference, {}, &Cut::difference), cut);
        if (cuts_.size() > kCandidates) {
            cuts_.pop_back();
        }
    }
    const std::vector<Cut>& Cuts() const { return cuts_; }

  private:
    bool Near(const Cut& a, const Cut& b) const {
        return (a.start > b.start ? a.start - b.start : b.start - a.start) < gap_;
    }
    std::size_t gap_;
    std::vector<Cut> cuts_; // best first
};

// How much the sound around `start` differs from the sound `loop` samples later: the mean
// squared difference over a seam window on each side, as far as the stream holds both.
double DifferenceAround(std::span<const float> stream, std::size_t start, std::size_t loop) {
    const std::size_t from = start - std::min(start, kSeamWindow);
    const std::size_t to = std::min(start + kSeamWindow, stream.size() - loop);
    if (to <= from) {
        return std::numeric_limits<double>::infinity();
    }
    return SquaredDifference(stream.data() + from, stream.data() + from + loop, to - from) /
           static_cast<double>(to - from);
}

// Where in the stream a loop of about `length` samples (within `freedom`) loops cleanest. Every
// place is ranked, for a few lengths across the freedom, by how much the sound around it differs
// from the sound one loop later; the best few places then take their best length to the sample,
// and the seam measure judges them.
// prefix is working memory, kept from one track to the next.
Cut CleanestCut(std::span<const float> stream, std::size_t length, std::size_t freedom,
                std::size_t shortest, std::size_t longest, double period, double gain,
                std::vector<double>& prefix) {
    const std::size_t size = stream.size();
    const std::size_t low = std::max({length - std::min(length, freedom), shortest, kSeamWindow});
    const std::size_t high = std::min({length + freedom, longest, size});
    const std::size_t gap = std::max<std::size_t>(1, static_cast<std::size_t>(period / 2));
    const std::size_t stride = std::max<std::size_t>(1, freedom / kLengthSteps);
    BestCuts best(gap);
    for (std::size_t loop = low + (high - low) % stride / 2; loop <= high; loop += stride) {
        // prefix[j]: the squared differences x[i] - x[i + loop] for i < j.
        const std::size_t pairs = size - loop;
        prefix.resize(pairs + 1);
        prefix[0] = 0;
        for (std::size_t i = 0; i < pairs; ++i) {
            const double d = static_cast<double>(stream[i]) - static_cast<double>(stream[i + loop]);
            prefix[i + 1] = prefix[i] + d * d;
        }
        // Only the best place of each stretch of `gap` starts is offered: its neighbours would
        // be crowded out anyway.
        Cut stretch{0, loop, std::numeric_limits<double>::infinity()};
        for (std::size_t start = 0; start + loop <= size; ++start) {
            const std::size_t from = start - std::min(start, kSeamWindow);
            const std::size_t to = std::min(start + kSeamWindow, pairs);
            if (to > from) {
                const double difference =
                    (prefix[to] - prefix[from]) / static_cast<double>(to - from);
                if (difference < stretch.difference) {
                    stretch = {start, loop, difference};
                }
            }
            if ((start + 1) % gap == 0 || start + loop == size) {
                if (stretch.difference < std::numeric_limits<double>::infinity()) {
                    best.Offer(stretch);
                }
                stretch.difference = std::numeric_limits<double>::infinity();
            }
        }
    }
    Cut chosen{0, std::clamp(length, low, high), std::numeric_limits<double>::infinity()};
    for (Cut cut : best.Cuts()) {
        // The length to the sample between the lengths ranked.
        const std::size_t first = std::max(low, cut.length - std::min(cut.length, stride - 1));
        const std::size_t last = std::min({high, cut.length + stride - 1, size - cut.start});
        for (std::size_t loop = first; loop <= last; ++loop) {
            if (const double d = DifferenceAround(stream, cut.start, loop); d < cut.difference) {
                cut.length = loop;
                cut.difference = d;
            }
        }
        const double seam = StreamLoopSeam(stream, cut.start, cut.start + cut.length, gain);
        if (seam < chosen.difference) {
            chosen = {cut.start, cut.length, seam};
        }
    }
    return chosen;
}

} // namespace

PeriodSearch FindPeriod(std::span<const float> samples, double rate) {
    PeriodSearch search;
    const std::span<const float> analysed =
        samples.first(std::min(samples.size(), static_cast<std::size_t>(kAnalysedSeconds * rate)));
    if (static_cast<double>(analysed.size()) < kShortestRecording * rate) {
        search.status = PeriodStatus::TooShort;
        return search;
    }
    double mean = 0;
    for (const float x : analysed) {
        mean += x;
    }
    mean /= static_cast<double>(analysed.size());
    double variance = 0;
    for (const float x : analysed) {
        variance += (x - mean) * (x - mean);
    }
    variance /= static_cast<double>(analysed.size());
    if (std::sqrt(variance) < kSilentBelow) {
        search.status = PeriodStatus::Silent;
        return search;
    }

    double deepest = 1;
    const std::vector<std::size_t> dips =
        CoarseDips(Resampled(analysed, rate, kCoarseRate), deepest);
    search.aperiodicity = deepest;
    if (dips.empty()) {
        return search;
    }
    // Each dip judged at the module's rate, where a lag between two coarse samples is no longer
    // blurred: the shortest that repeats the sound about as well as the best is the period, so
    // that an engine's firing period wins over its multiples.
    std::vector<float> fine = Resampled(analysed, rate, kRate);
    // Without its offset from zero, which would count as sound that repeats.
    const auto offset = static_cast<float>(std::accumulate(fine.begin(), fine.end(), 0.0) /
                                           static_cast<double>(fine.size()));
    for (float& x : fine) {
        x -= offset;
    }
    const double scale = kRate / kCoarseRate;
    const auto reach = static_cast<std::size_t>(std::ceil(scale)) + 1;
    std::vector<Lag> lags;
    for (const std::size_t dip : dips) {
        const auto around =
            static_cast<std::size_t>(std::llround(static_cast<double>(dip) * scale));
        if (const auto lag =
                LeastDifference(fine, around - std::min(around - 1, reach), around + reach)) {
            lags.push_back(*lag);
        }
    }
    if (lags.empty()) {
        return search;
    }
    const double best = std::ranges::min(lags, {}, &Lag::difference).difference;
    search.aperiodicity = best;
    if (best > kAperiodicAbove) {
        return search;
    }
    const double enough = std::max(kNearBestFactor * best, best + kNearBestMargin);
    double period = std::ranges::find_if(lags, [&](const Lag& lag) {
                        return lag.difference <= enough;
                    })->samples;
    // Refined over twice as many periods at each step, up to half the sound: a fraction of a
    // sample becomes a far smaller share of the period. A drifting engine stops the doubling where
    // its multiples no longer line up.
    for (double many = 2; many * period <= 0.5 * static_cast<double>(fine.size()); many *= 2) {
        const auto centre = static_cast<std::size_t>(std::llround(many * period));
        const auto lag = LeastDifference(fine, centre - kRefineReach, centre + kRefineReach);
        if (!lag) {
            break;
        }
        period = lag->samples / many;
    }
    search.status = PeriodStatus::Found;
    search.seconds = period / kRate;
    return search;
}

SpeedSteps MakeSpeedSteps(std::span<const float> recording, double rate, const SpeedRange& range,
                          bool trim) {
    SpeedSteps steps;
    steps.seconds = static_cast<double>(recording.size()) / rate;
    const auto refuse = [&steps](std::optional<std::size_t> slot, std::string reason) {
        steps.tracks.clear();
        steps.refusal = SpeedStepsRefusal{slot, std::move(reason)};
        return steps;
    };
    if (const auto problem = SpeedRangeProblem(range)) {
        return refuse(std::nullopt, *problem);
    }
    steps.period = FindPeriod(recording, rate);
    switch (steps.period.status) {
    case PeriodStatus::Found:
        break;
    case PeriodStatus::Silent:
        return refuse(std::nullopt, TranslatedPattern(text::kRecordingSilent));
    case PeriodStatus::TooShort:
        return refuse(std::nullopt,
                      FillText(text::kRecordingTooShort,
                               {Milliseconds(steps.seconds), Milliseconds(kShortestRecording)}));
    case PeriodStatus::NoPeriod:
        return refuse(std::nullopt, FillText(text::kNoPeriod, {Milliseconds(kShortestPeriod),
                                                               Milliseconds(kLongestPeriod)}));
    }

    double peak = 0;
    for (const float x : recording) {
        peak = std::max(peak, static_cast<double>(std::fabs(x)));
    }
    const double gain = kJudgedPeak / peak;
    const SeamLimits limits = CheckedSeamLimits();
    const auto shortest = static_cast<std::size_t>(limits.shortest);
    const auto longest = static_cast<std::size_t>(limits.longest);
    std::vector<float> stream;
    std::vector<double> prefix;
    for (std::size_t slot = range.first; slot <= range.last; ++slot) {
        SpeedStep step;
        step.speed = SpeedOfSlot(range, slot);
        step.period = steps.period.seconds / step.speed;
        const double period = step.period * kRate; // samples
        // The whole periods nearest the length asked that a build's checks allow.
        const double fewest = std::ceil(static_cast<double>(shortest) / period);
        const double most = std::floor(static_cast<double>(longest) / period);
        if (fewest > most) {
            return refuse(slot, FillText(text::kPeriodTooLong,
                                         {FixedText(step.speed, 3), Milliseconds(step.period),
                                          FixedText(kShortestRangeSeconds, 1),
                                          FixedText(kLongestRangeSeconds, 1)}));
        }
        const double periods = std::clamp(std::round(range.seconds * kRate / period), fewest, most);
        step.periods = static_cast<std::size_t>(periods);
        const auto length =
            std::clamp(static_cast<std::size_t>(std::llround(periods * period)), shortest, longest);
        const std::size_t freedom =
            trim ? std::clamp(static_cast<std::size_t>(
                                  std::ceil(kLengthFreedom * static_cast<double>(length))),
                              std::size_t{2},
                              std::max<std::size_t>(2, static_cast<std::size_t>(period / 2)))
                 : 0;

        // The recording played at the speed: as much as the loop and the search need.
        const double inputRate = rate * step.speed;
        const double needed = static_cast<double>(length) / kRate * step.speed; // recording s
        if (needed > steps.seconds) {
            return refuse(slot, FillText(text::kNeedsMoreSound,
                                         {FixedText(step.speed, 3), FixedText(needed, 2),
                                          FixedText(steps.seconds, 2)}));
        }
        // A margin beyond what is wanted keeps the resampler's end, where the input stops, out
        // of the stream.
        const auto wanted = static_cast<std::size_t>(length + freedom + 2 * kSeamWindow) +
                            (trim ? static_cast<std::size_t>(kSearchSeconds * kRate) : 0);
        const auto frames = std::min(
            recording.size(),
            static_cast<std::size_t>(std::ceil(static_cast<double>(wanted) * inputRate / kRate)) +
                kResamplerMargin);
        Resample(recording.first(frames), inputRate, kRate, stream);
        if (frames < recording.size()) {
            stream.resize(std::min(stream.size(), wanted));
        }
        if (stream.size() < length) {
            return refuse(slot, FillText(text::kNeedsMoreSound,
                                         {FixedText(step.speed, 3), FixedText(needed, 2),
                                          FixedText(steps.seconds, 2)}));
        }
        const Cut cut =
            trim ? CleanestCut(stream, length, freedom, shortest, longest, period, gain, prefix)
                 : Cut{0, length, 0};
        step.start = cut.start;
        step.seam = StreamLoopSeam(stream, cut.start, cut.start + cut.length, gain);
        MadeTrack& track = steps.tracks.emplace_back();
        track.slot = slot;
        track.levels.assign(stream.begin() + static_cast<long>(cut.start),
                            stream.begin() + static_cast<long>(cut.start + cut.length));
        track.step = step;
    }
    return steps;
}

SpeedSteps MakeSpeedSteps(SoundSource& source, const SpeedRange& range, bool trim) {
    const SourceFormat& format = source.Format();
    if (SpeedRangeProblem(range)) {
        return MakeSpeedSteps({}, format.rate, range, trim); // refused before any reading
    }
    // No track needs more of the recording than its speed times its longest length and the
    // stretch its cut is looked for in: a long recording is read no further.
    const double seconds = std::clamp(range.to * (kLongestRangeSeconds + kSearchSeconds) + 1,
                                      kAnalysedSeconds, kLongestRecording);
    const auto most = static_cast<std::size_t>(seconds * format.rate);
    std::vector<float> recording;
    std::vector<float> block(4096);
    while (recording.size() < most) {
        const std::size_t n = source.ReadMono(block);
        if (n == 0) {
            break;
        }
        recording.insert(recording.end(), block.begin(),
                         block.begin() + static_cast<long>(std::min(n, most - recording.size())));
    }
    SpeedSteps steps = MakeSpeedSteps(recording, format.rate, range, trim);
    steps.format = format;
    return steps;
}

std::string SpeedStepDetail(const SpeedStep& step) {
    return FillText(text::kStepDetail,
                    {FixedText(step.speed, 3), std::to_string(step.periods),
                     Milliseconds(step.period), FixedText(1.0 / step.period, 1),
                     TranslatedPattern(GradeName(GradeSeam(step.seam))), FixedText(step.seam, 3)});
}

} // namespace oktu::sound
