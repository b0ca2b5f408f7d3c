// The undo steps of the field texts: one command for each kind of change, each holding the
// texts and origins of the fields it touched before and after it.
#pragma once

#include "FieldsModel.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

namespace oktu {

class FieldsCommand : public QUndoCommand {
  public:
    // The change is already made: the model holds the texts after it. text: what the undo and
    // redo actions name it.
    FieldsCommand(FieldsModel& model, QList<int> fields, QStringList before,
                  std::vector<FieldOrigin> beforeOrigins, const QString& text);

    void undo() override;
    void redo() override;

  protected:
    // A run in one field (typing, a marker's drag) that goes on takes the later command's
    // texts; a run back where it began is no step at all.
    bool MergeRun(const QUndoCommand* other);

  private:
    FieldsModel& model_;
    QList<int> fields_;
    QStringList before_;
    QStringList after_;
    std::vector<FieldOrigin> beforeOrigins_;
    std::vector<FieldOrigin> afterOrigins_;
    int run_;
    bool done_ = false; // the first redo is the push of a change already made
};

// The undo step of a change of the given kind.
std::unique_ptr<FieldsCommand> MakeFieldsCommand(FieldsModel& model, FieldOrigin origin,
                                                 QList<int> fields, QStringList before,
                                                 std::vector<FieldOrigin> beforeOrigins);

} // namespace oktu
