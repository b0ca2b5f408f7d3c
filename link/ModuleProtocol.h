// The module's serial protocol, written once: the bytes of each request and answer, the counts
// and sizes, the time-out of each response wait, and the names of the steps where the module
// answers. The dialogues, oktu-module-sim and the scripted test module all follow it.
#pragma once

#include "SoundImage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace oktu::protocol {

// ---- Requests: "U", a pause, then the command byte -------------------------------------------
inline constexpr std::string_view kRequestStart = "U";
inline constexpr std::string_view kProgramCommand = "P";
// Asks for the next block; also the read request's command byte.
inline constexpr std::string_view kReadCommand = "R";
inline constexpr int kRequestPauseMs = 10; // between "U" and the command

// ---- Programming: the answers, in this order ------------------------------------------------
inline constexpr std::string_view kAck = "ACK";     // request accepted
inline constexpr std::string_view kErase = "ERASE"; // erasing begins
inline constexpr std::string_view kOpOk = "OP_OK";  // an erase step, a page or a check step done
inline constexpr std::string_view kProg = "PROG";   // ready for the pages
inline constexpr int kEraseSteps = 16;
inline constexpr std::size_t kPageSize = 256;
inline constexpr std::size_t kPageCount = kImageSize / kPageSize; // 4,096, in image order
inline constexpr int kCheckSteps = 16; // the module checks on its own: nothing is sent
// Two raw bytes after the last check, compared with image bytes 0xFFFFE and 0xFFFFF.
inline constexpr std::size_t kChecksumSize = 2;

// ---- Reading: each "R" is answered with the next block of the flash -------------------------
inline constexpr std::size_t kBlockSize = 256;
inline constexpr std::size_t kBlockCount = kImageSize / kBlockSize; // 4,096
// One "R" more than blocks: the last one is never answered.

// ---- Response waits (ms), each counted from the end of the step before ------------------------
inline constexpr int kAckTimeoutMs = 500;
inline constexpr int kEraseTimeoutMs = 500;
inline constexpr int kEraseStepTimeoutMs = 1000; // each of the 16
inline constexpr int kProgTimeoutMs = 5000;
inline constexpr int kPageTimeoutMs = 5000;  // after the page's last byte
inline constexpr int kCheckTimeoutMs = 2000; // each of the 16
// The checksum has no response wait: a pause, then a read under the port's read time-outs.
inline constexpr int kChecksumPauseMs = 100;
inline constexpr int kBlockTimeoutMs = 5000; // for the block's first byte

// ---- The steps where the module answers --------------------------------------------------------
// Named ack, erase, erase-step:N (1-16), prog, page:N (the answer to page N, 0-4095),
// check:N (1-16), checksum and block:N (0-4095).
struct Step {
    enum class Kind { Ack, Erase, EraseStep, Prog, Page, Check, Checksum, Block };
    Kind kind = Kind::Ack;
    int index = 0; // erase and check steps 1 to 16, pages and blocks 0 to 4,095; else 0

    static constexpr Step Ack() { return {Kind::Ack}; }
    static constexpr Step Erase() { return {Kind::Erase}; }
    static constexpr Step EraseStep(int n) { return {Kind::EraseStep, n}; }
    static constexpr Step Prog() { return {Kind::Prog}; }
    static constexpr Step Page(int p) { return {Kind::Page, p}; }
    static constexpr Step Check(int n) { return {Kind::Check, n}; }
    static constexpr Step Checksum() { return {Kind::Checksum}; }
    static constexpr Step Block(int b) { return {Kind::Block, b}; }
    bool operator==(const Step&) const = default;
};

// Whether the step's answer is raw bytes rather than a token.
constexpr bool IsBinary(Step step) {
    return step.kind == Step::Kind::Checksum || step.kind == Step::Kind::Block;
}

// "page:100" -> Step::Page(100); nullopt for an unknown name or a number out of range.
std::optional<Step> ParseStep(std::string_view text);
std::string StepName(Step step);

} // namespace oktu::protocol
