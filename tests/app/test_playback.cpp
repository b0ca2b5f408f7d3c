// The track player through a test double of the audio output: the samples fed, the loop's
// wrap-around, the end of a once-through track, stop, the cursor, and outputs that take
// another encoding or rate or none at all.
#include "FakeAudioOutput.h"

#include <QSignalSpy>
#include <QTest>

#include <cstring>

using namespace oktu;
using namespace oktu::test;

namespace {

// Each test plays a slice of a made-up sound through TrackPlayer into FakeAudioOutput, draws bytes
// out with Pull as a sound device would, and compares what was fed with the slice. Play takes a
// start and an exclusive end, and Tick is called by hand to let the player notice progress or the
// end without waiting for its timer. The i / 300 term shifts the pattern, which would otherwise
// repeat every 256 bytes and could hide a wrong offset.
QByteArray Sound(int n) {
    QByteArray s(n, '\0');
    for (int i = 0; i < n; ++i) {
        s[i] = static_cast<char>((i * 29 + i / 300) & 0xFF);
    }
    return s;
}

// The span only borrows the bytes, so the array must outlive its use; the tests declare the sound
// before the player, which is therefore destroyed first.
std::span<const std::uint8_t> Span(const QByteArray& b) {
    return {reinterpret_cast<const std::uint8_t*>(b.constData()),
            static_cast<std::size_t>(b.size())};
}

// Triples the rate by repeating every sample.
class Tripler : public ResampleStep {
  public:
    void Process(std::span<const float> in, std::vector<float>& out) override {
        for (float v : in) {
            out.insert(out.end(), 3, v);
        }
    }
    // Nothing is held back between calls, so there is no tail to hand out.
    void Flush(std::vector<float>&) override {}
};

} // namespace

class TestPlayback : public QObject {
    Q_OBJECT
  private slots:
    void onceFeedsTheTrackThenStops();
    void loopWrapsUntilStopped();
    void cursorFollowsThePlayedSound();
    void playingAgainStopsFirst();
    void noOutput();
    void otherEncodingIsConverted();
    void otherRateNeedsTheResampleStep();
};

void TestPlayback::onceFeedsTheTrackThenStops() {
    const QByteArray sound = Sound(5000);
    FakeAudioOutput out;
    TrackPlayer player(out, {});
    QSignalSpy stopped(&player, &TrackPlayer::stopped);
    QVERIFY(player.Play(Span(sound), 100, 1100, false));
    QCOMPARE(out.starts, 1);
    while (!out.Pull(300).isEmpty()) {
    }
    QCOMPARE(out.fed, sound.mid(100, 1000));
    player.Tick(); // the source is dry and everything was played
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(out.stops, 1);
    QVERIFY(!player.Playing());
    QCOMPARE(player.Position(), -1.0);
}

void TestPlayback::loopWrapsUntilStopped() {
    const QByteArray sound = Sound(5000);
    FakeAudioOutput out;
    TrackPlayer player(out, {});
    QSignalSpy stopped(&player, &TrackPlayer::stopped);
    QVERIFY(player.Play(Span(sound), 100, 1100, true));
    // The 2800 bytes cross the loop's end at 1000 and 2000, both inside a pull; each pull must
    // still come back full, not cut short at the wrap.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(out.Pull(700).size(), 700);
    }
    for (qsizetype i = 0; i < out.fed.size(); ++i) {
        QVERIFY2(out.fed[i] == sound[100 + i % 1000], qPrintable(QString("byte %1").arg(i)));
    }
    player.Tick();
    QVERIFY(player.Playing()); // a loop plays on
    QCOMPARE(player.Position(), 100.0 + 2800 % 1000);
    player.Stop();
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(out.stops, 1);
    QVERIFY(!out.Running());
}

void TestPlayback::cursorFollowsThePlayedSound() {
    const QByteArray sound = Sound(40000);
    FakeAudioOutput out;
    TrackPlayer player(out, {});
    QSignalSpy moved(&player, &TrackPlayer::positionChanged);
    QVERIFY(player.Play(Span(sound), 20000, 30000, false));
    out.Pull(2500);
    player.Tick();
    out.Pull(2500);
    player.Tick();
    // Only a lower bound, as other position signals may come first; the last two are the ones
    // checked.
    QVERIFY(moved.count() >= 2);
    QCOMPARE(moved.at(moved.count() - 2).at(0).toDouble(), 22500.0);
    QCOMPARE(moved.last().at(0).toDouble(), 25000.0);
    // The timer moves it too, without being asked.
    out.Pull(1000);
    // QTRY_COMPARE runs the event loop, without which the timer could not fire.
    QTRY_COMPARE(moved.last().at(0).toDouble(), 26000.0);
}

void TestPlayback::playingAgainStopsFirst() {
    const QByteArray sound = Sound(3000);
    FakeAudioOutput out;
    TrackPlayer player(out, {});
    QVERIFY(player.Play(Span(sound), 0, 1000, true));
    out.Pull(1500);
    QVERIFY(player.Play(Span(sound), 2000, 2500, false));
    QCOMPARE(out.stops, 1);
    QCOMPARE(out.starts, 2);
    out.Pull(4000);
    // The 1500 bytes of the first sound are not in fed, and the new track ends after 500 although
    // 4000 were asked for.
    QCOMPARE(out.fed, sound.mid(2000, 500));
}

void TestPlayback::noOutput() {
    const QByteArray sound = Sound(3000);
    FakeAudioOutput out;
    TrackPlayer player(out, {});
    // Set after the player is built, so Play itself has to find out that there is no output.
    out.available = false;
    QVERIFY(!player.Play(Span(sound), 0, 1000, true));
    QCOMPARE(out.starts, 0);
    QVERIFY(!player.Playing());
    out.available = true;
    out.failStart = true;
    QVERIFY(!player.Play(Span(sound), 0, 1000, true));
    QVERIFY(!player.Playing());
    player.Tick(); // nothing to do, nothing breaks
}

void TestPlayback::otherEncodingIsConverted() {
    const QByteArray sound = Sound(3000);
    FakeAudioOutput out;
    out.encoding = {kModuleRate, 2, OutputEncoding::Sample::Int16};
    TrackPlayer player(out, {});
    QVERIFY(player.Play(Span(sound), 10, 20, false));
    // Seven bytes are no whole number of four-byte stereo frames, so the requests fall across
    // frame borders and the 40 bytes must still come out complete.
    while (!out.Pull(7).isEmpty()) {
    }
    QCOMPARE(out.fed.size(), 10 * 4);
    for (int i = 0; i < 10; ++i) {
        std::int16_t left;
        std::int16_t right;
        std::memcpy(&left, out.fed.constData() + 4 * i, 2);
        std::memcpy(&right, out.fed.constData() + 4 * i + 2, 2);
        const int byte = static_cast<std::uint8_t>(sound[10 + i]);
        // Byte 128 is silence: the first byte, 34, gives -94 / 128 * 32767, rounded to -24063.
        QCOMPARE(int(left), int(std::lround((byte - 128) / 128.0 * 32767)));
        QCOMPARE(right, left);
    }
}

void TestPlayback::otherRateNeedsTheResampleStep() {
    const QByteArray sound = Sound(3000);
    FakeAudioOutput out;
    out.encoding = {3 * kModuleRate, 1, OutputEncoding::Sample::Float};
    // Without a resample step Play must refuse before the output is started.
    TrackPlayer without(out, {});
    QVERIFY(!without.Play(Span(sound), 0, 100, false));
    QCOMPARE(out.starts, 0);

    int asked = 0;
    TrackPlayer with(out,
                     [&asked](int from, int to, int channels) -> std::unique_ptr<ResampleStep> {
                         ++asked;
                         return from == kModuleRate && to == 3 * kModuleRate && channels == 1
                                    ? std::make_unique<Tripler>()
                                    : nullptr;
                     });
    QVERIFY(with.Play(Span(sound), 0, 100, false));
    QCOMPARE(asked, 1);
    // No Tick follows this drain, since it would end the track and turn the position checked below
    // into -1.
    while (!out.Pull(1000).isEmpty()) {
    }
    QCOMPARE(out.fed.size(), 300 * 4);
    float v;
    // Float 299 is the last copy of sample 99, whose byte 55 gives -73 / 128, exact in a float.
    std::memcpy(&v, out.fed.constData() + 4 * 299, 4);
    QCOMPARE(v, (static_cast<std::uint8_t>(sound[99]) - 128.0f) / 128.0f);
    // The cursor counts module samples whatever the output's rate.
    QCOMPARE(with.Position(), 100.0);
}

QTEST_MAIN(TestPlayback)
#include "test_playback.moc"
