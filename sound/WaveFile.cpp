// The WAV file of the module's sound: its header, and a whole file of given samples.
#include "WaveFile.h"

#include "SoundConvert.h"

#include <algorithm>

namespace oktu::sound {

namespace {

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

} // namespace

std::array<std::uint8_t, kWaveHeaderSize> WaveHeader(std::uint32_t sampleCount) {
    std::array<std::uint8_t, kWaveHeaderSize> h{};
    std::uint8_t* p = h.data();
    const std::uint32_t pad = sampleCount & 1U;
    const auto put = [&p](const char(&tag)[5]) {
        for (int i = 0; i < 4; ++i) {
            *p++ = static_cast<std::uint8_t>(tag[i]);
        }
    };
    put("RIFF");
    Put32(p, 36 + sampleCount + pad);
    p += 4;
    put("WAVE");
    put("fmt ");
    Put32(p, 16);    // the size of the PCM format chunk
    Put16(p + 4, 1); // PCM
    Put16(p + 6, 1); // one channel
    Put32(p + 8, kModuleRate);
    Put32(p + 12, kModuleRate); // bytes per second
    Put16(p + 16, 1);           // bytes per frame
    Put16(p + 18, 8);           // bits per sample
    p += 20;
    put("data");
    Put32(p, sampleCount);
    return h;
}

std::vector<std::uint8_t> ModuleWave(std::span<const std::uint8_t> samples) {
    const auto header = WaveHeader(static_cast<std::uint32_t>(samples.size()));
    // Sized once, the pad byte the header counts included (left at 0).
    std::vector<std::uint8_t> file(kWaveHeaderSize + samples.size() + samples.size() % 2, 0);
    std::copy(header.begin(), header.end(), file.begin());
    std::copy(samples.begin(), samples.end(), file.begin() + kWaveHeaderSize);
    return file;
}

} // namespace oktu::sound
