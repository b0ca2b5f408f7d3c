// The temporary folder removed on a stop signal: the signal handler only writes the signal's
// number into a pipe; the event loop reads it, removes the folder, and raises the signal again
// with its earlier action.
#include "TemporaryFolder.h"

#include "StopSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace oktu {

namespace {

std::array<int, 2> pipeEnds = {-1, -1};
std::array<struct sigaction, kStopSignals.size()> previous{};
std::array<bool, kStopSignals.size()> caught{};

extern "C" void OnStopSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
    errno = saved;
}

void RestoreActions() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        if (caught[i]) {
            ::sigaction(kStopSignals[i], &previous[i], nullptr);
            caught[i] = false;
        }
    }
}

} // namespace

TemporaryFolder::TemporaryFolder() {
    if (!dir_.isValid() || pipeEnds[0] >= 0 ||
        ::pipe2(pipeEnds.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipeEnds[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Stopped(); });
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        ::sigaction(kStopSignals[i], nullptr, &previous[i]);
        if (previous[i].sa_handler == SIG_IGN) {
            continue; // not meant for this program (started with nohup, or in the background)
        }
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        caught[i] = ::sigaction(kStopSignals[i], &action, nullptr) == 0;
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (notifier_) {
        RestoreActions();
        notifier_.reset();
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        pipeEnds = {-1, -1};
    }
}

void TemporaryFolder::Stopped() {
    unsigned char byte = 0;
    if (::read(pipeEnds[0], &byte, 1) != 1) {
        return;
    }
    dir_.remove();
    // The end the signal asked for, as it would have come without the folder.
    RestoreActions();
    ::raise(byte);
}

} // namespace oktu
