// The working image and its file commands: sound import, build and save, image open.
#include "ImageDocument.h"

#include "ImageBuild.h"
#include "Prompter.h"
#include "SoundConvert.h"
#include "SoundImport.h"
#include "SoundSource.h"
#include "UserText.h"
#include "Waveform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace oktu {

ImageDocument::ImageDocument(Prompter& boxes, DocumentView& view)
    : boxes_(boxes), view_(view), bytes_(kImageSize, 0) {}

void ImageDocument::Reset() {
    path_.clear();
    soundLoaded_ = false;
    imageLoaded_ = false;
    modified_ = false;
    imageReady_ = false;
    ShowSound(0);
}

void ImageDocument::ShowSound(std::size_t samples) {
    view_.ShowSound(samples == 0
                        ? std::span<const std::uint8_t>()
                        : std::span<const std::uint8_t>(Bytes().subspan(kSoundOffset, samples)));
}

void ImageDocument::ShowFile(const QString& path) {
    path_ = path;
    view_.ShowFile(path);
}

void ImageDocument::ImportSound() {
    const auto path = boxes_.OpenFile(text::kWaveFilter);
    if (!path) {
        return;
    }
    // A sound in another form than the module's is offered for conversion; the module's own WAV
    // and whatever is no sound keep the byte rule.
    {
        const std::string name = QFileInfo(*path).fileName().toStdString();
        sound::Opened opened = sound::SoundSource::OpenFile(QFile::encodeName(*path).toStdString());
        switch (opened.status) {
        case sound::OpenStatus::CannotOpen:
            RefuseInput(*path);
            return;
        case sound::OpenStatus::Unusable:
            boxes_.Message(Q(sound::DecodeRefusal(name, opened.reason)));
            return;
        case sound::OpenStatus::NotAudio:
            break;
        case sound::OpenStatus::Opened:
            if (!opened.source->Format().moduleWave &&
                boxes_.Question(Q(sound::ConvertQuestion(name, opened.source->Format())),
                                Buttons::YesNo) == Answer::Yes) {
                ImportConverted(*path, *opened.source);
                return;
            }
            break;
        }
    }
    const auto bytes = ReadFileStart(*path, kImportReadSize);
    if (!bytes) {
        RefuseInput(*path);
        return;
    }
    ShowSoundFile(*path, {});
    if (oktu::ImportSound(Bytes(), *bytes) == ImportResult::TooLong) {
        boxes_.Message(text::kSoundTooLong);
        return;
    }
    SoundImported(bytes->size() > kImportSkippedBytes ? bytes->size() - kImportSkippedBytes : 0);
}

void ImageDocument::ImportConverted(const QString& path, sound::SoundSource& source) {
    std::vector<std::uint8_t> samples;
    const sound::ConvertResult converted = sound::ConvertSound(source, kMaxSoundSamples, samples);
    if (converted.status == sound::ConvertStatus::Failed ||
        converted.status == sound::ConvertStatus::Stopped) {
        boxes_.Message(
            Q(sound::DecodeRefusal(QFileInfo(path).fileName().toStdString(), converted.reason)));
        return;
    }
    if (converted.status == sound::ConvertStatus::TooLong ||
        ImportSamples(Bytes(), samples) == ImportResult::TooLong) {
        ShowSoundFile(path, {sound::TooLongDetail(converted.report.Seconds(), kMaxSoundSamples)});
        boxes_.Message(text::kSoundTooLong);
        return;
    }
    ShowSoundFile(path, sound::ConversionLines(converted.report));
    SoundImported(samples.size());
}

void ImageDocument::ShowSoundFile(const QString& path, const std::vector<std::string>& lines) {
    view_.ClearLog();
    view_.AddLogLine(QString(text::kWaveFileOpened) + "\r\n" + QDir::toNativeSeparators(path));
    for (const std::string& line : lines) {
        view_.AddLogLine(Q(line));
    }
    ShowFile(path);
    if (view_.Fields()[0].empty()) {
        view_.AddLogLine(text::kFillAllFields);
        view_.AddLogLine(text::kPressBuild);
    }
}

void ImageDocument::SoundImported(std::size_t samples) {
    view_.FocusField(1);
    soundLoaded_ = true;
    ShowSound(samples);
    // The import replaced the parameters, signature and checksum: the image must be built again
    // before it is programmed or the window closes.
    modified_ = true;
}

void ImageDocument::RefuseInput(const QString& path) {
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
    const FieldValues v = ReadFieldValues(view_.Fields());
    if (view_.TestsOn()) {
        if (const auto failure = CheckSettings(v.times, v.parameters)) {
            boxes_.Message(QString::fromStdString(failure->message));
            view_.FocusField(failure->focusEdit);
            return BuildResult::NotBuilt;
        }
    }
    BuildImage(Bytes(), v.times, v.parameters);
    if (!SaveImage(Bytes())) {
        return BuildResult::BuiltNotSaved;
    }
    modified_ = false;
    imageReady_ = true;
    return BuildResult::Saved;
}

bool ImageDocument::SaveImage(ConstImage image) {
    for (;;) {
        const auto path = boxes_.SaveFile(text::kSaveBinFilter, text::kBinExtension);
        if (!path) {
            return false;
        }
        switch (SaveImageFile(*path, image)) {
        case SaveStatus::CannotOpen:
            if (boxes_.Question(text::kCannotWrite, Buttons::RetryCancel) == Answer::Retry) {
                continue;
            }
            return false;
        case SaveStatus::WriteFailed:
            boxes_.Message(QString(text::kWriteFailed) + QDir::toNativeSeparators(*path));
            return false;
        case SaveStatus::Saved:
            view_.AddLogLine(text::kSavedPrefix + QDir::toNativeSeparators(*path) +
                             text::kSavedSuffix);
            ShowFile(*path);
            view_.ResetProgress();
            return true;
        }
    }
}

bool ImageDocument::OpenImage() {
    const auto path = boxes_.OpenFile(text::kOpenBinFilter);
    if (!path) {
        return false;
    }
    const LoadStatus status = LoadImageFile(*path, Bytes());
    if (status != LoadStatus::CannotOpen) {
        ShowFile(*path); // a refused file is still named
    }
    if (status == LoadStatus::ReadFailed) {
        // The system failed in the middle of the read: the buffer is no longer a whole image.
        imageReady_ = false;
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
    const ConstImage image = std::as_const(*this).Bytes();
    ShowSound(SoundInImage(image).size());
    view_.ShowFields(FieldTextsOfImage(image));
    modified_ = false;
    imageReady_ = true;
    imageLoaded_ = true;
    return true;
}

} // namespace oktu
