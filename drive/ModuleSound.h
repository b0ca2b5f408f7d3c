// What the module plays from: the image's sound region, the bounds of its tracks from the track
// address table, and its three parameters; with why a table cannot be played.
#pragma once

#include "Translatable.h"

#include "ModuleRules.h"
#include "SoundImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace oktu::drive {

namespace text {
// Why an image's track table cannot be played; "%1", "%2", ... are filled in.
inline constexpr std::string_view kTableRefusal =
    QT_TRANSLATE_NOOP("oktu", "the track table cannot be played: %1");
inline constexpr std::string_view kEndNotAfter =
    QT_TRANSLATE_NOOP("oktu", "%1 (%2 s) is not after %3 (%4 s)");
inline constexpr std::string_view kEndBefore =
    QT_TRANSLATE_NOOP("oktu", "%1 (%2 s) comes before %3 (%4 s)");
inline constexpr std::string_view kEndOutside =
    QT_TRANSLATE_NOOP("oktu", "%1 (%2 s) lies outside the image's sound, from 0 s to %3 s");
// The table's entries as the messages name them.
inline constexpr std::string_view kSoundStart = QT_TRANSLATE_NOOP("oktu", "the sound's start");
inline constexpr std::string_view kTrackEnd = QT_TRANSLATE_NOOP("oktu", "the end of track #%1");
inline constexpr std::string_view kGunBeginning =
    QT_TRANSLATE_NOOP("oktu", "the gun track's beginning");
inline constexpr std::string_view kBreechBackStart = QT_TRANSLATE_NOOP("oktu", "the breech back");
inline constexpr std::string_view kShootEnd = QT_TRANSLATE_NOOP("oktu", "the end of shoot");
} // namespace text

// Samples [begin, end) of the sound.
struct Span {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int64_t size() const { return end - begin; }
    bool operator==(const Span&) const = default;
};

struct ModuleSound {
    // The image's sound region, sample 0 at image address 128, to the image's last byte: the
    // module reads whatever an address points at.
    std::span<const std::uint8_t> sound;
    std::array<Span, kTrackCount> tracks{}; // by track number; [0], silence, is empty
    Timing timing;
};

// The sound region of an image: from address 128 to its end.
std::span<const std::uint8_t> SoundRegion(ConstImage image);

// The tracks of a table of image addresses over `sound`, or why it cannot be played: tracks 1 to
// 18 must each hold at least one sample, one after the other from entry 0; the gun track's three
// ends must not go back; every end must lie in the sound region.
std::variant<ModuleSound, std::string> ReadTracks(std::span<const std::uint8_t> sound,
                                                  const TrackAddresses& table, Timing timing);

// The whole module from an image: its sound region, its track table and its parameter block.
// The signature is not asked for: the window plays the fields before any build.
std::variant<ModuleSound, std::string> ReadModule(ConstImage image);

// The milliseconds of the three parameters that an image's block holds.
std::array<std::int64_t, kParameterCount> ParameterMilliseconds(ConstImage image);
// The three parameters of an image in samples, from the milliseconds its block holds.
Timing TimingOfImage(ConstImage image);

} // namespace oktu::drive
