// The waveform's min/max pyramid over the image's sound bytes, and the envelope of a view.
#pragma once

#include "SoundImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace oktu {

// The lowest and highest sample byte of a run of samples.
struct SampleRange {
    std::uint8_t min = 255;
    std::uint8_t max = 0;
    bool operator==(const SampleRange&) const = default;
};

// Min/max summaries of blocks of 16, 64, 256, ... samples, so that the range of any run of
// samples costs a few dozen reads whatever its length. The samples are not copied: they must
// outlive the pyramid and not change under it (build a new one when they do).
class WaveformPyramid {
  public:
    static constexpr std::size_t kBaseBlock = 16;
    static constexpr std::size_t kFanOut = 4;

    WaveformPyramid() = default;
    explicit WaveformPyramid(std::span<const std::uint8_t> samples);

    std::size_t size() const { return samples_.size(); }
    std::span<const std::uint8_t> samples() const { return samples_; }
    // The exact range of samples [begin, end); begin < end <= size().
    SampleRange Range(std::size_t begin, std::size_t end) const;
    // Bytes held by the summaries.
    std::size_t MemoryBytes() const;

  private:
    std::span<const std::uint8_t> samples_;
    std::vector<std::vector<SampleRange>> levels_; // level L: blocks of kBaseBlock * kFanOut^L
};

// A view of the samples: the sample at the left edge of column 0 (fractional) and the samples
// one pixel column covers.
struct WaveView {
    double first = 0;
    double samplesPerColumn = 1;
};

// The samples column c shows: from floor(first + c * spc) up to (not including)
// floor(first + (c + 1) * spc), and at least the first of them when a column is narrower than a
// sample. Clipped to [0, size); empty (begin == end) outside the sound.
struct ColumnSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
ColumnSpan ColumnSamples(const WaveView& view, int column, std::size_t size);

// The min/max of every column of a view `columns` wide; a column outside the sound has
// min > max (the default SampleRange).
std::vector<SampleRange> Envelope(const WaveformPyramid& pyramid, const WaveView& view,
                                  int columns);

// The sound an image holds: from offset 128 up to the parameter block, without the zero bytes at
// its end, which an import leaves after a sound (a sound seldom ends at its lowest level).
std::span<const std::uint8_t> SoundInImage(ConstImage image);

} // namespace oktu
