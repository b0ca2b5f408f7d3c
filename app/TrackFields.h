// The fields' behaviour over the field texts' model: what a change of a field does (the
// per-field check, `Modified`, the duration summary), the warnings that wait for an edit's end,
// the tests switch, and the focus moved to a field by its number.
#pragma once

#include "Translatable.h"

#include "FieldsModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <span>
#include <string>
#include <string_view>

class QCheckBox;

namespace oktu {

class FieldEditors;
class Prompter;
class StatusLog;

namespace text {
inline constexpr char kTestsEnabled[] = QT_TRANSLATE_NOOP("oktu", "All tests enabled");
inline constexpr char kTestsDisabledLog[] =
    QT_TRANSLATE_NOOP("oktu", "WARNING Alls tests disabled");
inline constexpr char kTestsDisabledMessage[] =
    QT_TRANSLATE_NOOP("oktu", "WARNING All tests disabled");
} // namespace text

class TrackFields : public QObject {
  public:
    // changed: a field's reaction marks the working image as changed.
    TrackFields(FieldsModel& model, FieldEditors& editors, QCheckBox* testsSwitch, Prompter& boxes,
                StatusLog& log, std::function<void()> changed);

    FieldsModel& Model() { return model_; }
    const FieldsModel& Model() const { return model_; }
    bool TestsOn() const;
    // The texts a start (or, as origin says, "Clear tracks") puts in the fields.
    void SetStartTexts(FieldOrigin origin = FieldOrigin::Start);
    // The texts of fields 1 onwards as one change: the summary is held until all of them stand,
    // then drawn once when summary is true.
    void ShowTexts(FieldOrigin origin, std::span<const std::string> texts, bool summary);

    // The status log shows the summary of the track fields' durations.
    void ShowDurations();
    // Puts the focus in the field whose number ("1" to "21", "26" to "28") the text gives.
    void FocusField(const QString& number);
    // Puts the focus in EditN.
    void Focus(int n);

    // The tests switch was clicked.
    void SwitchClicked();

  private:
    // The reactions of a change, field by field. While the user types (or a marker moves, or
    // an undo puts texts back), their boxes wait until the edit ends: a box opened mid-typing
    // would take the keys that follow.
    void FieldsChanged(const QList<int>& fields, FieldOrigin change);
    // The end of an edit of these fields: the boxes their texts call for, in field order, until
    // one is an error, which ends the command as it ends any other.
    void FieldEditsEnded(const QList<int>& fields);
    void Reaction(int n);
    void TrackFieldReaction(int n);
    void ParameterFieldReaction(int n);
    void ShowFieldBoxes(int n);
    void Warn(std::string_view warning);
    std::string Value(int n) const { return model_.Text(n).toStdString(); }

    FieldsModel& model_;
    FieldEditors& editors_;
    QCheckBox* switch_;
    Prompter& boxes_;
    StatusLog& log_;
    std::function<void()> changed_;
    bool holdBoxes_ = false; // the reactions running are those of an edit not yet ended
};

} // namespace oktu
