// The progress box: what a command's progress and outcome look like.
#include "ProgressBox.h"

#include "Language.h"

#include "WindowControls.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>

namespace oktu {

// Shows a command's state by passing each value straight to widgets handed in from outside, which
// it never deletes. The colour alone is kept here as well, so it can be read back.
ProgressBox::ProgressBox(QGroupBox* box, QProgressBar* bar, QLabel* rate)
    : box_(box), bar_(bar), rate_(rate) {}

void ProgressBox::SetColour(ProgressColour colour) {
    colour_ = colour == ProgressColour::Rest      ? looks::kRest
              : colour == ProgressColour::Failure ? looks::kFailure
                                                  : looks::kSuccess;
    // palette() gives a copy, so the change shows only once it is set again; the other roles keep
    // their colours.
    QPalette p = box_->palette();
    p.setColor(QPalette::Window, colour_);
    box_->setPalette(p);
}

void ProgressBox::SetCaption(const QString& caption) {
    box_->setTitle(ShownLines(caption));
}

void ProgressBox::SetRange(int maximum) {
    // A maximum of 0 makes Qt show a busy bar.
    bar_->setRange(0, maximum);
}

void ProgressBox::SetPosition(int position) {
    bar_->setValue(position);
}

void ProgressBox::ShowRate(const QString& text) {
    rate_->setText(text);
    rate_->show();
}

void ProgressBox::HideRate() {
    rate_->hide();
}

} // namespace oktu
