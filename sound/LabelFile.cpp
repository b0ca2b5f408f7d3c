// Reading and writing label files: start, tab, end, tab, name, one label a line.
#include "LabelFile.h"

#include "FillText.h"
#include "TimeText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace oktu {

namespace {

constexpr long double kMeetTolerance = 0.0005L; // seconds: regions meet when this close
constexpr int kRegionCount = 20;
constexpr int kPointCount = kTrackEndCount;

struct Label {
    int line = 0;
    std::string start;
    std::string end;
    std::string name;
    long double startValue = 0;
    long double endValue = 0;
};

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::optional<std::string> TimeRefusal(const std::string& time) {
    if (IsNumberText(time)) {
        try {
            TextToFloat(time); // a number beyond a float is no time either
            return std::nullopt;
        } catch (const ConversionError&) {
        }
    }
    return FillText(time.find(',') != std::string::npos ? text::kCommaMark : text::kNotATime,
                    {time});
}

std::string Describe(const Label& label) {
    return label.name.empty()
               ? FillText(text::kUnnamedLabel, {std::to_string(label.line)})
               : FillText(text::kNamedLabel, {label.name, std::to_string(label.line)});
}

std::string Milliseconds(long double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3Lf", seconds * 1000.0L);
    return text;
}

std::string Seconds(long double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6Lf", seconds);
    return text;
}

// The six-decimal text of the middle of a sample, exactly: whole microseconds.
std::string MiddleOfSample(std::int64_t sample) {
    const std::int64_t micro = sample * 64 + 32;
    const std::int64_t magnitude = micro < 0 ? -micro : micro;
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%06lld", micro < 0 ? "-" : "",
                  static_cast<long long>(magnitude / 1'000'000),
                  static_cast<long long>(magnitude % 1'000'000));
    return text;
}

// The six-decimal time text that addresses `sample` of the image's sound.
std::string TextForSample(std::int64_t sample) {
    const std::int64_t address = sample + static_cast<std::int64_t>(kSoundOffset);
    if (address >= 0 && address <= 0xFFFFFF) {
        return LabelTimeForAddress(static_cast<std::uint32_t>(address));
    }
    return MiddleOfSample(sample); // beyond any image: no address to land on
}

// Refuses `later` when it does not start where `earlier` ends.
std::optional<LabelRefusal> CheckMeeting(const Label& earlier, const Label& later) {
    const long double gap = later.startValue - earlier.endValue;
    if (std::fabs(gap) <= kMeetTolerance) {
        return std::nullopt;
    }
    return LabelRefusal{
        later.line, FillText(gap > 0 ? text::kRegionGap : text::kRegionOverlap,
                             {Milliseconds(std::fabs(gap)), Describe(earlier), Describe(later)})};
}

// The times of a label file moved from its sound file's time base to the image's.
LabelImport MoveToImage(LabelImport read, const std::array<int, kTrackEndCount>& lines,
                        std::int64_t offset) {
    if (offset == 0) {
        return read;
    }
    for (std::size_t k = 0; k < read.tracks.size(); ++k) {
        const std::int64_t inFile = SampleOfTime(TextToFloat(read.tracks[k]));
        const std::int64_t inImage = inFile + offset;
        if (inImage < 0 && inFile >= 0) {
            read.refusal =
                LabelRefusal{lines[k], FillText(text::kBeforeTheSound,
                                                {read.tracks[k], std::to_string(-offset)})};
            return read;
        }
        read.tracks[k] = TextForSample(inImage);
    }
    return read;
}

} // namespace

LabelImport ReadLabelFile(std::string_view content, std::int64_t offset) {
    LabelImport result;
    const auto refuse = [&result](int line, std::string reason) {
        result.refusal = LabelRefusal{line, std::move(reason)};
        return result;
    };
    if (content.starts_with("\xEF\xBB\xBF")) { // a byte order mark some editors put first
        content.remove_prefix(3);
    }

    std::vector<Label> labels;
    int lineNumber = 0;
    while (!content.empty()) {
        const std::size_t newline = content.find('\n');
        std::string_view line = content.substr(0, newline);
        content.remove_prefix(newline == std::string_view::npos ? content.size() : newline + 1);
        ++lineNumber;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.starts_with('\\') || IsBlank(line)) {
            continue;
        }
        const std::size_t tab1 = line.find('\t');
        if (tab1 == std::string_view::npos) {
            return refuse(lineNumber, TranslatedPattern(text::kNotALabel));
        }
        const std::size_t tab2 = line.find('\t', tab1 + 1);
        Label label;
        label.line = lineNumber;
        label.start = std::string(line.substr(0, tab1));
        label.end = std::string(line.substr(
            tab1 + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab1 - 1));
        if (tab2 != std::string_view::npos) {
            label.name = std::string(line.substr(tab2 + 1));
        }
        for (const std::string* time : {&label.start, &label.end}) {
            if (auto why = TimeRefusal(*time)) {
                return refuse(lineNumber, std::move(*why));
            }
        }
        if (labels.size() == static_cast<std::size_t>(kPointCount)) {
            return refuse(lineNumber, TranslatedPattern(text::kTooManyLabels));
        }
        label.startValue = TextToWide(label.start);
        label.endValue = TextToWide(label.end);
        labels.push_back(std::move(label));
    }

    if (labels.empty()) {
        return refuse(0, TranslatedPattern(text::kNoLabels));
    }
    // The line each track end comes from, for a refusal of its time.
    std::array<int, kTrackEndCount> lines{};
    const auto count = static_cast<int>(labels.size());
    if (count == kPointCount) {
        for (std::size_t k = 0; k < labels.size(); ++k) {
            if (labels[k].startValue != labels[k].endValue) {
                return refuse(labels[k].line, TranslatedPattern(text::kNotAPoint));
            }
            result.tracks[k] = labels[k].start;
            lines[k] = labels[k].line;
        }
        return MoveToImage(std::move(result), lines, offset);
    }
    if (count != kRegionCount) {
        return refuse(labels.back().line, FillText(text::kTooFewLabels, {std::to_string(count)}));
    }

    // Regions: tracks 1 to 18 back to back from 0, then the gun shoot, then the breech back.
    if (std::fabs(labels[0].startValue) > kMeetTolerance) {
        return refuse(labels[0].line,
                      FillText(text::kFirstRegionStart, {Describe(labels[0]), labels[0].start}));
    }
    for (std::size_t k = 1; k < 18; ++k) {
        if (auto refusal = CheckMeeting(labels[k - 1], labels[k])) {
            result.refusal = std::move(refusal);
            return result;
        }
    }
    if (auto refusal = CheckMeeting(labels[18], labels[19])) {
        result.refusal = std::move(refusal);
        return result;
    }
    for (std::size_t k = 0; k < 18; ++k) {
        result.tracks[k] = labels[k].end;
        lines[k] = labels[k].line;
    }
    result.tracks[18] = labels[18].start; // the gun track's beginning
    result.tracks[19] = labels[18].end;   // the breech back instant
    result.tracks[20] = labels[19].end;   // the end of the shot
    lines[18] = lines[19] = labels[18].line;
    lines[20] = labels[19].line;
    return MoveToImage(std::move(result), lines, offset);
}

std::string LabelRefusalMessage(std::string_view fileName, const LabelRefusal& refusal) {
    if (refusal.line == 0) {
        return FillText(text::kLabelFileRefusal, {std::string(fileName), refusal.reason});
    }
    return FillText(text::kLabelRefusal,
                    {std::string(fileName), std::to_string(refusal.line), refusal.reason});
}

std::string LabelTimeForAddress(std::uint32_t address) {
    address &= 0xFFFFFFu;
    // The middle of the address's 64 µs, so that the text's float lands well inside them.
    const double start =
        (static_cast<double>(address) - static_cast<double>(kSoundOffset)) / kModuleRate;
    const double middle = start + 0.5 / kModuleRate;
    const auto text = FindTimeText(
        middle, 3, 6, [address](float v) { return TimeToAddress(v) == address; }, 0.001);
    // Every 24-bit address has six-decimal texts; the middle's own text is one of them.
    std::string chosen = text ? *text : Seconds(middle);
    const std::size_t point = chosen.find('.');
    chosen.append(6 - (chosen.size() - point - 1), '0');
    return chosen;
}

std::string LabelTimeForValue(float seconds) {
    const std::uint32_t address = TimeToAddress(seconds);
    // The shortest text that reads back as this very float is what the user typed, as far as
    // the float remembers it: written out to six decimals when it has no more.
    char shortest[128];
    const auto printed =
        std::to_chars(shortest, shortest + sizeof shortest, seconds, std::chars_format::fixed);
    if (printed.ec == std::errc{}) {
        std::string text(shortest, printed.ptr);
        const std::size_t point = text.find('.');
        const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
        if (decimals <= 6) {
            text += point == std::string::npos ? "." : "";
            text.append(6 - decimals, '0');
            return text; // the same float, so the same address
        }
    }
    const auto text = FindTimeText(
        seconds, 6, 6, [address](float v) { return TimeToAddress(v) == address; }, 0.001);
    return text ? *text : Seconds(seconds);
}

std::string WriteLabelFile(const std::array<std::string, kTrackEndCount>& ends) {
    std::string out;
    const auto region = [&out](const std::string& start, const std::string& end,
                               std::string_view name) {
        out += start;
        out += '\t';
        out += end;
        out += '\t';
        out += name;
        out += '\n';
    };
    region("0.000000", ends[0], text::kRegionNames[0]);
    for (std::size_t k = 1; k < 18; ++k) {
        region(ends[k - 1], ends[k], text::kRegionNames[k]);
    }
    region(ends[18], ends[19], text::kRegionNames[18]);
    region(ends[19], ends[20], text::kRegionNames[19]);
    return out;
}

std::string LabelFileForTimes(const TrackTimes& times, std::int64_t offset) {
    std::array<std::string, kTrackEndCount> ends;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        // In the image's own time base the time is written as typed, as far as the float keeps it.
        ends[k] = offset == 0 ? LabelTimeForValue(times[k + 1])
                              : TextForSample(SampleOfTime(times[k + 1]) - offset);
    }
    return WriteLabelFile(ends);
}

std::string LabelFileForSamples(std::span<const std::int64_t, kTrackEndCount> ends,
                                std::int64_t offset) {
    std::array<std::string, kTrackEndCount> texts;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        texts[k] = TextForSample(ends[k] - offset);
    }
    return WriteLabelFile(texts);
}

std::string LabelFileForImage(ConstImage image) {
    std::array<std::string, kTrackEndCount> ends;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t at = kTrackTableOffset + (k + 1) * kTrackEntrySize;
        const std::uint32_t address = (static_cast<std::uint32_t>(image[at]) << 16) |
                                      (static_cast<std::uint32_t>(image[at + 1]) << 8) |
                                      image[at + 2];
        ends[k] = LabelTimeForAddress(address);
    }
    return WriteLabelFile(ends);
}

} // namespace oktu
