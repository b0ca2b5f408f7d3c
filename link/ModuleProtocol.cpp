// The names of the module's answer steps, as the simulator's fault options and the tests use them.
#include "ModuleProtocol.h"

#include <array>
#include <charconv>

namespace oktu::protocol {

namespace {

// One table serves both directions: ParseStep finds a row by name and checks the number against
// its range, StepName finds it by kind, so a step with an in-range number survives the round trip.
struct KindName {
    Step::Kind kind;
    std::string_view name;
    int first; // the range of N; first > last: the step takes no number
    int last;
};

// A kind without a row here cannot be parsed and is named "?".
constexpr std::array<KindName, 8> kKindNames = {{
    {Step::Kind::Ack, "ack", 1, 0},
    {Step::Kind::Erase, "erase", 1, 0},
    {Step::Kind::EraseStep, "erase-step", 1, kEraseSteps},
    {Step::Kind::Prog, "prog", 1, 0},
    {Step::Kind::Page, "page", 0, static_cast<int>(kPageCount) - 1},
    {Step::Kind::Check, "check", 1, kCheckSteps},
    {Step::Kind::Checksum, "checksum", 1, 0},
    {Step::Kind::Block, "block", 0, static_cast<int>(kBlockCount) - 1},
}};

} // namespace

std::optional<Step> ParseStep(std::string_view text) {
    const std::size_t colon = text.find(':');
    // Without a colon, find gives npos and substr takes the whole text as the name.
    const std::string_view name = text.substr(0, colon);
    for (const KindName& k : kKindNames) {
        if (k.name != name) {
            continue;
        }
        const bool numbered = k.first <= k.last;
        if (!numbered) {
            // A bare "ack" passes; "ack:" and "ack:1" are both refused.
            return colon == std::string_view::npos ? std::optional(Step{k.kind, 0}) : std::nullopt;
        }
        if (colon == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view digits = text.substr(colon + 1);
        int n = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The end test refuses trailing characters, as in "page:12x"; an empty or overflowing
        // number sets error, and "page:4096" exceeds the last page, 4095.
        if (error != std::errc() || end != digits.data() + digits.size() || n < k.first ||
            n > k.last) {
            return std::nullopt;
        }
        return Step{k.kind, n};
    }
    return std::nullopt;
}

std::string StepName(Step step) {
    for (const KindName& k : kKindNames) {
        if (k.kind == step.kind) {
            // The index is written without a range check.
            return k.first <= k.last ? std::string(k.name) + ":" + std::to_string(step.index)
                                     : std::string(k.name);
        }
    }
    return "?";
}

} // namespace oktu::protocol
