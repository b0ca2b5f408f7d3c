// Fuzz target: the settings file OKTU.ini. The input is a port count and what stands at the
// file's path (its content, or a link to it, a folder, a pipe, nothing); the reading takes the
// first two characters exactly as the rule below says, and anything but a regular file is as
// good as no file. The second line is a port name only when it is one line of printable bytes
// of the allowed length. A choice that is written reads back the same, with its name.
#include "FuzzSupport.h"
#include "ModuleLink.h"
#include "StdFiles.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>

using namespace oktu;
using namespace oktu::fuzz;

namespace {

// Two digits first: the port's index below the count of ports, the rate's below four.
std::optional<PortChoice> ExpectedChoice(std::string_view content, int portCount) {
    if (content.size() < 2 || content[0] < '0' || content[0] > '9' || content[1] < '0' ||
        content[1] > '9')
        return std::nullopt;
    const int port = content[0] - '0';
    const int baud = content[1] - '0';
    if (port >= portCount || baud >= 4)
        return std::nullopt;
    return PortChoice{port, baud};
}

// The second line without an editor's "\r", when it has no control character and is neither
// empty nor too long; else "".
std::string ExpectedName(std::string_view content) {
    const std::size_t first = content.find('\n');
    if (first == std::string_view::npos)
        return {};
    std::string_view line = content.substr(first + 1);
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.empty() || line.size() > kMaxStoredPortName)
        return {};
    for (const char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return {};
    return std::string(line);
}

std::string ReadAll(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = test::FileBytes(path.string());
    return {bytes.begin(), bytes.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input({data, size});
    const std::uint8_t kindByte = input.Byte();
    const Kind kind = KindOf(kindByte);
    const int portCount = input.Byte() % 12; // the window lists up to ten
    const std::string_view content = AsText(input.Rest());

    const std::optional<PortChoice> expected = ExpectedChoice(content, portCount);
    Require(ParseSettings(content, portCount) == expected, "ParseSettings reads another choice");

    const StoredSettings stored = ParseStoredSettings(content);
    Require(stored.indexes == content.substr(0, 2), "ParseStoredSettings takes other indexes");
    Require(stored.portName == ExpectedName(content), "ParseStoredSettings takes another name");

    const std::filesystem::path path = Scratch() / "OKTU.ini";
    Place(path, kind, content);
    const std::optional<PortChoice> read = ReadSettingsFile(path.string(), portCount);
    // A small file reads as its content parses (a large one may be cut at the reading limit).
    const std::optional<StoredSettings> readStored = ReadStoredSettings(path.string());
    Require(readStored.has_value() == (kind == Kind::Regular),
            "ReadStoredSettings reads a non-file");
    if (readStored && content.size() < 4096)
        Require(*readStored == stored,
                "ReadStoredSettings reads otherwise than the content parses");
    Require(read == (kind == Kind::Regular ? expected : std::nullopt),
            "ReadSettingsFile reads what it should not, or reads another choice");

    // Storing a choice: only over a regular file or nothing, and it reads back as it was.
    if (expected) {
        const bool written = WriteSettingsFile(path.string(), *expected);
        const bool writable = kind == Kind::Regular || kind == Kind::Missing;
        Require(written == writable, "WriteSettingsFile writes where it must not, or fails");
        if (written)
            Require(ReadSettingsFile(path.string(), portCount) == expected,
                    "a stored choice reads back otherwise");
        if (kind == Kind::Link)
            Require(ReadAll(path.string() + ".target") == content, "a link's target was changed");
        // With the name read: it comes back on the second line, the two characters unchanged.
        if (written && !stored.portName.empty()) {
            Require(WriteSettingsFile(path.string(), *expected, stored.portName),
                    "WriteSettingsFile fails with a name");
            const std::optional<StoredSettings> back = ReadStoredSettings(path.string());
            Require(back && back->portName == stored.portName,
                    "a stored name reads back otherwise");
            Require(ReadSettingsFile(path.string(), portCount) == expected,
                    "a stored name changes the two characters' choice");
        }
    }
    return 0;
}
