// The module's side of the serial dialogue, as a state machine fed with received bytes: the
// program and read requests, the flash it keeps, and the faults it can be told to make.
#pragma once

#include "SoundImage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace oktu::sim {

// A point of a dialogue where the module answers, named for the fault options:
// ack, erase, erase-step:N (1-16), prog, page:N (0-4095), check:N (1-16), checksum, block:N.
struct Step {
    enum class Kind { Ack, Erase, EraseStep, Prog, Page, Check, Checksum, Block };
    Kind kind = Kind::Ack;
    int index = 0;
    bool operator==(const Step&) const = default;
};

std::optional<Step> ParseStep(std::string_view text);
std::string StepName(Step step);

struct Faults {
    bool silent = false;            // answers nothing at all
    std::optional<Step> wrongToken; // that answer altered: a token in lower case, bytes inverted
    std::optional<Step> stopAt;     // from that answer on, silence until the line is quiet
    std::optional<Step> hangupAt;   // closes the line instead of that answer
    std::optional<int> shortBlock;  // that block sent 100 bytes short, then the request ends
    bool wrongChecksum = false;     // both checksum bytes inverted
    std::optional<std::size_t> corrupt; // that flash byte inverted at start and after programming
};

// What the simulator does to the outside world.
class ModuleSide {
  public:
    virtual ~ModuleSide() = default;
    virtual void Send(std::span<const std::uint8_t> bytes) = 0;
    virtual void StoreFlash() = 0; // the flash has been programmed: keep it
    virtual void HangUp() = 0;     // close the line and end
    virtual void Log(const std::string& line) = 0;
};

inline constexpr std::size_t kPageSize = 256;
inline constexpr std::size_t kPageCount = kImageSize / kPageSize;
inline constexpr int kEraseSteps = 16;
inline constexpr int kCheckSteps = 16;
inline constexpr std::size_t kShortBlockMissing = 100;

class ModuleSim {
  public:
    ModuleSim(Image flash, Faults faults, ModuleSide& side);

    void Receive(std::span<const std::uint8_t> bytes);
    // The line has been quiet for a while: a dialogue cut off (pages that stopped coming, a
    // stopped answer) is given up and the next request is awaited.
    void LineQuiet();
    // Whether LineQuiet would change anything.
    bool WaitsForQuiet() const;
    bool HungUp() const { return phase_ == Phase::HungUp; }

  private:
    enum class Phase { Idle, Request, Pages, Reading, Dropped, HungUp };

    void OnByte(std::uint8_t byte);
    void StartProgramming();
    void PageReceived(std::size_t page);
    void FinishProgramming();
    void SendNextBlock();
    // Sends the answer of a step, unless a fault acts there; false when the dialogue ends.
    bool Answer(Step step, std::span<const std::uint8_t> bytes);
    bool Answer(Step step, std::string_view token);
    void Corrupt();

    Image flash_;
    Faults faults_;
    ModuleSide& side_;
    Phase phase_ = Phase::Idle;
    std::size_t received_ = 0; // page bytes received so far
    std::size_t nextBlock_ = 0;
};

} // namespace oktu::sim
