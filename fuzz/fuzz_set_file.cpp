// Fuzz target: set files. The input is a set file's content; the reading refuses it with a line
// and a reason, or gives a set with a running track, no gun given whole and in parts, and paths
// without blanks at their ends or zero bytes; every range whole on its running tracks, with
// speeds and a length that can be made. A set that was read is written again and reads back to
// the same paths and ranges, slot by slot.
#include "FuzzSupport.h"
#include "SetFile.h"

#include <algorithm>
#include <string>

using namespace oktu::sound;
using namespace oktu::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content = AsText({data, size});
    const SetFileRead read = ReadSetFile(content);
    if (read.refusal) {
        const auto lines = 1 + std::count(content.begin(), content.end(), '\n');
        Require(read.refusal->line >= 0 && read.refusal->line <= lines,
                "a refusal names a line the file does not have");
        Require(!read.refusal->reason.empty(), "a refusal without a reason");
        Require(read.set == SoundSet{}, "a refused set file gave pieces");
        Require(SetRefusalMessage("set.txt", *read.refusal).starts_with("set.txt: "),
                "a refusal message without the file's name");
        return 0;
    }

    Require(!SetConflict(read.set), "a set with the gun track whole and in parts was read");
    bool running = false;
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const auto& piece = read.set.pieces[slot];
        if (!piece) {
            continue;
        }
        running = running || (slot >= kFirstRunningSlot && slot <= kLastRunningSlot);
        const std::string& path = piece->path;
        Require(!path.empty(), "a piece without a path");
        Require(path.find('\0') == std::string::npos, "a path with a zero byte");
        Require(path.find('\n') == std::string::npos, "a path with a line break");
        Require(path.front() != ' ' && path.front() != '\t' && path.back() != ' ' &&
                    path.back() != '\t' && path.back() != '\r',
                "a path with a blank at an end");
        Require(piece->line >= 1, "a piece without its line");
        if (const auto& range = read.set.ranges[slot]) {
            Require(!SetRangeProblem(read.set, slot), "a range read that cannot be made");
            Require(range->first >= kFirstRunningSlot && range->last <= kLastRunningSlot &&
                        range->first < range->last,
                    "a range beyond the running tracks");
            Require(range->from > 0 && range->from <= range->to && range->to <= kMaxSpeed,
                    "a range's speeds beyond their bounds");
            Require(range->seconds >= kShortestRangeSeconds &&
                        range->seconds <= kLongestRangeSeconds,
                    "a range's length beyond its bounds");
        }
    }
    Require(running, "a set without a running track was read");

    const SetFileWrite written = WriteSetFile(read.set);
    Require(written.refusal.empty(), "a set that was read cannot be written");
    const SetFileRead again = ReadSetFile(written.content);
    Require(!again.refusal, "a written set file is refused");
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const auto& a = read.set.pieces[slot];
        const auto& b = again.set.pieces[slot];
        Require(a.has_value() == b.has_value() && (!a || a->path == b->path),
                "a written set file reads back to other pieces");
        Require(read.set.ranges[slot] == again.set.ranges[slot],
                "a written set file reads back to other ranges");
    }
    return 0;
}
