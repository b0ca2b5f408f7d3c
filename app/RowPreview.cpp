// The Assemble dialog's rows heard: a file converted, a range's tracks made and levelled.
#include "RowPreview.h"

#include "FillText.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "SoundSource.h"
#include "SpeedSteps.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace oktu {

namespace {

// Why a file could not be opened, in the words the assembly uses.
std::string WhyNotOpened(const QString& path) {
    const QFileInfo file(path);
    // Asked first because isFile is false for a missing path too, which would then be reported as
    // not a regular file.
    if (!file.exists()) {
        return TranslatedPattern(sound::text::kNoSuchFile);
    }
    if (!file.isFile()) {
        return TranslatedPattern(sound::text::kNotRegular);
    }
    return TranslatedPattern(sound::text::kCannotRead);
}

// The file opened as a sound, or why it cannot be.
sound::Opened OpenRowFile(const QString& path, std::string& reason) {
    sound::Opened opened = sound::SoundSource::OpenFile(FsPath(path).string());
    if (opened.status == sound::OpenStatus::CannotOpen) {
        reason = WhyNotOpened(path);
    } else if (opened.status != sound::OpenStatus::Opened) {
        // The callers take an empty reason as success and go on to use opened.source, so a failure
        // has to leave its words here.
        reason = opened.reason;
    }
    return opened;
}

} // namespace

RowSound PieceSound(const QString& path) {
    RowSound heard;
    sound::Opened opened = OpenRowFile(path, heard.reason);
    if (!heard.reason.empty()) {
        return heard;
    }
    const sound::ConvertResult converted =
        sound::ConvertSound(*opened.source, kMaxSoundSamples, heard.samples);
    // Only these two results discard the samples; with any other status, what was converted is
    // kept and played.
    if (converted.status == sound::ConvertStatus::Failed ||
        converted.status == sound::ConvertStatus::Stopped) {
        heard.samples.clear();
        heard.reason = converted.reason;
    } else if (heard.samples.empty()) {
        heard.reason = sound::text::kEmptyPiece;
    }
    return heard;
}

RowSound RangeSound(const RangeRow& row, std::optional<std::size_t> slot, bool trim,
                    double peakDbfs) {
    RowSound heard;
    // Checked before the file is opened, so a bad range is reported even when the recording is
    // missing too.
    if (const auto problem = sound::SpeedRangeProblem(row.range)) {
        heard.reason = *problem;
        return heard;
    }
    sound::Opened opened = OpenRowFile(row.file, heard.reason);
    if (!heard.reason.empty()) {
        return heard;
    }
    sound::SpeedSteps steps;
    try {
        steps = sound::MakeSpeedSteps(*opened.source, row.range, trim);
    } catch (const sound::DecodeError& e) {
        heard.reason = FillText(sound::text::kCannotDecodePiece, {e.what()});
        return heard;
    }
    if (steps.refusal) {
        // A refusal tied to one track is prefixed with that slot's words; one about the whole
        // range stands alone.
        heard.reason = steps.refusal->slot
                           ? sound::SlotWords(*steps.refusal->slot) + ": " + steps.refusal->reason
                           : steps.refusal->reason;
        return heard;
    }
    // Points into steps.tracks, so steps must stay unchanged until the samples are made.
    std::vector<const sound::MadeTrack*> tracks;
    for (const sound::MadeTrack& track : steps.tracks) {
        if (!slot || track.slot == *slot) {
            tracks.push_back(&track);
        }
    }
    // One gain for what is heard, as the set gets one.
    double peak = 0;
    // Only the chosen tracks are measured: a quiet track heard alone is raised to the full peak,
    // while among the others it keeps its relative level.
    for (const sound::MadeTrack* track : tracks) {
        for (const float x : track->levels) {
            peak = std::max(peak, static_cast<double>(std::fabs(x)));
        }
    }
    // For a peak of 0.25 and peakDbfs of -6, the target is about 0.501 and the gain about 2.005.
    // Silence has a peak of 0 and takes a gain of 1, which avoids dividing by zero.
    const auto gain = static_cast<float>(peak > 0 ? std::pow(10.0, peakDbfs / 20.0) / peak : 1.0);
    sound::Quantizer quantizer;
    sound::ConversionReport report;
    std::vector<float> scaled;
    std::vector<std::uint8_t> bytes;
    for (const sound::MadeTrack* track : tracks) {
        // Sized for each track, since transform writes into existing elements and does not grow
        // the vector.
        scaled.resize(track->levels.size());
        std::ranges::transform(track->levels, scaled.begin(), [gain](float x) { return x * gain; });
        quantizer.Run(scaled, bytes, report);
        heard.samples.insert(heard.samples.end(), bytes.begin(), bytes.end());
    }
    // A single slot repeats; the run of all tracks plays once, so that the steps are heard in
    // order.
    heard.loop = slot.has_value();
    return heard;
}

} // namespace oktu
