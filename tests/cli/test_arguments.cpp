// Tests of oktu-cli's command line in process: whatever words come, in whatever order, the
// reading ends in a run, a help, a version or a usage error, and never crashes.
#include "Arguments.h"
#include "CliTexts.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace oktu::cli;

namespace {

using Kind = Arguments::Kind;

Arguments Parse(QStringList words) {
    words.prepend("oktu-cli");
    return ParseArguments(words);
}

// The words a command line is made of: every command, every option (with and without a value
// joined by '='), values that look like commands or options, and odd texts.
const QStringList kWords = {
    "build",
    "info",
    "ports",
    "program",
    "read",
    "verify",
    "--sound",
    "--watch",
    "--image",
    "--tracks",
    "--params",
    "--no-checks",
    "-o",
    "--output",
    "--json",
    "--port",
    "--baud",
    "--quiet",
    "--help",
    "-h",
    "--version",
    "-v",
    "--",
    "-",
    "",
    "x.bin",
    "115200",
    "1,2,3",
    "--port=program",
    "--sound=",
    "-o=build",
    "--unknown",
    "-abc",
    "=",
    "build=1",
    "ä€",
    "assemble",
    "--set",
    "--peak",
    "--no-trim",
    "-3",
    "--labels",
    "drive",
    "--throttle",
    "0:0,1:50",
    "--length",
};

// Checks what a reading promises, whatever the words were.
void CheckSound(const Arguments& a, const QStringList& words) {
    const QString where = words.join(' ');
    switch (a.kind) {
    case Kind::Usage:
        QVERIFY2(!a.text.isEmpty(), qPrintable(where)); // a usage error always says what
        break;
    case Kind::Help:
        QVERIFY2(!a.text.isEmpty(), qPrintable(where));
        break;
    case Kind::Version:
        break;
    case Kind::Run: {
        const Options& o = a.options;
        const bool takesFile = o.job != Job::Build && o.job != Job::Ports && o.job != Job::Doctor;
        QVERIFY2(!takesFile || !o.file.isEmpty() || words.contains(QString()), qPrintable(where));
        if (o.job == Job::Build) {
            // The tracks come from the line, or from a label or set file read later.
            const bool fromFile = !o.labels.isEmpty() || !o.set.isEmpty() ||
                                  words.contains("--labels") || words.contains("--set");
            QVERIFY2((o.tracks.size() == 21 || (fromFile && o.tracks.isEmpty())) &&
                         o.params.size() == 3,
                     qPrintable(where));
            QVERIFY2(o.set.isEmpty() || (o.sound.isEmpty() && o.image.isEmpty()),
                     qPrintable(where));
        }
        if (o.job == Job::Drive) {
            // A run has its course, a length or a time to play to, and a file to write.
            QVERIFY2(!o.drive.plan.course.empty() && !o.output.isEmpty() &&
                         (o.drive.plan.length || oktu::drive::NamedEnd(o.drive.plan) > 0),
                     qPrintable(where));
        }
        if (o.job == Job::Build || o.job == Job::Assemble) {
            QVERIFY2(o.peak >= -40 && o.peak <= 12, qPrintable(where));
        }
        break;
    }
    }
}

} // namespace

class TestArguments : public QObject {
    Q_OBJECT
  private slots:
    void optionBeforeItsCommand_data();
    void optionBeforeItsCommand();
    void wordsInAnyOrder();
    void longRandomLines();
    void aGoodLineStillRuns();
    void portsWatch_data();
    void portsWatch();
    void aSetsOptions_data();
    void aSetsOptions();
};

void TestArguments::optionBeforeItsCommand_data() {
    QTest::addColumn<QStringList>("words");
    QTest::newRow("--sound build") << QStringList{"--sound", "build"};
    QTest::newRow("-o build") << QStringList{"-o", "build"};
    QTest::newRow("--port program") << QStringList{"--port", "program"};
    QTest::newRow("--baud verify") << QStringList{"--baud", "verify"};
    QTest::newRow("--port read") << QStringList{"--port", "read"};
    QTest::newRow("--port read with a file") << QStringList{"--port", "read", "x.bin"};
    // The option takes its value, and the command comes after both.
    QTest::newRow("--port P verify") << QStringList{"--port", "/dev/ttyUSB0", "verify", "x.bin"};
    QTest::newRow("-o OUT build") << QStringList{"-o", "out.bin", "build", "--sound", "s.raw"};
    QTest::newRow("--quiet --baud R program")
        << QStringList{"--quiet", "--baud", "57600", "program", "x.bin"};
}

void TestArguments::optionBeforeItsCommand() {
    QFETCH(QStringList, words);
    const Arguments a = Parse(words);
    QCOMPARE(int(a.kind), int(Kind::Usage));
    QCOMPARE(a.text, QString(text::kCommandFirst));
}

// Every line of up to three words from the vocabulary.
void TestArguments::wordsInAnyOrder() {
    const qsizetype n = kWords.size();
    Parse({}); // no word at all
    for (qsizetype i = 0; i < n; ++i) {
        CheckSound(Parse({kWords[i]}), {kWords[i]});
        for (qsizetype j = 0; j < n; ++j) {
            const QStringList two = {kWords[i], kWords[j]};
            CheckSound(Parse(two), two);
            for (qsizetype k = 0; k < n; ++k) {
                const QStringList three = {kWords[i], kWords[j], kWords[k]};
                CheckSound(Parse(three), three);
                if (QTest::currentTestFailed()) {
                    return;
                }
            }
        }
    }
}

// Longer lines, drawn with a fixed seed so that a failure can be replayed.
void TestArguments::longRandomLines() {
    QRandomGenerator random(20261215);
    for (int line = 0; line < 3000; ++line) {
        QStringList words;
        const int count = random.bounded(4, 12);
        for (int w = 0; w < count; ++w) {
            words << kWords[random.bounded(int(kWords.size()))];
        }
        CheckSound(Parse(words), words);
        if (QTest::currentTestFailed()) {
            return;
        }
    }
}

// The mend refuses nothing that was right: options after the command, globals before it.
void TestArguments::aGoodLineStillRuns() {
    const Arguments a =
        Parse({"--quiet", "program", "x.bin", "--port", "program", "--baud", "57600"});
    QCOMPARE(int(a.kind), int(Kind::Run));
    QCOMPARE(int(a.options.job), int(Job::Program));
    QCOMPARE(a.options.file, QString("x.bin"));
    QCOMPARE(a.options.port, QString("program"));
    QCOMPARE(a.options.baudIndex, 2);
    QVERIFY(a.options.quiet);
}

void TestArguments::portsWatch_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("watch");
    QTest::newRow("ports") << QStringList{"ports"} << int(Kind::Run) << false;
    QTest::newRow("ports --watch") << QStringList{"ports", "--watch"} << int(Kind::Run) << true;
    QTest::newRow("--quiet ports --watch")
        << QStringList{"--quiet", "ports", "--watch"} << int(Kind::Run) << true;
    // A flag takes no value, so it cannot take the command's place: any order does.
    QTest::newRow("--watch ports") << QStringList{"--watch", "ports"} << int(Kind::Run) << true;
    QTest::newRow("--watch with another command")
        << QStringList{"doctor", "--watch"} << int(Kind::Usage) << false;
    QTest::newRow("ports --watch PORT")
        << QStringList{"ports", "--watch", "ttyUSB0"} << int(Kind::Usage) << false;
}

void TestArguments::portsWatch() {
    QFETCH(QStringList, words);
    QFETCH(int, kind);
    QFETCH(bool, watch);
    const Arguments a = Parse(words);
    QCOMPARE(int(a.kind), kind);
    if (a.kind == Kind::Run) {
        QCOMPARE(int(a.options.job), int(Job::Ports));
        QCOMPARE(a.options.watch, watch);
    }
}

void TestArguments::aSetsOptions_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("job");
    QTest::addColumn<double>("peak");
    QTest::addColumn<bool>("noTrim");
    QTest::newRow("assemble, defaults")
        << QStringList{"assemble", "s.txt", "-o", "o.wav"} << int(Job::Assemble) << -1.0 << false;
    QTest::newRow("assemble, options first")
        << QStringList{"assemble", "--no-trim", "--peak", "-6.5", "-o", "o.wav", "s.txt"}
        << int(Job::Assemble) << -6.5 << true;
    QTest::newRow("build --set, the peak joined")
        << QStringList{"build", "-o", "x.bin", "--peak=0", "--set", "s.txt"} << int(Job::Build)
        << 0.0 << false;
}

// The set's options land where the jobs look for them, whatever their order.
void TestArguments::aSetsOptions() {
    QFETCH(QStringList, words);
    QFETCH(int, job);
    QFETCH(double, peak);
    QFETCH(bool, noTrim);
    const Arguments a = Parse(words);
    QCOMPARE(int(a.kind), int(Kind::Run));
    QCOMPARE(int(a.options.job), job);
    QCOMPARE(a.options.peak, peak);
    QCOMPARE(a.options.noTrim, noTrim);
    QCOMPARE(job == int(Job::Assemble) ? a.options.file : a.options.set, QString("s.txt"));
    QVERIFY(a.options.tracks.isEmpty());
}

QTEST_APPLESS_MAIN(TestArguments)
#include "test_arguments.moc"
