// The fields built into a copy of the working image, as a build writes them, and read back as
// the module reads them.
#include "DriveSound.h"

#include "Language.h"

#include "BuildCase.h"
#include "FieldsModel.h"
#include "UserText.h"

namespace oktu {

std::variant<std::shared_ptr<const DriveSound>, QString>
ReadDriveSound(ConstImage working, bool loaded, const FieldTexts& texts,
               const OpenedTracks* opened) {
    if (!loaded) {
        return Shown(text::kNoSoundToDrive);
    }
    auto sound = std::make_shared<DriveSound>();
    sound->image.assign(working.begin(), working.end());
    const Image image(sound->image.data(), kImageSize);
    try {
        // The checks are the build's, for a file to program; the model plays whatever the
        // module would.
        usecases::BuildFromFields(image, texts, false, opened);
    } catch (const ConversionError& e) {
        return Shown(text::kDriveFieldProblem).arg(FieldName(e.edit()), Q(e.what()));
    }
    auto module = drive::ReadModule(image);
    if (const auto* refusal = std::get_if<std::string>(&module)) {
        return Q(*refusal);
    }
    sound->module = std::get<drive::ModuleSound>(module);
    return std::shared_ptr<const DriveSound>(std::move(sound));
}

} // namespace oktu
