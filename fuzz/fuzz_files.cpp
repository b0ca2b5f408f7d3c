// Fuzz target: opening an image file, importing a sound file by the byte rule and reading a
// label file's text, from a byte string written to a file (or to what stands at its path: a
// link to it, a folder, a pipe, nothing). Whatever the bytes, the file room takes exactly what
// the rules take and leaves the rest untouched.
#include "FuzzSupport.h"
#include "ImageFiles.h"
#include "SoundImage.h"
#include "SoundImport.h"
#include "TextFiles.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace oktu;
using namespace oktu::fuzz;

namespace {

constexpr std::uint8_t kUntouched = 0xA5;

// The input: a kind byte, a form byte, and the file's bytes; in the long form a length near the
// size of an image, a fill byte and the nine bytes at the signature's place come first, and
// the input's rest overwrites the file's start.
std::vector<std::uint8_t> FileBytes(ByteReader& input, bool longForm) {
    if (!longForm) {
        const auto rest = input.Rest();
        return {rest.begin(), rest.end()};
    }
    const std::size_t length = kImageSize - 0x10000 + 2 * std::size_t{input.Word()};
    std::vector<std::uint8_t> bytes(length, input.Byte());
    const auto signature = input.Bytes(kSignatureSize);
    if (kSignatureOffset < length)
        std::copy_n(signature.begin(), std::min(signature.size(), length - kSignatureOffset),
                    bytes.begin() + kSignatureOffset);
    const auto start = input.Bytes(length);
    std::copy(start.begin(), start.end(), bytes.begin());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input({data, size});
    const std::uint8_t kindByte = input.Byte();
    const Kind kind = KindOf(kindByte);
    const bool longForm = input.Byte() & 1;
    const std::size_t smallMax = input.Word();
    const std::vector<std::uint8_t> file = FileBytes(input, longForm);

    const std::filesystem::path path = Scratch() / "input";
    Place(path, kind, AsText(file));
    const QString name = QFile::decodeName(path.c_str());
    const bool readable = kind == Kind::Regular || kind == Kind::Link;

    Require(InputRefusal(name).empty() == (kind != Kind::Folder && kind != Kind::Pipe),
            "InputRefusal is wrong about what stands at the path");

    // Opening an image file.
    static std::vector<std::uint8_t> target(kImageSize);
    std::memset(target.data(), kUntouched, target.size());
    const LoadStatus status = LoadImageFile(name, Image(target));
    const bool whole = file.size() >= kImageSize;
    const bool signature = whole && std::equal(file.begin() + kSignatureOffset,
                                               file.begin() + kSignatureOffset + 9, "tarvenok");
    const LoadStatus expected = !readable    ? LoadStatus::CannotOpen
                                : !whole     ? LoadStatus::TooShort
                                : !signature ? LoadStatus::BadSignature
                                             : LoadStatus::Accepted;
    Require(status == expected, "LoadImageFile judges the file wrongly");
    if (status == LoadStatus::Accepted)
        Require(SameBytes(target, std::span(file).first(kImageSize)),
                "LoadImageFile took other bytes than the file's first 1 MiB");
    else
        Require(AllAre(target, kUntouched), "a refused image file changed the image");

    // Reading a small text file whole (a label file), up to a limit.
    const TextRead text = ReadTextFile(name, smallMax);
    const TextReadStatus expectedText = !readable                ? TextReadStatus::CannotOpen
                                        : file.size() > smallMax ? TextReadStatus::TooLarge
                                                                 : TextReadStatus::Read;
    Require(text.status == expectedText, "ReadTextFile judges the file wrongly");
    if (text.status == TextReadStatus::Read)
        Require(SameBytes({reinterpret_cast<const std::uint8_t*>(text.content.data()),
                           text.content.size()},
                          file),
                "ReadTextFile read other bytes");

    // Reading a file's start, then the import's copy rule.
    const auto start = ReadFileStart(name, kImportReadSize);
    Require(start.has_value() == readable, "ReadFileStart opens what it should refuse");
    const auto few = ReadFileStart(name, smallMax);
    Require(few.has_value() == readable, "ReadFileStart opens what it should refuse");
    if (!start)
        return 0;
    const std::size_t n = std::min(file.size(), kImportReadSize);
    Require(SameBytes(*start, std::span(file).first(n)), "ReadFileStart read other bytes");
    Require(SameBytes(*few, std::span(file).first(std::min(file.size(), smallMax))),
            "ReadFileStart read other bytes");

    static std::vector<std::uint8_t> image(kImageSize);
    std::memset(image.data(), kUntouched, image.size());
    const ImportResult result = ImportSound(Image(image), *start);
    const auto all = std::span<const std::uint8_t>(image);
    if (n >= kImportLimit) {
        Require(result == ImportResult::TooLong, "a sound too long was imported");
        Require(AllAre(all, kUntouched), "a refused sound changed the image");
        return 0;
    }
    Require(result == ImportResult::Imported, "a sound of allowed length was refused");
    const std::size_t copied = n > 127 ? n - 127 : 0;
    Require(AllAre(all.first(kSoundOffset), kUntouched), "the import touched the table area");
    Require(SameBytes(all.subspan(kSoundOffset, copied),
                      std::span(file).subspan(std::min<std::size_t>(127, file.size()), copied)),
            "the import copied other bytes");
    Require(AllAre(all.subspan(kSoundOffset + copied), 0), "the import left bytes after the sound");
    return 0;
}
