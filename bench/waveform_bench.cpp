// Speed of the waveform strip: building the pyramid, the first draw of a full 67 s sound, and
// the repaints after a zoom or a scroll, drawn offscreen into an image as the window draws them.
#include "WaveformView.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kFullSound = 1'048'192; // 67.08 s, the most an image holds
constexpr int kWidth = 793;                   // the strip's canvas
constexpr int kHeight = 156;

const std::vector<std::uint8_t>& Sound() {
    static const std::vector<std::uint8_t> sound = [] {
        std::mt19937 random(3);
        std::uniform_int_distribution<int> noise(-20, 20);
        std::vector<std::uint8_t> s(kFullSound);
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double v = 80 * std::sin(static_cast<double>(i) * 0.05) + noise(random);
            s[i] = static_cast<std::uint8_t>(std::clamp(128.0 + v, 0.0, 255.0));
        }
        return s;
    }();
    return sound;
}

// The 21 markers spread over the sound, as a user's track ends would be.
void PlaceMarkers(oktu::WaveformView& view) {
    for (int k = 1; k <= 21; ++k) {
        view.SetMarker(k, static_cast<std::int64_t>(kFullSound / 22 * static_cast<std::size_t>(k)));
    }
}

void Draw(oktu::WaveformView& view, QImage& into) {
    view.render(&into);
    benchmark::DoNotOptimize(into.constBits());
}

void BM_PyramidBuild(benchmark::State& state) {
    for (auto _ : state) {
        oktu::WaveformPyramid pyramid(Sound());
        benchmark::DoNotOptimize(pyramid.size());
    }
    state.counters["pyramid_KiB"] =
        static_cast<double>(oktu::WaveformPyramid(Sound()).MemoryBytes()) / 1024.0;
}

// The envelope alone, without drawing it: the pyramid's share of a repaint.
void BM_Envelope(benchmark::State& state) {
    const oktu::WaveformPyramid pyramid(Sound());
    const double spp = state.range(0) == 0 ? static_cast<double>(kFullSound) / kWidth
                                           : static_cast<double>(state.range(0));
    double first = 0;
    for (auto _ : state) {
        first = first + 1 > static_cast<double>(kFullSound) - kWidth * spp ? 0 : first + 1;
        benchmark::DoNotOptimize(oktu::Envelope(pyramid, oktu::WaveView{first, spp}, kWidth));
    }
}

// A sound just imported: the pyramid is built and the whole sound drawn with its markers.
void BM_FirstDraw(benchmark::State& state) {
    oktu::WaveformView view;
    view.resize(kWidth, kHeight);
    PlaceMarkers(view);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.SetSound(Sound());
        Draw(view, image);
    }
}

// A repaint after a zoom: samples per pixel from the whole sound down to 32 pixels a sample.
void BM_ZoomRepaint(benchmark::State& state) {
    oktu::WaveformView view;
    view.resize(kWidth, kHeight);
    view.SetSound(Sound());
    PlaceMarkers(view);
    const double spp = state.range(0) == 0  ? view.FitSamplesPerPixel()
                       : state.range(0) > 0 ? static_cast<double>(state.range(0))
                                            : -1.0 / static_cast<double>(state.range(0));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    double first = 400'000;
    for (auto _ : state) {
        // Each zoom changes the view, so nothing can be reused from the repaint before.
        first += 1;
        view.SetView(first, spp);
        Draw(view, image);
    }
    state.SetLabel(state.range(0) == 0 ? "whole sound" : "");
}

// A repaint after a scroll by a tenth of the width, at the zoom where the pyramid works hardest.
void BM_ScrollRepaint(benchmark::State& state) {
    oktu::WaveformView view;
    view.resize(kWidth, kHeight);
    view.SetSound(Sound());
    PlaceMarkers(view);
    view.SetView(0, static_cast<double>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.ScrollBy(kWidth / 10.0);
        if (view.FirstSample() + kWidth * view.SamplesPerPixel() >= kFullSound - 1) {
            view.SetView(0, view.SamplesPerPixel());
        }
        Draw(view, image);
    }
}

} // namespace

BENCHMARK(BM_PyramidBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Envelope)->Arg(0)->Arg(300)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstDraw)->Unit(benchmark::kMillisecond);
// 0: the whole sound; n > 0: n samples a pixel; n < 0: -n pixels a sample.
BENCHMARK(BM_ZoomRepaint)
    ->Arg(0)
    ->Arg(300)
    ->Arg(20)
    ->Arg(1)
    ->Arg(-8)
    ->Arg(-32)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollRepaint)->Arg(1000)->Arg(37)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
