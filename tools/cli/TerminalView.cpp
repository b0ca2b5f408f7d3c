// The terminal's module view: log and message lines, the progress line or progress lines, Ctrl-C.
#include "TerminalView.h"
#include "Output.h"

#include "StopSignals.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <thread>

namespace oktu::cli {

namespace {

constexpr auto kRedrawEvery = std::chrono::milliseconds(100);
// Lines closer than this are left out: a phase that runs in a flash (the compare) gives one.
constexpr auto kLineEvery = std::chrono::milliseconds(250);
constexpr int kBarWidth = 24;
constexpr std::size_t kCaptionWidth = 28;
constexpr char kClearLine[] = "\r\033[K";

volatile std::sig_atomic_t interrupted = 0;
// Ctrl-C, and the polite ends a terminal or a system sends: each stops a module job as an abort
// does, so the module gets its closing pulse and the port is closed.
std::array<struct sigaction, kStopSignals.size()> previousActions{};

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

} // namespace

TerminalView::TerminalView(bool quiet, bool terminal) : quiet_(quiet), terminal_(terminal) {}

// The module's lines and messages are the link's texts, in the user's language where they are
// one of them whole.
void TerminalView::AddLogLine(const std::string& line) {
    ClearLine();
    Print(stdout, ShownMessage(line) + '\n');
}

void TerminalView::ShowMessage(const std::string& message) {
    messageShown_ = true;
    ClearLine();
    Print(stderr, ShownMessage(message) + '\n');
}

void TerminalView::SetCaption(const std::string& caption) {
    caption_ = ShownMessage(caption);
    if (terminal_) {
        ShowProgress(false);
    }
}

void TerminalView::SetColour(ProgressColour) {
    // The outcome is in the log lines and the exit code.
}

void TerminalView::SetBarRange(int maximum) {
    maximum_ = maximum;
    StartPhase();
}

void TerminalView::SetBarPosition(int position) {
    const bool back = position < position_;
    position_ = position;
    if (back) {
        StartPhase();
    }
    ShowProgress(false);
}

bool TerminalView::AbortRequested() const {
    return InterruptGuard::Interrupted();
}

void TerminalView::Pause(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TerminalView::PauseUnlessAborted(int milliseconds) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!AbortPending()) {
        const Clock::time_point now = Clock::now();
        if (now >= end) {
            return;
        }
        std::this_thread::sleep_for(
            std::min<Clock::duration>(end - now, std::chrono::milliseconds(kInterruptCheckMs)));
    }
}

void TerminalView::TransferStarted(std::size_t totalBytes) {
    rate_.Start(totalBytes, Clock::now());
    inTransfer_ = true;
}

void TerminalView::TransferProgress(std::size_t doneBytes) {
    rate_.Update(doneBytes, Clock::now());
}

void TerminalView::TransferEnded() {
    inTransfer_ = false;
}

void TerminalView::Finish() {
    ClearLine();
}

void TerminalView::StartPhase() {
    phaseStartPosition_ = position_;
    lastTenth_ = 0;
}

std::string TerminalView::ProgressText() const {
    const double fraction =
        maximum_ > 0 ? std::clamp(static_cast<double>(position_) / maximum_, 0.0, 1.0) : 0.0;
    std::string caption = caption_.substr(0, kCaptionWidth);
    std::string text;
    if (terminal_) {
        caption.resize(kCaptionWidth, ' ');
        const int filled = static_cast<int>(fraction * kBarWidth);
        text = caption + " [" + std::string(static_cast<std::size_t>(filled), '#') +
               std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]";
    } else {
        text = caption + ":";
    }
    char percent[16];
    std::snprintf(percent, sizeof percent, " %3d%%", static_cast<int>(fraction * 100.0));
    text += percent;
    // A bar that spans the image counts bytes: during the pages or blocks, their rate and the
    // time left. The other bars count steps.
    if (static_cast<std::size_t>(maximum_) + 1 == kImageSize) {
        if (const std::string rate = inTransfer_ ? rate_.Text() : std::string(); !rate.empty()) {
            text += "  " + rate;
        }
    } else {
        text += "  " + std::to_string(position_) + "/" + std::to_string(maximum_);
    }
    return text;
}

void TerminalView::ShowProgress(bool force) {
    if (quiet_ || maximum_ <= 0) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (terminal_) {
        if (!force && lineShown_ && now - lastShown_ < kRedrawEvery) {
            return;
        }
        std::fprintf(stderr, "%s%s", kClearLine, ProgressText().c_str());
        std::fflush(stderr);
        lineShown_ = true;
        lastShown_ = now;
        return;
    }
    const int tenth =
        maximum_ > 0 ? std::clamp(static_cast<int>(10LL * position_ / maximum_), 0, 10) : 0;
    if (tenth <= lastTenth_ || now - lastShown_ < kLineEvery || position_ == phaseStartPosition_) {
        return;
    }
    lastTenth_ = tenth;
    lastShown_ = now;
    std::fprintf(stderr, "%s\n", ProgressText().c_str());
    std::fflush(stderr);
}

void TerminalView::ClearLine() {
    if (lineShown_) {
        std::fputs(kClearLine, stderr);
        std::fflush(stderr);
        lineShown_ = false;
    }
}

InterruptGuard::InterruptGuard() {
    interrupted = 0;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        sigaction(kStopSignals[i], nullptr, &previousActions[i]);
        if (previousActions[i].sa_handler == SIG_IGN) {
            continue; // ignored when started (Ctrl-C in the background, nohup): not meant for it
        }
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        // The second one is not caught: it ends a program that waits for a silent module.
        action.sa_flags = SA_RESETHAND;
        sigaction(kStopSignals[i], &action, nullptr);
    }
}

InterruptGuard::~InterruptGuard() {
    for (std::size_t i = 0; i < kStopSignals.size(); ++i) {
        sigaction(kStopSignals[i], &previousActions[i], nullptr);
    }
}

bool InterruptGuard::Interrupted() {
    return interrupted != 0;
}

} // namespace oktu::cli
