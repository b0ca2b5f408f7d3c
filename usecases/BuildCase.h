// The build that the window and oktu-cli share: the 24 field texts into an image.
#pragma once

#include "SoundImage.h"
#include "TrackSettings.h"

#include <optional>
#include <string>

namespace oktu::usecases {

struct BuildRefusal {
    std::string message;
    int focusEdit = 0; // the field at fault (Edit1 to Edit24)
};

// Reads the texts (a text that is no number throws ConversionError, naming its field), checks
// them unless checks is false, and builds the image's header. A field whose text is still the
// one an opened image gave it keeps that image's exact address (opened: its table, or null).
// What `kept` names of the image in hand (its track table, its parameter block) stands to the
// byte: its texts, which show it rounded, are read only for the checks. On a refusal the image is
// as it was.
std::optional<BuildRefusal> BuildFromFields(Image image, const FieldTexts& texts, bool checks,
                                            const OpenedTracks* opened = nullptr,
                                            KeptOfImage kept = {});

} // namespace oktu::usecases
