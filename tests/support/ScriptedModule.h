// A sound module played in-process on the serial interface, with no real time: it records what
// the program does to the port and answers the program and read dialogues, with fault knobs.
#pragma once

#include "Journal.h"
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

class ScriptedModule : public SerialPort {
  public:
    // One answer of the module, named as in the dialogues.
    struct Step {
        enum class Kind { Ack, Erase, EraseStep, Prog, Page, Check, Checksum, Block };
        Kind kind = Kind::Ack;
        int index = 0; // erase and check steps 1 to 16, pages and blocks 0 to 4,095

        static Step Ack() { return {Kind::Ack}; }
        static Step Erase() { return {Kind::Erase}; }
        static Step EraseStep(int n) { return {Kind::EraseStep, n}; }
        static Step Prog() { return {Kind::Prog}; }
        static Step Page(int p) { return {Kind::Page, p}; }
        static Step Check(int n) { return {Kind::Check, n}; }
        static Step Checksum() { return {Kind::Checksum}; }
        static Step Block(int b) { return {Kind::Block, b}; }
        bool operator==(const Step&) const = default;
    };
    // Wrong: the answer's bytes with bit 5 flipped ("ACK" becomes "ack"); Short: all but its
    // last byte; Silent: nothing, and the module says nothing more until it is reset.
    enum class Fault { Wrong, Short, Silent };

    explicit ScriptedModule(Journal* journal = nullptr);

    // ---- Knobs ----
    void SetSilent(bool silent = true) { silent_ = silent; }
    void FailAt(Step step, Fault fault) { faults_.emplace_back(step, fault); }
    void SwapChecksum(bool swap = true) { swapChecksum_ = swap; }
    // The flash cell at offset stores every programmed byte inverted.
    void CorruptByte(std::size_t offset) { corrupt_.push_back(offset); }
    void FailOpen(bool fail = true) { failOpen_ = fail; } // Open throws SerialError
    void SetRtsUnavailable(bool unavailable = true) { rtsUnavailable_ = unavailable; }
    // Runs action just before the module gives the answer of step.
    void At(Step step, std::function<void()> action) {
        actions_.emplace_back(step, std::move(action));
    }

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
    std::size_t PagesReceived() const { return pagesReceived_; }
    std::size_t BlocksSent() const { return blocksSent_; }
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

  private:
    enum class Mode { Idle, Program, Read };

    void Note(std::string entry);
    void RequireOpen(const char* operation) const;
    bool TakingPages() const;
    void Receive(std::uint8_t byte);
    void ReceivePageByte(std::uint8_t byte);
    // Queues the next answer when the dialogue has reached it; answers come one at a time, when
    // the program looks for them.
    void Offer();
    std::optional<Step> NextStep() const;
    std::vector<std::uint8_t> AnswerOf(Step step) const;

    Journal* journal_;
    SerialPortListener* listener_ = nullptr;
    std::string name_ = "COM1";
    int rate_ = 600;
    bool open_ = false;
    bool rts_ = false;
    bool rtsWarned_ = false;

    bool silent_ = false;
    bool swapChecksum_ = false;
    bool failOpen_ = false;
    bool rtsUnavailable_ = false;
    std::vector<std::pair<Step, Fault>> faults_;
    std::vector<std::pair<Step, std::function<void()>>> actions_;
    std::vector<std::size_t> corrupt_;

    std::vector<std::uint8_t> flash_;
    std::deque<std::uint8_t> queue_;
    Mode mode_ = Mode::Idle;
    bool sawU_ = false;
    bool stalled_ = false;
    int answered_ = 0; // program answers given so far (ACK is answer 0)
    std::size_t pagesReceived_ = 0;
    std::size_t pageFill_ = 0;
    std::size_t requests_ = 0; // "R" received in the read dialogue
    std::size_t blocksSent_ = 0;

    std::vector<std::string> ops_;
    std::vector<std::uint8_t> sent_;
    std::size_t writeCalls_ = 0;
    std::vector<int> waits_;
};

} // namespace oktu::test
