// The track-settings fields: table, text-to-number rule, number texts, checks and duration summary.
#include "TrackSettings.h"

#include "FillText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace oktu {

// Reads field texts as numbers, judges the numbers and prints numbers back as field texts.
// ScanNumber decides the accepted form for every reading, and std::from_chars then gives the
// value, so the form test, the typing check, the build and the summary agree on form.
// ReadFieldValues gives the times and parameters that CheckSettings judges; BuildAddresses turns
// the times into addresses, except where an opened image's text still stands. Unreadable text is
// thrown as ConversionError, while a broken rule is returned. The functions share no changing
// state, only this constant table.
const std::array<FieldInfo, kFieldCount> kFields = {{
    {1, 1, "", 0.0f},   {2, 2, "", 0.0f},      {3, 3, "", 0.0f},      {4, 4, "", 0.0f},
    {5, 5, "", 0.0f},   {6, 6, "", 0.0f},      {7, 7, "", 0.0f},      {8, 8, "", 0.0f},
    {9, 9, "", 0.0f},   {10, 10, "", 0.0f},    {11, 11, "", 0.0f},    {12, 12, "", 0.0f},
    {13, 13, "", 0.0f}, {14, 14, "", 0.0f},    {15, 15, "", 0.0f},    {16, 16, "", 0.0f},
    {17, 17, "", 0.0f}, {18, 18, "", 0.0f},    {19, 19, "", 0.0f},    {20, 20, "", 0.0f},
    {21, 21, "", 0.0f}, {22, 26, "10", 20.0f}, {23, 27, "0.5", 2.0f}, {24, 28, "0.02", 0.1f},
}};

// Edit and field number part ways after 21: "26" gives edit 22.
std::optional<int> EditForFieldNumberText(std::string_view numberText) {
    for (const FieldInfo& field : kFields) {
        if (numberText == std::to_string(field.number))
            return field.edit;
    }
    return std::nullopt;
}

// ---- Text to number -----------------------------------------------------------------------------

namespace {

std::string ConversionMessage(const std::string& text) {
    // Built from the two halves around %s (std::string::replace draws a false -Wrestrict
    // warning from g++ 12 at -O2).
    const std::string pattern = TranslatedPattern(text::kConversionError);
    // A pattern without %s gives its own length here, so the text is appended at its end. The same
    // clamp on the second half keeps substr from throwing for a start beyond the end.
    const std::size_t at = std::min(pattern.find("%s"), pattern.size());
    std::string message(pattern.substr(0, at));
    message += text;
    message += pattern.substr(std::min(at + 2, pattern.size()));
    return message;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text of the accepted form, cut down to what the standard conversion takes (no blanks, no
// '+'), with the decimal order of magnitude of its first non-zero digit: the value lies in
// [10^(magnitude-1), 10^magnitude). The magnitude tells an underflow from an overflow.
struct NumberForm {
    // A view into the scanned text, which must outlive the form.
    std::string_view body;
    bool negative = false;
    bool allZero = true;
    // "12.5" gives 2 and "0.05" gives -1. It means nothing while allZero is true.
    long long magnitude = 0;
};

// One pass from left to right. Only the space character counts as blank, so a tab is refused, as
// is anything left after the trailing spaces.
std::optional<NumberForm> ScanNumber(std::string_view text) {
    constexpr long long kExponentCap = 1'000'000'000'000LL; // far beyond any type's range
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    NumberForm form;
    std::size_t numberStart = i;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        form.negative = text[i] == '-';
        // std::from_chars takes a leading '-' but no '+', so the body starts at the minus or just
        // after the plus.
        numberStart = text[i] == '+' ? i + 1 : i;
        ++i;
    }
    std::size_t digits = 0;
    long long integerDigits = 0; // significant digits before the point
    long long leadingFractionZeros = 0;
    while (i < n && IsDigit(text[i])) {
        // Leading zeros are not counted: "007" has one significant digit, "100" has three.
        if (text[i] != '0' || !form.allZero) {
            form.allZero = false;
            ++integerDigits;
        }
        ++digits;
        ++i;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            // Counts only zeros ahead of the first non-zero digit of the whole number: "0.005"
            // counts two, "1.005" none, because the 1 has already cleared allZero.
            if (form.allZero) {
                if (text[i] == '0')
                    ++leadingFractionZeros;
                else
                    form.allZero = false;
            }
            ++digits;
            ++i;
        }
    }
    // "5." and ".5" pass, while an empty text, a lone sign or a lone point stops here.
    if (digits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i == n || !IsDigit(text[i]))
            return std::nullopt;
        while (i < n && IsDigit(text[i])) {
            // Past the cap further digits are consumed but no longer added, so the exponent stays
            // below ten times the cap and cannot overflow however long the text is.
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    const std::size_t bodyEnd = i;
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;
    form.body = text.substr(numberStart, bodyEnd - numberStart);
    // "0.05e3" gives -1 + 3 = 2, and its value 50 lies in [10, 100). "120e-2" gives 3 - 2 = 1 for
    // 1.2.
    form.magnitude = (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent;
    return form;
}

// Nearest value of type T; a value too small for T becomes a zero of its sign, one too large
// fails.
template <typename T> T ConvertText(std::string_view text) {
    const std::optional<NumberForm> form = ScanNumber(text);
    if (!form)
        throw ConversionError(std::string(text));
    T value{};
    const char* first = form->body.data();
    const char* last = first + form->body.size();
    const std::from_chars_result result = std::from_chars(first, last, value);
    // std::from_chars reports the same error for too small and too large. A magnitude of 0 or less
    // means a value below 1, which can only be too small: "1e-60" has magnitude -59 and becomes
    // zero, "1e60" has 61 and falls through to the throw.
    if (result.ec == std::errc::result_out_of_range && !form->allZero && form->magnitude <= 0)
        return form->negative ? -T(0) : T(0);
    if (result.ec != std::errc{} || result.ptr != last)
        throw ConversionError(std::string(text));
    return value;
}

// Rounds a wide value to single precision; beyond the largest float it becomes an infinity
// (a plain narrowing would be undefined there).
float NarrowToFloat(long double value) {
    // Halfway between the largest float and 2^128: from here on the nearest float is infinite.
    const long double overflowEdge = std::ldexp(2.0L, 127) - std::ldexp(1.0L, 103);
    // Only finite values need this branch; infinities and NaN convert to float as they are.
    if (std::isfinite(value) && std::fabs(value) >= overflowEdge)
        return value < 0 ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

// The base class is built before the members, so the message has used text by the time it is moved
// into text_.
ConversionError::ConversionError(std::string text, int edit)
    : std::runtime_error(ConversionMessage(text)), text_(std::move(text)), edit_(edit) {}

// Judges the form only: "1e60" is true here, yet TextToFloat throws for it because it is beyond
// the float range.
bool IsNumberText(std::string_view text) {
    return ScanNumber(text).has_value();
}

float TextToFloat(std::string_view text) {
    return ConvertText<float>(text);
}

long double TextToWide(std::string_view text) {
    // The build reads single-precision values: a text it refuses is refused here as well.
    (void)ConvertText<float>(text);
    // A text too small for a float, such as "1e-60", passes the line above as zero and still gets
    // its wide value here.
    return ConvertText<long double>(text);
}

// ---- Field texts and values ---------------------------------------------------------------------

namespace {

// The texts of the fields that are read; the skipped ones stay 0.
FieldValues ReadTexts(const FieldTexts& texts, KeptOfImage kept) {
    // Reads in field order, so the error thrown is that of the lowest-numbered bad field that is
    // not kept.
    FieldValues v;
    for (int n = 1; n <= kFieldCount; ++n) {
        if (n <= kTrackFieldCount ? kept.trackTable : kept.parameters) {
            continue;
        }
        const std::string& text = texts[static_cast<std::size_t>(n - 1)];
        float value = 0.0f;
        try {
            value = TextToFloat(text);
        } catch (const ConversionError&) {
            // Thrown anew because TextToFloat does not know the field and leaves edit() at 0.
            throw ConversionError(text, n);
        }
        // Times are stored under their field number, leaving entry 0 at the start of the sound.
        // Parameters count from 0: field 22 goes to 22 - 21 - 1 = 0.
        if (n <= kTrackFieldCount)
            v.times[static_cast<std::size_t>(n)] = value;
        else
            v.parameters[static_cast<std::size_t>(n - kTrackFieldCount - 1)] = value;
    }
    return v;
}

} // namespace

FieldValues ReadFieldValues(const FieldTexts& texts) {
    return ReadTexts(texts, KeptOfImage{});
}

FieldValues ReadFieldValues(const FieldTexts& texts, KeptOfImage skipped) {
    return ReadTexts(texts, skipped);
}

// Track ends are decoded by numbers from 1, parameters from 0. A value that rounds to zero gives
// an empty text, which ReadFieldValues refuses unless the field is kept.
FieldTexts FieldTextsOfImage(ConstImage image) {
    FieldTexts texts;
    for (int k = 1; k <= kTrackFieldCount; ++k)
        texts[static_cast<std::size_t>(k - 1)] = FormatTrackTime(DecodeTrackTime(image, k));
    for (int j = 0; j < static_cast<int>(kParameterCount); ++j)
        texts[static_cast<std::size_t>(kTrackFieldCount + j)] =
            FormatParameter(DecodeParameter(image, j));
    return texts;
}

// Takes its texts from FieldTextsOfImage, so that the comparison in BuildAddresses finds an
// untouched field equal character for character.
OpenedTracks TracksOfImage(ConstImage image) {
    OpenedTracks opened;
    const FieldTexts texts = FieldTextsOfImage(image);
    std::copy_n(texts.begin(), kTrackFieldCount, opened.texts.begin());
    opened.addresses = DecodeTrackAddresses(image);
    return opened;
}

TrackAddresses BuildAddresses(const TrackTimes& times, const FieldTexts& texts,
                              const OpenedTracks* opened) {
    TrackAddresses addresses{};
    for (std::size_t k = 0; k < kTrackEntryCount; ++k) {
        // Entry 0 has no field, and testing k first keeps texts[k - 1] in range. The comparison is
        // by text, not value: "1.50" in place of "1.5" counts as changed and is computed from its
        // time.
        const bool kept = opened != nullptr && k >= 1 && texts[k - 1] == opened->texts[k - 1];
        addresses[k] = kept ? opened->addresses[k] : TimeToAddress(times[k]);
    }
    return addresses;
}

// ---- Number texts -------------------------------------------------------------------------------

std::string FormatNumber(float value, int decimals) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    // The exact decimal expansion of a float: at most 39 integer digits and 149 fraction digits.
    constexpr int kExactDecimals = 149;
    if (decimals < 0)
        decimals = 0;
    // One digit must remain beyond the kept ones, since the rounding below reads it.
    if (decimals > kExactDecimals - 1)
        decimals = kExactDecimals - 1;
    std::array<char, 200> buffer{};
    // Prints the absolute value, so the digits can be handled without a sign; at most 39 + 1 + 149
    // = 189 characters are needed.
    const std::to_chars_result printed =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                      std::chars_format::fixed, kExactDecimals);
    if (printed.ec != std::errc{})
        return {}; // cannot happen: the buffer holds every float
    const std::string_view exact(buffer.data(),
                                 static_cast<std::size_t>(printed.ptr - buffer.data()));
    const std::size_t point = exact.find('.');
    std::string integer(exact.substr(0, point));
    std::string fraction(exact.substr(point + 1, static_cast<std::size_t>(decimals)));

    // The value is exact, so a first dropped digit of 5 or more means at least half a unit:
    // round away from zero.
    if (exact[point + 1 + static_cast<std::size_t>(decimals)] >= '5') {
        // Rounds up by carrying through the joined digits. For 9.9996 at 3 places, "9999" turns to
        // "0000", the carry runs off the front and gives "10000", which splits into "10" and "000"
        // and ends as "10".
        std::string digits = integer + fraction;
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[i - 1] = '0';
            --i;
        }
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
        // Split from the right, because the carry may have made the integer part one digit longer.
        integer = digits.substr(0, digits.size() - fraction.size());
        fraction = digits.substr(digits.size() - fraction.size());
    }

    integer.erase(0, integer.find_first_not_of('0'));
    fraction.erase(fraction.find_last_not_of('0') + 1);
    // Leaves before the sign is added, so a negative value that rounds to zero gives "" and not
    // "-".
    if (integer.empty() && fraction.empty())
        return {};
    std::string result = value < 0 ? "-" : "";
    result += integer;
    if (!fraction.empty())
        result += "." + fraction;
    return result;
}

// ---- Checks -------------------------------------------------------------------------------------

bool CheckTrackEnd(float end) {
    return end >= 0.5f;
}

TrackRule CheckTrackLength(float start, float end) {
    // The difference is taken in double: exact for two floats, so the bounds see the true span.
    const double span = static_cast<double>(end) - static_cast<double>(start);
    // Tested first, because an end at or before the start would also fail the length test below.
    // The tests are written negated so that a NaN fails them.
    if (!(end > start))
        return TrackRule::NotValid;
    if (!(span >= 0.5))
        return TrackRule::TooShort;
    if (!(span <= 6.0))
        return TrackRule::TooLong;
    return TrackRule::Holds;
}

std::optional<CheckFailure> CheckTracks(const TrackTimes& t) {
    const auto span = [&t](int from, int to) {
        return static_cast<double>(t[static_cast<std::size_t>(to)]) -
               static_cast<double>(t[static_cast<std::size_t>(from)]);
    };
    // Each round checks end k and then the length of track k + 1. When both hold, end k + 1 is at
    // 1.0 s or later, so end 18 needs no end check of its own.
    for (int k = 1; k <= 17; ++k) {
        const std::string next = std::to_string(k + 1);
        if (!CheckTrackEnd(t[static_cast<std::size_t>(k)]))
            return CheckFailure{FillText(text::kTrackEndTooShort, {std::to_string(k)}), k};
        switch (
            CheckTrackLength(t[static_cast<std::size_t>(k)], t[static_cast<std::size_t>(k + 1)])) {
        case TrackRule::NotValid:
            return CheckFailure{FillText(text::kTrackNotValid, {next}), k + 1};
        case TrackRule::TooShort:
            return CheckFailure{FillText(text::kTrackTooShort, {next}), k + 1};
        case TrackRule::TooLong:
            return CheckFailure{FillText(text::kTrackTooLong, {next}), k + 1};
        case TrackRule::Holds:
            break;
        }
    }
    // Equal is allowed: the gun track may begin right where track 18 ends.
    if (!(t[19] >= t[18]))
        return CheckFailure{std::string(text::kGunBeginning), 19};
    if (!(span(19, 20) >= 0.25))
        return CheckFailure{std::string(text::kGunShootShort), 20};
    if (!(span(20, 21) >= 0.25))
        return CheckFailure{std::string(text::kBreechBackShort), 21};
    // Both lower bounds come before both upper ones: with 19 to 20 too long and 20 to 21 too
    // short, the short one is reported.
    if (!(span(19, 20) <= 6.0))
        return CheckFailure{std::string(text::kGunShootLong), 20};
    if (!(span(20, 21) <= 6.0))
        return CheckFailure{std::string(text::kBreechBackLong), 21};
    return std::nullopt;
}

std::optional<CheckFailure> CheckParameters(const ParameterValues& p) {
    // Single-precision bounds: a typed "0.01" is the same float as the bound and passes.
    if (!(p[0] >= 2.0f))
        return CheckFailure{std::string(text::kEscInitShort), 22};
    if (!(p[1] >= 0.05f))
        return CheckFailure{std::string(text::kStopDelayShort), 23};
    if (!(p[2] >= 0.01f))
        return CheckFailure{std::string(text::kCrankingShort), 24};
    return std::nullopt;
}

std::optional<CheckFailure> CheckSettings(const TrackTimes& t, const ParameterValues& p) {
    if (auto failure = CheckTracks(t)) {
        return failure;
    }
    return CheckParameters(p);
}

std::optional<std::string_view> CheckTrackField(std::string_view text, int n) {
    const float v = TextToFloat(text);
    // For n up to 10 the range limit, at most 60 s, is the tighter one, but a time over 65 s still
    // gets the memory warning. From n = 11 the range limit is 66 s or more, so only this rule can
    // fire.
    if (v > 65.0f)
        return text::kTrackOverMemory;
    if (v > static_cast<float>(6 * n))
        return text::kTrackOverRange;
    return std::nullopt;
}

std::optional<std::string_view> CheckParameterLimit(float value, float upperLimit) {
    if (value > upperLimit)
        return text::kTimeOverLimits;
    return std::nullopt;
}

// ---- Duration summary ---------------------------------------------------------------------------

std::vector<std::string> DurationSummary(const TrackTexts& texts) {
    // d[0] is the cranking end; d[k] is field k+1 minus field k (field numbers 1 to 21).
    std::array<float, kTrackFieldCount> d{};
    const auto field = [&texts](int number) -> const std::string& {
        return texts[static_cast<std::size_t>(number - 1)];
    };
    if (!field(1).empty())
        d[0] = NarrowToFloat(TextToWide(field(1)));
    for (int k = 1; k < kTrackFieldCount; ++k) {
        // An empty field would make TextToWide throw. Skipping the pair leaves the duration at 0,
        // which FormatTrackTime shows as an empty text.
        if (field(k + 1).empty() || field(k).empty())
            continue;
        const long double later = TextToWide(field(k + 1));
        const long double earlier = TextToWide(field(k));
        // Subtracted wide and rounded to float once, so the rounding of each single time does not
        // enter the duration.
        d[static_cast<std::size_t>(k)] = NarrowToFloat(later - earlier);
    }

    const auto shown = [&d](std::string_view pattern, std::size_t i) {
        return FillText(pattern, {FormatTrackTime(d[i])});
    };
    std::vector<std::string> entries;
    entries.reserve(6);
    entries.push_back(TranslatedPattern(text::kDurationHeading));
    entries.push_back(shown(text::kCrankingDuration, 0));
    std::string tracks;
    // d[k] belongs to track k + 1, so these are tracks 2 to 17.
    for (std::size_t k = 1; k <= 16; ++k) {
        if (k > 1)
            tracks += "\r\n";
        tracks += FillText(text::kTrackDuration, {std::to_string(k + 1), FormatTrackTime(d[k])});
    }
    entries.push_back(std::move(tracks));
    entries.push_back(shown(text::kStopDuration, 17));
    // d[18], the gap between the end of track 18 and the gun track's beginning, is not shown.
    entries.push_back(shown(text::kGunDuration, 19));
    entries.push_back(shown(text::kBreechDuration, 20));
    return entries;
}

} // namespace oktu
