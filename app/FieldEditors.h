// The 24 line edits Edit1 to Edit24 bound to the field texts' model: the only listener of the
// edits. What is typed goes to the model, what the model sets shows in the edits, and the end of
// an edit (Enter, the focus moving on) is told to it.
#pragma once

#include "TrackSettings.h"

#include <QObject>

#include <array>

class QLineEdit;

namespace oktu {

class FieldsModel;

class FieldEditors : public QObject {
  public:
    FieldEditors(const std::array<QLineEdit*, kFieldCount>& edits, FieldsModel& model);

    QLineEdit* Edit(int n) const { return edits_[static_cast<std::size_t>(n - 1)]; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QLineEdit*, kFieldCount> edits_;
    FieldsModel& model_;
    bool writing_ = false; // the model's text is being put into an edit
};

} // namespace oktu
