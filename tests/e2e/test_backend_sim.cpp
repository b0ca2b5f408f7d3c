// The Qt SerialPort backend end to end, against the module simulator on a pseudo-terminal.
#include "ModuleLink.h"
#include "PortDoctor.h"
#include "QtSerialPort.h"
#include "QtText.h"
#include "RecordingView.h"
#include "SimProcess.h"
#include "SoundImage.h"

#include <QThread>
#include <QtTest>

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

using namespace oktu;
using oktu::test::Q;
using oktu::test::SimProcess;

namespace {

class Recorder : public SerialPortListener {
  public:
    QStringList events;
    void PortOpening(const std::string& name) override {
        events << "opening " + QString::fromStdString(name);
    }
    void PortClosed(const std::string& name) override {
        events << "closed " + QString::fromStdString(name);
    }
    void RtsUnavailable(const std::string& name) override {
        events << "no rts " + QString::fromStdString(name);
    }
};

// A flash whose blocks all differ.
QByteArray Pattern() {
    QByteArray flash(static_cast<qsizetype>(kImageSize), 0);
    for (qsizetype i = 0; i < flash.size(); ++i)
        flash[i] = static_cast<char>((i * 131 + (i >> 8)) & 0xFF);
    return flash;
}

QByteArray Block(const QByteArray& flash, int n) {
    return flash.mid(n * 256, 256);
}

void Send(SerialPort& port, const QByteArray& bytes) {
    port.Write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size())));
}

// What the module says within a second, read under the port's read time-outs.
QByteArray Answer(SerialPort& port, qsizetype n) {
    if (!port.WaitForByte(1000))
        return {};
    QByteArray out(n, 0);
    const std::size_t got = port.Read(
        std::span(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<std::size_t>(n)));
    out.resize(static_cast<qsizetype>(got));
    return out;
}

// The text of the serial error that operation ends with.
QString ErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const SerialError& e) {
        return QString::fromStdString(e.what());
    }
    return "no error";
}

void OpenOn(QtSerialPort& port, const SimProcess& sim, Recorder* recorder = nullptr) {
    port.SetListener(recorder);
    port.SetName(sim.Port());
    port.SetRate(115200);
    port.Open();
    port.Purge();
}

// A recording view whose abort is asked from another thread, as a user's answer or a Ctrl-C is.
class AbortingView : public oktu::test::RecordingView {
  public:
    std::atomic<bool> asked = false;
    bool AbortRequested() const override { return asked; }
    bool AbortPending() const override { return asked; }
};

} // namespace

class TestBackendSim : public QObject {
    Q_OBJECT

    SimProcess sim_;
    QByteArray flash_ = Pattern();

  private slots:
    void initTestCase() { QVERIFY(sim_.Start({}, flash_)); }

    // Two openings of the same terminal: the listener hears each opening, closing and missing
    // RTS line once, and the module answers a read request each time.
    void opensTellsAndAnswers() {
        QtSerialPort port;
        Recorder recorder;
        for (int opening = 0; opening < 2; ++opening) {
            OpenOn(port, sim_, &recorder);
            port.Open(); // already open: nothing
            QVERIFY(port.IsOpen());
            for (bool on : {true, false, true, false})
                port.SetRts(on);
            Send(port, "U");
            Send(port, "R");
            QCOMPARE(Answer(port, 256), Block(flash_, 0));
            Send(port, "R");
            QCOMPARE(Answer(port, 256), Block(flash_, 1));
            port.Close();
            port.Close(); // already closed: nothing
            QVERIFY(!port.IsOpen());
        }
        const QString name = sim_.PortPath();
        const QStringList once = {"opening " + name, "no rts " + name, "closed " + name};
        QCOMPARE(recorder.events, once + once);
    }

    // An answer that came before the wait began counts; with nothing sent, the wait times out.
    void waitCountsBytesAlreadyWaiting() {
        QtSerialPort port;
        OpenOn(port, sim_);
        Send(port, "UR");
        QThread::msleep(200);
        QVERIFY(port.WaitForByte(0));
        QCOMPARE(Answer(port, 256), Block(flash_, 0));
        QVERIFY(!port.WaitForByte(200));
    }

    // Bytes already taken in by the port and bytes still at the system are both dropped.
    void purgeDropsWaitingBytes() {
        QtSerialPort port;
        OpenOn(port, sim_);
        Send(port, "UR");
        QVERIFY(port.WaitForByte(1000)); // block 0 taken in
        Send(port, "R");
        QThread::msleep(200); // block 1 waiting at the system
        port.Purge();
        QVERIFY(!port.WaitForByte(200));
    }

    void opensAtEachRate_data() {
        QTest::addColumn<int>("rate");
        for (int rate : {38400, 56000, 57600, 115200})
            QTest::addRow("%d", rate) << rate;
    }
    void opensAtEachRate() {
        QFETCH(int, rate);
        QtSerialPort port;
        port.SetName(sim_.Port());
        port.SetRate(rate);
        port.Open();
        port.SetRate(rate == 115200 ? 38400 : 115200); // at once, on the open port
        port.Purge();
        Send(port, "UR");
        QCOMPARE(Answer(port, 256), Block(flash_, 0));
    }

    // The backend's refusal is Qt's one line and names the port as given; the front ends add the
    // failed port checks, one a line.
    void refusedOpening_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("held"); // another port holds the device
        QTest::addColumn<QString>("check");
        const QString missing =
            "FAIL device: /dev/oktu-no-such-port does not exist. Serial ports here: ";
        const QString pid = QString::number(QCoreApplication::applicationPid());
        QTest::addRow("missing device") << "/dev/oktu-no-such-port" << false << missing;
        QTest::addRow("missing bare name") << "oktu-no-such-port" << false << missing;
        // The kernel keeps 15 characters of a program's name.
        QTest::addRow("device in use")
            << sim_.PortPath() << true
            << "FAIL holders: " + sim_.PortPath() + " is in use by process " + pid +
                   " (test_backend_si). Fix: close that program, or end it (run: kill " + pid + ")";
    }
    void refusedOpening() {
        QFETCH(QString, name);
        QFETCH(bool, held);
        QFETCH(QString, check);
        QtSerialPort holder;
        if (held)
            OpenOn(holder, sim_);

        QtSerialPort port;
        Recorder recorder;
        port.SetListener(&recorder);
        port.SetName(name.toStdString());
        QString refusal;
        QString message;
        try {
            port.Open();
            QFAIL("the opening was not refused");
        } catch (const PortOpenError& e) {
            QCOMPARE(e.Port(), name.toStdString());
            refusal = QString::fromStdString(e.what());
            message = QString::fromStdString(doctor::ExplainOpenFailure(e.what(), e.Port()));
        }
        QVERIFY2(!refusal.contains('\n'), qPrintable(refusal));
        const QStringList lines = message.split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], refusal);
        QVERIFY2(lines[0].startsWith(Q(text::kCannotOpenPort) + " '" + name + "': "),
                 qPrintable(message));
        // What a missing device lists (the ports here) is the machine's own.
        if (held)
            QCOMPARE(lines[1], check);
        else
            QVERIFY2(lines[1].startsWith(check), qPrintable(message));
        QVERIFY(!port.IsOpen());
        port.Close();
        QCOMPARE(recorder.events, QStringList{"opening " + name});
    }

    // A whole programming through the backend, then the flash read back: the simulator keeps
    // what it was sent and answers with the checksum of it.
    void programmingRoundTrip_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("checksumInverted");
        QTest::addRow("faithful module") << QStringList{} << false;
        QTest::addRow("wrong checksum") << QStringList{"--wrong-checksum"} << true;
    }
    void programmingRoundTrip() {
        QFETCH(QStringList, options);
        QFETCH(bool, checksumInverted);
        QByteArray image = Pattern();
        image[0] = 0x55; // unlike the pattern flash of the other tests
        const Image view(reinterpret_cast<std::uint8_t*>(image.data()), kImageSize);
        StoreChecksum(view, ImageChecksum(view));

        SimProcess sim;
        QVERIFY(sim.Start(options));
        QtSerialPort port;
        OpenOn(port, sim);
        Send(port, "U");
        Send(port, "P");
        QCOMPARE(Answer(port, 3), QByteArray("ACK"));
        QCOMPARE(Answer(port, 5), QByteArray("ERASE"));
        for (int step = 1; step <= 16; ++step)
            QCOMPARE(Answer(port, 5), QByteArray("OP_OK"));
        QCOMPARE(Answer(port, 4), QByteArray("PROG"));
        for (int page = 0; page < 4096; ++page) {
            Send(port, Block(image, page));
            if (Answer(port, 5) != "OP_OK")
                QFAIL(qPrintable(QString("no OP_OK after page %1").arg(page)));
        }
        for (int step = 1; step <= 16; ++step)
            QCOMPARE(Answer(port, 5), QByteArray("OP_OK"));
        QByteArray checksum = image.right(2);
        if (checksumInverted) {
            for (char& b : checksum)
                b = static_cast<char>(~b);
        }
        QCOMPARE(Answer(port, 2), checksum);
        QVERIFY(sim.Flash() == image);

        QByteArray readBack;
        Send(port, "U");
        for (int block = 0; block < 4096; ++block) {
            Send(port, "R");
            readBack += Answer(port, 256);
        }
        QVERIFY(readBack == image);
        Send(port, "R"); // the program's last request goes unanswered
        QVERIFY(!port.WaitForByte(200));
    }

    // Each row: simulator options, then a script. ">x" sends x; "<x" expects the answer x,
    // "<block:N" block N of the flash, "<short:N" block N 100 bytes short, "<bad:N:K" block N
    // with byte K inverted; "." expects silence; "!" expects the device gone.
    void faults_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("script");
        QTest::addRow("silent") << QStringList{"--silent"} << QStringList{">UP", "."};
        QTest::addRow("wrong token")
            << QStringList{"--wrong-token", "erase"} << QStringList{">UP", "<ACK", "<erase"};
        QTest::addRow("stop") << QStringList{"--stop-at", "erase-step:3"}
                              << QStringList{">UP", "<ACK", "<ERASE", "<OP_OK", "<OP_OK", "."};
        QTest::addRow("short block") << QStringList{"--short-block", "1"}
                                     << QStringList{">UR", "<block:0", ">R", "<short:1", ">R", "."};
        QTest::addRow("corrupt") << QStringList{"--corrupt", "0x105"}
                                 << QStringList{">UR", "<block:0", ">R", "<bad:1:5"};
        QTest::addRow("hang-up") << QStringList{"--hangup-at", "block:1"}
                                 << QStringList{">UR", "<block:0", ">R", "!"};
    }
    void faults() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, script);
        SimProcess sim;
        QVERIFY(sim.Start(options, flash_));
        QtSerialPort port;
        Recorder recorder;
        OpenOn(port, sim, &recorder);
        for (const QString& step : script) {
            const QStringList parts = step.mid(1).split(':');
            if (step.startsWith('>')) {
                Send(port, step.mid(1).toLatin1());
            } else if (step == ".") {
                QVERIFY(!port.WaitForByte(300));
            } else if (step == "!") {
                QVERIFY_THROWS_EXCEPTION(SerialError, port.WaitForByte(1000));
            } else if (parts[0] == "block") {
                QCOMPARE(Answer(port, 256), Block(flash_, parts[1].toInt()));
            } else if (parts[0] == "short") {
                QCOMPARE(Answer(port, 256), Block(flash_, parts[1].toInt()).left(156));
            } else if (parts[0] == "bad") {
                QByteArray block = Block(flash_, parts[1].toInt());
                block[parts[2].toInt()] = static_cast<char>(~block[parts[2].toInt()]);
                QCOMPARE(Answer(port, 256), block);
            } else {
                const QByteArray token = step.mid(1).toLatin1();
                QCOMPARE(Answer(port, token.size()), token);
            }
        }
        port.Close(); // also after the device has gone
        QCOMPARE(recorder.events.last(), "closed " + sim.PortPath());
    }

    // The read time-outs: 1,000 ms plus 1,000 ms a byte in all, and 1,000 ms between two bytes
    // from the first byte on. Each row: simulator options, what is sent, how many bytes are asked
    // for with no wait before, and the blocks of the flash the read returns.
    void readTimeOuts_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("blocks");
        QTest::addRow("first byte 2.5 s late")
            << QStringList{"--delay", "block:0:2500"} << QByteArray("UR") << 256 << 1;
        QTest::addRow("a pause of 1.5 s after the first bytes")
            << QStringList{"--delay", "block:1:1500"} << QByteArray("URR") << 512 << 1;
        QTest::addRow("nothing at all") << QStringList{"--silent"} << QByteArray("UR") << 1 << 0;
    }
    void readTimeOuts() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, request);
        QFETCH(int, asked);
        QFETCH(int, blocks);
        SimProcess sim;
        QVERIFY(sim.Start(options, flash_));
        QtSerialPort port;
        OpenOn(port, sim);
        Send(port, request);
        QByteArray got(asked, 0);
        got.resize(static_cast<qsizetype>(port.Read(std::span(
            reinterpret_cast<std::uint8_t*>(got.data()), static_cast<std::size_t>(asked)))));
        QCOMPARE(got, flash_.left(blocks * 256));
    }

    // The checksum has no response wait, only the read time-outs (the link test's
    // programSuccess shows no wait before it): a 2-byte read takes an answer 2.5 s late, within
    // its 3 s. Reached through a read request rather than a whole programming, which takes long.
    void lateChecksumPasses() {
        SimProcess sim;
        QVERIFY(sim.Start({"--delay", "block:0:2500"}, flash_));
        QtSerialPort port;
        OpenOn(port, sim);
        Send(port, "UR");
        std::array<std::uint8_t, 2> checksum{};
        QCOMPARE(port.Read(checksum), checksum.size());
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(checksum.data()), 2), flash_.left(2));
    }

    // A line that goes dead under a read is named as a vanished device, not with whatever system
    // error came last. Each row: the step the simulator hangs up at, then how the port meets it.
    void lineGoneIsNamed_data() {
        QTest::addColumn<QString>("hangupAt");
        QTest::addColumn<int>("way"); // 0 waiting for an answer, 1 reading, 2 looking for bytes
        QTest::addRow("waiting for an answer") << "block:1" << 0;
        QTest::addRow("reading with no wait before") << "block:0" << 1;
        QTest::addRow("looking for waiting bytes") << "block:1" << 2;
    }
    void lineGoneIsNamed() {
        QFETCH(QString, hangupAt);
        QFETCH(int, way);
        SimProcess sim;
        QVERIFY(sim.Start({"--hangup-at", hangupAt}, flash_));
        QtSerialPort port;
        OpenOn(port, sim);
        Send(port, "UR");
        if (hangupAt != "block:0") {
            QCOMPARE(Answer(port, 256), Block(flash_, 0));
            Send(port, "R");
        }
        QString message;
        switch (way) {
        case 0:
            message = ErrorOf([&] { port.WaitForByte(3000); });
            break;
        case 1:
            message = ErrorOf([&] {
                std::array<std::uint8_t, 256> block{};
                port.Read(block);
            });
            break;
        case 2:
            QVERIFY(sim.WaitForEnd()); // it closes the line, then ends
            message = ErrorOf([&] { port.BytesWaiting(); });
            break;
        }
        QCOMPARE(message, Q(text::kCannotReadPort) + " '" + sim.PortPath() +
                              "': " + Q(text::kPortDeviceGone));
    }

    // A programming cut off by the line going dead ends with the port closed, so a Program on a
    // fresh simulator succeeds in the same run.
    void programAfterALineWentDead() {
        SimProcess dead;
        SimProcess fresh;
        QVERIFY(dead.Start({"--hangup-at", "page:100"}));
        QVERIFY(fresh.Start());
        QByteArray image = Pattern();
        const Image bytes(reinterpret_cast<std::uint8_t*>(image.data()), kImageSize);
        StoreChecksum(bytes, ImageChecksum(bytes));

        QtSerialPort port;
        oktu::test::RecordingView view;
        PortSelection selection{0, dead.Port(), 3};
        ModuleLink link(
            port, view, [&selection] { return selection; }, std::string());
        const QString message = ErrorOf([&] { RunProgram(link, bytes); });
        QVERIFY2(message.startsWith(Q(text::kCannotReadPort) + " '" + dead.PortPath() + "'"),
                 qPrintable(message));
        QVERIFY(!port.IsOpen());
        QCOMPARE(QString::fromStdString(view.log.back()),
                 Q(text::kDisconnectedTo) + dead.PortPath());

        selection.portName = fresh.Port();
        QCOMPARE(RunProgram(link, bytes), std::optional(ProgramOutcome::Success));
        QVERIFY(fresh.Flash() == image);
        QVERIFY(!port.IsOpen());
    }

    // A module that answers late or a byte at a time (each gap within the read limits) holds up
    // no abort: the wait under way ends, and the command ends as aborted, with no failure shown
    // and the port closed. Each row: the simulator's fault and the command it meets.
    void abortEndsEveryWait_data() {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<bool>("program");
        QTest::addRow("read: a block trickled") << QStringList{"--trickle", "block:1:900"} << false;
        QTest::addRow("read: a late block") << QStringList{"--delay", "block:1:4900"} << false;
        QTest::addRow("program: a late answer before the pages")
            << QStringList{"--delay", "prog:4900"} << true;
        QTest::addRow("program: a page's answer trickled")
            << QStringList{"--trickle", "page:3:900"} << true;
        QTest::addRow("program: an erase step trickled")
            << QStringList{"--trickle", "erase-step:2:900"} << true;
    }
    void abortEndsEveryWait() {
        QFETCH(QStringList, fault);
        QFETCH(bool, program);
        SimProcess sim;
        QVERIFY(sim.Start(fault + QStringList{"--verbose"}, flash_));
        // The simulator tells when it holds the faulty answer back: "fault: block:1 trickled".
        const QString step = fault[1].section(':', 0, -2);
        QByteArray image = Pattern();
        const Image bytes(reinterpret_cast<std::uint8_t*>(image.data()), kImageSize);
        StoreChecksum(bytes, ImageChecksum(bytes));
        std::vector<std::uint8_t> readBack(kImageSize);
        std::vector<std::uint8_t> block(kBlockSize);
        QtSerialPort port;
        AbortingView view;
        const PortSelection selection{0, sim.Port(), 3};
        ModuleLink link(
            port, view, [&selection] { return selection; }, std::string());

        // The abort comes while the module keeps the command waiting.
        using Clock = std::chrono::steady_clock;
        Clock::time_point askedAt{};
        bool held = false;
        std::thread user([&] {
            held = sim.WaitForLog("fault: " + step + " ");
            askedAt = Clock::now();
            view.asked = true;
        });
        bool aborted = false;
        if (program)
            aborted = RunProgram(link, bytes) == std::optional(ProgramOutcome::Aborted);
        else
            aborted = RunRead(link, Image(readBack.data(), kImageSize), block) ==
                      std::optional(ReadOutcome::Aborted);
        const Clock::time_point returned = Clock::now();
        user.join();
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(returned - askedAt).count();

        QVERIFY(held);
        QVERIFY(aborted);
        // Without the abort, the wait would have gone on for seconds (minutes for a block).
        QVERIFY2(took >= 0 && took < 1500, qPrintable(QString::number(took)));
        QVERIFY(view.messages.empty());
        QVERIFY(!std::ranges::count(view.colours, ProgressColour::Failure));
        QVERIFY(!port.IsOpen());
        QCOMPARE(QString::fromStdString(view.log.back()),
                 Q(text::kDisconnectedTo) + sim.PortPath());
    }

    void listsExtraPorts() {
        const QByteArray saved = qgetenv("OKTU_EXTRA_PORTS");
        qputenv("OKTU_EXTRA_PORTS", ":" + sim_.PortPath().toLocal8Bit() + "::/dev/oktu-extra:");
        const std::vector<SystemPort> ports = ListSystemPorts();
        // A list that follows the system leaves out a listed path where nothing stands.
        const std::vector<SystemPort> present = ListSystemPorts(ExtraPorts::Present);
        if (saved.isNull())
            qunsetenv("OKTU_EXTRA_PORTS");
        else
            qputenv("OKTU_EXTRA_PORTS", saved);

        QStringList extras;
        for (const SystemPort& p : ports) {
            QVERIFY(!p.name.empty());
            if (p.description == text::kExtraPortDescription)
                extras << QString::fromStdString(p.name);
        }
        QCOMPARE(extras, (QStringList{sim_.PortPath(), "/dev/oktu-extra"}));

        QStringList presentExtras;
        for (const SystemPort& p : present) {
            if (p.description == text::kExtraPortDescription) {
                presentExtras << QString::fromStdString(p.name);
                QCOMPARE(QString::fromStdString(p.location), QString::fromStdString(p.name));
            }
        }
        QCOMPARE(presentExtras, QStringList{sim_.PortPath()});
    }

    void cleanupTestCase() {
        sim_.Stop();
        QVERIFY(!sim_.Running());
    }
};

QTEST_GUILESS_MAIN(TestBackendSim)
#include "test_backend_sim.moc"
