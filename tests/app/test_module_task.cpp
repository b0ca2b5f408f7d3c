// The module commands with their task on the worker thread: the window shows what it showed
// when the task ran on the window thread, in the same order, for every way a task ends; the
// window thread keeps turning its event loop; the busy state at once; the rate and time left
// beside the caption; the task's own copy of the image; the window going away mid-task.
#include "DocumentTestAccess.h"
#include "ModuleLink.h"
#include "QtText.h"
#include "ScriptedModule.h"
#include "WindowFixture.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

using namespace oktu;
using namespace oktu::test;
using Step = ScriptedModule::Step;
using Fault = ScriptedModule::Fault;

namespace {

enum class Command { Program, Read, Verify };

QToolButton* Button(TForm1& f, Command command) {
    switch (command) {
    case Command::Program:
        return f.Controls().ProgramFlash;
    case Command::Read:
        return f.Controls().ReadFlash;
    case Command::Verify:
        return f.Controls().VerifyFlashClick;
    }
    return nullptr;
}

const std::vector<std::uint8_t>& Pattern() {
    static const std::vector<std::uint8_t> image = PatternImage(7);
    return image;
}

// A window with the pattern image ready, talking to a scripted module.
struct TaskWindow : WindowFixture {
    ScriptedModule module;
    explicit TaskWindow(bool inlineRun = false) {
        port = &module;
        inlineTasks = inlineRun;
    }
    ~TaskWindow() { form.reset(); } // the window lets go of the port before the port goes
    TForm1& MakeReady() {
        Make();
        std::ranges::copy(Pattern(), form->Document().Bytes().begin());
        DocumentTestAccess::SetImageReady(form->Document(), true);
        return *form;
    }
};

// The port between the program and a scripted module, with waits that take their time: a wait
// that finds no answer blocks for its whole time-out, as a real line does, or for longestMs when
// that is shorter.
class RealTimeWaits : public SerialPort {
  public:
    explicit RealTimeWaits(SerialPort& inner, int longestMs = std::numeric_limits<int>::max())
        : inner_(inner), longestMs_(longestMs) {}
    void SetListener(SerialPortListener* listener) override { inner_.SetListener(listener); }
    void SetName(const std::string& name) override { inner_.SetName(name); }
    std::string Name() const override { return inner_.Name(); }
    void SetRate(int baud) override { inner_.SetRate(baud); }
    void Open() override { inner_.Open(); }
    void Close() override { inner_.Close(); }
    bool IsOpen() const override { return inner_.IsOpen(); }
    void Purge() override { inner_.Purge(); }
    void SetRts(bool on) override { inner_.SetRts(on); }
    void Write(std::span<const std::uint8_t> bytes) override { inner_.Write(bytes); }
    using SerialPort::Write;
    bool WaitForByte(int timeoutMs) override {
        if (inner_.WaitForByte(timeoutMs)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, longestMs_)));
        return false;
    }
    std::size_t Read(std::span<std::uint8_t> into) override { return inner_.Read(into); }
    std::size_t BytesWaiting() override { return inner_.BytesWaiting(); }

  private:
    SerialPort& inner_;
    int longestMs_;
};

// ---- The scenarios of the order test
// --------------------------------------------------------------
const QString kAbortBox = "Box question " + QString(text::kAbortQuestion);

struct Scenario {
    const char* name;
    Command command;
    // Faults, expected boxes and hooks; runs before the click.
    std::function<void(TaskWindow&)> setUp;
    QString shows; // an entry the journal must hold
    // With a hook that asks a question: the first entry the task shows after the hook. With the
    // worker the question comes before it (it shows at once); inline, it waits for the task's
    // next point of taking events.
    QString afterHook;
};

// At step, from inside the task: the abort button (or the window's close button) is clicked and
// the question answered.
void AskAt(TaskWindow& w, Step step, bool close, Answer answer) {
    w.module.At(step, [&w, close, answer] {
        w.OnWindowThread([&w, close, answer] {
            w.prompter.ExpectQuestion(text::kAbortQuestion, answer);
            if (close) {
                if (answer == Answer::Yes) {
                    DocumentTestAccess::SetModified(
                        w.form->Document(),
                        true); // the window's own question comes after the task
                    w.prompter.ExpectQuestion(text::kCloseQuestion, Answer::No);
                }
                w.form->close();
            } else {
                w.form->Controls().AbortButton->click();
            }
        });
    });
}

void ExpectMessage(TaskWindow& w, std::string_view message) {
    w.prompter.ExpectMessage(Q(message));
}

QString Position(std::size_t value) {
    return "Position " + QString::number(value);
}

const std::vector<Scenario>& Scenarios() {
    using C = Command;
    const QString noRespond = "Log " + Q(text::kNoRespondLog);
    static const std::vector<Scenario> table = {
        {"program: success", C::Program, {}, "Caption " + Q(text::kProgrammingSuccessful), {}},
        {"program: silent module",
         C::Program,
         [](TaskWindow& w) {
             w.module.SetSilent();
             ExpectMessage(w, text::kNoRespondMessage);
         },
         noRespond,
         {}},
        {"program: not ready",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Ack(), Fault::Wrong);
             ExpectMessage(w, text::kModulNotReady);
         },
         "Log " + Q(text::kModulNotReady),
         {}},
        {"program: erasing not possible",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Erase(), Fault::Wrong);
             ExpectMessage(w, text::kErasingNotPossible);
         },
         "Log " + Q(text::kErasingNotPossible),
         {}},
        {"program: erase step refused",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::EraseStep(7), Fault::Wrong);
             ExpectMessage(w, text::kErasingAborted);
         },
         "Log " + Q(text::kErasingAborted),
         {}},
        {"program: not ready for the pages",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Prog(), Fault::Wrong);
             ExpectMessage(w, text::kProgrammationNotPossible);
         },
         "Log " + Q(text::kProgrammationNotPossible),
         {}},
        {"program: page refused",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Page(100), Fault::Wrong);
             ExpectMessage(w, text::kWritingFailed);
         },
         "Box message " + Q(text::kWritingFailed),
         {}},
        {"program: page unanswered",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Page(100), Fault::Silent);
             ExpectMessage(w, text::kNoRespondMessage);
         },
         noRespond,
         {}},
        {"program: check step refused",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Check(3), Fault::Wrong);
             ExpectMessage(w, text::kCheckingImpossible);
         },
         "Log " + Q(text::kCheckingImpossible),
         {}},
        {"program: checksum differs",
         C::Program,
         [](TaskWindow& w) { w.module.FailAt(Step::Checksum(), Fault::Wrong); },
         "Caption " + Q(text::kProgrammingFailed),
         {}},
        {"program: line gone",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Page(100), Fault::HangUp);
             w.prompter.ExpectError("Cannot read from COM1: the line is gone.");
         },
         "Box error Cannot read from COM1: the line is gone.",
         {}},
        {"program: port refused",
         C::Program,
         [](TaskWindow& w) {
             w.module.FailOpen();
             w.prompter.ExpectError("Cannot open COM1.");
         },
         "Box error Cannot open COM1.",
         {}},
        {"program: abort", C::Program,
         [](TaskWindow& w) { AskAt(w, Step::Page(40), false, Answer::Yes); },
         "Log " + QString(text::kTaskAborted), Position(41 * kPageSize)},
        {"program: abort answered No", C::Program,
         [](TaskWindow& w) { AskAt(w, Step::Page(40), false, Answer::No); },
         "Caption " + Q(text::kProgrammingSuccessful), Position(41 * kPageSize)},
        {"program: abort during the check runs on", C::Program,
         [](TaskWindow& w) { AskAt(w, Step::Check(4), false, Answer::Yes); },
         "Caption " + Q(text::kProgrammingSuccessful), "Log " + QString(text::kTaskAborted)},
        {"program: close, Yes", C::Program,
         [](TaskWindow& w) {
             w.form->show();
             AskAt(w, Step::Page(20), true, Answer::Yes);
         },
         "Box question " + QString(text::kCloseQuestion), Position(21 * kPageSize)},
        {"program: close, No", C::Program,
         [](TaskWindow& w) {
             w.form->show();
             AskAt(w, Step::Page(20), true, Answer::No);
         },
         "Caption " + Q(text::kProgrammingSuccessful), Position(21 * kPageSize)},
        {"read: complete, saved",
         C::Read,
         [](TaskWindow& w) { w.prompter.ExpectSave(text::kSaveBinFilter, w.Path("read.bin")); },
         "Box save " + QString(text::kSaveBinFilter),
         {}},
        {"read: silent module",
         C::Read,
         [](TaskWindow& w) {
             w.module.SetSilent();
             ExpectMessage(w, text::kNoRespondMessage);
         },
         noRespond,
         {}},
        {"read: short block",
         C::Read,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Block(9), Fault::Short);
             ExpectMessage(w, text::kIncompleteBlock);
         },
         "Log " + Q(text::kIncompleteBlock),
         {}},
        {"read: unexpected data",
         C::Read,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Block(0), Fault::ExtraByte);
             ExpectMessage(w, text::kUnexpectedData);
         },
         "Log " + Q(text::kUnexpectedData),
         {}},
        {"read: line gone",
         C::Read,
         [](TaskWindow& w) {
             w.module.FailAt(Step::Block(50), Fault::HangUp);
             w.prompter.ExpectError("Cannot read from COM1: the line is gone.");
         },
         "Box error Cannot read from COM1: the line is gone.",
         {}},
        {"read: no port selected",
         C::Read,
         [](TaskWindow& w) {
             w.ports.clear();
             w.form->InitForm();
             ExpectMessage(w, text::kNoPortSelected);
         },
         "Box message " + Q(text::kNoPortSelected),
         {}},
        {"read: abort", C::Read,
         [](TaskWindow& w) { AskAt(w, Step::Block(100), false, Answer::Yes); },
         "Log " + QString(text::kTaskAborted), "Caption " + Q(text::kWaiting)},
        {"verify: equal",
         C::Verify,
         [](TaskWindow& w) { std::ranges::copy(Pattern(), w.module.Flash().begin()); },
         "Caption " + Q(text::kCheckingSuccessful),
         {}},
        {"verify: difference",
         C::Verify,
         [](TaskWindow& w) {
             std::ranges::copy(Pattern(), w.module.Flash().begin());
             w.module.Flash()[0x100] ^= 0x01;
         },
         "Caption " + Q(text::kCheckingFailedAt) + "00100",
         {}},
        {"verify: silent module",
         C::Verify,
         [](TaskWindow& w) {
             w.module.SetSilent();
             ExpectMessage(w, text::kNoRespondMessage);
         },
         noRespond,
         {}},
        {"verify: abort", C::Verify,
         [](TaskWindow& w) {
             std::ranges::copy(Pattern(), w.module.Flash().begin());
             AskAt(w, Step::Block(100), false, Answer::Yes);
         },
         "Log " + QString(text::kTaskAborted), "Caption " + Q(text::kWaiting)},
    };
    return table;
}

struct Run {
    QStringList journal; // what the window showed, in order, as its thread saw it
    QStringList ops;     // what the port saw
    QString problems;    // the boxes that went wrong
};

Run RunScenario(const Scenario& scenario, bool inlineTasks) {
    Run run;
    TaskWindow w(inlineTasks);
    w.journal = [&run](const std::string& entry) { run.journal << QString::fromStdString(entry); };
    TForm1& f = w.MakeReady();
    if (scenario.setUp) {
        scenario.setUp(w);
    }
    Button(f, scenario.command)->click();
    if (!w.WaitForTask()) {
        run.problems = "the task did not end";
        return run;
    }
    // A close asked for during the task comes once the task has ended.
    if (scenario.shows.endsWith(text::kCloseQuestion) &&
        !QTest::qWaitFor([&f] { return !f.isVisible(); }, 10000)) {
        run.problems = "the window did not close";
        return run;
    }
    for (const std::string& op : w.module.Ops()) {
        run.ops << QString::fromStdString(op);
    }
    run.problems = w.prompter.Problems();
    return run;
}

} // namespace

class TestModuleTask : public QObject {
    Q_OBJECT
  private slots:
    void effectsInOrder_data();
    void effectsInOrder();
    void windowTurnsWhileTheTaskWaits();
    void busyStateAtOnce_data();
    void busyStateAtOnce();
    void rateBesideTheCaption_data();
    void rateBesideTheCaption();
    void taskKeepsTheImageOfItsStart_data();
    void taskKeepsTheImageOfItsStart();
    void windowGoesAwayDuringATask();
};

void TestModuleTask::effectsInOrder_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < Scenarios().size(); ++i) {
        QTest::newRow(Scenarios()[i].name) << static_cast<int>(i);
    }
}

void TestModuleTask::effectsInOrder() {
    QFETCH(int, index);
    const Scenario& scenario = Scenarios()[static_cast<std::size_t>(index)];
    Run reference = RunScenario(scenario, true);
    Run worker = RunScenario(scenario, false);
    QVERIFY2(reference.problems.isEmpty(), qPrintable(reference.problems));
    QVERIFY2(worker.problems.isEmpty(), qPrintable(worker.problems));
    QVERIFY2(reference.journal.contains(scenario.shows), qPrintable(reference.journal.join('\n')));
    QVERIFY(reference.journal.startsWith("Busy") && reference.journal.contains("Idle"));

    if (!scenario.afterHook.isEmpty()) {
        // The question shows at once with the worker: before the task goes on.
        const qsizetype asked = worker.journal.indexOf(kAbortBox);
        const qsizetype after = worker.journal.indexOf(scenario.afterHook);
        QVERIFY(asked >= 0 && after >= 0);
        QVERIFY2(asked < after, qPrintable(QString("asked at %1, \"%2\" at %3")
                                               .arg(asked)
                                               .arg(scenario.afterHook)
                                               .arg(after)));
        // Apart from the question's own place, everything comes in the same order.
        reference.journal.removeAll(kAbortBox);
        worker.journal.removeAll(kAbortBox);
    }
    QCOMPARE(worker.journal, reference.journal);
    QCOMPARE(worker.ops, reference.ops);
}

// A 10 ms timer on the window thread notes its longest gap while a Read waits 1.5 s (of its 5)
// on a module that says nothing: the window thread keeps turning its event loop. 500 ms is a
// bound no healthy run comes near, not a goal (the goal is measured by window_bench).
void TestModuleTask::windowTurnsWhileTheTaskWaits() {
    constexpr int kWaitMs = 1500; // three times the bound: a stalled loop cannot hide in it
    ScriptedModule module;
    module.SetSilent();
    RealTimeWaits port(module, kWaitMs);
    WindowFixture w;
    w.port = &port;
    TForm1& f = w.Make();
    w.prompter.ExpectMessage(Q(text::kNoRespondMessage));

    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - last);
        last = clock.elapsed();
    });
    tick.start();
    clock.start();
    f.Controls().ReadFlash->click();
    QVERIFY(w.WaitForTask());
    longest = std::max(longest, clock.elapsed() - last);
    QVERIFY2(clock.elapsed() >= kWaitMs, "the wait took its time");
    QVERIFY2(longest < 500, qPrintable(QString("longest gap %1 ms").arg(longest)));
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
    w.form.reset();
}

void TestModuleTask::busyStateAtOnce_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("program") << Command::Program;
    QTest::newRow("read") << Command::Read;
    QTest::newRow("verify") << Command::Verify;
}

// When the click returns, before the task has shown anything: the buttons are disabled, the
// abort button shown and the last outcome's colour gone.
void TestModuleTask::busyStateAtOnce() {
    QFETCH(Command, command);
    TaskWindow w;
    TForm1& f = w.MakeReady();
    std::ranges::copy(Pattern(), w.module.Flash().begin());
    f.Progress().SetColour(ProgressColour::Success);
    if (command == Command::Read) {
        w.prompter.ExpectSave(text::kSaveBinFilter, std::nullopt);
    }
    Button(f, command)->click();
    QVERIFY(f.Tasks().Running());
    QVERIFY(!f.Controls().AbortButton->isHidden());
    QVERIFY(!f.Controls().Panel1->isEnabled() && !f.Controls().Panel2->isEnabled());
    QCOMPARE(f.Progress().Colour(), looks::kRest);
    QVERIFY(w.WaitForTask());
    QVERIFY(f.Controls().AbortButton->isHidden() && f.Controls().Panel1->isEnabled() &&
            f.Controls().Panel2->isEnabled());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleTask::rateBesideTheCaption_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("slowAt");      // the page or block after which the task waits 300 ms
    QTest::addColumn<QString>("caption"); // the caption while the rate shows
    QTest::newRow("program: the pages") << Command::Program << 1000 << Q(text::kProgrammingPage);
    QTest::newRow("read: the blocks") << Command::Read << 1000 << Q(text::kReadingFlash);
    QTest::newRow("verify: the blocks") << Command::Verify << 1000 << Q(text::kReadingFlash);
}

// The rate shows beside the caption during the pages or blocks only, and its caption stays as
// it was. A pause in the middle gives the average a span to measure.
void TestModuleTask::rateBesideTheCaption() {
    QFETCH(Command, command);
    QFETCH(int, slowAt);
    QFETCH(QString, caption);
    TaskWindow w;
    TForm1& f = w.MakeReady();
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    std::ranges::copy(Pattern(), w.module.Flash().begin());
    if (command == Command::Read) {
        w.prompter.ExpectSave(text::kSaveBinFilter, std::nullopt);
    }
    const auto slow = [] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); };
    w.module.At(command == Command::Program ? Step::Page(slowAt) : Step::Block(slowAt), slow);

    // Every time the rate shows or goes, with the caption of that moment.
    struct Seen {
        bool shown;
        QString text;
        QString caption;
    };
    QList<Seen> seen;
    struct Watch : QObject {
        std::function<void(bool)> told;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show || e->type() == QEvent::Hide) {
                told(e->type() == QEvent::Show);
            }
            return false;
        }
    } watch;
    watch.told = [&](bool shown) {
        seen.append(
            {shown, f.Controls().LabelRate->text(), f.Controls().GroupBoxProgress->title()});
    };
    f.Controls().LabelRate->installEventFilter(&watch);

    Button(f, command)->click();
    QVERIFY(w.WaitForTask());
    f.Controls().LabelRate->removeEventFilter(&watch);

    QVERIFY(!seen.isEmpty());
    const QRegularExpression form(R"(^\d+\.\d kB/s  \d+:\d\d left$)");
    for (const Seen& s : seen) {
        QVERIFY2(s.caption.startsWith(caption), qPrintable(s.caption));
        if (s.shown) {
            QVERIFY2(form.match(s.text).hasMatch(), qPrintable(s.text));
        }
    }
    QVERIFY(seen.first().shown && !seen.last().shown);
    QVERIFY(f.Controls().LabelRate->isHidden());
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

void TestModuleTask::taskKeepsTheImageOfItsStart_data() {
    QTest::addColumn<Command>("command");
    QTest::newRow("program sends it") << Command::Program;
    QTest::newRow("verify compares with it") << Command::Verify;
}

// The working image changes under a running task: the task goes on with the image as it was when
// it began.
void TestModuleTask::taskKeepsTheImageOfItsStart() {
    QFETCH(Command, command);
    TaskWindow w;
    TForm1& f = w.MakeReady();
    std::ranges::copy(Pattern(), w.module.Flash().begin());
    w.module.At(command == Command::Program ? Step::Page(10) : Step::Block(10), [&w] {
        w.OnWindowThread(
            [&w] { std::ranges::fill(w.form->Document().Bytes(), std::uint8_t{0x5A}); });
    });
    Button(f, command)->click();
    QVERIFY(w.WaitForTask());
    QCOMPARE(f.Document().Bytes()[kImageSize / 2], std::uint8_t{0x5A}); // it did change
    QVERIFY(std::ranges::equal(w.module.Flash(), Pattern()));
    QCOMPARE(f.Progress().Colour(), looks::kSuccess);
    QVERIFY2(w.prompter.Clean(), qPrintable(w.prompter.Problems()));
}

// The window is destroyed while a task runs: the task stops at its next abort point, closes the
// port, and the worker is joined.
void TestModuleTask::windowGoesAwayDuringATask() {
    TaskWindow w;
    TForm1& f = w.MakeReady();
    std::atomic<bool> reached = false;
    std::atomic<bool> going = false;
    w.module.At(Step::Page(100), [&] {
        reached = true;
        while (!going) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The window thread is in the window's destruction by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    f.Controls().ProgramFlash->click();
    QTRY_VERIFY_WITH_TIMEOUT(reached, 60000);
    going = true;
    w.form.reset();
    QVERIFY(!w.module.IsOpen());
    QCOMPARE(w.module.Ops().back(), std::string("Close"));
    QVERIFY(w.module.PagesReceived() < kPageCount);
}

QTEST_MAIN(TestModuleTask)
#include "test_module_task.moc"
