// The 24 track-settings fields: their table, the text-to-number rule, the number texts, the
// checks (which return their failure and show nothing) and the duration summary.
#pragma once

#include "Translatable.h"

#include "SoundImage.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace oktu {

// ---- Texts the user sees ---------------------------------------------------------------------
namespace text {
inline constexpr std::string_view kConversionError =
    QT_TRANSLATE_NOOP("oktu", "'%s' is not a valid floating point value");
inline constexpr std::string_view kTrackOverMemory =
    QT_TRANSLATE_NOOP("oktu", "ERROR Track is over memory size");
inline constexpr std::string_view kTrackOverRange =
    QT_TRANSLATE_NOOP("oktu", "ERROR Track is greater than maximum range");
inline constexpr std::string_view kTimeOverLimits =
    QT_TRANSLATE_NOOP("oktu", "ERROR Time over limits");
inline constexpr std::string_view kGunBeginning =
    QT_TRANSLATE_NOOP("oktu", "ERROR Beginning of gun track must be greateror equal to track 22");
inline constexpr std::string_view kGunShootShort =
    QT_TRANSLATE_NOOP("oktu", "ERROR Gun shoot too short");
inline constexpr std::string_view kBreechBackShort =
    QT_TRANSLATE_NOOP("oktu", "ERROR Breech back too short");
inline constexpr std::string_view kGunShootLong =
    QT_TRANSLATE_NOOP("oktu", "ERROR Gun shoot too long");
inline constexpr std::string_view kBreechBackLong =
    QT_TRANSLATE_NOOP("oktu", "ERROR Breech back too long");
inline constexpr std::string_view kEscInitShort =
    QT_TRANSLATE_NOOP("oktu", "ERROR Waiting for ESC Init it too short");
inline constexpr std::string_view kStopDelayShort =
    QT_TRANSLATE_NOOP("oktu", "ERROR Engine Stop Delay it too short");
inline constexpr std::string_view kCrankingShort =
    QT_TRANSLATE_NOOP("oktu", "ERROR Cranking Delay it too short");
// A running track's end at or before its start; then the next track's length.
inline constexpr std::string_view kTrackEndTooShort =
    QT_TRANSLATE_NOOP("oktu", "ERROR Track%1 is too short");
inline constexpr std::string_view kTrackNotValid =
    QT_TRANSLATE_NOOP("oktu", "ERROR Track %1 is not valid");
inline constexpr std::string_view kTrackTooShort =
    QT_TRANSLATE_NOOP("oktu", "ERROR Track %1 is too short");
inline constexpr std::string_view kTrackTooLong =
    QT_TRANSLATE_NOOP("oktu", "ERROR Track %1 is too long");
// The duration summary's lines; %1 is a duration in seconds (the track line: its number, then
// the duration).
inline constexpr std::string_view kDurationHeading =
    QT_TRANSLATE_NOOP("oktu", "Tracks \t\t\t Duration");
inline constexpr std::string_view kCrankingDuration =
    QT_TRANSLATE_NOOP("oktu", "Cranking \t# 1  \t= \t%1\tsec");
inline constexpr std::string_view kTrackDuration =
    QT_TRANSLATE_NOOP("oktu", "Track \t# %1 \t= \t%2\tsec");
inline constexpr std::string_view kStopDuration =
    QT_TRANSLATE_NOOP("oktu", "Engine Stop  \t= \t%1\tsec");
inline constexpr std::string_view kGunDuration =
    QT_TRANSLATE_NOOP("oktu", "Gun shoot \t=\t%1\tsec");
inline constexpr std::string_view kBreechDuration =
    QT_TRANSLATE_NOOP("oktu", "Breech back \t= \t%1\tsec");
} // namespace text

// ---- The fields -----------------------------------------------------------------------------
inline constexpr int kTrackFieldCount = kTrackEndCount; // Edit1 to Edit21
inline constexpr int kFieldCount = 24;                  // Edit1 to Edit24

struct FieldInfo {
    int edit;   // n of EditN, 1 to 24
    int number; // field number: 1 to 21, then 26 to 28 for the parameters
    std::string_view startText;
    float upperLimit; // parameters only (20, 2, 0.1); 0 for the track fields
};

extern const std::array<FieldInfo, kFieldCount> kFields; // in EditN order

// The field number's edit (1 to 24) for a field number text, compared as exact text ("1" to
// "21", "26" to "28"); nullopt for any other text ("22", "02", ...).
std::optional<int> EditForFieldNumberText(std::string_view numberText);

// ---- Text to number ---------------------------------------------------------------------------
// A field text that is not a number. what() is the message with the text in place of %s
// (without the full stop that the error box appends).
class ConversionError : public std::runtime_error {
  public:
    // edit: the field (1 to 24) whose text it is, when the caller knows it; else 0.
    explicit ConversionError(std::string text, int edit = 0);
    const std::string& text() const { return text_; }
    int edit() const { return edit_; }

  private:
    std::string text_;
    int edit_;
};

// True when the text has the accepted form: optional spaces, optional sign, digits with an
// optional point (at least one digit), optional exponent, optional spaces. The point is the
// only decimal separator.
bool IsNumberText(std::string_view text);
// The nearest single-precision value to the text; throws ConversionError.
float TextToFloat(std::string_view text);
// The value of the text at the widest precision at hand (for the duration summary). A text
// beyond the single-precision range is a conversion error here too, so that every reading of a
// field follows one rule.
long double TextToWide(std::string_view text);

// ---- Number texts -----------------------------------------------------------------------------
// Rounds the exact value half away from zero to `decimals` places; "" for zero; no leading zero
// before the point, no trailing zeros after it (".5", "-.008", ".13", "12.346").
std::string FormatNumber(float value, int decimals);
inline std::string FormatTrackTime(float seconds) {
    return FormatNumber(seconds, 3);
} // "##.###"
inline std::string FormatParameter(float seconds) {
    return FormatNumber(seconds, 2);
} // "##.##"

// ---- Field texts and values -----------------------------------------------------------------
using FieldTexts = std::array<std::string, kFieldCount>; // texts of Edit1 to Edit24

struct FieldValues {
    TrackTimes times{}; // entry 0 stays 0, the start of the sound
    ParameterValues parameters{};
};

// Converts the 24 texts in EditN order; the first that is not a number throws ConversionError
// with its field's number as edit().
FieldValues ReadFieldValues(const FieldTexts& texts);

// What a build keeps of an opened image to the byte: its track table, its parameter block.
struct KeptOfImage {
    bool trackTable = false;
    bool parameters = false;
};
// The same without the kept fields, which are not read and stay 0.
FieldValues ReadFieldValues(const FieldTexts& texts, KeptOfImage skipped);
// The texts that show an image's 21 track times ("##.###") and 3 parameters ("##.##").
FieldTexts FieldTextsOfImage(ConstImage image);

// ---- An opened image's exact track ends -------------------------------------------------------
// The fields show an opened image's track ends to the millisecond, while its addresses may stand
// on any sample: a build from those texts would move every end by up to half a millisecond.
using TrackTexts = std::array<std::string, kTrackFieldCount>; // texts of Edit1 to Edit21

struct OpenedTracks {
    TrackTexts texts;         // what the opened image gave Edit1 to Edit21
    TrackAddresses addresses; // its exact table
};
OpenedTracks TracksOfImage(ConstImage image);
// The table a build writes: a track field whose text is still the one the opened image gave it
// keeps the image's exact address; every other comes from its time. opened: none when no image
// was opened.
TrackAddresses BuildAddresses(const TrackTimes& times, const FieldTexts& texts,
                              const OpenedTracks* opened);

// ---- Checks -----------------------------------------------------------------------------------
struct CheckFailure {
    std::string message;
    int focusEdit; // the field to focus, 1 to 24
    bool operator==(const CheckFailure&) const = default;
};

// Rule a of CheckTracks: a track end at 0.5 s or later.
bool CheckTrackEnd(float end);
// Rules b to d of CheckTracks on one track from the end `start` to the end `end`, in this order:
// the end after the start, then at least 0.5 s and at most 6 s between them.
enum class TrackRule { Holds, NotValid, TooShort, TooLong };
TrackRule CheckTrackLength(float start, float end);
// The full check of the 21 track times; the first rule that fails.
std::optional<CheckFailure> CheckTracks(const TrackTimes& t);
// The lower bounds of the three parameters; the first rule that fails.
std::optional<CheckFailure> CheckParameters(const ParameterValues& p);
// The full check before a build: the tracks, then (when they pass) the parameters.
std::optional<CheckFailure> CheckSettings(const TrackTimes& t, const ParameterValues& p);
// The per-field check while typing (call it only while the tests switch is on): converts the
// text (may throw ConversionError) and returns the warning to show, if any.
std::optional<std::string_view> CheckTrackField(std::string_view text, int n);
// The parameter limit check (call it only while the tests switch is on).
std::optional<std::string_view> CheckParameterLimit(float value, float upperLimit);

// ---- Duration summary -------------------------------------------------------------------------

// The status-log entries of the duration summary, in order: the heading, the cranking line, the
// 16 track lines joined by CR LF as one entry, the engine stop, gun shoot and breech back lines.
// Throws ConversionError at the first text taking part in a duration that is not a number.
std::vector<std::string> DurationSummary(const TrackTexts& texts);

} // namespace oktu
