// The number rule written from scratch for the fuzz targets to judge the project's by: the
// accepted form of a field text, its value, and the "##.###" / "##.##" texts.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace oktu::fuzz {

inline bool AllDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The accepted form: blanks, a sign, digits with at most one point and at least one digit, an
// exponent letter with an optional sign and at least one digit, blanks; nothing else.
// Gives the part between the blanks when the text has the form.
inline std::optional<std::string> NumberCore(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view core = text.substr(first, text.find_last_not_of(' ') + 1 - first);
    std::string_view rest = core;
    if (rest.front() == '+' || rest.front() == '-')
        rest.remove_prefix(1);
    const std::size_t e = rest.find_first_of("eE");
    std::string_view mantissa = rest.substr(0, e);
    if (e != std::string_view::npos) {
        std::string_view exponent = rest.substr(e + 1);
        if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-'))
            exponent.remove_prefix(1);
        if (!AllDigits(exponent))
            return std::nullopt;
    }
    const std::size_t point = mantissa.find('.');
    if (point != std::string_view::npos) {
        const std::string_view before = mantissa.substr(0, point);
        const std::string_view after = mantissa.substr(point + 1);
        if (!(before.empty() || AllDigits(before)) || !(after.empty() || AllDigits(after)) ||
            (before.empty() && after.empty()))
            return std::nullopt;
    } else if (!AllDigits(mantissa)) {
        return std::nullopt;
    }
    return std::string(core);
}

// What a text should read as: the C library's correctly rounded conversion, and only when the
// nearest float is finite (a value too small becomes a zero of its sign there too).
struct Expected {
    bool isNumberText = false;
    bool accepted = false;
    float value = 0.0f;
    long double wide = 0.0L;
};

inline Expected Expect(std::string_view text) {
    Expected e;
    const std::optional<std::string> core = NumberCore(text);
    if (!core)
        return e;
    e.isNumberText = true;
    const float value = std::strtof(core->c_str(), nullptr);
    if (!std::isfinite(value))
        return e;
    e.accepted = true;
    e.value = value;
    e.wide = std::strtold(core->c_str(), nullptr);
    return e;
}

inline bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// "##.###" / "##.##" written out independently: the exact value times 10^decimals (exact in
// long double for every float), rounded half away from zero, printed exactly by the C library.
inline std::string ExpectedNumberText(float value, int decimals) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    const long double scaled =
        std::fabs(static_cast<long double>(value)) * (decimals == 3 ? 1000.0L : 100.0L);
    const long double rounded = std::floor(scaled + 0.5L);
    char digits[80];
    std::snprintf(digits, sizeof digits, "%.0Lf", rounded);
    std::string all(digits);
    if (all.size() <= static_cast<std::size_t>(decimals))
        all.insert(0, static_cast<std::size_t>(decimals) + 1 - all.size(), '0');
    std::string integer = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
    std::string fraction = all.substr(all.size() - static_cast<std::size_t>(decimals));
    integer.erase(0, integer.find_first_not_of('0'));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    if (integer.empty() && fraction.empty())
        return {};
    return (value < 0 ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

} // namespace oktu::fuzz
