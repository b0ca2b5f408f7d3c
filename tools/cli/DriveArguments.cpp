// Reading oktu-cli drive's options: the throttle course, the stop, the shots, the switch rule and
// the run's length, each checked with its own message.
#include "DriveArguments.h"

#include "CliTexts.h"
#include "DriveTexts.h"
#include "Language.h"

#include <QCommandLineParser>

namespace oktu::cli {

namespace {

// A time from 0 to the longest run, in samples.
std::optional<std::int64_t> TimeOf(const QString& text) {
    bool ok = false;
    const double seconds = text.trimmed().toDouble(&ok);
    if (!ok || !(seconds >= 0.0 && seconds <= drive::kLongestRunSeconds)) {
        return std::nullopt;
    }
    return drive::SecondsToSamples(seconds);
}

// The two plain names must match exactly, with no trimming or change of case. The milliseconds go
// out through crossfadeMs, which is written before the range check, so it means something only
// when a rule is returned.
std::optional<drive::SwitchRule> RuleOf(const QString& text, double& crossfadeMs) {
    if (text == QLatin1String(drive::kLoopEndName.data(), drive::kLoopEndName.size())) {
        return drive::SwitchRule{drive::SwitchKind::LoopEnd, 0};
    }
    if (text == QLatin1String(drive::kAtOnceName.data(), drive::kAtOnceName.size())) {
        return drive::SwitchRule{drive::SwitchKind::AtOnce, 0};
    }
    const QString prefix =
        QLatin1String(drive::kCrossfadeName.data(), drive::kCrossfadeName.size()) + ':';
    if (!text.startsWith(prefix)) {
        return std::nullopt;
    }
    bool ok = false;
    crossfadeMs = text.mid(prefix.size()).toDouble(&ok);
    if (!ok || !(crossfadeMs >= 1.0 && crossfadeMs <= kLongestCrossfadeMs)) {
        return std::nullopt;
    }
    // The fraction of a sample is cut off. At the 15625 Hz that the help names, crossfade:100
    // gives 1562.5 and so 1562 samples; the smallest value, 1 ms, still gives 15, so the length is
    // never zero.
    return drive::SwitchRule{drive::SwitchKind::Crossfade,
                             static_cast<std::int64_t>(crossfadeMs * kModuleRate / 1000.0)};
}

} // namespace

void AddDriveOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"throttle",
         "The throttle course: points SECONDS:PERCENT, comma-separated, times never going back "
         "(an equal time is a step), linear between points, held after the last; from 0 % at 0 "
         "unless a point is at 0.",
         "T:P,..."},
        {"stop-at", "Stops the engine at S seconds.", "S"},
        {"gun-at", "Fires the gun at S seconds; several times comma-separated.", "S"},
        {"switch",
         "When the playing track hands over: loop-end (at the end of its loop, the default), "
         "at-once, or crossfade:MS (at once, faded over MS milliseconds, 1 to 1000).",
         "RULE"},
        {"length",
         "Plays S seconds (at most 600); default: to the last time given, then on to the end of "
         "the shot and of the stop track.",
         "S"},
        {{"o", "output"}, "The WAV file to write (15625 Hz, 8-bit unsigned, mono).", "RUN.wav"},
        {"json", "Prints the timeline and the switches as one JSON object."},
    });
    parser.addPositionalArgument("drive", "", "drive");
    parser.addPositionalArgument("IMAGE.bin", "The image file.");
}

// Stops at the first error, by which time o may already hold earlier options; the caller must not
// use it then. output is set last, only on success.
std::optional<QString> CheckDrive(const QCommandLineParser& parser, DriveOptions& o,
                                  QString& output) {
    // value() would silently take the last of several, so a repeated option is refused. "output"
    // also counts uses of its short form -o.
    for (const char* name : {"throttle", "stop-at", "gun-at", "switch", "length", "output"}) {
        if (parser.values(name).size() > 1) {
            return Shown(text::kGivenTwice) + QString(name);
        }
    }
    if (!parser.isSet("throttle")) {
        return QString(text::kMissingThrottle);
    }
    const drive::CourseRead course = drive::ReadCourse(parser.value("throttle").toStdString());
    // An empty refusal is the sign of success; otherwise it holds the reader's reason, which
    // completes the message.
    if (!course.refusal.empty()) {
        return Shown(text::kBadThrottle) + QString::fromStdString(course.refusal);
    }
    o.plan.course = course.points;
    if (parser.isSet("stop-at")) {
        o.plan.stopAt = TimeOf(parser.value("stop-at"));
        if (!o.plan.stopAt) {
            return Shown(text::kBadStopAt) + parser.value("stop-at");
        }
    }
    if (parser.isSet("gun-at")) {
        // Empty items are kept by split and fail in TimeOf, so "1,,2" and an empty value are both
        // refused. The message quotes the whole list, not the single item.
        for (const QString& item : parser.value("gun-at").split(',')) {
            const auto shot = TimeOf(item);
            if (!shot) {
                return Shown(text::kBadGunAt) + parser.value("gun-at");
            }
            o.plan.shots.push_back(*shot);
        }
    }
    if (parser.isSet("switch")) {
        const auto rule = RuleOf(parser.value("switch"), o.crossfadeMs);
        if (!rule) {
            return Shown(text::kBadSwitch) + parser.value("switch");
        }
        o.rule = *rule;
    }
    if (parser.isSet("length")) {
        const auto length = TimeOf(parser.value("length"));
        // Tested in samples: a positive time too short to make one sample is refused like zero.
        if (!length || *length < 1) {
            return Shown(text::kBadLength) + parser.value("length");
        }
        o.plan.length = length;
    } else if (drive::NamedEnd(o.plan) == 0) {
        return QString(text::kEmptyRun);
    }
    // An empty name names no file: it would be found out only after the whole run.
    if (parser.value("output").isEmpty()) {
        // value() is also empty when -o was not given at all, so this one test covers both cases.
        return QString(text::kMissingRunOutput);
    }
    output = parser.value("output");
    return std::nullopt;
}

} // namespace oktu::cli
