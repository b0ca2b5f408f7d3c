// Fuzz target: the module's answers. The input is played as the module's side of a program,
// read or verify dialogue on an in-process serial port; every dialogue must end in success or
// in a failure it reports, never in a crash, a hang or a success with wrong data.
//
// The input: a header (the dialogue, an abort point, the port and rate selection, the image's
// fill byte), then records of what the module sends: bytes as they stand, an answer repeated
// (a whole flash fits in a few bytes of input), a gap (the next wait or read times out, so the
// bytes after it come late), or a hang-up (the serial layer fails from then on). One piece
// arrives each time the program waits or reads while nothing is waiting: the bytes of a
// record, or one answer of a repeated one; a read that needs more takes the next pieces.
#include "FuzzSupport.h"
#include "ModuleLink.h"
#include "SerialPort.h"
#include "SoundImage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

using namespace oktu;
using namespace oktu::fuzz;

namespace {

constexpr std::size_t kMostBytes = 3 * kImageSize; // what the records may expand to
// The module's flash goes in 4,096 pages of 256 bytes and comes back in 4,096 blocks of 256.
constexpr std::size_t kPages = 4096;
constexpr std::size_t kBlocks = 4096;
constexpr std::size_t kBlock = 256;

struct Chunk {
    enum class Kind { Bytes, Gap, HangUp };
    Kind kind = Kind::Bytes;
    std::vector<std::uint8_t> bytes;
    std::size_t times = 1; // a repeated answer arrives this many times, one at a time
};

std::vector<Chunk> ReadRecords(ByteReader& input) {
    std::vector<Chunk> chunks;
    std::size_t total = 0;
    while (!input.AtEnd() && total < kMostBytes) {
        const std::uint8_t tag = input.Byte();
        Chunk chunk;
        switch (tag % 4) {
        case 0: {
            const auto bytes = input.Bytes(input.Byte());
            chunk.bytes.assign(bytes.begin(), bytes.end());
            break;
        }
        case 1: {
            chunk.times = std::size_t{input.Word()} + 1;
            const auto answer = input.Bytes(std::size_t{input.Byte()} + 1);
            chunk.bytes.assign(answer.begin(), answer.end());
            break;
        }
        case 2:
            chunk.kind = Chunk::Kind::Gap;
            break;
        default:
            chunk.kind = Chunk::Kind::HangUp;
            break;
        }
        total += chunk.bytes.size() * chunk.times;
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

// The serial layer with the fuzzer's module behind it. It never waits: a time-out is a gap in
// the records or their end. It also checks that the dialogues use it as a port must be used.
class AnswerPort : public SerialPort {
  public:
    AnswerPort(std::vector<Chunk> chunks, bool rtsUnavailable)
        : chunks_(std::move(chunks)), rtsUnavailable_(rtsUnavailable) {
        written.reserve(kImageSize + 16);
    }

    std::vector<std::uint8_t> handed;  // every byte that Read gave, in order
    std::vector<std::uint8_t> written; // every byte written, in order

    void SetListener(SerialPortListener* listener) override { listener_ = listener; }
    void SetName(const std::string& name) override { name_ = name; }
    std::string Name() const override { return name_; }
    void SetRate(int baud) override {
        Require(std::ranges::find(kBaudRates, baud) != kBaudRates.end(), "a rate outside the list");
    }
    void Open() override {
        if (open_)
            return;
        if (listener_)
            listener_->PortOpening(name_);
        if (hungUp_)
            throw SerialError("the line is hung up");
        open_ = true;
        rtsTold_ = false;
    }
    void Close() override {
        if (!open_)
            return;
        open_ = false;
        if (listener_)
            listener_->PortClosed(name_);
    }
    bool IsOpen() const override { return open_; }
    void Purge() override {
        Usable("purge");
        arrived_.clear();
        taken_ = 0;
    }
    void SetRts(bool) override {
        Usable("RTS change");
        if (rtsUnavailable_ && !rtsTold_ && listener_) {
            rtsTold_ = true;
            listener_->RtsUnavailable(name_);
        }
    }
    // The programming writes a million single bytes: the port's own bookkeeping stays out of
    // the coverage that steers the fuzzer, which would only slow it down.
    OKTU_FUZZ_PLAIN void Write(std::span<const std::uint8_t> bytes) override {
        if (!open_ || hungUp_)
            Usable("write");
        for (const std::uint8_t b : bytes)
            written.push_back(b);
    }
    using SerialPort::Write;
    bool WaitForByte(int timeoutMs) override {
        Usable("wait");
        Require(timeoutMs > 0, "a wait without time");
        return Waiting() > 0 || Arrive();
    }
    OKTU_FUZZ_PLAIN std::size_t Read(std::span<std::uint8_t> into) override {
        Usable("read");
        std::size_t got = 0;
        while (got < into.size()) {
            if (Waiting() == 0 && !Arrive())
                break;
            const std::size_t n = std::min(into.size() - got, Waiting());
            const auto from = arrived_.begin() + static_cast<std::ptrdiff_t>(taken_);
            std::copy_n(from, n, into.begin() + static_cast<std::ptrdiff_t>(got));
            handed.insert(handed.end(), from, from + static_cast<std::ptrdiff_t>(n));
            taken_ += n;
            got += n;
        }
        return got;
    }

    // The bytes of records that have arrived and are not read yet.
    std::size_t BytesWaiting() override {
        Usable("count of waiting bytes");
        return Waiting();
    }

  private:
    std::size_t Waiting() const { return arrived_.size() - taken_; }
    void Usable(const char* operation) const {
        if (!open_) {
            std::fprintf(stderr, "%s on a closed port\n", operation);
            Require(false, "the dialogue used a closed port");
        }
        if (hungUp_)
            throw SerialError("the line is hung up");
    }
    // The next piece arrives; false when the line stays quiet (a gap, or no more).
    bool Arrive() {
        while (next_ < chunks_.size()) {
            Chunk& chunk = chunks_[next_];
            if (--chunk.times == 0)
                ++next_;
            switch (chunk.kind) {
            case Chunk::Kind::Gap:
                return false;
            case Chunk::Kind::HangUp:
                hungUp_ = true;
                throw SerialError("the line is hung up");
            case Chunk::Kind::Bytes:
                break;
            }
            if (chunk.bytes.empty())
                continue;
            if (Waiting() == 0) {
                arrived_.clear();
                taken_ = 0;
            }
            arrived_.insert(arrived_.end(), chunk.bytes.begin(), chunk.bytes.end());
            return true;
        }
        return false;
    }

    std::vector<Chunk> chunks_;
    std::size_t next_ = 0;
    std::vector<std::uint8_t> arrived_; // bytes received; those from taken_ on not yet read
    std::size_t taken_ = 0;
    SerialPortListener* listener_ = nullptr;
    std::string name_;
    bool open_ = false;
    bool hungUp_ = false;
    bool rtsUnavailable_;
    bool rtsTold_ = false;
};

// Records what a user would see; message boxes close at once, pauses take no time.
class FuzzView : public ModuleView {
  public:
    explicit FuzzView(int abortAfterEvents) : abortAfter_(abortAfterEvents) {}

    std::vector<std::string> log;
    std::optional<ProgressColour> colour;
    int messages = 0;

    void AddLogLine(const std::string& line) override { log.push_back(line); }
    void SetCaption(const std::string&) override {}
    void SetColour(ProgressColour c) override { colour = c; }
    void SetBarRange(int maximum) override { Require(maximum >= 0, "a negative bar range"); }
    void SetBarPosition(int position) override {
        Require(position >= 0, "a negative bar position");
    }
    void ShowMessage(const std::string& message) override {
        Require(!message.empty(), "an empty message");
        ++messages;
    }
    void ProcessEvents() override { ++events_; }
    void Repaint() override {}
    bool AbortRequested() const override { return abortAfter_ > 0 && events_ >= abortAfter_; }
    void Pause(int milliseconds) override { Require(milliseconds >= 0, "a negative pause"); }

    bool Failed() const { return colour == ProgressColour::Failure; }

  private:
    int abortAfter_;
    int events_ = 0;
};

// The image programmed or verified: one fill byte and its checksum.
const std::vector<std::uint8_t>& ImageOf(std::uint8_t fill) {
    static std::array<std::vector<std::uint8_t>, 256> images;
    std::vector<std::uint8_t>& image = images[fill];
    if (image.empty()) {
        image.assign(kImageSize, fill);
        StoreChecksum(Image(image), ImageChecksum(ConstImage(image)));
    }
    return image;
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

void Append(std::vector<std::uint8_t>& to, std::string_view text, std::size_t times = 1) {
    for (std::size_t i = 0; i < times; ++i)
        to.insert(to.end(), text.begin(), text.end());
}

// Everything a programming that succeeds has received, in order.
std::vector<std::uint8_t> ProgramAnswers() {
    std::vector<std::uint8_t> answers;
    Append(answers, "ACK");
    Append(answers, "ERASE");
    Append(answers, "OP_OK", 16);
    Append(answers, "PROG");
    Append(answers, "OP_OK", kPages);
    Append(answers, "OP_OK", 16);
    return answers;
}

void CheckProgram(ModuleLink& link, AnswerPort& port, FuzzView& view, ConstImage image,
                  bool abortable) {
    const std::optional<ProgramOutcome> outcome = RunProgram(link, image);
    if (!outcome)
        return;
    static const std::vector<std::uint8_t> answers = ProgramAnswers();
    switch (*outcome) {
    case ProgramOutcome::Success:
    case ProgramOutcome::ChecksumMismatch: {
        Require(port.handed.size() == answers.size() + 2 &&
                    std::equal(answers.begin(), answers.end(), port.handed.begin()),
                "a programming ended without the module's every answer");
        std::vector<std::uint8_t> sent = Bytes("UP");
        sent.insert(sent.end(), image.begin(), image.end());
        Require(port.written == sent, "the module was sent other bytes than the image");
        const bool same = port.handed[answers.size()] == image[kChecksumOffset] &&
                          port.handed[answers.size() + 1] == image[kChecksumOffset + 1];
        if (*outcome == ProgramOutcome::Success) {
            Require(same, "a programming succeeded with another checksum");
            Require(view.colour == ProgressColour::Success, "a success not shown as one");
        } else {
            Require(!same, "a checksum mismatch with the same checksum");
            Require(view.Failed(), "a checksum mismatch not shown as a failure");
        }
        break;
    }
    case ProgramOutcome::Failed:
    default: // any other ending is a failure too
        Require(view.Failed(), "a failed programming not shown as a failure");
        break;
    case ProgramOutcome::Aborted:
        Require(abortable, "an abort nobody asked for");
        break;
    }
}

void CheckRead(ModuleLink& link, AnswerPort& port, FuzzView& view, bool abortable) {
    std::vector<std::uint8_t> readBack(kImageSize);
    std::vector<std::uint8_t> block(kBlock);
    const std::optional<ReadOutcome> outcome = RunRead(link, Image(readBack), block);
    if (!outcome)
        return;
    switch (*outcome) {
    case ReadOutcome::Complete: {
        Require(port.handed == readBack, "a complete read holds other bytes than the module's");
        std::vector<std::uint8_t> sent = Bytes("UR");
        Append(sent, "R", kBlocks);
        Require(port.written == sent, "a read sent other requests");
        Require(!view.Failed(), "a complete read shown as a failure");
        break;
    }
    case ReadOutcome::NoAnswer:
    case ReadOutcome::ShortBlock:
    default: // any other ending is a failure too
        Require(view.Failed(), "a failed read not shown as a failure");
        break;
    case ReadOutcome::Aborted:
        Require(abortable, "an abort nobody asked for");
        break;
    }
}

void CheckVerify(ModuleLink& link, AnswerPort& port, FuzzView& view, ConstImage image,
                 bool abortable) {
    std::vector<std::uint8_t> readBack(kImageSize);
    std::vector<std::uint8_t> block(kBlock);
    const std::optional<VerifyOutcome> outcome = RunVerify(link, image, Image(readBack), block);
    if (!outcome)
        return;
    switch (*outcome) {
    case VerifyOutcome::Equal:
        Require(std::ranges::equal(port.handed, image), "a verify passed another flash");
        Require(view.colour == ProgressColour::Success, "a passed verify not shown as one");
        break;
    case VerifyOutcome::Different: {
        Require(port.handed == readBack, "a verify compared other bytes than the module's");
        const auto at = std::ranges::mismatch(readBack, image).in1 - readBack.begin();
        Require(at < static_cast<std::ptrdiff_t>(kImageSize), "a difference in equal images");
        char where[16];
        std::snprintf(where, sizeof where, "%05lX", static_cast<unsigned long>(at));
        Require(std::ranges::find(view.log, std::string(text::kCheckingFailedAt) + where) !=
                    view.log.end(),
                "a difference reported at another place");
        Require(view.Failed(), "a difference not shown as a failure");
        break;
    }
    case VerifyOutcome::NotRead:
    default: // any other ending is a failure too
        Require(view.Failed() || abortable, "an unread verify not shown as a failure");
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ByteReader input({data, size});
    const std::uint8_t flags = input.Byte();
    const int dialogue = (flags & 3) % 3;
    const bool abortable = flags & 4;
    const bool noPort = flags & 8;
    const bool rtsUnavailable = flags & 16;
    const bool noBaud = flags & 32;
    const int baud = input.Byte() % kBaudCount;
    const int abortAfter = abortable ? 1 + input.Word() : 0;
    const ConstImage image(ImageOf(input.Byte()));

    AnswerPort port(ReadRecords(input), rtsUnavailable);
    FuzzView view(abortAfter);
    const auto selection = [&] {
        return PortSelection{noPort ? std::nullopt : std::optional(0), "fuzz",
                             noBaud ? std::nullopt : std::optional(baud)};
    };
    ModuleLink link(port, view, selection, ""); // nothing stored in a settings file
    try {
        if (dialogue == 0)
            CheckProgram(link, port, view, image, abortable);
        else if (dialogue == 1)
            CheckRead(link, port, view, abortable);
        else
            CheckVerify(link, port, view, image, abortable);
    } catch (const SerialError&) {
        // The commands' callers report it.
    }
    Require(!port.IsOpen(), "a command left the port open");
    if (noPort)
        Require(view.messages == 1 && port.written.empty(), "no port selected, yet talked");
    return 0;
}
