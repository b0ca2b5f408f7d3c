// The fields' reactions, their warnings, the summary, the focus and the tests switch.
#include "TrackFields.h"

#include "FieldEditors.h"
#include "Prompter.h"
#include "StatusLog.h"
#include "UserText.h"

#include <QCheckBox>
#include <QLineEdit>

namespace oktu {

TrackFields::TrackFields(FieldsModel& model, FieldEditors& editors, QCheckBox* testsSwitch,
                         Prompter& boxes, StatusLog& log, std::function<void()> changed)
    : model_(model), editors_(editors), switch_(testsSwitch), boxes_(boxes), log_(log),
      changed_(std::move(changed)) {
    connect(switch_, &QCheckBox::clicked, this,
            [this] { Guarded(boxes_, [this] { SwitchClicked(); }); });
    connect(&model_, &FieldsModel::fieldsChanged, this, &TrackFields::FieldsChanged);
    connect(&model_, &FieldsModel::editsEnded, this, &TrackFields::FieldEditsEnded);
}

bool TrackFields::TestsOn() const {
    return switch_->isChecked();
}

void TrackFields::SetStartTexts(FieldOrigin origin) {
    std::vector<FieldText> texts;
    for (const FieldInfo& field : kFields) {
        texts.push_back({field.edit, Q(field.startText)});
    }
    model_.Set(origin, texts);
}

void TrackFields::ShowTexts(FieldOrigin origin, std::span<const std::string> texts, bool summary) {
    std::vector<FieldText> fields;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        fields.push_back({static_cast<int>(i) + 1, QString::fromStdString(texts[i])});
    }
    {
        const FieldsModel::SummaryHold held = model_.HoldSummary();
        model_.Set(origin, fields);
    }
    if (summary) {
        ShowDurations();
    }
}

void TrackFields::FieldsChanged(const QList<int>& fields, FieldOrigin change) {
    if (!EndsLater(change)) {
        // A text the program sets (start texts, an opened image) has its boxes at once.
        for (const int n : fields) {
            Guarded(boxes_, [this, n] { Reaction(n); });
        }
        return;
    }
    for (const int n : fields) {
        holdBoxes_ = true;
        try {
            Reaction(n);
        } catch (const ConversionError&) {
            // The reaction stopped where the text failed, as it does with a box; the box itself
            // comes when the edit ends.
        } catch (...) {
            holdBoxes_ = false;
            Guarded(boxes_, [] { throw; });
            continue;
        }
        holdBoxes_ = false;
    }
}

void TrackFields::Reaction(int n) {
    if (n <= kTrackFieldCount) {
        TrackFieldReaction(n);
    } else {
        ParameterFieldReaction(n);
    }
}

void TrackFields::FieldEditsEnded(const QList<int>& fields) {
    Guarded(boxes_, [this, &fields] {
        for (const int n : fields) {
            ShowFieldBoxes(n);
        }
    });
}

// The boxes that the reaction to the field's present text shows, and nothing else: the
// reaction itself ran at every key.
void TrackFields::ShowFieldBoxes(int n) {
    const std::string value = Value(n);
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
    } else if (model_.SummaryEnabled()) {
        // With the switch off it is the summary that reads the texts: its conversion error.
        DurationSummary(model_.TrackFieldTexts());
    }
}

void TrackFields::Warn(std::string_view warning) {
    if (!holdBoxes_) {
        boxes_.Message(Q(warning));
    }
}

void TrackFields::TrackFieldReaction(int n) {
    const std::string value = Value(n);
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
    const std::string value = Value(n);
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
    if (!model_.SummaryEnabled()) {
        return;
    }
    log_.Clear();
    for (const std::string& entry : DurationSummary(model_.TrackFieldTexts())) {
        log_.Add(QString::fromStdString(entry));
    }
}

void TrackFields::FocusField(const QString& number) {
    if (auto edit = EditForFieldNumberText(number.toStdString())) {
        Focus(*edit);
    }
}

void TrackFields::Focus(int n) {
    editors_.Edit(n)->setFocus();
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

} // namespace oktu
