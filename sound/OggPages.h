// The pages of an Ogg file as it holds them: where the stream's own last granule position says
// its sound ends, whatever flag its last page carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace oktu::sound {

// Copies the file's bytes from offset into `into`; gives the count copied, short at the end.
using ByteReader = std::function<std::size_t(std::uint64_t offset, std::span<std::uint8_t> into)>;

struct OggEnd {
    // The granule position of the first logical stream's last page that gives one, a cut page
    // included (its header tells how far the sound went on): for Vorbis
    // and FLAC the frames up to that page's end, for Opus 48 kHz samples including the pre-skip.
    std::int64_t lastGranule = -1;
    // The file ends inside a page of that stream: the page claims more than the file holds.
    bool lastPageCut = false;
    // An Opus stream's pre-skip (48 kHz samples that are no sound); -1 for any other codec.
    std::int64_t opusPreSkip = -1;
};

// Walks the pages of an Ogg file of `size` bytes. nullopt when it does not start with a page or
// no page of its first stream gives a granule position.
std::optional<OggEnd> ReadOggEnd(const ByteReader& read, std::uint64_t size);

// The frames at `rate` that the stream's last granule position announces; nullopt when none.
std::optional<std::int64_t> AnnouncedFrames(const OggEnd& end, int rate);

} // namespace oktu::sound
