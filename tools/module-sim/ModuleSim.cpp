// The module's side of the serial dialogue: requests, erase, pages, check, checksum and blocks.
#include "ModuleSim.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <vector>

namespace oktu::sim {

namespace {

struct StepKindName {
    Step::Kind kind;
    std::string_view name;
    int first; // the range of N; first > last: the step takes no number
    int last;
};

constexpr std::array<StepKindName, 8> kStepNames = {{
    {Step::Kind::Ack, "ack", 1, 0},
    {Step::Kind::Erase, "erase", 1, 0},
    {Step::Kind::EraseStep, "erase-step", 1, kEraseSteps},
    {Step::Kind::Prog, "prog", 1, 0},
    {Step::Kind::Page, "page", 0, static_cast<int>(kPageCount) - 1},
    {Step::Kind::Check, "check", 1, kCheckSteps},
    {Step::Kind::Checksum, "checksum", 1, 0},
    {Step::Kind::Block, "block", 0, static_cast<int>(kPageCount) - 1},
}};

constexpr std::string_view kAck = "ACK";
constexpr std::string_view kErase = "ERASE";
constexpr std::string_view kOpOk = "OP_OK";
constexpr std::string_view kProg = "PROG";

bool IsBinary(Step step) {
    return step.kind == Step::Kind::Checksum || step.kind == Step::Kind::Block;
}

} // namespace

std::optional<Step> ParseStep(std::string_view text) {
    const std::size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    for (const StepKindName& k : kStepNames) {
        if (k.name != name)
            continue;
        const bool numbered = k.first <= k.last;
        if (!numbered)
            return colon == std::string_view::npos ? std::optional(Step{k.kind, 0}) : std::nullopt;
        if (colon == std::string_view::npos)
            return std::nullopt;
        const std::string_view digits = text.substr(colon + 1);
        int n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (error != std::errc() || end != digits.data() + digits.size() || n < k.first ||
            n > k.last)
            return std::nullopt;
        return Step{k.kind, n};
    }
    return std::nullopt;
}

std::string StepName(Step step) {
    for (const StepKindName& k : kStepNames) {
        if (k.kind == step.kind)
            return k.first <= k.last ? std::string(k.name) + ":" + std::to_string(step.index)
                                     : std::string(k.name);
    }
    return "?";
}

ModuleSim::ModuleSim(Image flash, Faults faults, ModuleSide& side)
    : flash_(flash), faults_(faults), side_(side) {
    Corrupt();
}

void ModuleSim::Receive(std::span<const std::uint8_t> bytes) {
    if (faults_.silent)
        return;
    std::size_t i = 0;
    while (i < bytes.size()) {
        switch (phase_) {
        case Phase::Pages: {
            // Page bytes are data whatever their value: copied a run at a time, up to the end of
            // the current page.
            const std::size_t roomInPage = kPageSize - received_ % kPageSize;
            const std::size_t take = std::min(roomInPage, bytes.size() - i);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), take,
                        flash_.begin() + static_cast<std::ptrdiff_t>(received_));
            received_ += take;
            i += take;
            if (received_ % kPageSize == 0)
                PageReceived(received_ / kPageSize - 1);
            break;
        }
        case Phase::Dropped:
        case Phase::HungUp:
            return;
        default:
            OnByte(bytes[i++]);
            break;
        }
    }
}

bool ModuleSim::WaitsForQuiet() const {
    return phase_ == Phase::Pages || phase_ == Phase::Dropped;
}

void ModuleSim::LineQuiet() {
    if (!WaitsForQuiet())
        return;
    if (phase_ == Phase::Pages)
        side_.Log("pages stopped after " + std::to_string(received_) +
                  " bytes; waiting for a request");
    else
        side_.Log("line quiet; waiting for a request");
    phase_ = Phase::Idle;
}

void ModuleSim::OnByte(std::uint8_t byte) {
    switch (phase_) {
    case Phase::Idle:
        if (byte == 'U')
            phase_ = Phase::Request;
        break;
    case Phase::Request:
        if (byte == 'P')
            StartProgramming();
        else if (byte == 'R') {
            side_.Log("request: read");
            nextBlock_ = 0;
            phase_ = Phase::Reading;
            SendNextBlock();
        } else if (byte != 'U')
            phase_ = Phase::Idle;
        break;
    case Phase::Reading:
        if (byte == 'R')
            SendNextBlock();
        else if (byte == 'U')
            phase_ = Phase::Request;
        break;
    default:
        break;
    }
}

void ModuleSim::StartProgramming() {
    side_.Log("request: program");
    phase_ = Phase::Idle;
    if (!Answer({Step::Kind::Ack}, kAck) || !Answer({Step::Kind::Erase}, kErase))
        return;
    std::fill(flash_.begin(), flash_.end(), std::uint8_t{0xFF});
    for (int n = 1; n <= kEraseSteps; ++n) {
        if (!Answer({Step::Kind::EraseStep, n}, kOpOk))
            return;
    }
    if (!Answer({Step::Kind::Prog}, kProg))
        return;
    phase_ = Phase::Pages;
    received_ = 0;
}

void ModuleSim::PageReceived(std::size_t page) {
    if (page + 1 == kPageCount) {
        FinishProgramming();
        return;
    }
    if (page % 512 == 0)
        side_.Log("page " + std::to_string(page) + " received");
    Answer({Step::Kind::Page, static_cast<int>(page)}, kOpOk);
}

void ModuleSim::FinishProgramming() {
    phase_ = Phase::Idle;
    const std::uint16_t checksum = ImageChecksum(flash_);
    // A bad flash cell: the checksum was taken from the bytes received, so only a verify
    // finds it.
    Corrupt();
    side_.StoreFlash();
    side_.Log("all pages received");
    if (!Answer({Step::Kind::Page, static_cast<int>(kPageCount) - 1}, kOpOk))
        return;
    for (int n = 1; n <= kCheckSteps; ++n) {
        if (!Answer({Step::Kind::Check, n}, kOpOk))
            return;
    }
    // Sent at once: the program reads it after its 100 ms pause under the read time-outs,
    // which take bytes already waiting.
    std::array<std::uint8_t, 2> bytes = {static_cast<std::uint8_t>(checksum >> 8),
                                         static_cast<std::uint8_t>(checksum & 0xFF)};
    if (faults_.wrongChecksum) {
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(~b);
    }
    if (Answer({Step::Kind::Checksum}, bytes)) {
        char line[32];
        std::snprintf(line, sizeof line, "checksum %02X %02X sent", bytes[0], bytes[1]);
        side_.Log(line);
    }
}

void ModuleSim::SendNextBlock() {
    if (nextBlock_ >= kPageCount)
        return; // the program's last "R" after the 4,096th block
    const std::size_t block = nextBlock_++;
    const auto bytes = std::span<const std::uint8_t>(flash_).subspan(block * kPageSize, kPageSize);
    const Step step{Step::Kind::Block, static_cast<int>(block)};
    if (faults_.shortBlock == static_cast<int>(block)) {
        side_.Log("fault: block " + std::to_string(block) + " sent short");
        phase_ = Phase::Idle;
        Answer(step, bytes.first(kPageSize - kShortBlockMissing));
        return;
    }
    if (block == 0 || block + 1 == kPageCount)
        side_.Log("block " + std::to_string(block) + " sent");
    Answer(step, bytes);
}

bool ModuleSim::Answer(Step step, std::string_view token) {
    return Answer(step,
                  std::span(reinterpret_cast<const std::uint8_t*>(token.data()), token.size()));
}

bool ModuleSim::Answer(Step step, std::span<const std::uint8_t> bytes) {
    if (faults_.hangupAt == step) {
        side_.Log("fault: hanging up at " + StepName(step));
        phase_ = Phase::HungUp;
        side_.HangUp();
        return false;
    }
    if (faults_.stopAt == step) {
        side_.Log("fault: stopped at " + StepName(step));
        phase_ = Phase::Dropped;
        return false;
    }
    if (faults_.wrongToken == step) {
        side_.Log("fault: wrong answer at " + StepName(step));
        std::vector<std::uint8_t> altered(bytes.begin(), bytes.end());
        for (std::uint8_t& b : altered)
            b = IsBinary(step) ? static_cast<std::uint8_t>(~b)
                               : static_cast<std::uint8_t>(std::tolower(b));
        side_.Send(altered);
        return true;
    }
    side_.Send(bytes);
    return true;
}

void ModuleSim::Corrupt() {
    if (!faults_.corrupt)
        return;
    std::uint8_t& b = flash_[*faults_.corrupt];
    b = static_cast<std::uint8_t>(~b);
    side_.Log("fault: flash byte " + std::to_string(*faults_.corrupt) + " inverted");
}

} // namespace oktu::sim
