// The sound the Drive panel plays: the working image as a build would make it from the fields as
// they stand, without the build's checks and without saving, or why it cannot be played.
#pragma once

#include "Translatable.h"

#include "ModuleSound.h"
#include "SoundImage.h"
#include "TrackSettings.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

namespace oktu {

namespace text {
inline constexpr char kNoSoundToDrive[] =
    QT_TRANSLATE_NOOP("oktu", "There is no sound to play: open a sound file or an image first");
// A field that is not a number: the field's name, then the conversion's message.
inline constexpr char kDriveFieldProblem[] = QT_TRANSLATE_NOOP("oktu", "%1: %2");
} // namespace text

// A copy of the working image with the fields' track table and parameters in it, and the module
// read from that copy.
struct DriveSound {
    std::vector<std::uint8_t> image;
    drive::ModuleSound module; // over image
};

// The module as the fields stand over the working image; loaded: a sound was imported or an
// image opened. opened: the image opened last, whose exact ends a build keeps.
std::variant<std::shared_ptr<const DriveSound>, QString> ReadDriveSound(ConstImage working,
                                                                        bool loaded,
                                                                        const FieldTexts& texts,
                                                                        const OpenedTracks* opened);

} // namespace oktu
