// Tests of set files: every form a line may take, each refusal with its line, the file written
// back as it reads, paths relative to the set's folder.
#include "SetFile.h"
#include "UserText.h"

#include <QtTest>

using namespace oktu::sound;
using oktu::Q;

Q_DECLARE_METATYPE(oktu::sound::SoundSet)

namespace {

// A set with a file for each of the slots, at the lines given (0 for none).
SoundSet Set(std::initializer_list<std::tuple<std::size_t, std::string, int>> pieces) {
    SoundSet set;
    for (const auto& [slot, path, line] : pieces) {
        set.pieces[slot] = SetPiece{path, line};
    }
    return set;
}

// Tracks 1 to 18 as "N.wav" on lines 1 to 18.
std::string EighteenTracks() {
    std::string content;
    for (int t = 1; t <= 18; ++t) {
        content += std::to_string(t) + " " + std::to_string(t) + ".wav\n";
    }
    return content;
}

} // namespace

class TestSetFile : public QObject {
    Q_OBJECT

  private slots:
    void readsEveryForm_data();
    void readsEveryForm();
    void readsAWholeSet();
    void refusals_data();
    void refusals();
    void writesWhatItReads();
    void refusesUnwritablePaths_data();
    void refusesUnwritablePaths();
    void slotNames();
    void pathsRelativeToTheSet();
};

void TestSetFile::readsEveryForm_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<SoundSet>("expected");
    QTest::newRow("one line") << "2 idle.wav\n" << Set({{1, "idle.wav", 1}});
    QTest::newRow("no line end at the end") << "2 idle.wav" << Set({{1, "idle.wav", 1}});
    QTest::newRow("CRLF lines") << "2 idle.wav\r\n3 b.wav\r\n"
                                << Set({{1, "idle.wav", 1}, {2, "b.wav", 2}});
    QTest::newRow("blanks, tabs, comments")
        << "# engine\n\n  \t\n\t2\t  my idle.wav  \n   # 3 not.wav\n17 x#y.wav\n"
        << Set({{1, "my idle.wav", 4}, {16, "x#y.wav", 6}});
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF"
                                          "5 a.wav\n"
                                       << Set({{4, "a.wav", 1}});
    QTest::newRow("gun names in any case, leading zero")
        << "GUN shot.wav\n02 a.wav\n"
        << Set({{kGunSlot, "shot.wav", 1}, {1, "a.wav", 2}});
    QTest::newRow("gun in parts, absolute path")
        << "shoot /s/shoot.flac\nbreech ../b.ogg\n4 a.wav\n"
        << Set({{kShootSlot, "/s/shoot.flac", 1}, {kBreechSlot, "../b.ogg", 2}, {3, "a.wav", 3}});
}

void TestSetFile::readsEveryForm() {
    QFETCH(QString, content);
    QFETCH(SoundSet, expected);
    const SetFileRead read = ReadSetFile(content.toStdString());
    QVERIFY2(!read.refusal, read.refusal ? read.refusal->reason.c_str() : "");
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        QCOMPARE(read.set.pieces[slot].has_value(), expected.pieces[slot].has_value());
        if (expected.pieces[slot]) {
            QCOMPARE(Q(read.set.pieces[slot]->path), Q(expected.pieces[slot]->path));
            QCOMPARE(read.set.pieces[slot]->line, expected.pieces[slot]->line);
        }
    }
}

void TestSetFile::readsAWholeSet() {
    const SetFileRead read = ReadSetFile(EighteenTracks() + "shoot s.wav\nbreech b.wav\n");
    QVERIFY(!read.refusal);
    for (std::size_t slot = 0; slot < kGunSlot; ++slot) {
        QCOMPARE(Q(read.set.pieces[slot]->path), QString::number(slot + 1) + ".wav");
    }
    QVERIFY(!read.set.pieces[kGunSlot]);
    QCOMPARE(read.set.pieces[kBreechSlot]->line, 20);
}

void TestSetFile::refusals_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const auto unknown = [](const char* key) {
        return Q(std::string(text::kUnknownTrack)).replace("%1", key);
    };
    QTest::newRow("track 19") << "2 a.wav\n19 b.wav\n" << 2 << unknown("19");
    QTest::newRow("track 0") << "0 b.wav\n" << 1 << unknown("0");
    QTest::newRow("a name") << "# x\nidle a.wav\n" << 2 << unknown("idle");
    QTest::newRow("minus sign") << "-2 a.wav\n" << 1 << unknown("-2");
    QTest::newRow("no path") << "2 a.wav\n3\n" << 2 << Q(std::string(text::kNoPath));
    QTest::newRow("only blanks after the track") << "3 \t \r\n"
                                                 << 1 << Q(std::string(text::kNoPath));
    QTest::newRow("a zero byte in the path")
        << QString::fromLatin1("2 a.wav\0.txt\n", 13) << 1 << Q(std::string(text::kZeroByte));
    QTest::newRow("a track twice") << "2 a.wav\n\n2 b.wav\n"
                                   << 3 << "2 is given twice (first on line 1)";
    QTest::newRow("gun twice, other case") << "gun a.wav\n3 c.wav\nGun b.wav\n"
                                           << 3 << "gun is given twice (first on line 1)";
    QTest::newRow("gun then shoot")
        << "gun a.wav\nshoot b.wav\n"
        << 2
        << "shoot and gun (line 1) exclude each other: the gun track is one file (gun) or two "
           "(shoot and breech)";
    QTest::newRow("breech then gun")
        << "2 x.wav\nbreech b.wav\ngun a.wav\n"
        << 3
        << "gun and breech (line 2) exclude each other: the gun track is one file (gun) or two "
           "(shoot and breech)";
    QTest::newRow("no running track") << "1 a.wav\n18 b.wav\ngun c.wav\n"
                                      << 0 << Q(std::string(text::kNoRunningTrack));
    QTest::newRow("empty file") << "" << 0 << Q(std::string(text::kNoRunningTrack));
    QTest::newRow("comments only") << "# 2 a.wav\n" << 0 << Q(std::string(text::kNoRunningTrack));
}

void TestSetFile::refusals() {
    QFETCH(QString, content);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const SetFileRead read = ReadSetFile(content.toStdString());
    QVERIFY(read.refusal);
    QCOMPARE(read.refusal->line, line);
    QCOMPARE(Q(read.refusal->reason), reason);
    // A refused file gives no half set.
    QCOMPARE(read.set, SoundSet{});
    const QString message = Q(SetRefusalMessage("set.txt", *read.refusal));
    QCOMPARE(message, line == 0 ? "set.txt: " + reason
                                : "set.txt: line " + QString::number(line) + ": " + reason);
}

void TestSetFile::writesWhatItReads() {
    const SoundSet set = Set({{0, "crank\r1.wav", 0},
                              {1, "run/idle 1.wav", 0},
                              {16, "/abs/top.flac", 0},
                              {17, "stop.wav", 0},
                              {kShootSlot, "gun#1.wav", 0},
                              {kBreechSlot, "back.wav", 0}});
    const SetFileWrite written = WriteSetFile(set);
    QVERIFY(written.refusal.empty());
    QVERIFY(written.content.starts_with(text::kSetFileHeader));
    QVERIFY(written.content.ends_with("1 crank\r1.wav\n2 run/idle 1.wav\n17 /abs/top.flac\n"
                                      "18 stop.wav\nshoot gun#1.wav\nbreech back.wav\n"));
    const SetFileRead read = ReadSetFile(written.content);
    QVERIFY(!read.refusal);
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        QCOMPARE(read.set.pieces[slot].has_value(), set.pieces[slot].has_value());
        if (set.pieces[slot]) {
            QCOMPARE(Q(read.set.pieces[slot]->path), Q(set.pieces[slot]->path));
        }
    }
}

void TestSetFile::refusesUnwritablePaths_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("line break") << "a\nb.wav";
    QTest::newRow("carriage return at the end") << "ab.wav\r";
    QTest::newRow("blank at the start") << " a.wav";
    QTest::newRow("blank at the end") << "a.wav\t";
    QTest::newRow("empty") << "";
}

void TestSetFile::refusesUnwritablePaths() {
    QFETCH(QString, path);
    const SetFileWrite written = WriteSetFile(Set({{1, "ok.wav", 0}, {4, path.toStdString(), 0}}));
    QVERIFY(written.content.empty());
    QVERIFY2(written.refusal.starts_with("track 5: the path '"), written.refusal.c_str());
}

void TestSetFile::slotNames() {
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        QCOMPARE(SlotOfKey(SlotKey(slot)), std::optional<std::size_t>(slot));
    }
    QCOMPARE(Q(SlotWords(0)), QString("track 1"));
    QCOMPARE(Q(SlotWords(kGunSlot)), QString("the gun track"));
    QCOMPARE(Q(SlotWords(kShootSlot)), QString("the gun shoot"));
    QCOMPARE(Q(SlotWords(kBreechSlot)), QString("the breech back"));
    QVERIFY(!SlotOfKey(""));
    QVERIFY(!SlotOfKey("1000000000000"));
    QVERIFY(!SlotOfKey("2.0"));
}

void TestSetFile::pathsRelativeToTheSet() {
    QCOMPARE(Q(SetPathFor("/snd/set", "/snd/set/run/a.wav")), QString("run/a.wav"));
    QCOMPARE(Q(SetPathFor("/snd/set/", "/snd/set/./a.wav")), QString("a.wav"));
    // Outside the set's folder the path stays whole, so the set still finds it when moved.
    QCOMPARE(Q(SetPathFor("/snd/set", "/other/a.wav")), QString("/other/a.wav"));
    QCOMPARE(Q(ResolveSetPath("/snd/set", "run/a.wav").string()), QString("/snd/set/run/a.wav"));
    QCOMPARE(Q(ResolveSetPath("/snd/set", "/abs/a.wav").string()), QString("/abs/a.wav"));
}

QTEST_GUILESS_MAIN(TestSetFile)
#include "test_set_file.moc"
