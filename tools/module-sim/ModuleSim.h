// The module's side of the serial dialogue, as a state machine fed with received bytes: the
// program and read requests, the flash it keeps, and the faults it can be told to make. Shared
// by oktu-module-sim and the tests' scripted module.
#pragma once

#include "ModuleProtocol.h"
#include "SoundImage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace oktu::sim {

using protocol::Step;

// A fault made at one answer.
struct StepFault {
    enum class Kind {
        Wrong,       // the answer altered: a token in lower case, raw bytes inverted
        Short,       // the answer sent `amount` bytes short; then nothing more for that request
        Stop,        // nothing from this answer on, until the module is reset (or the line quiet)
        HangUp,      // the line closed instead of the answer
        ExtraByte,   // one byte more after the answer
        NoiseBefore, // a few bytes of line noise before the answer
        Delay,       // the answer comes `amount` ms late
        Trickle,     // the answer's bytes come one at a time, each `amount` ms after the last
    };
    Step step;
    Kind kind = Kind::Wrong;
    int amount = 0;
};

struct Faults {
    bool silent = false;                // answers nothing at all
    std::vector<StepFault> at;          // the faults of single answers
    bool wrongChecksum = false;         // both checksum bytes inverted
    bool swappedChecksum = false;       // the checksum bytes in the other order
    bool flood = false;                 // the read request answered with all the rest of the flash
    std::optional<std::size_t> corrupt; // that flash byte inverted at start and after programming
    std::vector<std::size_t> badCells;  // cells that store every programmed byte inverted
};

// The bytes sent with the extra-byte and noise faults.
inline constexpr std::uint8_t kExtraByte = 0x00;
inline constexpr std::uint8_t kNoise[] = {0xFF, 0x00, 0xFF};

// What the module does beside answering.
class ModuleSide {
  public:
    virtual ~ModuleSide() = default;
    virtual void StoreFlash() = 0; // the flash has been programmed: keep it
    virtual void Log(const std::string& line) = 0;
};

struct Answer {
    Step step;
    std::vector<std::uint8_t> bytes;
    int delayMs = 0;     // sent that much later than due
    bool hangUp = false; // no bytes: the line is to be closed
    int trickleMs = 0;   // the bytes sent one at a time, each that much after the last
};

class ModuleSim {
  public:
    ModuleSim(Image flash, Faults faults, ModuleSide& side);

    Faults& MutableFaults() { return faults_; }

    void Receive(std::span<const std::uint8_t> bytes);
    // The step whose answer is due next, if any; answers become due as requests and pages
    // arrive and are given in order, each when taken.
    std::optional<Step> NextStep() const;
    // The next due answer with its faults applied, with what giving it does to the module
    // (erasing, for one); nullopt when none is due or the answer is not given.
    std::optional<Answer> TakeAnswer();

    // The line has been quiet for a while: a dialogue cut off (pages that stopped coming, a
    // stopped answer) is given up and the next request is awaited.
    void LineQuiet();
    // Whether LineQuiet would change anything.
    bool WaitsForQuiet() const;
    // The module restarts: a new request is awaited, nothing due is sent.
    void Reset();

    bool TakingPages() const { return phase_ == Phase::Pages; }
    // Pages received whole by the programming under way or the last one.
    std::size_t PagesReceived() const { return received_ / protocol::kPageSize; }

  private:
    enum class Phase { Idle, Request, Pages, Reading, Dropped, HungUp };

    void OnByte(std::uint8_t byte);
    void PageReceived(std::size_t page);
    void FinishProgramming();
    void RequestBlock();
    std::vector<std::uint8_t> AnswerBytes(Step step);
    std::optional<StepFault> FaultAt(Step step, StepFault::Kind kind) const;
    void Corrupt();

    Image flash_;
    Faults faults_;
    ModuleSide& side_;
    Phase phase_ = Phase::Idle;
    std::deque<Step> due_;
    std::size_t received_ = 0; // page bytes received by the programming
    std::size_t nextBlock_ = 0;
    std::uint16_t checksum_ = 0; // of the flash as the last programming received it
};

} // namespace oktu::sim
