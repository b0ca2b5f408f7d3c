// Speed of the image checksum: the table-driven ImageChecksum against the bit-by-bit rule.
#include "BitwiseChecksum.h"
#include "SoundImage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// The fixed seed gives both benchmarks the same bytes, so their figures differ by the rule used
// and not by the input.
std::vector<std::uint8_t> RandomImage() {
    std::mt19937 random(1);
    // Drawn as int and narrowed afterwards, because the standard distribution is not defined for
    // 8-bit types.
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> image(oktu::kImageSize);
    for (auto& b : image) {
        b = static_cast<std::uint8_t>(byte(random));
    }
    return image;
}

void BM_ImageChecksumTables(benchmark::State& state) {
    const auto image = RandomImage();
    const oktu::ConstImage view{image.data(), oktu::kImageSize};
    for (auto _ : state) {
        benchmark::DoNotOptimize(oktu::ImageChecksum(view));
    }
    // The view spans the whole image, yet the rate counts kChecksummedSize bytes as the bitwise
    // benchmark does, so the two rates compare directly.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(oktu::kChecksummedSize));
}

void BM_ImageChecksumBitwise(benchmark::State& state) {
    const auto image = RandomImage();
    for (auto _ : state) {
        // DoNotOptimize marks the result as used; without it the compiler could drop the call
        // being timed.
        benchmark::DoNotOptimize(oktu::test::BitwiseChecksum(image.data(), oktu::kChecksummedSize));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(oktu::kChecksummedSize));
}

} // namespace

BENCHMARK(BM_ImageChecksumTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageChecksumBitwise)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
