// The demo engine sound, synthesised: a cranking burst, sixteen running steps of rising speed, a
// stop and a gun shot in the module's form, with its 21 track ends, as one file or one per track.
#pragma once

#include "WaveFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace oktu::sound {

struct DemoSound {
    std::vector<std::uint8_t> samples; // the module's sound: 15,625 Hz, 8-bit unsigned, mono
    // The ends of tracks 1 to 21 as samples of the sound: #1 the cranking, #2 to #17 the running
    // steps, #18 the stop, #19 the gun track's beginning (where the stop ends), #20 the end of the
    // shoot (the breech back's start), #21 the end of the breech back.
    std::array<std::size_t, 21> ends{};
};

// The same sound every time: every step holds its own firing frequency, its phase carried on
// from the step before, so that a loop of it can be smooth; the ends sit at round times, a few
// milliseconds from where the running steps would loop best, as a user would type them.
DemoSound MakeDemoSound();

// The ends as the six-decimal texts of Edit1 to Edit21 that encode to them.
std::array<std::string, 21> DemoTrackTexts(const DemoSound& demo);
// The ends as a label file of 20 regions, in the time base of the demo's WAV file (ImportableWave).
std::string DemoLabelFile(const DemoSound& demo);

// One file of the demo set: its name, the track it holds in a set file ("1" to "18", "shoot",
// "breech"), and its samples [begin, end) of the sound.
struct DemoPiece {
    std::string track;
    std::string fileName;
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::array<DemoPiece, 20> DemoPieces(const DemoSound& demo);
// The set file of the pieces: "TRACK PATH" a line, the paths beside it.
std::string DemoSetFile(const std::array<DemoPiece, 20>& pieces);

} // namespace oktu::sound
