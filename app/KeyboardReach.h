// What the keyboard reaches and where it stands: the Tab chain through the controls under the
// fixed block, and a ring drawn around the control that has the keyboard focus.
#pragma once

#include <QFocusFrame>

#include <QList>

class QWidget;

namespace oktu {

// The controls inside area that Tab reaches, in reading order: row by row from the top, left to
// right within a row. Controls whose tops lie within half a row of each other share a row.
QList<QWidget*> InReadingOrder(QWidget* area);

// Puts the Tab-reached controls of area, in reading order, right after `after` in the window's
// Tab chain; the chain then goes on to what followed `after` before. The last control reached.
QWidget* ChainAfter(QWidget* after, QWidget* area);

// A ring in the window's highlight colour around whichever control inside area has the keyboard
// focus: fields, lists, the log, buttons and the waveform alike, in any style, so that the
// focus is always seen. Mouse clicks go through it.
class FocusRing : public QFocusFrame {
  public:
    explicit FocusRing(QWidget* area);

    static constexpr int kWidth = 2;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Follow(QWidget* now);

    QWidget* area_;
};

} // namespace oktu
