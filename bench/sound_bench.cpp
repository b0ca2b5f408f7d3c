// Speed of the conversion to the module's sound: 60 s of 44.1 kHz 16-bit stereo, whole (decode,
// mix, resample, dither) and the resampler alone. "x_realtime" is seconds of sound per second.
#include "Resample.h"
#include "SoundConvert.h"
#include "SoundFixtures.h"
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

} // namespace

BENCHMARK(BM_Convert60sStereo44k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Resample60sMono44k)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(SourceFile());
    return 0;
}
