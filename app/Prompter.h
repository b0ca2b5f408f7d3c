// The one seam through which the window asks the user: message, question and error boxes, and
// the open and save file choices.
#pragma once

#include "Translatable.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace oktu {

enum class Buttons { YesNo, RetryCancel, Ok, ConvertCancel };
enum class Answer { Yes, No, Retry, Cancel, Ok, Convert };

namespace text {
inline constexpr char kConvertButton[] = QT_TRANSLATE_NOOP("oktu", "Convert");
} // namespace text

class Prompter {
  public:
    virtual ~Prompter() = default;
    // A text and an OK button, titled with the application's name, no icon.
    virtual void Message(const QString& text) = 0;
    // A text, the title "Info", a question icon and the buttons named.
    virtual Answer Question(const QString& text, Buttons buttons) = 0;
    // An error that ended a command: the text as shown, an error icon, titled with the
    // application's name.
    virtual void Error(const QString& text) = 0;
    // filter in the form "Description|pattern", or several such pairs one after the other
    // ("Description|pattern|Description|pattern"); nullopt when the user cancels. start: the
    // folder the choice opens in, or a file there to offer; empty: the dialog's own habit.
    virtual std::optional<QString> OpenFile(const QString& filter, const QString& start) = 0;
    std::optional<QString> OpenFile(const QString& filter) { return OpenFile(filter, {}); }
    // Asks before overwriting; a name typed without an extension gets defaultExtension.
    virtual std::optional<QString> SaveFile(const QString& filter, const QString& defaultExtension,
                                            const QString& start) = 0;
    std::optional<QString> SaveFile(const QString& filter, const QString& defaultExtension) {
        return SaveFile(filter, defaultExtension, {});
    }
};

// The Qt dialogs.
class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent) : parent_(parent) {}
    void Message(const QString& text) override;
    Answer Question(const QString& text, Buttons buttons) override;
    void Error(const QString& text) override;
    using Prompter::OpenFile;
    using Prompter::SaveFile;
    std::optional<QString> OpenFile(const QString& filter, const QString& start) override;
    std::optional<QString> SaveFile(const QString& filter, const QString& defaultExtension,
                                    const QString& start) override;

  private:
    QWidget* parent_;
};

// Told of every box of the window as it opens and as it closes: what must wait while one is
// open (a module task's display) waits, and a test's journal hears of it.
class BoxWatcher {
  public:
    virtual ~BoxWatcher() = default;
    // kind: "message", "question", "error", "open" or "save"; text: its text or file filter.
    virtual void BoxOpened(const char* kind, const QString& text) = 0;
    virtual void BoxClosed() = 0;
};

// Every box passed on to the prompter inside; a prompter that changes some boxes overrides those.
class ForwardingPrompter : public Prompter {
  public:
    explicit ForwardingPrompter(Prompter& inner) : inner_(inner) {}
    void Message(const QString& text) override { inner_.Message(text); }
    Answer Question(const QString& text, Buttons buttons) override {
        return inner_.Question(text, buttons);
    }
    void Error(const QString& text) override { inner_.Error(text); }
    using Prompter::OpenFile;
    using Prompter::SaveFile;
    std::optional<QString> OpenFile(const QString& filter, const QString& start) override {
        return inner_.OpenFile(filter, start);
    }
    std::optional<QString> SaveFile(const QString& filter, const QString& defaultExtension,
                                    const QString& start) override {
        return inner_.SaveFile(filter, defaultExtension, start);
    }

  protected:
    Prompter& inner_;
};

// The window's boxes: those of the prompter inside, each told to the watcher while it is open.
class WatchedPrompter : public Prompter {
  public:
    explicit WatchedPrompter(Prompter& inner) : inner_(inner) {}
    void SetWatcher(BoxWatcher* watcher) { watcher_ = watcher; }
    void Message(const QString& text) override;
    Answer Question(const QString& text, Buttons buttons) override;
    void Error(const QString& text) override;
    using Prompter::OpenFile;
    using Prompter::SaveFile;
    std::optional<QString> OpenFile(const QString& filter, const QString& start) override;
    std::optional<QString> SaveFile(const QString& filter, const QString& defaultExtension,
                                    const QString& start) override;

  private:
    class Watched;
    Prompter& inner_;
    BoxWatcher* watcher_ = nullptr;
};

// "Fichier bin|*.*bin" -> "Fichier bin (*.*bin)"; "A|*.a|B|*.b;*.c" -> "A (*.a);;B (*.b *.c)".
QString QtFilter(const QString& filter);
// The box title: the program file's name up to its first full stop, first letter as it stands,
// the other letters in lower case ("OKTU.exe" -> "Oktu").
QString ApplicationName(const QString& programFileName);
// An error's message as the error box shows it: a full stop appended when the message ends in
// a character that sorts after the full stop.
QString ErrorBoxText(const QString& message);

// The window's error boundary: runs a command; an error that ends it is shown in the error box
// and goes no further.
void Guarded(Prompter& prompter, const std::function<void()>& command);

} // namespace oktu
