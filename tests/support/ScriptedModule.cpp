// The scripted module: the port between the program and the module model, and its record of the
// port operations.
#include "ScriptedModule.h"

#include <algorithm>
#include <cstdio>

namespace oktu::test {

namespace {

// Bytes count as text only if all lie in 0x21 to 0x7E. A space or control byte turns the whole run
// into hex: 0x41 0x0D gives "0x41 0x0D", not "A" and a code. No bytes give an empty text.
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

// Each run of 256 bytes is shifted by 31 against the one before, and each seed shifts all by 101,
// so misplaced pages or mixed-up images show. With seed 1, byte 256 is 256 + 31 + 101 = 388,
// stored as 132. The checksum is stored last, over the finished pattern.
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
    model_.emplace(Image(flash_), sim::Faults{}, side_);
}

// Adds to the faults already set, so several steps can fail in one run. PlugIn starts with a fresh
// fault list, so faults for the new model must be set after it.
void ScriptedModule::FailAt(Step step, Fault fault) {
    using Kind = sim::StepFault::Kind;
    sim::StepFault made{step, Kind::Wrong, 0};
    switch (fault) {
    case Fault::Wrong:
        break;
    case Fault::Short:
        made.kind = Kind::Short;
        made.amount = 1;
        break;
    case Fault::Silent:
        made.kind = Kind::Stop;
        break;
    case Fault::HangUp:
        made.kind = Kind::HangUp;
        break;
    case Fault::ExtraByte:
        made.kind = Kind::ExtraByte;
        break;
    case Fault::NoiseBefore:
        made.kind = Kind::NoiseBefore;
        break;
    }
    model_->MutableFaults().at.push_back(made);
}

// Makes a new model on the same flash_, which is not refilled here. The port stays as it was:
// after a hang-up it still needs Close and Open.
void ScriptedModule::PlugIn() {
    unplugged_ = false;
    model_.emplace(Image(flash_), sim::Faults{}, side_);
}

void ScriptedModule::Note(std::string entry) {
    if (journal_) {
        journal_->Add(entry);
    }
    ops_.push_back(std::move(entry));
}

// A closed port and an open one whose line has gone both throw, with different texts. The second
// state lasts until Close.
void ScriptedModule::RequireOpen(const char* operation) const {
    if (!open_) {
        throw SerialError(std::string(operation) + " on the closed port " + name_);
    }
    if (dead_) {
        throw SerialError(std::string(operation) + " on " + name_ + ": the line is gone");
    }
}

void ScriptedModule::SetName(const std::string& name) {
    Note("SetName " + name);
    name_ = name;
}

void ScriptedModule::SetRate(int baud) {
    // On a closed port the rate is simply kept, and Open leaves it alone.
    if (open_) {
        RequireOpen("SetRate"); // a dead handle takes no rate
    }
    Note("SetRate " + std::to_string(baud));
    rate_ = baud;
}

void ScriptedModule::Open() {
    if (open_) {
        return;
    }
    // The listener hears of the attempt before its outcome is known, so a failed opening is
    // announced too, without a PortClosed to follow.
    if (listener_) {
        listener_->PortOpening(name_);
    }
    if (failOpen_ || unplugged_) {
        Note("Open failed");
        throw SerialError("Cannot open " + name_);
    }
    open_ = true;
    // RTS starts low at each opening, so the first SetRts(true) counts as a rise and resets the
    // model.
    rts_ = false;
    rtsWarned_ = false;
    queue_.clear();
    Note("Open");
}

// Does not call RequireOpen, so a port with a dead line can still be closed. unplugged_ stays set,
// and Open keeps failing until PlugIn.
void ScriptedModule::Close() {
    if (!open_) {
        return;
    }
    open_ = false;
    dead_ = false;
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
    // The request is noted, but the model is not reset and rts_ keeps its value. The listener is
    // told once per opening.
    if (rtsUnavailable_) {
        if (!rtsWarned_ && listener_) {
            listener_->RtsUnavailable(name_);
        }
        rtsWarned_ = true;
        return;
    }
    // A rising RTS resets the module: it waits for a new request.
    if (on && !rts_) {
        model_->Reset();
    }
    rts_ = on;
}

// One write may complete several pages, and each gets its own entry: a count going from 3 to 5
// notes "Page 3" and "Page 4".
void ScriptedModule::Feed(std::span<const std::uint8_t> bytes) {
    const std::size_t before = model_->PagesReceived();
    model_->Receive(bytes);
    for (std::size_t page = before; page < model_->PagesReceived(); ++page) {
        Note("Page " + std::to_string(page));
    }
}

void ScriptedModule::Write(std::span<const std::uint8_t> bytes) {
    RequireOpen("Write");
    ++writeCalls_;
    // The million one-byte page writes take the short way: Debug builds are slow enough.
    if (bytes.size() == 1 && model_->TakingPages()) {
        sent_.push_back(bytes[0]);
        Feed(bytes);
        return;
    }
    sent_.insert(sent_.end(), bytes.begin(), bytes.end());
    // The model is asked before Feed, since these bytes may themselves move it to another state.
    Note(model_->TakingPages() ? "Write of " + std::to_string(bytes.size()) + " bytes"
                               : "Write " + Printable(bytes));
    Feed(bytes);
}

// Fetches at most one answer, and only when the queue is empty, so a later step cannot begin while
// bytes of an earlier one are unread. Actions for the step run before its answer is taken.
void ScriptedModule::Offer() {
    if (!queue_.empty()) {
        return;
    }
    const std::optional<Step> step = model_->NextStep();
    if (!step) {
        return;
    }
    for (auto& [at, action] : actions_) {
        if (at == *step) {
            action();
        }
    }
    const std::optional<sim::Answer> answer = model_->TakeAnswer();
    if (!answer) {
        return; // the module stopped there
    }
    if (answer->hangUp) {
        // dead_ makes further operations on this opening throw; unplugged_ makes the next Open
        // fail as well.
        dead_ = true;
        unplugged_ = true;
        throw SerialError("Cannot read from " + name_ + ": the line is gone");
    }
    queue_.insert(queue_.end(), answer->bytes.begin(), answer->bytes.end());
}

// Never really waits: the timeout is only recorded, and a silent module gives false at once.
bool ScriptedModule::WaitForByte(int timeoutMs) {
    RequireOpen("Wait");
    waits_.push_back(timeoutMs);
    Offer();
    return !queue_.empty();
}

// May give fewer bytes than asked, or 0. With 3 queued and room for 2, it returns 2 and leaves 1
// for the next call.
std::size_t ScriptedModule::Read(std::span<std::uint8_t> into) {
    RequireOpen("Read");
    Offer();
    const std::size_t n = std::min(into.size(), queue_.size());
    std::copy_n(queue_.begin(), n, into.begin());
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

// Does not call Offer, so an answer counts here only after WaitForByte or Read has fetched it.
std::size_t ScriptedModule::BytesWaiting() {
    RequireOpen("BytesWaiting");
    return queue_.size();
}

} // namespace oktu::test
