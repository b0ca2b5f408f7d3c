// What the window keeps between starts in its own settings file: its size and place, and the
// reach of "Smooth loops". No file named: nothing is kept.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace oktu {

class WindowPlace {
  public:
    explicit WindowPlace(QString file) : file_(std::move(file)) {}

    // The size and place of the last start, else the window's size within the screen. True
    // when the last start's place was restored.
    bool Restore(QWidget& window) const;
    void Save(const QWidget& window) const;

    std::optional<int> LoopRangeMs() const;
    void SetLoopRangeMs(int ms) const;

  private:
    QString file_;
};

} // namespace oktu
