// Walking an Ogg file's pages by their headers: capture pattern, granule position, serial number
// and segment table; the pages' bodies are never decoded here.
#include "OggPages.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace oktu::sound {

namespace {

constexpr std::size_t kHeaderSize = 27;
constexpr std::array<std::uint8_t, 4> kCapture = {'O', 'g', 'g', 'S'};
constexpr std::size_t kSearchBlock = 64 * 1024;
constexpr std::int64_t kOpusRate = 48'000;

std::uint64_t Little(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

// The offset of the next capture pattern at or after `from`; size when there is none.
std::uint64_t NextCapture(const ByteReader& read, std::uint64_t from, std::uint64_t size) {
    std::vector<std::uint8_t> block(kSearchBlock);
    while (from < size) {
        const std::size_t got = read(from, block);
        if (got < kCapture.size()) {
            return size;
        }
        const auto found = std::search(block.begin(), block.begin() + static_cast<long>(got),
                                       kCapture.begin(), kCapture.end());
        if (found != block.begin() + static_cast<long>(got)) {
            return from + static_cast<std::uint64_t>(found - block.begin());
        }
        // A pattern may straddle two blocks.
        from += got - (kCapture.size() - 1);
    }
    return size;
}

} // namespace

std::optional<OggEnd> ReadOggEnd(const ByteReader& read, std::uint64_t size) {
    OggEnd end;
    std::optional<std::uint32_t> serial;
    bool granuleSeen = false;
    std::array<std::uint8_t, kHeaderSize + 255> header{};
    std::uint64_t at = 0;
    while (at + kHeaderSize <= size) {
        const std::size_t got = read(at, std::span(header.data(), kHeaderSize));
        if (got < kHeaderSize || !std::equal(kCapture.begin(), kCapture.end(), header.begin()) ||
            header[4] != 0) {
            if (!serial) {
                return std::nullopt; // no Ogg file at all
            }
            // Damage between pages: the stream goes on at the next page found.
            at = NextCapture(read, at + 1, size);
            continue;
        }
        const std::size_t segments = header[26];
        const std::size_t lacing =
            read(at + kHeaderSize, std::span(header.data() + kHeaderSize, segments));
        std::uint64_t body = 0;
        for (std::size_t i = 0; i < lacing; ++i) {
            body += header[kHeaderSize + i];
        }
        const std::uint64_t pageEnd = at + kHeaderSize + segments + body;
        const auto pageSerial = static_cast<std::uint32_t>(Little(header.data() + 14, 4));
        if (!serial) {
            serial = pageSerial;
            // Opus says so in its first packet, and how many samples lead in before the sound.
            std::array<std::uint8_t, 12> head{};
            if (lacing == segments && read(at + kHeaderSize + segments, head) == head.size() &&
                std::memcmp(head.data(), "OpusHead", 8) == 0) {
                end.opusPreSkip = static_cast<std::int64_t>(Little(head.data() + 10, 2));
            }
        }
        const auto granule = static_cast<std::int64_t>(Little(header.data() + 6, 8));
        const bool cut = lacing < segments || pageEnd > size;
        if (pageSerial == *serial) {
            // -1: no packet ends on this page.
            if (granule != -1) {
                end.lastGranule = granule;
                granuleSeen = true;
            }
            end.lastPageCut = cut;
        }
        if (cut) {
            return granuleSeen ? std::optional<OggEnd>(end) : std::nullopt;
        }
        at = pageEnd;
    }
    // Fewer bytes than a page header after the last page: the start of a page, cut in its header.
    if (at < size) {
        std::array<std::uint8_t, kCapture.size()> rest{};
        const std::size_t got = read(at, rest);
        end.lastPageCut = got > 0 && std::equal(rest.begin(), rest.begin() + static_cast<long>(got),
                                                kCapture.begin());
    }
    return granuleSeen ? std::optional<OggEnd>(end) : std::nullopt;
}

std::optional<std::int64_t> AnnouncedFrames(const OggEnd& end, int rate) {
    if (end.lastGranule < 0 || rate <= 0) {
        return std::nullopt;
    }
    if (end.opusPreSkip < 0) {
        return end.lastGranule;
    }
    // Opus counts at 48 kHz whatever rate it is decoded at; far beyond any sound, nothing.
    const std::int64_t samples = std::max<std::int64_t>(end.lastGranule - end.opusPreSkip, 0);
    if (samples > (std::int64_t{1} << 50)) {
        return std::nullopt;
    }
    return samples * rate / kOpusRate;
}

} // namespace oktu::sound
