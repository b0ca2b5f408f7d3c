// The window's demo folder goes with the window, however it ends: closed, or ended by SIGTERM,
// SIGHUP or SIGINT, which still end it as they ask.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestDemoFolder : public QObject {
    Q_OBJECT
  private slots:
    void goneWhenTheWindowIsStopped_data();
    void goneWhenTheWindowIsStopped();
};

void TestDemoFolder::goneWhenTheWindowIsStopped_data() {
    QTest::addColumn<int>("stopSignal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestDemoFolder::goneWhenTheWindowIsStopped() {
    QFETCH(int, stopSignal);
    QTemporaryDir temp; // the window's temporary folder, watched
    QTemporaryDir home;
    QTemporaryDir runtime; // Qt's own, kept out of the folder watched
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("OKTU_DEMO", "1");
    env.insert("TMPDIR", temp.path());
    env.insert("XDG_CONFIG_HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    window.setProcessEnvironment(env);
    window.setWorkingDirectory(home.path());
    window.start(OKTU_WINDOW, {});
    QVERIFY(window.waitForStarted());
    // The demo is in place once its label file is there: the window has opened both by then.
    QElapsedTimer waited;
    waited.start();
    QString folder;
    while (folder.isEmpty() && waited.elapsed() < 30'000) {
        for (const QFileInfo& entry :
             QDir(temp.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (QFile::exists(entry.filePath() + "/oktu-demo-labels.txt")) {
                folder = entry.filePath();
            }
        }
        QTest::qWait(50);
    }
    QVERIFY2(!folder.isEmpty(), qPrintable(window.readAllStandardError()));
    QTest::qWait(300); // the window opens its files

    ::kill(static_cast<pid_t>(window.processId()), stopSignal);
    QVERIFY(window.waitForFinished(20'000));
    QCOMPARE(window.exitStatus(), QProcess::CrashExit); // ended by the signal, as it asked
    QVERIFY2(!QDir(folder).exists(), qPrintable(folder));
    QCOMPARE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

QTEST_GUILESS_MAIN(TestDemoFolder)
#include "test_demo_folder.moc"
