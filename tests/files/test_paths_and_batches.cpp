// Paths as bytes through QStrings, file identity, the old file's mode kept by a save, and several
// files saved all or none.
#include "AtomicSave.h"
#include "PathNames.h"
#include "SystemLimits.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace oktu;
using oktu::test::FileSizeLimit;
using oktu::test::FileBytes;
using oktu::test::WriteFile;

namespace {

mode_t ModeOf(const QString& path) {
    struct stat info {};
    return ::stat(PathBytes(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The names in a folder, hidden ones included.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestPathsAndBatches : public QObject {
    Q_OBJECT
  private slots:
    void bytesComeBack_data();
    void bytesComeBack();
    void sameFile();
    void aSaveKeepsTheMode_data();
    void aSaveKeepsTheMode();
    void filesSavedTogether();
    void aFailedBatchLeavesNothing();
};

void TestPathsAndBatches::bytesComeBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("text"); // UTF-8 as it is
    QTest::newRow("ASCII") << QByteArray("/tmp/engine.wav") << true;
    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8a.wav") << true;
    QTest::newRow("Latin-1") << QByteArray("caf\xe9.wav") << false;
    QTest::newRow("a cut sequence at the end") << QByteArray("a\xe2\x82") << false;
    QTest::newRow("an overlong slash") << QByteArray("a\xc0\xaf"
                                                     "b")
                                       << false;
    QTest::newRow("an encoded surrogate") << QByteArray("\xed\xb2\x80") << false;
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        for (int b = 0x80; b <= 0xFF; ++b) {
            all += char(b);
            all += 'x';
        }
        return all;
    }() << false;
    // A character whose second UTF-16 half looks like a kept byte is no kept byte.
    QTest::newRow("U+1F080 then a kept byte") << QByteArray("\xf0\x9f\x82\x80\xff") << false;
}

// Every byte string comes back from its QString as it was; valid UTF-8 reads as Qt reads it.
void TestPathsAndBatches::bytesComeBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, text);
    const QString path = PathFromBytes(bytes);
    QCOMPARE(PathBytes(path), bytes);
    QCOMPARE(path == QString::fromUtf8(bytes), text);
}

void TestPathsAndBatches::sameFile() {
    QTemporaryDir dir;
    const QString a = dir.filePath("a.wav");
    QVERIFY(WriteFile(a, "a"));
    QVERIFY(WriteFile(dir.filePath("b.wav"), "a"));
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QCOMPARE(::link(QFile::encodeName(a).constData(),
                    QFile::encodeName(dir.filePath("hard.wav")).constData()),
             0);
    QVERIFY(QFile::link(a, dir.filePath("soft.wav")));

    QVERIFY(SameFile(a, a));
    QVERIFY(SameFile(a, dir.filePath("sub/../a.wav")));
    QVERIFY(SameFile(a, dir.filePath("hard.wav")));
    QVERIFY(SameFile(dir.filePath("soft.wav"), a));
    QVERIFY(!SameFile(a, dir.filePath("b.wav"))); // the same bytes, another file
    // Names not yet there: the same once their folders are resolved.
    QVERIFY(SameFile(dir.filePath("new.wav"), dir.filePath("sub/../new.wav")));
    QVERIFY(SameFile(dir.filePath("no/such/x"), dir.filePath("no/such/./x")));
    QVERIFY(!SameFile(dir.filePath("new.wav"), dir.filePath("other.wav")));
    QVERIFY(!SameFile(dir.filePath("new.wav"), a));
}

void TestPathsAndBatches::aSaveKeepsTheMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("together");
    QTest::newRow("0640, alone") << 0640 << false;
    QTest::newRow("0600, together") << 0600 << true;
    // Only root may replace it; it stays read-only then.
    QTest::newRow("0444, alone") << 0444 << false;
    QTest::newRow("0444, together") << 0444 << true;
}

// A replaced file keeps its permissions: the new file is not given the process's own.
void TestPathsAndBatches::aSaveKeepsTheMode() {
    QFETCH(int, mode);
    QFETCH(bool, together);
    QTemporaryDir dir;
    const QString path = dir.filePath("kept");
    QVERIFY(WriteFile(path, "old"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
    const bool writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
    const SaveStatus status = together ? SaveFilesTogether({{path, "new", false}}).status
                                       : SaveFileAtomically(path, std::span<const char>("new", 3));
    QCOMPARE(status, writable ? SaveStatus::Saved : SaveStatus::CannotOpen);
    QCOMPARE(FileBytes(path), QByteArray(writable ? "new" : "old"));
    QCOMPARE(ModeOf(path), static_cast<mode_t>(mode));
    QCOMPARE(Entries(dir.path()), QStringList{"kept"});
}

// A folder that is not there appears with all its files at once; files of existing folders
// replace theirs; nothing of the work is left beside them.
void TestPathsAndBatches::filesSavedTogether() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("old.wav"), "old"));
    const BatchOutcome outcome = SaveFilesTogether({
        {dir.filePath("set/a/track01.wav"), "one", true},
        {dir.filePath("set/a/set.txt"), "1 track01.wav\n", true},
        {dir.filePath("old.wav"), "new", false},
        {dir.filePath("labels.txt"), "labels", false},
    });
    QCOMPARE(outcome.status, SaveStatus::Saved);
    QCOMPARE(FileBytes(dir.filePath("set/a/track01.wav")), QByteArray("one"));
    QCOMPARE(FileBytes(dir.filePath("set/a/set.txt")), QByteArray("1 track01.wav\n"));
    QCOMPARE(FileBytes(dir.filePath("old.wav")), QByteArray("new"));
    QCOMPARE(FileBytes(dir.filePath("labels.txt")), QByteArray("labels"));
    QCOMPARE(Entries(dir.path()), (QStringList{"labels.txt", "old.wav", "set"}));
    QCOMPARE(Entries(dir.filePath("set")), QStringList{"a"});
    QCOMPARE(Entries(dir.filePath("set/a")), (QStringList{"set.txt", "track01.wav"}));
    // A made folder has the folder's usual permissions, not a private one's.
    QVERIFY((ModeOf(dir.filePath("set/a")) & 0700) == 0700);
    QCOMPARE(ModeOf(dir.filePath("set/a")), ModeOf(dir.filePath("set")));
}

// Whatever fails, before the files take their places nothing has changed and nothing is left.
void TestPathsAndBatches::aFailedBatchLeavesNothing() {
    QTemporaryDir dir;
    QVERIFY(WriteFile(dir.filePath("old.wav"), "old"));
    QVERIFY(QDir(dir.path()).mkdir("a-folder"));
    const auto unchanged = [&dir] {
        QCOMPARE(Entries(dir.path()), (QStringList{"a-folder", "old.wav"}));
        QCOMPARE(FileBytes(dir.filePath("old.wav")), QByteArray("old"));
        QCOMPARE(Entries(dir.filePath("a-folder")), QStringList{});
    };

    // A target that is a folder.
    BatchOutcome outcome = SaveFilesTogether({
        {dir.filePath("set/one.wav"), "one", true},
        {dir.filePath("old.wav"), "new", false},
        {dir.filePath("a-folder"), "x", false},
    });
    QCOMPARE(outcome.status, SaveStatus::CannotOpen);
    QCOMPARE(outcome.path, dir.filePath("a-folder"));
    unchanged();

    // A folder that may not be made.
    outcome = SaveFilesTogether({
        {dir.filePath("old.wav"), "new", false},
        {dir.filePath("none/labels.txt"), "x", false},
    });
    QCOMPARE(outcome.status, SaveStatus::CannotOpen);
    unchanged();

    // A write that fails halfway (a full disk).
    {
        const FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        outcome = SaveFilesTogether({
            {dir.filePath("old.wav"), "new", false},
            {dir.filePath("big/big.wav"), QByteArray(5000, 'b'), true},
        });
    }
    QCOMPARE(outcome.status, SaveStatus::WriteFailed);
    QCOMPARE(outcome.path, dir.filePath("big/big.wav"));
    unchanged();
}

QTEST_GUILESS_MAIN(TestPathsAndBatches)
#include "test_paths_and_batches.moc"
