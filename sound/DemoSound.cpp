// The demo engine sound: additive synthesis of a firing frequency's harmonics with some noise,
// step by step, all from a fixed seed.
#include "DemoSound.h"

#include "LabelFile.h"
#include "PlaybackFeed.h"
#include "SoundImage.h"
#include "SoundImport.h"
#include "TimeText.h"
#include "WaveFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace oktu::sound {

namespace {

constexpr double kRate = kModuleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The sample that a field holding a time in whole milliseconds addresses.
std::size_t At(std::size_t ms) {
    return static_cast<std::size_t>(
        SampleOfTime(static_cast<float>(static_cast<double>(ms) / 1000.0)));
}

// A small generator of its own, so that the sound is the same with every standard library.
class Noise {
  public:
    // Uniform in [-1, 1).
    double Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 4503599627370496.0 - 1.0;
    }

  private:
    std::uint64_t state_ = 0x0C7A11E5EEDULL;
};

// One firing cycle of the engine at phase p: harmonics falling off, a little uneven, so that the
// wave is no plain tone.
double Engine(double p) {
    static constexpr std::array<double, 8> kLevel = {1.0, 0.55, 0.42, 0.3, 0.22, 0.14, 0.1, 0.06};
    static constexpr std::array<double, 8> kPhase = {0.0, 0.7, 1.9, 0.4, 2.6, 1.2, 3.0, 0.9};
    double v = 0.0;
    for (std::size_t h = 0; h < kLevel.size(); ++h) {
        v += kLevel[h] * std::sin(static_cast<double>(h + 1) * p + kPhase[h]);
    }
    return v / 2.2;
}

std::uint8_t Sample(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(128.0 + 110.0 * v), 0L, 255L));
}

} // namespace

DemoSound MakeDemoSound() {
    // Round times, as a user would type them: the cranking to 1.5 s, sixteen running steps of
    // 1.2 s, the stop for 1.5 s, a shoot of 0.6 s and a breech back of 0.4 s.
    DemoSound demo;
    std::array<std::size_t, 21> ms{};
    ms[0] = 1500;
    for (std::size_t k = 1; k <= 16; ++k) {
        ms[k] = 1500 + 1200 * k;
    }
    ms[17] = ms[16] + 1500;
    ms[18] = ms[17];
    ms[19] = ms[18] + 600;
    ms[20] = ms[19] + 400;
    for (std::size_t k = 0; k < 21; ++k) {
        demo.ends[k] = At(ms[k]);
    }
    demo.samples.resize(demo.ends[20]);

    Noise noise;
    double phase = 0.0;
    // The cranking: a starter's whine under compression strokes that quicken, the engine
    // catching in the last half second.
    double whine = 0.0;
    const std::size_t crankEnd = demo.ends[0];
    const double idle = 27.0;
    for (std::size_t n = 0; n < crankEnd; ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double strokes = 5.0 + 4.0 * t;
        whine += kTwoPi * (150.0 + 40.0 * t) / kRate;
        const double catching = std::clamp((t - 1.0) / 0.5, 0.0, 1.0);
        const double hz = strokes + (idle - strokes) * catching;
        phase += kTwoPi * hz / kRate;
        const double pulse = std::pow(0.5 + 0.5 * std::cos(phase), 3.0);
        const double v = (1.0 - catching) * (0.25 * std::sin(whine) * (0.4 + pulse) +
                                             0.35 * pulse * noise.Next()) +
                         catching * 0.7 * Engine(phase) + 0.02 * noise.Next();
        demo.samples[n] = Sample(v);
    }
    // The running steps: the firing frequency rises step by step, the level a little with it.
    for (std::size_t k = 1; k <= 16; ++k) {
        const double hz = idle + 5.3 * static_cast<double>(k - 1);
        const double level = 0.7 + 0.015 * static_cast<double>(k - 1);
        for (std::size_t n = demo.ends[k - 1]; n < demo.ends[k]; ++n) {
            phase += kTwoPi * hz / kRate;
            demo.samples[n] = Sample(level * Engine(phase) + 0.03 * noise.Next());
        }
    }
    // The stop: from idle the engine runs down and falls silent.
    {
        const std::size_t from = demo.ends[16];
        const std::size_t to = demo.ends[17];
        for (std::size_t n = from; n < to; ++n) {
            const double t = static_cast<double>(n - from) / kRate;
            const double hz = idle * std::exp(-t * 1.6);
            phase += kTwoPi * hz / kRate;
            const double fade = std::exp(-t * 2.5) * std::clamp(1.4 - t, 0.0, 1.0);
            demo.samples[n] = Sample(0.7 * fade * Engine(phase) + 0.02 * fade * noise.Next());
        }
    }
    // The shoot: a bang of noise dying away over a low thump.
    {
        const std::size_t from = demo.ends[18];
        const std::size_t to = demo.ends[19];
        double low = 0.0;
        for (std::size_t n = from; n < to; ++n) {
            const double t = static_cast<double>(n - from) / kRate;
            low += kTwoPi * (70.0 - 30.0 * t) / kRate;
            const double v =
                std::exp(-t / 0.07) * noise.Next() + 0.5 * std::exp(-t / 0.15) * std::sin(low);
            demo.samples[n] = Sample(0.85 * v);
        }
    }
    // The breech back: a short metal clack, two rings that die at once.
    {
        const std::size_t from = demo.ends[19];
        const std::size_t to = demo.ends[20];
        for (std::size_t n = from; n < to; ++n) {
            const double t = static_cast<double>(n - from) / kRate;
            const double at = t - 0.05;
            double v = 0.0;
            if (at >= 0.0) {
                const double ring =
                    std::sin(kTwoPi * 1750.0 * at) + 0.6 * std::sin(kTwoPi * 2630.0 * at);
                v = std::exp(-at / 0.025) * (0.5 * ring + 0.4 * noise.Next());
            }
            demo.samples[n] = Sample(v);
        }
    }
    return demo;
}

std::array<std::string, 21> DemoTrackTexts(const DemoSound& demo) {
    std::array<std::string, 21> texts;
    for (std::size_t k = 0; k < 21; ++k) {
        texts[k] = LabelTimeForAddress(static_cast<std::uint32_t>(demo.ends[k] + kSoundOffset));
    }
    return texts;
}

std::string DemoLabelFile(const DemoSound& demo) {
    std::array<std::int64_t, 21> ends{};
    std::ranges::copy(demo.ends, ends.begin());
    return LabelFileForSamples(ends, kImportableWaveOffset);
}

std::array<DemoPiece, 20> DemoPieces(const DemoSound& demo) {
    std::array<DemoPiece, 20> pieces;
    std::size_t begin = 0;
    for (std::size_t k = 0; k < 18; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "track%02zu.wav", k + 1);
        pieces[k] = {std::to_string(k + 1), name, begin, demo.ends[k]};
        begin = demo.ends[k];
    }
    pieces[18] = {"shoot", "shoot.wav", demo.ends[18], demo.ends[19]};
    pieces[19] = {"breech", "breech.wav", demo.ends[19], demo.ends[20]};
    return pieces;
}

std::string DemoSetFile(const std::array<DemoPiece, 20>& pieces) {
    std::string out = "# The demo engine sound, one file per track.\n";
    for (const DemoPiece& p : pieces) {
        out += p.track + ' ' + p.fileName + '\n';
    }
    return out;
}

} // namespace oktu::sound
