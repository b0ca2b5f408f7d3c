// The model of the module's playing against exact expectations: for a table of courses, each
// track that sounds and the sample where it starts, every switch and its join; the crossfade's
// sum, the gun, the stop and the parameters; the tracks read from an image and the refusals of
// a table that cannot be played; the measure of a switch's jump.
#include "DriveModules.h"
#include "Engine.h"
#include "ModuleSound.h"
#include "SeamMeasure.h"
#include "SwitchSeam.h"

#include <QtTest>

#include <algorithm>
#include <vector>

using namespace oktu;
using namespace oktu::drive;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A small module whose every sample tells where it comes from: #1 [0, 10), the running tracks
// eight samples each from #2 [10, 18) to #17 [130, 138), the stop [138, 150), the gun shoot
// [150, 155), the breech back [155, 160), and ten samples after them.
const Bytes& Sound() {
    static const Bytes sound = test::PatternSound(170);
    return sound;
}

ModuleSound SmallModule(Timing timing = {}) {
    ModuleSound m;
    m.sound = Sound();
    m.timing = timing;
    m.tracks[kCranking] = {0, 10};
    for (int k = kIdle; k <= kFullSpeed; ++k) {
        m.tracks[static_cast<std::size_t>(k)] = {10 + 8 * (k - 2), 10 + 8 * (k - 1)};
    }
    m.tracks[kStopTrack] = {138, 150};
    m.tracks[kGunShoot] = {150, 155};
    m.tracks[kBreechBack] = {155, 160};
    return m;
}

SwitchRule RuleOf(const QString& text) {
    if (text == "at-once") {
        return {SwitchKind::AtOnce, 0};
    }
    if (text.startsWith("crossfade:")) {
        return {SwitchKind::Crossfade, text.mid(10).toLongLong()};
    }
    return {};
}

// "start@0 t10@13 stop@20 gun@30": a start, the throttle at 10 %, a stop, a shot.
void ScheduleAll(Engine& engine, const QString& events) {
    for (const QString& word : events.split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = word.split('@');
        const std::int64_t at = parts[1].toLongLong();
        if (parts[0] == "start") {
            engine.Start(at);
        } else if (parts[0] == "stop") {
            engine.Stop(at);
        } else if (parts[0] == "gun") {
            engine.Gun(at);
        } else {
            engine.Throttle(at, parts[0].mid(1).toDouble());
        }
    }
}

// Each sound that began: how (b begin, c cut, x crossfade, r resume, s silence), the
// track, the output sample, and "~n" when it began n samples into the track.
QString Pieces(const Engine& engine, const ModuleSound& module) {
    static const QHash<What, QString> letter = {{What::Begin, "b"},
                                                {What::Cut, "c"},
                                                {What::Crossfade, "x"},
                                                {What::Resume, "r"},
                                                {What::Silence, "s"}};
    QStringList out;
    for (const Moment& m : engine.Timeline()) {
        if (!letter.contains(m.what)) {
            continue;
        }
        QString piece = QString("%1%2@%3").arg(letter[m.what]).arg(m.track).arg(m.sample);
        const std::int64_t into = m.from - module.tracks[static_cast<std::size_t>(m.track)].begin;
        if (m.track != kSilence && into != 0) {
            piece += QString("~%1").arg(into);
        }
        out << piece;
    }
    return out.join(' ');
}

// Each switch: from>to@sample and its join (r runs on, j jump, x crossfade).
QString Switches(const Engine& engine) {
    QStringList out;
    for (const Switch& s : engine.Switches()) {
        const char* join = s.join == SwitchJoin::RunsOn ? "r"
                           : s.join == SwitchJoin::Jump ? "j"
                                                        : "x";
        out << QString("%1>%2@%3:%4").arg(s.from).arg(s.to).arg(s.sample).arg(join);
    }
    return out.join(' ');
}

// The row of courses_data in hand: the module with the row's parameters, the rule, the events
// and the samples to play.
struct CourseRow {
    ModuleSound module;
    SwitchRule rule;
    QString events;
    int length = 0;
};

CourseRow FetchCourse() {
    QFETCH(QString, rule);
    QFETCH(int, escInit);
    QFETCH(int, stopDelay);
    QFETCH(int, crankingFilter);
    QFETCH(QString, events);
    QFETCH(int, length);
    return {SmallModule({escInit, stopDelay, crankingFilter}), RuleOf(rule), events, length};
}

Bytes RenderInPieces(Engine& engine, std::int64_t length, std::size_t piece) {
    Bytes out(static_cast<std::size_t>(length));
    for (std::size_t done = 0; done < out.size(); done += piece) {
        engine.Render(std::span(out).subspan(done, std::min(piece, out.size() - done)));
    }
    return out;
}

} // namespace

class TestDrive : public QObject {
    Q_OBJECT

  private slots:
    // A course played by the model: the tracks that sound in order with the sample where each
    // starts, the switches the rule made, and every sample outside a crossfade the byte of the
    // image that the timeline names.
    void courses_data();
    void courses();
    // The same courses pulled in pieces of every size: the same samples and the same timeline.
    void renderedInPiecesAlike_data() { courses_data(); }
    void renderedInPiecesAlike();
    void crossfadeIsTheWeightedSum_data();
    void crossfadeIsTheWeightedSum();
    void timelineTellsWhatWasTakenUp();
    void playingAtTellsTrackAndPlace();
    void eventForAPlayedSampleTakesEffectAtOnce();
    void ruleChangedWhilePlaying();
    void throttleBands_data();
    void throttleBands();
    void tracksAndTimingFromAnImage();
    void tableThatCannotBePlayed_data();
    void tableThatCannotBePlayed();
    void switchMeasure();
};

void TestDrive::courses_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("escInit");
    QTest::addColumn<int>("stopDelay");
    QTest::addColumn<int>("crankingFilter");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pieces");
    QTest::addColumn<QString>("switches");

    const auto row = [](const char* name, const char* rule, QString events, int length,
                        QString pieces, QString switches, Timing t = {}) {
        QTest::newRow(name) << QString(rule) << static_cast<int>(t.escInit)
                            << static_cast<int>(t.stopDelay) << static_cast<int>(t.crankingFilter)
                            << events << length << pieces << switches;
    };
    row("idle looped", "loop-end", "start@0", 40, "b1@0 b2@10", "");
    row("loop end: one band up runs on", "loop-end", "start@0 t10@0", 40, "b1@0 b2@10 b3@18",
        "2>3@18:r");
    row("loop end: one band down jumps back", "loop-end", "start@0 t10@0 t0@20", 40,
        "b1@0 b2@10 b3@18 b2@26", "2>3@18:r 3>2@26:j");
    row("loop end: straight to the band selected", "loop-end", "start@0 t50@0", 40,
        "b1@0 b2@10 b10@18", "2>10@18:j");
    row("loop end: a band left within the loop is not played", "loop-end", "start@0 t10@12 t0@15",
        30, "b1@0 b2@10", "");
    row("at once: cut where the throttle moves", "at-once", "start@0 t10@13", 30,
        "b1@0 b2@10 c3@13", "2>3@13:j");
    row("at once: from a track's last sample it runs on", "at-once", "start@0 t10@18", 30,
        "b1@0 b2@10 c3@18", "2>3@18:r");
    row("at once: the cranking plays whole, then idle", "at-once", "start@0 t10@0", 20,
        "b1@0 b2@10 c3@10", "2>3@10:j");
    row("crossfade: the incoming track starts at once", "crossfade:4", "start@0 t10@13", 30,
        "b1@0 b2@10 x3@13", "2>3@13:x");
    row("crossfade: a change during the fade waits for its end", "crossfade:8",
        "start@0 t10@13 t20@15", 30, "b1@0 b2@10 x3@13 x5@21", "2>3@13:x 3>5@21:x");
    row("crossfade: into the stop, the cranking fading out", "crossfade:4", "start@0 stop@5", 20,
        "b1@0 x18@5 s0@17", "1>18@5:x");
    row("crossfade: the gun holds the fade", "crossfade:8", "start@0 t10@13 gun@15", 32,
        "b1@0 b2@10 x3@13 c19@15 b20@20 r3@25~2", "2>3@13:x");
    row("stop at the loop's end", "loop-end", "start@0 stop@12", 35, "b1@0 b2@10 b18@18 s0@30",
        "2>18@18:j");
    row("stop after the engine stop delay", "loop-end", "start@0 stop@12", 40,
        "b1@0 b2@10 b18@26 s0@38", "2>18@26:j", {0, 10, 0});
    row("the throttle after a stop is not read", "loop-end", "start@0 stop@12 t50@14", 40,
        "b1@0 b2@10 b18@26 s0@38", "2>18@26:j", {0, 10, 0});
    row("stop at once", "at-once", "start@0 stop@12", 30, "b1@0 b2@10 c18@12 s0@24", "2>18@12:j");
    row("a stop during the cranking waits for its end", "loop-end", "start@0 stop@5", 25,
        "b1@0 b18@10 s0@22", "1>18@10:j");
    row("a stop before the cranking calls the start off", "loop-end", "start@0 stop@3", 20, "", "",
        {0, 0, 5});
    row("the cranking filter delays the cranking", "loop-end", "start@0", 30, "b1@5 b2@15", "",
        {0, 0, 5});
    row("no throttle before the ESC is ready", "loop-end", "start@0 t10@0", 45, "b1@0 b2@10 b3@34",
        "2>3@34:r", {30, 0, 0});
    row("the gun replaces the engine, which holds its place", "loop-end", "start@0 gun@12", 30,
        "b1@0 b2@10 c19@12 b20@17 r2@22~2", "");
    row("a shot during a shot is not fired", "loop-end", "start@0 gun@12 gun@14", 30,
        "b1@0 b2@10 c19@12 b20@17 r2@22~2", "");
    row("the gun with the engine off", "loop-end", "gun@3", 15, "c19@3 b20@8 r0@13", "");
    row("a start after the stop cranks again", "loop-end", "start@0 stop@12 start@40", 55,
        "b1@0 b2@10 b18@18 s0@30 b1@40 b2@50", "2>18@18:j");
    row("a start while running is ignored", "loop-end", "start@0 start@5", 40, "b1@0 b2@10", "");
    row("events at one sample in the order given", "at-once", "start@0 t10@12 t0@12", 30,
        "b1@0 b2@10", "");
}

void TestDrive::courses() {
    QFETCH(QString, pieces);
    QFETCH(QString, switches);
    const auto [module, rule, events, length] = FetchCourse();
    Engine engine(module, rule);
    ScheduleAll(engine, events);
    Bytes out(static_cast<std::size_t>(length));
    engine.Render(out);
    QCOMPARE(engine.Now(), std::int64_t{length});
    QCOMPARE(Pieces(engine, module), pieces);
    QCOMPARE(Switches(engine), switches);

    // Outside crossfades (and the shots within them) every sample is the image's byte at the
    // place the timeline names, or silence.
    std::vector<bool> mixed(out.size(), false);
    for (const Switch& s : engine.Switches()) {
        if (s.join == SwitchJoin::Crossfade) {
            for (std::int64_t n = s.sample; n < s.sample + rule.crossfadeSamples + 10 && n < length;
                 ++n) {
                mixed[static_cast<std::size_t>(n)] = true;
            }
        }
    }
    for (std::int64_t n = 0; n < length; ++n) {
        const Playing p = engine.PlayingAt(n);
        if (mixed[static_cast<std::size_t>(n)] && p.track != kGunShoot && p.track != kBreechBack) {
            continue;
        }
        const std::uint8_t expected =
            p.track == kSilence ? kSilenceByte : Sound()[static_cast<std::size_t>(p.position)];
        QVERIFY2(out[static_cast<std::size_t>(n)] == expected,
                 qPrintable(QString("sample %1: %2, not %3")
                                .arg(n)
                                .arg(out[static_cast<std::size_t>(n)])
                                .arg(expected)));
    }
}

void TestDrive::renderedInPiecesAlike() {
    const auto [module, rule, events, length] = FetchCourse();
    Engine whole(module, rule);
    ScheduleAll(whole, events);
    const Bytes expected = RenderInPieces(whole, length, static_cast<std::size_t>(length));
    for (const std::size_t piece : {1, 2, 3, 7}) {
        Engine engine(module, rule);
        ScheduleAll(engine, events);
        QVERIFY(RenderInPieces(engine, length, piece) == expected);
        QVERIFY(engine.Timeline() == whole.Timeline());
    }
}

void TestDrive::crossfadeIsTheWeightedSum_data() {
    QTest::addColumn<QString>("events");
    QTest::addColumn<QList<int>>("fadeSamples"); // the output samples of the fade, in order
    QTest::newRow("the outgoing track loops within the fade")
        << "start@0 t10@13" << QList<int>{13, 14, 15, 16, 17, 18, 19, 20};
    QTest::newRow("the gun holds the fade")
        << "start@0 t10@13 gun@15" << QList<int>{13, 14, 25, 26, 27, 28, 29, 30};
}

// Sample i of an 8-sample fade from #2 (at 13, looping back to 10 at 18) into #3 (from 18) is
// (outgoing × (8 − i) + incoming × i + 4) / 8.
void TestDrive::crossfadeIsTheWeightedSum() {
    QFETCH(QString, events);
    QFETCH(QList<int>, fadeSamples);
    Engine engine(SmallModule(), {SwitchKind::Crossfade, 8});
    ScheduleAll(engine, events);
    Bytes out(40);
    engine.Render(out);
    const std::int64_t outgoing[] = {13, 14, 15, 16, 17, 10, 11, 12};
    for (int i = 0; i < 8; ++i) {
        const int a = Sound()[static_cast<std::size_t>(outgoing[i])];
        const int b = Sound()[static_cast<std::size_t>(18 + i)];
        QCOMPARE(int{out[static_cast<std::size_t>(fadeSamples[i])]}, (a * (8 - i) + b * i + 4) / 8);
    }
    // Once faded, the incoming track alone: #3 ended at 26 with the fade and loops.
    QCOMPARE(out[static_cast<std::size_t>(fadeSamples[7] + 1)], Sound()[18]);
}

void TestDrive::timelineTellsWhatWasTakenUp() {
    Engine engine(SmallModule({5, 0, 0}), {});
    ScheduleAll(engine, "start@0 t10@0 t12@1 t20@2 start@3 stop@30 stop@31 gun@40 gun@41");
    Bytes out(60);
    engine.Render(out);
    QList<Moment> asked;
    for (const Moment& m : engine.Timeline()) {
        if (m.what < What::Begin) {
            asked << m;
        }
    }
    // 12 % selects the track 10 % selected; the second start, stop and shot are not taken up.
    const QList<Moment> expected = {
        {0, What::Start, kSilence, 0, 0.0}, {0, What::Throttle, 3, 0, 10.0},
        {2, What::Throttle, 5, 0, 20.0},    {5, What::EscReady, kSilence, 0, 0.0},
        {30, What::Stop, kSilence, 0, 0.0}, {40, What::Gun, kSilence, 0, 0.0}};
    QCOMPARE(asked, expected);
}

void TestDrive::playingAtTellsTrackAndPlace() {
    Engine engine(SmallModule(), {});
    ScheduleAll(engine, "start@5 gun@20");
    Bytes out(40);
    engine.Render(out);
    QCOMPARE(engine.PlayingAt(0), (Playing{kSilence, 0}));
    QCOMPARE(engine.PlayingAt(5), (Playing{kCranking, 0}));
    QCOMPARE(engine.PlayingAt(19), (Playing{kIdle, 14}));
    QCOMPARE(engine.PlayingAt(20), (Playing{kGunShoot, 150}));
    QCOMPARE(engine.PlayingAt(29), (Playing{kBreechBack, 159}));
    QCOMPARE(engine.PlayingAt(30), (Playing{kIdle, 15}));
    QCOMPARE(engine.PlayingAt(33), (Playing{kIdle, 10}));
    // Idle loops: its eight samples again and again, around the shot.
    const Bytes& sound = Sound();
    const Bytes idle(sound.begin() + 10, sound.begin() + 18);
    QVERIFY(Bytes(out.begin() + 15, out.begin() + 20) == Bytes(idle.begin(), idle.begin() + 5));
    QVERIFY(Bytes(out.begin() + 30, out.begin() + 33) == Bytes(idle.begin() + 5, idle.end()));
    QVERIFY(Bytes(out.begin() + 33, out.end()) == Bytes(idle.begin(), idle.begin() + 7));
}

void TestDrive::eventForAPlayedSampleTakesEffectAtOnce() {
    Engine engine(SmallModule(), {SwitchKind::AtOnce, 0});
    engine.Start(0);
    Bytes out(12);
    engine.Render(out);
    engine.Throttle(3, 10.0); // already played: taken up at sample 12
    engine.Render(out);
    QCOMPARE(Switches(engine), QString("2>3@12:j"));
    QVERIFY(!engine.EngineOff());
    QVERIFY(!engine.ShotSounds());
}

// A panel's rule changed while the engine plays: a crossfade under way ends with its own length,
// the next switch follows the new rule.
void TestDrive::ruleChangedWhilePlaying() {
    Engine engine(SmallModule(), {SwitchKind::Crossfade, 8});
    ScheduleAll(engine, "start@0 t10@13 t0@40");
    Bytes out(15);
    engine.Render(out);
    engine.SetRule({SwitchKind::AtOnce, 0});
    out.resize(45);
    engine.Render(std::span(out).subspan(15));
    QCOMPARE(Switches(engine), QString("2>3@13:x 3>2@40:j"));
    QCOMPARE(Pieces(engine, SmallModule()), QString("b1@0 b2@10 x3@13 c2@40"));
    // The fade's last sample, 7 of 8, then #3 alone.
    QCOMPARE(int{out[20]}, (Sound()[12] * 1 + Sound()[25] * 7 + 4) / 8);
    QCOMPARE(out[21], Sound()[18]);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, engine.SetRule({SwitchKind::Crossfade, 0}));
}

void TestDrive::throttleBands_data() {
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("track");
    QTest::newRow("0 %") << 0.0 << 2;
    QTest::newRow("just below the first band's top") << 6.2499 << 2;
    QTest::newRow("6.25 %") << 6.25 << 3;
    QTest::newRow("50 %") << 50.0 << 10;
    QTest::newRow("93.75 %") << 93.75 << 17;
    QTest::newRow("100 %") << 100.0 << 17;
    QTest::newRow("below 0") << -5.0 << 2;
    QTest::newRow("above 100") << 150.0 << 17;
    QTest::newRow("not a number") << std::nan("") << 2;
}

void TestDrive::throttleBands() {
    QFETCH(double, percent);
    QFETCH(int, track);
    QCOMPARE(ThrottleTrack(percent), track);
}

void TestDrive::tracksAndTimingFromAnImage() {
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    const Image image(buffer.data(), kImageSize);
    TrackAddresses table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        table[k] = static_cast<std::uint32_t>(128 + 1000 * k);
    }
    EncodeTrackAddresses(image, table);
    EncodeParameters(image, {10.0f, 0.5f, 0.02f});
    const auto read = ReadModule(image);
    QVERIFY(std::holds_alternative<ModuleSound>(read));
    const ModuleSound& module = std::get<ModuleSound>(read);
    QCOMPARE(module.sound.data(), buffer.data() + 128);
    QCOMPARE(module.sound.size(), kImageSize - 128);
    QCOMPARE(module.tracks[kCranking], (Span{0, 1000}));
    QCOMPARE(module.tracks[kIdle], (Span{1000, 2000}));
    QCOMPARE(module.tracks[kFullSpeed], (Span{16000, 17000}));
    QCOMPARE(module.tracks[kStopTrack], (Span{17000, 18000}));
    QCOMPARE(module.tracks[kGunShoot], (Span{19000, 20000}));
    QCOMPARE(module.tracks[kBreechBack], (Span{20000, 21000}));
    // 10 s, 500 ms and the 19 ms that "0.02" is stored as, in samples of 64 us.
    QCOMPARE(module.timing, (Timing{156'250, 7'812, 296}));
}

void TestDrive::tableThatCannotBePlayed_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("address");
    QTest::addColumn<QString>("refusal");
    // Every entry k stands at 128 + 5000 k unless the row says otherwise.
    QTest::newRow("track 5 ends where track 4 does")
        << 5 << 128 + 20000
        << "the track table cannot be played: the end of track #5 (1.280000 s) is not after the "
           "end of track #4 (1.280000 s)";
    QTest::newRow("the cranking ends at the start")
        << 1 << 128
        << "the track table cannot be played: the end of track #1 (0.000000 s) is not after the "
           "sound's start (0.000000 s)";
    QTest::newRow("the stop ends before track 17")
        << 18 << 128 + 80000
        << "the track table cannot be played: the end of track #18 (5.120000 s) is not after the "
           "end of track #17 (5.440000 s)";
    QTest::newRow("the breech back before the gun's beginning")
        << 20 << 128 + 90000
        << "the track table cannot be played: the breech back (5.760000 s) comes before the gun "
           "track's beginning (6.080000 s)";
    QTest::newRow("the end of shoot before the breech back")
        << 21 << 128 + 99000
        << "the track table cannot be played: the end of shoot (6.336000 s) comes before the "
           "breech back (6.400000 s)";
    QTest::newRow("the end of shoot beyond the image")
        << 21 << 0x100001
        << "the track table cannot be played: the end of shoot (67.100736 s) lies outside the "
           "image's sound, from 0 s to 67.100672 s";
    QTest::newRow("the sound's start before the sound")
        << 0 << 0
        << "the track table cannot be played: the sound's start (-0.008192 s) lies outside the "
           "image's sound, from 0 s to 67.100672 s";
}

void TestDrive::tableThatCannotBePlayed() {
    QFETCH(int, entry);
    QFETCH(int, address);
    QFETCH(QString, refusal);
    std::vector<std::uint8_t> buffer(kImageSize, 0);
    const Image image(buffer.data(), kImageSize);
    TrackAddresses table{};
    for (std::size_t k = 0; k < table.size(); ++k) {
        table[k] = static_cast<std::uint32_t>(128 + 5000 * k);
    }
    const auto plain = ReadModule(image);
    QVERIFY(std::holds_alternative<std::string>(plain)); // all entries 0
    EncodeTrackAddresses(image, table);
    QVERIFY(std::holds_alternative<ModuleSound>(ReadModule(image)));
    table[static_cast<std::size_t>(entry)] = static_cast<std::uint32_t>(address);
    EncodeTrackAddresses(image, table);
    const auto read = ReadModule(image);
    QVERIFY(std::holds_alternative<std::string>(read));
    QCOMPARE(QString::fromStdString(std::get<std::string>(read)), refusal);
}

void TestDrive::switchMeasure() {
    Bytes sound(4000);
    for (std::size_t i = 0; i < sound.size(); ++i) {
        sound[i] = static_cast<std::uint8_t>(128 + 90 * std::sin(0.05 * static_cast<double>(i)) +
                                             static_cast<double>(i % 7));
    }
    // The sound runs on: no jump.
    QCOMPARE(SwitchMeasure(sound, 0, 1000, 1000, 2000), 0.0);
    // A step down leaves the higher track at its end for the lower one's start: the seam
    // measure's jump from the one into the other, with its predictor fitted on both.
    QCOMPARE(SwitchMeasure(sound, 1500, 2300, 700, 1500),
             sound::JumpMeasure(sound, 1500, 2300, 700, 1500));
    // A whole period of the sine later (2π / 0.05 is about 125.66 samples, 126 and the seven-step
    // ramp near it) the jump is heard less than half a period later.
    const double smooth = SwitchMeasure(sound, 2000, 2000 + 7 * 126, 2000, 3000);
    const double halfway = SwitchMeasure(sound, 2000, 2000 + 7 * 126 + 63, 2000, 3000);
    QVERIFY2(smooth < halfway, qPrintable(QString("%1, %2").arg(smooth).arg(halfway)));
    QCOMPARE(sound::GradeSeam(halfway), sound::SeamGrade::Bad);
}

QTEST_MAIN(TestDrive)
#include "test_drive.moc"
