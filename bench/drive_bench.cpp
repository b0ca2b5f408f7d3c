// Speed of the drive model: a 60 s run over the demo image (cranking, a ramp up to full speed,
// a hold, a ramp down, a shot and the stop) rendered sample by sample with each switch rule,
// the switches' seams measured. "x_realtime" is seconds of sound per second.
#include "Course.h"
#include "DemoSound.h"
#include "Engine.h"
#include "ModuleSound.h"

#include <benchmark/benchmark.h>

#include <variant>
#include <vector>

namespace {

using namespace oktu;

// The demo sound in an image with its track ends, the ESC ready after 2 s.
std::vector<std::uint8_t> DemoImage() {
    const sound::DemoSound demo = sound::MakeDemoSound();
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    const Image image(buffer.data(), kImageSize);
    std::copy(demo.samples.begin(), demo.samples.end(), buffer.begin() + kSoundOffset);
    TrackAddresses table{};
    table[0] = kSoundOffset;
    for (std::size_t k = 0; k < demo.ends.size(); ++k) {
        table[k + 1] = static_cast<std::uint32_t>(demo.ends[k] + kSoundOffset);
    }
    EncodeTrackAddresses(image, table);
    EncodeParameters(image, {2.0f, 0.5f, 0.02f});
    return buffer;
}

void BM_DriveRun60s(benchmark::State& state) {
    const std::vector<std::uint8_t> buffer = DemoImage();
    const auto module =
        std::get<drive::ModuleSound>(drive::ReadModule(ConstImage(buffer.data(), kImageSize)));
    drive::RunPlan plan;
    plan.course = {{0, 0}, {3, 0}, {23, 100}, {33, 100}, {53, 0}};
    plan.shots = {drive::SecondsToSamples(40.0)};
    plan.stopAt = drive::SecondsToSamples(55.0);
    plan.length = drive::SecondsToSamples(60.0);
    const drive::SwitchRule rules[] = {{drive::SwitchKind::LoopEnd, 0},
                                       {drive::SwitchKind::AtOnce, 0},
                                       {drive::SwitchKind::Crossfade, 312}};
    const drive::SwitchRule rule = rules[state.range(0)];
    std::size_t switches = 0;
    for (auto _ : state) {
        drive::Engine engine(module, rule);
        const std::vector<std::uint8_t> samples = drive::RenderRun(engine, plan);
        benchmark::DoNotOptimize(samples.data());
        switches = engine.Switches().size();
    }
    state.counters["switches"] = static_cast<double>(switches);
    state.counters["x_realtime"] = benchmark::Counter(
        60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// 0 loop-end, 1 at-once, 2 crossfade of 20 ms.
BENCHMARK(BM_DriveRun60s)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
