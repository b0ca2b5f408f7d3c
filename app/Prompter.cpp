// The Qt dialogs behind the Prompter, and the box title and error text rules.
#include "Prompter.h"

#include "Language.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include <exception>

namespace oktu {

namespace {
// Asks the user through Qt dialogs built anew for each call and run with exec(), so a call returns
// only when its box has closed. The watched prompter puts a scope object around the same calls on
// an inner prompter, which lets a watcher hear of each opening and closing. Commands run through
// the guard at the end, where an exception becomes an error box. Small text functions shape
// filters, titles and error messages for the dialogs.
QString BoxTitle() {
    return ApplicationName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}
} // namespace

QString QtFilter(const QString& filter) {
    const auto parts = filter.split('|');
    // Only whole description and pattern pairs are converted: "A|*.a|B" splits into three parts
    // and comes back unchanged, as does a text without a bar.
    if (parts.size() < 2 || parts.size() % 2 != 0) {
        return filter;
    }
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // A copy, since replace() changes the string in place and parts is const.
        QString patterns = parts[i + 1];
        // Both values go into one arg() call, so a "%2" inside a description is left as text and
        // not filled in.
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns.replace(';', ' '));
    }
    return filters.join(QStringLiteral(";;"));
}

QString ApplicationName(const QString& programFileName) {
    // Cut at the first full stop, not the last: "myTOOL.v2.exe" gives "myTOOL" and in the end
    // "mytool". A name that starts with a full stop gives an empty title.
    const QString stem = programFileName.section('.', 0, 0);
    if (stem.isEmpty()) {
        return stem;
    }
    return stem.left(1) + stem.mid(1).toLower();
}

QString ErrorBoxText(const QString& message) {
    // Compared by character code: "Failed" gets a full stop, "Done." and "Done!" stay as they are,
    // and "Why?" becomes "Why?.". The empty test comes first because back() needs a character.
    if (!message.isEmpty() && message.back() > QChar('.')) {
        return message + '.';
    }
    return message;
}

void QtPrompter::Message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, BoxTitle(), ShownLines(text), QMessageBox::Ok, parent_);
    box.exec();
}

Answer QtPrompter::Question(const QString& text, Buttons buttons) {
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::RetryCancel:
        set = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::ConvertCancel:
        // Only Cancel is a standard button here; Convert is added to the box below.
        set = QMessageBox::Cancel;
        break;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Info"), ShownLines(text), set, parent_);
    QAbstractButton* convert = nullptr;
    if (buttons == Buttons::ConvertCancel) {
        convert = box.addButton(Shown(text::kConvertButton), QMessageBox::AcceptRole);
        box.setDefaultButton(qobject_cast<QPushButton*>(convert));
    }
    const int chosen = box.exec();
    if (buttons == Buttons::ConvertCancel) {
        // exec() gives no standard button value for an added button, so the clicked button itself
        // is compared. Closing the box without Convert counts as Cancel.
        return convert != nullptr && box.clickedButton() == convert ? Answer::Convert
                                                                    : Answer::Cancel;
    }
    switch (chosen) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // No has no case of its own and arrives here, as would any other result; a retry question
        // then answers Cancel, because No is not among its choices.
        return buttons == Buttons::RetryCancel ? Answer::Cancel : Answer::No;
    }
}

void QtPrompter::Error(const QString& text) {
    QMessageBox box(QMessageBox::Critical, BoxTitle(), ShownLines(text), QMessageBox::Ok, parent_);
    box.exec();
}

namespace {

// The dialog opens in start's folder, or in start's own folder with its file offered.
void StartIn(QFileDialog& dialog, const QString& start) {
    if (start.isEmpty()) {
        return;
    }
    const QFileInfo info(start);
    if (info.isDir()) {
        dialog.setDirectory(start);
        return;
    }
    // Anything that is not an existing folder is taken as a file path, whether or not the file
    // exists: "/a/b/x.bin" opens "/a/b" with "x.bin" offered.
    dialog.setDirectory(info.absolutePath());
    dialog.selectFile(info.fileName());
}

} // namespace

std::optional<QString> QtPrompter::OpenFile(const QString& filter, const QString& start) {
    QFileDialog dialog(parent_);
    StartIn(dialog, start);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QtFilter(filter));
    // The second test keeps first() from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

std::optional<QString> QtPrompter::SaveFile(const QString& filter, const QString& defaultExtension,
                                            const QString& start) {
    QFileDialog dialog(parent_);
    StartIn(dialog, start);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QtFilter(filter));
    dialog.setDefaultSuffix(defaultExtension); // also asks before overwriting an existing file
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

// A box open: the watcher told at its opening and at its closing, however it closes.
class WatchedPrompter::Watched {
  public:
    Watched(BoxWatcher* watcher, const char* kind, const QString& text) : watcher_(watcher) {
        if (watcher_ != nullptr) {
            watcher_->BoxOpened(kind, text);
        }
    }
    // A copy would report the closing a second time from its own destructor.
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;
    ~Watched() {
        if (watcher_ != nullptr) {
            watcher_->BoxClosed();
        }
    }

  private:
    // Taken at the opening, so the same watcher hears the closing even if another is set while the
    // box is open.
    BoxWatcher* watcher_;
};

void WatchedPrompter::Message(const QString& text) {
    // The object needs a name: an unnamed temporary would end with this statement and report the
    // closing before the box was shown.
    const Watched open(watcher_, "message", text);
    inner_.Message(text);
}

Answer WatchedPrompter::Question(const QString& text, Buttons buttons) {
    const Watched open(watcher_, "question", text);
    return inner_.Question(text, buttons);
}

void WatchedPrompter::Error(const QString& text) {
    const Watched open(watcher_, "error", text);
    inner_.Error(text);
}

std::optional<QString> WatchedPrompter::OpenFile(const QString& filter, const QString& start) {
    // A file dialog has no message, so the watcher gets the filter as passed in, not in Qt's form.
    const Watched open(watcher_, "open", filter);
    return inner_.OpenFile(filter, start);
}

std::optional<QString> WatchedPrompter::SaveFile(const QString& filter,
                                                 const QString& defaultExtension,
                                                 const QString& start) {
    const Watched open(watcher_, "save", filter);
    return inner_.SaveFile(filter, defaultExtension, start);
}

void Guarded(Prompter& prompter, const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        // fromStdString reads the message as UTF-8.
        prompter.Error(ErrorBoxText(QString::fromStdString(e.what())));
    } catch (...) {
        // Something thrown that is not a std::exception carries no text to show, so the error box
        // comes up empty.
        prompter.Error(QString());
    }
}

} // namespace oktu
