// Reading the command line of oktu-cli with QCommandLineParser, one parser per command.
#include "Arguments.h"

#include "Assemble.h"
#include "CliTexts.h"
#include "DriveTexts.h"
#include "Language.h"
#include "ModuleLink.h"
#include "TrackSettings.h"
#include "UserText.h"

#include <QCommandLineParser>

#include <algorithm>
#include <array>
#include <optional>

namespace oktu::cli {

namespace {

// Turns the command line into one Arguments value: a run with its options, a help or version
// request, or a usage error with its text. ParseArguments looks for the command word, finds it in
// the table of commands and registers that command's options, and only then lets Qt parse. It then
// takes the positional arguments and hands the parser to the checks of the command's job. The
// checks fill a shared Options and return an empty optional when the input is right, or a finished
// usage error, which ends the parsing. No file or port is opened here, so a check can judge only
// the text of a value.
struct CommandInfo {
    Job job;
    const char* name;
    const char* description;
};

// The names are matched exactly, case included, and must equal the words that AddCommandOptions
// shows in the usage line. The array size has to follow the entries, since one entry short of it
// would leave a last command with a null name. ParseArguments keeps a pointer to an entry, which
// holds because the table lives as long as the program.
constexpr std::array<CommandInfo, 12> kCommands = {{
    {Job::Build, "build",
     "Builds an image from a sound file (or from an image file) and the 24 field texts, and "
     "saves it."},
    {Job::Info, "info",
     "Shows the tracks, parameters, durations, signature and checksums of an "
     "image file."},
    {Job::Ports, "ports",
     "Lists the system's serial ports with what is known of each: the USB vendor and product, "
     "the maker, the serial number and the /dev/serial/by-id name."},
    {Job::Program, "program", "Programs an image file into the module's flash."},
    {Job::Read, "read", "Reads the module's flash into an image file."},
    {Job::Verify, "verify", "Compares the module's flash with an image file."},
    {Job::Doctor, "doctor",
     "Finds out why a serial port does not work (Linux): the device, its access, programs that "
     "hold it, brltty, ModemManager and the USB latency timer. Exit code 1 when a check fails."},
    {Job::Convert, "convert",
     "Converts a sound file to the module's sound (15625 Hz, 8-bit unsigned, mono) and saves it "
     "as a WAV file, to listen to or to cut in an audio editor."},
    {Job::Assemble, "assemble",
     "Assembles one sound from a set file that names a sound file per track: each converted, "
     "the loops trimmed, one gain for the whole set; saves it as a WAV file and prints the 21 "
     "track ends."},
    {Job::Seams, "seams",
     "Grades the loop seam of each running track (#2 to #17: how large the jump is where its "
     "end runs into its start) and proposes the track ends, each within the loop range of where "
     "it stands, that make the sixteen seams smoothest together. Exit code 1 when no seam could be "
     "measured."},
    {Job::Demo, "demo",
     "Writes the demo engine sound, synthesised by the program (a cranking, sixteen running "
     "steps of rising speed, a stop, a gun shot), as a WAV file that imports into the module's "
     "sound as it is; with its track ends as a label file, and as one file per track with a set "
     "file."},
    {Job::Drive, "drive", text::kDriveDescription},
}};

// The largest --loop-range: beyond it the search takes seconds and the ends wander off.
constexpr double kMaxLoopRangeMs = 50.0;

Arguments Usage(const QString& what) {
    // The options are left at their defaults, so values read before the mistake was found don't
    // reach the caller.
    return {Arguments::Kind::Usage, {}, what};
}

// The start texts of the three parameter fields, comma-separated.
QString DefaultParams() {
    // Takes the fields numbered above the track fields, in the order of the table: Edit22, Edit23
    // and Edit24 after the 21 tracks. CheckBuild splits the result at its commas again, so a start
    // text must not hold a comma itself.
    QStringList texts;
    for (const FieldInfo& field : kFields) {
        if (field.edit > kTrackFieldCount) {
            texts << Q(field.startText);
        }
    }
    return texts.join(',');
}

// The options of a set's assembly, shared by build --set and assemble.
void AddSetOptions(QCommandLineParser& parser) {
    parser.addOptions({
        {"peak",
         "The level in dBFS that the loudest sample of the whole set is brought to, with one "
         "gain for every file; default -1.",
         "DBFS"},
        {"no-trim",
         "Leaves each running track's file as it ends, instead of trimming it by up to 20 ms to "
         "where it loops most smoothly."},
    });
}

QCommandLineOption LoopRangeOption() {
    // The upper limit in the help comes from the constant that CheckLoopRange tests against, so
    // these two can't drift apart. The default of 20 is plain text here: CheckLoopRange leaves the
    // range untouched when the option is absent, so the text has to agree with the initial value
    // in Options.
    return {"loop-range",
            "How far each running track's end may move to smooth its loop, in milliseconds "
            "from 0 to " +
                QString::number(kMaxLoopRangeMs) + "; default 20.",
            "MS"};
}

void AddCommandOptions(QCommandLineParser& parser, Job job) {
    // Only the options of the command at hand are registered, which lets one name differ between
    // commands: labels takes a file for build, seams, assemble and demo, but is a plain switch for
    // info. The command word is itself added as the first positional argument so that the help
    // shows it in the usage line.
    switch (job) {
    case Job::Build:
        parser.addOptions({
            {"sound",
             "Imports the original sound FILE into an empty image; a sound in another form than "
             "15625 Hz 8-bit mono WAV is converted.",
             "FILE"},
            {"raw", "Imports the sound FILE's bytes as they are, from byte 127 on, unconverted."},
            {"image", "Starts from the image FILE.", "FILE"},
            {"set",
             "Instead of --sound and --tracks: assembles the sound from the set FILE (a sound "
             "file per track, as assemble does) and takes the track ends from it.",
             "FILE"},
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
            {"smooth-loops",
             "Builds with the ends of tracks 1 to 17 that the seams command proposes, so that "
             "every running track loops as smoothly as it can."},
            LoopRangeOption(),
            {{"o", "output"}, "The image file to write.", "OUT.bin"},
        });
        // Registered for every build, though they mean something only with a set; CheckBuild
        // refuses them without one.
        AddSetOptions(parser);
        parser.addPositionalArgument("build", "", "build");
        break;
    case Job::Demo:
        parser.addOptions({
            {"labels", "Also writes the 21 track ends as a label FILE (20 regions).", "FILE"},
            {"set",
             "Also writes the sound as one WAV file per track into the folder DIR (made when "
             "missing), with the set file set.txt that names them.",
             "DIR"},
            {"force", "Replaces files that exist."},
        });
        parser.addPositionalArgument("demo", "", "demo");
        parser.addPositionalArgument("OUT.wav", "The WAV file to write.");
        break;
    case Job::Assemble:
        AddSetOptions(parser);
        parser.addOptions({
            {{"o", "output"}, "The WAV file to write (15625 Hz, 8-bit unsigned, mono).", "OUT.wav"},
            {"labels", "Also writes the track ends as a label file (20 regions).", "OUT.txt"},
        });
        parser.addPositionalArgument("assemble", "", "assemble");
        parser.addPositionalArgument("SET.txt",
                                     "The set file: one line per track, TRACK PATH, TRACK 1 to "
                                     "18, gun, shoot or breech, PATH relative to the set file.");
        break;
    case Job::Seams:
        parser.addOptions({
            {"sound",
             "The original sound FILE, converted as build converts it when it is in another form "
             "than 15625 Hz 8-bit mono WAV.",
             "FILE"},
            {"raw", "Takes the sound FILE's bytes as they are, from byte 127 on, unconverted."},
            {"image", "The sound of the image FILE.", "FILE"},
            {"tracks", "The 21 track end times in seconds (Edit1 to Edit21), comma-separated.",
             "T1,...,T21"},
            {"labels", "Instead of --tracks: the label FILE that holds them.", "FILE"},
            LoopRangeOption(),
            {"json", "Prints one JSON object."},
        });
        parser.addPositionalArgument("seams", "", "seams");
        break;
    case Job::Drive:
        // These options are registered by the drive code, which also checks them later in
        // CheckDrive. ParseArguments reads json from the parser for this job as well, so that name
        // has to be among them.
        AddDriveOptions(parser);
        break;
    case Job::Info:
        parser.addOption({"json", "Prints one JSON object."});
        parser.addOption(
            {"labels", "Prints the track ends as a label file (20 regions) on standard output."});
        parser.addPositionalArgument("info", "", "info");
        parser.addPositionalArgument("IMAGE.bin", "The image file.");
        break;
    case Job::Ports:
        parser.addOption({"watch", "Then prints each port added or removed, until Ctrl-C."});
        parser.addPositionalArgument("ports", "", "ports");
        break;
    case Job::Doctor:
        parser.addOption({"json", "Prints one JSON object."});
        parser.addPositionalArgument("doctor", "", "doctor");
        // The third text is what the usage line shows: the brackets mark the port as optional, and
        // ParseArguments accepts the command without it.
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
        // The help lists the rates from the same table in which CheckLink looks up the answer, so
        // a rate added there is both shown and accepted.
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
        // Three jobs share this case, so the command word is chosen again here and has to match
        // its entry in kCommands.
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
    // Qt gathers the values of all names of an option, so "-o a --output b" counts as two. Callers
    // read several options before they test the results, and each repeated one overwrites the
    // error: with both sound and labels given twice, CheckSoundAndTracks reports labels, which it
    // reads last.
    const QStringList values = parser.values(name);
    if (values.size() > 1) {
        error = Usage(Shown(text::kGivenTwice) + name);
        return std::nullopt;
    }
    // An absent option and one given an empty value both come back as an empty text, not as
    // nullopt. Callers that must tell them apart ask isSet.
    return values.isEmpty() ? QString() : values.front();
}

// --peak and --no-trim; nullopt when they are right.
std::optional<Arguments> CheckSetOptions(const QCommandLineParser& parser, Options& o) {
    Arguments error;
    const auto peak = Single(parser, "peak", error);
    if (!peak) {
        return error;
    }
    o.noTrim = parser.isSet("no-trim");
    o.peak = sound::kDefaultPeakDbfs;
    // Asking isSet rather than looking for an empty text makes an empty peak value an error
    // instead of a silent default, as an empty text doesn't convert to a number.
    if (parser.isSet("peak")) {
        bool number = false;
        o.peak = peak->trimmed().toDouble(&number);
        if (!number || !(o.peak >= sound::kMinPeakDbfs && o.peak <= sound::kMaxPeakDbfs)) {
            return Usage(Shown(text::kBadPeak) + *peak);
        }
    }
    return std::nullopt;
}

// The sound (or image) and the track ends that build and seams read.
std::optional<Arguments> CheckSoundAndTracks(const QCommandLineParser& parser, Options& o) {
    Arguments error;
    const auto sound = Single(parser, "sound", error);
    const auto image = Single(parser, "image", error);
    const auto tracks = Single(parser, "tracks", error);
    const auto labels = Single(parser, "labels", error);
    if (!sound || !image || !tracks || !labels) {
        return error;
    }
    // The next tests settle which options go together before any value is stored: exactly one
    // source, raw only with a sound file, and at most one source of track ends.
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
    // Only a sound file can fail here, because an image without tracks or labels has just set
    // keepTracks. A sound file carries no table of track ends to fall back on.
    if (!parser.isSet("tracks") && !parser.isSet("labels") && !o.keepTracks) {
        return Usage(text::kMissingTracks);
    }
    o.sound = *sound;
    o.raw = parser.isSet("raw");
    o.image = *image;
    o.labels = *labels; // read by the job, which may refuse it
    // Every item is a field text as it stands: an empty one is an empty field.
    if (!parser.isSet("labels") && !o.keepTracks) {
        // The split keeps empty items, so "1,,3" gives three texts with the middle one empty. With
        // labels, or with the image's own table, o.tracks isn't filled here.
        o.tracks = tracks->split(',');
        // Twenty commas make the 21 items, and a trailing comma counts as one more, empty item. An
        // empty tracks value gives one item, not none, and is refused with the count 1. Whether
        // each text is a number isn't judged here.
        if (o.tracks.size() != kTrackFieldCount) {
            return Usage(Shown(text::kTrackCount) + QString::number(o.tracks.size()));
        }
    }
    return std::nullopt;
}

std::optional<Arguments> CheckLoopRange(const QCommandLineParser& parser, Options& o) {
    Arguments error;
    const auto range = Single(parser, "loop-range", error);
    if (!range) {
        return error;
    }
    if (parser.isSet("loop-range")) {
        bool ok = false;
        const double ms = range->toDouble(&ok);
        // Both ends are allowed, so 0 and 50 pass and 50.1 is refused. As with the peak, the
        // negated form also refuses "nan".
        if (!ok || !(ms >= 0.0 && ms <= kMaxLoopRangeMs)) {
            return Usage(Shown(text::kBadLoopRange) + *range);
        }
        o.loopRangeMs = ms;
    }
    return std::nullopt;
}

std::optional<Arguments> CheckBuild(const QCommandLineParser& parser, Options& o) {
    Arguments error;
    const auto params = Single(parser, "params", error);
    const auto output = Single(parser, "output", error);
    const auto set = Single(parser, "set", error);
    if (!params || !output || !set) {
        return error;
    }
    if (parser.isSet("set")) {
        // The set gives the sound and the tracks both, and its ends are where its pieces end.
        for (const char* other :
             {"sound", "image", "raw", "tracks", "labels", "smooth-loops", "loop-range"}) {
            // The options are tried in the order of the list and the first one found is named:
            // with both raw and image given, the message names image.
            if (parser.isSet(other)) {
                return Usage(Shown(text::kSetExcludes) + QString(other));
            }
        }
        if (const auto wrong = CheckSetOptions(parser, o)) {
            return wrong;
        }
        // CheckSoundAndTracks isn't run on this path, so the sound, image, track and keepTracks
        // members stay as Options initialises them.
        o.set = *set;
    } else if (parser.isSet("peak") || parser.isSet("no-trim")) {
        // Reached only without a set, where there is no assembly that a peak or a trim could apply
        // to.
        return Usage(text::kSetOptionsAlone);
    } else if (auto wrong = CheckSoundAndTracks(parser, o)) {
        return wrong;
    }
    if (!parser.isSet("output")) {
        return Usage(text::kMissingOutput);
    }
    // A loop range together with a set was refused above, so this concerns builds from a sound or
    // an image. The range only bounds the smoothing, and without it the value would be ignored in
    // silence.
    if (parser.isSet("loop-range") && !parser.isSet("smooth-loops")) {
        return Usage(text::kLoopRangeWithoutSmoothing);
    }
    if (auto wrong = CheckLoopRange(parser, o)) {
        return wrong;
    }
    o.output = *output;
    o.noChecks = parser.isSet("no-checks");
    o.smoothLoops = parser.isSet("smooth-loops");
    // The defaults take the same way as typed values, through a comma-separated text, so the count
    // test below covers both. They are filled in even when keepParams is set, so a reader of
    // o.params has to look at that flag first.
    o.params = parser.isSet("params") ? params->split(',') : DefaultParams().split(',');
    // An image's table kept: so are its parameters unless given.
    o.keepParams = o.keepTracks && !parser.isSet("params");
    // Only the number of items is tested: "1,2" is refused with the count 2, while "1,,3" passes
    // with an empty second text.
    if (o.params.size() != static_cast<qsizetype>(kParameterCount)) {
        return Usage(Shown(text::kParameterCount) + QString::number(o.params.size()));
    }
    return std::nullopt;
}

std::optional<Arguments> CheckAssemble(const QCommandLineParser& parser, Options& o) {
    Arguments error;
    const auto output = Single(parser, "output", error);
    const auto labels = Single(parser, "labels", error);
    if (!output || !labels) {
        return error;
    }
    // The set file is a positional argument and is already in o.file by now; the output is an
    // option, and Qt has no notion of a required one, so its absence must be caught here.
    if (!parser.isSet("output")) {
        return Usage(text::kMissingWaveOption);
    }
    o.output = *output;
    o.labelsOutput = *labels;
    return CheckSetOptions(parser, o);
}

// How the usage names a command's file argument.
QString FileArgumentName(Job job) {
    // Used for the message about an empty file name, so the names should stay the same as those
    // AddCommandOptions shows in the help.
    switch (job) {
    case Job::Demo:
        return "OUT.wav";
    case Job::Read:
        return "OUT.bin";
    case Job::Convert:
        return "IN";
    case Job::Assemble:
        return "SET.txt";
    default:
        return "IMAGE.bin";
    }
}

// A file option given an empty name ("--labels ''"): it names no file, and would be read as
// if it were not given at all.
std::optional<Arguments> CheckFileNames(const QCommandLineParser& parser) {
    // Both names of the output option are listed because optionNames gives the names as they were
    // typed, and "-o" appears there as "o".
    static const QStringList kFileOptions = {"sound", "image", "set", "labels", "o", "output"};
    for (const QString& name : parser.optionNames()) {
        // A switch without a value has an empty list of values, so info's labels passes although
        // its name is in the list above. An option given several times is caught if even one of
        // its values is empty.
        if (kFileOptions.contains(name) && parser.values(name).contains(QString())) {
            // The dashes follow from the length of the name: "o" is shown as "-o" and "labels" as
            // "--labels".
            return Usage(Shown(text::kEmptyFileName) + QString(name.size() == 1 ? "-" : "--") +
                         name);
        }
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
        // The text must equal an entry exactly, as it isn't read as a number: a leading zero or a
        // space makes it unknown.
        const auto entry = std::ranges::find(kBaudEntries, baud->toStdString());
        if (entry == kBaudEntries.end()) {
            return Usage(Shown(text::kBadBaud) + *baud);
        }
        // What is stored is the position in kBaudEntries, not the rate itself: the third entry
        // gives 2. Reordering that table therefore also calls for a look at kDefaultBaudIndex.
        o.baudIndex = static_cast<int>(entry - kBaudEntries.begin());
    }
    return std::nullopt;
}

} // namespace

Arguments ParseArguments(const QStringList& arguments) {
    // The first element of the list must be the program's name, as Qt's parse expects; it is
    // skipped when looking for the command. The parser depends on the command, so the command has
    // to be found by hand before Qt can parse anything.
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
    // Stays null when there is no command word. That isn't an error yet, so that help and version
    // can be answered without a command.
    const CommandInfo* command = nullptr;
    if (word != arguments.end()) {
        const auto found = std::ranges::find_if(
            kCommands, [&](const CommandInfo& c) { return *word == QLatin1String(c.name); });
        if (found == kCommands.end()) {
            // A command's option before it has taken this word as its value ("--port P verify").
            static const QStringList kGlobal = {"-h", "--help", "-v", "--version", "--quiet"};
            // For "--port P verify" the word found is P, and the option before it isn't a global
            // one, so the message asks for the command first. For "--quiet foo" only a global
            // option stands before the word, so foo is reported as an unknown command. The range
            // is empty when the word comes directly after the program name.
            const bool optionFirst = std::any_of(
                arguments.begin() + 1, word, [](const QString& a) { return !kGlobal.contains(a); });
            return Usage(optionFirst ? Shown(text::kCommandFirst)
                                     : Shown(text::kUnknownCommand) + *word);
        }
        command = &*found;
        // Replaces the general description set above, so that the help of a command describes that
        // command. Its options must be registered before the parse below, which refuses unknown
        // ones.
        parser.setApplicationDescription(Shown(command->description));
        AddCommandOptions(parser, command->job);
    }

    // parse returns its errors, where Qt's process would print them and end the program, so the
    // caller keeps control of output and exit code. It comes before the help test, so an unknown
    // option is reported even when help is asked for too.
    if (!parser.parse(arguments)) {
        return Usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        QString about = Shown(text::kUsage) + '\n' + Shown(text::kAbout);
        if (command != nullptr) {
            // Qt names the program by the path it was started with.
            about = parser.helpText();
            // Qt's text starts with "Usage: ", the program and a space, so the second space marks
            // the end of the program's path. In "Usage: /opt/x/oktu-cli [options]" the spaces are
            // at 6 and 22, and the first 22 characters are replaced; the space at 22 stays to
            // separate the options.
            about.replace(0, about.indexOf(' ', about.indexOf(' ') + 1),
                          QLatin1String("Usage: ") + text::kProgram);
        }
        return {Arguments::Kind::Help, {}, about};
    }
    if (parser.isSet(version)) {
        return {Arguments::Kind::Version, {}, {}};
    }
    // Tested only after help and version, which need no command.
    if (command == nullptr) {
        return Usage(text::kMissingCommand);
    }

    Arguments run{Arguments::Kind::Run, {}, {}};
    // A reference into run, so all that the checks store through it is part of the value returned
    // at the end.
    Options& o = run.options;
    o.job = command->job;
    o.quiet = parser.isSet("quiet");
    QStringList positional = parser.positionalArguments();
    // The command was looked for as the first word that is no option; an option written before
    // it may have taken it as its value ("--port program"), leaving no command at all.
    if (positional.isEmpty() || positional.front() != QLatin1String(command->name)) {
        // An option with its value attached does no harm in front: "--port=P verify" still leaves
        // verify as the first positional argument and passes.
        return Usage(text::kCommandFirst);
    }
    // With the command word gone, the steps below each take what is theirs from the front, and
    // whatever remains at the end is one argument too many.
    positional.removeFirst();
    // A command needs a file unless it is excluded here, so a new one that takes none must be
    // added to this list. Doctor is excluded because its port is optional and is taken separately.
    const bool takesFile =
        o.job != Job::Build && o.job != Job::Ports && o.job != Job::Doctor && o.job != Job::Seams;
    if (takesFile) {
        if (positional.isEmpty()) {
            return Usage(text::kMissingFile);
        }
        o.file = positional.takeFirst();
        if (o.file.isEmpty()) {
            return Usage(Shown(text::kEmptyFileName) + FileArgumentName(o.job));
        }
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
    // The step above stored the name as an input file, as for the other commands; it is moved so
    // that o.file doesn't name a file that is yet to be written.
    if (o.job == Job::Demo) {
        // Its one file is what it writes.
        o.output = o.file;
        o.file.clear();
        o.force = parser.isSet("force");
    }
    // Names the first one left over: "info a.bin b.bin" reports b.bin.
    if (!positional.isEmpty()) {
        return Usage(Shown(text::kTooManyArguments) + positional.front());
    }

    // Runs before the checks of the single jobs, so that these can take a file option that is set
    // as one that has a name.
    std::optional<Arguments> error = CheckFileNames(parser);
    if (error) {
        return *error;
    }
    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // job added without its case here.
    switch (o.job) {
    case Job::Build:
        error = CheckBuild(parser, o);
        break;
    case Job::Seams:
        o.json = parser.isSet("json");
        error = CheckSoundAndTracks(parser, o);
        // The second check may only run when the first found nothing: its empty result for a good
        // loop range would otherwise overwrite the earlier error and let the command run.
        if (!error) {
            error = CheckLoopRange(parser, o);
        }
        break;
    case Job::Info:
        o.json = parser.isSet("json");
        o.printLabels = parser.isSet("labels");
        // Each of the two makes a complete output of its own, an object or a label file, and
        // printed together neither could be read back.
        if (o.json && o.printLabels) {
            error = Usage(text::kJsonAndLabels);
        }
        break;
    case Job::Ports:
        o.watch = parser.isSet("watch");
        break;
    // Its two file names and the force option were already taken with the positional arguments
    // above.
    case Job::Convert:
        break;
    case Job::Demo: {
        Arguments wrong;
        const auto labels = Single(parser, "labels", wrong);
        const auto set = Single(parser, "set", wrong);
        // Both options are tested after both were read, so if each was given twice the message
        // names set, the later one. Here they name things to write, hence labelsOutput and
        // setFolder instead of the members that build reads from.
        if (!labels || !set) {
            error = wrong;
            break;
        }
        o.labelsOutput = *labels;
        o.setFolder = *set;
        break;
    }
    case Job::Assemble:
        error = CheckAssemble(parser, o);
        break;
    case Job::Doctor:
        o.json = parser.isSet("json");
        break;
    case Job::Drive:
        o.json = parser.isSet("json");
        if (o.file.isEmpty()) {
            error = Usage(text::kMissingFile);
        } else if (const auto wrong = CheckDrive(parser, o.drive, o.output)) {
            error = Usage(*wrong);
        }
        break;
    case Job::Program:
    case Job::Read:
    case Job::Verify:
        error = CheckLink(parser, o);
        break;
    }
    // With an error, run is dropped together with the options filled so far, so a caller sees
    // either a full set of checked options or a message.
    return error ? *error : run;
}

} // namespace oktu::cli
