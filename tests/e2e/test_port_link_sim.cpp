// The simulator's --link path in a port list that follows the system: listed when the
// simulator starts, usable for a programming, and gone when it stops; and what --link refuses
// to replace.
#include "ModuleLink.h"
#include "PortWatcher.h"
#include "QtSerialPort.h"
#include "QtText.h"
#include "RecordingView.h"
#include "SimProcess.h"
#include "SoundImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

using namespace oktu;
using oktu::test::Q;
using oktu::test::SimProcess;

namespace {

bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Whether the simulator ended within 5 s.
bool Ended(const SimProcess& sim) {
    for (int i = 0; i < 500 && sim.Running(); ++i) {
        QThread::msleep(10);
    }
    return !sim.Running();
}

} // namespace

class TestPortLinkSim : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString link_;

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        link_ = dir_.filePath("module-port");
        // The way the window and oktu-cli are told of a port the system does not report.
        qputenv("OKTU_EXTRA_PORTS", QFile::encodeName(link_));
    }

    void linkedPortComesAndGoes_data() {
        QTest::addColumn<int>("stopSignal");
        QTest::addColumn<bool>("program");
        QTest::newRow("SIGTERM, programmed through the link") << int(SIGTERM) << true;
        QTest::newRow("SIGINT") << int(SIGINT) << false;
    }

    void linkedPortComesAndGoes() {
        QFETCH(int, stopSignal);
        QFETCH(bool, program);
        PortWatcher watcher([] { return ListSystemPorts(ExtraPorts::Present); });
        QStringList log;
        watcher.SetListener([&log](const PortChanges& changes) {
            for (const std::string& line : PortChangeLines(changes)) {
                log << QString::fromStdString(line);
            }
        });
        const auto listed = [&watcher, this] {
            const std::vector<std::string> names = watcher.Names();
            return std::ranges::find(names, link_.toStdString()) != names.end();
        };
        watcher.Refresh();
        QVERIFY(!listed());

        SimProcess sim;
        QVERIFY(sim.Start({"--link", link_}));
        QVERIFY(QFileInfo(link_).isSymLink());
        QCOMPARE(QFileInfo(link_).symLinkTarget(), sim.PortPath());
        watcher.Refresh();
        QVERIFY(listed());
        const QString shown = link_ + Q(text::kPortTextSeparator) + Q(text::kExtraPortDescription);
        QCOMPARE(log, QStringList{Q(text::kPortAdded) + shown});
        QVERIFY(watcher.Select(link_.toStdString()));

        if (program) {
            QByteArray image(static_cast<qsizetype>(kImageSize), '\0');
            for (qsizetype i = 0; i < image.size(); ++i) {
                image[i] = static_cast<char>((i * 13 + i / 256) & 0xFF);
            }
            const Image bytes(reinterpret_cast<std::uint8_t*>(image.data()), kImageSize);
            StoreChecksum(bytes, ImageChecksum(bytes));
            QtSerialPort port;
            oktu::test::RecordingView view;
            const PortSelection selection{0, watcher.SelectedName(), 3};
            ModuleLink moduleLink(
                port, view, [&selection] { return selection; }, std::string());
            watcher.Hold(); // as the window holds its list while a task runs
            QCOMPARE(RunProgram(moduleLink, bytes), std::optional(ProgramOutcome::Success));
            watcher.Release();
            QCOMPARE(sim.Flash(), image);
        }

        QCOMPARE(::kill(static_cast<pid_t>(sim.Pid()), stopSignal), 0);
        QVERIFY(Ended(sim));
        QVERIFY(!QFileInfo(link_).isSymLink()); // taken away at exit
        QVERIFY(!QFileInfo::exists(link_));
        watcher.Refresh();
        QCOMPARE(log, (QStringList{Q(text::kPortAdded) + shown, Q(text::kPortRemoved) + shown}));
        // Still selected, so still shown: as gone.
        QCOMPARE(watcher.SelectedName(), link_.toStdString());
        const std::optional<std::size_t> row = watcher.SelectedRow();
        QVERIFY(row);
        QVERIFY(watcher.Entries()[*row].gone);
    }

    // Nothing that stands at the path is replaced, except a link of an earlier simulator whose
    // terminal is gone.
    void linkRefusesToReplace_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("regular file") << "file";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("dangling link elsewhere") << "dangling";
        QTest::newRow("link to a live terminal") << "terminal";
    }

    void linkRefusesToReplace() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("port");
        const QString target = dir.filePath("target");
        SimProcess other; // a terminal that is someone else's
        if (kind == "file") {
            QVERIFY(WriteAll(path, "mine"));
        } else if (kind == "folder") {
            QVERIFY(QDir(dir.path()).mkdir("port"));
        } else if (kind == "link") {
            QVERIFY(WriteAll(target, "mine"));
            QVERIFY(QFile::link(target, path));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(dir.filePath("nothing"), path));
        } else {
            QVERIFY(other.Start());
            QVERIFY(QFile::link(other.PortPath(), path));
        }
        const QFileInfo before(path);

        SimProcess sim;
        QVERIFY(!sim.Start({"--link", path}));
        QVERIFY(Ended(sim));
        const QFileInfo after(path);
        QCOMPARE(after.isSymLink(), before.isSymLink());
        QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
        QCOMPARE(after.isDir(), kind == "folder");
        if (kind == "file" || kind == "link") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
    }

    // A simulator killed outright leaves its link behind, to a terminal that is gone; the next
    // one takes the path over. (A terminal number far beyond the system's limit stands for the
    // gone one: a freed number could be taken by another program at any time.)
    void staleLinkIsTakenOver() {
        QTemporaryDir dir;
        const QString path = dir.filePath("port");
        QVERIFY(QFile::link("/dev/pts/2147483647", path));

        SimProcess sim;
        QVERIFY(sim.Start({"--link", path}));
        QCOMPARE(QFileInfo(path).symLinkTarget(), sim.PortPath());
        sim.Stop();
        QVERIFY(Ended(sim));
        QVERIFY(!QFileInfo(path).isSymLink());
    }

    // A second --link names no second path: refused before anything is made.
    void linkGivenTwice() {
        QTemporaryDir dir;
        SimProcess sim;
        QVERIFY(!sim.Start({"--link", dir.filePath("a"), "--link", dir.filePath("b")}));
        QVERIFY(Ended(sim));
        QVERIFY(!QFileInfo(dir.filePath("a")).isSymLink());
        QVERIFY(!QFileInfo(dir.filePath("b")).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestPortLinkSim)
#include "test_port_link_sim.moc"
