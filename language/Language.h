// The user's language: which translations to load, from where, and the one call that translates
// a text where it is shown. English is the source: with no translation loaded every text is shown
// as it is written.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string_view>

class QCoreApplication;

namespace oktu {

// The context of every text of OKTU in the translation files.
inline constexpr char kTextContext[] = "oktu";

// The languages the user asks for, most wanted first, each as "fr_FR" then "fr": from the first set
// of LANGUAGE (a list separated by ':'), LC_ALL, LC_MESSAGES and LANG; the encoding and modifier
// are left off. "C" and "POSIX" ask for the texts as written, which ends the list.
QStringList WantedLanguages(const std::function<QString(const char*)>& variable);

// The folders where oktu_LANG.qm is looked for, beside the program first: the installed
// program's share/oktu/translations, the built program's translations folder, the installed
// system folder.
QStringList TranslationFolders(const QString& programFolder);

// Loads OKTU's translation for the first wanted language that has one, with Qt's own texts for
// the same language (standard buttons and dialogs). Gives the language loaded, or an empty string
// when the texts stay English: no language wanted, no file, or a file that is no translation.
QString InstallTranslations(QCoreApplication& app);
// The same for the languages and folders given; the translators are children of app.
QString InstallTranslations(QCoreApplication& app, const QStringList& wanted,
                            const QStringList& folders);

// A text of OKTU as the user reads it: its translation, or the text itself.
QString Shown(const char* text);
QString Shown(std::string_view text);
QString Shown(const QString& text);
// A text made of lines, each translated on its own: a message line and the file it names stay
// apart, so the message reads in the user's language and the name as it is.
QString ShownLines(const QString& text);

} // namespace oktu
