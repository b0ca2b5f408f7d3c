// The fields' undo: steps taken when an edit ends, and put back as the user would type them.
#include "FieldUndo.h"

#include "TrackFields.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QUndoCommand>

namespace oktu {

namespace {

// The keys of the window's Undo and Redo, which a field would otherwise take for its own undo.
bool IsUndoKey(QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->keyCombination() ==
               QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

} // namespace

// The texts of the fields that one step changed, before and after it.
class FieldUndo::Step : public QUndoCommand {
  public:
    Step(FieldUndo& owner, std::vector<int> fields, std::vector<QString> before,
         std::vector<QString> after)
        : owner_(owner), fields_(std::move(fields)), before_(std::move(before)),
          after_(std::move(after)) {}

    void undo() override { owner_.Apply(fields_, before_); }
    void redo() override {
        if (done_) {
            owner_.Apply(fields_, after_);
        }
        done_ = true; // the first redo is the push of a change already made
    }

  private:
    FieldUndo& owner_;
    std::vector<int> fields_;
    std::vector<QString> before_;
    std::vector<QString> after_;
    bool done_ = false;
};

FieldUndo::FieldUndo(TrackFields& fields) : fields_(fields) {
    for (int n = 1; n <= kFieldCount; ++n) {
        QLineEdit* edit = fields_.Edit(n);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::returnPressed, this, [this] { EndStep(); });
        connect(edit, &QLineEdit::textChanged, this, [this] { NotifyState(); });
    }
    connect(&stack_, &QUndoStack::indexChanged, this, [this] { NotifyState(); });
    base_ = fields_.Texts();
}

FieldUndo::~FieldUndo() {
    // The stack tells of its end while it goes: nobody listens any more.
    stateChanged_ = nullptr;
    stack_.disconnect(this);
}

bool FieldUndo::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (IsUndoKey(static_cast<QKeyEvent*>(event))) {
            // Left to the window's shortcut: the one undo of all fields.
            event->ignore();
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // As for the warnings: a box or another window taking the focus does not end the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            EndStep();
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

bool FieldUndo::Changed() const {
    return fields_.Texts() != base_;
}

void FieldUndo::Restart() {
    stack_.clear();
    base_ = fields_.Texts();
    NotifyState();
}

void FieldUndo::EndStep() {
    if (applying_) {
        return;
    }
    const FieldTexts now = fields_.Texts();
    std::vector<int> changed;
    std::vector<QString> before;
    std::vector<QString> after;
    for (int n = 1; n <= kFieldCount; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (now[i] != base_[i]) {
            changed.push_back(n);
            before.push_back(QString::fromStdString(base_[i]));
            after.push_back(QString::fromStdString(now[i]));
        }
    }
    base_ = now;
    if (!changed.empty()) {
        stack_.push(new Step(*this, std::move(changed), std::move(before), std::move(after)));
    }
    NotifyState();
}

void FieldUndo::AsOneStep(const std::function<void()>& command) {
    EndStep();
    // Also when the command stops halfway: what it changed is still one step.
    struct Ended {
        FieldUndo& u;
        ~Ended() { u.EndStep(); }
    } ended{*this};
    command();
}

void FieldUndo::Undo() {
    if (applying_) {
        return;
    }
    EndStep();
    stack_.undo();
}

void FieldUndo::Redo() {
    if (applying_) {
        return;
    }
    EndStep();
    stack_.redo();
}

// The texts go back as typed: each field's reaction runs, and the boxes its new text calls for
// come at the end, as at the end of an edit.
void FieldUndo::Apply(const std::vector<int>& fields, const std::vector<QString>& texts) {
    struct Applying {
        FieldUndo& u;
        explicit Applying(FieldUndo& undo) : u(undo) { u.applying_ = true; }
        ~Applying() {
            u.base_ = u.fields_.Texts();
            u.applying_ = false;
        }
    } applying{*this};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        fields_.PlaceFieldText(fields[i], texts[i]);
    }
    base_ = fields_.Texts();
    fields_.FieldEditsEnded(fields);
}

void FieldUndo::NotifyState() {
    if (stateChanged_) {
        stateChanged_();
    }
}

} // namespace oktu
