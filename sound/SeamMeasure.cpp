// The loop seam measure: a linear predictor fitted by the autocorrelation method, the jump's
// prediction error split into a head part and a tail part, and the grades.
#include "SeamMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

namespace oktu::sound {

namespace {

constexpr auto kOrder = static_cast<std::int64_t>(kSeamOrder);
constexpr auto kHead = static_cast<std::int64_t>(kSeamHead);
constexpr auto kLocal = static_cast<std::int64_t>(kSeamLocal);

// The error of the sample i after a jump counts kSeamHead - i times: the jump itself most.
constexpr double kWeightSum = static_cast<double>(kSeamHead * (kSeamHead + 1) / 2);
const std::array<float, kSeamHead>& RootWeights() {
    static const auto weights = [] {
        std::array<float, kSeamHead> w{};
        for (std::size_t i = 0; i < kSeamHead; ++i) {
            w[i] = static_cast<float>(std::sqrt(static_cast<double>(kSeamHead - i)));
        }
        return w;
    }();
    return weights;
}

struct Stretch {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// The stretches a model is fitted on: a track's first and last kSeamFitSpan samples, or all of
// it, within the sound.
void AddFitStretches(std::vector<Stretch>& out, std::int64_t size, std::int64_t from,
                     std::int64_t to) {
    from = std::clamp<std::int64_t>(from, 0, size);
    to = std::clamp<std::int64_t>(to, from, size);
    constexpr auto kSpan = static_cast<std::int64_t>(kSeamFitSpan);
    if (to - from <= 2 * kSpan) {
        out.push_back({from, to});
    } else {
        out.push_back({from, from + kSpan});
        out.push_back({to - kSpan, to});
    }
}

SeamModel FitOn(std::span<const std::uint8_t> sound, const std::vector<Stretch>& stretches) {
    SeamModel model;
    double sum = 0.0;
    std::int64_t count = 0;
    for (const Stretch& s : stretches) {
        for (std::int64_t n = s.from; n < s.to; ++n) {
            sum += sound[static_cast<std::size_t>(n)];
        }
        count += s.to - s.from;
    }
    // The 8-bit step's own noise, as if every sample carried it: a silent stretch still has a
    // level, and the normal equations never lose their rank.
    constexpr double kStepNoise = 1.0 / 12.0;
    if (count == 0) {
        model.variance = kStepNoise;
        model.floor = kSeamMasking * model.variance + kStepNoise;
        return model;
    }
    const double mean = sum / static_cast<double>(count);
    model.mean = static_cast<float>(mean);
    std::array<double, kSeamOrder + 1> r{};
    std::vector<double> y;
    for (const Stretch& s : stretches) {
        y.resize(static_cast<std::size_t>(s.to - s.from));
        for (std::size_t n = 0; n < y.size(); ++n) {
            y[n] = sound[static_cast<std::size_t>(s.from) + n] - mean;
        }
        for (std::size_t lag = 0; lag <= kSeamOrder; ++lag) {
            double acc = 0.0;
            for (std::size_t n = lag; n < y.size(); ++n) {
                acc += y[n] * y[n - lag];
            }
            r[lag] += acc;
        }
    }
    const auto n = static_cast<double>(count);
    r[0] += n * kStepNoise;
    model.variance = r[0] / n;

    // Levinson-Durbin: the predictor of order kSeamOrder with the least error on the stretches.
    std::array<double, kSeamOrder + 1> a{};
    std::array<double, kSeamOrder + 1> previous{};
    double error = r[0];
    for (std::size_t i = 1; i <= kSeamOrder; ++i) {
        double acc = r[i];
        for (std::size_t j = 1; j < i; ++j) {
            acc -= a[j] * r[i - j];
        }
        const double k = acc / error;
        previous = a;
        a[i] = k;
        for (std::size_t j = 1; j < i; ++j) {
            a[j] = previous[j] - k * previous[i - j];
        }
        error *= std::max(1.0 - k * k, 1e-12);
    }
    for (std::size_t k = 0; k < kSeamOrder; ++k) {
        model.weights[k] = static_cast<float>(a[k + 1]);
    }

    // The error the predictor makes on the stretches themselves, where it has a whole past.
    double squares = 0.0;
    std::int64_t predicted = 0;
    for (const Stretch& s : stretches) {
        for (std::int64_t m = s.from + kOrder; m < s.to; ++m) {
            double e = sound[static_cast<std::size_t>(m)] - mean;
            for (std::int64_t k = 1; k <= kOrder; ++k) {
                e -= a[static_cast<std::size_t>(k)] *
                     (sound[static_cast<std::size_t>(m - k)] - mean);
            }
            squares += e * e;
            ++predicted;
        }
    }
    model.residual = predicted > 0 ? squares / static_cast<double>(predicted) : error / n;
    model.floor = kSeamMasking * model.variance + kStepNoise;
    return model;
}

} // namespace

CentredSound::CentredSound(std::span<const std::uint8_t> sound, std::int64_t from, std::int64_t to,
                           float mean)
    : origin_(from - kWindowReach) {
    const auto size = static_cast<std::int64_t>(sound.size());
    y_.assign(static_cast<std::size_t>(std::max<std::int64_t>(to - from, 0) + 2 * kWindowReach),
              0.0f);
    for (std::size_t i = 0; i < y_.size(); ++i) {
        const std::int64_t n = origin_ + static_cast<std::int64_t>(i);
        if (n >= 0 && n < size) {
            y_[i] = static_cast<float>(sound[static_cast<std::size_t>(n)]) - mean;
        }
    }
}

namespace {

// The mean squared error the model makes on [from, to) as the sound runs; nullopt when none of
// it lies in the sound.
std::optional<double> NaturalError(const CentredSound& y, std::int64_t size, std::int64_t from,
                                   std::int64_t to, const SeamModel& model) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min(to, size);
    if (from >= to) {
        return std::nullopt;
    }
    double squares = 0.0;
    for (std::int64_t n = from; n < to; ++n) {
        const float* x = y.At(n);
        float e = x[0];
        for (std::size_t k = 1; k <= kSeamOrder; ++k) {
            e -= model.weights[k - 1] * x[-static_cast<std::ptrdiff_t>(k)];
        }
        squares += static_cast<double>(e) * e;
    }
    return squares / static_cast<double>(to - from);
}

} // namespace

SeamModel FitSeamModel(std::span<const std::uint8_t> sound, std::size_t from, std::size_t to) {
    std::vector<Stretch> stretches;
    AddFitStretches(stretches, static_cast<std::int64_t>(sound.size()),
                    static_cast<std::int64_t>(std::min(from, sound.size())),
                    static_cast<std::int64_t>(std::min(to, sound.size())));
    return FitOn(sound, stretches);
}

namespace {

// One side's half of what a jump's error is judged against: the error the model makes there on
// the sound as it runs, and half of the floor below which nothing is heard.
double HalfScale(std::optional<double> natural, const SeamModel& model) {
    return kWeightSum * 0.5 * (natural.value_or(model.residual) + model.floor);
}

} // namespace

SeamPart HeadPart(const CentredSound& y, std::int64_t size, std::int64_t headStart,
                  const SeamModel& model) {
    // The head's own share of the error of its sample i: the sample less what the head's
    // samples before it predict.
    const auto& root = RootWeights();
    const float* x = y.At(headStart);
    SeamPart part;
    for (std::size_t i = 0; i < kSeamHead; ++i) {
        float e = x[i];
        for (std::size_t k = 1; k <= i; ++k) {
            e -= model.weights[k - 1] * x[i - k];
        }
        part.v[i] = root[i] * e;
    }
    // After the head's first kSeamHead samples the loop plays the head as it runs.
    part.scale = HalfScale(
        NaturalError(y, size, headStart + kHead, headStart + kHead + kLocal, model), model);
    return part;
}

SeamPart TailPart(const CentredSound& y, std::int64_t size, std::int64_t tailEnd,
                  const SeamModel& model) {
    // The tail's share: what the tail's samples predict of the head's sample i.
    const auto& root = RootWeights();
    const float* x = y.At(tailEnd);
    SeamPart part;
    for (std::size_t i = 0; i < kSeamHead; ++i) {
        float p = 0.0f;
        for (std::size_t k = i + 1; k <= kSeamOrder; ++k) {
            p += model.weights[k - 1] *
                 x[static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(k)];
        }
        part.v[i] = root[i] * p;
    }
    part.scale = HalfScale(NaturalError(y, size, tailEnd - kLocal, tailEnd, model), model);
    return part;
}

SeamPart HeadPart(std::span<const std::uint8_t> sound, std::int64_t headStart,
                  const SeamModel& model) {
    const CentredSound y(sound, headStart, headStart + 1, model.mean);
    return HeadPart(y, static_cast<std::int64_t>(sound.size()), headStart, model);
}

SeamPart TailPart(std::span<const std::uint8_t> sound, std::int64_t tailEnd,
                  const SeamModel& model) {
    const CentredSound y(sound, tailEnd, tailEnd + 1, model.mean);
    return TailPart(y, static_cast<std::int64_t>(sound.size()), tailEnd, model);
}

double JumpMeasure(std::span<const std::uint8_t> sound, std::int64_t tailEnd,
                   std::int64_t headStart, const SeamModel& model) {
    SeamPart head = HeadPart(sound, headStart, model);
    SeamPart tail = TailPart(sound, tailEnd, model);
    // Head samples past the sound's edges are never played after the jump.
    const auto size = static_cast<std::int64_t>(sound.size());
    double used = 0.0;
    for (std::int64_t i = 0; i < kHead; ++i) {
        if (headStart + i < 0 || headStart + i >= size) {
            head.v[static_cast<std::size_t>(i)] = 0.0f;
            tail.v[static_cast<std::size_t>(i)] = 0.0f;
        } else {
            used += static_cast<double>(kHead - i);
        }
    }
    if (used == 0.0) {
        return 0.0;
    }
    return PartMeasure(head, tail) * (kWeightSum / used);
}

double JumpMeasure(std::span<const std::uint8_t> sound, std::int64_t tailFrom, std::int64_t tailEnd,
                   std::int64_t headStart, std::int64_t headTo) {
    std::vector<Stretch> stretches;
    const auto size = static_cast<std::int64_t>(sound.size());
    AddFitStretches(stretches, size, tailFrom, tailEnd);
    AddFitStretches(stretches, size, headStart, headTo);
    return JumpMeasure(sound, tailEnd, headStart, FitOn(sound, stretches));
}

double SeamMeasure(std::span<const std::uint8_t> sound, std::size_t start, std::size_t end) {
    if (sound.empty() || end > sound.size() || start > end || end - start < kSeamWindow) {
        throw std::invalid_argument("SeamMeasure: the track cannot be measured");
    }
    const SeamModel model = FitSeamModel(sound, start, end);
    return PartMeasure(HeadPart(sound, static_cast<std::int64_t>(start), model),
                       TailPart(sound, static_cast<std::int64_t>(end), model));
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

} // namespace oktu::sound
