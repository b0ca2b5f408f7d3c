// Label files: a table of good and bad files, the refusals naming their line, and the round trip
// from track ends (typed or in an image) to a label file and back to the same address table.
#include "LabelFile.h"
#include "QtText.h"
#include "TimeText.h"

#include <QtTest>

#include <random>

using namespace oktu;
using oktu::test::Q;

namespace {

using Texts = QStringList;

// 21 ends that pass every check.
const Texts kEnds = {"1.2", "2.5", "3.75", "4",  "5.125", "6",  "7",  "8",  "9",    "10",  "11",
                     "12",  "13",  "14",   "15", "16",    "17", "18", "19", "19.4", "20.1"};

QString Line(const QString& start, const QString& end, const QString& name) {
    return start + '\t' + end + '\t' + name + '\n';
}

// The 20 regions of the ends, as an editor would save them.
QString Regions(const Texts& ends) {
    QString out = Line("0", ends[0], "Cranking");
    for (int k = 1; k < 18; ++k) {
        out += Line(ends[k - 1], ends[k], k == 17 ? "Stop" : QString("Track %1").arg(k + 1));
    }
    out += Line(ends[18], ends[19], "Gun shoot");
    out += Line(ends[19], ends[20], "Breech back");
    return out;
}

QString Points(const Texts& ends) {
    QString out;
    for (int k = 0; k < ends.size(); ++k) {
        out += Line(ends[k], ends[k], QString("End %1").arg(k + 1));
    }
    return out;
}

// The same file with line i (from 1) replaced.
QString WithLine(const QString& file, int i, const QString& line) {
    QStringList lines = file.split('\n');
    lines[i - 1] = line;
    return lines.join('\n');
}

Texts TracksOf(const LabelImport& import) {
    Texts out;
    for (const std::string& t : import.tracks) {
        out << Q(t);
    }
    return out;
}

std::array<float, 21> Values(const LabelImport& import) {
    std::array<float, 21> v{};
    for (std::size_t k = 0; k < v.size(); ++k) {
        v[k] = TextToFloat(import.tracks[k]);
    }
    return v;
}

QString Fill(std::string_view pattern, const QStringList& args) {
    QString s = Q(pattern);
    for (auto i = args.size(); i >= 1; --i) { // %1 last, so that %1 never eats the 1 of %10
        s.replace(QString("%%1").arg(i), args[i - 1]);
    }
    return s;
}

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
  private slots:
    void goodFiles_data();
    void goodFiles();
    void badFiles_data();
    void badFiles();
    void refusalMessage();
    void typedEndsRoundTrip();
    void timeBaseMovesEveryEnd_data();
    void timeBaseMovesEveryEnd();
    void imageTablesRoundTrip();
    void writtenFileIsTheRegions();
    void dragTexts();
};

void TestLabels::goodFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<Texts>("tracks");
    const QString regions = Regions(kEnds);
    QTest::newRow("20 regions") << regions << kEnds;
    QTest::newRow("21 points") << Points(kEnds) << kEnds;
    QTest::newRow("comments, blank lines, CR LF, byte order mark")
        << "\xEF\xBB\xBF\\ made by an editor\r\n\r\n" +
               QString(regions)
                   .replace("\n", "\r\n")
                   .replace("Track 5", "Track 5\r\n\\ 0 0 0\r\n  \t ")
        << kEnds;
    Texts written = kEnds;
    written[0] = "1.200000";
    written[20] = " 2.01e1 ";
    QTest::newRow("times taken as written")
        << WithLine(WithLine(regions, 1, Line("0.000000", "1.200000", "Cranking").chopped(1)), 2,
                    Line("1.200000", "2.5", "Track 2").chopped(1))
               .replace("19.4\t20.1", "19.4\t 2.01e1 ")
        << written;
    // Regions meet within half a millisecond: the end of the earlier one is the track end.
    QTest::newRow("gap and overlap under 0.5 ms")
        << WithLine(WithLine(regions, 3, Line("2.5004", "3.75", "Track 3").chopped(1)), 4,
                    Line("3.7496", "4", "Track 4").chopped(1))
        << kEnds;
    QTest::newRow("first region from 0.0004")
        << WithLine(regions, 1, "0.0004\t1.2\tCranking") << kEnds;
    QTest::newRow("names empty or missing, tabs in a name")
        << WithLine(WithLine(regions, 5, "4\t5.125"), 6, "5.125\t6\t\tsix\tand a tab") << kEnds;
    Texts backwards = kEnds;
    backwards[4] = "3.9"; // the checks, not the file, judge a track that ends before it starts
    QTest::newRow("a region ending before it starts") << Regions(backwards) << backwards;
    QTest::newRow("the gun track anywhere after a gap")
        << WithLine(regions, 19, "18.2\t19.4\tGun shoot")
        << Texts(kEnds).replaceInStrings(QRegularExpression("^19$"), "18.2");
}

void TestLabels::goodFiles() {
    QFETCH(QString, file);
    QFETCH(Texts, tracks);
    const LabelImport got = ReadLabelFile(file.toStdString());
    QVERIFY2(!got.refusal, got.refusal ? got.refusal->reason.c_str() : "");
    QCOMPARE(TracksOf(got), tracks);
}

void TestLabels::badFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    const QString regions = Regions(kEnds);
    const QString laws = "; regions that follow each other must meet within 0.5 ms";

    QTest::newRow("empty") << "" << 0 << Q(text::kNoLabels);
    QTest::newRow("only comments and blanks") << "\\ nothing\n\n   \n" << 0 << Q(text::kNoLabels);
    QTest::newRow("19 regions") << regions.section('\n', 0, 18) + '\n'
                                << 19 << Fill(text::kTooFewLabels, {"19"});
    QTest::newRow("one label") << "0\t1\tx" << 1 << Fill(text::kTooFewLabels, {"1"});
    QTest::newRow("22 labels") << Points(kEnds) + "\n\\ more\n21\t21\tx\n"
                               << 24 << Q(text::kTooManyLabels);
    QTest::newRow("comma as decimal mark")
        << WithLine(regions, 3, "2,5\t3.75\tTrack 3") << 3 << Fill(text::kCommaMark, {"2,5"});
    QTest::newRow("end not a number")
        << WithLine(regions, 7, "6\tseven\tTrack 7") << 7 << Fill(text::kNotATime, {"seven"});
    QTest::newRow("empty end") << WithLine(regions, 2, "1.2\t\tTrack 2") << 2
                               << Fill(text::kNotATime, {""});
    QTest::newRow("beyond a float") << WithLine(regions, 20, "19.4\t1e39\tBreech back") << 20
                                    << Fill(text::kNotATime, {"1e39"});
    QTest::newRow("no tab") << WithLine(regions, 4, "3.75 4 Track 4") << 4 << Q(text::kNotALabel);
    QTest::newRow("a point among 21 regions")
        << WithLine(Points(kEnds), 9, "9\t9.1\tEnd 9") << 9 << Q(text::kNotAPoint);
    QTest::newRow("gap over 0.5 ms")
        << WithLine(regions, 3, "2.5006\t3.75\tTrack 3") << 3
        << "a gap of 0.600 ms between \"Track 2\" (line 2) and \"Track 3\" (line 3)" + laws;
    QTest::newRow("overlap, unnamed labels")
        << WithLine(WithLine(regions, 10, "9\t10"), 11, "9.9\t11") << 11
        << "the label on line 10 and the label on line 11 overlap by 100.000 ms" + laws;
    QTest::newRow("breech back apart from the shoot")
        << WithLine(regions, 20, "19.5\t20.1\tBreech back") << 20
        << "a gap of 100.000 ms between \"Gun shoot\" (line 19) and \"Breech back\" (line 20)" +
               laws;
    QTest::newRow("cranking not from 0")
        << WithLine(regions, 1, "0.001\t1.2\tCranking") << 1
        << Fill(text::kFirstRegionStart, {"\"Cranking\" (line 1)", "0.001"});
}

void TestLabels::badFiles() {
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(QString, reason);
    const LabelImport got = ReadLabelFile(file.toStdString());
    QVERIFY(got.refusal.has_value());
    QCOMPARE(Q(got.refusal->reason), reason);
    QCOMPARE(got.refusal->line, line);
}

void TestLabels::refusalMessage() {
    QCOMPARE(Q(LabelRefusalMessage("tracks.txt", {7, "why"})), QString("tracks.txt: line 7: why"));
    QCOMPARE(Q(LabelRefusalMessage("empty.txt", {0, Q(text::kNoLabels).toStdString()})),
             QString("empty.txt: the file holds no labels"));
}

// Whatever the fields hold, the file written from them reads back as texts that encode to the
// same track address table.
void TestLabels::typedEndsRoundTrip() {
    std::vector<float> values = {0.0f,  0.000064f,  1.0f,      1.5f,    2.35f,     65.0f,
                                 -1.0f, 67.08f,     1073.74f,  5000.5f, 1e20f,     -3e38f,
                                 0.5f,  1.2345678f, 19.99999f, 1e-30f,  66.999999f};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> time(0.0f, 67.1f);
    while (values.size() < 21 * 400) {
        values.push_back(time(random));
    }
    for (std::size_t base = 0; base + 21 <= values.size(); base += 21) {
        TrackTimes times{};
        for (std::size_t k = 0; k < 21; ++k) {
            times[k + 1] = values[base + k];
        }
        const LabelImport back = ReadLabelFile(LabelFileForTimes(times));
        QVERIFY2(!back.refusal, back.refusal ? back.refusal->reason.c_str() : "");
        const auto read = Values(back);
        for (std::size_t k = 0; k < 21; ++k) {
            QVERIFY2(TimeToAddress(read[k]) == TimeToAddress(times[k + 1]),
                     qPrintable(QString("%1 came back as %2")
                                    .arg(times[k + 1], 0, 'g', 9)
                                    .arg(Q(back.tracks[k]))));
        }
    }
}

void TestLabels::timeBaseMovesEveryEnd_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<qint64>("offset");
    for (const qint64 offset : {qint64{-83}, qint64{225}, qint64{0}}) {
        const QString base = QString("samples at %1").arg(offset);
        QTest::newRow(qPrintable(base + ", regions")) << Regions(kEnds) << offset;
        QTest::newRow(qPrintable(base + ", points")) << Points(kEnds) << offset;
    }
}

// A label file speaks its sound file's time base: each end lands where the byte rule puts the
// sample it stands at in the file, and is written back where it stood.
void TestLabels::timeBaseMovesEveryEnd() {
    QFETCH(QString, content);
    QFETCH(qint64, offset);
    const LabelImport read = ReadLabelFile(content.toStdString(), offset);
    QVERIFY2(!read.refusal, read.refusal ? read.refusal->reason.c_str() : "");
    TrackTimes times{};
    for (std::size_t k = 0; k < 21; ++k) {
        const std::uint32_t inFile = TimeToAddress(TextToFloat(kEnds[qsizetype(k)].toStdString()));
        QCOMPARE(TimeToAddress(TextToFloat(read.tracks[k])),
                 static_cast<std::uint32_t>(static_cast<qint64>(inFile) + offset));
        times[k + 1] = TextToFloat(read.tracks[k]);
    }
    // Written for the same file and read again: the same ends.
    const LabelImport back = ReadLabelFile(LabelFileForTimes(times, offset), offset);
    QVERIFY(!back.refusal);
    for (std::size_t k = 0; k < 21; ++k) {
        QCOMPARE(TimeToAddress(TextToFloat(back.tracks[k])), TimeToAddress(times[k + 1]));
    }
    // An end in the part of the file the import skips has no place in the image.
    if (offset < 0) {
        Texts early = kEnds;
        early[0] = "0.001"; // sample 15
        const LabelImport refused = ReadLabelFile(Points(early).toStdString(), offset);
        QVERIFY(refused.refusal);
        QCOMPARE(refused.refusal->line, 1);
        QCOMPARE(Q(refused.refusal->reason),
                 QString("0.001 s lies in the first 83 samples of the sound file, which its "
                         "import skips"));
    }
}

// Every address a build can store reads back unchanged (a sample of them, all of the low ones).
// Beyond 1,024 s single-precision steps are wider than an address, so no field text reaches every
// address there.
void TestLabels::imageTablesRoundTrip() {
    std::vector<std::uint32_t> addresses;
    for (std::uint32_t a = 0; a < 0x1000; ++a) {
        addresses.push_back(a);
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<std::uint32_t> any(0, 0xF4247F); // up to 1,024 s
    while (addresses.size() % 21 != 0 || addresses.size() < 0x1000 + 21 * 600) {
        addresses.push_back(any(random));
    }
    addresses.insert(addresses.end(),
                     {0xF4247F, 0xF42400, 0x800000, 0x7FFFFF, 0x0FFEFF, 0x0FFFFF, 0x3D89,
                      0x5C0D,   0x8FEE,   0x80,     0x81,     0,        1,        2,
                      3,        4,        5,        6,        7,        8,        9});
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    buffer[2] = 0x80; // entry 0, the start of the sound
    const Image image(buffer.data(), kImageSize);
    for (std::size_t base = 0; base + 21 <= addresses.size(); base += 21) {
        for (std::size_t k = 0; k < 21; ++k) {
            const std::size_t at = 3 * (k + 1);
            buffer[at] = static_cast<std::uint8_t>(addresses[base + k] >> 16);
            buffer[at + 1] = static_cast<std::uint8_t>(addresses[base + k] >> 8);
            buffer[at + 2] = static_cast<std::uint8_t>(addresses[base + k]);
        }
        const LabelImport back = ReadLabelFile(LabelFileForImage(image));
        QVERIFY2(!back.refusal, back.refusal ? back.refusal->reason.c_str() : "");
        TrackTimes times{};
        const auto read = Values(back);
        std::copy(read.begin(), read.end(), times.begin() + 1);
        std::vector<std::uint8_t> rebuilt(kImageSize, 0);
        EncodeTrackTable(Image(rebuilt.data(), kImageSize), times);
        QVERIFY2(std::equal(buffer.begin(), buffer.begin() + 66, rebuilt.begin()),
                 qPrintable(QString("table at %1").arg(base)));
    }
}

// What the window exports: 20 named regions, six decimals, the typed value where it encodes alike.
void TestLabels::writtenFileIsTheRegions() {
    TrackTimes times{};
    for (std::size_t k = 0; k < 21; ++k) {
        times[k + 1] = TextToFloat(kEnds[static_cast<qsizetype>(k)].toStdString());
    }
    const QString file = Q(LabelFileForTimes(times));
    QStringList lines = file.split('\n');
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines.takeLast(), QString()); // the last line ends like the others
    QCOMPARE(lines[0], QString("0.000000\t1.200000\tCranking"));
    QCOMPARE(lines[1], QString("1.200000\t2.500000\tTrack 2"));
    QCOMPARE(lines[16], QString("16.000000\t17.000000\tTrack 17"));
    QCOMPARE(lines[17], QString("17.000000\t18.000000\tStop"));
    QCOMPARE(lines[18], QString("19.000000\t19.400000\tGun shoot"));
    QCOMPARE(lines[19], QString("19.400000\t20.100000\tBreech back"));
    // The typed text, as far as the float keeps it; more than six decimals give the nearest six
    // that land on the same address.
    QCOMPARE(Q(LabelTimeForValue(19.408f)), QString("19.408000"));
    QCOMPARE(Q(LabelTimeForValue(63.6f)), QString("63.600000"));
    QCOMPARE(Q(LabelTimeForValue(0.000064f)), QString("0.000064"));
    QCOMPARE(Q(LabelTimeForValue(2.0e7f)), QString("20000000.000000"));
    QCOMPARE(Q(LabelTimeForValue(1.2345678f)), QString("1.234568"));
    // From an image the same table gives the same texts: 1.5 s is stored as 23,565 (1.499968 s).
    QCOMPARE(Q(LabelTimeForAddress(0x5C0D)), QString("1.500000"));
    QCOMPARE(Q(LabelTimeForAddress(0x80)), QString("0.000000"));
    QCOMPARE(TimeToAddress(TextToFloat(LabelTimeForAddress(0x7F))), 0x7Fu);
}

// The texts a marker drag writes: three decimals while that reaches the sample, more only when a
// sample needs them.
void TestLabels::dragTexts() {
    const auto inRange = [](std::int64_t lo, std::int64_t hi) {
        return [lo, hi](float v) {
            const std::int64_t s = SampleOfTime(v);
            return s >= lo && s <= hi;
        };
    };
    // A pixel of 84 ms around 1.2345 s: three decimals.
    QCOMPARE(Q(*FindTimeText(1.2345, 3, 6, inRange(18620, 19931), 0.1)), QString("1.235"));
    // One sample, 23,437 (1.499968 s to 1.500032 s): "1.500" reaches it.
    QCOMPARE(Q(*FindTimeText(1.49997, 3, 6, inRange(23437, 23437), 0.001)), QString("1.500"));
    // Sample 23,440 lies between two milliseconds: it takes four decimals.
    const std::string t = *FindTimeText(23440.5 / 15625, 3, 6, inRange(23440, 23440), 0.001);
    QCOMPARE(Q(t), QString("1.5002"));
    QCOMPARE(SampleOfTime(TextToFloat(t)), 23440);
    QVERIFY(!FindTimeText(1.0, 3, 6, inRange(5, 4), 0.001));
}

QTEST_APPLESS_MAIN(TestLabels)
#include "test_labels.moc"
