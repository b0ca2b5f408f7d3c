// One walk over the widgets instead of a translation at each of the captions: the controls are
// made with their English captions, marked where they are written, and shown translated.
#include "TranslatedCaptions.h"

#include "Language.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>

namespace oktu {

namespace {

void TranslateOne(QWidget* w) {
    if (!w->toolTip().isEmpty()) {
        w->setToolTip(ShownLines(w->toolTip()));
    }
    if (w->isWindow() && !w->windowTitle().isEmpty()) {
        w->setWindowTitle(Shown(w->windowTitle()));
    }
    for (QAction* action : w->actions()) {
        action->setText(Shown(action->text()));
        action->setToolTip(Shown(action->toolTip()));
    }
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
            return;
        }
        const bool free = !label->parentWidget() || !label->parentWidget()->layout();
        const bool fitted = free && label->size() == label->sizeHint();
        label->setText(ShownLines(label->text()));
        if (fitted) {
            label->adjustSize();
        } else if (free && !label->wordWrap() && label->width() < label->sizeHint().width()) {
            // A longer word than the English never cut: the label grows to its right.
            label->resize(label->sizeHint().width(), label->height());
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(Shown(button->text()));
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(Shown(box->title()));
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setPlaceholderText(Shown(edit->placeholderText()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            combo->setItemText(i, Shown(combo->itemText(i)));
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        for (int c = 0; c < table->columnCount(); ++c) {
            if (QTableWidgetItem* item = table->horizontalHeaderItem(c)) {
                item->setText(Shown(item->text()));
            }
        }
    }
}

} // namespace

void TranslateCaptions(QWidget* root) {
    TranslateOne(root);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        TranslateOne(w);
    }
}

} // namespace oktu
