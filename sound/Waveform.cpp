// The min/max pyramid and the per-column envelope drawn from it.
#include "Waveform.h"

#include <algorithm>
#include <cmath>

namespace oktu {

namespace {

// Reduces samples to minima and maxima at several block sizes, and reads them back for drawing.
// The pyramid's constructor builds each level from the one below; Range then joins raw samples at
// the ragged ends with the largest blocks that fit between. Envelope turns each column into a
// sample span with ColumnSamples and asks Range for it. Joining starts from the default
// SampleRange, whose min of 255 and max of 0 give way to the first sample. SoundInImage stands
// apart and finds the sound's bytes in an image.
void Widen(SampleRange& r, const SampleRange& with) {
    r.min = std::min(r.min, with.min);
    r.max = std::max(r.max, with.max);
}

void WidenRaw(SampleRange& r, std::span<const std::uint8_t> samples, std::size_t begin,
              std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
        r.min = std::min(r.min, samples[i]);
        r.max = std::max(r.max, samples[i]);
    }
}

} // namespace

WaveformPyramid::WaveformPyramid(std::span<const std::uint8_t> samples) : samples_(samples) {
    // Only whole blocks are summarised; a partial block at the end is read sample by sample.
    std::vector<SampleRange> base(samples.size() / kBaseBlock);
    for (std::size_t b = 0; b < base.size(); ++b) {
        SampleRange r;
        WidenRaw(r, samples, b * kBaseBlock, (b + 1) * kBaseBlock);
        base[b] = r;
    }
    levels_.push_back(std::move(base));
    // 1,000 samples give levels of 62, 15 and 3 blocks. Blocks that don't fill a group of four are
    // left out above and stay readable below.
    while (levels_.back().size() >= kFanOut) {
        const std::vector<SampleRange>& below = levels_.back();
        std::vector<SampleRange> level(below.size() / kFanOut);
        for (std::size_t b = 0; b < level.size(); ++b) {
            SampleRange r;
            for (std::size_t j = 0; j < kFanOut; ++j) {
                Widen(r, below[b * kFanOut + j]);
            }
            level[b] = r;
        }
        // Comes after the last use of below, as growing levels_ may move its elements and leave
        // that reference dangling.
        levels_.push_back(std::move(level));
    }
}

std::size_t WaveformPyramid::MemoryBytes() const {
    std::size_t bytes = 0;
    for (const auto& level : levels_) {
        bytes += level.capacity() * sizeof(SampleRange);
    }
    return bytes;
}

SampleRange WaveformPyramid::Range(std::size_t begin, std::size_t end) const {
    SampleRange r;
    end = std::min(end, samples_.size());
    // Also covers a default-constructed pyramid, which has no levels to index further down.
    if (begin >= end) {
        return r;
    }
    // Raw samples up to the first block boundary.
    std::size_t i = std::min(end, (begin + kBaseBlock - 1) / kBaseBlock * kBaseBlock);
    WidenRaw(r, samples_, begin, i);
    // Climb while the position is not aligned to the next level's block, then descend: every
    // level contributes fewer than 2 * kFanOut blocks.
    std::size_t level = 0;
    std::size_t block = kBaseBlock;
    const auto take = [&] {
        const auto& summaries = levels_[level];
        const std::size_t index = i / block;
        if (index >= summaries.size()) {
            return false;
        }
        Widen(r, summaries[index]);
        i += block;
        return true;
    };
    for (;;) {
        const std::size_t upper = block * kFanOut;
        // For [5, 300), after raw 5 to 15, blocks of 16 lead to 64 and blocks of 64 to 256. The
        // descent adds two blocks of 16, and 288 to 299 are read raw.
        while (i % upper != 0 && i + block <= end && take()) {
        }
        if (level + 1 < levels_.size() && i % upper == 0 && i + upper <= end) {
            ++level;
            block = upper;
            continue;
        }
        break;
    }
    // Needs no alignment test: a boundary of a large block is one of every smaller block too.
    for (;;) {
        while (i + block <= end && take()) {
        }
        if (level == 0) {
            break;
        }
        --level;
        block /= kFanOut;
    }
    WidenRaw(r, samples_, i, end);
    return r;
}

// One column's end is computed just as the next one's start, so columns of at least one sample
// neither overlap nor leave gaps. At 2.5 samples per column from 0, they show 0 to 1, then 2 to 4.
ColumnSpan ColumnSamples(const WaveView& view, int column, std::size_t size) {
    const double from = std::floor(view.first + column * view.samplesPerColumn);
    double to = std::floor(view.first + (column + 1) * view.samplesPerColumn);
    if (to <= from) {
        to = from + 1;
    }
    // Clamped while still double, since converting a negative or too large value to size_t is
    // undefined.
    const double limit = static_cast<double>(size);
    const double begin = std::clamp(from, 0.0, limit);
    const double end = std::clamp(to, 0.0, limit);
    return {static_cast<std::size_t>(begin), static_cast<std::size_t>(end)};
}

std::vector<SampleRange> Envelope(const WaveformPyramid& pyramid, const WaveView& view,
                                  int columns) {
    std::vector<SampleRange> out(static_cast<std::size_t>(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c) {
        const ColumnSpan span = ColumnSamples(view, c, pyramid.size());
        out[static_cast<std::size_t>(c)] = pyramid.Range(span.begin, span.end);
    }
    return out;
}

// Returns a view into the image, not a copy; an area of zeros alone gives an empty span.
std::span<const std::uint8_t> SoundInImage(ConstImage image) {
    std::size_t end = kParameterOffset;
    while (end > kSoundOffset && image[end - 1] == 0) {
        --end;
    }
    return image.subspan(kSoundOffset, end - kSoundOffset);
}

} // namespace oktu
