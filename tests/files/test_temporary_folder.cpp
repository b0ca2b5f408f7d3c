// A temporary folder goes with the program that made it: when the program ends by itself, and
// when a stop signal ends it, which still ends it as the signal asks.
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>

class TestTemporaryFolder : public QObject {
    Q_OBJECT
  private slots:
    void goneWithTheProgram_data();
    void goneWithTheProgram();
};

void TestTemporaryFolder::goneWithTheProgram_data() {
    QTest::addColumn<int>("stopSignal"); // 0: the program ends by itself
    QTest::newRow("ends by itself") << 0;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestTemporaryFolder::goneWithTheProgram() {
    QFETCH(int, stopSignal);
    QProcess child;
    child.start(TEMPORARY_FOLDER_CHILD, stopSignal == 0 ? QStringList{"quit"} : QStringList{});
    QVERIFY(child.waitForStarted());
    QByteArray line;
    while (!line.endsWith('\n')) {
        QVERIFY(child.waitForReadyRead(10'000));
        line += child.readAllStandardOutput();
    }
    const QString folder = QString::fromLocal8Bit(line.trimmed());
    QVERIFY(!folder.isEmpty());
    if (stopSignal != 0) {
        QVERIFY(QDir(folder).exists());
        ::kill(static_cast<pid_t>(child.processId()), stopSignal);
    }
    QVERIFY(child.waitForFinished(10'000));
    QVERIFY2(!QDir(folder).exists(), qPrintable(folder));
    if (stopSignal == 0) {
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    } else {
        // Ended by the signal, as it would have been without the folder.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    }
}

QTEST_GUILESS_MAIN(TestTemporaryFolder)
#include "test_temporary_folder.moc"
