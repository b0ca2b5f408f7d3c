// Tests of the transfer rate shown beside the progress: a moving average, the time left, the text.
#include "TransferRate.h"

#include <QtTest>

using namespace oktu;
using namespace std::chrono_literals;

namespace {
using Clock = TransferRate::Clock;
constexpr std::size_t kMiB = 1'048'576;
} // namespace

class TestTransferRate : public QObject {
    Q_OBJECT
  private slots:
    void steadyRate();
    void followsTheLastSeconds();
    void nothingBeforeAQuarterSecond();
    void goingBackStartsAgain();
};

// 1,152 bytes every 100 ms is 11,520 B/s: after 5 s, 57,600 bytes are through and 991,000 left,
// 86.02 s at that rate, shown rounded up.
void TestTransferRate::steadyRate() {
    TransferRate rate;
    const Clock::time_point t0{};
    rate.Start(kMiB, t0);
    for (int step = 1; step <= 50; ++step) {
        rate.Update(std::size_t(step) * 1152, t0 + step * 100ms);
    }
    QCOMPARE(*rate.BytesPerSecond(), 11520.0);
    QVERIFY(std::abs(*rate.SecondsLeft() - 86.0222) < 0.001);
    QCOMPARE(QString::fromStdString(rate.Text()), QString("11.5 kB/s  1:27 left"));
}

void TestTransferRate::followsTheLastSeconds() {
    TransferRate rate(3s);
    const Clock::time_point t0{};
    rate.Start(kMiB, t0);
    std::size_t done = 0;
    for (int step = 1; step <= 60; ++step) { // 3 s at 10 kB/s, then 3 s at 20 kB/s
        done += step <= 30 ? 1000 : 2000;
        rate.Update(done, t0 + step * 100ms);
    }
    QCOMPARE(*rate.BytesPerSecond(), 20000.0);
}

void TestTransferRate::nothingBeforeAQuarterSecond() {
    TransferRate rate;
    const Clock::time_point t0{};
    rate.Start(kMiB, t0);
    QVERIFY(!rate.BytesPerSecond());
    rate.Update(5000, t0 + 200ms);
    QVERIFY(!rate.BytesPerSecond());
    QVERIFY(rate.Text().empty());
    rate.Update(6000, t0 + 250ms);
    QCOMPARE(*rate.BytesPerSecond(), 24000.0);
}

void TestTransferRate::goingBackStartsAgain() {
    TransferRate rate;
    const Clock::time_point t0{};
    rate.Start(kMiB, t0);
    rate.Update(100000, t0 + 1s);
    rate.Update(1000, t0 + 2s); // a new transfer
    QVERIFY(!rate.BytesPerSecond());
    rate.Update(3000, t0 + 3s);
    QCOMPARE(*rate.BytesPerSecond(), 2000.0);
    QCOMPARE(QString::fromStdString(rate.Text()), QString("2.0 kB/s  8:43 left"));
}

QTEST_APPLESS_MAIN(TestTransferRate)
#include "test_transfer_rate.moc"
