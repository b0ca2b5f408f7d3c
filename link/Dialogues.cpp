// The program, read and verify dialogues with the module, and the whole module commands.
#include "ModuleLink.h"

#include <algorithm>
#include <cstdio>

namespace oktu {

using protocol::kAck;
using protocol::kAckTimeoutMs;
using protocol::kBlockCount;
using protocol::kBlockTimeoutMs;
using protocol::kCheckSteps;
using protocol::kChecksumPauseMs;
using protocol::kChecksumSize;
using protocol::kCheckTimeoutMs;
using protocol::kErase;
using protocol::kEraseSteps;
using protocol::kEraseStepTimeoutMs;
using protocol::kEraseTimeoutMs;
using protocol::kOpOk;
using protocol::kPageTimeoutMs;
using protocol::kProg;
using protocol::kProgramCommand;
using protocol::kProgTimeoutMs;
using protocol::kReadCommand;
using protocol::kRequestPauseMs;
using protocol::kRequestStart;

namespace {

constexpr int kWholeImageBar = static_cast<int>(kImageSize) - 1; // 1,048,575
constexpr int kCaptionEvery = 16;
constexpr int kVerifyBarStep = 255;

// An answer matches only when it has the token's length and bytes; a short read never does.
bool ReadToken(SerialPort& port, std::string_view token) {
    std::array<std::uint8_t, 8> buffer{};
    const auto answer = std::span(buffer).first(token.size());
    const std::size_t got = port.Read(answer);
    return got == token.size() && std::ranges::equal(answer, token, {}, {}, [](char c) {
               return static_cast<std::uint8_t>(c);
           });
}

enum class Answer { Expected, Other, None, Aborted };

Answer Await(ModuleLink& link, int timeoutMs, std::string_view token) {
    if (!link.WaitForModule(timeoutMs)) {
        // A missing answer has been reported already.
        return link.AbortPending() ? Answer::Aborted : Answer::None;
    }
    if (ReadToken(link.Port(), token)) {
        return Answer::Expected;
    }
    return link.AbortPending() ? Answer::Aborted : Answer::Other; // a read the abort cut short
}

// An abort that ended a wait is taken in as at the dialogue's own abort points: the events,
// then the question whose answer shows the abort.
void TakeAbort(ModuleView& view) {
    view.ProcessEvents();
    static_cast<void>(view.AbortRequested());
}

void SendRequest(ModuleLink& link, std::string_view command) {
    link.Port().Write(kRequestStart);
    link.View().Pause(kRequestPauseMs);
    link.Port().Write(command);
}

// A command leaves the port closed however it ends. A serial error would otherwise leave a dead
// handle open, which every later command would meet first (the next Program even sends its
// opening RTS pulse to it).
class PortCloser {
  public:
    explicit PortCloser(SerialPort& port) : port_(port) {}
    PortCloser(const PortCloser&) = delete;
    PortCloser& operator=(const PortCloser&) = delete;
    ~PortCloser() {
        try {
            port_.Close(); // nothing when the command has closed it already
        } catch (const std::exception&) {
            // The error that ended the command is the one to show, not the dead handle's.
        }
    }

  private:
    SerialPort& port_;
};

// The transfer notifications of one page or block loop, ended however the loop is left.
class Transfer {
  public:
    Transfer(ModuleView& view, std::size_t totalBytes) : view_(view) {
        view_.TransferStarted(totalBytes);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() { view_.TransferEnded(); }
    void Done(std::size_t bytes) { view_.TransferProgress(bytes); }

  private:
    ModuleView& view_;
};

void TellFlashIncomplete(ModuleLink& link) {
    if (link.FlashTouched()) {
        link.View().AddLogLine(std::string(text::kFlashIncomplete));
    }
}

// A serial error ends a command as every other failure does: the failure colour and a log line
// (the error's first line; the whole goes to the error box), after the opening's connect line
// when the opening failed. The error goes on to the caller, and the port is closed after.
template <typename Command> auto Failing(ModuleLink& link, Command command) {
    try {
        return command();
    } catch (const SerialError& error) {
        const std::string what = error.what();
        ShowFailure(link.View(), what.substr(0, what.find('\n')));
        link.View().AddLogLine(what.substr(0, what.find('\n')));
        TellFlashIncomplete(link);
        throw;
    }
}

std::string Hex5(std::size_t offset) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%05zX", offset);
    return digits;
}

} // namespace

ProgramOutcome ProgramModule(ModuleLink& link, ConstImage image) {
    SerialPort& port = link.Port();
    ModuleView& view = link.View();
    const auto report = [&](std::string_view message) {
        view.ShowMessage(std::string(message));
        view.AddLogLine(std::string(message));
        ShowFailure(view, message);
        return ProgramOutcome::Failed;
    };
    // A missing answer has been reported by the response wait; another answer is reported here.
    const auto expect = [&](int timeoutMs, std::string_view token, std::string_view message) {
        const Answer answer = Await(link, timeoutMs, token);
        if (answer == Answer::Other) {
            report(message);
        } else if (answer == Answer::Aborted) {
            TakeAbort(view);
        }
        return answer;
    };
    const auto ended = [](Answer answer) {
        return answer == Answer::Aborted ? ProgramOutcome::Aborted : ProgramOutcome::Failed;
    };

    link.SetFlashTouched(false);
    if (link.AbortPending()) { // asked while the port was being prepared
        TakeAbort(view);
        return ProgramOutcome::Aborted;
    }
    SendRequest(link, kProgramCommand);
    if (const Answer a = expect(kAckTimeoutMs, kAck, text::kModulNotReady); a != Answer::Expected) {
        return ended(a);
    }
    // The module has taken the request: from here on it erases, then takes the pages.
    link.SetFlashTouched(true);
    view.SetBarRange(kEraseSteps - 1); // full from the 15th of the 16 steps on
    if (const Answer a = expect(kEraseTimeoutMs, kErase, text::kErasingNotPossible);
        a != Answer::Expected) {
        return ended(a);
    }
    view.AddLogLine(std::string(text::kErasingInProgress));
    view.SetCaption(std::string(text::kErasingCaption));
    view.Repaint();
    for (int step = 1; step <= kEraseSteps; ++step) {
        if (const Answer a = expect(kEraseStepTimeoutMs, kOpOk, text::kErasingAborted);
            a != Answer::Expected) {
            return ended(a);
        }
        view.SetBarPosition(step);
    }
    view.AddLogLine(std::string(text::kErasingDone));
    view.SetBarPosition(0);
    view.SetBarRange(kWholeImageBar);
    if (const Answer a = expect(kProgTimeoutMs, kProg, text::kProgrammationNotPossible);
        a != Answer::Expected) {
        return ended(a);
    }
    view.AddLogLine(std::string(text::kProgrammingFlash));

    // Starting one short of a caption step puts the first one, and the first chance to abort,
    // before page 0.
    int captionCounter = kCaptionEvery - 1;
    {
        Transfer transfer(view, kImageSize);
        for (std::size_t page = 0; page < kPageCount; ++page) {
            const std::size_t offset = page * kPageSize;
            view.SetBarPosition(static_cast<int>(offset));
            if (++captionCounter >= kCaptionEvery) {
                captionCounter = 0;
                view.SetCaption(TranslatedPattern(text::kProgrammingPage) +
                                std::to_string(page + kCaptionEvery));
                view.ProcessEvents();
                if (view.AbortRequested()) {
                    return ProgramOutcome::Aborted;
                }
            }
            // The module takes the page byte by byte: one write each, in offset order.
            const std::uint8_t* const bytes = image.data() + offset;
            for (std::size_t i = 0; i < kPageSize; ++i) {
                port.Write(std::span(bytes + i, 1));
            }
            const Answer answer = Await(link, kPageTimeoutMs, kOpOk);
            if (answer == Answer::None) {
                return ProgramOutcome::Failed;
            }
            if (answer == Answer::Aborted) {
                TakeAbort(view);
                return ProgramOutcome::Aborted;
            }
            if (answer == Answer::Other) {
                ShowFailure(view, text::kWritingFailed);
                view.ShowMessage(std::string(text::kWritingFailed));
                return ProgramOutcome::Failed;
            }
            transfer.Done(offset + kPageSize);
        }
    } // the transfer ends with the pages
    // The module checks what it took: an abort has no effect from here on.
    link.SetAbortable(false);

    view.SetCaption(std::string(text::kCheckingInProgress));
    view.AddLogLine(std::string(text::kCheckingInProgress));
    view.Repaint();
    view.SetBarPosition(0);
    view.SetBarRange(kCheckSteps);
    for (int step = 1; step <= kCheckSteps; ++step) {
        view.ProcessEvents();
        const Answer answer = Await(link, kCheckTimeoutMs, kOpOk);
        if (answer == Answer::None) {
            return ProgramOutcome::Failed;
        }
        view.SetBarPosition(step);
        if (answer == Answer::Other) {
            return report(text::kCheckingImpossible);
        }
    }

    // The checksum comes on its own after the check; no response wait, only the read time-outs.
    view.Pause(kChecksumPauseMs);
    std::array<std::uint8_t, kChecksumSize> checksum{};
    const std::size_t got = port.Read(checksum);
    const bool complete = got == checksum.size();
    if (complete && checksum[0] == image[kChecksumOffset] &&
        checksum[1] == image[kChecksumOffset + 1]) {
        link.SetFlashTouched(false);
        view.SetColour(ProgressColour::Success);
        view.SetBarPosition(0);
        view.SetCaption(std::string(text::kProgrammingSuccessful));
        view.AddLogLine(std::string(text::kProgrammingSuccessful));
        return ProgramOutcome::Success;
    }
    view.SetBarPosition(0);
    ShowFailure(view, text::kProgrammingFailed);
    view.AddLogLine(std::string(text::kProgrammingFailed));
    // Two bytes that differ mean a flash that differs; fewer mean a broken answer.
    return complete ? ProgramOutcome::ChecksumMismatch : ProgramOutcome::Failed;
}

ReadOutcome ReadModule(ModuleLink& link, Image readBack, std::span<std::uint8_t> block) {
    SerialPort& port = link.Port();
    ModuleView& view = link.View();
    const auto received = block.first(kBlockSize);

    if (link.AbortPending()) { // asked while the port was being prepared
        TakeAbort(view);
        return ReadOutcome::Aborted;
    }
    SendRequest(link, kReadCommand);
    view.AddLogLine(std::string(text::kReadingFlash));
    view.SetCaption(std::string(text::kReadingFlash));
    view.Repaint();
    Transfer transfer(view, kImageSize);
    for (std::size_t b = 0; b < kBlockCount; ++b) {
        const bool answered = link.WaitForModule(kBlockTimeoutMs);
        // A short block would leave bytes of an earlier block in the read-back image.
        const bool whole = answered && port.Read(received) == kBlockSize;
        if (!whole && link.AbortPending()) {
            TakeAbort(view);
            return ReadOutcome::Aborted;
        }
        if (!answered) {
            return ReadOutcome::NoAnswer;
        }
        if (!whole) {
            view.AddLogLine(std::string(text::kIncompleteBlock));
            ShowFailure(view, text::kIncompleteBlock);
            view.ShowMessage(std::string(text::kIncompleteBlock));
            return ReadOutcome::ShortBlock;
        }
        std::ranges::copy(received, readBack.begin() + static_cast<std::ptrdiff_t>(b * kBlockSize));
        transfer.Done((b + 1) * kBlockSize);
        view.ProcessEvents();
        if (view.AbortRequested()) {
            return ReadOutcome::Aborted;
        }
        view.SetBarPosition(static_cast<int>(b * 255));
        // The module sends only when asked: bytes already here before the next request are line
        // noise or a module out of step, and every block read from here on would be shifted.
        if (port.BytesWaiting() > 0) {
            view.AddLogLine(std::string(text::kUnexpectedData));
            ShowFailure(view, text::kUnexpectedData);
            view.ShowMessage(std::string(text::kUnexpectedData));
            return ReadOutcome::UnexpectedData;
        }
        // Also after the last block: the module expects one request more than it answers.
        port.Write(kReadCommand);
    }
    return ReadOutcome::Complete;
}

std::optional<std::size_t> FirstDifference(ConstImage a, ConstImage b) {
    const auto [inA, inB] = std::ranges::mismatch(a, b);
    if (inA == a.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(inA - a.begin());
}

std::optional<VerifyOutcome> VerifyModule(ModuleLink& link, ConstImage image, Image readBack,
                                          std::span<std::uint8_t> block) {
    ModuleView& view = link.View();
    if (!link.OpenModulePort()) {
        return std::nullopt;
    }
    link.PulseRts();
    view.SetColour(ProgressColour::Rest);
    view.SetCaption(std::string(text::kReadingAndChecking));
    view.SetBarPosition(0);
    view.SetBarRange(kWholeImageBar);
    view.AddLogLine(std::string(text::kReadindAndCheckingLog));
    if (ReadModule(link, readBack, block) != ReadOutcome::Complete) {
        return VerifyOutcome::NotRead;
    }

    const std::optional<std::size_t> difference = FirstDifference(image, readBack);
    // The bar moves every 255 offsets up to where the compare stops.
    const std::size_t last = difference.value_or(kImageSize - 1);
    for (std::size_t x = kVerifyBarStep; x <= last; x += kVerifyBarStep) {
        view.SetBarPosition(static_cast<int>(x));
    }
    if (difference) {
        const std::string failed = TranslatedPattern(text::kCheckingFailedAt) + Hex5(*difference);
        view.SetBarPosition(0);
        ShowFailure(view, failed);
        view.AddLogLine(failed);
        link.Port().Close();
        return VerifyOutcome::Different;
    }
    view.SetColour(ProgressColour::Success);
    view.AddLogLine(std::string(text::kCheckingSuccessful));
    view.SetBarPosition(0);
    view.SetCaption(std::string(text::kCheckingSuccessful));
    return VerifyOutcome::Equal;
}

std::optional<ProgramOutcome> RunProgram(ModuleLink& link, ConstImage image) {
    const PortCloser closer(link.Port());
    link.SetFlashTouched(false);
    link.SetAbortable(true);
    return Failing(link, [&]() -> std::optional<ProgramOutcome> {
        // Choosing first sends the opening pulse to the chosen port, not to the one of the last
        // run.
        if (!link.ChoosePort()) {
            return std::nullopt;
        }
        link.PulseRts();
        if (!link.OpenModulePort()) {
            return std::nullopt;
        }
        const ProgramOutcome outcome = ProgramModule(link, image);
        if (outcome != ProgramOutcome::Success) {
            TellFlashIncomplete(link);
        }
        link.PulseRts(ModuleLink::Pulse::Whole);
        link.Port().Close();
        return outcome;
    });
}

std::optional<ReadOutcome> RunRead(ModuleLink& link, Image readBack,
                                   std::span<std::uint8_t> block) {
    const PortCloser closer(link.Port());
    link.SetFlashTouched(false);
    link.SetAbortable(true);
    return Failing(link, [&]() -> std::optional<ReadOutcome> {
        ModuleView& view = link.View();
        view.SetColour(ProgressColour::Rest);
        view.SetCaption(std::string(text::kReadingFlash));
        view.SetBarRange(kWholeImageBar);
        view.SetBarPosition(0);
        if (!link.OpenModulePort()) {
            return std::nullopt;
        }
        link.PulseRts();
        const ReadOutcome outcome = ReadModule(link, readBack, block);
        link.PulseRts(ModuleLink::Pulse::Whole);
        link.Port().Close();
        view.SetCaption(std::string(text::kWaiting));
        return outcome;
    });
}

std::optional<VerifyOutcome> RunVerify(ModuleLink& link, ConstImage image, Image readBack,
                                       std::span<std::uint8_t> block) {
    const PortCloser closer(link.Port());
    link.SetFlashTouched(false);
    link.SetAbortable(true);
    return Failing(link, [&]() -> std::optional<VerifyOutcome> {
        const std::optional<VerifyOutcome> outcome = VerifyModule(link, image, readBack, block);
        if (!outcome) {
            return std::nullopt;
        }
        // After a difference the compare has closed the port: the pulse opens it once more.
        link.PulseRts(ModuleLink::Pulse::Whole);
        link.Port().Close();
        return outcome;
    });
}

} // namespace oktu
