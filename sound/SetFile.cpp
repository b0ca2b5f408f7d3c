// Reading and writing set files.
#include "SetFile.h"

#include "FillText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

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
        return "the gun track";
    case kShootSlot:
        return "the gun shoot";
    case kBreechSlot:
        return "the breech back";
    default:
        return "track " + std::to_string(slot + 1);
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
        // The later of the two lines is the one to blame.
        const bool gunLater = gun->line > piece->line;
        const SetPiece& later = gunLater ? *gun : *piece;
        const SetPiece& earlier = gunLater ? *piece : *gun;
        return SetRefusal{later.line,
                          FillText(text::kGunAndParts, {SlotKey(gunLater ? kGunSlot : part),
                                                        SlotKey(gunLater ? part : kGunSlot),
                                                        std::to_string(earlier.line)})};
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
        const auto slot = SlotOfKey(key);
        if (!slot) {
            return refuse(number, FillText(text::kUnknownTrack, {std::string(key)}));
        }
        if (path.empty()) {
            return refuse(number, std::string(text::kNoPath));
        }
        // The system would end the path at the zero byte: another file than the one written.
        if (path.find('\0') != std::string_view::npos) {
            return refuse(number, std::string(text::kZeroByte));
        }
        auto& piece = read.set.pieces[*slot];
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
        return refuse(0, std::string(text::kNoRunningTrack));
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
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        const auto& piece = set.pieces[slot];
        if (!piece) {
            continue;
        }
        const std::string& path = piece->path;
        if (path.empty() || Trimmed(path).size() != path.size() ||
            path.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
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
