// A sound module played in-process on the serial interface, with no real time: it records what
// the program does to the port and answers the program and read dialogues, with fault knobs.
#pragma once

#include "Journal.h"
#include "ModuleProtocol.h"
#include "ModuleSim.h"
#include "SerialPort.h"
#include "SoundImage.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace oktu::test {

// An image with a byte pattern that differs from page to page, and its checksum stored.
std::vector<std::uint8_t> PatternImage(unsigned seed = 1);

// The module is oktu-module-sim's model of it; this class is the port between it and the
// program, with no real time: each answer is handed over when the program looks for it.
class ScriptedModule : public SerialPort {
  public:
    using Step = protocol::Step;
    // Wrong: the answer altered (a token in lower case, raw bytes inverted); Short: all but its
    // last byte, then nothing more for that request; Silent: nothing, and the module says
    // nothing more until it is reset; HangUp: the line goes dead instead of the answer (every
    // port operation but Close then fails with a SerialError, and an opening finds no device,
    // until PlugIn); ExtraByte: one byte more after the answer; NoiseBefore: a few bytes of line
    // noise before it.
    enum class Fault { Wrong, Short, Silent, HangUp, ExtraByte, NoiseBefore };

    explicit ScriptedModule(Journal* journal = nullptr);

    // ---- Knobs ----
    void SetSilent(bool silent = true) { model_->MutableFaults().silent = silent; }
    void FailAt(Step step, Fault fault);
    void SwapChecksum(bool swap = true) { model_->MutableFaults().swappedChecksum = swap; }
    // The read request answered with all the rest of the flash at once.
    void SetFlood(bool flood = true) { model_->MutableFaults().flood = flood; }
    // The flash cell at offset stores every programmed byte inverted.
    void CorruptByte(std::size_t offset) { model_->MutableFaults().badCells.push_back(offset); }
    void FailOpen(bool fail = true) { failOpen_ = fail; } // Open throws SerialError
    void SetRtsUnavailable(bool unavailable = true) { rtsUnavailable_ = unavailable; }
    // Runs action just before the module gives the answer of step.
    void At(Step step, std::function<void()> action) {
        actions_.emplace_back(step, std::move(action));
    }
    // A fresh module on the port, after a hang-up: no faults, waiting for a request, the
    // flash as it stands.
    void PlugIn();

    // ---- What it holds and saw ----
    Image Flash() { return Image(flash_); }
    // "SetName COM3", "SetRate 57600", "Open", "Open failed", "Close", "Purge", "RtsOn",
    // "RtsOff", "Write U" (hex "Write 0x00 0x41" when not printable). Page data is one entry
    // "Page p" when its 256th byte arrives; a page write of other than one byte adds
    // "Write of n bytes". Open and Close are noted only when they change something.
    const std::vector<std::string>& Ops() const { return ops_; }
    const std::vector<std::uint8_t>& Sent() const { return sent_; } // every byte written
    std::size_t WriteCalls() const { return writeCalls_; }
    const std::vector<int>& Waits() const { return waits_; } // time-outs of WaitForByte
    std::size_t PagesReceived() const { return model_->PagesReceived(); }
    int Rate() const { return rate_; }
    bool Rts() const { return rts_; }

    // ---- SerialPort ----
    void SetListener(SerialPortListener* listener) override { listener_ = listener; }
    void SetName(const std::string& name) override;
    std::string Name() const override { return name_; }
    void SetRate(int baud) override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
    void Purge() override;
    void SetRts(bool on) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    using SerialPort::Write;
    bool WaitForByte(int timeoutMs) override; // true when bytes are queued; never sleeps
    std::size_t Read(std::span<std::uint8_t> into) override;
    std::size_t BytesWaiting() override; // what the module has handed over and is not read

  private:
    // The model's side: nothing to keep, nothing to tell.
    struct QuietSide : sim::ModuleSide {
        void StoreFlash() override {}
        void Log(const std::string&) override {}
    };

    void Note(std::string entry);
    void RequireOpen(const char* operation) const;
    void Feed(std::span<const std::uint8_t> bytes);
    // Hands over the next answer when the dialogue has reached it; answers come one at a time,
    // when the program looks for them.
    void Offer();

    Journal* journal_;
    SerialPortListener* listener_ = nullptr;
    std::string name_ = "COM1";
    int rate_ = 600;
    bool open_ = false;
    bool rts_ = false;
    bool rtsWarned_ = false;
    bool dead_ = false;      // the line hung up under the open port
    bool unplugged_ = false; // no module on the port since the hang-up

    bool failOpen_ = false;
    bool rtsUnavailable_ = false;
    std::vector<std::pair<Step, std::function<void()>>> actions_;

    std::vector<std::uint8_t> flash_;
    QuietSide side_;
    std::optional<sim::ModuleSim> model_;
    std::deque<std::uint8_t> queue_; // handed over, not yet read

    std::vector<std::string> ops_;
    std::vector<std::uint8_t> sent_;
    std::size_t writeCalls_ = 0;
    std::vector<int> waits_;
};

} // namespace oktu::test
