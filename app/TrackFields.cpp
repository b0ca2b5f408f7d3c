// The track and parameter fields: their reactions, warnings, summary and label files.
#include "TrackFields.h"

#include "LabelFile.h"
#include "Prompter.h"
#include "StatusLog.h"
#include "TextFiles.h"
#include "UserText.h"
#include "WaveformStrip.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>

namespace oktu {

TrackFields::TrackFields(const std::array<QLineEdit*, kFieldCount>& edits, QCheckBox* testsSwitch,
                         Prompter& boxes, StatusLog& log, std::function<void()> changed)
    : edits_(edits), switch_(testsSwitch), boxes_(boxes), log_(log), changed_(std::move(changed)) {
    QObject::connect(switch_, &QCheckBox::clicked, this,
                     [this] { Guarded(boxes_, [this] { SwitchClicked(); }); });
    for (int n = 1; n <= kFieldCount; ++n) {
        connect(Edit(n), &QLineEdit::textChanged, this, [this, n] { FieldChange(n); });
        connect(Edit(n), &QLineEdit::returnPressed, this, [this, n] { FieldEditEnded(n); });
        Edit(n)->installEventFilter(this); // the focus leaving it ends an edit
    }
}

bool TrackFields::TestsOn() const {
    return switch_->isChecked();
}

FieldTexts TrackFields::Texts() const {
    FieldTexts texts;
    for (int n = 1; n <= kFieldCount; ++n) {
        texts[static_cast<std::size_t>(n - 1)] = Edit(n)->text().toStdString();
    }
    return texts;
}

TrackTexts TrackFields::TrackFieldTexts() const {
    TrackTexts texts;
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        texts[static_cast<std::size_t>(n - 1)] = Edit(n)->text().toStdString();
    }
    return texts;
}

void TrackFields::SetStartTexts() {
    for (const FieldInfo& field : kFields) {
        Edit(field.edit)->setText(Q(field.startText));
    }
}

void TrackFields::SetTexts(const FieldTexts& texts) {
    summaryEnabled_ = false;
    for (int n = 1; n <= kFieldCount; ++n) {
        if (n == kTrackFieldCount + 1) {
            summaryEnabled_ = true; // the parameters' reactions draw no summary
        }
        Edit(n)->setText(QString::fromStdString(texts[static_cast<std::size_t>(n - 1)]));
    }
    ShowDurations();
}

bool TrackFields::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // The user moved on (Tab, a click, the program moving the focus); a box or another
        // window taking the focus for a while does not end the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            for (int n = 1; n <= kFieldCount; ++n) {
                if (watched == Edit(n)) {
                    // After the focus has moved: the box must not steal it back mid-move.
                    QMetaObject::invokeMethod(
                        this, [this, n] { FieldEditEnded(n); }, Qt::QueuedConnection);
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void TrackFields::FieldChange(int n) {
    const auto reaction = [this, n] {
        if (n <= kTrackFieldCount) {
            TrackFieldReaction(n);
        } else {
            ParameterFieldReaction(n);
        }
    };
    // A change the user typed (the field counts it as modified) or a marker placed; a text the
    // program sets (start texts, an opened image) has its boxes at once.
    const bool typed = placing_ || Edit(n)->isModified();
    editPending_[static_cast<std::size_t>(n - 1)] = typed;
    if (!typed) {
        Guarded(boxes_, reaction);
        return;
    }
    holdBoxes_ = true;
    try {
        reaction();
    } catch (const ConversionError&) {
        // The reaction stopped where the text failed, as it does with a box; the box itself
        // comes when the edit ends.
    } catch (...) {
        holdBoxes_ = false;
        Guarded(boxes_, [] { throw; });
        return;
    }
    holdBoxes_ = false;
}

void TrackFields::FieldEditEnded(int n) {
    FieldEditsEnded({n});
}

void TrackFields::FieldEditsEnded(const std::vector<int>& fields) {
    std::vector<int> ended;
    for (const int n : fields) {
        bool& pending = editPending_[static_cast<std::size_t>(n - 1)];
        if (pending) {
            pending = false;
            ended.push_back(n);
        }
    }
    if (ended.empty()) {
        return;
    }
    Guarded(boxes_, [this, &ended] {
        for (const int n : ended) {
            ShowFieldBoxes(n);
        }
    });
}

void TrackFields::PlaceFieldText(int n, const QString& text) {
    placing_ = true;
    Edit(n)->setText(text);
    placing_ = false;
}

// The boxes that the reaction to the field's present text shows, and nothing else: the
// reaction itself ran at every key.
void TrackFields::ShowFieldBoxes(int n) {
    const std::string value = Edit(n)->text().toStdString();
    if (value.empty()) {
        return;
    }
    if (n > kTrackFieldCount) {
        const float v = TextToFloat(value);
        if (TestsOn()) {
            if (auto warning =
                    CheckParameterLimit(v, kFields[static_cast<std::size_t>(n - 1)].upperLimit)) {
                Warn(*warning);
            }
        }
        return;
    }
    if (TestsOn()) {
        if (auto warning = CheckTrackField(value, n)) {
            Warn(*warning);
        }
    } else if (summaryEnabled_) {
        // With the switch off it is the summary that reads the texts: its conversion error.
        DurationSummary(TrackFieldTexts());
    }
}

void TrackFields::Warn(std::string_view warning) {
    if (!holdBoxes_) {
        boxes_.Message(Q(warning));
    }
}

void TrackFields::TrackFieldReaction(int n) {
    const std::string value = Edit(n)->text().toStdString();
    if (value.empty()) {
        return;
    }
    if (TestsOn()) {
        if (auto warning = CheckTrackField(value, n)) {
            Warn(*warning);
        }
    }
    changed_();
    ShowDurations();
}

void TrackFields::ParameterFieldReaction(int n) {
    changed_();
    const std::string value = Edit(n)->text().toStdString();
    if (value.empty()) {
        return;
    }
    const float v = TextToFloat(value);
    if (TestsOn()) {
        if (auto warning =
                CheckParameterLimit(v, kFields[static_cast<std::size_t>(n - 1)].upperLimit)) {
            Warn(*warning);
        }
    }
}

void TrackFields::ShowDurations() {
    if (!summaryEnabled_) {
        return;
    }
    log_.Clear();
    for (const std::string& entry : DurationSummary(TrackFieldTexts())) {
        log_.Add(QString::fromStdString(entry));
    }
}

void TrackFields::FocusField(const QString& number) {
    if (auto edit = EditForFieldNumberText(number.toStdString())) {
        Edit(*edit)->setFocus();
    }
}

void TrackFields::SwitchClicked() {
    if (TestsOn()) {
        log_.Add(text::kTestsEnabled);
        boxes_.Message(text::kTestsEnabled);
    } else {
        log_.Add(text::kTestsDisabledLog);
        boxes_.Message(text::kTestsDisabledMessage);
    }
}

void TrackFields::ImportLabels(std::int64_t offset) {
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
            ? LabelImport{{}, LabelRefusal{0, std::string(text::kLabelFileTooLarge)}}
            : ReadLabelFile(file.content, offset);
    if (labels.refusal) {
        boxes_.Message(QString::fromStdString(LabelRefusalMessage(name, *labels.refusal)));
        return;
    }
    // As an image open fills the fields: one summary once all of them hold their new times.
    struct SummaryHeld {
        TrackFields& f;
        ~SummaryHeld() { f.summaryEnabled_ = true; }
    } held{*this};
    summaryEnabled_ = false;
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        Edit(n)->setText(QString::fromStdString(labels.tracks[static_cast<std::size_t>(n - 1)]));
    }
    summaryEnabled_ = true;
    ShowDurations();
    log_.Add(text::kLabelsRead + QString::fromStdString(name));
}

void TrackFields::ExportLabels(std::int64_t offset) {
    // A field that is not a time stops the command with the conversion error, as a build does.
    TrackTimes times{};
    for (int n = 1; n <= kTrackFieldCount; ++n) {
        times[static_cast<std::size_t>(n)] = TextToFloat(Edit(n)->text().toStdString());
    }
    const auto path = boxes_.SaveFile(text::kLabelFilter, text::kLabelExtension);
    if (!path) {
        return;
    }
    const QString name = QDir::toNativeSeparators(*path);
    if (SaveTextFile(*path, LabelFileForTimes(times, offset)) != SaveStatus::Saved) {
        boxes_.Message(text::kLabelsNotWritten + name);
        return;
    }
    log_.Add(text::kLabelsWritten + name);
}

} // namespace oktu
