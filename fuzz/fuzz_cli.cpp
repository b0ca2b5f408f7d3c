// Fuzz target: the command line of oktu-cli. The input is split at NUL bytes into the words
// after the program's name; a word that starts with a byte below 0x20 is a word of the tool's
// own (that byte names it) followed by the word's other bytes, so that a mutation can swap,
// move or repeat whole commands and options. Any words, in any order, end in a run, a help,
// the version or a usage error that says what is wrong, and a run holds what its command needs.
#include "Arguments.h"
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <iterator>
#include <string>
#include <string_view>

using namespace oktu::cli;
using oktu::fuzz::Require;

namespace {

const char* const kWords[] = {
    "build",       "info",        "ports",
    "program",     "read",        "verify",
    "--sound",     "--image",     "--tracks",
    "--params",    "--no-checks", "-o",
    "--output",    "--json",      "--port",
    "--baud",      "--quiet",     "--help",
    "-h",          "--version",   "-v",
    "--",          "-",           "x.bin",
    "115200",      "doctor",      "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,18.5,19,19.5",
    "10,0.5,0.02", "--port=",     "--sound=",
    "-o=",
};
static_assert(std::size(kWords) == 31);

QString Word(std::string_view word) {
    if (!word.empty() && static_cast<unsigned char>(word.front()) < 0x20 && word.front() != 0) {
        const std::string whole = kWords[word.front() - 1] + std::string(word.substr(1));
        return QString::fromUtf8(whole.data(), static_cast<qsizetype>(whole.size()));
    }
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

// The commands whose runs are checked here; a newer one is read, but not checked.
const char* JobName(Job job) {
    switch (job) {
    case Job::Build:
        return "build";
    case Job::Info:
        return "info";
    case Job::Ports:
        return "ports";
    case Job::Program:
        return "program";
    case Job::Read:
        return "read";
    case Job::Verify:
        return "verify";
    default:
        return nullptr;
    }
}

bool Same(const Options& a, const Options& b) {
    return a.job == b.job && a.quiet == b.quiet && a.file == b.file && a.sound == b.sound &&
           a.image == b.image && a.output == b.output && a.tracks == b.tracks &&
           a.params == b.params && a.noChecks == b.noChecks && a.json == b.json &&
           a.port == b.port && a.baudIndex == b.baudIndex;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The tool reads its line inside a QCoreApplication; the help names the program by it.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QStringList words{"oktu-cli"};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        const std::string_view word = rest.substr(0, end);
        words << Word(word);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    const Arguments a = ParseArguments(words);
    const Arguments again = ParseArguments(words);
    Require(a.kind == again.kind && a.text == again.text && Same(a.options, again.options),
            "the same line read twice gives two readings");

    switch (a.kind) {
    case Arguments::Kind::Usage:
        Require(!a.text.isEmpty(), "a usage error that does not say what is wrong");
        break;
    case Arguments::Kind::Help:
        Require(a.text.startsWith("Usage:"), "a help that does not start with the usage");
        break;
    case Arguments::Kind::Version:
        break;
    case Arguments::Kind::Run: {
        const Options& o = a.options;
        if (const char* name = JobName(o.job))
            Require(words.contains(QString::fromLatin1(name)),
                    "a run of a command that is not on the line");
        Require(o.baudIndex >= 0 && o.baudIndex < 4, "a rate outside the list");
        if (o.job == Job::Build) {
            // The ends are typed, or come from a label file, a set file or the image's own table.
            const bool endsElsewhere = o.keepTracks || !o.set.isEmpty() ||
                                       words.join(' ').contains(QStringLiteral("--labels"));
            Require(o.params.size() == 3, "a build without its 3 parameters");
            Require(o.tracks.size() == 21 || (o.tracks.isEmpty() && endsElsewhere),
                    "a build without its 21 track ends or where they come from");
            Require(o.sound.isEmpty() || o.image.isEmpty(), "a build from a sound and an image");
        }
        if (o.job == Job::Program || o.job == Job::Read || o.job == Job::Verify)
            Require(words.contains("--port") || words.filter("--port=").size() > 0,
                    "a module command without a port");
        break;
    }
    }
    return 0;
}
