// Tests of the module link: settings file, port list, port preparation, response wait, and the
// program, read and verify dialogues played against the scripted module.
#include "BitwiseChecksum.h"
#include "ModuleLink.h"
#include "RecordingView.h"
#include "ScriptedModule.h"
#include "SystemLimits.h"
#include "TestFiles.h"
#include "UserText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <sys/stat.h>

using namespace oktu;
using namespace oktu::test;
using Step = ScriptedModule::Step;
using Fault = ScriptedModule::Fault;

namespace {

// The link counts pages as an unsigned constant. The int copy lets the tests use it in Qt lists,
// loop bounds and test columns without sign conversions at each use.
constexpr int kPages = static_cast<int>(kPageCount);
constexpr std::uint8_t kUntouched = 0xA5; // what the read-back buffer holds before a read

using oktu::Q;

// The using-declaration above is needed here. Without it the overloads in this namespace would
// hide oktu::Q during name lookup, and the call in the loop could not find the one for a single
// string.
QStringList Q(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines) {
        list << Q(line);
    }
    return list;
}

// Conversion to QList lets QCOMPARE take a recorded vector against a list built with <<, and
// report the first index at which the two differ.
QList<int> Q(const std::vector<int>& values) {
    return QList<int>(values.begin(), values.end());
}

// The colour is compared as its name, so a failed check prints a word instead of a bare number.
QString Colour(const RecordingView& view) {
    return ColourName(view.Colour());
}

// A command that did not run for want of a port returns an empty optional, which becomes -1 here.
// Otherwise the enumerator's number is returned, ready to compare with a test column or a
// static_cast of the expected enumerator.
template <typename E> int Outcome(std::optional<E> outcome) {
    return outcome ? static_cast<int>(*outcome) : -1;
}

// The expected log line for a connection. The rate text is passed in whole because its spelling
// differs from rate to rate, for instance "56000Bauds" but "115200 Bauds".
QString Connected(const QString& port, const QString& rateText) {
    return Q(text::kConnectedTo) + port + Q(text::kConnectedAt) + rateText;
}
QString Disconnected(const QString& port) {
    return Q(text::kDisconnectedTo) + port;
}

QStringList Repeat(const QString& entry, int times) {
    QStringList list;
    for (int i = 0; i < times; ++i) {
        list << entry;
    }
    return list;
}

// Both ends are included when the step reaches them: Range(256, 768, 256) gives 256, 512, 768. The
// list is empty when to lies below from, which is what a transfer of zero units would need.
QList<int> Range(int from, int to, int step = 1) {
    QList<int> list;
    for (int v = from; v <= to; v += step) {
        list << v;
    }
    return list;
}

// Made once: building a pattern image is slow in a sanitised Debug build.
const std::vector<std::uint8_t>& Pattern(unsigned seed) {
    // A function-local static is built at the first call and kept until the program ends, so the
    // returned reference stays valid. All three images are built together, whichever seed is asked
    // for first.
    static const std::array<std::vector<std::uint8_t>, 3> images = {
        PatternImage(1), PatternImage(2), PatternImage(3)};
    // Seeds run from 1 to 3. Seed 0 wraps to the largest unsigned value, and at() throws for it as
    // it does for 4, instead of reading outside the array.
    return images.at(seed - 1);
}

// A pattern image whose checksum's low byte, stored at 0xFFFFF, is 00: the two bytes before
// the checksum are chosen for it, and the checksum is taken by the bitwise rule.
std::vector<std::uint8_t> ChecksumEndingInZero() {
    // This is a copy, because the shared pattern must stay as it is for the other tests.
    std::vector<std::uint8_t> image = Pattern(2);
    const std::size_t last = kChecksumOffset - 2; // 0xFFFFC and 0xFFFFD are free to choose
    // The checksum over everything before the two free bytes is taken once and carried into each
    // trial below. A trial then covers two bytes instead of nearly the whole image, which keeps up
    // to 65536 trials affordable.
    const std::uint16_t before = BitwiseChecksum(image.data(), last);
    // The counter is wider than 16 bits on purpose: a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop could not end by its condition.
    for (unsigned pair = 0; pair <= 0xFFFF; ++pair) {
        const std::uint8_t two[2] = {static_cast<std::uint8_t>(pair >> 8),
                                     static_cast<std::uint8_t>(pair)};
        const std::uint16_t c = BitwiseChecksum(two, 2, before);
        // The low byte must be 00 and the high byte must not be, so that the two stored bytes
        // differ. A checksum of 0x3700 is taken, while 0x0000 and 0x3712 are passed over.
        if ((c & 0xFF) == 0 && (c >> 8) != 0) {
            image[last] = two[0];
            image[last + 1] = two[1];
            // The high byte goes first: 0x3700 is stored as 37 at kChecksumOffset and 00 after it.
            // Had no pair fitted, the image would be returned unchanged, so the caller checks for
            // the 00 itself.
            image[kChecksumOffset] = static_cast<std::uint8_t>(c >> 8);
            image[kChecksumOffset + 1] = 0;
            break;
        }
    }
    return image;
}

const QStringList kPulse = {"RtsOn", "RtsOff"};
// How a command ends when the line is still there: one more RTS pulse, then the port is closed.
// Tests compare it with the last three module operations.
const QStringList kClosing = {"RtsOn", "RtsOff", "Close"};

// The link against the scripted module; the third port entry "COM3" and "115200" selected.
struct Rig {
    // The link gets the selection through a lambda that reads the member at the time of the call,
    // so a test can change rig.selection between two commands. The lambda holds this, so a Rig
    // must stay where it was built and not be copied or moved.
    explicit Rig(const QString& settingsPath = {})
        : link(
              module, view, [this] { return selection; }, settingsPath.toStdString()) {}

    // The pointer is taken anew at each call, so a test may assign another image between commands.
    // The vector must hold at least kImageSize bytes, since its own size is not consulted.
    ConstImage Source() const { return ConstImage(image.data(), kImageSize); }
    Image ReadBack() { return Image(readBack.data(), kImageSize); }
    // The copy does not check the room at the destination, so the content must be no longer than
    // the module's flash. The tests pass full images.
    void LoadFlash(const std::vector<std::uint8_t>& content) {
        std::ranges::copy(content, module.Flash().begin());
    }
    // Runs the whole command and not just the dialogue: port preparation, RTS pulses, transfer and
    // closing of the port are all part of what is recorded.
    std::optional<ProgramOutcome> Program() { return RunProgram(link, Source()); }
    std::optional<ReadOutcome> Read() { return RunRead(link, ReadBack(), block); }
    // Verify reads the flash into the same read-back buffer that Read uses and compares it with
    // the image, so what an earlier read left there matters to a test of a failed verify.
    std::optional<VerifyOutcome> Verify() { return RunVerify(link, Source(), ReadBack(), block); }
    QStringList Ops() const { return Q(module.Ops()); }
    QStringList Log() const { return Q(view.log); }
    // The operations are counted from the end, so a test can check how a command closes without
    // listing what came before. n must not exceed the number of recorded operations.
    QStringList LastOps(qsizetype n) const { return Ops().mid(Ops().size() - n); }
    int Count(const QString& op) const { return static_cast<int>(Ops().count(op)); }

    // Members are built in the order of declaration, and this order is needed: the module and the
    // view take a pointer to the journal, and the link takes the module and the view. One shared
    // journal also puts port operations and view calls in a single sequence, so that their order
    // against each other can be checked.
    Journal journal;
    ScriptedModule module{&journal};
    RecordingView view{&journal};
    PortSelection selection{2, "COM3", 3};
    ModuleLink link;
    std::vector<std::uint8_t> image = Pattern(1);
    // Filled with a known byte so that a test can tell which part a read has stored and which part
    // it left alone.
    std::vector<std::uint8_t> readBack = std::vector<std::uint8_t>(kImageSize, kUntouched);
    std::vector<std::uint8_t> block = std::vector<std::uint8_t>(kBlockSize);
};

} // namespace

// Qt Test calls the private slots in the order of declaration. A slot whose name ends in _data
// fills a table, and the slot of the same name without the ending runs once for each row. QVERIFY
// and QCOMPARE return from the function they stand in when they fail, so the rest of that row is
// skipped. A new test must be declared here to be run.
class TestLink : public QObject {
    Q_OBJECT

  private slots:
    // ---- Settings file and port list ----
    void settingsFileRead_data();
    void settingsFileRead();
    void settingsFileWrite();
    void settingsFileWriteName_data();
    void settingsFileWriteName();
    void settingsFileWriteFailureKeepsTheOldFile();
    void settingsFileNotRegular_data();
    void settingsFileNotRegular();
    void portList_data();
    void portList();

    // ---- Port preparation, RTS pulse, response wait ----
    void rateChoice_data();
    void rateChoice();
    void preparationOrder();
    void portChangeWhileOpen();
    void settingsStoredBeforeOpening();
    void rtsPulseOpensClosedPort();
    void rtsUnavailable();
    void noPortSelected_data();
    void noPortSelected();
    void initFileUnwritable_data();
    void initFileUnwritable();
    void waitForModule_data();
    void waitForModule();

    // ---- Programming ----
    void programSuccess();
    void programFailure_data();
    void programFailure();
    void checksumFailure_data();
    void checksumFailure();
    void abortWhileProgramming_data();
    void abortWhileProgramming();
    void abortWhileCheckingHasNoEffect();
    void transferNotifications_data();
    void transferNotifications();

    // ---- Read and verify ----
    void readSuccess();
    void readFailure_data();
    void readFailure();
    void verify_data();
    void verify();
    void verifySilentModuleAfterEarlierRead();
    void unexpectedDataEndsTheRead_data();
    void unexpectedDataEndsTheRead();

    // ---- Commands ended by a serial error ----
    void lineGoneClosesThePort_data();
    void lineGoneClosesThePort();
};

// Each row holds two expectations for one file content: port and baud for the reader that knows
// just the two index characters, namedPort and namedBaud for the one that also uses the name on
// the second line.
void TestLink::settingsFileRead_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("port"); // -1: nothing usable, the start-up selections stand
    QTest::addColumn<int>("baud");
    // What a reader of the second line chooses among kListedPorts; -1 as above.
    QTest::addColumn<int>("namedPort");
    QTest::addColumn<int>("namedBaud");
    QTest::addColumn<QString>("storedName");

    // The two characters alone: both readers choose the same.
    const auto indexes = [](const char* name, bool exists, const QByteArray& content, bool readOnly,
                            int port, int baud) {
        // The values must follow the order and the types of the addColumn calls. Port and rate are
        // entered twice, and the stored name is empty, since these contents have no second line
        // that could change the choice.
        QTest::newRow(name) << exists << content << readOnly << port << baud << port << baud
                            << QString();
    };
    indexes("no file", false, QByteArray(), false, -1, -1);
    indexes("third port, 115200", true, "23", false, 2, 3);
    indexes("first port, 38400", true, "00", false, 0, 0);
    indexes("read-only file", true, "21", true, 2, 1);
    indexes("empty", true, "", false, -1, -1);
    indexes("one character", true, "2", false, -1, -1);
    // Only the first two characters count, whatever follows them.
    indexes("two-digit port index, misread", true, "113", false, 1, 1);
    indexes("line end", true, "12\n", false, 1, 2);
    indexes("CR LF", true, "23\r\n", false, 2, 3);
    // The second character is the line end, not a digit, so there is no rate and the whole choice
    // is dropped instead of being half used.
    indexes("one digit and a line end", true, "2\n", false, -1, -1);
    indexes("not a digit", true, "x9", false, -1, -1);
    // The minus sign is the first character and no digit, so the pair is refused; it is not taken
    // as the sign of a port number.
    indexes("minus sign", true, "-3", false, -1, -1);
    indexes("both beyond the lists", true, "99", false, -1, -1);
    // The test reads with three ports, so 0 to 2 are valid and 3 is the first index refused. The
    // next row does the same for the rates, whose indexes end at 3.
    indexes("port one past the list", true, "33", false, -1, -1);
    indexes("rate one past the list", true, "24", false, -1, -1);

    // A second line: a listed port of that name wins, the rate still comes from the second
    // character; older readers still see only the two characters.
    const auto named = [](const char* name, const QByteArray& content, int port, int baud,
                          int namedPort, int namedBaud, const QString& storedName) {
        QTest::newRow(name) << true << content << false << port << baud << namedPort << namedBaud
                            << storedName;
    };
    // The two characters choose port 2, but ttyUSB0 now stands at index 1 of the list, so the
    // reader of the name chooses 1. Both take rate 3 from the second character.
    named("name of a port moved up", "23\nttyUSB0\n", 2, 3, 1, 3, "ttyUSB0");
    named("name without a line end", "01\nttyUSB1", 0, 1, 2, 1, "ttyUSB1");
    named("name after CR LF", "13\r\nttyUSB1\r\n", 1, 3, 2, 3, "ttyUSB1");
    named("name of a path", "13\n/tmp/sim-port\n", 1, 3, 0, 3, "/tmp/sim-port");
    // The name makes up for a port index that is of no use: the reader of the two characters
    // refuses 9, while the name still finds port 1 with rate 3.
    named("name, index beyond the list", "93\nttyUSB0\n", -1, -1, 1, 3, "ttyUSB0");
    // With the port found by name, a bad rate character does not drop the choice. It gives index
    // 3, the 115200 that also stands in when nothing is selected in the rate list.
    named("name, rate not a digit", "1x\nttyUSB1\n", -1, -1, 2, 3, "ttyUSB1");
    named("two-digit index misread, name", "112\nttyUSB1\n", 1, 1, 2, 1, "ttyUSB1");
    // A name that is not in the list falls back to the two characters, here port 1 and rate 3, but
    // is still reported as the stored name. The next row shows that names are matched with regard
    // to case.
    named("unknown name", "13\nttyACM0\n", 1, 3, 1, 3, "ttyACM0");
    named("name in another case", "13\nTTYUSB0\n", 1, 3, 1, 3, "TTYUSB0");
    // Neither way leads to a port: the name is not listed, and the two characters are an x and a
    // line end.
    named("unknown name, bad indexes", "x\nttyACM0\n", -1, -1, -1, -1, "ttyACM0");
    // Garbage on the second line is ignored; the two characters still count.
    named("empty second line", "13\n\nttyUSB0\n", 1, 3, 1, 3, "");
    named("name with a tab", "13\ntty\tUSB0\n", 1, 3, 1, 3, "");
    named("name with an escape", "13\nttyUSB0\x1b[2J\n", 1, 3, 1, 3, "");
    // The length is given because a literal alone would end at its NUL. The 12 bytes are two
    // digits, a line end, seven letters of the name, the NUL and the last line end.
    named("name with a NUL", QByteArray("13\nttyUSB0\0\n", 12), 1, 3, 1, 3, "");
    named("name with DEL", "13\nttyUSB0\x7f\n", 1, 3, 1, 3, "");
    named("very long name", "13\n" + QByteArray(int(kMaxStoredPortName) + 1, 'a') + "\n", 1, 3, 1,
          3, "");
    named("huge file", "13\n" + QByteArray(1 << 20, 'a'), 1, 3, 1, 3, "");
    // A name cut by the reading limit is not a name, even though its start looks like one.
    named("long first line cuts the name", "13" + QByteArray(4090, ' ') + "\nttyUSB0xxxxxxxx\n", 1,
          3, 1, 3, "");
    // The upper boundary from the valid side: a name of exactly kMaxStoredPortName characters is
    // kept, while one character more, in the row "very long name", is dropped.
    named("longest name", "13\n" + QByteArray(int(kMaxStoredPortName), 'a') + "\n", 1, 3, 1, 3,
          QString(int(kMaxStoredPortName), 'a'));
}

// Each row writes the file, reads it by both ways and compares each with its own expectation. At
// the end the file must still hold the bytes it started with.
void TestLink::settingsFileRead() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(bool, readOnly);
    QFETCH(int, port);
    QFETCH(int, baud);
    QFETCH(int, namedPort);
    QFETCH(int, namedBaud);
    QFETCH(QString, storedName);
    // Sorted as the port list shows them; the settings file's "13" names ttyUSB0.
    const std::vector<std::string> kListedPorts = {"/tmp/sim-port", "ttyUSB0", "ttyUSB1"};

    QTemporaryDir dir;
    const QString path = dir.filePath("OKTU.ini");
    if (exists) {
        QVERIFY(WriteFile(path, content));
        if (readOnly) {
            // With write permission taken away, reading must work without opening the file for
            // writing.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        }
    }
    // QVERIFY and QCOMPARE return from this lambda alone and not from the test. That is why the
    // test asks currentTestFailed() after the first call and returns by itself.
    const auto check = [](const std::optional<PortChoice>& choice, int wantPort, int wantBaud) {
        if (wantPort < 0) {
            QVERIFY(!choice);
        } else {
            QVERIFY(choice);
            QCOMPARE(choice->portIndex, wantPort);
            QCOMPARE(choice->baudIndex, wantBaud);
        }
    };
    // The 3 is the number of entries in kListedPorts. This reader gets a count and no names, so it
    // can judge an index but not a name.
    check(ReadSettingsFile(path.toStdString(), 3), port, baud);
    if (QTest::currentTestFailed()) {
        return;
    }
    const std::optional<StoredSettings> stored = ReadStoredSettings(path.toStdString());
    // Stored settings are returned whenever the file exists, even an empty one. Whether its
    // content is of any use is decided later, when a port is chosen from it.
    QCOMPARE(stored.has_value(), exists);
    if (stored) {
        QCOMPARE(QString::fromStdString(stored->portName), storedName);
        // The index characters are kept raw and unjudged: "2" stays one character, and for
        // "x\nttyACM0\n" they are the x and the line end.
        QCOMPARE(QByteArray::fromStdString(stored->indexes), content.left(2));
        if (content.size() < 4096) { // a small file reads as its content parses
            QCOMPARE(*stored, ParseStoredSettings(content.toStdString()));
        }
        check(ChooseStoredPort(*stored, kListedPorts), namedPort, namedBaud);
    }
    if (exists) {
        QVERIFY(QFile::exists(path));
        QCOMPARE(FileBytes(path), content); // reading leaves the file as it was
    }
}

void TestLink::settingsFileWrite() {
    QTemporaryDir dir;
    const QString path = dir.filePath("OKTU.ini");

    QVERIFY(WriteSettingsFile(path.toStdString(), {2, 2})); // third port, 57600
    QCOMPARE(FileBytes(path), QByteArray("22"));

    // Port first, then rate; the new content replaces a longer old one whole.
    QVERIFY(WriteFile(path, "113"));
    QVERIFY(WriteSettingsFile(path.toStdString(), {1, 3}));
    QCOMPARE(FileBytes(path), QByteArray("13"));

    // A missing folder is not created for the file, and a path that is itself a folder is refused.
    // Both come back as false and not as an exception.
    QVERIFY(!WriteSettingsFile(dir.filePath("missing/OKTU.ini").toStdString(), {1, 3}));
    QVERIFY(!WriteSettingsFile(dir.path().toStdString(), {1, 3}));

    // The file keeps its permissions; a read-only one stays so, where it may be written at all
    // (by root).
    for (const mode_t mode : {mode_t{0640}, mode_t{0444}}) {
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
        // The expected result follows what the system allows this user. An ordinary user is
        // refused at mode 0444 and root is not, so the test holds for both.
        const bool writable = ::access(QFile::encodeName(path).constData(), W_OK) == 0;
        QCOMPARE(WriteSettingsFile(path.toStdString(), {0, 1}), writable);
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask removes the file type from st_mode and leaves the permission bits, which are
        // then compared with the mode set above.
        QCOMPARE(info.st_mode & 07777, mode);
    }
}

// The expected bytes tell the two layouts apart: with a usable name there are two lines, each with
// its line end, and without one just the two digits with no line end.
void TestLink::settingsFileWriteName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("device name") << "ttyUSB0" << QByteArray("21\nttyUSB0\n");
    QTest::newRow("path") << "/tmp/a b/port" << QByteArray("21\n/tmp/a b/port\n");
    QTest::newRow("no name") << "" << QByteArray("21");
    // Written as it is, this name would put a third line into the file and read back as ttyUSB0,
    // which is a different name. It is therefore left out altogether.
    QTest::newRow("line end in the name") << "ttyUSB0\n99" << QByteArray("21");
    QTest::newRow("too long") << QString(int(kMaxStoredPortName) + 1, 'a') << QByteArray("21");
}

// The name goes on a second line and reads back; a name that could not be read back as one is
// not written, and the two indexes stand alone as before.
void TestLink::settingsFileWriteName() {
    QFETCH(QString, name);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("OKTU.ini");
    // The old file has a name of its own, so the rows without a usable name also show that nothing
    // of the old second line survives.
    QVERIFY(WriteFile(path, "00\nold-port\n"));
    QVERIFY(WriteSettingsFile(path.toStdString(), {2, 1}, name.toStdString()));
    QCOMPARE(FileBytes(path), expected);
    const std::optional<StoredSettings> stored = ReadStoredSettings(path.toStdString());
    QVERIFY(stored);
    // More than the two digits in the expected bytes means that the name was written, and then it
    // must read back unchanged. Otherwise the stored name must be empty.
    QCOMPARE(QString::fromStdString(stored->portName), expected.size() > 2 ? name : QString());
    // The reader of the two characters gets the same choice from either layout, so a file with a
    // name stays usable for it.
    QCOMPARE(ReadSettingsFile(path.toStdString(), 3), std::optional(PortChoice{2, 1}));
}

void TestLink::settingsFileWriteFailureKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("OKTU.ini");
    QVERIFY(WriteFile(path, "23"));
    {
        // The new content "10" has two bytes, one more than the limit lets through. The inner
        // braces end the limit's lifetime before the file is looked at again.
        FileSizeLimit limit(1); // the new content cannot be written whole
        QVERIFY(limit.active());
        QVERIFY(!WriteSettingsFile(path.toStdString(), {1, 0}));
    }
    QCOMPARE(FileBytes(path), QByteArray("23"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"OKTU.ini"}); // nothing left over
}

void TestLink::settingsFileNotRegular_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a valid file") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("folder") << "folder";
}

// Whatever stands at the settings path and is not a regular file must be refused for reading and
// for writing, and must still be there afterwards as it was.
void TestLink::settingsFileNotRegular() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("OKTU.ini");
    const QString target = dir.filePath("elsewhere.txt");
    // The content would be a valid choice, port 1 and rate 2. A reader that followed the link
    // would therefore return something, and the test would notice.
    QVERIFY(WriteFile(target, "12"));
    if (kind == "link") {
        QVERIFY(QFile::link(target, path));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(dir.filePath("nothing"), path));
    } else if (kind == "fifo") {
        // Nothing opens the other end of the pipe, so a plain blocking open would wait for good.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else {
        QVERIFY(QDir(dir.path()).mkdir("OKTU.ini"));
    }
    HangGuard guard(10); // a pipe must be refused, not waited on
    QVERIFY(!ReadSettingsFile(path.toStdString(), 3));
    QVERIFY(!WriteSettingsFile(path.toStdString(), {0, 0}));
    QCOMPARE(FileBytes(target), QByteArray("12")); // a link's target is never written
    // The links must still be links afterwards: a writer that replaced the path with a new regular
    // file would leave the target alone and still fail here.
    QCOMPARE(QFileInfo(path).isSymLink(), kind == "link" || kind == "dangling");
    // Writing through the dangling link would create its target, so the target must still be
    // missing.
    QVERIFY(!QFileInfo::exists(dir.filePath("nothing")));
}

void TestLink::portList_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");

    // The names are listed downwards from COM12, so the expected order cannot come about without
    // sorting.
    QStringList twelve;
    for (int n = 12; n >= 1; --n) {
        twelve << QString("COM%1").arg(n);
    }
    // The order is that of text and not of numbers, so COM10 to COM12 come before COM2. Ten names
    // are shown; the two left over, COM8 and COM9, leave blank entries, so the list keeps the
    // length of twelve.
    QTest::newRow("twelve ports") << twelve
                                  << QStringList{"COM1", "COM10", "COM11", "COM12", "COM2", "COM3",
                                                 "COM4", "COM5",  "COM6",  "COM7",  "",     ""};
    // Dropping the first two leaves COM10 down to COM1. Ten names fill the list exactly, so none
    // is lost and no entry is blank.
    QTest::newRow("ten ports") << twelve.mid(2)
                               << QStringList{"COM1", "COM10", "COM2", "COM3", "COM4",
                                              "COM5", "COM6",  "COM7", "COM8", "COM9"};
    // Case is ignored for the order alone; each name keeps the spelling it came with.
    QTest::newRow("case ignored") << QStringList{"com3", "COM1", "Com2"}
                                  << QStringList{"COM1", "Com2", "com3"};
    QTest::newRow("no port") << QStringList{} << QStringList{};
}

void TestLink::portList() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    std::vector<std::string> system;
    for (const QString& name : names) {
        system.push_back(name.toStdString());
    }
    QCOMPARE(Q(PortListEntries(system)), expected);
}

// The rate texts are spelled out here because they are part of the log line, and the space before
// "Bauds" is present in some and absent in others.
void TestLink::rateChoice_data() {
    QTest::addColumn<int>("baudIndex"); // -1: nothing selected in the baud list
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("rateText");

    QTest::newRow("38400") << 0 << 38400 << "38400 Bauds";
    QTest::newRow("56000") << 1 << 56000 << "56000Bauds";
    QTest::newRow("57600") << 2 << 57600 << "57600Bauds";
    QTest::newRow("115200") << 3 << 115200 << "115200 Bauds";
    QTest::newRow("none selected") << -1 << 115200 << "115200 Bauds";
}

void TestLink::rateChoice() {
    QFETCH(int, baudIndex);
    QFETCH(int, rate);
    QFETCH(QString, rateText);

    Rig rig;
    // An index below 0 stands for an empty optional, which must lead to 115200 and not to a
    // refusal: a missing rate is no obstacle, unlike a missing port.
    rig.selection.baudIndex = baudIndex < 0 ? std::nullopt : std::optional(baudIndex);
    QVERIFY(rig.link.OpenModulePort());
    QCOMPARE(rig.module.Rate(), rate);
    QCOMPARE(rig.Log(), QStringList{Connected("COM3", rateText)});
}

// Fixes the full sequence of one preparation. Name and rate are set before the port opens, the
// purge comes before the RTS pulse, and the pulse holds RTS on for 500 with a pause of 100 on
// either side.
void TestLink::preparationOrder() {
    QTemporaryDir dir;
    Rig rig(dir.filePath("OKTU.ini"));
    rig.selection = {2, "COM3", 1};

    QVERIFY(rig.link.OpenModulePort());
    QCOMPARE(
        Q(rig.journal.entries),
        (QStringList{"SetName COM3", "SetRate 56000", "Log " + Connected("COM3", "56000Bauds"),
                     "Open", "Purge", "Pause 100", "RtsOn", "Pause 500", "RtsOff", "Pause 100"}));
    QCOMPARE(FileBytes(dir.filePath("OKTU.ini")), QByteArray("21"));
    QVERIFY(rig.module.IsOpen());
    QVERIFY(rig.view.messages.empty());
}

// A second preparation with another port, while the first port is still open, must close that port
// before opening the new one.
void TestLink::portChangeWhileOpen() {
    QTemporaryDir dir;
    Rig rig(dir.filePath("OKTU.ini"));
    QVERIFY(rig.link.OpenModulePort());
    // The first preparation is wiped from the journal, so the comparison below covers the change
    // of port alone.
    rig.journal.entries.clear();

    // The new name is set before the old port closes, so the disconnect line names it.
    rig.selection = {3, "COM4", 2};
    QVERIFY(rig.link.OpenModulePort());
    QCOMPARE(Q(rig.journal.entries),
             (QStringList{"SetName COM4", "SetRate 57600", "Close", "Log " + Disconnected("COM4"),
                          "Log " + Connected("COM4", "57600Bauds"), "Open", "Purge", "Pause 100",
                          "RtsOn", "Pause 500", "RtsOff", "Pause 100"}));
    QCOMPARE(FileBytes(dir.filePath("OKTU.ini")), QByteArray("32"));
}

void TestLink::settingsStoredBeforeOpening() {
    QTemporaryDir dir;
    Rig rig(dir.filePath("OKTU.ini"));
    rig.selection = {2, "COM3", 1};
    // The scripted module refuses to open. The error must reach the caller, while what was done
    // before the opening, storing the choice and writing the connect line, stays done.
    rig.module.FailOpen();

    QVERIFY_THROWS_EXCEPTION(SerialError, rig.link.OpenModulePort());
    QCOMPARE(FileBytes(dir.filePath("OKTU.ini")), QByteArray("21"));
    // The connect line comes before the device is opened, so also for a failed opening.
    QCOMPARE(rig.Log(), QStringList{Connected("COM3", "56000Bauds")});
    QVERIFY(!rig.module.IsOpen());

    // A selection that names its device keeps the name on a second line.
    rig.selection.rememberedName = "COM3";
    // The module still refuses to open, which does not matter here: the file is written before
    // that, now with the remembered name. An unset remembered name left the file above at the two
    // digits, although the selection held "COM3" as its port.
    QVERIFY_THROWS_EXCEPTION(SerialError, rig.link.OpenModulePort());
    QCOMPARE(FileBytes(dir.filePath("OKTU.ini")), QByteArray("21\nCOM3\n"));
}

// The pulse alone does not look at the selection: it sets no name and no rate, so the port opens
// as COM1, the name the scripted module starts with, and not as COM3. There is no purge either,
// unlike in a full preparation.
void TestLink::rtsPulseOpensClosedPort() {
    Rig rig;
    rig.link.PulseRts();
    QCOMPARE(Q(rig.journal.entries),
             (QStringList{"Log " + Connected("COM1", "115200 Bauds"), "Open", "Pause 100", "RtsOn",
                          "Pause 500", "RtsOff", "Pause 100"}));
    QVERIFY(rig.module.IsOpen());

    // The second pulse finds the port open and makes just the pauses and the RTS changes, with no
    // new connect line.
    rig.journal.entries.clear();
    rig.link.PulseRts();
    QCOMPARE(Q(rig.journal.entries),
             (QStringList{"Pause 100", "RtsOn", "Pause 500", "RtsOff", "Pause 100"}));
}

// A missing RTS line does not stop the preparation, which still returns true. Each pulse switches
// RTS on and off, yet each of the two preparations adds a single line, hence the count of 2.
void TestLink::rtsUnavailable() {
    Rig rig;
    rig.module.SetRtsUnavailable();
    QVERIFY(rig.link.OpenModulePort());
    QVERIFY(rig.link.OpenModulePort());
    QCOMPARE(rig.Log().count(Q(text::kRtsUnavailable) + "COM3"), 2);
}

// Every command must refuse in the same way. Index 11 is one of the blank entries that a list of
// twelve ports ends with, so an index alone does not prove that a port is chosen.
void TestLink::noPortSelected_data() {
    QTest::addColumn<int>("command"); // 0 preparation, 1 program, 2 read, 3 verify
    QTest::addColumn<int>("portIndex");

    QTest::newRow("preparation, empty list") << 0 << -1;
    QTest::newRow("preparation, blank entry") << 0 << 11;
    QTest::newRow("program") << 1 << -1;
    QTest::newRow("read") << 2 << -1;
    QTest::newRow("verify") << 3 << -1;
}

void TestLink::noPortSelected() {
    QFETCH(int, command);
    QFETCH(int, portIndex);

    QTemporaryDir dir;
    Rig rig(dir.filePath("OKTU.ini"));
    rig.selection = {portIndex < 0 ? std::nullopt : std::optional(portIndex), "", 3};
    // Starts as true so that a command number without a case in the switch fails the test instead
    // of passing as a refusal.
    bool ran = true;
    switch (command) {
    case 0:
        ran = rig.link.OpenModulePort();
        break;
    case 1:
        ran = rig.Program().has_value();
        break;
    case 2:
        ran = rig.Read().has_value();
        break;
    case 3:
        ran = rig.Verify().has_value();
        break;
    }
    QVERIFY(!ran);
    QCOMPARE(Q(rig.view.messages), QStringList{Q(text::kNoPortSelected)});
    // The refusal comes before any side effect: no operation on the port, no log line, and no
    // settings file.
    QCOMPARE(rig.Ops(), QStringList{});
    QVERIFY(rig.view.log.empty());
    QVERIFY(!QFile::exists(dir.filePath("OKTU.ini")));
}

void TestLink::initFileUnwritable_data() {
    QTest::addColumn<QString>("name"); // inside a fresh temporary directory; "" = the directory
    QTest::newRow("directory missing") << "missing/OKTU.ini";
    QTest::newRow("path is a directory") << "";
}

void TestLink::initFileUnwritable() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    Rig rig(name.isEmpty() ? dir.path() : dir.filePath(name));

    // A settings file that cannot be written costs a message but not the command: the preparation
    // still returns true.
    QVERIFY(rig.link.OpenModulePort());
    QCOMPARE(Q(rig.view.messages), QStringList{Q(text::kInitFileError)});
    // The choice is not stored, but the port is prepared all the same.
    QCOMPARE(rig.Ops(), (QStringList{"SetName COM3", "SetRate 115200", "Open", "Purge"} + kPulse));
}

void TestLink::waitForModule_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<bool>("answered");
    QTest::newRow("answer arrives") << 0 << true;
    QTest::newRow("no answer") << 1 << false;
    QTest::newRow("bytes already waiting") << 2 << true;
}

void TestLink::waitForModule() {
    QFETCH(int, situation);
    QFETCH(bool, answered);

    Rig rig;
    rig.module.Open();
    // Talks to the module directly, past the link, so that the request that brings an answer is
    // already out when the wait begins.
    rig.module.Write("UP");
    if (situation == 1) {
        rig.module.SetSilent();
    } else if (situation == 2) {
        std::array<std::uint8_t, 1> first{};
        QCOMPARE(rig.module.Read(first), std::size_t{1}); // "CK" of "ACK" stays waiting
    }
    rig.journal.entries.clear();

    QCOMPARE(rig.link.WaitForModule(500), answered);
    // The wait reaches the module once, with the time given and without being split or repeated,
    // even when bytes are already there.
    QCOMPARE(Q(rig.module.Waits()), QList<int>{500});
    if (answered) {
        // A successful wait leaves no trace in the view. Without an answer the wait itself reports
        // the failure, in the order listed below, so its callers do not have to.
        QCOMPARE(Q(rig.journal.entries), QStringList{});
    } else {
        QCOMPARE(Q(rig.journal.entries),
                 (QStringList{"Log " + Q(text::kNoRespondLog), "Colour Failure",
                              "Caption " + Q(text::kNoRespondLog),
                              "Message " + Q(text::kNoRespondMessage), "Events"}));
    }
}

// Plays the full dialogue without a fault and checks what the module, the log, the progress box
// and the pauses have recorded.
void TestLink::programSuccess() {
    Rig rig;
    QCOMPARE(Outcome(rig.Program()), static_cast<int>(ProgramOutcome::Success));

    QVERIFY(std::ranges::equal(rig.module.Flash(), rig.image));
    // Every page byte by a write of its own, in image order, and nothing after the last page.
    QCOMPARE(rig.module.WriteCalls(), 2 + kImageSize);
    std::vector<std::uint8_t> sent = {'U', 'P'};
    sent.insert(sent.end(), rig.image.begin(), rig.image.end());
    QVERIFY(rig.module.Sent() == sent);

    QStringList pages;
    for (int p = 0; p < kPages; ++p) {
        pages << QString("Page %1").arg(p);
    }
    // The first pulse goes to the chosen port, before the port preparation.
    const QStringList prefix = {"SetName COM3", "SetRate 115200", "Open",    "RtsOn",  "RtsOff",
                                "SetName COM3", "SetRate 115200", "Close",   "Open",   "Purge",
                                "RtsOn",        "RtsOff",         "Write U", "Write P"};
    QCOMPARE(rig.Ops(), prefix + pages + kClosing);

    // One wait for each answer, in the order of the dialogue: 500 for ACK and for ERASE, 1000 for
    // each of 16 erase steps, 5000 for PROG and for each page, 2000 for each of 16 check steps.
    // The list ends there, so reading the checksum adds no wait of its own.
    QList<int> waits = {500, 500};
    waits << QList<int>(16, 1000) << 5000 << QList<int>(kPages, 5000) << QList<int>(16, 2000);
    QCOMPARE(Q(rig.module.Waits()), waits);

    // A caption step every 16 pages, the first before page 0, naming page p + 16.
    QStringList steps;
    QStringList captions = {Q(text::kErasingCaption)};
    for (int p = 0; p < kPages; ++p) {
        if (p % 16 == 0) {
            // The caption names the end of the coming group of 16: page 0 brings "16", page 16
            // brings "32", and the last group, from page 4080, brings "4096".
            const QString caption = Q(text::kProgrammingPage) + QString::number(p + 16);
            steps << "Caption " + caption;
            captions << caption;
        }
        steps << QString("Page %1").arg(p);
    }
    captions << Q(text::kCheckingInProgress) << Q(text::kProgrammingSuccessful);
    QStringList journal = Q(rig.journal.entries);
    // Keeps just the pages and the page captions, so their order against each other can be
    // compared. The literal must match the start of text::kProgrammingPage; if it does not, the
    // captions are filtered out and the comparison fails.
    journal.removeIf([](const QString& e) {
        return !e.startsWith("Page ") && !e.startsWith("Caption Programming page");
    });
    QCOMPARE(journal, steps);
    QCOMPARE(Q(rig.view.captions), captions);

    QList<int> positions = Range(1, 16);
    // After the 16 erase steps the bar returns to 0, then shows the offset of each page, 0 to 4095
    // * 256 = 1048320, returns to 0 again, counts the 16 check steps and ends at 0.
    positions << 0 << Range(0, (kPages - 1) * 256, 256) << 0 << Range(1, 16) << 0;
    QCOMPARE(Q(rig.view.barPositions), positions);
    QCOMPARE(Q(rig.view.barRanges), (QList<int>{15, 1048575, 16}));

    // Three connection lines come before the dialogue because the first pulse opens the port and
    // the preparation then closes it and opens it again.
    QCOMPARE(rig.Log(), (QStringList{Connected("COM3", "115200 Bauds"), Disconnected("COM3"),
                                     Connected("COM3", "115200 Bauds"), Q(text::kErasingInProgress),
                                     Q(text::kErasingDone), Q(text::kProgrammingFlash),
                                     Q(text::kCheckingInProgress), Q(text::kProgrammingSuccessful),
                                     Disconnected("COM3")}));
    QCOMPARE(Colour(rig.view), QString("Success"));
    QVERIFY(std::ranges::count(rig.view.colours, ProgressColour::Failure) == 0);
    QVERIFY(rig.view.messages.empty());
    // The first three are the opening pulse, the next three the pulse of the preparation, and the
    // last three the closing pulse. The 10 and the 100 between them belong to the dialogue.
    QCOMPARE(Q(rig.view.pauses),
             (QList<int>{100, 500, 100, 100, 500, 100, 10, 100, 100, 500, 100}));
    // Events are handled 4096 / 16 + 16 = 272 times and not once per page, so a request to abort
    // can wait for several pages.
    QCOMPARE(rig.view.eventsProcessed, kPages / 16 + 16);
}

void TestLink::programFailure_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("lastLine"); // the last status-log line of the dialogue
    QTest::addColumn<int>("pages");        // pages the module received
    QTest::addColumn<int>("lastBar");      // -1: the bar never moved

    using K = Step::Kind;
    const auto wrong = static_cast<int>(Fault::Wrong);
    const auto missing = static_cast<int>(Fault::Silent);
    const auto cut = static_cast<int>(Fault::Short);
    const QString noRespond = Q(text::kNoRespondMessage);
    const QString noRespondLog = Q(text::kNoRespondLog);
    // The last two columns say how far the dialogue came: the pages that reached the module, and
    // the bar's last position, from which one can see whether a step moves the bar before or after
    // it waits for and judges the answer.
    const auto row = [](const char* name, K kind, int index, int fault, const QString& message,
                        const QString& lastLine, int pages, int lastBar) {
        QTest::newRow(name) << static_cast<int>(kind) << index << fault << message << lastLine
                            << pages << lastBar;
    };
    const QString notReady = Q(text::kModulNotReady);
    const QString eraseImpossible = Q(text::kErasingNotPossible);
    const QString eraseAborted = Q(text::kErasingAborted);
    const QString progImpossible = Q(text::kProgrammationNotPossible);
    const QString checkImpossible = Q(text::kCheckingImpossible);
    const QString programming = Q(text::kProgrammingFlash);
    const int lastPage = kPages - 1;

    // A wrong answer has words of its own for each step of the dialogue, while a missing answer
    // gives the same message and log line at all of them. A shortened ACK counts as wrong.
    row("ACK wrong", K::Ack, 0, wrong, notReady, notReady, 0, -1);
    row("ACK cut short", K::Ack, 0, cut, notReady, notReady, 0, -1);
    row("ACK missing", K::Ack, 0, missing, noRespond, noRespondLog, 0, -1);
    row("ERASE wrong", K::Erase, 0, wrong, eraseImpossible, eraseImpossible, 0, -1);
    row("ERASE missing", K::Erase, 0, missing, noRespond, noRespondLog, 0, -1);
    // An erase step moves the bar after its answer is accepted. The first one failing leaves the
    // bar unmoved, and the sixteenth failing leaves it at 15.
    row("erase step 1 wrong", K::EraseStep, 1, wrong, eraseAborted, eraseAborted, 0, -1);
    row("erase step 16 wrong", K::EraseStep, 16, wrong, eraseAborted, eraseAborted, 0, 15);
    row("erase step 16 missing", K::EraseStep, 16, missing, noRespond, noRespondLog, 0, 15);
    // The bar has been set back to 0 by the time PROG is judged, so it no longer shows the 16 of
    // the erase steps.
    row("PROG wrong", K::Prog, 0, wrong, progImpossible, progImpossible, 0, 0);
    row("PROG missing", K::Prog, 0, missing, noRespond, noRespondLog, 0, 0);
    // A page that fails shows its message but adds no status-log line.
    row("page 0 wrong", K::Page, 0, wrong, Q(text::kWritingFailed), programming, 1, 0);
    row("page 0 missing", K::Page, 0, missing, noRespond, noRespondLog, 1, 0);
    // The refused page counts as received, since the module has to take it before it can answer,
    // hence kPages. The bar shows that page's own offset, 4095 * 256 = 1048320.
    row("last page wrong", K::Page, lastPage, wrong, Q(text::kWritingFailed), programming, kPages,
        lastPage * 256);
    // The check step moves the bar before it judges the answer.
    row("check step 1 wrong", K::Check, 1, wrong, checkImpossible, checkImpossible, kPages, 1);
    // With no answer the check step does not get as far as moving the bar, which stays at 0 for
    // step 1 and, two rows further on, at 15 for step 16.
    row("check step 1 missing", K::Check, 1, missing, noRespond, noRespondLog, kPages, 0);
    row("check step 16 wrong", K::Check, 16, wrong, checkImpossible, checkImpossible, kPages, 16);
    row("check step 16 missing", K::Check, 16, missing, noRespond, noRespondLog, kPages, 15);
}

// Each row makes one answer fail and checks that the command says so once, stops sending, and
// still closes the port in the usual way.
void TestLink::programFailure() {
    QFETCH(int, kind);
    QFETCH(int, index);
    QFETCH(int, fault);
    QFETCH(QString, message);
    QFETCH(QString, lastLine);
    QFETCH(int, pages);
    QFETCH(int, lastBar);

    Rig rig;
    // What an earlier programming left in the progress box.
    rig.view.SetCaption(std::string(text::kProgrammingSuccessful));
    rig.module.FailAt({static_cast<Step::Kind>(kind), index}, static_cast<Fault>(fault));
    QCOMPARE(Outcome(rig.Program()), static_cast<int>(ProgramOutcome::Failed));

    QCOMPARE(Q(rig.view.messages), QStringList{message});
    // The box shows this failure's words on its failure colour, never the earlier success.
    QCOMPARE(Q(rig.view.Caption()),
             message == Q(text::kNoRespondMessage) ? Q(text::kNoRespondLog) : message);
    const QStringList log = rig.Log();
    // Once the module has taken the request, its flash is no longer what it was: the log says so.
    if (static_cast<Step::Kind>(kind) == Step::Kind::Ack) {
        // Without a proper ACK nothing has been erased, so the flash is not called incomplete and
        // the failure's own line stands directly before the disconnect line.
        QCOMPARE(log.mid(log.size() - 2), (QStringList{lastLine, Disconnected("COM3")}));
    } else {
        QCOMPARE(log.mid(log.size() - 3),
                 (QStringList{lastLine, Q(text::kFlashIncomplete), Disconnected("COM3")}));
    }
    QCOMPARE(Colour(rig.view), QString("Failure"));
    QCOMPARE(static_cast<int>(rig.module.PagesReceived()), pages);
    QCOMPARE(rig.view.barPositions.empty() ? -1 : rig.view.BarPosition(), lastBar);
    // Nothing more is sent; the command still makes its closing pulse and closes the port.
    QCOMPARE(rig.Count("Write U") + rig.Count("Write P"), 2);
    QCOMPARE(rig.LastOps(3), kClosing);
}

// Two kinds of failure are kept apart: two bytes that differ from the image's give
// ChecksumMismatch, while fewer than two bytes give Failed, because nothing could be compared.
void TestLink::checksumFailure_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("outcome");
    const auto mismatch = static_cast<int>(ProgramOutcome::ChecksumMismatch);
    const auto failed = static_cast<int>(ProgramOutcome::Failed);
    QTest::newRow("bytes swapped") << 0 << mismatch;
    QTest::newRow("bytes wrong") << 1 << mismatch;
    QTest::newRow("flash byte corrupt") << 2 << mismatch;
    QTest::newRow("image holds a stale checksum") << 3 << mismatch;
    QTest::newRow("only one byte") << 4 << failed;
    QTest::newRow("no byte") << 5 << failed;
    // A missing second byte must not count as 00, the byte the image holds there.
    QTest::newRow("only the first byte, the image's second is 00") << 6 << failed;
}

void TestLink::checksumFailure() {
    QFETCH(int, situation);
    QFETCH(int, outcome);

    Rig rig;
    // With two equal bytes a swapped checksum would look like the right one, and the first row
    // would prove nothing.
    QVERIFY(rig.image[kChecksumOffset] != rig.image[kChecksumOffset + 1]); // a swap shows
    switch (situation) {
    case 0:
        rig.module.SwapChecksum();
        break;
    case 1:
        rig.module.FailAt(Step::Checksum(), Fault::Wrong);
        break;
    case 2:
        // The corrupted byte lies in page 0x123, or 291. That page is still answered as good, and
        // the dialogue reads nothing back, so the checksum is the one place where the fault can
        // show.
        rig.module.CorruptByte(0x12345);
        break;
    case 3: // the module's checksum is right, but the image's own bytes are what count
        rig.image[kChecksumOffset + 1] ^= 0x01;
        break;
    case 4:
        rig.module.FailAt(Step::Checksum(), Fault::Short);
        break;
    case 5:
        rig.module.FailAt(Step::Checksum(), Fault::Silent);
        break;
    case 6:
        rig.image = ChecksumEndingInZero();
        QCOMPARE(rig.image[kChecksumOffset + 1], std::uint8_t{0x00});
        // The first byte arrives and matches the image. If the missing second byte were taken as 0
        // it would match as well, and an incomplete answer would pass as success.
        rig.module.FailAt(Step::Checksum(), Fault::Short);
        break;
    }
    QCOMPARE(Outcome(rig.Program()), outcome);

    QCOMPARE(Q(rig.view.Caption()), Q(text::kProgrammingFailed));
    const QStringList log = rig.Log();
    QCOMPARE(log.mid(log.size() - 3),
             (QStringList{Q(text::kProgrammingFailed), Q(text::kFlashIncomplete),
                          Disconnected("COM3")}));
    QCOMPARE(Colour(rig.view), QString("Failure"));
    QCOMPARE(rig.view.BarPosition(), 0);
    // Unlike a failure in an earlier step, a checksum failure is told by caption, log and colour
    // alone, with no message to dismiss.
    QVERIFY(rig.view.messages.empty());
    QCOMPARE(rig.LastOps(3), kClosing);
}

// The request to abort is looked at before each group of 16 pages. Asked for at page 100, it takes
// effect at the next multiple of 16, after 112 pages, numbered 0 to 111.
void TestLink::abortWhileProgramming_data() {
    QTest::addColumn<int>("abortAtPage"); // -1: already requested when the dialogue starts
    QTest::addColumn<int>("pages");
    QTest::newRow("before the first page") << -1 << 0;
    QTest::newRow("after page 15") << 15 << 16;
    QTest::newRow("after page 100") << 100 << 112;
}

void TestLink::abortWhileProgramming() {
    QFETCH(int, abortAtPage);
    QFETCH(int, pages);

    Rig rig;
    if (abortAtPage < 0) {
        // Even a request made before the start lets the erase run through and takes effect at the
        // first page. The log therefore still ends with the line about the incomplete flash.
        rig.view.abort = true;
    } else {
        rig.module.At(Step::Page(abortAtPage), [&rig] { rig.view.abort = true; });
    }
    QCOMPARE(Outcome(rig.Program()), static_cast<int>(ProgramOutcome::Aborted));

    QCOMPARE(static_cast<int>(rig.module.PagesReceived()), pages);
    QVERIFY(rig.view.messages.empty());
    const QStringList log = rig.Log();
    QCOMPARE(
        log.mid(log.size() - 3),
        (QStringList{Q(text::kProgrammingFlash), Q(text::kFlashIncomplete), Disconnected("COM3")}));
    // An abort is the user's wish and no failure, so neither the failure colour nor a message may
    // appear, although the flash is left incomplete.
    QVERIFY(std::ranges::count(rig.view.colours, ProgressColour::Failure) == 0);
    QCOMPARE(rig.LastOps(3), kClosing);
}

void TestLink::abortWhileCheckingHasNoEffect() {
    Rig rig;
    rig.view.onProcessEvents = [&rig] {
        // The count reaches kPageCount when the last page is in, so the request falls into the
        // check phase and not into the page loop, where it would stop the command.
        if (rig.module.PagesReceived() == kPageCount) {
            rig.view.abort = true;
        }
    };
    QCOMPARE(Outcome(rig.Program()), static_cast<int>(ProgramOutcome::Success));
    // Proves that the request was really made. Without this check the test would also pass if no
    // events were handled after the last page.
    QVERIFY(rig.view.abort);
    QCOMPARE(Q(rig.view.Caption()), Q(text::kProgrammingSuccessful));
}

void TestLink::transferNotifications_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("units"); // pages or blocks told as done
    QTest::addColumn<QStringList>("transfers");
    const QString programmed = Q(text::kProgrammingFlash);
    const QString reading = Q(text::kReadingFlash);
    const QString started = "Started 1048576 / ";
    const QString lastPage = "Ended / " + programmed + " / " + Q(text::kProgrammingPage) + "4096";
    QTest::newRow("program: every page")
        << 0 << kPages << QStringList{started + programmed, lastPage};
    // A failure's caption is its own words, in the failure colour.
    QTest::newRow("program: page 100 refused")
        << 1 << 100
        << QStringList{started + programmed,
                       "Ended / " + programmed + " / " + Q(text::kWritingFailed)};
    // The caption for the next group is set before the request to abort is looked at. The box
    // therefore already says 32, although just 16 pages were written.
    QTest::newRow("program: aborted before page 16")
        << 2 << 16
        << QStringList{started + programmed,
                       "Ended / " + programmed + " / " + Q(text::kProgrammingPage) + "32"};
    // Page 100 belongs to the group that starts at 96, hence the caption 112. The end is told
    // while the error is still on its way out, before any words of failure are shown.
    QTest::newRow("program: the line goes at page 100")
        << 3 << 100
        << QStringList{started + programmed,
                       "Ended / " + programmed + " / " + Q(text::kProgrammingPage) + "112"};
    QTest::newRow("read: every block")
        << 4 << kPages << QStringList{started + reading, "Ended / " + reading + " / " + reading};
    QTest::newRow("read: block 7 short")
        << 5 << 7
        << QStringList{started + reading,
                       "Ended / " + Q(text::kIncompleteBlock) + " / " + Q(text::kIncompleteBlock)};
    QTest::newRow("verify: the compare comes after")
        << 6 << kPages << QStringList{started + reading, "Ended / " + reading + " / " + reading};
}

// The rate's notifications: the pages or blocks only, each told once it is answered, and the end
// told however the transfer ends.
void TestLink::transferNotifications() {
    QFETCH(int, situation);
    QFETCH(int, units);
    QFETCH(QStringList, transfers);
    Rig rig;
    rig.LoadFlash(rig.image);
    switch (situation) {
    case 1:
        rig.module.FailAt(Step::Page(100), Fault::Wrong);
        break;
    case 2:
        rig.module.At(Step::Page(15), [&rig] { rig.view.abort = true; });
        break;
    case 3:
        rig.module.FailAt(Step::Page(100), Fault::HangUp);
        break;
    case 5:
        rig.module.FailAt(Step::Block(7), Fault::Short);
        break;
    default:
        break;
    }
    try {
        // Situations 0 to 3 program, 4 and 5 read, and 6 verifies. A new situation must respect
        // these bounds or it will run the wrong command.
        if (situation <= 3) {
            rig.Program();
        } else if (situation <= 5) {
            rig.Read();
        } else {
            QCOMPARE(Outcome(rig.Verify()), static_cast<int>(VerifyOutcome::Equal));
        }
    } catch (const SerialError&) {
        // Just the row in which the line goes may end in an exception; in any other row a serial
        // error fails the test here.
        QCOMPARE(situation, 3);
    }
    QCOMPARE(Q(rig.view.transfers), transfers);
    QList<int> done;
    for (const std::size_t bytes : rig.view.transferred) {
        done << static_cast<int>(bytes);
    }
    // The values told are running totals and not the size of each step: 256, 512 and so on up to
    // units * 256, with no gap and no repeat. For 100 units the last one is 25600.
    QCOMPARE(done, Range(256, units * 256, 256));
}

void TestLink::readSuccess() {
    Rig rig;
    const std::vector<std::uint8_t>& flash = Pattern(2);
    rig.LoadFlash(flash);
    QCOMPARE(Outcome(rig.Read()), static_cast<int>(ReadOutcome::Complete));

    QVERIFY(rig.readBack == flash);
    // Two pulses come before the "U": the one of the preparation and a second one that belongs to
    // the read. Programming differs in making its extra pulse before the preparation.
    const QStringList prefix = {"SetName COM3", "SetRate 115200", "Open",   "Purge",  "RtsOn",
                                "RtsOff",       "RtsOn",          "RtsOff", "Write U"};
    // One "R" for each block and one more after the last, 4097 in all. The waits below number
    // 4096, so no answer is awaited for the last request.
    QCOMPARE(rig.Ops(), prefix + Repeat("Write R", kPages + 1) + kClosing);
    QCOMPARE(Q(rig.module.Waits()), QList<int>(kPages, 5000));

    QCOMPARE(Q(rig.view.captions),
             (QStringList{Q(text::kReadingFlash), Q(text::kReadingFlash), Q(text::kWaiting)}));
    QCOMPARE(rig.Log(), (QStringList{Connected("COM3", "115200 Bauds"), Q(text::kReadingFlash),
                                     Disconnected("COM3")}));
    QCOMPARE(Q(rig.view.barRanges), QList<int>{1048575});
    // The bar starts at 0 and then moves by 255 for each block, so it ends at 4095 * 255 =
    // 1044225, within the range of 1048575.
    QCOMPARE(Q(rig.view.barPositions), QList<int>{0} + Range(0, (kPages - 1) * 255, 255));
    QCOMPARE(Colour(rig.view), QString("Rest"));
    QVERIFY(rig.view.messages.empty());
    QCOMPARE(rig.view.eventsProcessed, kPages);
    QCOMPARE(Q(rig.view.pauses), (QList<int>{100, 500, 100, 100, 500, 100, 10, 100, 500, 100}));
}

void TestLink::readFailure_data() {
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message"); // "" for none
    QTest::addColumn<QString>("lastLine");
    QTest::addColumn<int>("stored"); // blocks stored in the read-back buffer
    QTest::addColumn<int>("requests");

    const QString noRespond = Q(text::kNoRespondMessage);
    const QString incomplete = Q(text::kIncompleteBlock);
    QTest::newRow("silent module") << 0 << static_cast<int>(ReadOutcome::NoAnswer) << noRespond
                                   << Q(text::kNoRespondLog) << 0 << 1;
    // Blocks 0 to 6 are stored and the eighth request is the one left without an answer. No
    // further request follows it, not even the closing one that a complete read sends.
    QTest::newRow("block 7 missing") << 1 << static_cast<int>(ReadOutcome::NoAnswer) << noRespond
                                     << Q(text::kNoRespondLog) << 7 << 8;
    QTest::newRow("block 7 short")
        << 2 << static_cast<int>(ReadOutcome::ShortBlock) << incomplete << incomplete << 7 << 8;
    // The block during which the abort is asked for is still received and stored, so here both
    // counts are 8. The abort has no message, which the test also takes to mean that the colour
    // stays at rest.
    QTest::newRow("abort at block 7")
        << 3 << static_cast<int>(ReadOutcome::Aborted) << "" << Q(text::kReadingFlash) << 8 << 8;
}

void TestLink::readFailure() {
    QFETCH(int, situation);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    QFETCH(QString, lastLine);
    QFETCH(int, stored);
    QFETCH(int, requests);

    Rig rig;
    const std::vector<std::uint8_t>& flash = Pattern(3);
    rig.LoadFlash(flash);
    switch (situation) {
    case 0:
        rig.module.SetSilent();
        break;
    case 1:
        rig.module.FailAt(Step::Block(7), Fault::Silent);
        break;
    case 2:
        rig.module.FailAt(Step::Block(7), Fault::Short);
        break;
    case 3:
        rig.module.At(Step::Block(7), [&rig] { rig.view.abort = true; });
        break;
    }
    QCOMPARE(Outcome(rig.Read()), outcome);

    QCOMPARE(Q(rig.view.messages), message.isEmpty() ? QStringList{} : QStringList{message});
    const QStringList log = rig.Log();
    QCOMPARE(log.mid(log.size() - 2), (QStringList{lastLine, Disconnected("COM3")}));
    QCOMPARE(Colour(rig.view), QString(message.isEmpty() ? "Rest" : "Failure"));
    // The blocks received whole are stored; the rest of the buffer is left as it was.
    const auto split = rig.readBack.begin() + stored * static_cast<int>(kBlockSize);
    // split marks the end of the stored blocks: for 7 blocks it stands at 7 * kBlockSize. Before
    // it the buffer must equal the flash, which holds a different pattern from the image so that
    // the two cannot be confused.
    QVERIFY(std::equal(rig.readBack.begin(), split, flash.begin()));
    QVERIFY(std::all_of(split, rig.readBack.end(), [](std::uint8_t b) { return b == kUntouched; }));
    QCOMPARE(rig.Count("Write R"), requests);
    // A read puts the box back to its waiting caption even after a failure, so what went wrong
    // stands in the message, the log and the colour.
    QCOMPARE(Q(rig.view.Caption()), Q(text::kWaiting));
    QCOMPARE(rig.LastOps(3), kClosing);
}

void TestLink::verify_data() {
    QTest::addColumn<int>("difference"); // -1: flash and image agree
    QTest::addColumn<QString>("caption");
    const QString failedAt = Q(text::kCheckingFailedAt);
    QTest::newRow("equal") << -1 << Q(text::kCheckingSuccessful);
    QTest::newRow("first byte") << 0 << failedAt + "00000";
    // Written out in full to fix the exact text, including its double space and its spelling. The
    // address always has five hexadecimal digits, so 0x100 appears as 00100.
    QTest::newRow("second block") << 0x100 << "Flash checking  failed at adresse = 0x00100";
    QTest::newRow("upper-case digits") << 0xABCDE << failedAt + "ABCDE";
    QTest::newRow("last byte") << 0xFFFFF << failedAt + "FFFFF";
}

void TestLink::verify() {
    QFETCH(int, difference);
    QFETCH(QString, caption);

    Rig rig;
    rig.LoadFlash(rig.image);
    if (difference >= 0) {
        // XOR with a value other than 0 changes the byte whatever it was, so flash and image are
        // sure to differ at this one address.
        rig.module.Flash()[static_cast<std::size_t>(difference)] ^= 0x5A;
    }
    const auto outcome = difference < 0 ? VerifyOutcome::Equal : VerifyOutcome::Different;
    QCOMPARE(Outcome(rig.Verify()), static_cast<int>(outcome));

    QCOMPARE(Q(rig.view.Caption()), caption);
    QCOMPARE(Colour(rig.view), QString(difference < 0 ? "Success" : "Failure"));
    QCOMPARE(rig.view.BarPosition(), 0);
    QVERIFY(rig.view.messages.empty());
    QStringList log = {Connected("COM3", "115200 Bauds"), Q(text::kReadindAndCheckingLog),
                       Q(text::kReadingFlash), caption, Disconnected("COM3")};
    QStringList closing = kClosing;
    if (difference >= 0) {
        // The compare closed the port; the closing pulse opens it once more.
        log << Connected("COM3", "115200 Bauds") << Disconnected("COM3");
        // After a difference the operations end with the last request, a close and an open, and
        // after those the usual pulse and close. When flash and image agree the port stays open
        // until the closing pulse.
        closing = QStringList{"Write R", "Close", "Open"} + kClosing;
    }
    QCOMPARE(rig.Log(), log);
    QCOMPARE(rig.LastOps(closing.size()), closing);
}

void TestLink::verifySilentModuleAfterEarlierRead() {
    Rig rig;
    // The buffer already equals the image, so a verify that compared it in spite of the failed
    // read would report success. NotRead is the right answer, since nothing came from the module.
    rig.readBack = rig.image; // what an earlier complete read left
    rig.module.SetSilent();
    QCOMPARE(Outcome(rig.Verify()), static_cast<int>(VerifyOutcome::NotRead));

    QCOMPARE(Q(rig.view.Caption()), Q(text::kNoRespondLog)); // the failure's words, on red
    QCOMPARE(Colour(rig.view), QString("Failure"));
    QCOMPARE(Q(rig.view.messages), QStringList{Q(text::kNoRespondMessage)});
    QCOMPARE(rig.Log(),
             (QStringList{Connected("COM3", "115200 Bauds"), Q(text::kReadindAndCheckingLog),
                          Q(text::kReadingFlash), Q(text::kNoRespondLog), Disconnected("COM3")}));
    QCOMPARE(rig.LastOps(3), kClosing);
}

void TestLink::lineGoneClosesThePort_data() {
    QTest::addColumn<int>("command"); // 1 program, 2 read, 3 verify
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("index");
    using K = Step::Kind;
    QTest::newRow("program, at page 100") << 1 << static_cast<int>(K::Page) << 100;
    // At the checksum all pages are already written, yet the command counts as cut off, and the
    // flash is reported as incomplete just as at page 100.
    QTest::newRow("program, at the checksum") << 1 << static_cast<int>(K::Checksum) << 0;
    QTest::newRow("read, at block 10") << 2 << static_cast<int>(K::Block) << 10;
    QTest::newRow("verify, at block 10") << 3 << static_cast<int>(K::Block) << 10;
}

void TestLink::unexpectedDataEndsTheRead_data() {
    QTest::addColumn<bool>("verify");
    QTest::addColumn<int>("situation");
    QTest::addColumn<int>("requests"); // "R" sent before the surplus is found
    // Each situation is played through both commands, which makes eight rows, because verify reads
    // the flash by the same dialogue and must end it in the same way.
    for (const bool verify : {false, true}) {
        const char* command = verify ? "verify" : "read";
        QTest::addRow("%s, one byte more after block 0", command) << verify << 0 << 1;
        QTest::addRow("%s, noise before block 0", command) << verify << 1 << 1;
        QTest::addRow("%s, a flooding module", command) << verify << 2 << 1;
        // Found before the last request, which nobody answers.
        QTest::addRow("%s, one byte more after the last block", command) << verify << 3 << kPages;
    }
}

// The module sends only when asked: bytes already waiting when the next request is due would
// shift every block read from there on. The read ends as a failure; nothing is compared.
void TestLink::unexpectedDataEndsTheRead() {
    QFETCH(bool, verify);
    QFETCH(int, situation);
    QFETCH(int, requests);

    Rig rig;
    rig.LoadFlash(rig.image);
    switch (situation) {
    case 0:
        rig.module.FailAt(Step::Block(0), Fault::ExtraByte);
        break;
    case 1:
        rig.module.FailAt(Step::Block(0), Fault::NoiseBefore);
        break;
    case 2:
        rig.module.SetFlood();
        break;
    case 3:
        rig.module.FailAt(Step::Block(kPages - 1), Fault::ExtraByte);
        break;
    }
    const QString unexpected = Q(text::kUnexpectedData);
    QStringList log = {Connected("COM3", "115200 Bauds")};
    if (verify) {
        // Verify does not pass on the reason why the read failed: it reports NotRead, and the
        // reason stands in its caption, log and message. A plain read returns the reason itself
        // but sets its caption back to waiting.
        QCOMPARE(Outcome(rig.Verify()), static_cast<int>(VerifyOutcome::NotRead));
        log << Q(text::kReadindAndCheckingLog);
        QCOMPARE(Q(rig.view.Caption()), unexpected); // the failure's words, on red
    } else {
        QCOMPARE(Outcome(rig.Read()), static_cast<int>(ReadOutcome::UnexpectedData));
        QCOMPARE(Q(rig.view.Caption()), Q(text::kWaiting));
    }
    log << Q(text::kReadingFlash) << unexpected << Disconnected("COM3");
    QCOMPARE(rig.Log(), log);
    QCOMPARE(Q(rig.view.messages), QStringList{unexpected});
    QCOMPARE(Colour(rig.view), QString("Failure"));
    // Every request sent before the surplus was noticed is counted. After block 0 the second "R"
    // must not go out, and after the last block the closing one must not.
    QCOMPARE(rig.Count("Write R"), requests);
    QCOMPARE(rig.LastOps(3), kClosing);
}

// A command ended by a serial error still closes the port, with its disconnect line, so that the
// next command, on a module plugged in afresh, starts from a closed port.
void TestLink::lineGoneClosesThePort() {
    QFETCH(int, command);
    QFETCH(int, kind);
    QFETCH(int, index);

    Rig rig;
    rig.LoadFlash(rig.image);
    rig.module.FailAt({static_cast<Step::Kind>(kind), index}, Fault::HangUp);
    switch (command) {
    case 1:
        // The serial error passes through the command to the caller, so the closing of the port
        // and the log lines checked below have to happen on its way out.
        QVERIFY_THROWS_EXCEPTION(SerialError, rig.Program());
        break;
    case 2:
        QVERIFY_THROWS_EXCEPTION(SerialError, rig.Read());
        break;
    case 3:
        QVERIFY_THROWS_EXCEPTION(SerialError, rig.Verify());
        break;
    }
    QVERIFY(!rig.module.IsOpen());
    // Just "Close" is expected here and not the full kClosing, since operations on a line that is
    // gone need not include a closing pulse.
    QCOMPARE(rig.LastOps(1), QStringList{"Close"});
    // Ended as every failure is: the failure colour and the error in the log; a programming
    // cut off adds that the flash must be programmed again.
    const QStringList log = rig.Log();
    QStringList tail{"Cannot read from COM3: the line is gone"};
    if (command == 1) {
        tail << Q(text::kFlashIncomplete);
    }
    tail << Disconnected("COM3");
    // Comparing as many lines as tail holds fixes their order: first the error, then for
    // programming the line about the flash, and last the disconnect line.
    QCOMPARE(log.mid(log.size() - tail.size()), tail);
    QCOMPARE(Colour(rig.view), QString("Failure"));

    rig.module.PlugIn();
    // Another image than the one used before the line went, so pages left in the flash by the
    // first command cannot make the second one look successful.
    rig.image = Pattern(2);
    QCOMPARE(Outcome(rig.Program()), static_cast<int>(ProgramOutcome::Success));
    QVERIFY(std::ranges::equal(rig.module.Flash(), rig.image));
    QCOMPARE(rig.LastOps(3), kClosing);
}

// Provides main() with a core application and no GUI, so the tests need no display. The .moc file
// must be included after the class because Q_OBJECT stands in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLink)
#include "test_link.moc"
