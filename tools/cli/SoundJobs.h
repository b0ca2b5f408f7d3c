// The sound side of oktu-cli: a sound file imported into an image (converted when it must be),
// a sound assembled from a set file, and the convert and assemble commands.
#pragma once

#include "Arguments.h"
#include "Assemble.h"
#include "Jobs.h"
#include "SoundImage.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oktu::cli {

// Imports the sound file into image as the window does after a Yes: a sound in another form than
// the module's is converted and one line says so; the module's own WAV, a file that is no sound,
// and any file with raw set, keep the byte rule. False after the refusal was told on stderr.
// length, when given, receives the number of samples the sound holds.
// toStderr: the conversion's line goes to standard error, keeping standard output for a report.
bool ImportSoundFile(const QString& path, bool raw, Image image, std::size_t* length = nullptr,
                     bool toStderr = false);

// A set file read: its pieces, and the folder their paths are relative to.
struct SetRead {
    sound::SoundSet set;
    std::filesystem::path folder;
};
// Reads the set file; nullopt after the refusal was told on stderr.
std::optional<SetRead> ReadSet(const QString& setPath);
// The set file and every file it names, as inputs that no output may replace; words: how the
// command line names the set file ("--set", "SET.txt").
std::vector<NamedFile> SetFiles(const std::string& words, const QString& setPath,
                                const SetRead& set);
// Assembles the set's sound with the options' peak and trim, telling what was made on stdout;
// nullopt after the refusal was told on stderr.
std::optional<sound::AssembledSound> AssembleSet(const SetRead& set, const QString& setPath,
                                                 const Options& options);

// Writes the module's samples as a standard WAV file, atomically; false after the failure was
// told on stderr.
bool SaveModuleWave(const QString& path, std::span<const std::uint8_t> samples);

// convert IN OUT.wav [--force]
int RunConvert(const Options& options);

// assemble SET.txt [--peak DBFS] [--no-trim] -o OUT.wav [--labels OUT.txt]
int RunAssemble(const Options& options);

} // namespace oktu::cli
