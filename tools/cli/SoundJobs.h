// The sound side of oktu-cli: a sound file imported into an image (converted when it must be),
// and the convert command.
#pragma once

#include "Arguments.h"
#include "SoundImage.h"

#include <cstddef>

namespace oktu::cli {

// Imports the sound file into image as the window does after a Yes: a sound in another form than
// the module's is converted and one line says so; the module's own WAV, a file that is no sound,
// and any file with raw set, keep the byte rule. False after the refusal was told on stderr.
// length, when given, receives the number of samples the sound holds.
bool ImportSoundFile(const QString& path, bool raw, Image image, std::size_t* length = nullptr);

// convert IN OUT.wav [--force]
int RunConvert(const Options& options);

} // namespace oktu::cli
