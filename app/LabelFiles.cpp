// Label files read into the fields and written from them, with their boxes and log lines.
#include "LabelFiles.h"

#include "Language.h"

#include "LabelFile.h"
#include "Prompter.h"
#include "StatusLog.h"
#include "TextFiles.h"
#include "TrackFields.h"
#include "UserText.h"

#include <QDir>

namespace oktu {

void LabelFiles::Import(std::int64_t offset) {
    const auto path = boxes_.OpenFile(text::kLabelFilter);
    if (!path) {
        return;
    }
    const std::string name = QDir::toNativeSeparators(*path).toStdString();
    const TextRead file = ReadTextFile(*path, kMaxLabelFileSize);
    if (file.status == TextReadStatus::CannotOpen) {
        boxes_.Message(text::kCannotOpenFile);
        return;
    }
    const LabelImport labels =
        file.status == TextReadStatus::TooLarge
            ? LabelImport{{}, LabelRefusal{0, TranslatedPattern(text::kLabelFileTooLarge)}}
            : ReadLabelFile(file.content, offset);
    if (labels.refusal) {
        boxes_.Message(QString::fromStdString(LabelRefusalMessage(name, *labels.refusal)));
        return;
    }
    // As an image open fills the fields: one summary once all of them hold their new times.
    fields_.ShowTexts(FieldOrigin::Labels, labels.tracks, true);
    log_.Add(Shown(text::kLabelsRead) + QString::fromStdString(name));
}

void LabelFiles::Export(std::int64_t offset) {
    // A field that is not a time stops the command with the conversion error, as a build does.
    TrackTimes times{};
    const TrackTexts texts = fields_.Model().TrackFieldTexts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        times[i + 1] = TextToFloat(texts[i]);
    }
    const auto path = boxes_.SaveFile(text::kLabelFilter, text::kLabelExtension);
    if (!path) {
        return;
    }
    const QString name = QDir::toNativeSeparators(*path);
    if (SaveTextFile(*path, LabelFileForTimes(times, offset)) != SaveStatus::Saved) {
        boxes_.Message(Shown(text::kLabelsNotWritten) + name);
        return;
    }
    log_.Add(Shown(text::kLabelsWritten) + name);
}

} // namespace oktu
