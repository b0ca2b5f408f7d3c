// The progress box: its caption, colour and bar, and the rate label beside the caption.
#pragma once

#include "ModuleLink.h"

#include <QColor>
#include <QString>

class QGroupBox;
class QLabel;
class QProgressBar;

namespace oktu {

class ProgressBox {
  public:
    ProgressBox(QGroupBox* box, QProgressBar* bar, QLabel* rate);

    QColor Colour() const { return colour_; }
    void SetColour(ProgressColour colour);
    void SetCaption(const QString& caption);
    void SetRange(int maximum);
    void SetPosition(int position);
    // A transfer's rate and time left; hidden when no transfer runs.
    void ShowRate(const QString& text);
    void HideRate();

  private:
    QGroupBox* box_;
    QProgressBar* bar_;
    QLabel* rate_;
    QColor colour_;
};

} // namespace oktu
