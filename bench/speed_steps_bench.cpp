// Speed of making the sixteen running tracks from one recording: a 4 s 44.1 kHz 16-bit stereo WAV
// of a steady engine decoded, its period found, each track resampled at its speed and cut where
// it loops cleanest (and, for comparison, the plain cut); and the period finder alone.
#include "SoundFixtures.h"
#include "SoundSource.h"
#include "SpeedSteps.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 4.0;
constexpr double kFiring = 31.0;

// The recording, written once for the whole run.
const std::string& Recording() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() /
                       ("oktu-speed-steps-bench-" + std::to_string(::getpid()) + ".wav");
        oktu::test::WriteSound(p.string(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 2,
                               static_cast<std::int64_t>(kSeconds * kRate),
                               oktu::test::Engine(kFiring, 0.05, kRate));
        return p.string();
    }();
    return path;
}

// The argument: 1 cuts each loop where it is cleanest, 0 keeps the plain cut.
void BM_SixteenTracksFromOneRecording(benchmark::State& state) {
    const oktu::sound::SpeedRange range; // tracks 2 to 17, @1-2, 1 s
    for (auto _ : state) {
        oktu::sound::Opened opened = oktu::sound::SoundSource::OpenFile(Recording());
        if (!opened.source) {
            state.SkipWithError("cannot open the recording");
            return;
        }
        const auto steps = oktu::sound::MakeSpeedSteps(*opened.source, range, state.range(0) != 0);
        if (steps.refusal) {
            state.SkipWithError(steps.refusal->reason.c_str());
            return;
        }
        benchmark::DoNotOptimize(steps.tracks.data());
    }
}

void BM_FindPeriod(benchmark::State& state) {
    std::vector<float> recording(static_cast<std::size_t>(kSeconds * kRate));
    const auto engine = oktu::test::Engine(kFiring, 0.05, kRate);
    for (std::size_t i = 0; i < recording.size(); ++i) {
        recording[i] = static_cast<float>(engine(static_cast<std::int64_t>(i), 0));
    }
    for (auto _ : state) {
        const auto found = oktu::sound::FindPeriod(recording, kRate);
        benchmark::DoNotOptimize(found.seconds);
    }
}

} // namespace

BENCHMARK(BM_SixteenTracksFromOneRecording)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPeriod)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(Recording());
    return 0;
}
