// Speed of the image checksum: the table-driven ImageChecksum against the bit-by-bit rule.
#include "SoundImage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> RandomImage() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> image(oktu::kImageSize);
    for (auto& b : image) {
        b = static_cast<std::uint8_t>(byte(random));
    }
    return image;
}

// The module's rule as written: eight shifts per byte, bit 0 tested after each shift.
std::uint16_t BitwiseChecksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint16_t c = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            c = static_cast<std::uint16_t>(c >> 1);
            if (c & 1u) {
                c ^= 0xA001;
            }
        }
    }
    return c;
}

void BM_ImageChecksumTables(benchmark::State& state) {
    const auto image = RandomImage();
    const oktu::ConstImage view{image.data(), oktu::kImageSize};
    for (auto _ : state) {
        benchmark::DoNotOptimize(oktu::ImageChecksum(view));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(oktu::kChecksummedSize));
}

void BM_ImageChecksumBitwise(benchmark::State& state) {
    const auto image = RandomImage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(BitwiseChecksum(image.data(), oktu::kChecksummedSize));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(oktu::kChecksummedSize));
}

} // namespace

BENCHMARK(BM_ImageChecksumTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageChecksumBitwise)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
