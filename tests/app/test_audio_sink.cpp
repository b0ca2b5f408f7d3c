// The track player on a real Qt Multimedia output: a private PulseAudio server with a null sink
// when pulseaudio is installed, else the machine's own output; skipped when there is none.
#include "ChildProcess.h"
#include "Playback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

using namespace oktu;

namespace {

// A 440 Hz tone.
std::vector<std::uint8_t> Tone(int samples) {
    std::vector<std::uint8_t> s(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        s[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(
            128 + std::lround(60 * std::sin(2 * M_PI * 440.0 * i / kModuleRate)));
    }
    return s;
}

} // namespace

class TestAudioSink : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void cleanupTestCase();
    void onceThroughEndsByItself();
    void loopPlaysOnUntilStopped();

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<test::ChildProcess> server_;
    QString skip_; // why there is no output to test, if there is none
};

void TestAudioSink::initTestCase() {
    // The server must be chosen before Qt Multimedia first talks to one.
    const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
    if (!pulseaudio.isEmpty()) {
        dir_ = std::make_unique<QTemporaryDir>();
        const QString socket = dir_->filePath("native");
        const QString log = dir_->filePath("pulseaudio.log");
        server_ = std::make_unique<test::ChildProcess>();
        server_->Start(pulseaudio,
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                        "--load=module-null-sink sink_name=oktu_test",
                        "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                       {"XDG_RUNTIME_DIR=" + dir_->path(), "HOME=" + dir_->path()}, log);
        for (int i = 0; i < 100 && !QFileInfo::exists(socket) && server_->Running(); ++i) {
            QTest::qWait(50);
        }
        if (QFileInfo::exists(socket)) {
            qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
        } else {
            QFile output(log);
            qWarning("pulseaudio did not start: %s",
                     output.open(QIODevice::ReadOnly) ? output.readAll().constData() : "");
            server_.reset();
        }
    }
    QtAudioOutput probe;
    if (!probe.Open()) {
        skip_ = pulseaudio.isEmpty()
                    ? "no audio output device, and pulseaudio is not installed to make one"
                    : "no audio output device, and a private pulseaudio server did not start";
    }
}

void TestAudioSink::cleanupTestCase() {
    if (server_) {
        server_->Stop();
    }
}

void TestAudioSink::onceThroughEndsByItself() {
    if (!skip_.isEmpty()) {
        QSKIP(qPrintable(skip_));
    }
    const std::vector<std::uint8_t> tone = Tone(kModuleRate / 2);
    QtAudioOutput output;
    TrackPlayer player(output, {});
    QSignalSpy moved(&player, &TrackPlayer::positionChanged);
    QSignalSpy stopped(&player, &TrackPlayer::stopped);
    QVERIFY(player.Play(tone, 1000, 1000 + kModuleRate / 4, false));
    if (server_) {
        QCOMPARE(output.Open(),
                 std::optional(kModuleEncoding)); // PulseAudio takes them as they are
    }
    QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 10000);
    QVERIFY(!player.Playing());
    // The cursor went through the track and no further.
    double last = 0;
    for (const auto& args : moved) {
        const double at = args.at(0).toDouble();
        QVERIFY(at >= 1000 && at <= 1000 + kModuleRate / 4);
        QVERIFY(at >= last);
        last = at;
    }
    QVERIFY2(last >= 1000 + kModuleRate / 8, qPrintable(QString::number(last)));
}

void TestAudioSink::loopPlaysOnUntilStopped() {
    if (!skip_.isEmpty()) {
        QSKIP(qPrintable(skip_));
    }
    const std::vector<std::uint8_t> tone = Tone(kModuleRate / 2);
    QtAudioOutput output;
    TrackPlayer player(output, {});
    QSignalSpy moved(&player, &TrackPlayer::positionChanged);
    // A loop of 0.1 s: within a second the cursor has come back to the loop's start.
    QVERIFY(player.Play(tone, 0, kModuleRate / 10, true));
    const auto wrapped = [&moved] {
        for (qsizetype i = 1; i < moved.count(); ++i) {
            if (moved.at(i).at(0).toDouble() < moved.at(i - 1).at(0).toDouble()) {
                return true;
            }
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(wrapped(), 10000);
    QVERIFY(player.Playing());
    player.Stop();
    QVERIFY(!player.Playing());
}

QTEST_MAIN(TestAudioSink)
#include "test_audio_sink.moc"
