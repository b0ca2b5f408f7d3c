// The user's language: which one the locale variables ask for, the translation files complete and
// loaded from beside the program, a broken file leaving English, the window and oktu-cli speaking
// French and German, and English as it is written when no translation is loaded.
#include "Assemble.h"
#include "CliRuns.h"
#include "FillText.h"
#include "ImageFiles.h"
#include "LabelFile.h"
#include "Language.h"
#include "PortDoctor.h"
#include "SoundConvert.h"
#include "SpeedSteps.h"
#include "TestFiles.h"
#include "TrackSettings.h"
#include "WindowFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QXmlStreamReader>

#include <filesystem>
#include <map>

using namespace oktu;
using namespace oktu::test;

namespace {

// One entry of a .ts file. The flag is raised by the mere presence of a type attribute on the
// translation element, whatever its value, so an entry marked obsolete would count as unfinished
// as well.
struct Message {
    QString source;
    QString translation;
    bool unfinished = false;
};

// The messages of a .ts file, as a translator's tool reads them.
QList<Message> ReadTs(const QString& path) {
    // The reader keeps a pointer to this file, so the file has to be declared first and outlive
    // it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file gives the same empty list as malformed XML below. The caller tells
        // neither apart and relies on the number of messages to notice.
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    Message m;
    // One message is carried through the loop: its start element resets it, the source and
    // translation elements fill it, and its end element appends it. Elements with other names are
    // passed over.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("message")) {
            // Without this reset, a message lacking a translation element would keep the text of
            // the message before it and pass as translated.
            m = Message{};
        } else if (xml.isStartElement() && xml.name() == QLatin1String("source")) {
            // readElementText leaves the reader on the closing tag, so the next readNext goes on
            // behind it. It raises an error on a child element, so plural forms nested in a
            // translation would make the whole file read as empty.
            m.source = xml.readElementText();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
            m.unfinished = xml.attributes().hasAttribute("type");
            m.translation = xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            messages << m;
        }
    }
    // An error part of the way through discards the messages already read, so a truncated file is
    // not checked as if it were a short one.
    return xml.hasError() ? QList<Message>{} : messages;
}

// The places a text is filled at, in a form that ignores their order: Qt's %1 to %99 counted,
// printf's conversions (%d, %s, %.3f) and the port checks' {} in their order, since those fill
// by position.
QString Placeholders(const QString& text) {
    // Two lists because the two kinds have different rules: the numbered places may move within a
    // sentence, the positional ones may not. For example, "%2 of %1: %d {}" gives "%1,%2 | %d,{}",
    // and so does "%1: %2 %d {}", but "{} %d" in place of "%d {}" gives a different result.
    QStringList qt;
    QStringList printf;
    // The alternatives are tried from left to right, and the group that captured something tells
    // which one matched. The pattern is static so that it is compiled once and not again for each
    // message.
    static const QRegularExpression place(R"(%(\d{1,2})|%((?:\.\d+)?[dsf])|(\{\}))");
    for (const auto& match : place.globalMatch(text)) {
        if (!match.captured(1).isEmpty()) {
            qt << "%" + match.captured(1);
        } else if (!match.captured(2).isEmpty()) {
            printf << "%" + match.captured(2);
        } else {
            // The braces join the printf list, since they too are filled in order. Mixing both
            // kinds in one list keeps their order relative to each other.
            printf << "{}";
        }
    }
    // Sorting removes the order but keeps repeats, so a translation using %1 once where the source
    // has it twice still differs. The sort is by text, with %10 before %2, which does no harm as
    // both sides are sorted alike.
    qt.sort();
    return qt.join(',') + " | " + printf.join(',');
}

// The spaces and line ends a text is joined by: the translation keeps them. French may put a
// space before a colon where the English has none, so only a space the English has is required.
bool KeepsEdges(const QString& source, const QString& translation) {
    // Grades the last character: 2 for a line feed, 1 for other white space, 0 for anything else
    // or an empty text. A space therefore cannot stand in for a line feed.
    const auto trailing = [](const QString& t) {
        return t.endsWith('\n') ? 2 : (!t.isEmpty() && t.back().isSpace() ? 1 : 0);
    };
    const bool leading = !source.isEmpty() && source.front().isSpace();
    // The end is compared in both directions, the start in one. The source ": 4" with the
    // translation " : 4" passes, while " : 4" with ": 4" fails, and so does a translation that
    // adds a space at its end.
    return trailing(source) == trailing(translation) &&
           (!leading || (!translation.isEmpty() && translation.front().isSpace()));
}

// Finds the translators through their parent, the application object; one with another parent
// would stay installed. The list returned is a separate one, so deleting the children while
// walking it does not disturb the loop.
void RemoveTranslations() {
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for the test of the same name, which then runs once per row. Installed translators belong to the
// whole process, so a test that loads a language would change the texts of the next one if nothing
// removed them.
class TestLanguages : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after each row of a test too, also after a failed one, so a row starts in
    // English whatever the row before it loaded.
    void cleanup() { RemoveTranslations(); }

    void wantedLanguages_data();
    void wantedLanguages();
    void translationsAreComplete_data();
    void translationsAreComplete();
    void brokenFilesLeaveEnglish_data();
    void brokenFilesLeaveEnglish();
    void linesAreTranslatedApart();
    void composedTextsSpeakTheLanguage_data();
    void composedTextsSpeakTheLanguage();
    void windowSpeaksTheLanguage_data();
    void windowSpeaksTheLanguage();
    void cliSpeaksTheLanguage_data();
    void cliSpeaksTheLanguage();
};

// The rows settle three things: which variable wins, how its value is cut down, and what stops the
// list. From "fr_FR.UTF-8" the encoding is dropped, then the language with its country comes
// before the language alone: "fr_FR", "fr".
void TestLanguages::wantedLanguages_data() {
    QTest::addColumn<QStringList>("variables"); // NAME=VALUE
    QTest::addColumn<QStringList>("wanted");
    QTest::newRow("nothing set") << QStringList{} << QStringList{};
    QTest::newRow("LANG") << QStringList{"LANG=fr_FR.UTF-8"} << QStringList{"fr_FR", "fr"};
    QTest::newRow("LC_MESSAGES before LANG")
        << QStringList{"LANG=fr_FR.UTF-8", "LC_MESSAGES=de_AT.UTF-8"} << QStringList{"de_AT", "de"};
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << QStringList{"LC_MESSAGES=de_DE.UTF-8", "LC_ALL=fr_CA.ISO-8859-1"}
        << QStringList{"fr_CA", "fr"};
    // LANGUAGE replaces LANG and does not add to it: de_DE is absent from the result. The entry
    // fr_BE expands in its place to "fr_BE", "fr", before the next entry of the list.
    QTest::newRow("LANGUAGE first, as a list")
        << QStringList{"LANG=de_DE.UTF-8", "LANGUAGE=fr_BE:de"} << QStringList{"fr_BE", "fr", "de"};
    QTest::newRow("the modifier left off")
        << QStringList{"LANG=de_DE@euro"} << QStringList{"de_DE", "de"};
    // The C of the stronger variable ends the matter with an empty list. The French in LANG is not
    // taken as a second choice.
    QTest::newRow("C asks for the texts as written")
        << QStringList{"LC_ALL=C", "LANG=fr_FR.UTF-8"} << QStringList{};
    QTest::newRow("POSIX too") << QStringList{"LANG=POSIX"} << QStringList{};
    // What stands before the C is kept and what follows is dropped, so fr is not wanted here.
    QTest::newRow("C inside LANGUAGE ends the list")
        << QStringList{"LANGUAGE=de:C:fr"} << QStringList{"de"};
    QTest::newRow("an empty variable is not set")
        << QStringList{"LANGUAGE=", "LC_ALL=", "LANG=de_CH.UTF-8"} << QStringList{"de_CH", "de"};
    QTest::newRow("a broken value") << QStringList{"LANG=::.@"} << QStringList{};
}

void TestLanguages::wantedLanguages() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, wanted);
    // Stands in for the environment, so a row needs no change to the variables of the running
    // process.
    std::map<QString, QString> set;
    for (const QString& v : variables) {
        // The name is the part before the first equals sign and the value everything after it,
        // further equals signs included. "LANG=" is stored with an empty value, which differs from
        // a name not in the map at all.
        set[v.section('=', 0, 0)] = v.section('=', 1);
    }
    const auto variable = [&](const char* name) {
        const auto it = set.find(QString::fromLatin1(name));
        return it == set.end() ? QString() : it->second;
    };
    QCOMPARE(WantedLanguages(variable), wanted);
}

void TestLanguages::translationsAreComplete_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("French") << "fr";
    QTest::newRow("German") << "de";
}

// Every text has its translation, finished, with the same places to fill and the same spaces
// at its edges; a text that is its own translation is allowed (a sign, a word alike in both).
void TestLanguages::translationsAreComplete() {
    QFETCH(QString, language);
    const QList<Message> messages =
        ReadTs(QStringLiteral(OKTU_SOURCE_DIR "/translations/oktu_%1.ts").arg(language));
    // This has to come before the loop: with an empty list the loop would find no faults and the
    // test would pass without having checked a single text.
    QVERIFY2(messages.size() > 100, "the translation file is missing or no translation file");
    // Faults are gathered and reported together, so one run lists the messages to mend. The checks
    // form a chain, and a message is listed once, under the first check it fails.
    QStringList faults;
    for (const Message& m : messages) {
        if (m.unfinished || m.translation.isEmpty()) {
            faults << "unfinished: " + m.source;
        } else if (Placeholders(m.source) != Placeholders(m.translation)) {
            faults << "places differ: " + m.source + " -> " + m.translation;
        } else if (!KeepsEdges(m.source, m.translation)) {
            faults << "edges differ: " + m.source + " -> " + m.translation;
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestLanguages::brokenFilesLeaveEnglish_data() {
    QTest::addColumn<QByteArray>("content"); // "<folder>" for a folder of that name
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("no translation") << QByteArray("this is no translation file");
    // The length is given, so exactly these 16 bytes are written and the array does not depend on
    // a terminating zero.
    QTest::newRow("cut") << QByteArray(
        "<\xb8\xdc\x18\x94\xc9\xa3\x9e\xcd\x21\x1c\xbf\x60\xa1\xbd\xdd", 16);
    QTest::newRow("a folder") << QByteArray("<folder>");
}

// A wanted language whose file is broken gives English, without a word; the next wanted
// language with a good file is taken.
void TestLanguages::brokenFilesLeaveEnglish() {
    // Three searches run on the same broken file: with nothing else to find, with a good file of
    // the same language in a later folder, and with a good file of the next language in the same
    // folder.
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString broken = dir.filePath("oktu_fr.qm");
    if (content == "<folder>") {
        // A folder under the file's name exists, yet cannot be read as a file. It tests a search
        // that would be content with the path existing.
        QVERIFY(QDir().mkpath(broken));
    } else {
        QVERIFY(WriteFile(broken, content));
    }
    // The empty result is how the caller learns that no language was loaded.
    QCOMPARE(InstallTranslations(*QCoreApplication::instance(), {"fr"}, {dir.path()}), QString());
    QCOMPARE(Shown("Verify"), QString("Verify"));
    // The same language from the next folder where its file is good.
    QCOMPARE(InstallTranslations(*QCoreApplication::instance(), {"fr"},
                                 {dir.path(), QStringLiteral(OKTU_BUILT_TRANSLATIONS)}),
             QString("fr"));
    // The temporary folder is searched first, so this word shows that its broken file did not end
    // the search for the language.
    QCOMPARE(Shown("Verify"), QString("Vérifier"));
    // Without this the French from the step above would still be installed, and the check for
    // German would no longer start from English.
    RemoveTranslations();
    // The next wanted language where no folder has a good file for the first.
    QVERIFY(QFile::copy(QStringLiteral(OKTU_BUILT_TRANSLATIONS "/oktu_de.qm"),
                        dir.filePath("oktu_de.qm")));
    // The result names the language taken, not the first one wanted. French is still tried first
    // here, and its one file in this folder is the broken one.
    QCOMPARE(InstallTranslations(*QCoreApplication::instance(), {"fr", "de"}, {dir.path()}),
             QString("de"));
    QCOMPARE(Shown("Verify"), QString("Prüfen"));
}

void TestLanguages::linesAreTranslatedApart() {
    QCOMPARE(InstallTranslations(*QCoreApplication::instance(), {"fr_FR", "fr"},
                                 {QStringLiteral(OKTU_BUILT_TRANSLATIONS)}),
             QString("fr"));
    // Shows that a line is looked up as a whole: "Verify" alone on the last line is translated,
    // while the same word at the end of a path is not. The line ends, one \n and one \r\n, come
    // back as they were.
    QCOMPARE(ShownLines("Label file written: \n/tmp/Verify\r\nVerify"),
             QString("Fichier d’étiquettes écrit : \n/tmp/Verify\r\nVérifier"));
    // A pattern filled below the window reads in the language, its file name as it is.
    QCOMPARE(QString::fromStdString(FillText(sound::text::kNotASound, {"Verify"})),
             QString("pas un fichier son (Verify)"));
    QCOMPARE(ShownLines("Do you really want to clear all data tracks"),
             QString("Voulez-vous vraiment vider toutes les pistes"));
    // English asked: nothing loaded, even where a file for it would be found.
    RemoveTranslations();
    // The list ends at English: fr follows and has a good file in the folder, but is not used as a
    // fallback. Starting without a translator is needed, as the French loaded at the top would
    // still answer for "Verify".
    QCOMPARE(InstallTranslations(*QCoreApplication::instance(), {"en_GB", "en", "fr"},
                                 {QStringLiteral(OKTU_BUILT_TRANSLATIONS)}),
             QString());
    QCOMPARE(Shown("Verify"), QString("Verify"));
}

// The expected texts stand in the order in which the test appends them, twelve to a row, so a new
// sentence needs its entry at the same position in all three rows. An empty language means that
// nothing is installed.
void TestLanguages::composedTextsSpeakTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("as written")
        << ""
        << QStringList{
               "Tracks \t\t\t Duration",
               "Track \t# 2 \t= \t.5\tsec",
               "Breech back \t= \t.25\tsec",
               "track 2",
               "the breech back",
               "Track 2",
               "Converted a.wav: 44100 Hz, 16-bit, 2 channels, 1.00 s to 15625 Hz 8-bit mono, peak "
               "0.0 dBFS, 1 sample clipped: lower the sound's level to avoid distortion",
               "The sound lasts 40.00 s; the module holds at most 33.55 s",
               ", at speed 1.000: 4 periods of 10.0 ms (100.0 Hz firing), seam bad (12.000)",
               "x.bin : Is corrupted or not an Orvalen file",
               "FAIL device: /dev/serial is a folder, not a serial device. Fix: choose a serial "
               "port.",
               "l.txt: line 1: not a label; a label is a start time, a tab, an end time, a tab and "
               "a name"};
    QTest::newRow("French")
        << "fr"
        << QStringList{
               "Pistes \t\t\t Durée",
               "Piste \t# 2 \t= \t.5\ts",
               "Recul de culasse \t= \t.25\ts",
               "piste 2",
               "le recul de culasse",
               "Piste 2",
               "a.wav converti : 44100 Hz, 16-bit, 2 canaux, 1.00 s vers 15625 Hz 8 bits mono, "
               "crête 0.0 dBFS, 1 échantillon écrêté : baissez le niveau du son pour éviter la "
               "distorsion",
               "Le son dure 40.00 s ; le module en contient au plus 33.55 s",
               ", à la vitesse 1.000 : 4 périodes de 10.0 ms (allumage à 100.0 Hz), raccord "
               "mauvais (12.000)",
               "x.bin : est corrompu ou n’est pas un fichier Orvalen",
               "FAIL device: /dev/serial est un dossier, pas un périphérique série. Solution : "
               "choisissez un port série.",
               "l.txt : ligne 1 : pas une étiquette ; une étiquette est un début, une tabulation, "
               "une fin, une tabulation et un nom"};
    QTest::newRow("German")
        << "de"
        << QStringList{
               "Spuren \t\t\t Dauer",
               "Spur \t# 2 \t= \t.5\ts",
               "Verschlussrücklauf \t= \t.25\ts",
               "Spur 2",
               "der Verschlussrücklauf",
               "Spur 2",
               "a.wav umgewandelt: 44100 Hz, 16-bit, 2 Kanäle, 1.00 s in 15625 Hz 8 Bit mono, "
               "Spitze 0.0 dBFS, 1 Sample übersteuert: senken Sie den Pegel des Sounds, um "
               "Verzerrung zu vermeiden",
               "Der Sound dauert 40.00 s; das Modul fasst höchstens 33.55 s",
               ", bei Geschwindigkeit 1.000: 4 Perioden zu 10.0 ms (100.0 Hz Zündfolge), "
               "Übergang schlecht (12.000)",
               "x.bin : ist beschädigt oder keine Orvalen-Datei",
               "FAIL device: /dev/serial ist kein serielles Gerät (Ordner). Abhilfe: wählen Sie "
               "einen seriellen Anschluss.",
               "l.txt: Zeile 1: keine Marke; eine Marke ist eine Startzeit, ein Tab, eine Endzeit, "
               "ein Tab und ein Name"};
}

// The sentences the rooms below the window put together read in the language as a whole: the
// words around a number, a name or a path are translated, the number, name or path kept as it
// is; with no translation, every one is as written.
void TestLanguages::composedTextsSpeakTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, expected);
    if (!language.isEmpty()) {
        QCOMPARE(InstallTranslations(*QCoreApplication::instance(), {language},
                                     {QStringLiteral(OKTU_BUILT_TRANSLATIONS)}),
                 language);
    }
    // The texts are track ends, and a duration is the difference from the end before it: 1.5 - 1
    // gives the ".5" of track 2, and 3.25 - 3 gives the ".25" of the breech back.
    TrackTexts ends{};
    ends[0] = "1";
    ends[1] = "1.5";
    ends[19] = "3";
    ends[20] = "3.25";
    const std::vector<std::string> durations = DurationSummary(ends);
    QStringList composed{QString::fromStdString(durations.at(0)),
                         QString::fromStdString(durations.at(2)).section("\r\n", 0, 0),
                         QString::fromStdString(durations.at(5))};
    // Slots count from zero, so slot 1 reads "track 2". SlotWords gives words already in the
    // language, while the region name is a constant as written and has to pass through Shown.
    composed << QString::fromStdString(sound::SlotWords(1))
             << QString::fromStdString(sound::SlotWords(sound::kBreechSlot))
             << Shown(text::kRegionNames[1]);
    // The numbers are chosen to be easy to follow: 44100 frames at 44100 Hz last 1.00 s, a peak of
    // 1.0 is 0.0 dBFS, and one clipped sample calls for the singular. The "16-bit" is handed in as
    // text and stays the same in all languages.
    sound::ConversionReport report;
    report.source = {44100, 2, 44100, true, "16-bit"};
    report.peak = 1.0;
    report.clipped = 1;
    // The limit in the second sentence follows from the size: 524288 samples at 15625 Hz are 33.55
    // s.
    composed << QString::fromStdString(sound::ConversionSummary("a.wav", report))
             << QString::fromStdString(sound::TooLongDetail(40.0, 524288));
    // A period of 0.01 s is shown as 10.0 ms and, as its inverse, 100.0 Hz. The 4 is the number of
    // periods and 12.0 the seam value in brackets.
    composed << QString::fromStdString(
        sound::SpeedStepDetail(sound::SpeedStep{1.0, 0.01, 4, 0, 12.0}));
    composed << QString::fromStdString(LoadRefusal(LoadStatus::BadSignature, "x.bin"));
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir().mkpath(root.filePath("dev/serial")));
    // The root is the temporary folder, so the diagnosis meets the dev/serial folder made above.
    // The message still names the path as /dev/serial, without the root in front.
    doctor::SystemView system;
    system.root = root.path().toStdString();
    const std::vector<doctor::Finding> findings = doctor::DiagnosePort(system, "serial");
    // front() on an empty vector is undefined, so the test has to stop here if nothing was found.
    // The same holds for the refusal below, which is checked before it is dereferenced.
    QVERIFY(!findings.empty());
    composed << QString::fromStdString(doctor::FindingLine(findings.front()));
    // A reason made below the window and put into a sentence there.
    const LabelImport labels = ReadLabelFile("no label here\n");
    QVERIFY(labels.refusal);
    composed << QString::fromStdString(LabelRefusalMessage("l.txt", *labels.refusal));
    QCOMPARE(composed, expected);
}

// The captions are compared character by character, so the double spaces and the runs of dots are
// part of the expected text.
void TestLanguages::windowSpeaksTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("openWave");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("trackEnds");
    QTest::addColumn<QString>("status");
    QTest::newRow("as written") << ""
                                << "Open Original  Sound File"
                                << "Program"
                                << "Track End  ....  sec . ms"
                                << "STATUS INFORMATIONS";
    QTest::newRow("French") << "fr"
                            << "Ouvrir le son  d’origine"
                            << "Écrire"
                            << "Fin de piste  ..  s . ms"
                            << "INFORMATIONS D’ÉTAT";
    QTest::newRow("German") << "de"
                            << "Originalsound  öffnen"
                            << "Flashen"
                            << "Spurende  .....  s . ms"
                            << "STATUSMELDUNGEN";
}

// The captions are translated; a label sized to its text is sized to the translation, and no
// caption of the fixed control block is wider than its control.
void TestLanguages::windowSpeaksTheLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, openWave);
    QFETCH(QString, program);
    QFETCH(QString, trackEnds);
    QFETCH(QString, status);
    if (!language.isEmpty()) {
        QCOMPARE(InstallTranslations(*QCoreApplication::instance(), {language},
                                     {QStringLiteral(OKTU_BUILT_TRANSLATIONS)}),
                 language);
    }
    // The translator is installed before the window is made, so captions set during its
    // construction are already looked up in the language.
    WindowFixture f;
    TForm1& form = f.Make();
    QCOMPARE(form.Controls().OpenWave->text(), openWave);
    QCOMPARE(form.Controls().ProgramFlash->text(), program);
    QCOMPARE(form.Controls().GroupBox1->title(), trackEnds);
    QCOMPARE(form.Controls().Panel3->text(), status);
    // No caption cut: every label and button that the window shows is as wide as its text.
    QStringList cut;
    // isVisibleTo asks whether the label would be seen if the form were shown, so the form itself
    // need not be on screen. Labels that wrap are left out, as a text wider than they are
    // continues on the next line.
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&form) && !label->text().isEmpty() && !label->wordWrap() &&
            label->width() < label->sizeHint().width()) {
            cut << label->text();
        }
    }
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        // The size hint of a button counts its frame and margins besides the text, so up to 12
        // pixels less are accepted: with a hint of 100, a width of 88 passes and 87 is reported.
        if (button->isVisibleTo(&form) && !button->text().isEmpty() &&
            button->width() < button->sizeHint().width() - 12) {
            cut << button->text();
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
}

void TestLanguages::cliSpeaksTheLanguage_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("usage");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("file");
    // The test reads these by position: the first two are the opening lines of the listing, the
    // next two may stand anywhere in it, and the last is the whole error output. The name z.bin is
    // replaced by the real path before comparing.
    QTest::addColumn<QStringList>("info"); // an image without its signature, as info lists it
    QTest::newRow("as written") << "C"
                                << "Usage:"
                                << "oktu-cli: missing command"
                                << "FILE"
                                << QStringList{
                                       "Image: z.bin", "Track ends (s):", "Signature: missing",
                                       "Checksum: stored 0x0000, computed 0x1800 (different)",
                                       "z.bin : Is corrupted or not an Orvalen file"};
    QTest::newRow("French")
        << "fr_FR.UTF-8"
        << "Utilisation :"
        << "oktu-cli: commande manquante"
        << "FICHIER"
        << QStringList{"Image : z.bin", "Fins de piste (s) :", "Signature : absente",
                       "Somme de contrôle : enregistrée 0x0000, calculée 0x1800 (différentes)",
                       "z.bin : est corrompu ou n’est pas un fichier Orvalen"};
    QTest::newRow("German") << "de_DE.UTF-8"
                            << "Aufruf:"
                            << "oktu-cli: Befehl fehlt"
                            << "DATEI"
                            << QStringList{
                                   "Abbild: z.bin", "Spurenden (s):", "Signatur: fehlt",
                                   "Prüfsumme: gespeichert 0x0000, berechnet 0x1800 (verschieden)",
                                   "z.bin : ist beschädigt oder keine Orvalen-Datei"};
}

void TestLanguages::cliSpeaksTheLanguage() {
    QFETCH(QString, lang);
    QFETCH(QString, usage);
    QFETCH(QString, missing);
    QFETCH(QString, file);
    QFETCH(QStringList, info);
    CliRuns cli(OKTU_CLI);
    // The stronger variables are set to empty, which counts as not set, so LANG alone decides and
    // the locale of the machine running the test has no say.
    QProcessEnvironment env;
    env.insert("LANGUAGE", "");
    env.insert("LC_ALL", "");
    env.insert("LC_MESSAGES", "");
    env.insert("LANG", lang);
    const Result help = cli.Run({"--help"}, env);
    QCOMPARE(help.code, 0);
    QVERIFY2(help.out.startsWith(usage + "\n"), qPrintable(help.out));
    // A run without a command exits with 2 and puts the complaint and the usage on the error
    // output, whereas a requested help exits with 0 and goes to standard output.
    const Result none = cli.Run({}, env);
    QCOMPARE(none.code, 2);
    QVERIFY2(none.err.startsWith(missing + "\n\n" + usage + "\n"), qPrintable(none.err));
    // A listing and a refusal, the image's own name kept.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString image = dir.filePath("z.bin");
    // One MiB of zeros carries no signature, so the image is refused, but its contents can still
    // be listed.
    QVERIFY(WriteFile(image, QByteArray(1 << 20, '\0')));
    info.replaceInStrings("z.bin", image);
    const Result listed = cli.Run({"info", image}, env);
    // A refused image gives 1, apart from the 2 for wrong usage. The listing is still printed to
    // standard output, and the refusal alone goes to the error output.
    QCOMPARE(listed.code, 1);
    const QStringList lines = listed.out.split('\n');
    // value() gives an empty string when the output has too few lines, so a short listing fails
    // the comparison and does not index past the end.
    QCOMPARE(lines.value(0), info[0]);
    QCOMPARE(lines.value(1), info[1]);
    QVERIFY2(lines.contains(info[2]) && lines.contains(info[3]), qPrintable(listed.out));
    QCOMPARE(listed.err, info[4] + "\n");
    // The window's own usage, asked before it has a display.
    CliRuns window(OKTU_WINDOW);
    const Result windowHelp = window.Run({"--help"}, env);
    QCOMPARE(windowHelp.code, 0);
    QVERIFY2(windowHelp.out.startsWith(usage + " oktu [" + file + "]...\n"),
             qPrintable(windowHelp.out));
}

// Creates the application object before the tests run; the translators are installed on it and
// cleanup looks for them there. The moc file is included below because the class with Q_OBJECT is
// declared in this source and not in a header.
QTEST_MAIN(TestLanguages)
#include "test_languages.moc"
