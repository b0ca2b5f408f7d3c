// The drive tests' sounds and modules: samples that tell where they come from, and a module of
// tracks a thousand samples long.
#pragma once

#include "ModuleSound.h"

#include <cstdint>
#include <vector>

namespace oktu::test {

// Sample i is i * 37 + 11 in 8 bits: any run of it shows where it was taken.
inline std::vector<std::uint8_t> PatternSound(std::size_t samples) {
    std::vector<std::uint8_t> s(samples);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return s;
}

// Tracks 1 to 18 of 1000 samples each from 0, the gun shoot [18000, 18500) and the breech back
// [18500, 19000); sound must hold 19,000 samples at least and outlive the module.
inline drive::ModuleSound FourTrackModule(const std::vector<std::uint8_t>& sound,
                                          drive::Timing timing) {
    drive::ModuleSound m;
    m.sound = sound;
    m.timing = timing;
    for (int k = drive::kCranking; k <= drive::kStopTrack; ++k) {
        m.tracks[static_cast<std::size_t>(k)] = {1000 * (k - 1), 1000 * k};
    }
    m.tracks[drive::kGunShoot] = {18000, 18500};
    m.tracks[drive::kBreechBack] = {18500, 19000};
    return m;
}

} // namespace oktu::test
