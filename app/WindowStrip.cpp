// The window's waveform strip: building it, following the working image, and the label file
// commands.
#include "Sound_file_utility.h"

#include "LabelFile.h"
#include "TextFiles.h"
#include "WaveformStrip.h"

#include <QDir>
#include <QLineEdit>

namespace oktu {

void TForm1::BuildStrip() {
    std::array<QLineEdit*, kTrackFieldCount> fields{};
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        fields[static_cast<std::size_t>(n - 1)] = Edit(n);
    }
    Strip = new WaveformStrip(fields, deps_.audio, deps_.resample, this);
    Strip->setObjectName("WaveformStrip");
    Strip->setGeometry(0, 546, 825, WaveformStrip::kHeight);
    connect(Strip, &WaveformStrip::importLabelsClicked, this,
            [this] { Guarded([this] { ImportLabelsClick(); }); });
    connect(Strip, &WaveformStrip::exportLabelsClicked, this,
            [this] { Guarded([this] { ExportLabelsClick(); }); });
    // A drag is an edit of the marker's field: its texts run the reaction as typing does, and
    // the boxes it calls for come when the marker is let go.
    Strip->SetPlaceText([this](int n, const QString& t) { PlaceFieldText(n, t); });
    connect(Strip, &WaveformStrip::markerDragFinished, this, &TForm1::MarkerDragFinished);
    connect(Strip, &WaveformStrip::logLine, this, &TForm1::AddLogLine);
}

void TForm1::ShowSound(std::size_t samples) {
    Strip->SetSound(samples == 0
                        ? std::span<const std::uint8_t>()
                        : std::span<const std::uint8_t>(ImageBuffer + kSoundOffset, samples));
}

void TForm1::MarkerDragFinished(int n) {
    FieldEditEnded(n);
}

void TForm1::ImportLabelsClick() {
    const auto path = prompter_->OpenFile(text::kLabelFilter);
    if (!path) {
        return;
    }
    const std::string name = QDir::toNativeSeparators(*path).toStdString();
    const TextRead file = ReadTextFile(*path, kMaxLabelFileSize);
    if (file.status == TextReadStatus::CannotOpen) {
        Message(text::kCannotOpenFile);
        return;
    }
    const LabelImport labels =
        file.status == TextReadStatus::TooLarge
            ? LabelImport{{}, LabelRefusal{0, std::string(text::kLabelFileTooLarge)}}
            : ReadLabelFile(file.content);
    if (labels.refusal) {
        Message(QString::fromStdString(LabelRefusalMessage(name, *labels.refusal)));
        return;
    }
    // As an image open fills the fields: one summary once all of them hold their new times.
    struct SummaryHeld {
        TForm1& f;
        ~SummaryHeld() { f.SummaryEnabled = true; }
    } held{*this};
    SummaryEnabled = false;
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        Edit(n)->setText(QString::fromStdString(labels.tracks[static_cast<std::size_t>(n - 1)]));
    }
    SummaryEnabled = true;
    ShowDurations();
    AddLogLine(text::kLabelsRead + QString::fromStdString(name));
}

void TForm1::ExportLabelsClick() {
    // A field that is not a time stops the command with the conversion error, as a build does.
    TrackTimes times{};
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        times[static_cast<std::size_t>(n)] = TextToFloat(Edit(n)->text().toStdString());
    }
    const auto path = prompter_->SaveFile(text::kLabelFilter, text::kLabelExtension);
    if (!path) {
        return;
    }
    const QString name = QDir::toNativeSeparators(*path);
    if (SaveTextFile(*path, LabelFileForTimes(times)) != SaveStatus::Saved) {
        Message(text::kLabelsNotWritten + name);
        return;
    }
    AddLogLine(text::kLabelsWritten + name);
}

} // namespace oktu
