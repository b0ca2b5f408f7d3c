// The user guide against the program: every picture it shows is there and every picture there is
// shown, and it names every window command's key and every oktu-cli command.
#include "Shortcuts.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace oktu;

namespace {

QString Guide() {
    QFile file(QStringLiteral(OKTU_GUIDE_DIR "/oktu-guide.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

QStringList Matches(const QString& text, const QString& pattern) {
    QStringList found;
    QRegularExpression re(pattern, QRegularExpression::MultilineOption);
    for (auto it = re.globalMatch(text); it.hasNext();) {
        found << it.next().captured(1);
    }
    return found;
}

} // namespace

class TestGuide : public QObject {
    Q_OBJECT
  private slots:
    void everyPictureShownIsThere();
    void everyPictureThereIsShown();
    void namesEveryShortcut();
    void namesEveryCliCommand();
};

void TestGuide::everyPictureShownIsThere() {
    const QString guide = Guide();
    QVERIFY(!guide.isEmpty());
    const QStringList shown = Matches(guide, R"re(<img\s[^>]*src="([^"]+)")re");
    QVERIFY2(shown.size() >= 8, qPrintable(shown.join(' ')));
    const QDir dir(QStringLiteral(OKTU_GUIDE_DIR));
    for (const QString& src : shown) {
        QVERIFY2(src.startsWith("pictures/") && !src.contains(".."), qPrintable(src));
        const QImage picture(dir.filePath(src));
        QVERIFY2(!picture.isNull(), qPrintable(src + " is missing or not a picture"));
        // Small enough to ship, large enough to show something.
        QVERIFY2(picture.width() >= 100 && picture.height() >= 30, qPrintable(src));
        QVERIFY2(QFileInfo(dir.filePath(src)).size() < 100 * 1024, qPrintable(src + " is large"));
    }
}

void TestGuide::everyPictureThereIsShown() {
    const QSet<QString> shown = [] {
        const QStringList list = Matches(Guide(), R"re(<img\s[^>]*src="pictures/([^"]+)")re");
        return QSet<QString>(list.begin(), list.end());
    }();
    const QDir pictures(QStringLiteral(OKTU_GUIDE_DIR "/pictures"));
    const QStringList there = pictures.entryList(QDir::Files);
    QVERIFY(!there.isEmpty());
    for (const QString& name : there) {
        QVERIFY2(shown.contains(name),
                 qPrintable(name + " is shipped but the guide never shows it"));
    }
}

void TestGuide::namesEveryShortcut() {
    // The keys table: its first cells, a " / " between the keys of a pair of commands.
    QSet<QString> keys;
    for (const QString& cell : Matches(Guide(), R"(<tr><td>([^<]+)</td>)")) {
        for (const QString& key : cell.split(" / ")) {
            keys << key.trimmed();
        }
    }
    // The window's own key works on every desktop; the desktop's own (Ctrl+Y or Ctrl+Shift+Z for
    // redo) differs from one to the next, so the guide names it only where there is no other.
    for (const CommandKeys& c : kCommandKeys) {
        const QString key =
            *c.own != '\0'
                ? QKeySequence(QString::fromLatin1(c.own)).toString(QKeySequence::NativeText)
                : KeyText(c.command);
        QVERIFY(!key.isEmpty());
        QVERIFY2(keys.contains(key), qPrintable(key + " is not in the guide's keys table"));
    }
}

void TestGuide::namesEveryCliCommand() {
    QProcess cli;
    cli.start(QStringLiteral(OKTU_CLI), {"--help"});
    QVERIFY(cli.waitForFinished(30000));
    const QString usage =
        QString::fromUtf8(cli.readAllStandardOutput() + cli.readAllStandardError());
    QStringList commands = Matches(usage, R"(^\s+oktu-cli ([a-z]+)\b)");
    commands.removeDuplicates();
    QVERIFY2(commands.size() >= 10, qPrintable(usage));
    const QString guide = Guide();
    for (const QString& command : commands) {
        QVERIFY2(guide.contains("<code>oktu-cli " + command + "</code>"),
                 qPrintable("oktu-cli " + command + " is not in the guide"));
    }
}

QTEST_MAIN(TestGuide)
#include "test_guide.moc"
