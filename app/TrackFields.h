// The track and parameter fields (Edit1 to Edit24) and the tests switch: what a change of a
// field does, the warnings that wait for an edit's end, the duration summary, and the label
// files.
#pragma once

#include "TrackSettings.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QCheckBox;
class QLineEdit;

namespace oktu {

class Prompter;
class StatusLog;

namespace text {
inline constexpr char kTestsEnabled[] = "All tests enabled";
inline constexpr char kTestsDisabledLog[] = "WARNING Alls tests disabled";
inline constexpr char kTestsDisabledMessage[] = "WARNING All tests disabled";
} // namespace text

class TrackFields : public QObject {
  public:
    // changed: a field's reaction marks the working image as changed.
    TrackFields(const std::array<QLineEdit*, kFieldCount>& edits, QCheckBox* testsSwitch,
                Prompter& boxes, StatusLog& log, std::function<void()> changed);

    QLineEdit* Edit(int n) const { return edits_[static_cast<std::size_t>(n - 1)]; }
    bool TestsOn() const;
    FieldTexts Texts() const;
    // The texts a start or "Clear tracks" puts in the fields.
    void SetStartTexts();
    // An opened image's texts: one summary once every track field holds its new text.
    void SetTexts(const FieldTexts& texts);

    bool SummaryEnabled() const { return summaryEnabled_; }
    void SetSummaryEnabled(bool enabled) { summaryEnabled_ = enabled; }
    // The status log shows the summary of the track fields' durations.
    void ShowDurations();
    // Puts the focus in the field whose number ("1" to "24") the text gives.
    void FocusField(const QString& number);

    // The reaction of EditN's text change. While the user types, its boxes (warnings, a text
    // that is not a number) wait until the edit ends: a box opened mid-typing would take the
    // keys that follow.
    void FieldChange(int n);
    // The end of an edit of EditN (Enter, Tab, the focus moving elsewhere, a marker let go):
    // the boxes the typed text calls for, once per edit.
    void FieldEditEnded(int n);
    // The end of an edit of several fields at once (an undo): their boxes in field order, until
    // one is an error, which ends the command as it ends any other.
    void FieldEditsEnded(const std::vector<int>& fields);
    // Sets EditN's text as the user would type it: the reaction runs, its boxes wait for
    // FieldEditEnded.
    void PlaceFieldText(int n, const QString& text);

    // The tests switch was clicked.
    void SwitchClicked();
    // A label file speaks its sound file's time base: offset is where that file's samples stand
    // in the image (ImageDocument::LabelOffset).
    void ImportLabels(std::int64_t offset = 0);
    void ExportLabels(std::int64_t offset = 0);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TrackFieldReaction(int n);
    void ParameterFieldReaction(int n);
    void ShowFieldBoxes(int n);
    void Warn(std::string_view warning);
    TrackTexts TrackFieldTexts() const;

    std::array<QLineEdit*, kFieldCount> edits_;
    QCheckBox* switch_;
    Prompter& boxes_;
    StatusLog& log_;
    std::function<void()> changed_;
    bool summaryEnabled_ = true;
    std::array<bool, kFieldCount> editPending_{}; // a typed change whose boxes wait for its end
    bool holdBoxes_ = false;                      // the reaction running is one of a typed change
    bool placing_ = false;                        // PlaceFieldText is setting a text
};

} // namespace oktu
