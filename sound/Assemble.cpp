// Assembling a sound from one file per track: decoding, the length check, the loop trim, the
// set's one gain, the 8-bit step over the joined sound and the track ends.
#include "Assemble.h"

#include "FillText.h"
#include "LoopSeams.h"
#include "SoundImport.h"
#include "TimeText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <system_error>
#include <variant>

namespace oktu::sound {

namespace {

namespace fs = std::filesystem;

// No piece is stopped by its length: a set too long is told with every piece's true length.
constexpr std::size_t kUncounted = std::numeric_limits<std::size_t>::max() / 2;

// A file decoded to the module's rate, before its level and its 8-bit step.
struct Decoded {
    std::size_t slot = 0;
    const SetPiece* piece = nullptr;
    fs::path path;
    ConversionReport conversion;
    std::vector<float> levels; // empty once the set is known to be too long
    std::size_t length = 0;    // its samples (for a sound too long, at least this many)
    bool exact = false;        // 8-bit samples at the module's rate: nothing to dither
    // Made from a range's recording.
    std::optional<SpeedStep> step;
};

// Why a file that SoundSource could not open was refused.
std::string CannotOpenReason(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return TranslatedPattern(text::kNoSuchFile);
    }
    if (!error && !fs::is_regular_file(status)) {
        return TranslatedPattern(text::kNotRegular);
    }
    return TranslatedPattern(text::kCannotRead);
}

// Why an opened file gives no piece; empty when it opened as a sound.
std::string OpenRefusal(const Opened& opened, const fs::path& path) {
    switch (opened.status) {
    case OpenStatus::CannotOpen:
        return CannotOpenReason(path);
    case OpenStatus::NotAudio:
        return FillText(text::kNotASound, {opened.reason});
    case OpenStatus::Unusable:
        return FillText(text::kCannotDecodePiece, {opened.reason});
    case OpenStatus::Opened:
        break;
    }
    return {};
}

// A range's tracks made from its recording, or the refusal naming the range or the track.
std::variant<SpeedSteps, AssembleRefusal> MakeRange(const SoundSet& set, std::size_t slot,
                                                    const fs::path& path, bool trim) {
    const SpeedRange& range = *set.ranges[slot];
    const SetPiece& piece = *set.pieces[slot];
    const auto refusal = [&](std::optional<std::size_t> track, const std::string& why) {
        return AssembleRefusal{
            track.value_or(slot), piece.line,
            FillText(text::kPieceRefusal,
                     {track ? SlotWords(*track) : RangeWords(range), piece.path, why})};
    };
    if (const auto problem = SetRangeProblem(set, slot)) {
        return AssembleRefusal{slot, piece.line, *problem};
    }
    Opened opened = SoundSource::OpenFile(path.string());
    if (const std::string why = OpenRefusal(opened, path); !why.empty()) {
        return refusal(std::nullopt, why);
    }
    try {
        SpeedSteps steps = MakeSpeedSteps(*opened.source, range, trim);
        if (steps.refusal) {
            return refusal(steps.refusal->slot, steps.refusal->reason);
        }
        return steps;
    } catch (const DecodeError& e) {
        return refusal(std::nullopt, FillText(text::kCannotDecodePiece, {e.what()}));
    }
}

std::string Seconds(std::size_t samples, int decimals = 2) {
    return FixedText(static_cast<double>(samples) / kModuleRate, decimals);
}

// The slots a whole set joins, in order: tracks 1 to 18, then the gun track whole or in parts.
std::vector<std::size_t> JoinOrder(const SoundSet& set) {
    std::vector<std::size_t> order(kGunSlot);
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (set.pieces[kGunSlot]) {
        order.push_back(kGunSlot);
    } else {
        order.push_back(kShootSlot);
        order.push_back(kBreechSlot);
    }
    return order;
}

// The slots without a file, named in one reason; empty when every slot has one.
std::string MissingReason(const SoundSet& set, std::optional<std::size_t>& first) {
    std::vector<std::string> missing;
    for (std::size_t slot = 0; slot < kGunSlot; ++slot) {
        if (!set.pieces[slot]) {
            first = first ? first : slot;
            missing.push_back(SlotWords(slot));
        }
    }
    std::string reason;
    if (!missing.empty()) {
        std::string names = missing.front();
        for (std::size_t i = 1; i < missing.size(); ++i) {
            names += ", " + missing[i];
        }
        reason = FillText(text::kNoFileFor, {names});
    }
    const bool shoot = set.pieces[kShootSlot].has_value();
    const bool breech = set.pieces[kBreechSlot].has_value();
    std::string gun;
    if (!set.pieces[kGunSlot] && !shoot && !breech) {
        first = first ? first : kGunSlot;
        gun = TranslatedPattern(text::kNoFileForGun);
    } else if (!set.pieces[kGunSlot] && shoot != breech) {
        const std::size_t slot = shoot ? kBreechSlot : kShootSlot;
        first = first ? first : slot;
        gun = FillText(text::kNoFileFor, {SlotWords(slot)});
    }
    if (!gun.empty()) {
        reason += (reason.empty() ? "" : "; ") + gun;
    }
    return reason;
}

// The samples of the longest pieces, named: "track 3 (a.wav, 12.30 s), ...".
std::string LongestPieces(const std::vector<Decoded>& decoded) {
    std::vector<const Decoded*> byLength;
    for (const Decoded& d : decoded) {
        byLength.push_back(&d);
    }
    std::ranges::stable_sort(byLength, std::greater<>{}, &Decoded::length);
    std::string names;
    for (std::size_t i = 0; i < byLength.size() && i < 3; ++i) {
        names += (i == 0 ? "" : ", ") +
                 FillText(text::kLongPiece, {SlotWords(byLength[i]->slot), byLength[i]->piece->path,
                                             Seconds(byLength[i]->length)});
    }
    return names;
}

// The samples of a piece levelled by gain and rounded to 8 bits, without dither: the loop's
// seam is judged on the steps the module plays, and the same piece always gives the same choice.
std::vector<std::uint8_t> Rounded(std::span<const float> levels, double gain) {
    std::vector<std::uint8_t> bytes(levels.size());
    std::ranges::transform(levels, bytes.begin(), [gain](float x) {
        return static_cast<std::uint8_t>(
            std::clamp(std::floor(static_cast<double>(x) * gain * 128.0 + 128.5), 0.0, 255.0));
    });
    return bytes;
}

// The length at which a running piece, played over and over on its own, loops most smoothly:
// the end within the last `reach` samples whose tail runs into the piece's start with the
// smallest seam measure, judged by the predictor of the whole piece; nothing past the end takes
// part, so the whole piece is a candidate too. Among ends that loop equally well the latest is
// kept. A piece too short to have a choice keeps its length.
std::size_t SmoothLoopLength(std::span<const float> levels, double gain, std::size_t reach) {
    const std::size_t length = levels.size();
    if (length < 2 * kSeamWindow || reach == 0) {
        return length;
    }
    const std::vector<std::uint8_t> bytes = Rounded(levels, gain);
    // The piece keeps at least two seam windows, so that each end is measurable.
    const std::size_t earliest = std::max(length - std::min(reach, length), 2 * kSeamWindow);
    const SeamModel model = FitSeamModel(bytes, 0, length);
    const SeamPart head = HeadPart(bytes, 0, model);
    const auto measureAt = [&](std::size_t end) {
        return PartMeasure(head, TailPart(bytes, static_cast<std::int64_t>(end), model));
    };
    std::size_t best = length;
    double bestMeasure = measureAt(length);
    for (std::size_t end = length; end-- > earliest;) {
        // A margin keeps rounding noise from moving the end further back for nothing.
        if (const double m = measureAt(end); m < bestMeasure - 1e-9) {
            best = end;
            bestMeasure = m;
        }
    }
    return best;
}

} // namespace

AssembleResult Assemble(const SoundSet& set, const fs::path& folder,
                        const AssembleOptions& options) {
    AssembleResult result;
    const auto refuse = [&result](std::optional<std::size_t> slot, int line, std::string reason) {
        result.refusal = AssembleRefusal{slot, line, std::move(reason)};
        return result;
    };
    const auto refusePiece = [&refuse](const Decoded& d, const std::string& why) {
        return refuse(d.slot, d.piece->line,
                      FillText(text::kPieceRefusal, {SlotWords(d.slot), d.piece->path, why}));
    };

    // Also false for a level that is no number.
    if (!(options.peakDbfs >= kMinPeakDbfs && options.peakDbfs <= kMaxPeakDbfs)) {
        return refuse(std::nullopt, 0,
                      FillText(text::kBadPeak,
                               {FixedText(kMinPeakDbfs, 0), "+" + FixedText(kMaxPeakDbfs, 0)}));
    }
    if (const auto conflict = SetConflict(set)) {
        return refuse(kGunSlot, conflict->line, conflict->reason);
    }
    std::optional<std::size_t> firstMissing;
    if (const std::string missing = MissingReason(set, firstMissing); !missing.empty()) {
        return refuse(firstMissing, 0, missing);
    }
    const std::size_t maxSamples = options.maxSamples > 0 ? options.maxSamples : kMaxSoundSamples;

    // Every file decoded before anything is judged as a whole. Once the pieces hold more than the
    // module does with every trim, the rest are only counted: the set is refused, and memory
    // stays bounded.
    const std::vector<std::size_t> order = JoinOrder(set);
    // The trim takes at most its reach off each running track: a set that fits once trimmed is
    // kept whole until then.
    std::size_t reach = 0;
    if (options.trim) {
        // Any reach beyond a second is as good as a second: no loop is trimmed by more.
        const double samples = std::floor(options.trimMs * kModuleRate / 1000.0);
        reach = samples >= 1 ? static_cast<std::size_t>(std::min(samples, kModuleRate * 1.0)) : 0;
    }
    const std::size_t kept = maxSamples + (kLastRunningSlot - kFirstRunningSlot + 1) * reach;
    std::vector<Decoded> decoded;
    std::size_t total = 0;
    bool tooLong = false;
    SpeedSteps made; // the tracks of the range being joined, read at its first track
    for (const std::size_t slot : order) {
        Decoded& d = decoded.emplace_back();
        d.slot = slot;
        d.piece = &*set.pieces[slot];
        d.path = ResolveSetPath(folder, d.piece->path);
        if (const auto& range = set.ranges[slot]) {
            if (slot == range->first) {
                auto steps = MakeRange(set, slot, d.path, options.trim);
                if (auto* refusal = std::get_if<AssembleRefusal>(&steps)) {
                    result.refusal = std::move(*refusal);
                    return result;
                }
                made = std::move(std::get<SpeedSteps>(steps));
            }
            const auto track = std::ranges::find(made.tracks, slot, &MadeTrack::slot);
            if (track == made.tracks.end()) {
                return refuse(slot, d.piece->line,
                              SetRangeProblem(set, slot).value_or(FillText(
                                  text::kBrokenRange, {SlotWords(slot), RangeKey(*range)})));
            }
            d.levels = std::move(track->levels);
            d.length = d.levels.size();
            d.step = track->step;
            d.conversion.source = made.format;
            d.conversion.samples = d.length;
            total += d.length;
            if (options.progress && !options.progress(decoded.size(), order.size())) {
                result.stopped = true;
                return refuse(std::nullopt, 0, TranslatedPattern(text::kStopped));
            }
            continue;
        }
        Opened opened = SoundSource::OpenFile(d.path.string());
        if (const std::string why = OpenRefusal(opened, d.path); !why.empty()) {
            return refusePiece(d, why);
        }
        d.exact = opened.source->Format().exactModuleSamples;
        // Once the set is too long, only each piece's true length is wanted, for the refusal:
        // the header's when it gives one exactly, else what decodes to the end.
        const std::optional<std::size_t> announced = opened.source->Format().ModuleSamples();
        bool lengthAnnounced = false;
        const ConvertResult converted =
            ResampleSound(*opened.source, kUncounted, [&](std::span<const float> block) {
                if (!tooLong && total + d.levels.size() + block.size() <= kept) {
                    d.levels.insert(d.levels.end(), block.begin(), block.end());
                } else if (!tooLong) {
                    tooLong = true;
                    d.levels = {};
                }
                lengthAnnounced = tooLong && announced;
                return !lengthAnnounced;
            });
        d.conversion = converted.report;
        d.length = lengthAnnounced ? *announced : converted.report.samples;
        switch (converted.status) {
        case ConvertStatus::Converted:
        case ConvertStatus::Stopped:
        case ConvertStatus::TooLong:
            break;
        case ConvertStatus::Failed:
            // A file that decodes without a fault but to no sample is empty, not broken.
            return refusePiece(d, d.length == 0 &&
                                          converted.reason == TranslatedPattern(text::kNoSound)
                                      ? TranslatedPattern(text::kEmptyPiece)
                                      : FillText(text::kCannotDecodePiece, {converted.reason}));
        }
        if (d.length == 0) {
            return refusePiece(d, TranslatedPattern(text::kEmptyPiece));
        }
        total += d.length;
        if (options.progress && !options.progress(decoded.size(), order.size())) {
            result.stopped = true;
            return refuse(std::nullopt, 0, TranslatedPattern(text::kStopped));
        }
    }

    // One gain for the whole set, on the samples before their 8-bit step: the dither then
    // spreads the steps of the levelled sound, and what clips is what the gain pushed beyond
    // full scale. It is taken after the trim, which may cut off the loudest sample.
    const double target = std::pow(10.0, options.peakDbfs / 20.0);
    const auto gainFor = [&decoded, target](double& peak) {
        peak = 0;
        for (const Decoded& d : decoded) {
            for (const float x : d.levels) {
                peak = std::max(peak, static_cast<double>(std::fabs(x)));
            }
        }
        return peak > 0 ? target / peak : 1.0;
    };
    AssembledSound sound;
    if (options.trim && !tooLong) {
        const double provisional = gainFor(sound.peakBefore);
        for (Decoded& d : decoded) {
            if (d.slot >= kFirstRunningSlot && d.slot <= kLastRunningSlot && !d.step) {
                d.levels.resize(SmoothLoopLength(d.levels, provisional, reach));
                total -= d.length - d.levels.size();
            }
        }
    }
    // Judged on the trimmed pieces; the longest are named by their files' own lengths.
    if (tooLong || total > maxSamples) {
        return refuse(std::nullopt, 0,
                      FillText(text::kSetTooLong,
                               {Seconds(total), Seconds(total - std::min(total, maxSamples)),
                                Seconds(maxSamples), LongestPieces(decoded)}));
    }
    sound.gain = gainFor(sound.peakBefore);
    const auto gain = static_cast<float>(sound.gain);
    Quantizer quantizer;
    ConversionReport levels;
    std::vector<float> scaled;
    std::vector<std::uint8_t> bytes;
    sound.samples.reserve(total);
    for (const Decoded& d : decoded) {
        AssembledPiece& piece = sound.pieces.emplace_back();
        piece.slot = d.slot;
        piece.path = d.path;
        piece.name = d.piece->path;
        piece.conversion = d.conversion;
        piece.start = sound.samples.size();
        piece.samples = d.levels.size();
        piece.trimmed = d.length - d.levels.size();
        piece.step = d.step;
        scaled.resize(d.levels.size());
        std::ranges::transform(d.levels, scaled.begin(), [gain](float x) { return x * gain; });
        quantizer.SetExact(d.exact && gain == 1.0f);
        quantizer.Run(scaled, bytes, levels);
        sound.samples.insert(sound.samples.end(), bytes.begin(), bytes.end());
    }
    sound.peakAfter = levels.peak;
    sound.clipped = levels.clipped;

    // The ends: tracks 1 to 18 back to back, the gun track from the stop track's end.
    std::int64_t end = 0;
    for (const AssembledPiece& piece : sound.pieces) {
        const auto length = static_cast<std::int64_t>(piece.samples);
        if (piece.slot < kGunSlot) {
            end += length;
            sound.ends[piece.slot] = end;
            continue;
        }
        if (piece.slot == kGunSlot || piece.slot == kShootSlot) {
            sound.ends[kGunSlot] = end; // the gun track's beginning
        }
        if (piece.slot == kGunSlot) {
            // One file: the breech back starts at its middle, for the user to place.
            sound.ends[kShootSlot] = end + length / 2;
        } else if (piece.slot == kShootSlot) {
            sound.ends[kShootSlot] = end + length;
        }
        end += length;
        if (piece.slot != kShootSlot) {
            sound.ends[kBreechSlot] = end;
        }
    }
    for (std::size_t k = 0; k < kSlotCount; ++k) {
        const auto fieldText = TimeTextForSample(sound.ends[k]);
        sound.fieldTexts[k] =
            fieldText ? *fieldText : Seconds(static_cast<std::size_t>(sound.ends[k]), 6);
    }
    result.sound = std::move(sound);
    return result;
}

std::string AssembleRefusalMessage(std::string_view setName, const AssembleRefusal& refusal) {
    if (setName.empty()) {
        return refusal.reason;
    }
    return SetRefusalMessage(setName, SetRefusal{refusal.line, refusal.reason});
}

std::vector<std::string> AssembleReportLines(const AssembledSound& sound) {
    std::vector<std::string> lines;
    lines.push_back(
        FillText(text::kAssembledLine,
                 {std::to_string(sound.pieces.size()), std::to_string(sound.samples.size()),
                  Seconds(sound.samples.size()), Seconds(kMaxSoundSamples)}));
    for (const AssembledPiece& piece : sound.pieces) {
        std::string line =
            FillText(text::kPieceLine, {SlotWords(piece.slot), Seconds(piece.samples, 3),
                                        piece.name, DescribeSource(piece.conversion.source)});
        if (piece.trimmed > 0) {
            line +=
                FillText(text::kTrimmedTail,
                         {FixedText(1000.0 * static_cast<double>(piece.trimmed) / kModuleRate, 1)});
        }
        if (piece.step) {
            line += SpeedStepDetail(*piece.step);
        }
        lines.push_back(std::move(line));
    }
    if (sound.peakBefore <= 0) {
        lines.emplace_back(text::kSilentSet);
        return lines;
    }
    const double decibels = 20.0 * std::log10(sound.gain);
    // A gain that rounds to 0.0 dB has no sign.
    const std::string gain = std::fabs(decibels) < 0.05 ? "0.0"
                             : decibels > 0             ? "+" + FixedText(decibels, 1)
                                                        : FixedText(decibels, 1);
    std::string level =
        FillText(text::kLevelLine, {gain, DecibelText(sound.peakBefore),
                                    DecibelText(sound.peakAfter), ClippedText(sound.clipped)});
    if (sound.clipped > 0) {
        level += TranslatedPattern(text::kClippedHint);
    }
    lines.push_back(std::move(level));
    return lines;
}

} // namespace oktu::sound
