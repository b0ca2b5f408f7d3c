// Tests of set files: every form a line may take, each refusal with its line, the file written
// back as it reads, paths relative to the set's folder; range lines that make running tracks from
// one recording.
#include "FillText.h"
#include "SetFile.h"
#include "UserText.h"

#include <QtTest>

using namespace oktu::sound;
using oktu::Q;

// Checks how set files are read, refused and written back, mostly through data tables: a _data
// method fills the rows that the method of the same name fetches, so a new case is usually one new
// row. The helpers build the expected sets in memory, where slots count from 0 while the tracks in
// a file count from 1. Refusals are compared by line and exact text, written files by their
// content and by reading them again. The rows for range lines go into the same refusals table as
// the rest. The metatype declaration is what lets a whole set stand in a table column.
Q_DECLARE_METATYPE(oktu::sound::SoundSet)
Q_DECLARE_METATYPE(oktu::sound::SpeedRange)

namespace {

// A set with a file for each of the slots, at the lines given (0 for none).
SoundSet Set(std::initializer_list<std::tuple<std::size_t, std::string, int>> pieces) {
    SoundSet set;
    for (const auto& [slot, path, line] : pieces) {
        // Nothing is checked here: a slot given twice keeps its last path, and a set may hold gun
        // and shoot together, which the test of conflicts relies on.
        set.pieces[slot] = SetPiece{path, line};
    }
    return set;
}

// Running tracks a to b from path at speeds from to to, length seconds, on line `line`.
SpeedRange Range(int a, int b, double from = 1.0, double to = 2.0, double seconds = 1.0) {
    // Tracks count from 1 and slots from 0, so Range(2, 17) covers slots 1 to 16, both ends
    // included. The values go in unchecked, so a test can also build a range that must be refused,
    // such as one with speeds from 3 to 2.
    return SpeedRange{static_cast<std::size_t>(a - 1), static_cast<std::size_t>(b - 1), from, to,
                      seconds};
}

// The set is taken and returned by value so that calls can be nested, one for each range of the
// expected set.
SoundSet WithRange(SoundSet set, const SpeedRange& range, const std::string& path, int line) {
    const auto refusal = PutSpeedRange(set, range, SetPiece{path, line});
    if (refusal) {
        // A refused range would leave the expected set without it and the row would then test
        // something else, so the program stops. QVERIFY cannot do this here, as it returns without
        // a value on failure.
        qFatal("the fixture's range is refused: %s", refusal->reason.c_str());
    }
    return set;
}

// The set without the lines its pieces came from: what a set file written back must keep.
SoundSet WithoutLines(SoundSet set) {
    // A written file starts with a header and drops the comments of the file it was read from, so
    // the same piece stands on another line afterwards. Paths and ranges are left as they are.
    for (auto& piece : set.pieces) {
        if (piece) {
            piece->line = 0;
        }
    }
    return set;
}

// Fills the program's own message pattern, so rows built with it follow a change of wording. Rows
// that spell out the sentence pin the wording itself.
QString Text(std::string_view pattern, std::initializer_list<std::string> args) {
    return Q(oktu::FillText(pattern, args));
}

// Declared ahead because refusals_data calls it long before its body. The body stands in a second
// unnamed namespace, which within one source file is the same namespace as this one.
void AddRangeRefusals();

// Tracks 1 to 18 as "N.wav" on lines 1 to 18.
std::string EighteenTracks() {
    std::string content;
    for (int t = 1; t <= 18; ++t) {
        content += std::to_string(t) + " " + std::to_string(t) + ".wav\n";
    }
    return content;
}

} // namespace

// Qt Test runs the private slots as tests, except that a _data slot only runs ahead of its
// namesake to fill the table. The class has no fields, so no test depends on another having run
// before it.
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
    void readsRangeLines_data();
    void readsRangeLines();
    void writesRangesBack();
    void refusesUnwritableRanges_data();
    void refusesUnwritableRanges();
    void speedsRiseInEqualSteps();
    void conflictsOfPiecesOnNoLine_data();
    void conflictsOfPiecesOnNoLine();
};

void TestSetFile::readsEveryForm_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<SoundSet>("expected");
    QTest::newRow("one line") << "2 idle.wav\n" << Set({{1, "idle.wav", 1}});
    QTest::newRow("no line end at the end") << "2 idle.wav" << Set({{1, "idle.wav", 1}});
    // The carriage return belongs to the line end and must not stay at the end of the path.
    QTest::newRow("CRLF lines") << "2 idle.wav\r\n3 b.wav\r\n"
                                << Set({{1, "idle.wav", 1}, {2, "b.wav", 2}});
    QTest::newRow("blanks, tabs, comments")
        << "# engine\n\n  \t\n\t2\t  my idle.wav  \n   # 3 not.wav\n17 x#y.wav\n"
        << Set({{1, "my idle.wav", 4}, {16, "x#y.wav", 6}});
    // The literal is split after \xBF because a hex escape takes in all the hex digits that follow
    // it: joined, the 5 of the track would become part of the escape.
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF"
                                          "5 a.wav\n"
                                       << Set({{4, "a.wav", 1}});
    QTest::newRow("gun names in any case, leading zero")
        << "GUN shot.wav\n02 a.wav\n"
        << Set({{kGunSlot, "shot.wav", 1}, {1, "a.wav", 2}});
    // Reading keeps a path as it is written, relative or absolute. The gun's lines may also come
    // before the tracks.
    QTest::newRow("gun in parts, absolute path")
        << "shoot /s/shoot.flac\nbreech ../b.ogg\n4 a.wav\n"
        << Set({{kShootSlot, "/s/shoot.flac", 1}, {kBreechSlot, "../b.ogg", 2}, {3, "a.wav", 3}});
}

void TestSetFile::readsEveryForm() {
    QFETCH(QString, content);
    QFETCH(SoundSet, expected);
    const SetFileRead read = ReadSetFile(content.toStdString());
    // The message may be evaluated even when the check passes, so the reason is read only if there
    // is a refusal.
    QVERIFY2(!read.refusal, read.refusal ? read.refusal->reason.c_str() : "");
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        // Comes before the comparisons of path and line because a failed QCOMPARE leaves the
        // method, so below it a piece that is expected is also there to be dereferenced.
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
    // The length is given because a conversion from a plain C string would end at the zero byte: 7
    // characters before it, the byte itself, 4 of .txt and the line break make 13.
    QTest::newRow("a zero byte in the path")
        << QString::fromLatin1("2 a.wav\0.txt\n", 13) << 1 << Q(std::string(text::kZeroByte));
    // The later line is the one refused and the earlier one is named in the reason. The empty line
    // between them counts, hence 3.
    QTest::newRow("a track twice") << "2 a.wav\n\n2 b.wav\n"
                                   << 3 << "2 is given twice (first on line 1)";
    // The reason names the slot by its lower-case key, not as the line spells it.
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
    // Tracks 1 and 18 are not running tracks and a gun does not count as one either: a set needs
    // at least one of tracks 2 to 17.
    QTest::newRow("no running track") << "1 a.wav\n18 b.wav\ngun c.wav\n"
                                      << 0 << Q(std::string(text::kNoRunningTrack));
    QTest::newRow("empty file") << "" << 0 << Q(std::string(text::kNoRunningTrack));
    QTest::newRow("comments only") << "# 2 a.wav\n" << 0 << Q(std::string(text::kNoRunningTrack));
    AddRangeRefusals();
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
    // The carriage return inside the first path is allowed, since only one at the end of a line
    // would be read as part of the line end. refusesUnwritablePaths has that other case.
    const SoundSet set = Set({{0, "crank\r1.wav", 0},
                              {1, "run/idle 1.wav", 0},
                              {16, "/abs/top.flac", 0},
                              {17, "stop.wav", 0},
                              {kShootSlot, "gun#1.wav", 0},
                              {kBreechSlot, "back.wav", 0}});
    const SetFileWrite written = WriteSetFile(set);
    QVERIFY(written.refusal.empty());
    QVERIFY(written.content.starts_with(text::kSetFileHeader));
    // Lines come in the order of the slots: tracks by number, then shoot and breech.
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

// These paths would not come back as they were: a line break splits the line, a carriage return or
// blank at an end is stripped in reading, and an empty path reads as none.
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
    // Slot 4 is track 5 in the message. One bad path refuses the whole set, so no content comes
    // out although track 2 could be written.
    const SetFileWrite written = WriteSetFile(Set({{1, "ok.wav", 0}, {4, path.toStdString(), 0}}));
    QVERIFY(written.content.empty());
    QVERIFY2(written.refusal.starts_with("track 5: the path '"), written.refusal.c_str());
}

void TestSetFile::slotNames() {
    for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
        // The two functions must undo each other for each slot, or a written file would put a
        // sound on another track when read.
        QCOMPARE(SlotOfKey(SlotKey(slot)), std::optional<std::size_t>(slot));
    }
    QCOMPARE(Q(SlotWords(0)), QString("track 1"));
    QCOMPARE(Q(SlotWords(kGunSlot)), QString("the gun track"));
    QCOMPARE(Q(SlotWords(kShootSlot)), QString("the gun shoot"));
    QCOMPARE(Q(SlotWords(kBreechSlot)), QString("the breech back"));
    QVERIFY(!SlotOfKey(""));
    // This number does not fit in 32 bits and must give no slot instead of wrapping round to one.
    QVERIFY(!SlotOfKey("1000000000000"));
    // The whole key has to be a number: reading only its leading digits would take this for track
    // 2.
    QVERIFY(!SlotOfKey("2.0"));
}

void TestSetFile::pathsRelativeToTheSet() {
    QCOMPARE(Q(SetPathFor("/snd/set", "/snd/set/run/a.wav")), QString("run/a.wav"));
    // A slash at the end of the folder and a "./" inside the path make no difference to the
    // result.
    QCOMPARE(Q(SetPathFor("/snd/set/", "/snd/set/./a.wav")), QString("a.wav"));
    // Outside the set's folder the path stays whole, so the set still finds it when moved.
    QCOMPARE(Q(SetPathFor("/snd/set", "/other/a.wav")), QString("/other/a.wav"));
    QCOMPARE(Q(ResolveSetPath("/snd/set", "run/a.wav").string()), QString("/snd/set/run/a.wav"));
    QCOMPARE(Q(ResolveSetPath("/snd/set", "/abs/a.wav").string()), QString("/abs/a.wav"));
}

void TestSetFile::readsRangeLines_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<SoundSet>("expected");
    // The line gives neither speeds nor length, so the reader's defaults have to equal those of
    // Range above: 1.0 to 2.0 and one second.
    QTest::newRow("all running tracks, the default speeds and length")
        << "2-17 idle.wav\n"
        << WithRange({}, Range(2, 17), "idle.wav", 1);
    QTest::newRow("speeds and a length, a path with blanks")
        << "1 crank.wav\n2-9  my idle.wav \t@1.0-2.2\t1.2s \n"
        << WithRange(Set({{0, "crank.wav", 1}}), Range(2, 9, 1.0, 2.2, 1.2), "my idle.wav", 2);
    // The dash inside an exponent does not separate the speeds: 8e-1-1.3 reads as 0.8 and 1.3.
    QTest::newRow("the length before the speeds, exponents, a capital S")
        << "10-17 high.wav 1.5S @8e-1-1.3\n"
        << WithRange({}, Range(10, 17, 0.8, 1.3, 1.5), "high.wav", 1);
    QTest::newRow("two ranges from two recordings, singles around them")
        << "# engine\n1 a.wav\n2-9 idle.wav @1.0-1.5\n10-17 high.wav @0.8-1.3\n18 stop.wav\n"
        << WithRange(WithRange(Set({{0, "a.wav", 2}, {17, "stop.wav", 5}}), Range(2, 9, 1.0, 1.5),
                               "idle.wav", 3),
                     Range(10, 17, 0.8, 1.3), "high.wav", 4);
    // Equal speeds are accepted, and only falling ones are refused. The range stands before a
    // lower single track, as lines may come in any order.
    QTest::newRow("a range in the middle, equal speeds, a leading zero")
        << "5-07 x.wav @1.5-1.5 0.5s\n2 a.wav\n"
        << WithRange(Set({{1, "a.wav", 2}}), Range(5, 7, 1.5, 1.5, 0.5), "x.wav", 1);
    // A last word ending in s is not enough to make a length: "runs" stays in the path, whereas
    // "1.2.3s" among the refusals is taken for a length and refused.
    QTest::newRow("a path that ends in a word with an s")
        << "2-3 engine runs\n"
        << WithRange({}, Range(2, 3), "engine runs", 1);
}

void TestSetFile::readsRangeLines() {
    QFETCH(QString, content);
    QFETCH(SoundSet, expected);
    const SetFileRead read = ReadSetFile(content.toStdString());
    QVERIFY2(!read.refusal, read.refusal ? read.refusal->reason.c_str() : "");
    QVERIFY(read.set == expected);
}

namespace {

// The rows of the refusals' table for range lines.
void AddRangeRefusals() {
    const auto outside = [](const char* key) { return Text(text::kRangeOutside, {key}); };
    QTest::newRow("the cranking in a range") << "1-9 a.wav\n" << 1 << outside("1-9");
    QTest::newRow("the stop in a range") << "2 a.wav\n2-18 b.wav\n" << 2 << outside("2-18");
    QTest::newRow("track 0") << "0-5 a.wav\n" << 1 << outside("0-5");
    QTest::newRow("beyond the tracks") << "20-25 a.wav\n" << 1 << outside("20-25");
    QTest::newRow("backwards") << "9-2 a.wav\n" << 1 << Text(text::kRangeBackwards, {"9-2"});
    // A range needs at least two tracks, so equal ends are refused with the same reason as
    // reversed ones.
    QTest::newRow("one track") << "5-5 a.wav\n" << 1 << Text(text::kRangeBackwards, {"5-5"});
    QTest::newRow("no number after the dash") << "2-x a.wav\n"
                                              << 1 << Text(text::kBadRange, {"2-x"});
    QTest::newRow("two dashes") << "2--5 a.wav\n" << 1 << Text(text::kBadRange, {"2--5"});
    // A number this large is refused as unreadable, while 20-25 above is read and then found to
    // lie outside the running tracks.
    QTest::newRow("a huge number") << "2-1000 a.wav\n" << 1 << Text(text::kBadRange, {"2-1000"});
    QTest::newRow("a track inside an earlier range")
        << "2-9 a.wav\n5 b.wav\n"
        << 2 << Text(text::kTrackInRange, {"track 5", "the range 2-9", "1"});
    // The same clash as the row above with the lines swapped. The later line is refused again, but
    // here it is the range and the reason is another one.
    QTest::newRow("a range over an earlier track")
        << "5 b.wav\n\n2-9 a.wav\n"
        << 3 << Text(text::kOverlaps, {"the range 2-9", "track 5", "1"});
    // Both ends belong to a range, so sharing track 9 alone is an overlap.
    QTest::newRow("two ranges overlapping")
        << "2-9 a.wav\n9-12 b.wav\n"
        << 2 << Text(text::kOverlaps, {"the range 9-12", "the range 2-9", "1"});
    const auto speedsOutside = [](const char* speeds) {
        return Text(text::kSpeedsOutside, {speeds, "8"});
    };
    QTest::newRow("a speed of zero") << "2-9 a.wav @0-2\n" << 1 << speedsOutside("@0-2");
    // The first minus is a sign and not the separator: the speeds read as -1 and 2, so they are
    // outside the limits and not malformed.
    QTest::newRow("a negative speed") << "2-9 a.wav @-1-2\n" << 1 << speedsOutside("@-1-2");
    QTest::newRow("a speed above 8") << "2-9 a.wav @1-8.5\n" << 1 << speedsOutside("@1-8.5");
    QTest::newRow("speeds running down") << "2-9 a.wav @2-1\n"
                                         << 1 << Text(text::kSpeedsBackwards, {"@2-1"});
    QTest::newRow("one speed") << "2-9 a.wav @1.5\n" << 1 << Text(text::kBadSpeeds, {"@1.5"});
    QTest::newRow("speeds that are no numbers") << "2-9 a.wav @a-b\n"
                                                << 1 << Text(text::kBadSpeeds, {"@a-b"});
    // Many number parsers accept "inf", so this pins that it is refused as no number instead of as
    // a speed above the limit.
    QTest::newRow("infinite speeds") << "2-9 a.wav @1-inf\n"
                                     << 1 << Text(text::kBadSpeeds, {"@1-inf"});
    QTest::newRow("a comma for the point") << "2-9 a.wav @1,0-2\n"
                                           << 1 << Text(text::kBadSpeeds, {"@1,0-2"});
    QTest::newRow("three speeds") << "2-9 a.wav @1-2-3\n"
                                  << 1 << Text(text::kBadSpeeds, {"@1-2-3"});
    // The reason shows the length without its s, while a malformed length is shown as the whole
    // word.
    const auto lengthOutside = [](const char* seconds) {
        return Text(text::kLengthOutside, {seconds, "0.5", "6"});
    };
    QTest::newRow("a length too short") << "2-9 a.wav 0.4s\n" << 1 << lengthOutside("0.4");
    QTest::newRow("a length too long") << "2-9 a.wav @1-2 6.5s\n" << 1 << lengthOutside("6.5");
    QTest::newRow("a length that is no number") << "2-9 a.wav 1.2.3s\n"
                                                << 1 << Text(text::kBadLength, {"1.2.3s"});
    QTest::newRow("speeds twice") << "2-9 a.wav @1-2 @1-3\n"
                                  << 1 << Text(text::kSpeedsTwice, {"@1-2", "@1-3"});
    QTest::newRow("a length twice") << "2-9 a.wav 1s @1-2 2s\n"
                                    << 1 << Text(text::kLengthTwice, {"1s", "2s"});
    // Speeds and length are taken off the end of the line first. What is left here is empty, so
    // the line has no path.
    QTest::newRow("no path, only speeds") << "2-9 @1-2 1s\n" << 1 << Q(std::string(text::kNoPath));
    QTest::newRow("no path at all") << "2-9\n" << 1 << Q(std::string(text::kNoPath));
}

} // namespace

void TestSetFile::writesRangesBack() {
    const std::string content = "1 crank.wav\n# idle\n2-9 idle run.wav @1.0-1.50 1.2s\n"
                                "10-17 high.wav\n18 stop.wav\ngun gun.wav\n";
    const SetFileRead read = ReadSetFile(content);
    QVERIFY(!read.refusal);
    const SetFileWrite written = WriteSetFile(read.set);
    QVERIFY2(written.refusal.empty(), written.refusal.c_str());
    // Numbers come out in their short form, 1.0 as 1 and 1.50 as 1.5. Tracks 10 to 17 had no
    // speeds or length in the file, and the defaults are now written out; the comment line is
    // gone.
    QCOMPARE(Q(written.content),
             Q(std::string(text::kSetFileHeader) + std::string(text::kSetFileRangeHeader) +
               "1 crank.wav\n2-9 idle run.wav @1-1.5 1.2s\n10-17 high.wav @1-2 1s\n"
               "18 stop.wav\ngun gun.wav\n"));
    const SetFileRead again = ReadSetFile(written.content);
    QVERIFY(!again.refusal);
    QVERIFY(WithoutLines(again.set) == WithoutLines(read.set));
    // Written again, the same bytes.
    QCOMPARE(Q(WriteSetFile(again.set).content), Q(written.content));
    // A set without ranges keeps the header it always had.
    QVERIFY(WriteSetFile(Set({{1, "a.wav", 0}})).content.find(text::kSetFileRangeHeader) ==
            std::string::npos);
}

void TestSetFile::refusesUnwritableRanges_data() {
    QTest::addColumn<SoundSet>("set");
    QTest::addColumn<QString>("refusal");
    // Read back, the last word would be taken for speeds or a length and not for part of the path.
    // The reason names the first track of the range, slot 1 being track 2.
    QTest::newRow("a path whose last word reads as speeds")
        << WithRange({}, Range(2, 9), "idle @x", 0)
        << Text(text::kUnwritableRangePath, {"track 2", "idle @x"});
    QTest::newRow("a path whose last word reads as a length")
        << WithRange({}, Range(2, 9), "idle 2s", 0)
        << Text(text::kUnwritableRangePath, {"track 2", "idle 2s"});
    QTest::newRow("a path with a line break")
        << WithRange({}, Range(2, 9), "a\nb", 0)
        << Text(text::kUnwritableRangePath, {"track 2", "a\nb"});
    // Each track of a range holds its own copy of the path and the range, so the copies can come
    // to differ. Here track 4 names another file, yet the refusal names the range's first track.
    SoundSet broken = WithRange({}, Range(2, 9), "idle.wav", 0);
    broken.pieces[3]->path = "other.wav";
    QTest::newRow("a range whose tracks name two files")
        << broken << Text(text::kBrokenRange, {"track 2", "2-9"});
    // Track 5 keeps its piece but loses the range, so the other tracks still claim a range that
    // has a gap.
    SoundSet cut = WithRange({}, Range(2, 9), "idle.wav", 0);
    cut.ranges[4].reset();
    QTest::newRow("a range missing on one of its tracks")
        << cut << Text(text::kBrokenRange, {"track 2", "2-9"});
    SoundSet bad = WithRange({}, Range(2, 9), "idle.wav", 0);
    // The speed is changed in each copy alike, so the range still agrees with itself and is
    // refused for its falling speeds, not as broken.
    for (auto& range : bad.ranges) {
        if (range) {
            range->to = 0.5;
        }
    }
    QTest::newRow("speeds running down")
        << bad
        << Text(text::kSetFileRefusal,
                {"track 2", Text(text::kSpeedsBackwards, {"@1-0.5"}).toStdString()});
}

void TestSetFile::refusesUnwritableRanges() {
    QFETCH(SoundSet, set);
    QFETCH(QString, refusal);
    const SetFileWrite written = WriteSetFile(set);
    QCOMPARE(Q(written.refusal), refusal);
    QVERIFY(written.content.empty());
}

void TestSetFile::speedsRiseInEqualSteps() {
    const SpeedRange range = Range(2, 17, 1.0, 2.2);
    QCOMPARE(SpeedOfSlot(range, range.first), 1.0);
    QVERIFY(std::fabs(SpeedOfSlot(range, range.last) - 2.2) < 1e-12);
    // Equal steps are equal ratios: 16 tracks have 15 steps between them, each by the 15th root of
    // 2.2, about 1.054. The speeds run 1, 1.054, 1.111 and so on up to 2.2.
    const double step = std::pow(2.2, 1.0 / 15.0);
    for (std::size_t slot = range.first; slot < range.last; ++slot) {
        QVERIFY(std::fabs(SpeedOfSlot(range, slot + 1) / SpeedOfSlot(range, slot) - step) < 1e-12);
    }
    QCOMPARE(Q(RangeKey(range)), QString("2-17"));
    QCOMPARE(Q(RangeWords(range)), QString("tracks 2 to 17"));
    // Putting a range over a taken track leaves the set as it was.
    SoundSet set = Set({{5, "b.wav", 4}});
    // Slot 5 is track 6, in the middle of the range. A function that filled tracks as it went
    // would already have changed tracks 2 to 5 before meeting it, which the comparison with this
    // copy would show.
    const SoundSet before = set;
    const auto refusal = PutSpeedRange(set, Range(2, 9), SetPiece{"a.wav", 7});
    QVERIFY(refusal);
    QCOMPARE(refusal->line, 7);
    QCOMPARE(Q(refusal->reason), Text(text::kOverlaps, {"the range 2-9", "track 6", "4"}));
    QVERIFY(set == before);
    QVERIFY(PutSpeedRange(set, Range(2, 9, 3, 2), SetPiece{"a.wav", 7}));
    QVERIFY(set == before);
}

// A set being edited holds pieces that stand on no line of a file: a conflict with one names no
// line 0, and such a piece is the later one to blame.
void TestSetFile::conflictsOfPiecesOnNoLine_data() {
    QTest::addColumn<int>("gunLine");
    QTest::addColumn<int>("shootLine");
    QTest::addColumn<int>("blamed");
    QTest::addColumn<QString>("reason");
    const QString both = "%1 and %2 exclude each other: the gun track is one file (gun) or two "
                         "(shoot and breech)";
    QTest::newRow("gun on no line") << 0 << 19 << 0
                                    << "gun and shoot (line 19) exclude each other: the gun track "
                                       "is one file (gun) or two (shoot and breech)";
    QTest::newRow("shoot on no line") << 19 << 0 << 0
                                      << "shoot and gun (line 19) exclude each other: the gun "
                                         "track is one file (gun) or two (shoot and breech)";
    QTest::newRow("both on no line") << 0 << 0 << 0 << both.arg("gun", "shoot");
    QTest::newRow("both on lines") << 3 << 2 << 3
                                   << "gun and shoot (line 2) exclude each other: the gun track "
                                      "is one file (gun) or two (shoot and breech)";
}

void TestSetFile::conflictsOfPiecesOnNoLine() {
    QFETCH(int, gunLine);
    QFETCH(int, shootLine);
    QFETCH(int, blamed);
    QFETCH(QString, reason);
    const SoundSet set =
        Set({{2, "a.wav", 0}, {kGunSlot, "g.wav", gunLine}, {kShootSlot, "s.wav", shootLine}});
    const auto conflict = SetConflict(set);
    QVERIFY(conflict);
    QCOMPARE(conflict->line, blamed);
    QCOMPARE(Q(conflict->reason), reason);

    // A range over a track on no line: no line named.
    SoundSet edited = Set({{5, "b.wav", 0}});
    const auto overlap = PutSpeedRange(edited, Range(2, 9), SetPiece{"a.wav", 0});
    QVERIFY(overlap);
    QCOMPARE(overlap->line, 0);
    QCOMPARE(Q(overlap->reason), QString("the range 2-9 overlaps track 6"));
    SoundSet ranges;
    // Must succeed, or the next range would have nothing to overlap. The two then share track 9.
    QVERIFY(!PutSpeedRange(ranges, Range(2, 9), SetPiece{"a.wav", 0}));
    const auto twice = PutSpeedRange(ranges, Range(9, 17), SetPiece{"b.wav", 0});
    QVERIFY(twice);
    QCOMPARE(Q(twice->reason), QString("the range 9-17 overlaps the range 2-9"));
}

// The moc output is included after this because a Q_OBJECT class declared in a source file needs
// its meta-object code compiled together with it.
QTEST_GUILESS_MAIN(TestSetFile)
#include "test_set_file.moc"
