// The field edits and the model: typing in, texts out, edits ended, the undo keys left to the
// window.
#include "FieldEditors.h"

#include "FieldsModel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace oktu {

namespace {

// The keys of the window's Undo and Redo, which a field would otherwise take for its own undo.
bool IsUndoKey(QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           key->keyCombination() ==
               QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

} // namespace

FieldEditors::FieldEditors(const std::array<QLineEdit*, kFieldCount>& edits, FieldsModel& model)
    : edits_(edits), model_(model) {
    for (int n = 1; n <= kFieldCount; ++n) {
        QLineEdit* edit = Edit(n);
        if (!edit->text().isEmpty()) {
            model_.Edited(n, edit->text(), FieldOrigin::Start); // the model starts as the edits
        }
        connect(edit, &QLineEdit::textChanged, this, [this, n, edit](const QString& text) {
            if (!writing_) {
                // The field counts what the user typed as modified; a text set on it is not.
                model_.Edited(n, text, edit->isModified() ? FieldOrigin::Typed : FieldOrigin::Set);
            }
        });
        connect(edit, &QLineEdit::returnPressed, this, [this, n] { model_.EndEdit(n); });
        edit->installEventFilter(this);
    }
    connect(&model_, &FieldsModel::textSet, this, [this](int n, const QString& text) {
        if (Edit(n)->text() != text) { // a typed text is in its edit already
            writing_ = true;
            Edit(n)->setText(text);
            writing_ = false;
        }
    });
}

bool FieldEditors::eventFilter(QObject* watched, QEvent* event) {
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
        // The user moved on (Tab, a click, the program moving the focus); a box or another
        // window taking the focus for a while does not end the edit.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            break;
        }
        for (int n = 1; n <= kFieldCount; ++n) {
            if (watched == Edit(n)) {
                // Once the focus has moved: a box must not take it back halfway.
                QMetaObject::invokeMethod(
                    this, [this, n] { model_.EndEdit(n); }, Qt::QueuedConnection);
            }
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace oktu
