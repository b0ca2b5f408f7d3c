// Writes the seed corpus of every fuzz target from valid inputs (and a few typical faults), in
// each target's input form: fuzz_seeds OUTDIR makes OUTDIR/<target>/<seed>.
#include "ImageBuild.h"
#include "LabelFile.h"
#include "ModuleLink.h"
#include "SoundFixtures.h"
#include "SoundImage.h"
#include "SoundImport.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

using namespace oktu;

namespace {

using Bytes = std::vector<std::uint8_t>;

// main sets this once from its argument before it calls any seed function; Write and SoundSeeds
// build their folders from it.
std::filesystem::path outRoot;

void Put(Bytes& to, std::string_view text) {
    to.insert(to.end(), text.begin(), text.end());
}

// Creates the target's folder on first use and leaves an existing one alone. A seed of the same
// name is overwritten, while files of other names stay, so a renamed seed leaves its old file
// behind in a reused folder.
void Write(const std::string& target, const std::string& name, const Bytes& bytes) {
    const std::filesystem::path folder = outRoot / target;
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Joins the words of a command line with one zero byte between them and none at the end: {"info",
// "engine.bin", "--json"} gives info, 0, engine.bin, 0, --json. The program's own name is not
// among the words.
Bytes Words(std::initializer_list<std::string_view> words) {
    Bytes bytes;
    for (std::string_view w : words) {
        // The test is on the bytes gathered so far, not on the word's position, so an empty first
        // word would get no separator after it.
        if (!bytes.empty())
            bytes.push_back(0);
        Put(bytes, w);
    }
    return bytes;
}

// The example of the README: a valid set of track ends, and the start texts of the parameters.
constexpr std::string_view kTracks = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,18.5,19,19.5";
// The same ends as kTracks, with the sound's start as entry 0 in front: 22 entries for 21 ends.
// Change both together.
const TrackTimes kTimes = {0,  1,  2,  3,  4,  5,  6,  7,  8,     9,  10,
                           11, 12, 13, 14, 15, 16, 17, 18, 18.5f, 19, 19.5f};
const ParameterValues kParameters = {10.0f, 0.5f, 0.02f};

// An image with a sound, the track table, parameters, signature and matching checksum. The sound
// has to be in place before BuildImage runs, because that stores the checksum over the bytes as
// they then stand.
Bytes BuiltImage() {
    Bytes image(kImageSize, 0);
    // A ramp from 96 to 159 that repeats every 64 bytes, around the middle value 128. It fills the
    // sound region up to 0x1FFFF; the sound bytes beyond stay zero.
    for (std::size_t i = kSoundOffset; i < 0x20000; ++i)
        image[i] = static_cast<std::uint8_t>(128 + (i % 64) - 32);
    BuildImage(Image(image), kTimes, kParameters);
    return image;
}

// Two seed forms share this target: single texts start with an even byte, whole sets of fields
// with the byte 1.
void NumberSeeds() {
    int n = 0;
    // Beside plain numbers, these sit on the edges of float: 3.4028235e38 rounds to the largest
    // finite value and 3.4028236e38 lies beyond it, 1e-40 is subnormal, and 1e-46 is nearer to
    // zero than to the smallest subnormal.
    for (std::string_view text :
         {"1",   "18.5", " -1.5e3 ", ".5",      "5.",           "1e5",          "1E-3",  "+0.02",
          "0",   "-0",   "65.001",   "12.3456", "3.4028235e38", "3.4028236e38", "1e-46", "1e-40",
          "abc", "1,5",  "",         " ",       "1e",           ". ",           "- 1",   "0x10",
          "inf", "nan"}) {
        // Even values from 0 to 40, starting again at 0 with the 22nd text. n is raised only in
        // the Write call below, so this byte and the seed's name come from the same n.
        Bytes seed{static_cast<std::uint8_t>(2 * (n % 21))};
        Put(seed, text);
        Write("fuzz_numbers", "text-" + std::to_string(n++), seed);
    }
    // Fields separated by line feeds, the track ends first and the three parameters last. After a
    // valid set come one with an empty fourth field, one with a letter in the seventh, one whose
    // ends fall from 18 back to 17, and one with the track ends left empty.
    const std::string_view sets[] = {
        "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n18.5\n19\n19.5\n10\n0.5\n0."
        "02",
        "1\n2\n3\n\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n18.5\n19\n19.5\n10\n0.5\n0."
        "02",
        "1\n2\n3\n4\n5\n6\nx\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n18.5\n19\n19.5\n10\n0.5\n0."
        "02",
        "0.4\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16\n17\n18\n17\n19\n25\n1\n0.01\n0."
        "001",
        "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n10\n0.5\n0.02",
    };
    int s = 0;
    for (std::string_view set : sets) {
        Bytes seed{1};
        Put(seed, set);
        Write("fuzz_numbers", "fields-" + std::to_string(s++), seed);
    }
}

void ImageSeeds() {
    const Bytes image = BuiltImage();
    // Packs an image into a small seed: the size word, low byte first, the 128 bytes of the table
    // area, the last 256 bytes (parameters, signature, checksum), then `sound` bytes of the sound
    // region. With 300 sound bytes that is 2 + 128 + 256 + 300 = 686 bytes instead of 1 MiB.
    const auto seedOf = [](const Bytes& from, std::uint16_t sizeWord, std::size_t sound) {
        Bytes seed{static_cast<std::uint8_t>(sizeWord), static_cast<std::uint8_t>(sizeWord >> 8)};
        seed.insert(seed.end(), from.begin(), from.begin() + kSoundOffset);
        seed.insert(seed.end(), from.begin() + 0xFFF00, from.end());
        seed.insert(seed.end(), from.begin() + kSoundOffset, from.begin() + kSoundOffset + sound);
        return seed;
    };
    Write("fuzz_image", "built", seedOf(image, 0x8000, 300));
    Write("fuzz_image", "built-short-file", seedOf(image, 0x7FFF, 0));
    Write("fuzz_image", "blank", seedOf(Bytes(kImageSize, 0xFF), 0x9000, 8));
    // Not packed by seedOf: 40 bare image bytes, fewer than the 386 that a seed without sound has,
    // so the input ends inside the layout's fixed part.
    Write("fuzz_image", "head-only", Bytes(image.begin(), image.begin() + 40));
}

void FileSeeds() {
    const Bytes image = BuiltImage();
    // kind, form, the small read's limit, then the file.
    const auto raw = [](std::uint8_t kind, const Bytes& file) {
        // The limit takes two bytes, so the file's content starts at the fifth byte.
        Bytes seed{kind, 0, 200, 0};
        seed.insert(seed.end(), file.begin(), file.end());
        return seed;
    };
    // Describes a file of about 1 MiB by its length instead of carrying it: a seven-byte header
    // holding the length as a word, then the signature bytes and the image's first 256 bytes.
    const auto sized = [&](std::uint8_t kind, std::size_t length, bool signature) {
        // Counts byte pairs above 0xF0000: kImageSize gives 0x8000, and two bytes fewer give
        // 0x7FFF. Only even lengths from 0xF0000 to 0x10FFFE survive this; an odd one loses its
        // last byte and others wrap.
        const auto word = static_cast<std::uint16_t>((length - (kImageSize - 0x10000)) / 2);
        Bytes seed{
            kind, 1, 0, 1, static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
            0x80};
        // kSignature brings its closing zero byte along. The other text differs from it in the
        // eighth letter, which is enough for IsSignature to refuse it.
        if (signature)
            seed.insert(seed.end(), kSignature.begin(), kSignature.end());
        else
            Put(seed, "tarvenoc");
        seed.insert(seed.end(), image.begin(), image.begin() + 0x100);
        return seed;
    };
    Bytes sound(600);
    for (std::size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<std::uint8_t>(i * 7);
    Write("fuzz_files", "sound", raw(0, sound));
    Write("fuzz_files", "sound-link", raw(4, sound));
    Write("fuzz_files", "folder", raw(5, {}));
    Write("fuzz_files", "pipe", raw(6, {}));
    Write("fuzz_files", "missing", raw(7, {}));
    // Exactly kImportSkippedBytes long: ImportSound skips all of it and imports an empty sound.
    Write("fuzz_files", "tiny", raw(0, Bytes(127, 1)));
    Write("fuzz_files", "image", sized(0, kImageSize, true));
    // CheckImageFile sets only a lower bound on the length, so an image file with 256 extra bytes
    // is still accepted.
    Write("fuzz_files", "image-longer", sized(0, kImageSize + 0x100, true));
    Write("fuzz_files", "image-link", sized(4, kImageSize, true));
    Write("fuzz_files", "image-bad-signature", sized(0, kImageSize, false));
    // The signature is right, but CheckImageFile looks at the length first and answers TooShort.
    Write("fuzz_files", "image-short", sized(0, kImageSize - 2, true));
    // The longest accepted sound is kImportLimit - 1 bytes, an odd length that the word cannot
    // hold, so this is the longest even one. The next seed has the first refused length.
    Write("fuzz_files", "sound-longest", sized(0, kImportLimit - 2, false));
    Write("fuzz_files", "sound-too-long", sized(0, kImportLimit, false));
}

void CliSeeds() {
    const std::string tracks(kTracks);
    Write("fuzz_cli", "build-sound",
          Words({"build", "--sound", "engine.wav", "--tracks", tracks, "-o", "engine.bin"}));
    // Mixes the spellings of options: one ahead of the command, values as separate words, and a
    // value joined with an equals sign.
    Write("fuzz_cli", "build-image",
          Words({"--quiet", "build", "--image", "a.bin", "--tracks", tracks, "--params",
                 "10,0.5,0.02", "--no-checks", "--output=b.bin"}));
    Write("fuzz_cli", "info", Words({"info", "engine.bin", "--json"}));
    Write("fuzz_cli", "ports", Words({"ports"}));
    Write("fuzz_cli", "program", Words({"program", "engine.bin", "--port", "/dev/ttyUSB0"}));
    Write("fuzz_cli", "verify", Words({"verify", "engine.bin", "--port=COM3", "--baud", "38400"}));
    Write("fuzz_cli", "read",
          Words({"read", "backup.bin", "--port", "/dev/ttyUSB0", "--baud", "57600"}));
    Write("fuzz_cli", "help", Words({"--help"}));
    Write("fuzz_cli", "build-help", Words({"build", "-h"}));
    Write("fuzz_cli", "version", Words({"--version"}));
    // After the bare "--", a file name may begin with a dash without being read as an option.
    Write("fuzz_cli", "end-of-options", Words({"info", "--", "-x.bin"}));
}

void IniSeeds() {
    // kind (0 a file, 4 a link, 5 a folder, 6 a pipe, 7 nothing), port count, content
    const auto seed = [](std::uint8_t kind, std::uint8_t ports, std::string_view content) {
        Bytes bytes{kind, ports};
        Put(bytes, content);
        return bytes;
    };
    Write("fuzz_ini", "23", seed(0, 10, "23"));
    Write("fuzz_ini", "12-line-end", seed(0, 4, "12\r\n"));
    Write("fuzz_ini", "one-digit", seed(0, 10, "9"));
    Write("fuzz_ini", "letter", seed(0, 10, "x1"));
    Write("fuzz_ini", "port-beyond", seed(0, 2, "53"));
    Write("fuzz_ini", "link", seed(4, 10, "01"));
    Write("fuzz_ini", "folder", seed(5, 10, "01"));
    Write("fuzz_ini", "pipe", seed(6, 10, "01"));
    Write("fuzz_ini", "missing", seed(7, 10, "01"));
}

// The module target's records: bytes, a repeated pattern, a gap, a hang-up.
struct Answers {
    // The seed built so far: a header from the constructor, then the records in the order of the
    // calls. The methods return *this for chaining, and reading .bytes off a temporary is fine
    // inside the Write call, since the temporary lives until that statement ends.
    Bytes bytes;
    // The header is flags, 3, the abort count if flag 4 is set, then fill. Without flag 4
    // abortAfter is ignored; with it, it must be at least 1, as it is stored less one, low byte
    // first: 40 becomes 39, 0.
    Answers(std::uint8_t flags, std::uint8_t fill, int abortAfter = 0) {
        bytes = {flags, 3};
        if (flags & 4) {
            bytes.push_back(static_cast<std::uint8_t>(abortAfter - 1));
            bytes.push_back(static_cast<std::uint8_t>((abortAfter - 1) >> 8));
        }
        bytes.push_back(fill);
    }
    // Record 0 has a single length byte, so longer data is split: 300 bytes become records of 255
    // and 45. Empty data adds no record.
    Answers& Literal(const Bytes& b) {
        for (std::size_t at = 0; at < b.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, b.size() - at);
            bytes.push_back(0);
            bytes.push_back(static_cast<std::uint8_t>(n));
            bytes.insert(bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at),
                         b.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        return *this;
    }
    Answers& Literal(std::string_view text) { return Literal(Bytes(text.begin(), text.end())); }
    // Record 1 stores count and pattern length less one, so that 65,536 repeats and 256 pattern
    // bytes still fit. Sixteen times "OP_OK" is 1, 15, 0, 4 and the five letters. Neither may be
    // zero, which would wrap to the largest value.
    Answers& Repeat(std::size_t count, const Bytes& pattern) {
        bytes.push_back(1);
        bytes.push_back(static_cast<std::uint8_t>(count - 1));
        bytes.push_back(static_cast<std::uint8_t>((count - 1) >> 8));
        bytes.push_back(static_cast<std::uint8_t>(pattern.size() - 1));
        bytes.insert(bytes.end(), pattern.begin(), pattern.end());
        return *this;
    }
    Answers& Repeat(std::size_t count, std::string_view text) {
        return Repeat(count, Bytes(text.begin(), text.end()));
    }
    Answers& Gap() {
        bytes.push_back(2);
        return *this;
    }
    Answers& HangUp() {
        bytes.push_back(3);
        return *this;
    }
};

// Only the checksum is added to the fill; there is no track table or signature. Storing it does
// not alter its own value, because the checksummed range ends just before it.
Bytes ImageOf(std::uint8_t fill) {
    Bytes image(kImageSize, fill);
    StoreChecksum(Image(image), ImageChecksum(ConstImage(image)));
    return image;
}

void ModuleSeeds() {
    const std::uint8_t fill = 0x5A;
    const Bytes image = ImageOf(fill);
    // High byte first, as StoreChecksum lays it down.
    const Bytes checksum(image.end() - 2, image.end());
    // The answers shared by the program seeds, up to "PROG"; each caller appends what follows. The
    // 40 takes effect only when flags contain 4.
    const auto program = [&](std::uint8_t flags = 0) {
        Answers a(flags, fill, 40);
        a.Literal("ACK").Literal("ERASE").Repeat(16, "OP_OK").Literal("PROG");
        return a;
    };
    Write("fuzz_module", "program",
          program().Repeat(kPageCount, "OP_OK").Repeat(16, "OP_OK").Literal(checksum).bytes);
    Write("fuzz_module", "program-no-rts",
          program(16).Repeat(kPageCount, "OP_OK").Repeat(16, "OP_OK").Literal(checksum).bytes);
    // A checksum that differs in its high byte, in its low byte, in both.
    for (const int flip : {0x01, 0x10, 0x11}) {
        // The high digit of flip changes the first, high checksum byte and the low digit the
        // second: 0x01 alters only the low byte, 0x10 only the high one, 0x11 both.
        const Bytes wrong{static_cast<std::uint8_t>(checksum[0] ^ (flip & 0xF0)),
                          static_cast<std::uint8_t>(checksum[1] ^ (flip & 0x0F))};
        // The number in the name is decimal, so the three seeds end in 1, 16 and 17.
        Write("fuzz_module", "program-wrong-checksum-" + std::to_string(flip),
              program().Repeat(kPageCount, "OP_OK").Repeat(16, "OP_OK").Literal(wrong).bytes);
    }
    Write("fuzz_module", "program-short-checksum",
          program()
              .Repeat(kPageCount, "OP_OK")
              .Repeat(16, "OP_OK")
              .Literal(Bytes{checksum[0]})
              .bytes);
    Write("fuzz_module", "program-page-fails",
          program().Repeat(100, "OP_OK").Literal("OP_KO").bytes);
    Write("fuzz_module", "program-late",
          program().Repeat(10, "OP_OK").Gap().Literal("OP_OK").bytes);
    Write("fuzz_module", "program-hang-up", program().Repeat(10, "OP_OK").HangUp().bytes);
    Write("fuzz_module", "program-abort", program(4).Repeat(kPageCount, "OP_OK").bytes);
    Write("fuzz_module", "program-not-ready", Answers(0, fill).Literal("NAK").bytes);
    // Just the three header bytes, with no record at all.
    Write("fuzz_module", "program-silent", Answers(0, fill).bytes);
    Write("fuzz_module", "no-port", Answers(8, fill).Literal("ACK").bytes);

    // Each byte equals its place in the block, so lost or shifted bytes show in what is read.
    Bytes pattern(256);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(i);
    Write("fuzz_module", "read", Answers(1, fill).Repeat(kPageCount, pattern).bytes);
    Write("fuzz_module", "read-short-block",
          Answers(1, fill).Repeat(7, pattern).Literal("abc").Gap().Repeat(100, pattern).bytes);
    // Flags 5 are the 1 of the read seeds plus the 4 that puts the abort count into the header.
    Write("fuzz_module", "read-abort", Answers(5, fill, 9).Repeat(kPageCount, pattern).bytes);
    // The 300 extra bytes exceed one 256-byte block, so what follows them is no longer aligned to
    // blocks.
    Write("fuzz_module", "read-unasked-bytes",
          Answers(1, fill).Repeat(5, pattern).Literal(Bytes(300, 7)).Repeat(100, pattern).bytes);

    const Bytes filled(256, fill);
    // The last 256 bytes end in the checksum and so differ from the plain fill; they need a record
    // of their own after the repeated blocks.
    const Bytes last(image.end() - 256, image.end());
    Write("fuzz_module", "verify",
          Answers(2, fill).Repeat(kPageCount - 1, filled).Literal(last).bytes);
    Bytes odd = filled;
    // One flipped bit, 0x5A to 0x5B. With 0x123 blocks ahead of this one, the difference lies at
    // 0x12345 in the answer.
    odd[0x45] ^= 1;
    // The block count still adds up to kPageCount: 0x123 + 1 + (kPageCount - 0x125) + 1.
    Write("fuzz_module", "verify-difference",
          Answers(2, fill)
              .Repeat(0x123, filled)
              .Literal(odd)
              .Repeat(kPageCount - 0x125, filled)
              .Literal(last)
              .bytes);
    Write("fuzz_module", "verify-silent", Answers(2, fill).Repeat(10, filled).bytes);
}

void SoundSeeds() {
    struct Form {
        const char* name;
        int format;
        int rate;
        int channels;
    };
    // A twentieth of a second of a sine in each form the decoder meets most.
    const Form forms[] = {
        {"module.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 15625, 1},
        {"cd.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 1},
        {"signed8.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 15625, 1},
        {"24bit.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 22050, 1},
        {"sound.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 1},
        {"sound.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1},
        {"sound.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1},
        {"sound.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 22050, 1},
    };
    // WriteSound gets a path and writes the file itself, not through Write, so the folder has to
    // be made here first.
    const std::filesystem::path folder = outRoot / "fuzz_sound";
    std::filesystem::create_directories(folder);
    for (const Form& f : forms) {
        // The length is an integer division: 15625 / 20 gives 781.
        const std::string path = (folder / f.name).string();
        // A form this libsndfile cannot write is left out.
        if (!test::WriteSound(path, f.format, f.rate, f.channels, f.rate / 20,
                              test::Sine(440, 0.8, f.rate)))
            std::filesystem::remove(path);
    }
    // A module WAV cut short of what its header announces, and bytes that are no sound.
    const std::string module = (folder / "module.wav").string();
    // module.wav is missing if WriteSound failed for it above; then there is nothing to cut.
    if (std::filesystem::exists(module)) {
        Bytes cut = test::FileBytes(module);
        cut.resize(cut.size() / 2);
        Write("fuzz_sound", "cut.wav", cut);
    }
    // Starts like a WAV file, but ends after the 12-byte RIFF header without any chunk.
    Write("fuzz_sound", "not-audio", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
}

void LabelSeeds() {
    const std::string regions = LabelFileForTimes(kTimes);
    Write("fuzz_labels", "regions", Bytes(regions.begin(), regions.end()));
    std::string points = "\\ the 21 track ends\r\n";
    // Starts at 1 because entry 0 is the sound's start, not a track end. Each label has the same
    // time as start and end, which makes it a point.
    for (std::size_t k = 1; k <= 21; ++k) {
        const std::string t = LabelTimeForValue(kTimes[k]);
        points += t + "\t" + t + "\tend " + std::to_string(k) + "\r\n";
    }
    Write("fuzz_labels", "points", Bytes(points.begin(), points.end()));
    const std::string bom = "\xEF\xBB\xBF" + regions;
    Write("fuzz_labels", "byte-order-mark", Bytes(bom.begin(), bom.end()));
    std::string comma = regions;
    // Changes the first decimal point only, so the file mixes both forms. The text must contain a
    // point: otherwise find gives npos and replace throws.
    comma.replace(comma.find('.'), 1, ",");
    Write("fuzz_labels", "comma", Bytes(comma.begin(), comma.end()));
    // Keeps the first line and goes on at 1.1, while track 1 ends at 1 in kTimes.
    const std::string gap = regions.substr(0, regions.find('\n') + 1) + "1.1\t2\tTrack 2\n";
    Write("fuzz_labels", "gap", Bytes(gap.begin(), gap.end()));
}

void SetFileSeeds() {
    std::string whole = "# an engine\n";
    for (int t = 1; t <= 18; ++t) {
        whole += std::to_string(t) + " speed " + std::to_string(t) + ".wav\n";
    }
    // The line ends are mixed: the 18 speed lines end in a line feed alone, these two in carriage
    // return and line feed.
    const std::string parts = whole + "shoot gun/shoot.flac\r\nbreech /abs/breech back.ogg\r\n";
    Write("fuzz_set_file", "parts", Bytes(parts.begin(), parts.end()));
    // A byte order mark, a leading tab, capitals and trailing blanks around an otherwise plain
    // entry.
    const std::string gun = "\xEF\xBB\xBF" + whole + "\tGUN\t gun.wav  \n";
    Write("fuzz_set_file", "gun", Bytes(gun.begin(), gun.end()));
    const std::string twice = "2 a.wav\n2 b.wav\n";
    Write("fuzz_set_file", "twice", Bytes(twice.begin(), twice.end()));
    // Together the ranges cover 1 to 18 without overlap. In "@8e-1-1.3" the first minus belongs to
    // the exponent and the second separates the two times, 0.8 and 1.3.
    const std::string ranges = "1 crank.wav\n2-9 idle run.wav @1.0-1.5\n10-17 high.flac 1.2s "
                               "@8e-1-1.3\n18 stop.wav\ngun gun.wav\n";
    Write("fuzz_set_file", "ranges", Bytes(ranges.begin(), ranges.end()));
    // Number 9 is named twice, once inside the range 2-9 and once alone. The length stands after
    // the "@" part here, before it in the seed above.
    const std::string overlap = "2-9 idle.wav @1-2 1s\n9 b.wav\n";
    Write("fuzz_set_file", "overlap", Bytes(overlap.begin(), overlap.end()));
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument is taken; otherwise nothing is written and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTDIR\n");
        return 2;
    }
    // Has to come before the seed functions, which write below it. Their own order is free, as
    // each builds its data itself.
    outRoot = argv[1];
    NumberSeeds();
    ImageSeeds();
    FileSeeds();
    CliSeeds();
    IniSeeds();
    ModuleSeeds();
    SoundSeeds();
    LabelSeeds();
    SetFileSeeds();
    return 0;
}
