// The field texts' undo steps: what each kind of change puts back, and the runs of typing and of
// marker moves that merge into one step.
#include "FieldCommands.h"

#include <stdexcept>

namespace oktu {

namespace {

// QUndoStack offers a new command to the one before it only when both return the same id and it is
// not -1. The two values differ, so typing and a marker move in the same field stay two steps; a
// command that keeps QUndoCommand's default of -1 is not merged.
enum MergeId { kTypingRun = 1, kMarkerRun = 2 };

} // namespace

// Reads the texts and origins after the change from the model, so it must be built once the change
// is in and before another follows. The caller's before lists go by position: entry i belongs to
// fields[i]. The model's run number is kept for MergeRun to compare.
FieldsCommand::FieldsCommand(FieldsModel& model, QList<int> fields, QStringList before,
                             std::vector<FieldOrigin> beforeOrigins, const QString& text)
    : QUndoCommand(text), model_(model), fields_(std::move(fields)), before_(std::move(before)),
      beforeOrigins_(std::move(beforeOrigins)), run_(model.Run()) {
    for (const int n : fields_) {
        after_ << model_.Text(n);
        afterOrigins_.push_back(model_.Origin(n));
    }
}

void FieldsCommand::undo() {
    model_.Apply(fields_, before_, beforeOrigins_, FieldOrigin::Undone);
}

// QUndoStack::push calls this at once, and that call only sets done_; from the second call on,
// which follows an undo, the after texts are applied.
void FieldsCommand::redo() {
    if (done_) {
        model_.Apply(fields_, after_, afterOrigins_, FieldOrigin::Redone);
    }
    done_ = true;
}

// Called on the older command with the newer one. Only the after side is taken over, so one undo
// spans the run: "10" to "12", then "12" to "125", becomes "10" to "125".
bool FieldsCommand::MergeRun(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const FieldsCommand*>(other);
    // The same id is not enough: a step from another run, or on other fields, stays a step of its
    // own.
    if (next == nullptr || next->run_ != run_ || next->fields_ != fields_) {
        return false;
    }
    after_ = next->after_;
    afterOrigins_ = next->afterOrigins_;
    // Going "10" to "1" and back to "10" leaves nothing to undo, and the stack drops an obsolete
    // command after the merge.
    setObsolete(after_ == before_);
    return true;
}

namespace {

// A run of key strokes in one field, until its edit ends.
class TypingCommand final : public FieldsCommand {
  public:
    // f is copied, not moved, because the step's name reads it in the same call and the order in
    // which arguments are evaluated is not fixed.
    TypingCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, f, std::move(b), std::move(o),
                        QString(text::kTypedStep).arg(FieldName(f.value(0)))) {}
    int id() const override { return kTypingRun; }
    bool mergeWith(const QUndoCommand* other) override { return MergeRun(other); }
};

// A marker's moves in one drag, or one move by a key.
class MarkerCommand final : public FieldsCommand {
  public:
    MarkerCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, f, std::move(b), std::move(o),
                        QString(text::kMarkerStep).arg(FieldName(f.value(0)))) {}
    int id() const override { return kMarkerRun; }
    bool mergeWith(const QUndoCommand* other) override { return MergeRun(other); }
};

// A text set on a field's editor by something other than the keyboard.
class SetCommand final : public FieldsCommand {
  public:
    SetCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, f, std::move(b), std::move(o),
                        QString(text::kSetStep).arg(FieldName(f.value(0)))) {}
};

// With no id of its own, each such change stays a separate undo step, even right after another of
// its kind.
class LabelsCommand final : public FieldsCommand {
  public:
    LabelsCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, std::move(f), std::move(b), std::move(o), text::kLabelsStep) {}
};

class AssembledCommand final : public FieldsCommand {
  public:
    AssembledCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, std::move(f), std::move(b), std::move(o), text::kAssembledStep) {}
};

class ClearedCommand final : public FieldsCommand {
  public:
    ClearedCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, std::move(f), std::move(b), std::move(o), text::kClearedStep) {}
};

class SmoothedCommand final : public FieldsCommand {
  public:
    SmoothedCommand(FieldsModel& m, QList<int> f, QStringList b, std::vector<FieldOrigin> o)
        : FieldsCommand(m, std::move(f), std::move(b), std::move(o), text::kSmoothedStep) {}
};

} // namespace

std::unique_ptr<FieldsCommand> MakeFieldsCommand(FieldsModel& model, FieldOrigin origin,
                                                 QList<int> fields, QStringList before,
                                                 std::vector<FieldOrigin> beforeOrigins) {
    auto f = std::move(fields);
    auto b = std::move(before);
    auto o = std::move(beforeOrigins);
    switch (origin) {
    case FieldOrigin::Typed:
        return std::make_unique<TypingCommand>(model, f, b, o);
    case FieldOrigin::Marker:
        return std::make_unique<MarkerCommand>(model, f, b, o);
    case FieldOrigin::Set:
        return std::make_unique<SetCommand>(model, f, b, o);
    case FieldOrigin::Labels:
        return std::make_unique<LabelsCommand>(model, f, b, o);
    case FieldOrigin::Assembled:
        return std::make_unique<AssembledCommand>(model, f, b, o);
    case FieldOrigin::Cleared:
        return std::make_unique<ClearedCommand>(model, f, b, o);
    case FieldOrigin::Smoothed:
        return std::make_unique<SmoothedCommand>(model, f, b, o);
    // These origins make no step. Undone and Redone are what undo() and redo() themselves hand to
    // the model, so asking for a command for them throws.
    case FieldOrigin::Start:
    case FieldOrigin::OpenedImage:
    case FieldOrigin::Undone:
    case FieldOrigin::Redone:
        break;
    }
    throw std::logic_error("no undo step for this kind of change");
}

} // namespace oktu
