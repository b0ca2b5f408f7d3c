// The rates, the port list's order and the settings file "OKTU.ini" that remembers the chosen
// port and rate between two starts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oktu {

namespace text {
inline constexpr std::string_view kSettingsFileName = "OKTU.ini";
} // namespace text

// ---- Rates ----------------------------------------------------------------------------------
inline constexpr int kBaudCount = 4;
inline constexpr std::array<int, kBaudCount> kBaudRates = {38400, 56000, 57600, 115200};
inline constexpr std::array<std::string_view, kBaudCount> kBaudEntries = {"38400", "56000", "57600",
                                                                          "115200"};
// The rate texts of the connect line: the middle two have no blank before "Bauds".
inline constexpr std::array<std::string_view, kBaudCount> kBaudTexts = {
    "38400 Bauds", "56000Bauds", "57600Bauds", "115200 Bauds"};
inline constexpr int kDefaultBaudIndex = 3; // 115200

// ---- Port list and settings file --------------------------------------------------------------
inline constexpr std::size_t kShownPorts = 10;

// The port list's order: by name, case ignored.
bool PortNameLess(std::string_view a, std::string_view b);
// Sorted case-insensitively; every entry after the tenth blanked (the list keeps its length).
std::vector<std::string> PortListEntries(std::vector<std::string> names);

struct PortChoice {
    int portIndex = 0;
    int baudIndex = kDefaultBaudIndex;
    bool operator==(const PortChoice&) const = default;
};

// The first two characters, each a one-digit index naming an existing entry ("23", and "23"
// followed by a line end or anything else); fewer characters or others: nullopt.
std::optional<PortChoice> ParseSettings(std::string_view content, int portCount);
std::string FormatSettings(PortChoice choice);
// Read access only; nullopt when missing, unreadable, not a regular file (a link, a pipe, a
// folder) or not valid.
std::optional<PortChoice> ReadSettingsFile(const std::string& path, int portCount);

// The file's two index characters come first, as older versions and other tools read them; a
// second line may name the chosen port, so that a list that changed between two starts (an
// adapter in another socket, one more port before it) still finds it.
// Longer names are not port names: the line is ignored.
inline constexpr std::size_t kMaxStoredPortName = 512;

struct StoredSettings {
    std::string indexes;  // the first two characters (fewer when the file is shorter)
    std::string portName; // the second line when it is a usable port name, else ""
    bool operator==(const StoredSettings&) const = default;
};

// Whether a name can stand on the second line: not empty, at most kMaxStoredPortName bytes, no
// control characters (a line end, a NUL, an escape).
bool IsStorablePortName(std::string_view name);
// The second line is taken only when it is a storable name; a "\r" before its line end (an
// editor's) is not part of it. Anything after the second line is ignored.
StoredSettings ParseStoredSettings(std::string_view content);
// nullopt when missing, unreadable or not a regular file; reads no more than the two lines can
// hold, whatever the file's size.
std::optional<StoredSettings> ReadStoredSettings(const std::string& path);
// The selection at start: a listed port of the stored name wins (with the stored rate, or the
// default one when the rate character is not usable); otherwise the two characters' rule over
// the list. nullopt when neither names a port: the start-up selections stand.
std::optional<PortChoice> ChooseStoredPort(const StoredSettings& stored,
                                           const std::vector<std::string>& portNames);

// The two indexes, then, when portName is storable, a line end, the name and a line end; an
// unstorable or empty name leaves the two indexes alone, as older versions wrote them.
std::string FormatSettings(PortChoice choice, std::string_view portName);
// Replaces the content atomically: the old file stays whole when the write fails. false when it
// cannot be written, or when the path holds something other than a regular file (a link is
// never followed).
bool WriteSettingsFile(const std::string& path, PortChoice choice, std::string_view portName = {});

} // namespace oktu
