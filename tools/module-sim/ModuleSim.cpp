// The module's side of the serial dialogue: requests, erase, pages, check, checksum and blocks,
// and the faults made at single answers.
#include "ModuleSim.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

namespace oktu::sim {

namespace {

using protocol::kBlockCount;
using protocol::kBlockSize;
using protocol::kCheckSteps;
using protocol::kEraseSteps;
using protocol::kPageCount;
using protocol::kPageSize;

// The characters alone, with no terminating zero, as they go over the line.
std::vector<std::uint8_t> Bytes(std::string_view token) {
    return {token.begin(), token.end()};
}

} // namespace

ModuleSim::ModuleSim(Image flash, Faults faults, ModuleSide& side)
    : flash_(flash), faults_(std::move(faults)), side_(side) {
    // Inverts the chosen byte from the start, so a read with no programming before it meets the
    // fault too. It runs in the body because it needs the flash, the faults and the side already
    // set.
    Corrupt();
}

// The phase is looked at again after each byte or run, since one call may carry the end of a
// request and the first page bytes after it. A silent module drops everything and keeps its phase.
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
            // Never crosses a page border: with 100 bytes already in the page, at most kPageSize -
            // 100 are taken, and the rest waits for the next turn of the loop.
            const std::size_t take = std::min(roomInPage, bytes.size() - i);
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), take,
                        flash_.begin() + static_cast<std::ptrdiff_t>(received_));
            // Inverted as they are stored, before FinishProgramming takes the checksum, so the
            // checksum covers the wrong values, unlike with faults_.corrupt. The half-open range
            // hits a cell once for each byte written to it.
            for (const std::size_t cell : faults_.badCells) {
                if (cell >= received_ && cell < received_ + take)
                    flash_[cell] = static_cast<std::uint8_t>(~flash_[cell]);
            }
            received_ += take;
            i += take;
            // Zero only when this run filled a page. The count then includes that page, hence the
            // minus one: after the first page the index is 1 - 1 = 0.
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

// In these two phases no byte is taken as a request, so a sender that gave up can be heard again
// only after a pause on the line.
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
    // Answers still due belong to the request given up and must not reach the next one. The page
    // bytes already stored stay in the flash.
    phase_ = Phase::Idle;
    due_.clear();
}

// A hang-up is final: neither this nor a quiet line leads out of it. Otherwise only the dialogue
// starts afresh; flash and checksum are kept.
void ModuleSim::Reset() {
    if (phase_ == Phase::HungUp)
        return;
    phase_ = Phase::Idle;
    due_.clear();
}

void ModuleSim::OnByte(std::uint8_t byte) {
    // Compares with the token's first character only, so each token tested here must be told apart
    // by that one byte.
    const auto is = [byte](std::string_view token) { return byte == token[0]; };
    switch (phase_) {
    case Phase::Idle:
        if (is(protocol::kRequestStart))
            phase_ = Phase::Request;
        break;
    case Phase::Request:
        if (is(protocol::kProgramCommand)) {
            side_.Log("request: program");
            // Assigned, not appended, so leftovers of an earlier request vanish. The flash is not
            // cleared here but when the Erase answer is taken; page bytes received before that
            // would be wiped.
            due_ = {Step::Ack(), Step::Erase()};
            for (int n = 1; n <= kEraseSteps; ++n)
                due_.push_back(Step::EraseStep(n));
            due_.push_back(Step::Prog());
            // The pages follow PROG; nothing else is expected until the last one.
            phase_ = Phase::Pages;
            received_ = 0;
        } else if (is(protocol::kReadCommand)) {
            side_.Log("request: read");
            nextBlock_ = 0;
            phase_ = Phase::Reading;
            // The read command itself asks for block 0; each repeat of it in the Reading phase
            // asks for one more.
            RequestBlock();
        } else if (!is(protocol::kRequestStart)) {
            // Any other byte drops the request, while a repeated start byte keeps it open for the
            // command.
            phase_ = Phase::Idle;
        }
        break;
    case Phase::Reading:
        if (is(protocol::kReadCommand))
            RequestBlock();
        else if (is(protocol::kRequestStart))
            phase_ = Phase::Request;
        break;
    default:
        break;
    }
}

void ModuleSim::RequestBlock() {
    // The program's last "R" after the 4,096th block asks for nothing.
    if (nextBlock_ < kBlockCount)
        due_.push_back(Step::Block(static_cast<int>(nextBlock_++)));
}

void ModuleSim::PageReceived(std::size_t page) {
    // The last page is answered by FinishProgramming, which queues its answer ahead of the check
    // steps; answering it here as well would send it twice.
    if (page + 1 == kPageCount) {
        FinishProgramming();
        return;
    }
    if (page % 512 == 0)
        side_.Log("page " + std::to_string(page) + " received");
    due_.push_back(Step::Page(static_cast<int>(page)));
}

void ModuleSim::FinishProgramming() {
    phase_ = Phase::Idle;
    checksum_ = ImageChecksum(flash_);
    // A bad flash cell: the checksum was taken from the bytes received, so only a verify
    // finds it.
    Corrupt();
    // Stored after the inversion, so the stored copy holds the bad byte as well.
    side_.StoreFlash();
    side_.Log("all pages received");
    due_.push_back(Step::Page(static_cast<int>(kPageCount) - 1));
    for (int n = 1; n <= kCheckSteps; ++n)
        due_.push_back(Step::Check(n));
    due_.push_back(Step::Checksum());
}

std::optional<Step> ModuleSim::NextStep() const {
    if (faults_.silent || due_.empty())
        return std::nullopt;
    return due_.front();
}

// Looks for one kind at a time, so several faults of different kinds can meet at the same step.
std::optional<StepFault> ModuleSim::FaultAt(Step step, StepFault::Kind kind) const {
    for (const StepFault& fault : faults_.at) {
        if (fault.step == step && fault.kind == kind)
            return fault;
    }
    return std::nullopt;
}

// HangUp and Stop end the dialogue before an answer is made, and HangUp wins over Stop. The
// remaining faults add up on one answer, in the order below. After a Stop the caller gets the same
// empty result as when nothing is due.
std::optional<Answer> ModuleSim::TakeAnswer() {
    const std::optional<Step> step = NextStep();
    if (!step)
        return std::nullopt;
    // Taken off before the answer is built, since a flood empties the queue in AnswerBytes.
    due_.pop_front();
    using Kind = StepFault::Kind;
    const std::string name = protocol::StepName(*step);
    if (FaultAt(*step, Kind::HangUp)) {
        side_.Log("fault: hanging up at " + name);
        phase_ = Phase::HungUp;
        due_.clear();
        return Answer{*step, {}, 0, true};
    }
    if (FaultAt(*step, Kind::Stop)) {
        side_.Log("fault: stopped at " + name);
        phase_ = Phase::Dropped;
        due_.clear();
        return std::nullopt;
    }

    // Called once for each step, as it may log and change the queue. The erase comes after the
    // tests above, so a hang-up or stop at Erase leaves the old contents.
    Answer answer{*step, AnswerBytes(*step)};
    if (step->kind == Step::Kind::Erase)
        std::fill(flash_.begin(), flash_.end(), std::uint8_t{0xFF});
    if (FaultAt(*step, Kind::Wrong)) {
        side_.Log("fault: wrong answer at " + name);
        // Binary answers are inverted, 0x12 to 0xED; text is put in lower case, so its length
        // stays right and only the match fails.
        for (std::uint8_t& b : answer.bytes)
            b = protocol::IsBinary(*step) ? static_cast<std::uint8_t>(~b)
                                          : static_cast<std::uint8_t>(std::tolower(b));
    }
    if (const auto cut = FaultAt(*step, Kind::Short)) {
        side_.Log("fault: " + name + " sent short");
        // Capped at the answer's length: 5 missing from a 2-byte answer leaves it empty.
        const auto missing = std::min(answer.bytes.size(), static_cast<std::size_t>(cut->amount));
        answer.bytes.resize(answer.bytes.size() - missing);
        // Nothing more for this request.
        phase_ = Phase::Idle;
        due_.clear();
    }
    // Added after the cut, so Short takes its bytes from the real answer and never from the noise.
    if (FaultAt(*step, Kind::NoiseBefore)) {
        side_.Log("fault: noise before " + name);
        answer.bytes.insert(answer.bytes.begin(), std::begin(kNoise), std::end(kNoise));
    }
    if (FaultAt(*step, Kind::ExtraByte)) {
        side_.Log("fault: one byte more after " + name);
        answer.bytes.push_back(kExtraByte);
    }
    // Only noted in the answer; nothing waits here, the timing is left to whoever sends it.
    if (const auto late = FaultAt(*step, Kind::Delay)) {
        side_.Log("fault: " + name + " delayed by " + std::to_string(late->amount) + " ms");
        answer.delayMs = late->amount;
    }
    if (const auto slow = FaultAt(*step, Kind::Trickle)) {
        side_.Log("fault: " + name + " trickled, a byte each " + std::to_string(slow->amount) +
                  " ms");
        answer.trickleMs = slow->amount;
    }
    return answer;
}

std::vector<std::uint8_t> ModuleSim::AnswerBytes(Step step) {
    switch (step.kind) {
    case Step::Kind::Ack:
        return Bytes(protocol::kAck);
    case Step::Kind::Erase:
        return Bytes(protocol::kErase);
    case Step::Kind::Prog:
        return Bytes(protocol::kProg);
    case Step::Kind::EraseStep:
    case Step::Kind::Page:
    case Step::Kind::Check:
        return Bytes(protocol::kOpOk);
    // High byte first: 0x12AB gives 12 AB. A wrong checksum makes it ED 54, and swapping as well
    // 54 ED. The log line shows the bytes after these two faults, but before any fault TakeAnswer
    // applies to the step.
    case Step::Kind::Checksum: {
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(checksum_ >> 8),
                                           static_cast<std::uint8_t>(checksum_ & 0xFF)};
        if (faults_.wrongChecksum) {
            for (std::uint8_t& b : bytes)
                b = static_cast<std::uint8_t>(~b);
        }
        if (faults_.swappedChecksum)
            std::swap(bytes[0], bytes[1]);
        char line[32];
        std::snprintf(line, sizeof line, "checksum %02X %02X sent", bytes[0], bytes[1]);
        side_.Log(line);
        return bytes;
    }
    case Step::Kind::Block: {
        const auto block = static_cast<std::size_t>(step.index);
        std::size_t size = kBlockSize;
        if (faults_.flood) {
            // All the rest at once, as if every request had come.
            side_.Log("fault: flooding from block " + std::to_string(block));
            // From this block to the end of the flash: at block 4090 of 4096, six blocks go out.
            // Moving nextBlock_ to the end makes later requests queue nothing.
            size = (kBlockCount - block) * kBlockSize;
            nextBlock_ = kBlockCount;
            due_.clear();
        } else if (block == 0 || block + 1 == kBlockCount) {
            side_.Log("block " + std::to_string(block) + " sent");
        }
        const auto from = flash_.begin() + static_cast<std::ptrdiff_t>(block * kBlockSize);
        return {from, from + static_cast<std::ptrdiff_t>(size)};
    }
    }
    return {};
}

void ModuleSim::Corrupt() {
    if (!faults_.corrupt)
        return;
    std::uint8_t& b = flash_[*faults_.corrupt];
    // Inverting twice would restore the byte; after programming the pages have overwritten the
    // first inversion, so it is made anew.
    b = static_cast<std::uint8_t>(~b);
    side_.Log("fault: flash byte " + std::to_string(*faults_.corrupt) + " inverted");
}

} // namespace oktu::sim
