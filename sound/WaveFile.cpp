// The WAV header of the module's sound.
#include "WaveFile.h"

#include "SoundConvert.h"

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

} // namespace oktu::sound
