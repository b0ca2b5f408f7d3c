// The window benchmark: the window thread's longest stall while Program, Read and Verify run
// against oktu-module-sim over the Qt SerialPort backend, and while a Read waits on a silent one.
#include "DocumentTestAccess.h"
#include "MainWindow.h"
#include "ProgressBox.h"
#include "Prompter.h"
#include "QtSerialPort.h"
#include "SimProcess.h"
#include "SoundImage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

using namespace oktu;

namespace {

constexpr int kDefaultRuns = 3;
constexpr double kGoalMs = 50.0;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "window_bench: %s\n", what.c_str());
    std::exit(1);
}

// Every box closes at once; the save after a read is cancelled.
class QuietPrompter : public Prompter {
  public:
    QStringList messages;
    void Message(const QString& text) override { messages << text; }
    Answer Question(const QString&, Buttons) override { return Answer::No; }
    void Error(const QString& text) override { Fail("error box: " + text.toStdString()); }
    std::optional<QString> OpenFile(const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> SaveFile(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

struct Stall {
    double wallMs = 0; // the longest gap between two turns of the event loop
    double cpuMs = 0;  // the most CPU time the window thread spent within one gap
};

double ThreadCpuNs() {
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    return static_cast<double>(cpu.tv_sec) * 1e9 + static_cast<double>(cpu.tv_nsec);
}

// From the click to the end of the command, a 1 ms timer notes the gaps between its ticks: the
// longest time the window thread went without turning its event loop, and the most CPU time it
// spent within one such gap. On a shared machine the first also holds the time the thread waited
// for a core; the second is its own work.
Stall LongestStall(TForm1& form, QToolButton* button) {
    QElapsedTimer clock;
    qint64 last = 0;
    double lastCpu = 0;
    Stall stall;
    const auto note = [&] {
        const qint64 now = clock.nsecsElapsed();
        const double cpu = ThreadCpuNs();
        stall.wallMs = std::max(stall.wallMs, static_cast<double>(now - last) / 1e6);
        stall.cpuMs = std::max(stall.cpuMs, (cpu - lastCpu) / 1e6);
        if (qEnvironmentVariableIsSet("WINDOW_BENCH_GAPS") && now - last > 15'000'000) {
            std::fprintf(stderr, "gap %.1f ms (CPU %.1f ms) at %.1f ms, caption \"%s\"\n",
                         static_cast<double>(now - last) / 1e6, (cpu - lastCpu) / 1e6,
                         static_cast<double>(now) / 1e6,
                         qPrintable(form.Controls().GroupBoxProgress->title()));
        }
        last = now;
        lastCpu = cpu;
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, note);
    tick.start();
    clock.start();
    lastCpu = ThreadCpuNs();
    button->click();
    while (form.Tasks().Running()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    note();
    return stall;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Row(const char* job, const std::vector<Stall>& stalls) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Stall& s : stalls) {
        wall.push_back(s.wallMs);
        cpu.push_back(s.cpuMs);
    }
    const double worst = *std::max_element(wall.begin(), wall.end());
    std::printf("%-22s %10.1f %10.1f %10.1f %10.1f   %s\n", job, Median(wall), worst, Median(cpu),
                *std::max_element(cpu.begin(), cpu.end()), worst < kGoalMs ? "yes" : "no");
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : kDefaultRuns;
    const QString simPath = args.size() > 2 ? args[2] : QStringLiteral(OKTU_MODULE_SIM);

    test::SimProcess module;
    if (!module.Start({}, {}, simPath)) {
        Fail("the simulator at " + simPath.toStdString() + " gave no terminal");
    }
    test::SimProcess silent;
    if (!silent.Start(QStringList{"--silent"}, {}, simPath)) {
        Fail("the simulator at " + simPath.toStdString() + " gave no terminal");
    }
    QTemporaryDir dir;
    QuietPrompter prompter;
    std::vector<SystemPort> ports = {{module.Port(), ""}, {silent.Port(), ""}};

    WindowDeps deps;
    deps.prompter = &prompter;
    deps.listPorts = [&ports] { return ports; };
    deps.settingsPath = dir.filePath("OKTU.ini").toStdString();
    TForm1 form(deps);
    form.show();

    for (std::size_t i = 0; i < kImageSize; ++i) {
        form.Document().Bytes()[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 9));
    }
    StoreChecksum(form.Document().Bytes(), ImageChecksum(form.Document().Bytes()));
    DocumentTestAccess::SetImageReady(form.Document(), true);
    DocumentTestAccess::SetModified(form.Document(), false);

    // The port list is sorted: find each simulator's row.
    const auto choose = [&form](const std::string& port) {
        for (int row = 0; row < form.Controls().cmbPort->count(); ++row) {
            if (form.Controls().cmbPort->item(row)->text().toStdString() == port) {
                form.Controls().cmbPort->setCurrentRow(row);
                return;
            }
        }
        Fail("port not listed: " + port);
    };

    // The window has drawn itself once before the user clicks.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    std::vector<Stall> program;
    std::vector<Stall> read;
    std::vector<Stall> verify;
    std::vector<Stall> silentRead;
    for (int run = 0; run < runs; ++run) {
        choose(module.Port());
        program.push_back(LongestStall(form, form.Controls().ProgramFlash));
        if (form.Progress().Colour() != looks::kSuccess) {
            Fail("the programming failed");
        }
        read.push_back(LongestStall(form, form.Controls().ReadFlash));
        verify.push_back(LongestStall(form, form.Controls().VerifyFlashClick));
        if (form.Progress().Colour() != looks::kSuccess) {
            Fail("the verify failed");
        }
        choose(silent.Port());
        prompter.messages.clear();
        silentRead.push_back(LongestStall(form, form.Controls().ReadFlash));
        if (prompter.messages.size() != 1) {
            Fail("the silent module was not reported");
        }
        std::fprintf(stderr, "run %d of %d done\n", run + 1, runs);
    }

    std::printf("window_bench: the window thread's longest stall, %d run(s); milliseconds\n", runs);
    std::printf("%-22s %10s %10s %10s %10s   %s\n", "command", "wall", "(worst)", "CPU", "(worst)",
                "wall under 50 ms");
    Row("program", program);
    Row("read", read);
    Row("verify", verify);
    Row("read, silent module", silentRead);
    return 0;
}
