// The working image and its file commands: sound import, build and save, image open.
#include "ImageDocument.h"

#include "Language.h"

#include "BuildCase.h"
#include "Prompter.h"
#include "SoundImport.h"
#include "SoundImportCase.h"
#include "UserText.h"
#include "Waveform.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

namespace oktu {

// Keeps one fixed-size image buffer that sound imports and image loads fill, builds complete from
// the window's fields, and saves write out. Each command asks for a path first and leaves
// everything as it was when none is chosen. It then changes the bytes, shows the result through
// the view, and settles the flags that decide whether the image counts as modified or ready.
// BuildAndSave needs a sound or an image loaded beforehand. Listeners learn of state through
// changed, which one command may emit several times, and of files through fileTaken.
ImageDocument::ImageDocument(Prompter& boxes, DocumentView& view)
    : boxes_(boxes), view_(view), bytes_(kImageSize, 0) {}

void ImageDocument::Reset() {
    path_.clear();
    soundLoaded_ = false;
    imageLoaded_ = false;
    imageReady_ = false;
    openedTable_.reset(); // the fields no longer show an opened image's table
    joins_.clear();
    labelOffset_ = 0;
    // Zero samples hand the view an empty span, so it stops showing bytes that are still in the
    // buffer.
    ShowSound(0);
    Saved();
}

void ImageDocument::FieldsEdited() {
    // Only the first edit after a save emits changed. soundChanged_ stays as it is, so undoing
    // back to the saved texts makes Modified() false again although marked_ is still set.
    if (!marked_) {
        marked_ = true;
        emit changed();
    }
}

void ImageDocument::SetFlag(bool& flag, bool value) {
    flag = value;
    emit changed();
}

void ImageDocument::SetModified(bool modified) {
    if (!modified) {
        Saved();
        return;
    }
    marked_ = true;
    // With soundChanged_ set, Modified() no longer depends on the field texts: no undo in the
    // fields can clear it, only Saved().
    soundChanged_ = true;
    emit changed();
}

void ImageDocument::Saved() {
    marked_ = false;
    soundChanged_ = false;
    // The view takes its present texts as the saved ones here, so the fields must already show
    // what the image holds when Saved() runs.
    view_.MarkFieldsSaved();
    emit changed();
}

void ImageDocument::ShowSound(std::size_t samples) {
    // The view gets a window onto bytes_, not a copy. It stays valid because the buffer keeps its
    // size, but later writes to the image show through it. kSoundOffset plus samples must not
    // exceed the image size.
    view_.ShowSound(samples == 0
                        ? std::span<const std::uint8_t>()
                        : std::span<const std::uint8_t>(Bytes().subspan(kSoundOffset, samples)));
}

void ImageDocument::ShowFile(const QString& path) {
    path_ = path;
    view_.ShowFile(path);
    emit changed();
}

void ImageDocument::ImportSound() {
    const auto path = boxes_.OpenFile(text::kWaveFilter);
    if (!path) {
        return;
    }
    // A sound in another form than the module's is offered for conversion; the module's own WAV
    // and whatever is no sound keep the byte rule.
    usecases::SoundImportRequest request;
    request.path = *path;
    request.name = QFileInfo(*path).fileName().toStdString();
    request.convert = [this](const std::string& question) {
        return boxes_.Question(Q(question), Buttons::YesNo) == Answer::Yes;
    };
    request.convertOrCancel = [this](const std::string& question) {
        return boxes_.Question(Q(question), Buttons::ConvertCancel) == Answer::Convert;
    };
    const usecases::SoundImportOutcome outcome = usecases::ImportSoundFile(request, Bytes());
    switch (outcome.status) {
    case usecases::SoundImportStatus::CannotOpen:
        if (!outcome.reason.empty()) {
            view_.AddLogLine(Q(outcome.reason));
        }
        boxes_.Message(Q(outcome.message));
        return;
    case usecases::SoundImportStatus::Unusable:
        // The file opened, its sound did not: the box says why, and the log keeps it.
        view_.AddLogLine(Q(outcome.reason));
        boxes_.Message(Q(outcome.message));
        return;
    case usecases::SoundImportStatus::Cancelled:
        return;
    case usecases::SoundImportStatus::Refused:
        boxes_.Message(Q(outcome.message));
        return;
    case usecases::SoundImportStatus::TooLong:
        // The title, log and path_ name the file although its sound was not taken; soundLoaded_,
        // joins_ and the shown samples stay as they were.
        ShowSoundFile(*path, outcome.lines);
        boxes_.Message(Q(outcome.message));
        return;
    case usecases::SoundImportStatus::Imported:
        ShowSoundFile(*path, outcome.lines);
        SoundImported(outcome.samples);
        // Set before fileTaken goes out, so that a listener reading LabelOffset() gets the new
        // sound's value.
        labelOffset_ = outcome.labelOffset;
        emit fileTaken(*path);
        return;
    }
}

bool ImageDocument::ImportSamples(const QString& path, std::span<const std::uint8_t> samples,
                                  const std::vector<QString>& lines,
                                  std::vector<std::int64_t> joins) {
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function. A sound that is too long returns before the log, title or flags are touched.
    if (oktu::ImportSamples(Bytes(), samples) == ImportResult::TooLong) {
        boxes_.Message(text::kSoundTooLong);
        return false;
    }
    view_.ClearLog();
    view_.AddLogLine(Shown(text::kWaveFileOpened) + "\r\n" + QDir::toNativeSeparators(path));
    for (const QString& line : lines) {
        view_.AddLogLine(line);
    }
    ShowFile(path);
    SoundImported(samples.size());
    // Must follow SoundImported, which clears joins_; the other way round the new joins would be
    // lost.
    joins_ = std::move(joins);
    labelOffset_ = 0;
    if (QFileInfo(path).isFile()) { // a set file; a set never saved is named by its folder
        emit fileTaken(path);
    }
    return true;
}

void ImageDocument::ShowSoundFile(const QString& path, const std::vector<std::string>& lines) {
    view_.ClearLog();
    view_.AddLogLine(Shown(text::kWaveFileOpened) + "\r\n" + QDir::toNativeSeparators(path));
    for (const std::string& line : lines) {
        view_.AddLogLine(Q(line));
    }
    ShowFile(path);
    // An empty first field is taken as the sign that the fields are still to be filled in, so the
    // next steps are logged.
    if (view_.Fields()[0].empty()) {
        view_.AddLogLine(text::kFillAllFields);
        view_.AddLogLine(text::kPressBuild);
    }
}

void ImageDocument::SoundImported(std::size_t samples) {
    view_.FocusField(1);
    soundLoaded_ = true;
    joins_.clear(); // another sound: the joins of an assembled one no longer hold
    ShowSound(samples);
    // The import replaced the parameters, signature and checksum: the image must be built again
    // before it is programmed or the window closes.
    SetModified(true);
}

void ImageDocument::RefuseInput(const QString& path) {
    // The reason goes to the log only when one is found; the box appears either way.
    if (const std::string why = InputRefusal(path); !why.empty()) {
        view_.AddLogLine(QString::fromStdString(why));
    }
    boxes_.Message(text::kCannotOpenFile);
}

ImageDocument::BuildResult ImageDocument::BuildAndSave() {
    view_.ShowDurations();
    if (!soundLoaded_ && !imageLoaded_) {
        boxes_.Message(text::kOpenSoundFirst);
        return BuildResult::NotBuilt;
    }
    // The table of the opened image goes along so that fields still showing its texts keep their
    // exact addresses; without one, null is passed. A refusal also names the field to put right,
    // which gets the focus after the box.
    if (const auto refusal = usecases::BuildFromFields(Bytes(), view_.Fields(), view_.TestsOn(),
                                                       openedTable_ ? &*openedTable_ : nullptr)) {
        boxes_.Message(Q(refusal->message));
        view_.FocusField(refusal->focusEdit);
        return BuildResult::NotBuilt;
    }
    // When the save is cancelled or fails, the bytes already hold the new build, but the change
    // flags and imageReady_ keep their earlier values.
    if (!SaveImage(Bytes(), ImageName())) {
        return BuildResult::BuiltNotSaved;
    }
    imageReady_ = true;
    Saved();
    return BuildResult::Saved;
}

QString ImageDocument::ImageName() const {
    if (path_.isEmpty()) {
        return {};
    }
    // Only the last suffix is replaced: "drum.v2.wav" offers "drum.v2.bin".
    return QFileInfo(path_).completeBaseName() + '.' + text::kBinExtension;
}

bool ImageDocument::SaveImage(ConstImage image, const QString& name) {
    for (;;) {
        const auto path = boxes_.SaveFile(text::kSaveBinFilter, text::kBinExtension, name);
        if (!path) {
            return false;
        }
        switch (SaveImageFile(*path, image)) {
        case SaveStatus::CannotOpen:
            if (boxes_.Question(text::kCannotWrite, Buttons::RetryCancel) == Answer::Retry) {
                // Continues the outer loop, so Retry asks for a file again rather than trying the
                // same path. A failed write, by contrast, ends the command.
                continue;
            }
            return false;
        case SaveStatus::WriteFailed:
            boxes_.Message(Shown(text::kWriteFailed) + QDir::toNativeSeparators(*path));
            return false;
        case SaveStatus::Saved:
            view_.AddLogLine(Shown(text::kSavedPrefix) + QDir::toNativeSeparators(*path) +
                             Shown(text::kSavedSuffix));
            // path_ follows the saved file whichever image was passed in. The change flags are
            // left to the caller, so saving an image read from the module does not mark the
            // working one as saved.
            ShowFile(*path);
            view_.ResetProgress();
            emit fileTaken(*path);
            return true;
        }
    }
}

bool ImageDocument::OpenImage() {
    const auto path = boxes_.OpenFile(text::kOpenBinFilter);
    if (!path) {
        return false;
    }
    // The load is given the working buffer itself, so the status decides how much of the earlier
    // state still holds.
    const LoadStatus status = LoadImageFile(*path, Bytes());
    if (status != LoadStatus::CannotOpen) {
        ShowFile(*path); // a refused file is still named
    }
    if (status == LoadStatus::ReadFailed || status == LoadStatus::Accepted) {
        joins_.clear(); // the sound is the file's now, or part of it
    }
    if (status == LoadStatus::ReadFailed) {
        // The system failed in the middle of the read: the buffer is no longer a whole image.
        SetImageReady(false);
        // The sound is measured afresh from what the buffer now holds, since the earlier length
        // may no longer fit. The refusal box follows further down, and the fields keep their
        // texts.
        ShowSound(SoundInImage(Bytes()).size());
    }
    if (status == LoadStatus::CannotOpen) {
        RefuseInput(*path);
        return false;
    }
    if (status != LoadStatus::Accepted) {
        boxes_.Message(QString::fromStdString(
            LoadRefusal(status, QDir::toNativeSeparators(*path).toStdString())));
        return false;
    }
    // as_const selects the read-only overload of Bytes().
    const ConstImage image = std::as_const(*this).Bytes();
    ShowSound(SoundInImage(image).size());
    openedTable_ = TracksOfImage(image);
    labelOffset_ = 0;
    view_.ShowFields(FieldTextsOfImage(image));
    imageReady_ = true;
    imageLoaded_ = true;
    // Comes after ShowFields so that the texts just shown become the saved ones, and any mark set
    // by the fields' reactions while they were filled is cleared.
    Saved();
    emit fileTaken(*path);
    return true;
}

} // namespace oktu
