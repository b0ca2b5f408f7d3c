// The jobs of oktu-cli; each returns the program's exit code (0 done, 1 failed).
#pragma once

#include "Arguments.h"
#include "ImageFiles.h"
#include "SoundImage.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace oktu::cli {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// A usage error found by a job (the command line names files that it cannot take): what is
// wrong, then the usage text, on stderr; gives the exit code.
int UsageError(const std::string& what);

// A file a command reads or writes, with the words that name it in a usage error.
struct NamedFile {
    std::string words;
    QString path;
};
// An output that is one of the inputs, or another output, is refused before anything is read or
// written: the usage error names both. Gives its exit code, or nullopt when every output is a
// file of its own.
std::optional<int> RefuseSameFiles(const std::vector<NamedFile>& outputs,
                                   const std::vector<NamedFile>& inputs);

// A file that could not be opened: why, when known, then the window's message after its name.
void RefuseInput(const QString& path);
// "NAME: The file could not be opened check if not already opened by an other program"
std::string CannotOpenLine(const QString& path);

// A save's outcome told on stderr when it failed; true when the file was written.
bool TellSave(SaveStatus status, const QString& path);

// The image file's bytes into image; false after the refusal was told on stderr.
bool LoadImage(const QString& path, Image image);
// The 21 track end texts of a label file as the window's import reads them, its times moved
// from its sound file's time base by offset (LabelOffsetOfSoundFile); nullopt after the refusal
// was told.
std::optional<QStringList> ReadLabels(const QString& path, std::int64_t offset = 0);
// build, seams: the sound file (imported as build imports it) or the image file into image;
// length receives the samples of the sound (for an image, its whole sound region).
bool LoadSound(const Options& options, Image image, std::size_t* length, bool toStderr = false);
// build, seams: the 21 track end texts of --tracks or of the --labels file.
std::optional<QStringList> TrackEndTexts(const Options& options);

int RunBuild(const Options& options);
int RunInfo(const Options& options);
// ports, and ports --watch (PortsJob.cpp).
int RunPorts(const Options& options);
// program, read and verify over the serial port.
int RunModuleJob(const Options& options);

} // namespace oktu::cli
