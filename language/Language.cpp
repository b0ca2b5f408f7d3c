// The translations chosen from the environment's locale variables and loaded from beside the
// program; a missing or broken file leaves English, without a word.
#include "Language.h"

#include "Translatable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>

namespace oktu {

namespace {

// "fr_FR.UTF-8@euro" -> "fr_FR"
QString LanguageOf(QString value) {
    // The cut is at whichever of '.' and '@' comes first, so "C.UTF-8" arrives at the English test
    // as plain "C", and a value such as ".UTF-8" becomes empty.
    const qsizetype cut = value.indexOf(QRegularExpression("[.@]"));
    if (cut >= 0) {
        value.truncate(cut);
    }
    return value.trimmed();
}

bool IsEnglishAsWritten(const QString& language) {
    return language.isEmpty() || language == "C" || language == "POSIX";
}

// The full name goes in before its base, and a name already listed keeps its earlier place:
// "fr_FR:fr_CA" gives fr_FR, fr, fr_CA. An underscore at the very start adds no base, which would
// be an empty name.
void AddWithBase(QStringList& list, const QString& language) {
    if (!list.contains(language)) {
        list.append(language);
    }
    const qsizetype underscore = language.indexOf('_');
    if (underscore > 0 && !list.contains(language.left(underscore))) {
        list.append(language.left(underscore));
    }
}

} // namespace

// The first variable that isn't empty decides alone; the later ones are not merged in. With
// LANGUAGE "de_AT:C:fr" the result is de_AT, de: the C ends the list before fr is reached.
QStringList WantedLanguages(const std::function<QString(const char*)>& variable) {
    QStringList wanted;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = variable(name);
        if (value.isEmpty()) {
            continue;
        }
        // LANGUAGE is a list, "fr:de"; the others name one locale.
        for (const QString& item : value.split(':', Qt::SkipEmptyParts)) {
            const QString language = LanguageOf(item);
            if (IsEnglishAsWritten(language)) {
                return wanted;
            }
            AddWithBase(wanted, language);
        }
        return wanted;
    }
    return wanted;
}

QStringList TranslationFolders(const QString& programFolder) {
    const QDir here(programFolder);
    return {QDir::cleanPath(here.filePath("../share/oktu/translations")),
            QDir::cleanPath(here.filePath("../translations")),
            QDir::cleanPath(here.filePath("../../translations")),
            QStringLiteral(OKTU_TRANSLATIONS_DIR)};
}

QString InstallTranslations(QCoreApplication& app) {
    const QStringList wanted =
        WantedLanguages([](const char* name) { return QString::fromLocal8Bit(qgetenv(name)); });
    // Needs the application object to exist already, since the folders are built from its
    // directory.
    return InstallTranslations(app, wanted,
                               TranslationFolders(QCoreApplication::applicationDirPath()));
}

QString InstallTranslations(QCoreApplication& app, const QStringList& wanted,
                            const QStringList& folders) {
    for (const QString& language : wanted) {
        // The source texts are English, so this language needs no file, and the languages after it
        // are not tried: "en:fr" stays English even where a French file exists.
        if (language == "en" || language.startsWith("en_")) {
            return {};
        }
        // Folders are the inner loop: a more wanted language in the last folder wins over a less
        // wanted one in the first.
        for (const QString& folder : folders) {
            const QString file = QDir(folder).filePath("oktu_" + language + ".qm");
            if (!QFileInfo(file).isFile()) {
                continue;
            }
            auto* own = new QTranslator(&app);
            // A file that doesn't load or holds no texts only rules out this folder; the search
            // goes on with the next folder, then the next language.
            if (!own->load(file) || own->isEmpty()) {
                delete own;
                continue;
            }
            QCoreApplication::installTranslator(own);
            // Set only once a translation is installed. The lambda captures nothing, as a plain
            // function pointer requires.
            patternTranslator = [](std::string_view pattern) {
                return Shown(pattern).toStdString();
            };
            // Qt's own words: its standard buttons and dialogs, and a serial port's errors.
            for (const char* module : {"qtbase_", "qtserialport_"}) {
                auto* qt = new QTranslator(&app);
                // QTranslator::load also tries shorter names, so "qtbase_fr_FR" can fall back to
                // "qtbase_fr". A failure here leaves OKTU's own translation in place.
                if (qt->load(module + language,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
                    QCoreApplication::installTranslator(qt);
                } else {
                    delete qt;
                }
            }
            return language;
        }
    }
    return {};
}

QString Shown(const char* text) {
    return QCoreApplication::translate(kTextContext, text);
}

QString Shown(std::string_view text) {
    // A string_view need not end in a NUL, which translate() relies on, hence the copy.
    const std::string source(text);
    return QCoreApplication::translate(kTextContext, source.c_str());
}

QString Shown(const QString& text) {
    return QCoreApplication::translate(kTextContext, text.toUtf8().constData());
}

QString ShownLines(const QString& text) {
    QStringList lines = text.split('\n');
    for (QString& line : lines) {
        // The '\r' is taken off for the lookup, which matches the whole text, and put back so that
        // the line ends stay as they came.
        const bool crlf = line.endsWith('\r');
        if (crlf) {
            line.chop(1);
        }
        line = Shown(line);
        if (crlf) {
            line.append('\r');
        }
    }
    return lines.join('\n');
}

} // namespace oktu
