// The shared build: field texts, their checks, the image's header.
#include "BuildCase.h"

#include "ImageBuild.h"

namespace oktu::usecases {

std::optional<BuildRefusal> BuildFromFields(Image image, const FieldTexts& texts, bool checks,
                                            const OpenedTracks* opened) {
    const FieldValues v = ReadFieldValues(texts);
    if (checks) {
        if (const auto failure = CheckSettings(v.times, v.parameters)) {
            return BuildRefusal{failure->message, failure->focusEdit};
        }
    }
    BuildImage(image, BuildAddresses(v.times, texts, opened), v.parameters);
    return std::nullopt;
}

} // namespace oktu::usecases
