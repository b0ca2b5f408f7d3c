// Choosing decimal time texts by the image address their single-precision value encodes to.
#include "TimeText.h"

#include "SoundImage.h"
#include "TrackSettings.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace oktu {

namespace {

// c / 10^decimals written out with all its decimals.
std::string ScaledText(std::int64_t c, int decimals) {
    const bool negative = c < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(c) : static_cast<std::uint64_t>(c);
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    std::string fraction = std::to_string(magnitude % scale);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    std::string text = negative ? "-" : "";
    text += std::to_string(magnitude / scale);
    if (decimals > 0) {
        text += "." + fraction;
    }
    return text;
}

std::optional<float> ValueOf(const std::string& text) {
    try {
        return TextToFloat(text);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

} // namespace

std::int64_t SampleOfTime(float seconds) {
    const double address =
        std::trunc(static_cast<double>(seconds) * kModuleRate + static_cast<double>(kSoundOffset));
    constexpr double kLimit = 9.0e15; // far beyond any image, still exact in a double
    if (!(address > -kLimit)) {
        return static_cast<std::int64_t>(-kLimit);
    }
    if (!(address < kLimit)) {
        return static_cast<std::int64_t>(kLimit);
    }
    return static_cast<std::int64_t>(address) - static_cast<std::int64_t>(kSoundOffset);
}

std::optional<std::string> FindTimeText(double preferred, int minDecimals, int maxDecimals,
                                        const std::function<bool(float)>& accept, double reach) {
    if (!std::isfinite(preferred) || !std::isfinite(reach)) {
        return std::nullopt;
    }
    for (int decimals = minDecimals; decimals <= maxDecimals; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        if (std::fabs(preferred) * scale > 1.0e15) {
            // Far beyond any sound: a float's steps are wider than the decimals, so the text of
            // the value itself is the one that reads back as it.
            char text[512];
            std::snprintf(text, sizeof text, "%.*f", decimals, preferred);
            if (const auto v = ValueOf(text); v && accept(*v)) {
                return std::string(text);
            }
            continue;
        }
        const auto centre = static_cast<std::int64_t>(std::llround(preferred * scale));
        const auto maxSteps = static_cast<std::int64_t>(std::ceil(std::fabs(reach) * scale));
        for (std::int64_t step = 0; step <= maxSteps; ++step) {
            for (const std::int64_t sign : {1, -1}) {
                if (step == 0 && sign < 0) {
                    continue;
                }
                const std::string text = ScaledText(centre + sign * step, decimals);
                if (const auto v = ValueOf(text); v && accept(*v)) {
                    return text;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> TimeTextForSample(std::int64_t sample) {
    // The middle of the sample: a text's float lands well inside its 64 µs.
    const double preferred = (static_cast<double>(sample) + 0.5) / kModuleRate;
    return FindTimeText(
        preferred, 3, 6, [sample](float v) { return SampleOfTime(v) == sample; },
        2.0 / kModuleRate + 0.001);
}

} // namespace oktu
