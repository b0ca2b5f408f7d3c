// Time texts chosen for a sample: the decimal text a field receives so that the image address
// it encodes to is the one wanted.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace oktu {

// The sample a field value addresses: its image address minus 128, without the 24-bit wrap.
std::int64_t SampleOfTime(float seconds);

// The decimal text nearest to `preferred` (seconds) with the fewest decimals from minDecimals to
// maxDecimals (written out in full: "1.500" for three) whose single-precision value `accept`
// takes. Candidates are tried outwards from `preferred`, up to `reach` seconds away on each side;
// nullopt when none is accepted.
std::optional<std::string> FindTimeText(double preferred, int minDecimals, int maxDecimals,
                                        const std::function<bool(float)>& accept, double reach);

// The field text for a track end that falls exactly before sample `sample` (the sample a field
// value addresses, as SampleOfTime gives it), as a marker dropped on that sample writes it: the
// fewest decimals from three to six, nearest to the middle of the sample. nullopt only for a
// sample no single-precision time addresses.
std::optional<std::string> TimeTextForSample(std::int64_t sample);

} // namespace oktu
