// The loop seams of oktu-cli: each running track's seam graded, and the track ends proposed that
// make the sixteen seams smoothest together, on the sound region of an image.
#include "SeamJobs.h"

#include "CliTexts.h"
#include "FillText.h"
#include "Jobs.h"
#include "LabelFile.h"
#include "LoopSeams.h"
#include "Output.h"
#include "SoundConvert.h"
#include "TimeText.h"
#include "TrackSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oktu::cli {

namespace {

// The running tracks' seams as the finder reads them: the ends of tracks 1 to 18 as samples, and
// why a track cannot take part when its own texts do not convert.
struct SeamInput {
    sound::TypedEnds typed;
    sound::TrackEnds ends{};
    std::array<std::string, 18> conversionError; // per end, empty when it converted
};

SeamInput ReadEnds(const QStringList& tracks) {
    std::array<std::string, 18> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        texts[i] = tracks[static_cast<qsizetype>(i)].toStdString();
    }
    const sound::TypedEnds typed = sound::EndsOfTexts(texts);
    SeamInput input{typed, typed.ends, {}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!typed.notATime[i].empty()) {
            input.conversionError[i] = typed.notATime[i] + " (Edit" + std::to_string(i + 1) + ")";
        }
    }
    return input;
}

// The sound in the image's sound region: what was imported, or the whole region of an image.
std::span<const std::uint8_t> SoundOf(ConstImage image, std::size_t length) {
    return image.subspan(kSoundOffset, std::min(length, kParameterOffset - kSoundOffset));
}

std::size_t RangeInSamples(double ms) {
    return static_cast<std::size_t>(std::trunc(ms * kModuleRate / 1000.0));
}

// A sample as the six-decimal time text that encodes to it.
std::string TimeOf(std::int64_t sample) {
    return LabelTimeForAddress(static_cast<std::uint32_t>(sample) + kSoundOffset);
}

// Why a running track was not measured: its own field's conversion error when there is one.
std::string Problem(const sound::SeamResult& r, const SeamInput& input) {
    for (const int end : {r.track - 1, r.track}) {
        if (!input.conversionError[end - 1].empty()) {
            return "track " + std::to_string(r.track) + ": " + input.conversionError[end - 1];
        }
    }
    return r.problem;
}

std::string SeamLine(const sound::SeamResult& r) {
    const auto grade = [](double measure) {
        return TranslatedPattern(sound::GradeName(sound::GradeSeam(measure)));
    };
    return FillText(text::kSeamLine,
                    {std::to_string(r.track), TimeOf(r.end), grade(*r.measure),
                     sound::FixedText(*r.measure, 3), TimeOf(r.proposedEnd),
                     grade(*r.proposedMeasure), sound::FixedText(*r.proposedMeasure, 3)});
}

// The cranking's end when it moves: the first running track's start, which a user applies too.
std::optional<std::string> CrankingLine(const sound::SeamProposal& proposal,
                                        const SeamInput& input) {
    if (proposal.ends[0] == input.ends[0]) {
        return std::nullopt;
    }
    return FillText(text::kCrankingEndLine, {TimeOf(input.ends[0]), TimeOf(proposal.ends[0])});
}

// The limits of a build with its checks, judged on the texts this tool writes for moved ends.
sound::SeamLimits Limits(const SeamInput& input, bool checked) {
    if (!checked) {
        return {};
    }
    return sound::CheckedSeamLimits(
        input.typed, [](std::int64_t sample) -> std::optional<std::string> {
            if (sample < 0 || sample > static_cast<std::int64_t>(0xFFFFFF - kSoundOffset)) {
                return std::nullopt;
            }
            return TimeOf(sample);
        });
}

std::string UnmeasuredLine(const sound::SeamResult& r, const QStringList& tracks) {
    return FillText(text::kSeamNotMeasured,
                    {std::to_string(r.track), tracks[r.track - 1].toStdString()});
}

QJsonObject SeamJson(const sound::SeamResult& r, const SeamInput& input,
                     const QStringList& tracks) {
    if (!r.measure) {
        return {{"track", r.track},
                {"end", tracks[r.track - 1]},
                {"problem", QString::fromStdString(Problem(r, input))}};
    }
    return {{"track", r.track},
            {"end", QString::fromStdString(TimeOf(r.end))},
            {"grade", QString::fromUtf8(sound::GradeName(sound::GradeSeam(*r.measure)))},
            {"measure", *r.measure},
            {"proposedEnd", QString::fromStdString(TimeOf(r.proposedEnd))},
            {"proposedGrade",
             QString::fromUtf8(sound::GradeName(sound::GradeSeam(*r.proposedMeasure)))},
            {"proposedMeasure", *r.proposedMeasure}};
}

void TellProblems(const sound::SeamProposal& proposal, const SeamInput& input) {
    for (const sound::SeamResult& r : proposal.tracks) {
        if (!r.measure) {
            Err(Problem(r, input));
        }
    }
    if (!proposal.anyMeasured) {
        Err(text::kNoSeamMeasured);
    }
}

} // namespace

int RunSeams(const Options& o) {
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    const Image image(buffer.data(), kImageSize);
    std::size_t length = 0;
    std::optional<QStringList> tracks;
    if (o.keepTracks) {
        // The image's own table, to the sample, as a build of the image keeps it.
        if (!LoadSound(o, image, &length, o.json)) {
            return kExitFailed;
        }
        const OpenedTracks opened = TracksOfImage(image);
        tracks.emplace();
        // Entry 0 is the sound's start; entries 1 to 21 are the track ends.
        for (std::size_t k = 1; k < opened.addresses.size(); ++k) {
            *tracks << QString::fromStdString(LabelTimeForAddress(opened.addresses[k]));
        }
    } else {
        tracks = TrackEndTexts(o);
        if (!tracks || !LoadSound(o, image, &length, o.json)) {
            return kExitFailed;
        }
    }
    // The ends proposed are ends a build with its checks takes.
    const SeamInput input = ReadEnds(*tracks);
    const sound::SeamProposal proposal = sound::ProposeLoopEnds(
        SoundOf(image, length), input.ends, RangeInSamples(o.loopRangeMs), Limits(input, true));
    TellProblems(proposal, input);
    if (o.json) {
        QJsonArray seams;
        for (const sound::SeamResult& r : proposal.tracks) {
            seams.append(SeamJson(r, input, *tracks));
        }
        const QJsonObject cranking{
            {"track", 1},
            {"end", (*tracks)[0]},
            {"proposedEnd", QString::fromStdString(TimeOf(proposal.ends[0]))},
            {"moved", proposal.ends[0] != input.ends[0]}};
        const QJsonObject report{
            {"loopRangeMs", o.loopRangeMs}, {"crankingEnd", cranking}, {"seams", seams}};
        std::fputs(QJsonDocument(report).toJson(QJsonDocument::Indented).constData(), stdout);
    } else {
        if (const auto line = CrankingLine(proposal, input)) {
            Out(*line);
        }
        for (const sound::SeamResult& r : proposal.tracks) {
            Out(r.measure ? SeamLine(r) : UnmeasuredLine(r, *tracks));
        }
    }
    return proposal.anyMeasured ? kExitDone : kExitFailed;
}

bool SmoothLoops(ConstImage image, std::size_t soundLength, QStringList& tracks, double rangeMs,
                 bool checked) {
    const SeamInput input = ReadEnds(tracks);
    const sound::SeamProposal proposal = sound::ProposeLoopEnds(
        SoundOf(image, soundLength), input.ends, RangeInSamples(rangeMs), Limits(input, checked));
    TellProblems(proposal, input);
    if (!proposal.anyMeasured) {
        return false;
    }
    for (int k = 1; k <= 17; ++k) {
        if (proposal.ends[k - 1] != input.ends[k - 1]) {
            tracks[k - 1] = QString::fromStdString(TimeOf(proposal.ends[k - 1]));
        }
    }
    if (const auto line = CrankingLine(proposal, input)) {
        Out(*line);
    }
    for (const sound::SeamResult& r : proposal.tracks) {
        if (r.measure && r.proposedEnd != r.end) {
            Out(SeamLine(r));
        }
    }
    return true;
}

} // namespace oktu::cli
