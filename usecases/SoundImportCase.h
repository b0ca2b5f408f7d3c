// The sound import that the window and oktu-cli share: a sound file into an image, converted
// when it is in another form than the module's, with the lines each front end shows.
#pragma once

#include "SoundImage.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace oktu::usecases {

struct SoundImportRequest {
    QString path;
    // How the messages name the file (the window: its name; oktu-cli: the path as given).
    std::string name;
    // The byte rule whatever the file holds, without decoding it.
    bool raw = false;
    // Asked with the question's text when the file is a sound in another form than the
    // module's: true converts it, false keeps the byte rule. Empty: always converts.
    std::function<bool(const std::string& question)> convert;
    // Asked with the question's text when the conversion was declined for a file that is no WAV:
    // its bytes would play as noise, so true converts it after all and false cancels the import.
    // Empty: the byte rule, as for a WAV.
    std::function<bool(const std::string& question)> convertOrCancel;
};

enum class SoundImportStatus {
    Imported,
    CannotOpen, // the file could not be opened: `reason` (when known), then `message`
    Unusable,   // a sound file that cannot be decoded: `reason` (why), then `message`
    Cancelled,  // the user declined both the conversion and the byte rule: nothing changed
    Refused,    // no usable sound: `message`
    TooLong,    // `lines` (for a converted sound, how long it is), then `message`
};

struct SoundImportOutcome {
    SoundImportStatus status = SoundImportStatus::Refused;
    std::size_t samples = 0; // Imported: the sound's length in the image
    bool converted = false;
    // What the import tells of the sound, after the file's name: the conversion's lines, how
    // much too long a converted sound is, or that a file that is no sound was taken byte for
    // byte. Empty for the byte rule on a sound of the module's form, or when asked for (raw).
    std::vector<std::string> lines;
    // The same in one line: the file, what it was, what it became.
    std::string summary;
    std::string reason;
    std::string message;
    // Imported: where the file's own samples stand in the image, the time base its label files
    // speak (file sample i is image sample i + labelOffset); 0 for a converted sound.
    std::int64_t labelOffset = 0;
};

// The image changes only when the sound is imported.
SoundImportOutcome ImportSoundFile(const SoundImportRequest& request, Image image);

// The time base of a sound file's labels, as an import by the byte rule puts its samples: a WAV
// of the module's form moves them by the bytes the rule skips or adds (sound::ModuleWaveOffset);
// any other file is converted, sample i at image sample i, or is no sound: 0.
std::int64_t LabelOffsetOfSoundFile(const QString& path);

} // namespace oktu::usecases
