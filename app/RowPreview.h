// What a row of the Assemble dialog plays: a track's file at the module's rate and in 8 bits, as
// the assembly takes it, or the running tracks a range makes from its recording.
#pragma once

#include "SetRows.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace oktu {

struct RowSound {
    std::vector<std::uint8_t> samples;
    bool loop = false;  // a made running track plays over and over, as the module plays it
    std::string reason; // why nothing can be heard; empty when samples hold the sound
};

// The file converted to the module's sound.
RowSound PieceSound(const QString& path);

// The range's tracks made from its recording as the assembly makes them (trimmed or not),
// levelled so that their loudest sample stands at peakDbfs: track `slot` alone, looped; or, for
// no slot, every track once in turn from the slowest, to hear the steps.
RowSound RangeSound(const RangeRow& row, std::optional<std::size_t> slot, bool trim,
                    double peakDbfs);

} // namespace oktu
