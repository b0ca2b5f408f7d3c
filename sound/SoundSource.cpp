// Decoding with libsndfile: a file or bytes in memory, read block by block and mixed to one
// channel.
#include "SoundSource.h"

#include "FillText.h"

#include "OggPages.h"
#include "SoundImage.h"

#include <sndfile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

namespace oktu::sound {

namespace {

// A header that announces more frames than this announces nothing believable.
constexpr std::int64_t kMaxBelievedFrames = std::int64_t{1} << 40;
// The largest block read at once, in samples of all channels together.
constexpr std::size_t kReadChunkSamples = 64 * 1024;
// A float file's samples beyond this are taken as this: they are clipped in any case.
constexpr float kMaxMagnitude = 1000.0f;

// The bytes of a sound in memory, seen by libsndfile as a read-only file.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;

    static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t Length(void* user) { return static_cast<sf_count_t>(Of(user).bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* user) {
        MemoryFile& f = Of(user);
        const sf_count_t size = static_cast<sf_count_t>(f.bytes.size());
        sf_count_t base = 0;
        switch (whence) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = f.position;
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return -1;
        }
        // Offsets come from the file's own header: they may be anything.
        if ((offset > 0 && base > std::numeric_limits<sf_count_t>::max() - offset) ||
            base + offset < 0) {
            return -1;
        }
        f.position = base + offset;
        return f.position;
    }
    static sf_count_t Read(void* into, sf_count_t count, void* user) {
        MemoryFile& f = Of(user);
        const sf_count_t size = static_cast<sf_count_t>(f.bytes.size());
        if (count <= 0 || f.position >= size) {
            return 0;
        }
        const sf_count_t n = std::min(count, size - f.position);
        std::copy_n(f.bytes.begin() + f.position, n, static_cast<std::uint8_t*>(into));
        f.position += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* user) { return Of(user).position; }
};

SF_VIRTUAL_IO MemoryIo() {
    SF_VIRTUAL_IO io{};
    io.get_filelen = &MemoryFile::Length;
    io.seek = &MemoryFile::Seek;
    io.read = &MemoryFile::Read;
    io.write = &MemoryFile::Write;
    io.tell = &MemoryFile::Tell;
    return io;
}

constexpr char kHeaderDamaged[] = QT_TRANSLATE_NOOP("oktu", "its header is damaged or incomplete");
constexpr char kHeaderDamagedSaid[] =
    QT_TRANSLATE_NOOP("oktu", "its header is damaged or incomplete (libsndfile: %1)");

// libsndfile's words for a failed open; those of its internal errors would mislead here (the
// file exists and is a regular one, but its header fails a decoder's own checks).
std::string OpenFailure(int code) {
    const std::string words = sf_error_number(code);
    // Its words about pipes are wrong for a regular file; "internal error" tells nothing.
    if (words.find("regular file") != std::string::npos) {
        return TranslatedPattern(kHeaderDamaged);
    }
    if (words.find("nternal error") != std::string::npos) {
        return FillText(kHeaderDamagedSaid, {words});
    }
    return words;
}

std::string EncodingWords(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return "8-bit";
    case SF_FORMAT_PCM_16:
        return "16-bit";
    case SF_FORMAT_PCM_24:
        return "24-bit";
    case SF_FORMAT_PCM_32:
        return "32-bit";
    case SF_FORMAT_FLOAT:
        return "32-bit float";
    case SF_FORMAT_DOUBLE:
        return "64-bit float";
    case SF_FORMAT_VORBIS:
        return "Vorbis";
    case SF_FORMAT_OPUS:
        return "Opus";
    case SF_FORMAT_MPEG_LAYER_I:
        return "MPEG layer I";
    case SF_FORMAT_MPEG_LAYER_II:
        return "MPEG layer II";
    case SF_FORMAT_MPEG_LAYER_III:
        return "MP3";
    default:
        break;
    }
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_SUBMASK;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) == 0 && info.name != nullptr) {
        return info.name;
    }
    return "unknown encoding";
}

// Why a sound that is not whole is refused; libsndfile's own log line follows in brackets.
constexpr char kClaimsMore[] = QT_TRANSLATE_NOOP(
    "oktu", "it is cut, or its header claims more sound than it holds (libsndfile: %1)");
constexpr char kEndsUnexpectedly[] = QT_TRANSLATE_NOOP("oktu", "it is cut (libsndfile: %1)");
constexpr char kFramesDecoded[] =
    QT_TRANSLATE_NOOP("oktu", "only %1 of its %2 frames could be decoded: it is cut or corrupt");
constexpr char kAboutFramesDecoded[] =
    QT_TRANSLATE_NOOP("oktu", "only %1 of about %2 frames could be decoded: it is cut or corrupt");
constexpr char kEndsInsidePage[] =
    QT_TRANSLATE_NOOP("oktu", "it is cut: the file ends inside an Ogg page");
constexpr char kNoChannel[] = QT_TRANSLATE_NOOP("oktu", "it has no channel");
constexpr char kRateOutside[] =
    QT_TRANSLATE_NOOP("oktu", "its sample rate of %1 Hz is outside %2 to %3 Hz");
constexpr char kNoFrames[] = QT_TRANSLATE_NOOP("oktu", "it holds no sound (0 frames)");

// A data size of at least this is a writer's "length unknown" mark (one that streamed the sound
// and could not come back to the header), not a claim: the sound is what the file holds.
constexpr std::uint64_t kUnknownDataSize = 0x7FFFF000;
// An MP3's announced length comes from its Xing header or from its bit rate: decoding may fall a
// little short of it, but not by this share.
constexpr double kMpegShortfall = 0.9;

// libsndfile takes a sound that is cut, or whose header claims more than the file holds, as whole:
// it shrinks the frame count to the bytes present and says so only in its log. Gives why the
// sound is not whole, in words, or nothing. file: none for the log of the open that failed last,
// where the container's own chunk (RIFF, FORM) claiming more than the file holds tells too. ogg:
// the sound is an Ogg stream, judged by its pages' own lengths instead of its end-of-stream flag,
// which many encoders never set.
std::string CutReason(SNDFILE* file, bool ogg = false) {
    std::string log(16 * 1024, '\0');
    sf_command(file, SFC_GET_LOG_INFO, log.data(), static_cast<int>(log.size()));
    log.resize(log.find('\0') == std::string::npos ? log.size() : log.find('\0'));
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos) {
            continue;
        }
        line.erase(0, start);
        // "data : 882000 (should be 440978)": the sound's chunk of a WAV, or an AIFF's.
        const bool container =
            file == nullptr && (line.starts_with("RIFF : ") || line.starts_with("FORM : "));
        if (line.starts_with("data : ") || line.starts_with("SSND : ") || container) {
            unsigned long long claimed = 0;
            unsigned long long present = 0;
            if (std::sscanf(line.c_str() + 7, "%llu (should be %llu)", &claimed, &present) == 2 &&
                present < claimed && claimed < kUnknownDataSize) {
                return FillText(kClaimsMore, {line});
            }
        }
        // An Ogg stream should end with a page that says so; without it, the rest may be missing.
        if (!ogg && line.find("ended unexpectedly") != std::string::npos) {
            return FillText(kEndsUnexpectedly, {line});
        }
    }
    return {};
}

} // namespace

double SourceFormat::Seconds() const {
    return frames > 0 && rate > 0 ? static_cast<double>(frames) / rate : 0.0;
}

std::optional<std::size_t> SourceFormat::ModuleSamples() const {
    if (!exactFrames || frames <= 0 || rate <= 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(frames) * kModuleRate / static_cast<double>(rate)));
}

struct SoundSource::Impl {
    int fd = -1; // the file's, when opened from a file
    MemoryFile memory;
    SF_VIRTUAL_IO io{};
    SF_INFO info{};
    SNDFILE* file = nullptr;
    std::vector<float> interleaved;
    std::int64_t framesRead = 0;
    // The header's frame count is exact (not an estimate from a bit rate): fewer frames
    // decoded mean a cut or corrupt sound, which some decoders pass over without an error.
    bool exactLength = false;
    // The header's frame count is an MP3's estimate: only a decoding far short of it tells.
    bool estimatedLength = false;
    // An Ogg stream: the frames its last granule position announces, and whether the file ends
    // inside one of its pages.
    bool ogg = false;
    std::optional<std::int64_t> announcedFrames;
    bool lastPageCut = false;

    // The file's bytes from offset on, without moving the decoder's place in them.
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
        if (fd < 0) {
            if (offset >= memory.bytes.size()) {
                return 0;
            }
            const std::size_t n = std::min<std::size_t>(into.size(), memory.bytes.size() - offset);
            std::copy_n(memory.bytes.begin() + static_cast<std::ptrdiff_t>(offset), n,
                        into.begin());
            return n;
        }
        std::size_t got = 0;
        while (got < into.size()) {
            const ssize_t n =
                ::pread(fd, into.data() + got, into.size() - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

    std::uint64_t Size() const {
        struct stat status {};
        if (fd < 0) {
            return memory.bytes.size();
        }
        return ::fstat(fd, &status) == 0 && status.st_size > 0
                   ? static_cast<std::uint64_t>(status.st_size)
                   : 0;
    }

    ~Impl() {
        if (file != nullptr) {
            sf_close(file);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

SoundSource::SoundSource(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SoundSource::~SoundSource() = default;

Opened SoundSource::OpenFile(const std::string& path) {
    Opened result;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return result;
    }
    auto impl = std::make_unique<Impl>();
    // O_NONBLOCK: should the name be swapped for a FIFO after the check, the open does not wait.
    impl->fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (impl->fd < 0 || ::fstat(impl->fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return result;
    }
    // Without a name, libsndfile knows the sound by its content only, never by an extension.
    impl->file = sf_open_fd(impl->fd, SFM_READ, &impl->info, SF_FALSE);
    return Finish(std::move(impl));
}

Opened SoundSource::OpenBytes(std::span<const std::uint8_t> bytes) {
    auto impl = std::make_unique<Impl>();
    impl->memory.bytes = bytes;
    impl->io = MemoryIo();
    impl->file = sf_open_virtual(&impl->io, SFM_READ, &impl->info, &impl->memory);
    return Finish(std::move(impl));
}

Opened SoundSource::Finish(std::unique_ptr<Impl> impl) {
    Opened result;
    if (impl->file == nullptr) {
        const int code = sf_error(nullptr);
        result.status =
            code == SF_ERR_UNRECOGNISED_FORMAT ? OpenStatus::NotAudio : OpenStatus::Unusable;
        result.reason = OpenFailure(code);
        // A file cut inside its header fails a decoder's check, which names something else.
        if (result.status == OpenStatus::Unusable) {
            if (std::string cut = CutReason(nullptr); !cut.empty()) {
                result.reason = std::move(cut);
            }
        }
        return result;
    }
    const SF_INFO& info = impl->info;
    SourceFormat format;
    format.rate = info.samplerate;
    format.channels = info.channels;
    format.frames = info.frames >= 0 && info.frames < kMaxBelievedFrames ? info.frames : -1;
    format.encoding = EncodingWords(info.format);
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    impl->exactLength = format.frames > 0 && major != SF_FORMAT_MPEG;
    impl->estimatedLength = format.frames > 0 && major == SF_FORMAT_MPEG;
    format.exactFrames = impl->exactLength;
    impl->ogg = major == SF_FORMAT_OGG;
    if (impl->ogg) {
        const Impl& source = *impl;
        if (const auto end = ReadOggEnd(
                [&source](std::uint64_t offset, std::span<std::uint8_t> into) {
                    return source.ReadAt(offset, into);
                },
                source.Size())) {
            impl->announcedFrames = AnnouncedFrames(*end, info.samplerate);
            impl->lastPageCut = end->lastPageCut;
        }
    }
    const bool moduleShape = info.samplerate == kModuleRate && info.channels == 1;
    format.wave = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
    format.moduleWave = moduleShape && (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX) &&
                        subtype == SF_FORMAT_PCM_U8;
    format.exactModuleSamples =
        moduleShape && (subtype == SF_FORMAT_PCM_U8 || subtype == SF_FORMAT_PCM_S8);

    // The module's own WAV keeps the byte rule whatever its length: nothing more to check.
    if (!format.moduleWave) {
        result.status = OpenStatus::Unusable;
        if (info.channels < 1) {
            result.reason = TranslatedPattern(kNoChannel);
            return result;
        }
        if (info.samplerate < kMinSourceRate || info.samplerate > kMaxSourceRate) {
            result.reason = FillText(kRateOutside, {std::to_string(info.samplerate),
                                                    std::to_string(kMinSourceRate),
                                                    std::to_string(kMaxSourceRate)});
            return result;
        }
        if (info.frames == 0) {
            result.reason = TranslatedPattern(kNoFrames);
            return result;
        }
        if (std::string cut = CutReason(impl->file, impl->ogg); !cut.empty()) {
            result.reason = std::move(cut);
            return result;
        }
    }
    result.status = OpenStatus::Opened;
    result.source.reset(new SoundSource(std::move(impl)));
    result.source->format_ = std::move(format);
    return result;
}

std::size_t SoundSource::ReadMono(std::span<float> out) {
    const auto channels = static_cast<std::size_t>(impl_->info.channels);
    const std::size_t chunkFrames = std::max<std::size_t>(1, kReadChunkSamples / channels);
    impl_->interleaved.resize(std::min(out.size(), chunkFrames) * channels);
    std::size_t done = 0;
    while (done < out.size()) {
        const std::size_t want = std::min(out.size() - done, chunkFrames);
        const sf_count_t got =
            sf_readf_float(impl_->file, impl_->interleaved.data(), static_cast<sf_count_t>(want));
        for (std::size_t f = 0; f < static_cast<std::size_t>(std::max<sf_count_t>(got, 0)); ++f) {
            const float* frame = impl_->interleaved.data() + f * channels;
            double sum = 0;
            for (std::size_t c = 0; c < channels; ++c) {
                // A float file may hold non-numbers: they are heard as silence.
                sum += std::isfinite(frame[c]) ? std::clamp(frame[c], -kMaxMagnitude, kMaxMagnitude)
                                               : 0.0f;
            }
            out[done + f] = static_cast<float>(sum / static_cast<double>(channels));
        }
        done += static_cast<std::size_t>(std::max<sf_count_t>(got, 0));
        impl_->framesRead += std::max<sf_count_t>(got, 0);
        if (got < static_cast<sf_count_t>(want)) {
            if (sf_error(impl_->file) != SF_ERR_NO_ERROR) {
                throw DecodeError(sf_strerror(impl_->file));
            }
            if (impl_->exactLength && impl_->framesRead < format_.frames) {
                throw DecodeError(FillText(kFramesDecoded, {std::to_string(impl_->framesRead),
                                                            std::to_string(format_.frames)}));
            }
            // An Ogg stream is whole when its sound reaches its own last granule position: a
            // page cut short drops the sound its header announced.
            if (impl_->announcedFrames && impl_->framesRead < *impl_->announcedFrames) {
                throw DecodeError(
                    FillText(kFramesDecoded, {std::to_string(impl_->framesRead),
                                              std::to_string(*impl_->announcedFrames)}));
            }
            if (impl_->lastPageCut) {
                throw DecodeError(TranslatedPattern(kEndsInsidePage));
            }
            // Some decoders find the cut only when they reach it, and say so in the log only.
            if (std::string cut = CutReason(impl_->file, impl_->ogg); !cut.empty()) {
                throw DecodeError(cut);
            }
            if (impl_->estimatedLength &&
                static_cast<double>(impl_->framesRead) <
                    kMpegShortfall * static_cast<double>(format_.frames)) {
                throw DecodeError(FillText(kAboutFramesDecoded, {std::to_string(impl_->framesRead),
                                                                 std::to_string(format_.frames)}));
            }
            break;
        }
    }
    return done;
}

} // namespace oktu::sound
