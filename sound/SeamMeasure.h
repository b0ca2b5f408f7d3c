// The loop seam measure: how well a linear predictor fitted on a track foretells the samples
// after a jump from the samples before it, against the track's own prediction error; its grades.
#pragma once

#include "Translatable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace oktu::sound {

namespace text {
// The three grades as the tools print them.
inline constexpr std::string_view kGradeGood = QT_TRANSLATE_NOOP("oktu", "good");
inline constexpr std::string_view kGradeAudible = QT_TRANSLATE_NOOP("oktu", "audible");
inline constexpr std::string_view kGradeBad = QT_TRANSLATE_NOOP("oktu", "bad");
} // namespace text

// Samples a prediction looks back (1.024 ms), and samples after a jump whose prediction still
// reaches before it: after those the sound predicts itself as anywhere else.
inline constexpr std::size_t kSeamOrder = 16;
inline constexpr std::size_t kSeamHead = 16;
// The shortest track measured: a whole prediction's worth of tail and a whole head, 2.048 ms.
inline constexpr std::size_t kSeamWindow = kSeamOrder + kSeamHead;
// Samples on each side of a jump whose own prediction error the jump's is judged against.
inline constexpr std::size_t kSeamLocal = 16;
// The predictor is fitted on at most this much of a track at each end (262 ms): the sound that
// the seam joins, in bounded time however long the track.
inline constexpr std::size_t kSeamFitSpan = 4096;
// How much of the track's own level masks a jump even where the track is perfectly predictable
// (a pure tone): the error is judged against the track's prediction error plus this share of its
// variance plus the 8-bit step's own noise.
inline constexpr double kSeamMasking = 0.002;
// Grade bands: below kSeamGoodBelow good (not heard), below kSeamAudibleBelow audible, else bad.
// A seam that continues the sound as it goes on by itself measures about 1 on noise and near 0
// on a tone.
inline constexpr double kSeamGoodBelow = 3.0;
inline constexpr double kSeamAudibleBelow = 10.0;

// The predictor of one stretch of sound and the scale of its measure.
struct SeamModel {
    std::array<float, kSeamOrder> weights{}; // weights[k - 1] multiplies the sample k before
    float mean = 128.0f;                     // what the prediction works around
    double residual = 0.0;                   // the mean squared prediction error on the stretch
    double variance = 0.0;                   // the stretch's variance, the 8-bit step's included
    double floor = 0.0; // the error below which nothing is heard, masked by the level
};

// The predictor of sound[from, to): fitted on its first and last kSeamFitSpan samples (all of it
// when shorter). An empty stretch gives a model that predicts silence.
SeamModel FitSeamModel(std::span<const std::uint8_t> sound, std::size_t from, std::size_t to);

// The jump's error splits into what the head alone gives and what the tail alone gives, each
// weighted already (heaviest next to the jump): the measure of a pair is the model's scale times
// the squared distance of the two parts. Samples beyond the sound count as the model's mean.
struct alignas(16) SeamPart {
    std::array<float, kSeamHead> v{};
    double scale = 0.0; // this side's half of what the distance is divided by
};
SeamPart HeadPart(std::span<const std::uint8_t> sound, std::int64_t headStart,
                  const SeamModel& model);
SeamPart TailPart(std::span<const std::uint8_t> sound, std::int64_t tailEnd,
                  const SeamModel& model);

// The sound less a model's mean over [from, to) and a part's reach around it, 0 outside the sound:
// the parts of many places read it once.
class CentredSound {
  public:
    // A part reads this far before and after its place.
    static constexpr std::int64_t kWindowReach = 2 * static_cast<std::int64_t>(kSeamWindow);
    CentredSound(std::span<const std::uint8_t> sound, std::int64_t from, std::int64_t to,
                 float mean);
    const float* At(std::int64_t n) const { return y_.data() + (n - origin_); }

  private:
    std::int64_t origin_;
    std::vector<float> y_;
};
// The same parts read from a CentredSound made with the model's mean (size: the sound's), bit for
// bit.
SeamPart HeadPart(const CentredSound& y, std::int64_t size, std::int64_t headStart,
                  const SeamModel& model);
SeamPart TailPart(const CentredSound& y, std::int64_t size, std::int64_t tailEnd,
                  const SeamModel& model);

// The squared distance of two parts: four lanes summed in a fixed order, so the same pair gives
// the same bits wherever it is measured, and the lanes stay in vector registers.
inline float PartDistance(const SeamPart& head, const SeamPart& tail) {
    using Lanes = float __attribute__((vector_size(16)));
    Lanes sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t q = 0; q < kSeamHead; q += 4) {
        Lanes h;
        Lanes t;
        std::memcpy(&h, head.v.data() + q, sizeof h);
        std::memcpy(&t, tail.v.data() + q, sizeof t);
        const Lanes d = h - t;
        sum += d * d;
    }
    return (sum[0] + sum[1]) + (sum[2] + sum[3]);
}

// The measure of a jump from its parts: their distance against the error the model makes on the
// sound as it runs just before the jump (the tail's last kSeamLocal samples) and just after the
// head's first kSeamHead samples (its next kSeamLocal), so that a jump inside a loud burst is
// judged against that burst, and a jump in a quiet moment against the quiet.
inline double PartMeasure(const SeamPart& head, const SeamPart& tail) {
    return static_cast<double>(PartDistance(head, tail)) / (head.scale + tail.scale);
}

// How loud the click is where the sound's samples before tailEnd run into its samples from
// headStart on, as `model` hears it: the weighted mean of the squared prediction error over the
// first kSeamHead samples after the jump, predicted from what is played before each, against the
// model's own error. Any positions: head samples past the sound's end do not count, samples
// before its start count as the mean. A jump that plays the sound on as it is (tailEnd equal to
// headStart) measures the sound in place.
double JumpMeasure(std::span<const std::uint8_t> sound, std::int64_t tailEnd,
                   std::int64_t headStart, const SeamModel& model);
// The same with the predictor fitted on both sides: the stretch [tailFrom, tailEnd) that the
// jump leaves and the stretch [headStart, headTo) it lands in.
double JumpMeasure(std::span<const std::uint8_t> sound, std::int64_t tailFrom, std::int64_t tailEnd,
                   std::int64_t headStart, std::int64_t headTo);

// How large the jump is that a listener hears where [start, end) of the module's sound (8-bit
// unsigned samples) loops: its last samples run into its first, judged by the predictor fitted on
// the track; nothing outside the track takes part. Throws std::invalid_argument unless the
// track lies in the sound and is at least kSeamWindow long (SeamProblem gives nullopt).
double SeamMeasure(std::span<const std::uint8_t> sound, std::size_t start, std::size_t end);

enum class SeamGrade { Good, Audible, Bad };
SeamGrade GradeSeam(double measure);
std::string_view GradeName(SeamGrade grade);

} // namespace oktu::sound
