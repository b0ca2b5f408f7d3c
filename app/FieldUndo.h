// The undo of the track and parameter fields: one stack whose steps are the texts a set of
// fields held before and after a typed edit, a marker move, a label import or "Clear tracks".
#pragma once

#include "TrackSettings.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <functional>
#include <vector>

namespace oktu {

class TrackFields;

class FieldUndo : public QObject {
  public:
    explicit FieldUndo(TrackFields& fields);
    ~FieldUndo() override;

    QUndoStack& Stack() { return stack_; }
    // True when Undo would change something: a step, or an edit not yet ended.
    bool CanUndo() const { return stack_.canUndo() || Changed(); }
    bool CanRedo() const { return stack_.canRedo() && !Changed(); }

    // No steps: the fields' present texts are where the next one starts (a start, an opened
    // image, which are not edits to take back).
    void Restart();
    // The texts changed since the last step become one step: an edit has ended.
    void EndStep();
    // Runs a command that changes several fields as one step of its own; an edit still open
    // becomes its own step before it.
    void AsOneStep(const std::function<void()>& command);

    // An edit still open is ended first, so that Undo takes back the typing in the field.
    void Undo();
    void Redo();

    // Called whenever CanUndo or CanRedo may have changed.
    void SetStateChanged(std::function<void()> changed) { stateChanged_ = std::move(changed); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Step;
    bool Changed() const;
    void Apply(const std::vector<int>& fields, const std::vector<QString>& texts);
    void NotifyState();

    TrackFields& fields_;
    QUndoStack stack_;
    FieldTexts base_;       // the texts at the end of the last step
    bool applying_ = false; // an undo or redo is putting texts back
    std::function<void()> stateChanged_;
};

} // namespace oktu
