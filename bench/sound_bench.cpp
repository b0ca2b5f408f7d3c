// Speed of the conversion to the module's sound: 60 s of 44.1 kHz 16-bit stereo, whole (decode,
// mix, resample, dither) and the resampler alone; and a set of 20 files of 3 s each assembled
// into one sound. "x_realtime" is seconds of sound per second.
// And the loop seam search over all sixteen running tracks of the longest sound an image holds.
#include "Assemble.h"
#include "LoopSeams.h"
#include "Resample.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
#include "SoundImport.h"
#include "SoundSource.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr double kSeconds = 60.0;
constexpr int kRate = 44100;

// An engine-like sound: a few harmonics of a slowly rising fundamental, and some noise.
double EngineSample(std::int64_t frame, int channel) {
    const double t = static_cast<double>(frame) / kRate;
    const double f = 40 + 2 * t;
    double v = 0;
    for (int h = 1; h <= 12; ++h) {
        v += std::sin(2 * std::numbers::pi * f * h * t + channel * 0.3 * h) / (h + 2);
    }
    static std::minstd_rand noise(7);
    return 0.35 * v + 0.05 * (static_cast<double>(noise()) / std::minstd_rand::max() - 0.5);
}

// The 60 s WAV, written once for the whole run.
const std::string& SourceFile() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("oktu-sound-bench-" + std::to_string(::getpid()) + ".wav");
        oktu::test::WriteSound(p.string(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2,
                               static_cast<std::int64_t>(kSeconds * kRate), EngineSample);
        return p.string();
    }();
    return path;
}

void BM_Convert60sStereo44k(benchmark::State& state) {
    const std::string& path = SourceFile();
    std::vector<std::uint8_t> samples;
    for (auto _ : state) {
        oktu::sound::Opened opened = oktu::sound::SoundSource::OpenFile(path);
        if (!opened.source) {
            state.SkipWithError("cannot open the source");
            return;
        }
        const auto result = oktu::sound::ConvertSound(*opened.source, 1u << 30, samples);
        if (result.status != oktu::sound::ConvertStatus::Converted) {
            state.SkipWithError("conversion failed");
            return;
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(
        kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Resample60sMono44k(benchmark::State& state) {
    std::vector<float> input(static_cast<std::size_t>(kSeconds * kRate));
    for (std::size_t i = 0; i < input.size(); ++i) {
        input[i] = static_cast<float>(EngineSample(static_cast<std::int64_t>(i), 0));
    }
    std::vector<float> output;
    for (auto _ : state) {
        oktu::sound::Resampler r(kRate, oktu::kModuleRate);
        output.clear();
        for (std::size_t at = 0; at < input.size(); at += 4096) {
            r.Process(std::span(input).subspan(at, std::min<std::size_t>(4096, input.size() - at)),
                      output);
        }
        r.Flush(output);
        benchmark::DoNotOptimize(output.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(
        kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// 20 files of 3 s, one per track of a set with the gun track in parts, and the set naming them.
const std::filesystem::path& SetFolder() {
    static const std::filesystem::path folder = [] {
        const auto f = std::filesystem::temp_directory_path() /
                       ("oktu-assemble-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        for (int k = 0; k < 20; ++k) {
            const std::int64_t offset = static_cast<std::int64_t>(k * 3.0 * kRate);
            oktu::test::WriteSound((f / (std::to_string(k) + ".wav")).string(),
                                   SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2,
                                   static_cast<std::int64_t>(3.0 * kRate),
                                   [offset](std::int64_t frame, int channel) {
                                       return EngineSample(offset + frame, channel);
                                   });
        }
        return f;
    }();
    return folder;
}

void BM_Assemble20Files60s(benchmark::State& state) {
    oktu::sound::SoundSet set;
    for (std::size_t k = 0; k < 20; ++k) {
        set.pieces[k < 18 ? k : k + 1] = oktu::sound::SetPiece{std::to_string(k) + ".wav", 0};
    }
    const std::filesystem::path& folder = SetFolder();
    for (auto _ : state) {
        const auto result = oktu::sound::Assemble(set, folder, {});
        if (!result.sound) {
            state.SkipWithError("the set was refused");
            return;
        }
        benchmark::DoNotOptimize(result.sound->samples.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(
        kSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The longest sound an image holds (67.07 s) in 18 steps of rising speed, phase-continuous, with
// noise, and track ends typed a few milliseconds off the steps; the range in samples is the
// argument: 312 (20 ms, the default) and 781 (50 ms, the largest oktu-cli takes).
void BM_SmoothSixteenLoops(benchmark::State& state) {
    constexpr std::size_t kSamples = oktu::kMaxSoundSamples;
    constexpr std::int64_t kStep = kSamples / 19;
    std::vector<std::uint8_t> sound(kSamples);
    std::minstd_rand noise(11);
    double phase = 0.0;
    for (std::size_t n = 0; n < kSamples; ++n) {
        const auto step = static_cast<double>(static_cast<std::int64_t>(n) / kStep);
        phase += 2 * std::numbers::pi * (30.0 + 6.0 * step) / oktu::kModuleRate;
        double v = 0;
        for (int h = 1; h <= 6; ++h) {
            v += std::sin(h * phase) / h;
        }
        const double jitter = static_cast<double>(noise() % 9) - 4.0;
        sound[n] = static_cast<std::uint8_t>(std::lround(128.0 + 55.0 * v + jitter));
    }
    oktu::sound::TrackEnds ends{};
    for (int k = 0; k < 18; ++k) {
        ends[k] = (k + 1) * kStep + (k % 2 == 0 ? 47 : -61);
    }
    for (auto _ : state) {
        const auto proposal =
            oktu::sound::ProposeLoopEnds(sound, ends, static_cast<std::size_t>(state.range(0)));
        benchmark::DoNotOptimize(proposal.ends.data());
    }
}

} // namespace

BENCHMARK(BM_SmoothSixteenLoops)->Arg(312)->Arg(781)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Convert60sStereo44k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resample60sMono44k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Assemble20Files60s)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(SourceFile());
    std::filesystem::remove_all(SetFolder());
    return 0;
}
