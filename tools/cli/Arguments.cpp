// Reading the command line of oktu-cli with QCommandLineParser, one parser per command.
#include "Arguments.h"

#include "CliTexts.h"
#include "ModuleLink.h"
#include "TrackSettings.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <optional>

namespace oktu::cli {

namespace {

struct CommandInfo {
    Job job;
    const char* name;
    const char* description;
};

constexpr std::array<CommandInfo, 8> kCommands = {{
    {Job::Build, "build",
     "Builds an image from a sound file (or from an image file) and the 24 field texts, and "
     "saves it."},
    {Job::Info, "info",
     "Shows the tracks, parameters, durations, signature and checksums of an "
     "image file."},
    {Job::Ports, "ports", "Lists the system's serial ports."},
    {Job::Program, "program", "Programs an image file into the module's flash."},
    {Job::Read, "read", "Reads the module's flash into an image file."},
    {Job::Verify, "verify", "Compares the module's flash with an image file."},
    {Job::Doctor, "doctor",
     "Finds out why a serial port does not work (Linux): the device, its access, programs that "
     "hold it, brltty, ModemManager and the USB latency timer. Exit code 1 when a check fails."},
    {Job::Convert, "convert",
     "Converts a sound file to the module's sound (15625 Hz, 8-bit unsigned, mono) and saves it "
     "as a WAV file, to listen to or to cut in an audio editor."},
}};

Arguments Usage(const QString& what) {
    return {Arguments::Kind::Usage, {}, what};
}

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The start texts of the three parameter fields, comma-separated.
QString DefaultParams() {
    QStringList texts;
    for (const FieldInfo& field : kFields) {
        if (field.edit > kTrackFieldCount) {
            texts << Q(field.startText);
        }
    }
    return texts.join(',');
}

void AddCommandOptions(QCommandLineParser& parser, Job job) {
    switch (job) {
    case Job::Build:
        parser.addOptions({
            {"sound",
             "Imports the original sound FILE into an empty image; a sound in another form than "
             "15625 Hz 8-bit mono WAV is converted.",
             "FILE"},
            {"raw", "Imports the sound FILE's bytes as they are, from byte 127 on, unconverted."},
            {"image", "Starts from the image FILE.", "FILE"},
            {"tracks",
             "The 21 track end times in seconds (Edit1 to Edit21), comma-separated. From an "
             "image they may be left out: its own table is then kept to the sample, and its "
             "parameters too unless given.",
             "T1,...,T21"},
            {"labels",
             "Instead of --tracks: the label FILE that holds them (20 regions: tracks 1 to 18 "
             "from 0, the gun shoot, the breech back; or 21 points), times taken as written.",
             "FILE"},
            {"params",
             "The 3 parameters in seconds (Edit22 to Edit24), comma-separated; default " +
                 DefaultParams() + ".",
             "P1,P2,P3"},
            {"no-checks", "Builds without checking the tracks and parameters."},
            {{"o", "output"}, "The image file to write.", "OUT.bin"},
        });
        parser.addPositionalArgument("build", "", "build");
        break;
    case Job::Info:
        parser.addOption({"json", "Prints one JSON object."});
        parser.addOption(
            {"labels", "Prints the track ends as a label file (20 regions) on standard output."});
        parser.addPositionalArgument("info", "", "info");
        parser.addPositionalArgument("IMAGE.bin", "The image file.");
        break;
    case Job::Ports:
        parser.addPositionalArgument("ports", "", "ports");
        break;
    case Job::Doctor:
        parser.addOption({"json", "Prints one JSON object."});
        parser.addPositionalArgument("doctor", "", "doctor");
        parser.addPositionalArgument("PORT", "The port to check; default: every port listed.",
                                     "[PORT]");
        break;
    case Job::Convert:
        parser.addOption({"force", "Replaces OUT.wav when it exists."});
        parser.addPositionalArgument("convert", "", "convert");
        parser.addPositionalArgument("IN", "The sound file.");
        parser.addPositionalArgument("OUT.wav", "The WAV file to write.");
        break;
    case Job::Program:
    case Job::Read:
    case Job::Verify: {
        QStringList rates;
        for (std::string_view entry : kBaudEntries) {
            rates << Q(entry);
        }
        parser.addOptions({
            {"port", "The serial port (a name or a device path).", "PORT"},
            {"baud",
             "The rate: " + rates.join(", ") + "; default " + Q(kBaudEntries[kDefaultBaudIndex]) +
                 ".",
             "RATE"},
        });
        const char* name = job == Job::Program ? "program" : job == Job::Read ? "read" : "verify";
        parser.addPositionalArgument(name, "", name);
        parser.addPositionalArgument(job == Job::Read ? "OUT.bin" : "IMAGE.bin",
                                     job == Job::Read ? "The image file to write."
                                                      : "The image file.");
        break;
    }
    }
}

// A value option given once at most; nullopt after a usage error was made.
std::optional<QString> Single(const QCommandLineParser& parser, const QString& name,
                              Arguments& error) {
    const QStringList values = parser.values(name);
    if (values.size() > 1) {
        error = Usage(text::kGivenTwice + name);
        return std::nullopt;
    }
    return values.isEmpty() ? QString() : values.front();
}

std::optional<Arguments> CheckBuild(const QCommandLineParser& parser, Options& o) {
    Arguments error;
    const auto sound = Single(parser, "sound", error);
    const auto image = Single(parser, "image", error);
    const auto tracks = Single(parser, "tracks", error);
    const auto labels = Single(parser, "labels", error);
    const auto params = Single(parser, "params", error);
    const auto output = Single(parser, "output", error);
    if (!sound || !image || !tracks || !labels || !params || !output) {
        return error;
    }
    if (parser.isSet("sound") && parser.isSet("image")) {
        return Usage(text::kSoundAndImage);
    }
    if (!parser.isSet("sound") && !parser.isSet("image")) {
        return Usage(text::kNoSource);
    }
    if (parser.isSet("raw") && !parser.isSet("sound")) {
        return Usage(text::kRawWithoutSound);
    }
    if (parser.isSet("tracks") && parser.isSet("labels")) {
        return Usage(text::kTracksAndLabels);
    }
    // From an image, the tracks may be left out: its own table is kept exactly.
    o.keepTracks = parser.isSet("image") && !parser.isSet("tracks") && !parser.isSet("labels");
    if (!parser.isSet("tracks") && !parser.isSet("labels") && !o.keepTracks) {
        return Usage(text::kMissingTracks);
    }
    if (!parser.isSet("output")) {
        return Usage(text::kMissingOutput);
    }
    o.sound = *sound;
    o.raw = parser.isSet("raw");
    o.image = *image;
    o.output = *output;
    o.noChecks = parser.isSet("no-checks");
    o.labels = *labels; // read by the job, which may refuse it
    // Every item is a field text as it stands: an empty one is an empty field.
    if (!parser.isSet("labels") && !o.keepTracks) {
        o.tracks = tracks->split(',');
    }
    o.params = parser.isSet("params") ? params->split(',') : DefaultParams().split(',');
    // An image's table kept: so are its parameters unless given.
    o.keepParams = o.keepTracks && !parser.isSet("params");
    if (!parser.isSet("labels") && !o.keepTracks && o.tracks.size() != kTrackFieldCount) {
        return Usage(text::kTrackCount + QString::number(o.tracks.size()));
    }
    if (o.params.size() != static_cast<qsizetype>(kParameterCount)) {
        return Usage(text::kParameterCount + QString::number(o.params.size()));
    }
    return std::nullopt;
}

std::optional<Arguments> CheckLink(const QCommandLineParser& parser, Options& o) {
    Arguments error;
    const auto port = Single(parser, "port", error);
    const auto baud = Single(parser, "baud", error);
    if (!port || !baud) {
        return error;
    }
    if (!parser.isSet("port")) {
        return Usage(text::kMissingPort);
    }
    o.port = *port;
    o.baudIndex = kDefaultBaudIndex;
    if (parser.isSet("baud")) {
        const auto entry = std::ranges::find(kBaudEntries, baud->toStdString());
        if (entry == kBaudEntries.end()) {
            return Usage(text::kBadBaud + *baud);
        }
        o.baudIndex = static_cast<int>(entry - kBaudEntries.begin());
    }
    return std::nullopt;
}

} // namespace

Arguments ParseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(text::kAbout);
    // Not Qt's help option, which brings Qt's own options (--help-all) along.
    const QCommandLineOption help({"h", "help"}, "Shows this help.");
    const QCommandLineOption version({"v", "version"}, "Shows the version.");
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption({"quiet", "Shows no progress."});

    // The command is the first word that is not an option: the global options take no value.
    const auto word = std::find_if(
        arguments.begin() + std::min<qsizetype>(1, arguments.size()), arguments.end(),
        [](const QString& a) { return !a.startsWith('-') || a == QLatin1String("-"); });
    const CommandInfo* command = nullptr;
    if (word != arguments.end()) {
        const auto found = std::ranges::find_if(
            kCommands, [&](const CommandInfo& c) { return *word == QLatin1String(c.name); });
        if (found == kCommands.end()) {
            // A command's option before it has taken this word as its value ("--port P verify").
            static const QStringList kGlobal = {"-h", "--help", "-v", "--version", "--quiet"};
            const bool optionFirst = std::any_of(
                arguments.begin() + 1, word, [](const QString& a) { return !kGlobal.contains(a); });
            return Usage(optionFirst ? QString(text::kCommandFirst)
                                     : text::kUnknownCommand + *word);
        }
        command = &*found;
        parser.setApplicationDescription(QString::fromUtf8(command->description));
        AddCommandOptions(parser, command->job);
    }

    if (!parser.parse(arguments)) {
        return Usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        QString about = QString(text::kUsage) + '\n' + text::kAbout;
        if (command != nullptr) {
            // Qt names the program by the path it was started with.
            about = parser.helpText();
            about.replace(0, about.indexOf(' ', about.indexOf(' ') + 1),
                          QLatin1String("Usage: ") + text::kProgram);
        }
        return {Arguments::Kind::Help, {}, about};
    }
    if (parser.isSet(version)) {
        return {Arguments::Kind::Version, {}, {}};
    }
    if (command == nullptr) {
        return Usage(text::kMissingCommand);
    }

    Arguments run{Arguments::Kind::Run, {}, {}};
    Options& o = run.options;
    o.job = command->job;
    o.quiet = parser.isSet("quiet");
    QStringList positional = parser.positionalArguments();
    // The command was looked for as the first word that is no option; an option written before
    // it may have taken it as its value ("--port program"), leaving no command at all.
    if (positional.isEmpty() || positional.front() != QLatin1String(command->name)) {
        return Usage(text::kCommandFirst);
    }
    positional.removeFirst();
    const bool takesFile = o.job != Job::Build && o.job != Job::Ports && o.job != Job::Doctor;
    if (takesFile) {
        if (positional.isEmpty()) {
            return Usage(text::kMissingFile);
        }
        o.file = positional.takeFirst();
    }
    if (o.job == Job::Doctor && !positional.isEmpty()) {
        o.port = positional.takeFirst();
    }
    if (o.job == Job::Convert) {
        // An empty name names no file: it would be found out only after the whole conversion.
        if (positional.isEmpty() || positional.front().isEmpty()) {
            return Usage(text::kMissingWaveOutput);
        }
        o.output = positional.takeFirst();
        o.force = parser.isSet("force");
    }
    if (!positional.isEmpty()) {
        return Usage(text::kTooManyArguments + positional.front());
    }

    std::optional<Arguments> error;
    switch (o.job) {
    case Job::Build:
        error = CheckBuild(parser, o);
        break;
    case Job::Info:
        o.json = parser.isSet("json");
        o.printLabels = parser.isSet("labels");
        if (o.json && o.printLabels) {
            error = Usage(text::kJsonAndLabels);
        }
        break;
    case Job::Ports:
    case Job::Convert:
        break;
    case Job::Doctor:
        o.json = parser.isSet("json");
        break;
    case Job::Program:
    case Job::Read:
    case Job::Verify:
        error = CheckLink(parser, o);
        break;
    }
    return error ? *error : run;
}

} // namespace oktu::cli
