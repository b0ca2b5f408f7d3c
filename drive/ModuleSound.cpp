// The tracks and parameters of an image as the model plays them, and the checks of its table.
#include "ModuleSound.h"

#include "FillText.h"

#include <cmath>
#include <cstdio>

namespace oktu::drive {

namespace {

// Turns an image into spans of samples that the model can play, or into a message saying why it
// cannot. ReadModule gathers the sound region, the address table and the timing, and ReadTracks
// checks the whole table before it builds a span. Entries 0 to 18 are shared bounds, each the end
// of one track and the start of the next; entries 19 to 21 bound the gun's two spans.
constexpr std::int64_t kFirstAddress = static_cast<std::int64_t>(kSoundOffset);
constexpr std::int64_t kLastAddress = static_cast<std::int64_t>(kImageSize); // one past the end

// Image address to seconds of sound: address 15,753 is sample 15,625 and gives "1.000000".
std::string Seconds(std::int64_t address) {
    char out[32];
    std::snprintf(out, sizeof out, "%.6f",
                  static_cast<double>(address - kFirstAddress) / static_cast<double>(kModuleRate));
    return out;
}

std::string EntryName(std::size_t entry) {
    if (entry == 0) {
        return TranslatedPattern(text::kSoundStart);
    }
    if (entry <= static_cast<std::size_t>(kStopTrack)) {
        return FillText(text::kTrackEnd, {std::to_string(entry)});
    }
    return std::string(entry == 19   ? text::kGunBeginning
                       : entry == 20 ? text::kBreechBackStart
                                     : text::kShootEnd);
}

std::string Refusal(std::string_view pattern, const TrackAddresses& table, std::size_t entry,
                    std::size_t other) {
    return FillText(text::kTableRefusal,
                    {FillText(pattern, {EntryName(entry), Seconds(table[entry]), EntryName(other),
                                        Seconds(table[other])})});
}

} // namespace

std::span<const std::uint8_t> SoundRegion(ConstImage image) {
    return std::span<const std::uint8_t>(image).subspan(kSoundOffset);
}

std::variant<ModuleSound, std::string> ReadTracks(std::span<const std::uint8_t> sound,
                                                  const TrackAddresses& table, Timing timing) {
    const std::int64_t last = kFirstAddress + static_cast<std::int64_t>(sound.size());
    for (std::size_t entry = 0; entry < table.size(); ++entry) {
        const auto address = static_cast<std::int64_t>(table[entry]);
        // An address equal to the upper limit passes, since an end is one past its last sample.
        // Later steps rely on this check: no span can begin below 0 or run past the sound.
        if (address < kFirstAddress || address > std::min(last, kLastAddress)) {
            return FillText(
                text::kTableRefusal,
                {FillText(text::kEndOutside, {EntryName(entry), Seconds(address), Seconds(last)})});
        }
    }
    // Each of the 18 tracks holds a sample at least: an empty running track would loop forever
    // without a sound.
    for (std::size_t entry = 1; entry <= static_cast<std::size_t>(kStopTrack); ++entry) {
        if (table[entry] <= table[entry - 1]) {
            return Refusal(text::kEndNotAfter, table, entry, entry - 1);
        }
    }
    // The gun's spans may be empty: a shot of nothing is silence.
    for (std::size_t entry = 20; entry <= 21; ++entry) {
        // Equal entries pass here, unlike above. Entry 19 is not compared with entry 18, so the
        // gun track need not follow the stop track.
        if (table[entry] < table[entry - 1]) {
            return Refusal(text::kEndBefore, table, entry, entry - 1);
        }
    }
    ModuleSound module;
    // Only a view: the image's bytes must outlive the module and its copies.
    module.sound = sound;
    module.timing = timing;
    const auto at = [&](std::size_t entry) {
        return static_cast<std::int64_t>(table[entry]) - kFirstAddress;
    };
    for (int track = kCranking; track <= kStopTrack; ++track) {
        // With entries 0 and 1 at 128 and 1,128, track 1 becomes [0, 1000).
        module.tracks[static_cast<std::size_t>(track)] = {at(static_cast<std::size_t>(track) - 1),
                                                          at(static_cast<std::size_t>(track))};
    }
    module.tracks[kGunShoot] = {at(19), at(20)};
    module.tracks[kBreechBack] = {at(20), at(21)};
    return module;
}

std::array<std::int64_t, kParameterCount> ParameterMilliseconds(ConstImage image) {
    // The block holds whole milliseconds; its decoded seconds are their nearest float.
    std::array<std::int64_t, kParameterCount> ms{};
    for (std::size_t j = 0; j < ms.size(); ++j) {
        // Rounded, not cut: 0.02 as a float lies just below 20 ms and would be cut to 19, giving
        // 296 samples instead of 312.
        ms[j] = static_cast<std::int64_t>(std::llround(
            static_cast<double>(DecodeParameter(image, static_cast<int>(j))) * 1000.0));
    }
    return ms;
}

Timing TimingOfImage(ConstImage image) {
    const auto ms = ParameterMilliseconds(image);
    return {MillisecondsToSamples(ms[0]), MillisecondsToSamples(ms[1]),
            MillisecondsToSamples(ms[2])};
}

std::variant<ModuleSound, std::string> ReadModule(ConstImage image) {
    return ReadTracks(SoundRegion(image), DecodeTrackAddresses(image), TimingOfImage(image));
}

} // namespace oktu::drive
