// Tests of the byte files: reading a file's start, loading image files and saving them atomically,
// and the small text files (label files).
#include "ImageFiles.h"
#include "StdFiles.h"
#include "SystemLimits.h"
#include "TextFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace oktu;
using namespace oktu::test;

// Checks the reading, loading and saving functions against real files, links, pipes and folders
// made in temporary folders. The tests make their own folder and share no state, so none depends
// on another having run. Contents come from seeded generators, so a failing case repeats with the
// same bytes. A test looks at the status returned and also at what the call left behind: the
// target buffer, the old file's bytes, or the folder's entries. Conditions that would disturb the
// set-up, such as another user or a file size limit, are scoped objects held just around the call.
Q_DECLARE_METATYPE(oktu::LoadStatus)
Q_DECLARE_METATYPE(oktu::TextReadStatus)

namespace {

using Bytes = std::vector<std::uint8_t>;

// The same seed gives the same bytes on each run. bounded(256) excludes its upper end, so values
// are 0 to 255, zero bytes included; size 0 gives an empty vector.
Bytes RandomBytes(std::size_t size, quint32 seed) {
    QRandomGenerator random(seed);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(),
                  [&] { return static_cast<std::uint8_t>(random.bounded(256)); });
    return bytes;
}

// The signature is stamped in place, through a view of the vector's own storage, so the bytes
// outside it stay random and the result is one that LoadImageFile accepts.
Bytes SignedImage(quint32 seed) {
    Bytes image = RandomBytes(kImageSize, seed);
    StampSignature(Image{image.data(), kImageSize});
    return image;
}

// The tests' file helpers, on the paths as this test names them.
bool WriteFile(const QString& path, const Bytes& bytes) {
    return test::WriteBytes(path.toStdString(), bytes);
}

Bytes ReadFile(const QString& path) {
    return test::FileBytes(path.toStdString());
}

// Hidden is needed to see leftovers whose names begin with a dot, and System to see pipes and
// dangling links, which Qt otherwise leaves out. Without them the checks for stray files could
// pass wrongly. QDir sorts by name by default, so the list can be compared in a fixed order.
QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it runs
// before its namesake and fills the table, and the namesake then runs once for each row.
class TestFiles : public QObject {
    Q_OBJECT

  private slots:
    void readFileStart_data();
    void readFileStart();
    void readFileStartMissing();

    void loadImageFile_data();
    void loadImageFile();
    void loadReadOnlyFile();

    void inputsThatAreNotRegularFiles_data();
    void inputsThatAreNotRegularFiles();
    void aLinkToARegularFileIsRead();
    void canSaveImageFile_data();
    void canSaveImageFile();

    void saveNewFile();
    void saveOverExistingFile();
    void saveIntoMissingDirectory();
    void saveOverSomethingNotAFile_data();
    void saveOverSomethingNotAFile();
    void saveFailingWrite_data();
    void saveFailingWrite();

    void readTextFile_data();
    void readTextFile();
    void pipeSwappedInNeverBlocks();
    void saveTextFile();
};

void TestFiles::readFileStart_data() {
    QTest::addColumn<int>("fileSize");
    QTest::addColumn<qsizetype>("maxBytes");
    // The expected size is the smaller of the other two columns: 10 and 4 give 4, and 2,000,000
    // against 0xFFFFF (1,048,575) gives 1,048,575.
    QTest::addColumn<int>("expected");

    QTest::newRow("cut at max") << 10 << qsizetype{4} << 4;
    QTest::newRow("whole short file") << 10 << qsizetype{100} << 10;
    QTest::newRow("empty file") << 0 << qsizetype{100} << 0;
    QTest::newRow("max zero") << 10 << qsizetype{0} << 0;
    QTest::newRow("exactly max") << 65536 << qsizetype{65536} << 65536;
    QTest::newRow("sound-sized") << 200000 << qsizetype{0xFFFFF} << 200000;
    QTest::newRow("longer than the import reads") << 2000000 << qsizetype{0xFFFFF} << 0xFFFFF;
}

void TestFiles::readFileStart() {
    QFETCH(int, fileSize);
    QFETCH(qsizetype, maxBytes);
    QFETCH(int, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("sound.wav");
    const Bytes content = RandomBytes(static_cast<std::size_t>(fileSize), 5);
    QVERIFY(WriteFile(path, content));

    const auto bytes = ReadFileStart(path, static_cast<std::size_t>(maxBytes));
    // An empty file or a maximum of zero still gives a value, holding no bytes; a missing value is
    // kept for a file that cannot be read.
    QVERIFY(bytes.has_value());
    QCOMPARE(bytes->size(), static_cast<std::size_t>(expected));
    // This form of std::equal reads as many bytes from content as the result holds, so the size
    // must be checked first.
    QVERIFY(std::equal(bytes->begin(), bytes->end(), content.begin()));
}

void TestFiles::readFileStartMissing() {
    QTemporaryDir dir;
    QVERIFY(!ReadFileStart(dir.filePath("none.wav"), 100).has_value());
    QVERIFY(!ReadFileStart(dir.path(), 100).has_value()); // a directory is no file
}

void TestFiles::loadImageFile_data() {
    QTest::addColumn<qsizetype>("fileSize"); // -1: no file at all
    // The offset of a byte to damage, or -1 for none. It must lie within fileSize, as the test
    // indexes the content with it.
    QTest::addColumn<qsizetype>("corruptAt");
    QTest::addColumn<LoadStatus>("status");

    const qsizetype none = -1;
    QTest::newRow("1,048,576") << qsizetype{1048576} << none << LoadStatus::Accepted;
    QTest::newRow("1,048,577: the rest ignored")
        << qsizetype{1048577} << none << LoadStatus::Accepted;
    QTest::newRow("1,048,575") << qsizetype{1048575} << none << LoadStatus::TooShort;
    QTest::newRow("empty") << qsizetype{0} << none << LoadStatus::TooShort;
    // Offset 0xFFFF8 is 1,048,568, eight bytes before the end of a 1,048,576-byte image.
    QTest::newRow("0xFFFF8 not zero")
        << qsizetype{1048576} << qsizetype{0xFFFF8} << LoadStatus::BadSignature;
    // The file is longer than an image, yet offset 0xFFFF0 (1,048,560) is still within the first
    // 1,048,576 bytes, so the damage must be noticed.
    QTest::newRow("first letter") << qsizetype{2000000} << qsizetype{0xFFFF0}
                                  << LoadStatus::BadSignature;
    QTest::newRow("missing file") << none << none << LoadStatus::CannotOpen;
}

void TestFiles::loadImageFile() {
    QFETCH(qsizetype, fileSize);
    QFETCH(qsizetype, corruptAt);
    QFETCH(LoadStatus, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("image.bin");
    Bytes content = SignedImage(11);
    // The sign is tested before the cast, since -1 as a std::size_t would be a huge size. For -1
    // no file is written and the path stays missing.
    if (fileSize >= 0) {
        // Cuts the signed image or pads it with 0x77: at 1,048,575 its last byte is lost, at
        // 1,048,577 one 0x77 follows it.
        content.resize(static_cast<std::size_t>(fileSize), 0x77);
        if (corruptAt >= 0) {
            // Flipping one bit changes the byte whatever its value was, so the damage cannot
            // vanish by chance.
            content[static_cast<std::size_t>(corruptAt)] ^= 0x01;
        }
        QVERIFY(WriteFile(path, content));
    }

    // A known fill makes a partial load visible: a refused file must leave 0x5A in the whole
    // buffer.
    Bytes target(kImageSize, 0x5A);
    QCOMPARE(LoadImageFile(path, Image{target.data(), kImageSize}), status);

    if (status == LoadStatus::Accepted) {
        // The content may be longer than the target, so the comparison covers the target's length
        // and leaves the ignored rest out.
        QVERIFY(std::equal(target.begin(), target.end(), content.begin()));
    } else {
        QVERIFY2(
            std::all_of(target.begin(), target.end(), [](std::uint8_t b) { return b == 0x5A; }),
            "a refused file leaves the target untouched");
    }
}

void TestFiles::loadReadOnlyFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("image.bin");
    const Bytes content = SignedImage(12);
    QVERIFY(WriteFile(path, content));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // QTemporaryDir makes its folder for the owner alone. Another user needs the execute bit on it
    // to reach the file inside, even when the file itself is readable.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther |
                                                  QFile::ExeGroup));

    Bytes target(kImageSize, 0);
    LoadStatus status = LoadStatus::CannotOpen;
    bool permissionsApplied = false;
    {
        // The user object lives just for this block, so the comparisons and the removal of the
        // folder happen after it has ended.
        const OrdinaryUser user;
        permissionsApplied = user.permissionsApply();
        if (permissionsApplied) {
            // The fixture holds only if this user may read the file but not write it.
            QFile probe(path);
            // Two openings prove the set-up: reading must work and read-write must fail. The probe
            // is closed in between because an open QFile cannot be opened again.
            permissionsApplied = probe.open(QIODevice::ReadOnly);
            probe.close();
            permissionsApplied = permissionsApplied && !probe.open(QIODevice::ReadWrite);
        }
        // The load is tried even when the probe failed; the test then still checks the loading,
        // but says less about permissions, hence the warning below instead of a skip.
        status = LoadImageFile(path, Image{target.data(), kImageSize});
    }
    if (!permissionsApplied) {
        qWarning(
            "permission bits do not apply to this user: the file was opened with them ignored");
    }
    QCOMPARE(status, LoadStatus::Accepted);
    QVERIFY(target == content);
}

void TestFiles::inputsThatAreNotRegularFiles_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("link to a named pipe") << "link to fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("empty device") << "/dev/null";
}

// A pipe would block the opening for ever and a device may never end: both are refused before
// an opening could wait, with the reason for the log.
void TestFiles::inputsThatAreNotRegularFiles() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath("input");
    if (kind == "fifo" || kind == "link to fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
        path = dir.filePath("pipe");
        if (kind == "link to fifo") {
            // QFile::link takes the existing file first and the new link's name second.
            QVERIFY(QFile::link(dir.filePath("pipe"), dir.filePath("input")));
            path = dir.filePath("input");
        }
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("input"));
    } else {
        // For the devices the row's kind is itself the path, so nothing is made in the folder.
        path = kind;
    }
    std::vector<std::uint8_t> target(kImageSize, 0x5A);
    const HangGuard guard(10);
    QVERIFY(!ReadFileStart(path, 0xFFFFF));
    QCOMPARE(LoadImageFile(path, Image(target.data(), kImageSize)), LoadStatus::CannotOpen);
    QVERIFY(std::ranges::all_of(target, [](std::uint8_t b) { return b == 0x5A; }));
    // The message names the path as it was given: for a link to a pipe that is the link, not the
    // pipe.
    QCOMPARE(QString::fromStdString(InputRefusal(path)),
             QString(text::kNotRegularFile) + QDir::toNativeSeparators(path));
}

void TestFiles::aLinkToARegularFileIsRead() {
    QTemporaryDir dir;
    const Bytes image = SignedImage(7);
    QVERIFY(WriteFile(dir.filePath("image.bin"), image));
    QVERIFY(QFile::link(dir.filePath("image.bin"), dir.filePath("link.bin")));
    Bytes target(kImageSize, 0);
    QCOMPARE(LoadImageFile(dir.filePath("link.bin"), Image(target.data(), kImageSize)),
             LoadStatus::Accepted);
    QVERIFY(target == image);
    QCOMPARE(ReadFileStart(dir.filePath("link.bin"), 300)->size(), std::size_t{300});
    QVERIFY(InputRefusal(dir.filePath("link.bin")).empty());
    // An empty refusal therefore does not prove that a file can be opened; it also stands for a
    // path with nothing there.
    QVERIFY(InputRefusal(dir.filePath("missing.bin")).empty()); // the system says why
}

void TestFiles::canSaveImageFile_data() {
    QTest::addColumn<QString>("target"); // inside a fresh folder
    QTest::addColumn<bool>("can");
    QTest::newRow("new file") << "new.bin" << true;
    QTest::newRow("existing file") << "old.bin" << true;
    QTest::newRow("missing folder") << "missing/new.bin" << false;
    QTest::newRow("a folder") << "sub" << false;
    QTest::newRow("a named pipe") << "pipe" << false;
    QTest::newRow("read-only folder") << "locked/new.bin" << false;
}

void TestFiles::canSaveImageFile() {
    QFETCH(QString, target);
    QFETCH(bool, can);
    QTemporaryDir dir;
    const Bytes old = SignedImage(8);
    QVERIFY(WriteFile(dir.filePath("old.bin"), old));
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    // Everyone may look into the folder, nobody may write into "locked".
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), readable | QFile::WriteOwner));
    // The rights are taken away after the folder's set-up is complete, and before the snapshot of
    // its entries.
    QVERIFY(QFile::setPermissions(dir.filePath("locked"), readable));
    const QStringList before = Entries(dir.path());
    bool result = false;
    if (target.startsWith("locked")) {
        // Declared inside the branch so that it ends before the checks below, which list the
        // folders and read old.bin.
        const OrdinaryUser user; // root would write into the read-only folder
        if (!user.permissionsApply()) {
            // QSKIP returns from the test function, so the checks after the branch do not run for
            // this row.
            QSKIP("permission bits cannot be tried here");
        }
        result = CanSaveImageFile(dir.filePath(target));
    } else {
        const HangGuard guard(10);
        result = CanSaveImageFile(dir.filePath(target));
    }
    QCOMPARE(result, can);
    // Nothing is left behind, and an existing file keeps its bytes.
    QCOMPARE(Entries(dir.path()), before);
    // The listing above does not look into subfolders, so "locked" needs its own check.
    QVERIFY(Entries(dir.filePath("locked")).isEmpty());
    QVERIFY(ReadFile(dir.filePath("old.bin")) == old);
}

void TestFiles::saveNewFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("new.bin");
    const Bytes image = SignedImage(21);

    QCOMPARE(SaveImageFile(path, ConstImage{image.data(), kImageSize}), SaveStatus::Saved);
    QVERIFY(ReadFile(path) == image);
    // The single entry also shows that no temporary file of the save stays beside the new one.
    QCOMPARE(Entries(dir.path()), QStringList{"new.bin"});
}

void TestFiles::saveOverExistingFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("old.bin");
    // With twice the length, a save that wrote over the old bytes in place would leave the second
    // half behind.
    QVERIFY(WriteFile(path, RandomBytes(2 * kImageSize, 22))); // longer than an image
    const Bytes image = SignedImage(23);

    QCOMPARE(SaveImageFile(path, ConstImage{image.data(), kImageSize}), SaveStatus::Saved);
    QVERIFY2(ReadFile(path) == image, "the old file is replaced whole, its tail included");
    QCOMPARE(Entries(dir.path()), QStringList{"old.bin"});
}

void TestFiles::saveIntoMissingDirectory() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Bytes image = SignedImage(24);

    QCOMPARE(SaveImageFile(dir.filePath("missing/new.bin"), ConstImage{image.data(), kImageSize}),
             SaveStatus::CannotOpen);
    // The save must not create the missing folder on its own.
    QVERIFY(Entries(dir.path()).isEmpty());
}

void TestFiles::saveOverSomethingNotAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a named pipe (like a device)") << "fifo";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a dangling link") << "link";
}

void TestFiles::saveOverSomethingNotAFile() {
    // A save renames its new file over the target: that must never replace a device, a pipe or
    // a folder with a plain file (as root, "-o /dev/null" would otherwise replace /dev/null), nor
    // follow a dangling link to create a file wherever it points.
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("target");
    if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("target"));
    } else {
        // The file pointed at is never made, so the link dangles from the start.
        QVERIFY(QFile::link(dir.filePath("pointed-at"), path));
    }
    const Bytes image = SignedImage(25);
    QCOMPARE(SaveImageFile(path, ConstImage{image.data(), kImageSize}), SaveStatus::CannotOpen);
    QCOMPARE(SaveTextFile(path, "0\t1\tCranking\n"), SaveStatus::CannotOpen);
    const QFileInfo after(path);
    // exists() follows a link while isSymLink() does not, so the first case means a link that
    // still dangles. The second means something that is there but is no regular file.
    QVERIFY(kind == "link" ? after.isSymLink() && !after.exists()
                           : after.exists() && !after.isFile());
    // Had a save followed the link, "pointed-at" would be listed here as well.
    QCOMPARE(Entries(dir.path()), QStringList{"target"});
}

void TestFiles::saveFailingWrite_data() {
    QTest::addColumn<bool>("labels"); // else an image
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("image over an old file") << false << true;
    QTest::newRow("new image") << false << false;
    QTest::newRow("label file over an old one") << true << true;
    QTest::newRow("new label file") << true << false;
}

void TestFiles::saveFailingWrite() {
    QFETCH(bool, labels);
    QFETCH(bool, oldFile);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("saved");
    const Bytes old = labels ? RandomBytes(300, 30) : SignedImage(31);
    if (oldFile) {
        // The old file is written before the limit is set, since an old image is itself far larger
        // than 4096 bytes.
        QVERIFY(WriteFile(path, old));
    }
    const Bytes image = SignedImage(32);
    // Twice the limit: the part that fits is written before the write fails.
    const std::string text(2 * 4096, 'x');

    SaveStatus status = SaveStatus::Saved;
    {
        // The limit ends with this block, before the results are read back. Were it not in force,
        // the save would succeed and prove nothing, so active() is checked first.
        const FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        status = labels ? SaveTextFile(path, text)
                        : SaveImageFile(path, ConstImage{image.data(), kImageSize});
    }
    QCOMPARE(status, SaveStatus::WriteFailed);
    if (oldFile) {
        QVERIFY2(ReadFile(path) == old, "the old file keeps its bytes");
        // The listing also catches a partly written temporary file that a failed save forgot to
        // remove.
        QCOMPARE(Entries(dir.path()), QStringList{"saved"});
    } else {
        QVERIFY2(Entries(dir.path()).isEmpty(), "no file, whole or partial, is left");
    }
}

void TestFiles::readTextFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<TextReadStatus>("status");
    QTest::newRow("small file") << "file" << 300 << TextReadStatus::Read;
    QTest::newRow("empty file") << "file" << 0 << TextReadStatus::Read;
    QTest::newRow("at the limit") << "file" << 1000 << TextReadStatus::Read;
    QTest::newRow("over the limit") << "file" << 1001 << TextReadStatus::TooLarge;
    QTest::newRow("missing") << "missing" << 0 << TextReadStatus::CannotOpen;
    QTest::newRow("folder") << "folder" << 0 << TextReadStatus::CannotOpen;
    QTest::newRow("named pipe, no writer") << "fifo" << 0 << TextReadStatus::CannotOpen;
    QTest::newRow("endless device") << "/dev/zero" << 0 << TextReadStatus::CannotOpen;
}

void TestFiles::readTextFile() {
    QFETCH(QString, kind);
    QFETCH(int, size);
    QFETCH(TextReadStatus, status);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The kind "missing" matches none of the branches below, so nothing is made at this path.
    QString path = dir.filePath("labels.txt");
    const Bytes bytes = RandomBytes(static_cast<std::size_t>(size), 41);
    if (kind == "file") {
        QVERIFY(WriteFile(path, bytes));
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("labels.txt"));
    } else if (kind == "fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind.startsWith('/')) {
        path = kind;
    }
    // The limit is inclusive: 1000 bytes are read, 1001 are too large.
    const TextRead got = ReadTextFile(path, 1000);
    QCOMPARE(got.status, status);
    if (status == TextReadStatus::Read) {
        // The content is random, not text, so equality shows that the bytes arrive without
        // decoding or line-end conversion.
        QVERIFY(Bytes(got.content.begin(), got.content.end()) == bytes);
    }
}

// A label file swapped for a named pipe while it is read: the file is looked at after it was
// opened, and the opening never waits, so a read gives the file or a refusal, never a hang.
void TestFiles::pipeSwappedInNeverBlocks() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The names are encoded once and kept here because the thread uses their raw pointers; they
    // must outlive it.
    const QByteArray path = QFile::encodeName(dir.filePath("labels.txt"));
    const QByteArray other = QFile::encodeName(dir.filePath("pipe"));
    QVERIFY(WriteFile(dir.filePath("labels.txt"), Bytes(100, 'x')));
    QCOMPARE(mkfifo(other.constData(), 0600), 0);

    std::atomic<bool> done = false;
    // From here to the join no QVERIFY or QCOMPARE may be used: a failing one returns from the
    // function, and destroying a thread not yet joined ends the program. Results are counted
    // instead and checked afterwards.
    std::thread swapper([&] {
        while (!done) {
            // Both names exist at every moment: one is the file, the other the pipe.
            ::renameat2(AT_FDCWD, path.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE);
        }
    });
    int read = 0;
    int refused = 0;
    int wrong = 0;
    {
        const HangGuard guard(30);
        // Goes on until both outcomes were seen 20,000 times, or 400,000 reads were made in all.
        // With 20,000 files read and 5,000 refusals it continues; the cap ends it if one outcome
        // hardly occurs.
        while ((read < 20000 || refused < 20000) && read + refused < 400000) {
            const TextRead got = ReadTextFile(QFile::decodeName(path), 1000);
            if (got.status == TextReadStatus::Read) {
                wrong += got.content == std::string(100, 'x') ? 0 : 1;
                ++read;
            } else {
                // CannotOpen is the one refusal expected here. TooLarge would be wrong, as the
                // file holds 100 bytes against a limit of 1000.
                wrong += got.status == TextReadStatus::CannotOpen ? 0 : 1;
                ++refused;
            }
        }
    }
    // Must come before the join, which would otherwise wait for a loop that does not end.
    done = true;
    swapper.join();
    QCOMPARE(wrong, 0);
    // If just one outcome was seen, the swap never met a read and the test showed nothing.
    QVERIFY2(read > 0 && refused > 0, "the names were swapped while they were read");
}

void TestFiles::saveTextFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("labels.txt");
    QCOMPARE(SaveTextFile(path, "old\n"), SaveStatus::Saved);
    // The second save must replace the first, not add to it: the file holds the new line alone.
    QCOMPARE(SaveTextFile(path, "0\t1\tCranking\n"), SaveStatus::Saved);
    const Bytes got = ReadFile(path);
    QCOMPARE(std::string(got.begin(), got.end()), std::string("0\t1\tCranking\n"));
    QCOMPARE(SaveTextFile(dir.filePath("missing/labels.txt"), "x"), SaveStatus::CannotOpen);
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    QCOMPARE(SaveTextFile(dir.filePath("folder"), "x"), SaveStatus::CannotOpen);
    // Neither refused save leaves a trace: no "missing" folder, and no temporary file beside the
    // two entries.
    QCOMPARE(Entries(dir.path()), (QStringList{"folder", "labels.txt"}));
}

// Runs the tests without creating an application object, so the code they call must not need one.
QTEST_APPLESS_MAIN(TestFiles)
#include "test_files.moc"
