// Reading and writing set files.
#include "SetFile.h"

#include "FillText.h"
#include "TrackSettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace oktu::sound {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A path that reads back as itself from the rest of a line: not empty, no blank at its ends, no
// line feed and no zero byte.
bool WritablePath(const std::string& path) {
    return !path.empty() && Trimmed(path).size() == path.size() &&
           path.find_first_of(std::string_view("\n\0", 2)) == std::string::npos;
}

// ---- Range lines ------------------------------------------------------------------------------

// The shortest text that reads back as the same number.
std::string NumberText(double value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return {text, written.ptr};
}

// A whole word in the fields' number form ("1", "1.25", ".5", "2e-1"), as a double.
std::optional<double> NumberOf(std::string_view word) {
    if (word.empty() || !IsNumberText(word) || word.find(' ') != std::string_view::npos) {
        return std::nullopt;
    }
    if (word.front() == '+') {
        word.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// The last words of a range line that are its options rather than its path.
bool LooksLikeSpeeds(std::string_view word) {
    return word.starts_with('@');
}
bool LooksLikeLength(std::string_view word) {
    return word.size() >= 2 && (word.back() == 's' || word.back() == 'S') &&
           (std::isdigit(static_cast<unsigned char>(word.front())) != 0 || word.front() == '.');
}

// The rest of a line split at its last blank: what comes before (without its blanks at the end)
// and the last word.
std::pair<std::string_view, std::string_view> SplitLastWord(std::string_view text) {
    const std::size_t blank = text.find_last_of(" \t");
    if (blank == std::string_view::npos) {
        return {{}, text};
    }
    return {Trimmed(text.substr(0, blank)), text.substr(blank + 1)};
}

// "@FROM-TO": FROM is read as far as it is a number, so that an exponent's sign is no separator.
std::optional<std::pair<double, double>> SpeedsOf(std::string_view word) {
    word.remove_prefix(1);
    double from = 0;
    const char* end = word.data() + word.size();
    const auto parsed = std::from_chars(word.data(), end, from);
    if (parsed.ec != std::errc{} || parsed.ptr == end || *parsed.ptr != '-') {
        return std::nullopt;
    }
    const auto checkedFrom = NumberOf({word.data(), parsed.ptr});
    const auto to = NumberOf({parsed.ptr + 1, end});
    if (!checkedFrom || !to) {
        return std::nullopt;
    }
    return std::pair{*checkedFrom, *to};
}

// The track number of one side of "A-B": one to three digits, else nullopt.
std::optional<std::size_t> RangeEnd(std::string_view digits) {
    if (digits.empty() || digits.size() > 3 ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::size_t track = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), track);
    return track;
}

bool IsRangeKey(std::string_view key) {
    return key.size() >= 2 && key.front() >= '0' && key.front() <= '9' &&
           key.find('-') != std::string_view::npos;
}

// Reads "A-B PATH [@FROM-TO] [LENGTHs]" into the set; the refusal when the line cannot be read.
std::optional<SetRefusal> ReadRangeLine(std::string_view key, std::string_view rest, int line,
                                        SoundSet& set) {
    const auto refusal = [line](std::string reason) {
        return std::optional<SetRefusal>(SetRefusal{line, std::move(reason)});
    };
    const std::size_t dash = key.find('-');
    const auto a = RangeEnd(key.substr(0, dash));
    const auto b = RangeEnd(key.substr(dash + 1));
    if (!a || !b) {
        return refusal(FillText(text::kBadRange, {std::string(key)}));
    }
    if (*a == 0 || *b == 0) {
        return refusal(FillText(text::kRangeOutside, {std::string(key)}));
    }
    SpeedRange range;
    range.first = *a - 1;
    range.last = *b - 1;
    std::optional<std::string_view> speeds;
    std::optional<std::string_view> length;
    std::string_view path = rest;
    for (;;) {
        const auto [before, word] = SplitLastWord(path);
        std::optional<std::string_view>* option = LooksLikeSpeeds(word)   ? &speeds
                                                  : LooksLikeLength(word) ? &length
                                                                          : nullptr;
        if (option == nullptr || word.empty()) {
            break;
        }
        if (*option) {
            return refusal(FillText(option == &speeds ? text::kSpeedsTwice : text::kLengthTwice,
                                    {std::string(word), std::string(**option)}));
        }
        *option = word;
        path = before;
    }
    if (path.empty()) {
        return refusal(TranslatedPattern(text::kNoPath));
    }
    if (path.find('\0') != std::string_view::npos) {
        return refusal(TranslatedPattern(text::kZeroByte));
    }
    if (speeds) {
        const auto pair = SpeedsOf(*speeds);
        if (!pair) {
            return refusal(FillText(text::kBadSpeeds, {std::string(*speeds)}));
        }
        std::tie(range.from, range.to) = *pair;
    }
    if (length) {
        const auto seconds = NumberOf(length->substr(0, length->size() - 1));
        if (!seconds) {
            return refusal(FillText(text::kBadLength, {std::string(*length)}));
        }
        range.seconds = *seconds;
    }
    return PutSpeedRange(set, range, SetPiece{std::string(path), line});
}

// The line a range writes, at its first slot; nothing at its other slots. The refusal when the
// set does not hold the range whole or its path would not read back.
std::string RangeLine(const SoundSet& set, std::size_t slot, std::string& refusal) {
    const SpeedRange& range = *set.ranges[slot];
    const SetPiece& piece = *set.pieces[slot];
    if (const auto problem = SetRangeProblem(set, slot)) {
        refusal = *problem;
        return {};
    }
    const std::string_view last = SplitLastWord(piece.path).second;
    if (!WritablePath(piece.path) || LooksLikeSpeeds(last) || LooksLikeLength(last)) {
        refusal = FillText(text::kUnwritableRangePath, {SlotWords(slot), piece.path});
        return {};
    }
    if (slot != range.first) {
        return {};
    }
    return RangeKey(range) + ' ' + piece.path + " @" + NumberText(range.from) + '-' +
           NumberText(range.to) + ' ' + NumberText(range.seconds) + "s\n";
}

} // namespace

std::string SlotKey(std::size_t slot) {
    switch (slot) {
    case kGunSlot:
        return "gun";
    case kShootSlot:
        return "shoot";
    case kBreechSlot:
        return "breech";
    default:
        return std::to_string(slot + 1);
    }
}

std::string SlotWords(std::size_t slot) {
    switch (slot) {
    case kGunSlot:
        return TranslatedPattern(text::kSlotGunTrack);
    case kShootSlot:
        return TranslatedPattern(text::kSlotGunShoot);
    case kBreechSlot:
        return TranslatedPattern(text::kSlotBreechBack);
    default:
        return FillText(text::kSlotTrack, {std::to_string(slot + 1)});
    }
}

std::optional<std::size_t> SlotOfKey(std::string_view key) {
    std::string lower(key);
    std::ranges::transform(lower, lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::size_t slot : {kGunSlot, kShootSlot, kBreechSlot}) {
        if (lower == SlotKey(slot)) {
            return slot;
        }
    }
    if (key.empty() || key.size() > 3 ||
        !std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    unsigned track = 0;
    std::from_chars(key.data(), key.data() + key.size(), track);
    if (track < 1 || track > kGunSlot) {
        return std::nullopt;
    }
    return track - 1;
}

std::optional<SetRefusal> SetConflict(const SoundSet& set) {
    const auto& gun = set.pieces[kGunSlot];
    if (!gun) {
        return std::nullopt;
    }
    for (const std::size_t part : {kShootSlot, kBreechSlot}) {
        const auto& piece = set.pieces[part];
        if (!piece) {
            continue;
        }
        // The later of the two lines is the one to blame; a piece on no line came after the
        // file (a set being edited), and of two such the gun track.
        const auto order = [](const SetPiece& p) {
            return p.line == 0 ? std::numeric_limits<int>::max() : p.line;
        };
        const bool gunLater = order(*gun) >= order(*piece);
        const SetPiece& later = gunLater ? *gun : *piece;
        const SetPiece& earlier = gunLater ? *piece : *gun;
        const std::string first = SlotKey(gunLater ? kGunSlot : part);
        const std::string second = SlotKey(gunLater ? part : kGunSlot);
        return SetRefusal{
            later.line,
            earlier.line == 0
                ? FillText(text::kGunAndPartsNoLine, {first, second})
                : FillText(text::kGunAndParts, {first, second, std::to_string(earlier.line)})};
    }
    return std::nullopt;
}

SetFileRead ReadSetFile(std::string_view content) {
    SetFileRead read;
    const auto refuse = [&read](int line, std::string reason) {
        read.set = {};
        read.refusal = SetRefusal{line, std::move(reason)};
        return read;
    };
    // A byte order mark, as some editors put before the text, is no part of the first line.
    if (content.starts_with("\xEF\xBB\xBF")) {
        content.remove_prefix(3);
    }
    int number = 0;
    while (!content.empty()) {
        ++number;
        const std::size_t end = content.find('\n');
        const std::string_view line =
            Trimmed(content.substr(0, end == std::string_view::npos ? content.size() : end));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t keyEnd = std::min(line.find(' '), line.find('\t'));
        const std::string_view key = line.substr(0, keyEnd);
        const std::string_view path =
            keyEnd == std::string_view::npos ? std::string_view{} : Trimmed(line.substr(keyEnd));
        if (IsRangeKey(key)) {
            if (const auto refusal = ReadRangeLine(key, path, number, read.set)) {
                return refuse(refusal->line, refusal->reason);
            }
            continue;
        }
        const auto slot = SlotOfKey(key);
        if (!slot) {
            return refuse(number, FillText(text::kUnknownTrack, {std::string(key)}));
        }
        if (path.empty()) {
            return refuse(number, TranslatedPattern(text::kNoPath));
        }
        // The system would end the path at the zero byte: another file than the one written.
        if (path.find('\0') != std::string_view::npos) {
            return refuse(number, TranslatedPattern(text::kZeroByte));
        }
        auto& piece = read.set.pieces[*slot];
        if (const auto& range = read.set.ranges[*slot]) {
            return refuse(number,
                          FillText(text::kTrackInRange,
                                   {SlotWords(*slot), FillText(text::kTheRange, {RangeKey(*range)}),
                                    std::to_string(piece->line)}));
        }
        if (piece) {
            return refuse(
                number, FillText(text::kGivenTwice, {SlotKey(*slot), std::to_string(piece->line)}));
        }
        piece = SetPiece{std::string(path), number};
        if (const auto conflict = SetConflict(read.set)) {
            return refuse(conflict->line, conflict->reason);
        }
    }
    bool running = false;
    for (std::size_t slot = kFirstRunningSlot; slot <= kLastRunningSlot; ++slot) {
        running = running || read.set.pieces[slot].has_value();
    }
    if (!running) {
        return refuse(0, TranslatedPattern(text::kNoRunningTrack));
    }
    return read;
}

std::string SetRefusalMessage(std::string_view fileName, const SetRefusal& refusal) {
    if (refusal.line == 0) {
        return FillText(text::kSetFileRefusal, {std::string(fileName), refusal.reason});
    }
    return FillText(text::kSetRefusal,
                    {std::string(fileName), std::to_string(refusal.line), refusal.reason});
}

SetFileWrite WriteSetFile(const SoundSet& set) {
    SetFileWrite written;
    written.content = text::kSetFileHeader;
    if (std::ranges::any_of(set.ranges, [](const auto& range) { return range.has_value(); })) {
        written.content += text::kSetFileRangeHeader;
    }
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const auto& piece = set.pieces[slot];
        if (!piece) {
            continue;
        }
        if (set.ranges[slot]) {
            std::string refusal;
            written.content += RangeLine(set, slot, refusal);
            if (!refusal.empty()) {
                written.content.clear();
                written.refusal = std::move(refusal);
                return written;
            }
            continue;
        }
        const std::string& path = piece->path;
        if (!WritablePath(path)) {
            written.content.clear();
            written.refusal = FillText(text::kUnwritablePath, {SlotWords(slot), path});
            return written;
        }
        written.content += SlotKey(slot);
        written.content += ' ';
        written.content += path;
        written.content += '\n';
    }
    return written;
}

std::string RangeKey(const SpeedRange& range) {
    return std::to_string(range.first + 1) + '-' + std::to_string(range.last + 1);
}

std::string RangeWords(const SpeedRange& range) {
    return FillText(text::kRangeWords,
                    {std::to_string(range.first + 1), std::to_string(range.last + 1)});
}

double SpeedOfSlot(const SpeedRange& range, std::size_t slot) {
    if (range.last <= range.first) {
        return range.from;
    }
    const double step =
        static_cast<double>(slot - range.first) / static_cast<double>(range.last - range.first);
    return range.from * std::pow(range.to / range.from, step);
}

std::optional<std::string> SpeedRangeProblem(const SpeedRange& range) {
    if (range.first < kFirstRunningSlot || range.last > kLastRunningSlot ||
        range.first > kLastRunningSlot || range.last < kFirstRunningSlot) {
        return FillText(text::kRangeOutside, {RangeKey(range)});
    }
    if (range.first >= range.last) {
        return FillText(text::kRangeBackwards, {RangeKey(range)});
    }
    const std::string speeds = '@' + NumberText(range.from) + '-' + NumberText(range.to);
    // Written so that a speed that is no number fails too.
    if (!(range.from > 0 && range.to > 0 && range.from <= kMaxSpeed && range.to <= kMaxSpeed)) {
        return FillText(text::kSpeedsOutside, {speeds, NumberText(kMaxSpeed)});
    }
    if (range.from > range.to) {
        return FillText(text::kSpeedsBackwards, {speeds});
    }
    if (!(range.seconds >= kShortestRangeSeconds && range.seconds <= kLongestRangeSeconds)) {
        return FillText(text::kLengthOutside,
                        {NumberText(range.seconds), NumberText(kShortestRangeSeconds),
                         NumberText(kLongestRangeSeconds)});
    }
    return std::nullopt;
}

std::optional<std::string> SetRangeProblem(const SoundSet& set, std::size_t slot) {
    const auto& range = set.ranges[slot];
    if (!range) {
        return std::nullopt;
    }
    if (const auto problem = SpeedRangeProblem(*range)) {
        return FillText(text::kSetFileRefusal, {SlotWords(slot), *problem});
    }
    const auto& piece = set.pieces[slot];
    bool whole = piece && slot >= range->first && slot <= range->last;
    for (std::size_t k = range->first; whole && k <= range->last; ++k) {
        whole = set.ranges[k] == range && set.pieces[k] && set.pieces[k]->path == piece->path;
    }
    if (!whole) {
        return FillText(text::kBrokenRange, {SlotWords(slot), RangeKey(*range)});
    }
    return std::nullopt;
}

std::optional<SetRefusal> PutSpeedRange(SoundSet& set, const SpeedRange& range,
                                        const SetPiece& piece) {
    if (const auto problem = SpeedRangeProblem(range)) {
        return SetRefusal{piece.line, *problem};
    }
    for (std::size_t slot = range.first; slot <= range.last; ++slot) {
        if (const auto& other = set.pieces[slot]) {
            const auto& otherRange = set.ranges[slot];
            const std::string what =
                otherRange ? FillText(text::kTheRange, {RangeKey(*otherRange)}) : SlotWords(slot);
            const std::string self = FillText(text::kTheRange, {RangeKey(range)});
            return SetRefusal{
                piece.line, other->line == 0 ? FillText(text::kOverlapsNoLine, {self, what})
                                             : FillText(text::kOverlaps,
                                                        {self, what, std::to_string(other->line)})};
        }
    }
    for (std::size_t slot = range.first; slot <= range.last; ++slot) {
        set.pieces[slot] = piece;
        set.ranges[slot] = range;
    }
    return std::nullopt;
}

std::string SetPathFor(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const std::filesystem::path relative =
        file.lexically_normal().lexically_relative(folder.lexically_normal());
    // Relative only when the file lies in or below the folder of both absolute or both relative
    // paths: a walk up through ".." would break when the set is moved with its sounds.
    if (relative.empty() || *relative.begin() == "..") {
        return file.string();
    }
    return relative.generic_string();
}

std::filesystem::path ResolveSetPath(const std::filesystem::path& folder, std::string_view path) {
    // An absolute path replaces the folder.
    return folder / std::filesystem::path(path);
}

} // namespace oktu::sound
