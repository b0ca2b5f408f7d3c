// oktu-cli ports: the system's serial ports with what is known of each, and with --watch the
// ports added and removed until Ctrl-C.
#include "Jobs.h"
#include "Output.h"
#include "PortPolling.h"
#include "PortWatcher.h"
#include "QtSerialPort.h"
#include "TerminalView.h"

#include <QCoreApplication>
#include <QTimer>

#include <string>

namespace oktu::cli {

namespace {

// How often a running watch looks whether Ctrl-C came.
constexpr int kInterruptCheckMs = 100;

int Watch() {
    // Caught from before the first line: whoever reads the listing may stop the watch at once.
    const InterruptGuard guard;
    // Only what is there: a listed path comes and goes with what stands at it.
    PortWatcher watcher([] { return ListSystemPorts(ExtraPorts::Present); });
    watcher.Refresh();
    for (const PortEntry& entry : watcher.Entries()) {
        Out(PortListingLine(entry.port));
    }
    watcher.SetListener([](const PortChanges& changes) {
        for (const std::string& line : PortChangeLines(changes)) {
            Out(line);
        }
    });
    PortPolling polling(watcher);
    QTimer interrupt;
    QObject::connect(&interrupt, &QTimer::timeout, [] {
        if (InterruptGuard::Interrupted()) {
            QCoreApplication::quit();
        }
    });
    interrupt.start(kInterruptCheckMs);
    QCoreApplication::exec();
    return kExitDone;
}

} // namespace

int RunPorts(const Options& options) {
    if (options.watch) {
        return Watch();
    }
    for (const SystemPort& port : ListSystemPorts()) {
        Out(PortListingLine(port));
    }
    return kExitDone;
}

} // namespace oktu::cli
