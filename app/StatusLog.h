// The status log: its lines as the user sees them, kept in step with the log control.
#pragma once

#include <QStringList>

class QPlainTextEdit;

namespace oktu {

class StatusLog {
  public:
    // Sets the control's tab stops for the duration summary; the log starts with one empty line.
    explicit StatusLog(QPlainTextEdit* memo);

    const QStringList& Lines() const { return lines_; }
    // A line that holds "\r\n" is that many lines; the log scrolls to its end.
    void Add(const QString& line);
    void Clear();

  private:
    QPlainTextEdit* memo_;
    QStringList lines_;
};

} // namespace oktu
