// The texts of oktu-cli of its own: its usage and its usage errors. What it says about files
// and the module are the texts of the files and link rooms, shared with the window.
#pragma once

#include "Translatable.h"

namespace oktu::cli::text {

// ---- The tool's own texts ---------------------------------------------------------------------
inline constexpr char kProgram[] = "oktu-cli";
// QT_TRANSLATE_NOOP leaves the English literal as it is and only marks it for the translation
// tools; the lookup comes later, with this very text as its key, so a changed word loses its
// translation until the catalogs follow. The literals join into one message, so the usage is
// translated as a whole. Option names, rule names and limits are typed out by hand here and must
// be kept in step with the parsing code, such as RuleOf for --switch.
inline constexpr char kUsage[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Usage:\n"
    "  oktu-cli build (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels FILE)\n"
    "                 [--params P1,P2,P3] [--no-checks] [--smooth-loops [--loop-range MS]]\n"
    "                 -o OUT.bin\n"
    "  oktu-cli info IMAGE.bin [--json | --labels]\n"
    "  oktu-cli ports [--watch]\n"
    "  oktu-cli program IMAGE.bin --port PORT [--baud 38400|56000|57600|115200]\n"
    "  oktu-cli read OUT.bin --port PORT [--baud ...]\n"
    "  oktu-cli verify IMAGE.bin --port PORT [--baud ...]\n"
    "  oktu-cli doctor [PORT] [--json]\n"
    "  oktu-cli convert IN OUT.wav [--force]\n"
    "  oktu-cli seams (--sound FILE [--raw] | --image FILE) (--tracks T1,...,T21 | --labels FILE)\n"
    "                 [--loop-range MS] [--json]\n"
    "  oktu-cli demo OUT.wav [--labels OUT.txt] [--set DIR] [--force]\n"
    "  oktu-cli assemble SET.txt [--peak DBFS] [--no-trim] -o OUT.wav [--labels OUT.txt]\n"
    "  oktu-cli build --set SET.txt [--peak DBFS] [--no-trim] [--params P1,P2,P3] [--no-checks]\n"
    "                 -o OUT.bin\n"
    "  oktu-cli drive IMAGE.bin --throttle T:P,... [--stop-at S] [--gun-at S]\n"
    "                 [--switch loop-end|at-once|crossfade:MS] [--length S] -o RUN.wav [--json]\n"
    "Global options: --quiet (no progress), --help, --version.\n"
    "'oktu-cli COMMAND --help' describes a command.\n");
// Scripts can rely on these codes, so a job that changes what it returns must change this text
// too. RunDoctor, for instance, returns the failure code as soon as one check of one port fails.
inline constexpr char kAbout[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Prepares the 1 MiB sound image of an engine-sound module and programs, reads or verifies "
    "the module's flash over a serial port; converts sound files to the module's sound.\n"
    "Exit codes: 0 success; 1 the job failed (a refused file, a sound that cannot be decoded or "
    "is too long, a failed check, a module fault, a serial error); 2 wrong usage.\n");

// Usage errors. Each is followed by the usage text.
inline constexpr char kMissingCommand[] = QT_TRANSLATE_NOOP("oktu", "missing command");
// Ends open, with its trailing space, so that the rejected word can follow directly. The texts
// below that end in a space are fragments of the same kind; trimming them would run the words
// together.
inline constexpr char kUnknownCommand[] = QT_TRANSLATE_NOOP("oktu", "unknown command: ");
inline constexpr char kCommandFirst[] =
    QT_TRANSLATE_NOOP("oktu", "missing command: the command comes first, then its options");
inline constexpr char kTooManyArguments[] = QT_TRANSLATE_NOOP("oktu", "unexpected argument: ");
// The dashes belong to the text, so a bare option name completes it: CheckDrive appends "throttle"
// and the user reads "--throttle".
inline constexpr char kGivenTwice[] = QT_TRANSLATE_NOOP("oktu", "option given more than once: --");
inline constexpr char kMissingFile[] = QT_TRANSLATE_NOOP("oktu", "missing file argument");
inline constexpr char kSoundAndImage[] =
    QT_TRANSLATE_NOOP("oktu", "--sound and --image exclude each other");
inline constexpr char kNoSource[] =
    QT_TRANSLATE_NOOP("oktu", "one of --sound FILE or --image FILE is required");
inline constexpr char kRawWithoutSound[] =
    QT_TRANSLATE_NOOP("oktu", "--raw applies to --sound FILE only");
// For commands that take the WAV file as a plain argument, such as convert and demo. Where it
// comes after -o, as with assemble, kMissingWaveOption is the fitting text.
inline constexpr char kMissingWaveOutput[] = QT_TRANSLATE_NOOP("oktu", "missing OUT.wav argument");
// A sound file brings no track table of its own. An image does, and Options::keepTracks lets that
// table stand when neither option is given.
inline constexpr char kMissingTracks[] =
    QT_TRANSLATE_NOOP("oktu", "--tracks T1,...,T21 or --labels FILE is required");
inline constexpr char kTracksAndLabels[] =
    QT_TRANSLATE_NOOP("oktu", "--tracks and --labels exclude each other");
// Here --labels is a switch that chooses a form of output. In build and seams the same name takes
// a label file to read, and in demo and assemble one to write.
inline constexpr char kJsonAndLabels[] =
    QT_TRANSLATE_NOOP("oktu", "--json and --labels exclude each other");
inline constexpr char kMissingOutput[] = QT_TRANSLATE_NOOP("oktu", "-o OUT.bin is required");
inline constexpr char kTrackCount[] =
    QT_TRANSLATE_NOOP("oktu", "--tracks needs 21 comma-separated values, got ");
inline constexpr char kParameterCount[] =
    QT_TRANSLATE_NOOP("oktu", "--params needs 3 comma-separated values, got ");
// The port is required by program, read and verify. For doctor it is optional, since RunDoctor
// takes an empty port to mean all the listed ones.
inline constexpr char kMissingPort[] = QT_TRANSLATE_NOOP("oktu", "--port PORT is required");
inline constexpr char kSetExcludes[] =
    QT_TRANSLATE_NOOP("oktu", "--set gives the sound and the tracks; it excludes --");
inline constexpr char kSetOptionsAlone[] =
    QT_TRANSLATE_NOOP("oktu", "--peak and --no-trim apply to --set SET.txt only");
// The limits are part of the wording, not filled in, so they have to change together with the
// check. The default in Options::peak, -1, must stay between them.
inline constexpr char kBadPeak[] =
    QT_TRANSLATE_NOOP("oktu", "--peak must be a level from -40 to 12 dBFS, not ");
inline constexpr char kMissingWaveOption[] = QT_TRANSLATE_NOOP("oktu", "-o OUT.wav is required");
inline constexpr char kBadLoopRange[] =
    QT_TRANSLATE_NOOP("oktu", "--loop-range must be a number of milliseconds from 0 to 50, not ");
// Options::loopRangeMs holds 20 even when the option is absent, so this misuse can be told only by
// asking whether the option was given, not by its value.
inline constexpr char kLoopRangeWithoutSmoothing[] =
    QT_TRANSLATE_NOOP("oktu", "--loop-range applies to --smooth-loops only");
inline constexpr char kBadBaud[] =
    QT_TRANSLATE_NOOP("oktu", "--baud must be one of 38400, 56000, 57600, 115200, not ");
inline constexpr char kEmptyFileName[] = QT_TRANSLATE_NOOP("oktu", "an empty name names no file: ");
// Two files of one command that are one file: an output over an input, or two outputs.
inline constexpr char kSameFileJoin[] = QT_TRANSLATE_NOOP("oktu", " and ");
// Follows the file names, hence the leading space. The rule concerns outputs: two inputs that are
// one file do not break it.
inline constexpr char kSameFile[] = QT_TRANSLATE_NOOP(
    "oktu", " are the same file; an output may replace no input and no other output");

// Job texts.
inline constexpr char kInternalError[] = QT_TRANSLATE_NOOP("oktu", "internal error: ");
// Writable puts the file name in front, hence the leading space. It is told only without --force;
// with --force, a taken path that cannot be replaced gets kCannotWrite instead.
inline constexpr char kOutputExists[] =
    QT_TRANSLATE_NOOP("oktu", " exists: add --force to replace it");
// The file name follows. It serves more than WAV files: RunDemo also uses it for the label file
// and the set file.
inline constexpr char kWaveSaved[] = QT_TRANSLATE_NOOP("oktu", "Saved ");
// A WAV header stores its sizes in 32 bits, which bounds the data one file can hold.
inline constexpr char kWaveTooLong[] =
    QT_TRANSLATE_NOOP("oktu", "The sound is too long for a WAV file");
inline constexpr char kTrackEnds[] = QT_TRANSLATE_NOOP("oktu", "Track ends: ");
inline constexpr char kLabelsSaved[] = QT_TRANSLATE_NOOP("oktu", "Saved the track ends to ");
// A running track's loop seam: its number, its end, the seam's grade and measure, then the
// proposed end with the grade and measure it gives.
inline constexpr char kSeamLine[] =
    QT_TRANSLATE_NOOP("oktu", "#%1  end %2 s  %3 %4  proposed %5 s  %6 %7");
inline constexpr char kSeamNotMeasured[] = QT_TRANSLATE_NOOP("oktu", "#%1  end %2  not measured");
// The cranking's end, which is the first running track's start: no loop of its own to grade.
inline constexpr char kCrankingEndLine[] = QT_TRANSLATE_NOOP("oktu", "#1  end %1 s  proposed %2 s");
// oktu-cli info's listing of an image.
inline constexpr char kInfoImage[] = QT_TRANSLATE_NOOP("oktu", "Image: %1");
inline constexpr char kInfoTrackEnds[] = QT_TRANSLATE_NOOP("oktu", "Track ends (s):");
inline constexpr char kInfoParameters[] = QT_TRANSLATE_NOOP("oktu", "Parameters (s):");
inline constexpr char kInfoDurations[] = QT_TRANSLATE_NOOP("oktu", "Durations:");
inline constexpr char kInfoSignatureValid[] = QT_TRANSLATE_NOOP("oktu", "Signature: valid");
inline constexpr char kInfoSignatureMissing[] = QT_TRANSLATE_NOOP("oktu", "Signature: missing");
// Both checksum texts take the stored value as %1 and the computed one as %2, so the same pair
// fills either. The numbers let a translation change the word order.
inline constexpr char kInfoChecksumEqual[] =
    QT_TRANSLATE_NOOP("oktu", "Checksum: stored %1, computed %2 (equal)");
inline constexpr char kInfoChecksumDifferent[] =
    QT_TRANSLATE_NOOP("oktu", "Checksum: stored %1, computed %2 (different)");
inline constexpr char kNoSeamMeasured[] =
    QT_TRANSLATE_NOOP("oktu", "No loop seam could be measured");
// Ends the line that RunDemo opens with kWaveSaved and the set file's path. The 20 is fixed
// wording and must be changed by hand if DemoPieces ever returns another number of pieces.
inline constexpr char kSetSaved[] = QT_TRANSLATE_NOOP("oktu", " and the 20 sound files it names");
// Left out of translation because it is a file name: the set must have the same name in every
// language.
inline constexpr char kSetFileName[] = "set.txt";

} // namespace oktu::cli::text
