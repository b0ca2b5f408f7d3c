// oktu-cli drive: loads the image, plays the run through the model of the module, saves what
// sounded as the module's WAV and tells the timeline and the switches between tracks.
#include "DriveJob.h"

#include "CliTexts.h"
#include "DriveTexts.h"
#include "Engine.h"
#include "FillText.h"
#include "Jobs.h"
#include "LabelFile.h"
#include "LoopSeams.h"
#include "Output.h"
#include "SoundJobs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace oktu::cli {

namespace {

using drive::What;

double SecondsOf(std::int64_t samples) {
    return static_cast<double>(samples) / kModuleRate;
}

// Six decimals show every sample's time exactly at 15625 Hz, where one sample lasts 0.000064 s.
std::string SecondsText(std::int64_t samples) {
    char out[32];
    std::snprintf(out, sizeof out, "%.6f", SecondsOf(samples));
    return out;
}

// Tracks count from 1 and the name table from 0. Silence is sorted out first because it must never
// be used as an index.
QString TrackName(int track) {
    return track == drive::kSilence
               ? QStringLiteral("silence")
               : QString::fromUtf8(oktu::text::kRegionNames[static_cast<std::size_t>(track - 1)]);
}

// These words are part of the JSON output and stay untranslated. The switch has no default, so
// that a compiler can warn when What gains a value without a name.
const char* EventName(What what) {
    switch (what) {
    case What::Start:
        return "start";
    case What::Throttle:
        return "throttle";
    case What::Stop:
        return "stop";
    case What::Gun:
        return "gun";
    case What::EscReady:
        return "esc-ready";
    case What::Begin:
        return "begin";
    case What::Cut:
        return "cut";
    case What::Crossfade:
        return "crossfade";
    case What::Resume:
        return "resume";
    case What::Silence:
        return "silence";
    }
    return "";
}

const char* JoinName(drive::SwitchJoin join) {
    switch (join) {
    case drive::SwitchJoin::RunsOn:
        return "runs-on";
    case drive::SwitchJoin::Jump:
        return "jump";
    case drive::SwitchJoin::Crossfade:
        return "crossfade";
    }
    return "";
}

std::string_view GradeOf(double measure) {
    return sound::GradeName(sound::GradeSeam(measure));
}

QJsonObject MomentJson(const drive::Moment& m) {
    QJsonObject entry{{"time", SecondsOf(m.sample)},
                      {"sample", static_cast<qint64>(m.sample)},
                      {"event", EventName(m.what)}};
    // Throttle is taken first because its track comes with a percentage and not with a name or
    // sound time.
    if (m.what == What::Throttle) {
        entry["track"] = m.track;
        // Rounded to four decimals, so 33.333333 is written as 33.3333.
        entry["percent"] = std::round(m.percent * 1e4) / 1e4; // as a course would write it
    } else if (m.what >= What::Begin) {
        entry["track"] = m.track;
        entry["name"] = TrackName(m.track);
        if (m.track != drive::kSilence) {
            entry["soundTime"] = SecondsOf(m.from); // where in the sound it begins
        }
    }
    return entry;
}

QJsonObject SwitchJson(const drive::Switch& s) {
    QJsonObject entry{{"time", SecondsOf(s.sample)},
                      {"sample", static_cast<qint64>(s.sample)},
                      {"from", s.from},
                      {"to", s.to},
                      {"join", JoinName(s.join)},
                      {"tailEnd", SecondsOf(s.tailEnd)},
                      {"headStart", SecondsOf(s.headStart)}};
    // Without a measure both keys are left out, so a reader must test for them. The grade here is
    // the untranslated name, while SwitchLine translates it.
    if (s.measure) {
        entry["measure"] = *s.measure;
        entry["grade"] = QString::fromUtf8(GradeOf(*s.measure));
    }
    return entry;
}

std::string SwitchLine(const drive::Switch& s) {
    const std::string at = SecondsText(s.sample);
    const std::string from = std::to_string(s.from);
    const std::string to = std::to_string(s.to);
    // Must come first, as the code below reads the measure. A switch without one is told as a
    // crossfade.
    if (!s.measure) {
        return FillText(text::kSwitchCrossfade, {at, from, to});
    }
    if (s.join == drive::SwitchJoin::RunsOn) {
        return FillText(text::kSwitchRunsOn, {at, from, to});
    }
    char measure[32];
    std::snprintf(measure, sizeof measure, "%.3f", *s.measure);
    return FillText(text::kSwitchJump,
                    {at, from, to, TranslatedPattern(GradeOf(*s.measure)), measure});
}

// Gives the rule in the form --switch accepts. The crossfade uses the milliseconds as typed, since
// the sample count has lost its fraction: 100 ms became 1562 samples, which would read back as
// 99.968.
QString RuleName(const DriveOptions& o) {
    switch (o.rule.kind) {
    case drive::SwitchKind::LoopEnd:
        return QString::fromUtf8(drive::kLoopEndName);
    case drive::SwitchKind::AtOnce:
        return QString::fromUtf8(drive::kAtOnceName);
    case drive::SwitchKind::Crossfade:
        break;
    }
    return QString::fromUtf8(drive::kCrossfadeName) + ':' + QString::number(o.crossfadeMs);
}

void PrintJson(const Options& o, const drive::Engine& engine, std::int64_t samples,
               ConstImage image) {
    // The image holds these as milliseconds at indexes 0 to 2; the report gives seconds, like its
    // other times.
    const auto ms = drive::ParameterMilliseconds(image);
    QJsonArray timeline;
    for (const drive::Moment& m : engine.Timeline()) {
        timeline.append(MomentJson(m));
    }
    QJsonArray switches;
    for (const drive::Switch& s : engine.Switches()) {
        switches.append(SwitchJson(s));
    }
    // QJsonObject sorts its keys, so the printed order is alphabetical and not the order written
    // here.
    const QJsonObject report{
        {"image", QString::fromStdString(Name(o.file))},
        {"output", QString::fromStdString(Name(o.output))},
        {"switch", RuleName(o.drive)},
        {"samples", static_cast<qint64>(samples)},
        {"seconds", SecondsOf(samples)},
        {"parameters", QJsonObject{{"waitingForEscInit", static_cast<double>(ms[0]) / 1000.0},
                                   {"engineStopDelay", static_cast<double>(ms[1]) / 1000.0},
                                   {"crankingFilter", static_cast<double>(ms[2]) / 1000.0}}},
        {"timeline", timeline},
        {"switches", switches}};
    std::fputs(QJsonDocument(report).toJson(QJsonDocument::Indented).constData(), stdout);
}

} // namespace

int RunDrive(const Options& o) {
    // Done before anything is read or written, so that an output path naming the image cannot
    // replace it.
    if (const auto same = RefuseSameFiles({{"-o " + Name(o.output), o.output}},
                                          {{"IMAGE.bin " + Name(o.file), o.file}})) {
        return *same;
    }
    // The buffer owns the bytes that image is built over. It must be neither resized nor released
    // while image is in use, which lasts until PrintJson reads the parameters.
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    const Image image(buffer.data(), kImageSize);
    if (!LoadImage(o.file, image)) {
        return kExitFailed;
    }
    auto module = drive::ReadModule(image);
    // ReadModule gives either the sound or the reason for refusing the image, so the std::get
    // below is valid only after this return.
    if (const auto* refusal = std::get_if<std::string>(&module)) {
        Err(Name(o.file) + ": " + *refusal);
        return kExitFailed;
    }
    // A reference into module, not a copy, so module must stay alive and unassigned while the
    // sound is in use.
    const drive::ModuleSound& sound = std::get<drive::ModuleSound>(module);
    drive::Engine engine(sound, o.drive.rule);
    // The run has to be rendered before Timeline() and Switches() are read, as they tell what
    // happened during it.
    const std::vector<std::uint8_t> samples = drive::RenderRun(engine, o.drive.plan);
    // Saved before anything is reported, so a failed save leaves no timeline or success line
    // behind.
    if (!SaveModuleWave(o.output, samples)) {
        return kExitFailed;
    }
    const auto count = static_cast<std::int64_t>(samples.size());
    // Returns before the plain lines, so that standard output holds nothing but the one JSON
    // object.
    if (o.json) {
        PrintJson(o, engine, count, image);
        return kExitDone;
    }
    for (const drive::Switch& s : engine.Switches()) {
        Out(SwitchLine(s));
    }
    Out(FillText(text::kRunPlayed, {SecondsText(count), std::to_string(count),
                                    std::to_string(engine.Switches().size())}));
    Out(TranslatedPattern(text::kWaveSaved) + Name(o.output));
    return kExitDone;
}

} // namespace oktu::cli
