// The playback feed: a track's own bytes once or looped, and the conversion for an output that
// takes another encoding, channel count or rate.
#include "PlaybackFeed.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <vector>

using namespace oktu;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Track(std::size_t n) {
    Bytes t(n);
    for (std::size_t i = 0; i < n; ++i) {
        t[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return t;
}

// Reads everything in pieces of `piece` bytes until `limit` bytes or the end.
Bytes Drain(PlaybackFeed& feed, std::size_t piece, std::size_t limit) {
    Bytes out;
    Bytes buffer(piece);
    while (out.size() < limit) {
        const std::size_t n = feed.Read(buffer);
        if (n == 0) {
            break;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return out;
}

// A resample step that doubles the rate by repeating every sample and holds the last one back
// until the flush, as a real filter holds its tail.
class Doubler : public ResampleStep {
  public:
    int flushes = 0;
    void Process(std::span<const float> in, std::vector<float>& out) override {
        for (float v : in) {
            if (held_) {
                out.push_back(*held_);
                out.push_back(*held_);
            }
            held_ = v;
        }
    }
    void Flush(std::vector<float>& out) override {
        ++flushes;
        if (held_) {
            out.push_back(*held_);
            out.push_back(*held_);
            held_.reset();
        }
    }

  private:
    std::optional<float> held_;
};

} // namespace

class TestPlaybackFeed : public QObject {
    Q_OBJECT
  private slots:
    void onceGivesTheTrackThenEnds();
    void loopWrapsToTheStart_data();
    void loopWrapsToTheStart();
    void otherEncodingAndChannels();
    void otherRateGoesThroughTheResampleStep();
    void otherRateWithoutAStepIsNotPlayable();
    void theRoomsResamplerFeedsA48kHzOutput();
};

void TestPlaybackFeed::onceGivesTheTrackThenEnds() {
    const Bytes track = Track(1000);
    PlaybackFeed feed(TrackStream(track, false), kModuleEncoding);
    QVERIFY(!feed.Finished());
    QCOMPARE(Drain(feed, 333, 1 << 20), track);
    QVERIFY(feed.Finished());
    Bytes more(10);
    QCOMPARE(feed.Read(more), std::size_t{0});
}

void TestPlaybackFeed::loopWrapsToTheStart_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("piece");
    QTest::newRow("pieces smaller than the loop") << 1000 << 333;
    QTest::newRow("pieces larger than the loop") << 70 << 512;
    QTest::newRow("one-sample loop") << 1 << 7;
}

void TestPlaybackFeed::loopWrapsToTheStart() {
    QFETCH(int, length);
    QFETCH(int, piece);
    const Bytes track = Track(static_cast<std::size_t>(length));
    PlaybackFeed feed(TrackStream(track, true), kModuleEncoding);
    const std::size_t total = static_cast<std::size_t>(length) * 5 / 2 + 3;
    const Bytes got = Drain(feed, static_cast<std::size_t>(piece), total);
    QVERIFY(got.size() >= total);
    for (std::size_t i = 0; i < got.size(); ++i) {
        QVERIFY2(got[i] == track[i % track.size()], qPrintable(QString("byte %1").arg(i)));
    }
    QVERIFY(!feed.Finished()); // a loop plays until it is stopped
}

void TestPlaybackFeed::otherEncodingAndChannels() {
    const Bytes track = {0, 64, 128, 192, 255};
    PlaybackFeed feed(TrackStream(track, false), {kModuleRate, 2, OutputEncoding::Sample::Int16});
    const Bytes got = Drain(feed, 6, 1000); // 6 bytes: one and a half frames asked for at a time
    QCOMPARE(got.size(), track.size() * 4);
    const std::int16_t want[] = {-32767, -16384, 0, 16384, 32511};
    for (std::size_t i = 0; i < track.size(); ++i) {
        std::int16_t left;
        std::int16_t right;
        std::memcpy(&left, got.data() + 4 * i, 2);
        std::memcpy(&right, got.data() + 4 * i + 2, 2);
        QCOMPARE(left, want[i]);
        QCOMPARE(right, left);
    }
    PlaybackFeed floats(TrackStream(track, false), {kModuleRate, 1, OutputEncoding::Sample::Float});
    const Bytes f = Drain(floats, 4, 1000);
    QCOMPARE(f.size(), track.size() * 4);
    float last;
    std::memcpy(&last, f.data() + 16, 4);
    QCOMPARE(last, 127.0f / 128.0f);
}

void TestPlaybackFeed::otherRateGoesThroughTheResampleStep() {
    const Bytes track = Track(300);
    auto doubler = std::make_unique<Doubler>();
    Doubler* step = doubler.get();
    PlaybackFeed feed(TrackStream(track, false),
                      {2 * kModuleRate, 1, OutputEncoding::Sample::Float}, std::move(doubler));
    QVERIFY(feed.Playable());
    const Bytes got = Drain(feed, 256, 1 << 20);
    QCOMPARE(got.size(), track.size() * 2 * 4); // the held-back tail came out with the flush
    QCOMPARE(step->flushes, 1);
    for (std::size_t i = 0; i < track.size() * 2; ++i) {
        float v;
        std::memcpy(&v, got.data() + 4 * i, 4);
        QCOMPARE(v, (static_cast<float>(track[i / 2]) - 128.0f) / 128.0f);
    }
    QVERIFY(feed.Finished());
}

void TestPlaybackFeed::otherRateWithoutAStepIsNotPlayable() {
    const Bytes track = Track(10);
    PlaybackFeed feed(TrackStream(track, false), {48000, 2, OutputEncoding::Sample::Int16});
    QVERIFY(!feed.Playable());
    Bytes out(64);
    QCOMPARE(feed.Read(out), std::size_t{0});
}

// The step the window uses for outputs that refuse 15,625 Hz: one second of a 1 kHz tone at
// half scale comes out as one second at 48 kHz, still 1 kHz and still at half scale.
void TestPlaybackFeed::theRoomsResamplerFeedsA48kHzOutput() {
    Bytes tone(kModuleRate);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = static_cast<std::uint8_t>(
            std::lround(128.0 + 64.0 * std::sin(2 * M_PI * 1000.0 * double(i) / kModuleRate)));
    }
    PlaybackFeed feed(TrackStream(tone, false), {48000, 2, OutputEncoding::Sample::Int16},
                      MakeResampleStep(kModuleRate, 48000));
    QVERIFY(feed.Playable());
    const Bytes got = Drain(feed, 4096, 1 << 22);
    const std::size_t frames = got.size() / 4;
    QVERIFY2(frames >= 47998 && frames <= 48002, qPrintable(QString::number(frames)));
    int rising = 0;
    int peak = 0;
    std::int16_t previous = 0;
    for (std::size_t f = 1000; f < frames - 1000; ++f) { // away from the filter's edges
        std::int16_t left;
        std::memcpy(&left, got.data() + 4 * f, 2);
        rising += previous < 0 && left >= 0;
        peak = std::max(peak, std::abs(int(left)));
        previous = left;
    }
    // 46,000 frames of 48 kHz are 958.3 ms: 958 rising crossings of a 1 kHz tone.
    QVERIFY2(std::abs(rising - 958) <= 2, qPrintable(QString::number(rising)));
    QVERIFY2(std::abs(peak - 16384) < 700, qPrintable(QString::number(peak)));
    QVERIFY(feed.Finished());
}

QTEST_APPLESS_MAIN(TestPlaybackFeed)
#include "test_playback_feed.moc"
