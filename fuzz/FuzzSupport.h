// What every fuzz target shares: the check that stops a run with its reason, a byte reader for
// inputs with a little structure, and a scratch folder for targets that go through files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// For the targets' own loops over a whole image: coverage of them would steer nothing and
// only slow the fuzzer down.
#define OKTU_FUZZ_PLAIN __attribute__((no_sanitize("coverage")))

namespace oktu::fuzz {

// A broken promise is a finding like a crash: libFuzzer keeps the input that led to it.
inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "\n*** OKTU fuzz check failed: %s\n", what);
        std::fflush(stderr);
        std::abort();
    }
}

// Reads an input from the front; past its end every read gives zeros or nothing, so that any
// byte string is a valid input.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool AtEnd() const { return at_ >= data_.size(); }
    std::size_t Left() const { return data_.size() - at_; }
    std::uint8_t Byte() { return AtEnd() ? 0 : data_[at_++]; }
    std::uint16_t Word() { // little-endian
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        const std::size_t n = count < Left() ? count : Left();
        const auto bytes = data_.subspan(at_, n);
        at_ += n;
        return bytes;
    }
    std::span<const std::uint8_t> Rest() { return Bytes(Left()); }

  private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

OKTU_FUZZ_PLAIN inline bool SameBytes(std::span<const std::uint8_t> a,
                                      std::span<const std::uint8_t> b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

OKTU_FUZZ_PLAIN inline bool AllAre(std::span<const std::uint8_t> bytes, std::uint8_t value) {
    for (const std::uint8_t b : bytes)
        if (b != value)
            return false;
    return true;
}

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A folder of this process's own under the system's temporary folder, removed at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "oktu-fuzz-XXXXXX").string();
        Require(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The one scratch folder of the process.
inline const std::filesystem::path& Scratch() {
    static ScratchFolder folder;
    return folder.Path();
}

// What stands at a path a target reads: a regular file, a link to one, a folder, a pipe that
// nobody writes to, or nothing. Four kind bytes in eight give a regular file.
enum class Kind { Regular, Link, Folder, Pipe, Missing };

inline Kind KindOf(std::uint8_t kindByte) {
    return kindByte % 8 < 4 ? Kind::Regular : static_cast<Kind>(kindByte % 8 - 3);
}

inline void WriteFile(const std::filesystem::path& path, std::string_view content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    Require(file != nullptr, "cannot write the scratch file");
    Require(std::fwrite(content.data(), 1, content.size(), file) == content.size(),
            "cannot write the scratch file");
    std::fclose(file);
}

// Puts a thing of that kind at path, in place of what stood there; content goes into the file
// or the link's target.
inline void Place(const std::filesystem::path& path, Kind kind, std::string_view content) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
    switch (kind) {
    case Kind::Regular:
        WriteFile(path, content);
        break;
    case Kind::Link: {
        const std::filesystem::path target = path.string() + ".target";
        WriteFile(target, content);
        std::filesystem::create_symlink(target, path);
        break;
    }
    case Kind::Folder:
        std::filesystem::create_directory(path);
        break;
    case Kind::Pipe:
        Require(::mkfifo(path.c_str(), 0600) == 0, "cannot make a pipe");
        break;
    case Kind::Missing:
        break;
    }
}

} // namespace oktu::fuzz
