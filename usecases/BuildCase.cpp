// The shared build: field texts, their checks, the image's header.
#include "BuildCase.h"

#include "ImageBuild.h"

namespace oktu::usecases {

std::optional<BuildRefusal> BuildFromFields(Image image, const FieldTexts& texts, bool checks,
                                            const OpenedTracks* opened, KeptOfImage kept) {
    // The checks judge every field as it reads, as the window's do; unchecked, a kept field's
    // text (empty for a zero) is not read at all.
    const FieldValues v = ReadFieldValues(texts, checks ? KeptOfImage{} : kept);
    if (checks) {
        if (const auto failure = CheckSettings(v.times, v.parameters)) {
            return BuildRefusal{failure->message, failure->focusEdit};
        }
    }
    const TrackAddresses addresses =
        kept.trackTable ? DecodeTrackAddresses(image) : BuildAddresses(v.times, texts, opened);
    if (kept.parameters) {
        BuildImage(image, addresses);
    } else {
        BuildImage(image, addresses, v.parameters);
    }
    return std::nullopt;
}

} // namespace oktu::usecases
