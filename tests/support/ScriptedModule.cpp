// The scripted module: its answer sequence, its flash and its record of the port operations.
#include "ScriptedModule.h"

#include <algorithm>
#include <cstdio>

namespace oktu::test {

namespace {

constexpr int kEraseSteps = 16;
constexpr int kCheckSteps = 16;
constexpr int kPages = static_cast<int>(kImageSize / 256);
// The program answers in order: ACK, ERASE, 16 erase steps, PROG, the pages, 16 check steps,
// the checksum.
constexpr int kFirstEraseStep = 2;
constexpr int kProgAnswer = kFirstEraseStep + kEraseSteps;
constexpr int kFirstPage = kProgAnswer + 1;
constexpr int kFirstCheck = kFirstPage + kPages;
constexpr int kChecksumAnswer = kFirstCheck + kCheckSteps;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string Printable(std::span<const std::uint8_t> bytes) {
    const bool text = !bytes.empty() && std::ranges::all_of(bytes, [](std::uint8_t b) {
        return b > 0x20 && b < 0x7F;
    });
    if (text) {
        return std::string(bytes.begin(), bytes.end());
    }
    std::string hex;
    for (const std::uint8_t b : bytes) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%s0x%02X", hex.empty() ? "" : " ", b);
        hex += digits;
    }
    return hex;
}

} // namespace

std::vector<std::uint8_t> PatternImage(unsigned seed) {
    std::vector<std::uint8_t> image(kImageSize);
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i + (i >> 8) * 31 + seed * 101);
    }
    StoreChecksum(Image(image), ImageChecksum(ConstImage(image)));
    return image;
}

ScriptedModule::ScriptedModule(Journal* journal) : journal_(journal), flash_(kImageSize, 0xFF) {
    sent_.reserve(kImageSize + 16);
}

void ScriptedModule::Note(std::string entry) {
    if (journal_) {
        journal_->Add(entry);
    }
    ops_.push_back(std::move(entry));
}

void ScriptedModule::RequireOpen(const char* operation) const {
    if (!open_) {
        throw SerialError(std::string(operation) + " on the closed port " + name_);
    }
}

void ScriptedModule::SetName(const std::string& name) {
    Note("SetName " + name);
    name_ = name;
}

void ScriptedModule::SetRate(int baud) {
    Note("SetRate " + std::to_string(baud));
    rate_ = baud;
}

void ScriptedModule::Open() {
    if (open_) {
        return;
    }
    if (listener_) {
        listener_->PortOpening(name_);
    }
    if (failOpen_) {
        Note("Open failed");
        throw SerialError("Cannot open " + name_);
    }
    open_ = true;
    rts_ = false;
    rtsWarned_ = false;
    queue_.clear();
    Note("Open");
}

void ScriptedModule::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    rts_ = false;
    queue_.clear(); // what the driver held is lost with the port
    Note("Close");
    if (listener_) {
        listener_->PortClosed(name_);
    }
}

void ScriptedModule::Purge() {
    RequireOpen("Purge");
    Note("Purge");
    queue_.clear();
}

void ScriptedModule::SetRts(bool on) {
    RequireOpen("RTS");
    Note(on ? "RtsOn" : "RtsOff");
    if (rtsUnavailable_) {
        if (!rtsWarned_ && listener_) {
            listener_->RtsUnavailable(name_);
        }
        rtsWarned_ = true;
        return;
    }
    // A rising RTS resets the module: it waits for a new request.
    if (on && !rts_) {
        mode_ = Mode::Idle;
        sawU_ = false;
        stalled_ = false;
    }
    rts_ = on;
}

bool ScriptedModule::TakingPages() const {
    return mode_ == Mode::Program && answered_ > kProgAnswer &&
           pagesReceived_ < static_cast<std::size_t>(kPages);
}

void ScriptedModule::Write(std::span<const std::uint8_t> bytes) {
    RequireOpen("Write");
    ++writeCalls_;
    // The million one-byte page writes take the short way: Debug builds are slow enough.
    if (bytes.size() == 1 && TakingPages()) {
        sent_.push_back(bytes[0]);
        ReceivePageByte(bytes[0]);
        return;
    }
    sent_.insert(sent_.end(), bytes.begin(), bytes.end());
    Note(TakingPages() ? "Write of " + std::to_string(bytes.size()) + " bytes"
                       : "Write " + Printable(bytes));
    for (const std::uint8_t byte : bytes) {
        Receive(byte);
    }
}

void ScriptedModule::Receive(std::uint8_t byte) {
    switch (mode_) {
    case Mode::Program:
        if (TakingPages()) {
            ReceivePageByte(byte);
        }
        return; // nothing else is expected while programming
    case Mode::Read:
        if (byte == 'R') {
            ++requests_;
        }
        return;
    case Mode::Idle:
        if (sawU_ && byte == 'P') {
            mode_ = Mode::Program;
            answered_ = 0;
            pagesReceived_ = 0;
            pageFill_ = 0;
        } else if (sawU_ && byte == 'R') {
            mode_ = Mode::Read;
            requests_ = 1;
            blocksSent_ = 0;
        }
        sawU_ = byte == 'U';
        return;
    }
}

void ScriptedModule::ReceivePageByte(std::uint8_t byte) {
    const std::size_t offset = pagesReceived_ * 256 + pageFill_;
    const bool faulty = !corrupt_.empty() && std::ranges::find(corrupt_, offset) != corrupt_.end();
    flash_.data()[offset] = faulty ? static_cast<std::uint8_t>(~byte) : byte;
    if (++pageFill_ == 256) {
        Note("Page " + std::to_string(pagesReceived_));
        ++pagesReceived_;
        pageFill_ = 0;
    }
}

std::optional<ScriptedModule::Step> ScriptedModule::NextStep() const {
    if (mode_ == Mode::Read) {
        if (blocksSent_ < requests_ && blocksSent_ < static_cast<std::size_t>(kPages)) {
            return Step::Block(static_cast<int>(blocksSent_));
        }
        return std::nullopt;
    }
    if (mode_ != Mode::Program) {
        return std::nullopt;
    }
    const int n = answered_;
    if (n == 0) {
        return Step::Ack();
    }
    if (n == 1) {
        return Step::Erase();
    }
    if (n < kProgAnswer) {
        return Step::EraseStep(n - kFirstEraseStep + 1);
    }
    if (n == kProgAnswer) {
        return Step::Prog();
    }
    // A page is answered once it has arrived whole; the check only after the last page.
    if (n < kFirstCheck) {
        const int page = n - kFirstPage;
        if (pagesReceived_ > static_cast<std::size_t>(page)) {
            return Step::Page(page);
        }
        return std::nullopt;
    }
    if (n <= kChecksumAnswer) {
        return n < kChecksumAnswer ? Step::Check(n - kFirstCheck + 1) : Step::Checksum();
    }
    return std::nullopt;
}

std::vector<std::uint8_t> ScriptedModule::AnswerOf(Step step) const {
    using Kind = Step::Kind;
    switch (step.kind) {
    case Kind::Ack:
        return Bytes("ACK");
    case Kind::Erase:
        return Bytes("ERASE");
    case Kind::Prog:
        return Bytes("PROG");
    case Kind::EraseStep:
    case Kind::Page:
    case Kind::Check:
        return Bytes("OP_OK");
    case Kind::Checksum: {
        const std::uint16_t sum = ImageChecksum(ConstImage(flash_));
        std::vector<std::uint8_t> answer = {static_cast<std::uint8_t>(sum >> 8),
                                            static_cast<std::uint8_t>(sum & 0xFF)};
        if (swapChecksum_) {
            std::swap(answer[0], answer[1]);
        }
        return answer;
    }
    case Kind::Block: {
        const auto from = flash_.begin() + static_cast<std::ptrdiff_t>(step.index) * 256;
        return {from, from + 256};
    }
    }
    return {};
}

void ScriptedModule::Offer() {
    if (!queue_.empty() || silent_ || stalled_) {
        return;
    }
    const std::optional<Step> step = NextStep();
    if (!step) {
        return;
    }
    for (auto& [at, action] : actions_) {
        if (at == *step) {
            action();
        }
    }
    std::optional<Fault> fault;
    for (const auto& [at, f] : faults_) {
        if (at == *step) {
            fault = f;
        }
    }
    if (fault == Fault::Silent) {
        stalled_ = true;
        return;
    }
    std::vector<std::uint8_t> answer = AnswerOf(*step);
    if (fault == Fault::Wrong) {
        for (std::uint8_t& b : answer) {
            b ^= 0x20;
        }
    } else if (fault == Fault::Short) {
        answer.pop_back();
    }
    queue_.insert(queue_.end(), answer.begin(), answer.end());
    if (step->kind == Step::Kind::Block) {
        ++blocksSent_;
        return;
    }
    if (step->kind == Step::Kind::Erase) {
        std::ranges::fill(flash_, 0xFF);
    }
    ++answered_;
}

bool ScriptedModule::WaitForByte(int timeoutMs) {
    RequireOpen("Wait");
    waits_.push_back(timeoutMs);
    Offer();
    return !queue_.empty();
}

std::size_t ScriptedModule::Read(std::span<std::uint8_t> into) {
    RequireOpen("Read");
    Offer();
    const std::size_t n = std::min(into.size(), queue_.size());
    std::copy_n(queue_.begin(), n, into.begin());
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

} // namespace oktu::test
