// How a module command shows itself in a terminal: log lines, messages, progress, and Ctrl-C.
#pragma once

#include "ModuleLink.h"
#include "TransferRate.h"

#include <chrono>
#include <string>

namespace oktu::cli {

// Status-log lines go to standard output, messages to standard error. The progress box becomes
// one redrawn line on standard error when it is a terminal, else a line every tenth of a phase.
class TerminalView : public ModuleView {
  public:
    // quiet: no progress at all. terminal: standard error is a terminal.
    TerminalView(bool quiet, bool terminal);

    void AddLogLine(const std::string& line) override;
    void SetCaption(const std::string& caption) override;
    void SetColour(ProgressColour colour) override;
    void SetBarRange(int maximum) override;
    void SetBarPosition(int position) override;
    void ShowMessage(const std::string& message) override;
    void ProcessEvents() override {}
    void Repaint() override {}
    bool AbortRequested() const override;
    void Pause(int milliseconds) override;
    bool AbortPending() const override { return AbortRequested(); }
    void PauseUnlessAborted(int milliseconds) override;
    void TransferStarted(std::size_t totalBytes) override;
    void TransferProgress(std::size_t doneBytes) override;
    void TransferEnded() override;

    // Takes the progress line away; call it before printing anything else.
    void Finish();
    // Whether a message has gone to standard error; the caption of the moment (after a failure
    // that showed no message, its reason: "Flash Programing failed", the verify's address).
    bool MessageShown() const { return messageShown_; }
    const std::string& Caption() const { return caption_; }

  private:
    using Clock = std::chrono::steady_clock;

    void StartPhase();
    void ShowProgress(bool force);
    std::string ProgressText() const;
    void ClearLine();

    bool quiet_;
    bool terminal_;
    std::string caption_;
    int maximum_ = 0;
    int position_ = 0;
    int phaseStartPosition_ = 0;
    // The rate and time left of the pages or blocks under way, as the window shows them.
    TransferRate rate_;
    bool inTransfer_ = false;
    Clock::time_point lastShown_;
    int lastTenth_ = 0;
    bool lineShown_ = false;
    bool messageShown_ = false;
};

// While it lives, the first Ctrl-C (SIGINT), SIGTERM or SIGHUP asks the running command to stop
// at its next abort point; a second one of the same kind ends the program as usual.
class InterruptGuard {
  public:
    InterruptGuard();
    ~InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

    static bool Interrupted();
};

} // namespace oktu::cli
