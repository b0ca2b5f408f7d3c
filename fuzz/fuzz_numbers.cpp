// Fuzz target: the text-to-number rule, the number texts and the field checks, fed one field
// text or the 24 texts of the fields, each judged against a reading of the accepted form that
// is written here from scratch.
#include "FuzzSupport.h"
#include "NumberOracle.h"
#include "TrackSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace oktu;
using namespace oktu::fuzz;

namespace {

// Quotes the text unchanged, so a NUL inside it stays in the result and the caller has to cut the
// message there before comparing.
std::string ExpectedConversionMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// Judges one text through each conversion in turn. Expect gives the independent verdict, and each
// optional below stays empty when its call throws, so has_value() tells whether the text was
// taken. The field number n, from 1 to 21, only affects which warning CheckTrackField owes.
void OneText(std::string_view text, int n) {
    const Expected e = Expect(text);
    Require(IsNumberText(text) == e.isNumberText, "IsNumberText disagrees with the form");

    std::optional<float> value;
    try {
        value = TextToFloat(text);
    } catch (const ConversionError& error) {
        Require(error.text() == text, "the conversion error names another text");
        // what() is a C string: a NUL in the text ends it there.
        const std::string message = ExpectedConversionMessage(text);
        // For the text "1", NUL, "x" the comparison is with "'1" alone. Without a NUL, find
        // returns npos and substr keeps the whole message.
        Require(std::string_view(error.what()) == message.substr(0, message.find('\0')),
                "wrong conversion message");
    }
    Require(value.has_value() == e.accepted, "TextToFloat accepts what it should refuse or "
                                             "refuses what it should accept");
    if (value)
        Require(SameFloat(*value, e.value), "TextToFloat is not the nearest float");

    std::optional<long double> wide;
    try {
        wide = TextToWide(text);
    } catch (const ConversionError&) {
    }
    Require(wide.has_value() == e.accepted, "TextToWide and TextToFloat take different texts");
    if (wide)
        Require(*wide == e.wide || (*wide == 0 && e.wide == 0), "TextToWide reads another value");

    // Two layers: the outer optional is empty when the text was refused by an exception, the inner
    // one when the text was taken without a warning.
    std::optional<std::optional<std::string_view>> warning;
    try {
        warning = CheckTrackField(text, n);
    } catch (const ConversionError&) {
    }
    Require(warning.has_value() == e.accepted, "CheckTrackField and TextToFloat disagree");
    if (value) {
        // The memory limit is tested first, so it wins when both are passed. For n = 10 the range
        // ends at 60: 60.5 gets the range warning, 65.5 the memory warning, and exactly 60
        // neither. From n = 11 on, 6 * n is at least 66, so only the memory warning can occur.
        const std::optional<std::string_view> expected =
            *value > 65.0f                       ? std::optional(text::kTrackOverMemory)
            : *value > static_cast<float>(6 * n) ? std::optional(text::kTrackOverRange)
                                                 : std::nullopt;
        Require(*warning == expected, "CheckTrackField gives the wrong warning");
        Require(FormatTrackTime(*value) == ExpectedNumberText(*value, 3), "wrong ##.### text");
        Require(FormatParameter(*value) == ExpectedNumberText(*value, 2), "wrong ##.## text");
    }
}

// Splits the input at line breaks into one text per field. Fields beyond the last line get empty
// texts, and whatever follows the last field's line break is ignored. The texts are then judged
// twice: as a full set of values, and as the track texts of the summary.
void TwentyFourTexts(std::string_view input) {
    FieldTexts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::size_t end = input.find('\n');
        texts[i] = std::string(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }

    // Fields count from 1, so 0 means that none was refused. Only the first refusal is kept,
    // because the error must name that field even when later ones are bad too.
    int firstRefused = 0;
    std::array<float, kFieldCount> expected{};
    for (int n = 1; n <= kFieldCount; ++n) {
        const Expected e = Expect(texts[static_cast<std::size_t>(n - 1)]);
        if (!e.accepted && firstRefused == 0)
            firstRefused = n;
        // Stored for refused texts as well, but compared only once ReadFieldValues has returned
        // values, which requires that no text was refused.
        expected[static_cast<std::size_t>(n - 1)] = e.value;
    }
    std::optional<FieldValues> values;
    try {
        values = ReadFieldValues(texts);
        Require(firstRefused == 0, "ReadFieldValues took a text that is not a number");
    } catch (const ConversionError& error) {
        Require(error.edit() == firstRefused, "ReadFieldValues blames the wrong field");
        Require(error.text() == texts[static_cast<std::size_t>(firstRefused - 1)],
                "ReadFieldValues names the wrong text");
    }
    if (values) {
        Require(values->times[0] == 0.0f, "the start of the sound moved");
        for (int n = 1; n <= kFieldCount; ++n) {
            // Fields 1 to 21 land at the same index in times, whose entry 0 is the fixed start.
            // Fields 22 to 24 become parameters 0 to 2.
            const float got = n <= kTrackFieldCount
                                  ? values->times[static_cast<std::size_t>(n)]
                                  : values->parameters[static_cast<std::size_t>(n - 22)];
            Require(SameFloat(got, expected[static_cast<std::size_t>(n - 1)]),
                    "ReadFieldValues put a value in the wrong place");
        }
        const std::optional<CheckFailure> failure =
            CheckSettings(values->times, values->parameters);
        if (failure) {
            Require(!failure->message.empty(), "a check failure without a message");
            Require(failure->focusEdit >= 1 && failure->focusEdit <= kFieldCount,
                    "a check failure focuses no field");
        } else {
            // What a passing check promises the module, restated in spans.
            const TrackTimes& t = values->times;
            for (std::size_t k = 1; k <= 17; ++k) {
                // Subtracting in double keeps rounding to float from moving a span across a limit.
                const double d = double(t[k + 1]) - double(t[k]);
                Require(t[k] >= 0.5f && d >= 0.5 && d <= 6.0, "a passing check let a bad track by");
            }
            const double gun = double(t[20]) - double(t[19]);
            const double breech = double(t[21]) - double(t[20]);
            // Track time 19 may equal time 18, unlike the earlier times, which must lie at least
            // 0.5 apart.
            Require(t[19] >= t[18] && gun >= 0.25 && gun <= 6.0 && breech >= 0.25 && breech <= 6.0,
                    "a passing check let a bad gun track by");
            const ParameterValues& p = values->parameters;
            // The limits are float literals on purpose: 0.01f lies slightly below 0.01, so a
            // comparison with the double would reject the float nearest to 0.01.
            Require(p[0] >= 2.0f && p[1] >= 0.05f && p[2] >= 0.01f,
                    "a passing check let a bad parameter by");
        }
    }

    // The summary reads a track text when it takes part in a duration: the first always, any
    // other beside a neighbour that is not empty. An empty text counts as no duration.
    TrackTexts tracks;
    std::copy_n(texts.begin(), kTrackFieldCount, tracks.begin());
    // A bad text in field 5 with fields 4 and 6 empty is never read, so no exception is due. Once
    // field 6 holds something, field 5 takes part in a duration and must be refused.
    bool shouldThrow = false;
    for (int k = 1; k <= kTrackFieldCount; ++k) {
        const std::string& t = tracks[static_cast<std::size_t>(k - 1)];
        if (t.empty())
            continue;
        const bool before = k > 1 && !tracks[static_cast<std::size_t>(k - 2)].empty();
        const bool after = k < kTrackFieldCount && !tracks[static_cast<std::size_t>(k)].empty();
        if ((k == 1 || before || after) && !Expect(t).accepted)
            shouldThrow = true;
    }
    try {
        const std::vector<std::string> summary = DurationSummary(tracks);
        Require(!shouldThrow, "the summary read a text that is not a number");
        Require(summary.size() == 6, "the summary has another number of entries");
        Require(std::count(summary[2].begin(), summary[2].end(), '\n') == 15,
                "the summary's track entry has another number of lines");
    } catch (const ConversionError&) {
        Require(shouldThrow, "the summary refused texts that are all numbers");
    }
}

} // namespace

// The lowest bit of the first byte picks the test, and the other bits pick the field for a single
// text: 40 gives field 21, 42 wraps round to field 1.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    oktu::fuzz::ByteReader input({data, size});
    const std::uint8_t mode = input.Byte();
    const std::string_view text = oktu::fuzz::AsText(input.Rest());
    if ((mode & 1) == 0)
        OneText(text, 1 + (mode >> 1) % kTrackFieldCount);
    else
        TwentyFourTexts(text);
    return 0;
}
