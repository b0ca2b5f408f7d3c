// oktu-module-sim: plays the sound module on a pseudo-terminal, with its flash kept in a file.
#include "ModuleSim.h"
#include "TerminalLink.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace oktu;
using Clock = std::chrono::steady_clock;

constexpr char kProgram[] = "oktu-module-sim";
// The figures in this text and in the option help, such as 1 s of quiet or 100 bytes short, are
// typed by hand: a change to kQuiet or kShortBlockMissing has to be made there too.
constexpr char kDescription[] =
    "Plays the engine-sound module on a pseudo-terminal. Prints the terminal's path on the first "
    "line of its output, then serves the program and read requests until SIGTERM or SIGINT.\n"
    "Answers come at once; the two checksum bytes follow the 16th check answer directly.\n"
    "The flash file is written (atomically) when the 4,096th page of a programming has arrived.\n"
    "STEP is one of: ack, erase, erase-step:N (1-16), prog, page:N (the answer to page N, "
    "0-4095), check:N (1-16), checksum, block:N (0-4095). The step options may be given more "
    "than once.";
// A cut-off dialogue (pages that stop, a stopped answer) is given up after this much quiet on
// the line: longer than the pause between two pages, shorter than the program's RTS pulses
// before its next request.
constexpr auto kQuiet = std::chrono::milliseconds(1000);
// How long a hang-up leaves for the answers already sent to be read.
constexpr auto kHangupGrace = std::chrono::milliseconds(1000);
// What --short-block leaves out of the block.
constexpr std::size_t kShortBlockMissing = 100;

// Written by the signal handler and read by the serving loop, so it has the one plain integer type
// that a handler may portably assign. Everything else about stopping happens in main, after ppoll
// returns.
volatile std::sig_atomic_t stopRequested = 0;
extern "C" void OnStopSignal(int) {
    stopRequested = 1;
}

// std::exit skips the destructors of main's locals but runs the atexit handlers, so a failure
// after the link was made still removes it. Callers rely on this not returning: the code after a
// check uses the checked value at once.
[[noreturn]] void Die(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
    std::exit(1);
}

// Call it directly after the failed system call, since any other call in between may overwrite
// errno. Qt's file errors go through Die instead.
[[noreturn]] void DieErrno(const std::string& what) {
    Die(what + ": " + std::strerror(errno));
}

// The module's surroundings on a pseudo-terminal: answers go out through Send and SendPending, the
// flash goes to its file. The descriptors come from main and are closed here only by FinishHangUp.
class PtySide : public sim::ModuleSide {
  public:
    PtySide(int master, int slave, QString flashPath, std::vector<std::uint8_t>& flash,
            bool verbose)
        : master_(master), slave_(slave), flashPath_(std::move(flashPath)), flash_(flash),
          verbose_(verbose) {}

    // Tries the terminal first and queues what it does not take, so the caller never waits. Of a
    // 256-byte answer of which 100 bytes are accepted, 156 go to pending_; on EAGAIN or EINTR all
    // 256 do. This needs the master to be non-blocking, which main sets before serving.
    void Send(std::span<const std::uint8_t> bytes) {
        // With older bytes still queued, nothing is written directly, or the new bytes would
        // overtake them.
        if (pending_.empty()) {
            const ssize_t n = ::write(master_, bytes.data(), bytes.size());
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                DieErrno("write to the terminal");
            bytes = bytes.subspan(n > 0 ? static_cast<std::size_t>(n) : 0);
        }
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    }

    void StoreFlash() override {
        // A failed store is reported even without --verbose, but does not end the run: the module
        // serves on from the flash in memory.
        if (!WriteFlash(flashPath_, flash_))
            std::fprintf(stderr, "%s: cannot write the flash file %s\n", kProgram,
                         qPrintable(flashPath_));
        else
            Log("flash stored in " + flashPath_.toStdString());
    }

    // Goes to standard error, because readers of standard output expect the terminal's path on its
    // first line.
    void Log(const std::string& line) override {
        if (verbose_)
            std::fprintf(stderr, "%s: %s\n", kProgram, line.c_str());
    }

    bool HasPending() const { return !pending_.empty(); }

    // Writes until the queue is empty or the terminal is full. What is left stays at the front in
    // order, and the serving loop calls again when poll reports room.
    void SendPending() {
        while (!pending_.empty()) {
            const ssize_t n = ::write(master_, pending_.data(), pending_.size());
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    return;
                DieErrno("write to the terminal");
            }
            pending_.erase(pending_.begin(), pending_.begin() + n);
        }
    }

    // Lets what was sent before the hang-up reach the program, then closes the line.
    void FinishHangUp() {
        // Two places can still hold bytes: pending_, and the terminal's own input queue, which
        // FIONREAD counts on the slave side. Both are looked at every 5 ms, and the wait ends
        // early once both are empty or the count cannot be had. A program that never reads costs
        // the full grace time, no more.
        const auto end = Clock::now() + kHangupGrace;
        while (Clock::now() < end) {
            SendPending();
            int waiting = 0;
            if (pending_.empty() && (::ioctl(slave_, FIONREAD, &waiting) != 0 || waiting == 0))
                break;
            ::usleep(5000);
        }
        ::close(master_);
        ::close(slave_);
    }

    // Static, so that LoadFlash can create the file before any PtySide exists. QSaveFile writes to
    // a temporary file and puts it in place only on commit; a short write returns before that, and
    // the old flash file stays whole.
    static bool WriteFlash(const QString& path, const std::vector<std::uint8_t>& flash) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const auto size = static_cast<qint64>(flash.size());
        return file.write(reinterpret_cast<const char*>(flash.data()), size) == size &&
               file.commit();
    }

  private:
    int master_;
    // Used only to count unread bytes at a hang-up and to close the line; answers are written to
    // the master.
    int slave_;
    QString flashPath_;
    // Main's vector, the same memory that the module's Image is built on, so StoreFlash writes
    // what the module has programmed without a copy being handed over. The vector must outlive
    // this object.
    std::vector<std::uint8_t>& flash_;
    bool verbose_;
    // Bytes given to Send that the terminal has not taken yet, oldest first. While it is not
    // empty, the serving loop also polls for POLLOUT.
    std::vector<std::uint8_t> pending_;
};

// Returns exactly kImageSize bytes or ends the program. A missing file is created at once as
// erased flash, so a path that cannot be written shows at start, not after a whole programming.
std::vector<std::uint8_t> LoadFlash(const QString& path) {
    std::vector<std::uint8_t> flash(kImageSize, 0xFF);
    QFile file(path);
    if (!file.exists()) {
        if (!PtySide::WriteFlash(path, flash))
            Die("cannot create the flash file " + path.toStdString());
        return flash;
    }
    if (!file.open(QIODevice::ReadOnly))
        Die("cannot read the flash file " + path.toStdString() + ": " +
            file.errorString().toStdString());
    // A file of another size is refused rather than padded or cut, since the next store would
    // overwrite it.
    if (file.size() != static_cast<qint64>(kImageSize))
        Die("the flash file " + path.toStdString() + " does not hold 1,048,576 bytes");
    const auto size = static_cast<qint64>(kImageSize);
    if (file.read(reinterpret_cast<char*>(flash.data()), size) != size)
        Die("cannot read the flash file " + path.toStdString());
    return flash;
}

// Without raw mode the terminal would treat the bytes as text: echo them, translate line ends, and
// take values such as 0x03 as control characters. The settings are read first because cfmakeraw
// changes only some of them.
void MakeRaw(int fd) {
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        DieErrno("tcgetattr");
    ::cfmakeraw(&t);
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        DieErrno("tcsetattr");
}

// The option's name serves only the error message; a text that is no step ends the program, so
// callers always get a valid one.
sim::Step ParseStepOption(const QString& name, const QString& value) {
    const auto step = protocol::ParseStep(value.toStdString());
    if (!step)
        Die("--" + name.toStdString() + ": not a step: " + value.toStdString());
    return *step;
}

// Every use of a step option adds a fault at that step.
void AddStepFaults(const QCommandLineParser& parser, const QString& name, sim::StepFault::Kind kind,
                   sim::Faults& faults) {
    for (const QString& value : parser.values(name))
        faults.at.push_back({ParseStepOption(name, value), kind, 0});
}

// --delay STEP:MS and --trickle STEP:MS; the step's own name may hold a colon (page:5:2500).
void AddTimedFaults(const QCommandLineParser& parser, const QString& name,
                    sim::StepFault::Kind kind, sim::Faults& faults) {
    for (const QString& value : parser.values(name)) {
        // Without a colon ok stays false, so "ack" alone is refused like "ack:x" or "ack:-5". For
        // "page:5:2500" the last colon is at 6, giving the step "page:5" and 2500 ms.
        const qsizetype colon = value.lastIndexOf(':');
        bool ok = false;
        const int ms = colon < 0 ? 0 : value.mid(colon + 1).toInt(&ok);
        if (!ok || ms < 0)
            Die("--" + name.toStdString() + ": not STEP:MS: " + value.toStdString());
        faults.at.push_back({ParseStepOption(name, value.left(colon)), kind, ms});
    }
}

// Returns nullopt when the option is absent; limit itself is already out of range. With --corrupt
// the last accepted offset is thus 1,048,575.
std::optional<unsigned long long> NumberOption(const QCommandLineParser& parser,
                                               const QString& name, unsigned long long limit) {
    if (!parser.isSet(name))
        return std::nullopt;
    bool ok = false;
    // Base 0 takes the base from the prefix: "0x100" is 256, and a leading zero means octal, so
    // "010" is 8.
    const unsigned long long n = parser.value(name).toULongLong(&ok, 0);
    if (!ok || n >= limit)
        Die("--" + name.toStdString() + ": out of range: " + parser.value(name).toStdString());
    return n;
}

} // namespace

// The order matters: options and flash file are checked before a terminal exists, the signals are
// set up before the link, and the path is printed last, when everything behind it is ready. A stop
// signal and a hang-up both end with status 0, errors with 1.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgram);

    QCommandLineParser parser;
    parser.setApplicationDescription(kDescription);
    parser.addHelpOption();
    parser.addOptions({
        {"flash", "The flash, kept in FILE; created as 1 MiB of 0xFF when missing.", "FILE"},
        {"verbose", "Log the dialogue on standard error."},
        {"silent", "Answer nothing at all."},
        {"wrong-token", "Send STEP's answer altered: a token in lower case, bytes inverted.",
         "STEP"},
        {"stop-at", "Answer nothing from STEP on, until the line has been quiet for 1 s.", "STEP"},
        {"short-block", "Send block N 100 bytes short, then nothing more for that request.", "N"},
        {"wrong-checksum", "Send both checksum bytes inverted."},
        {"corrupt",
         "Invert the flash byte at OFFSET at start and after each programming (the checksum is "
         "taken before), so that a verify finds it.",
         "OFFSET"},
        {"hangup-at", "Close the line and exit instead of answering STEP.", "STEP"},
        {"extra-byte", "Send one byte (0x00) more after STEP's answer.", "STEP"},
        {"noise-before", "Send three bytes of line noise (FF 00 FF) before STEP's answer.", "STEP"},
        {"flood",
         "Answer the read request with the whole flash at once, not one block for each request."},
        {"delay", "Send STEP's answer MS milliseconds late (and what follows it after it).",
         "STEP:MS"},
        {"link",
         "Make PATH a symbolic link to the terminal, removed at exit; an existing PATH is not "
         "replaced (except a link of an earlier simulator whose terminal is gone).",
         "PATH"},
        {"trickle",
         "Send STEP's answer one byte at a time, each MS milliseconds after the last (and what "
         "follows it after it).",
         "STEP:MS"},
    });
    // Ends the program itself for --help and for unknown options.
    parser.process(app);
    if (!parser.isSet("flash"))
        Die("--flash FILE is required (see --help)");
    if (parser.values("link").size() > 1)
        Die("--link: given more than once");

    using Kind = sim::StepFault::Kind;
    // The faults are listed by kind in the order of these calls, not in the order of the command
    // line. An option given for several steps makes one entry for each.
    sim::Faults faults;
    faults.silent = parser.isSet("silent");
    AddStepFaults(parser, "wrong-token", Kind::Wrong, faults);
    AddStepFaults(parser, "stop-at", Kind::Stop, faults);
    AddStepFaults(parser, "hangup-at", Kind::HangUp, faults);
    AddStepFaults(parser, "extra-byte", Kind::ExtraByte, faults);
    AddStepFaults(parser, "noise-before", Kind::NoiseBefore, faults);
    AddTimedFaults(parser, "delay", Kind::Delay, faults);
    AddTimedFaults(parser, "trickle", Kind::Trickle, faults);
    if (const auto n = NumberOption(parser, "short-block", protocol::kBlockCount))
        faults.at.push_back({sim::Step::Block(static_cast<int>(*n)), Kind::Short,
                             static_cast<int>(kShortBlockMissing)});
    faults.wrongChecksum = parser.isSet("wrong-checksum");
    faults.flood = parser.isSet("flood");
    if (const auto offset = NumberOption(parser, "corrupt", kImageSize))
        faults.corrupt = static_cast<std::size_t>(*offset);

    const QString flashPath = parser.value("flash");
    std::vector<std::uint8_t> flash = LoadFlash(flashPath);

    // O_NOCTTY, here and at the slave, keeps the terminal from becoming this process's controlling
    // terminal. The slave can be opened only after grantpt and unlockpt.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        DieErrno("pseudo-terminal");
    // Points into storage that ptsname reuses: another call to it would change the path that is
    // still used below for the link, the output and the log.
    const char* slavePath = ::ptsname(master);
    if (slavePath == nullptr)
        DieErrno("ptsname");
    MakeRaw(master);
    // Held open for the whole run: the terminal then lives on between the program's openings,
    // and its closing is no hang-up of the line.
    const int slave = ::open(slavePath, O_RDWR | O_NOCTTY);
    if (slave < 0)
        DieErrno(slavePath);
    MakeRaw(slave);
    // A program that stops reading would otherwise block a write to the master, and with it the
    // whole loop, including the reaction to stop signals.
    if (::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK) != 0)
        DieErrno("fcntl");

    // The signals are taken only inside ppoll, so none is lost between two waits. A closed
    // terminal (SIGHUP) stops it the same way, so that the --link link is removed.
    sigset_t stopSignals;
    sigset_t waitMask;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    // The call saves the earlier mask in waitMask. Taking the three signals out of it lets them
    // arrive during ppoll even if the parent process started this one with them blocked.
    sigprocmask(SIG_BLOCK, &stopSignals, &waitMask);
    sigdelset(&waitMask, SIGTERM);
    sigdelset(&waitMask, SIGINT);
    sigdelset(&waitMask, SIGHUP);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // With a null new action sigaction only reads the present one.
    struct sigaction previousHangUp {};
    sigaction(SIGHUP, nullptr, &previousHangUp);
    if (previousHangUp.sa_handler != SIG_IGN) // nohup's wish stands
        sigaction(SIGHUP, &action, nullptr);

    // Made once the signals are caught, so that no stop leaves it behind, and before the path
    // is printed, so that whoever reads the path finds the link.
    if (parser.isSet("link")) {
        const std::string linkPath = QFile::encodeName(parser.value("link")).toStdString();
        if (const std::string why = sim::MakeTerminalLink(linkPath, slavePath); !why.empty())
            Die("--link " + linkPath + ": " + why);
    }

    std::printf("%s\n", slavePath);
    // Standard output into a pipe is buffered in full, so without the flush a script waiting for
    // the path would not get it while the simulator serves.
    std::fflush(stdout);

    PtySide side(master, slave, flashPath, flash, parser.isSet("verbose"));
    // The module works directly in flash's memory and keeps a reference to side. Both must
    // therefore be made before it and outlive it, and flash must not be resized from here on.
    sim::ModuleSim module(Image(flash.data(), kImageSize), faults, side);
    side.Log("serving on " + std::string(slavePath));

    std::vector<std::uint8_t> buffer(64 * 1024);
    // Start of the current quiet time: set by received bytes and by late answers sent.
    auto lastInput = Clock::now();
    // An answer held back by --delay and when it is due; the answers after it wait behind it.
    std::optional<sim::Answer> held;
    Clock::time_point heldUntil{};
    // The bytes of a trickled answer still to come, each an answer of its own held back.
    std::deque<sim::Answer> pieces;
    // Gives the next answer to send, cutting a trickled one into single bytes that look like
    // delayed answers to sendDue. The module is not asked again until all pieces are gone, which
    // keeps the answers in order.
    const auto takeAnswer = [&]() -> std::optional<sim::Answer> {
        if (pieces.empty()) {
            std::optional<sim::Answer> answer = module.TakeAnswer();
            if (!answer || answer->trickleMs <= 0 || answer->hangUp)
                return answer;
            for (std::size_t i = 0; i < answer->bytes.size(); ++i) {
                // Each wait starts when its piece is taken, after the one before was sent. Three
                // bytes with a delay of 300 ms and a trickle of 100 ms leave at about 300, 400 and
                // 500 ms.
                const int wait =
                    i == 0 ? std::max(answer->delayMs, answer->trickleMs) : answer->trickleMs;
                pieces.push_back({answer->step, {answer->bytes[i]}, wait, false, 0});
            }
            // An answer without bytes makes no pieces and is passed on as it is; front() on the
            // empty queue would be undefined.
            if (pieces.empty())
                return answer;
        }
        sim::Answer piece = std::move(pieces.front());
        pieces.pop_front();
        return piece;
    };
    // Sends the answers that are due, up to a held one; false when the line is to be closed.
    const auto sendDue = [&] {
        for (;;) {
            // While an answer is held and not yet due, nothing more is taken, so the later ones
            // stay with the module or in pieces.
            if (held) {
                if (Clock::now() < heldUntil)
                    return true;
                side.Send(held->bytes);
                held.reset();
                lastInput = Clock::now(); // a late answer is no quiet line
            }
            std::optional<sim::Answer> answer = takeAnswer();
            if (!answer)
                return true;
            if (answer->hangUp)
                return false;
            if (answer->delayMs > 0) {
                heldUntil = Clock::now() + std::chrono::milliseconds(answer->delayMs);
                held = std::move(answer);
                // Back to the top without waiting: the held answer is looked at again there, and
                // the serving loop does the sleeping.
                continue;
            }
            side.Send(answer->bytes);
        }
    };
    // A time already past becomes zero, since ppoll rejects a negative timeout. 2,500 ms become 2
    // s and 500,000,000 ns.
    const auto toTimespec = [](Clock::duration left) {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::max(Clock::duration::zero(), left))
                            .count();
        return timespec{static_cast<time_t>(ns / 1'000'000'000),
                        static_cast<long>(ns % 1'000'000'000)};
    };
    while (stopRequested == 0) {
        // POLLOUT is asked for only with bytes queued; an idle terminal is nearly always writable
        // and would make ppoll return at once, over and over.
        pollfd fd{master, static_cast<short>(POLLIN | (side.HasPending() ? POLLOUT : 0)), 0};
        timespec timeout{};
        timespec* wait = nullptr;
        // A held answer sets the wait before the quiet time does. With neither, wait stays null
        // and ppoll sleeps until input, room for output or a signal.
        if (held) {
            timeout = toTimespec(heldUntil - Clock::now());
            wait = &timeout;
        } else if (module.WaitsForQuiet()) {
            timeout = toTimespec(lastInput + kQuiet - Clock::now());
            wait = &timeout;
        }
        const int ready = ::ppoll(&fd, 1, wait, &waitMask);
        if (ready < 0) {
            // A stop signal ends the wait this way, and the loop condition then sees
            // stopRequested.
            if (errno == EINTR)
                continue;
            DieErrno("ppoll");
        }
        // A timeout with an answer held means that answer is due, not that the line is quiet. The
        // time is compared again so that a wait that ended early does not cut a dialogue off.
        if (ready == 0 && !held && Clock::now() - lastInput >= kQuiet)
            module.LineQuiet();
        if (ready > 0 && (fd.revents & POLLOUT))
            side.SendPending();
        if (ready > 0 && (fd.revents & POLLIN)) {
            const ssize_t n = ::read(master, buffer.data(), buffer.size());
            if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EIO)
                DieErrno("read from the terminal");
            if (n > 0) {
                lastInput = Clock::now();
                module.Receive(std::span(buffer.data(), static_cast<std::size_t>(n)));
            }
        }
        // Runs after every wake-up, whatever caused it: input may have made answers due, and a
        // timeout may have released the held one.
        if (!sendDue()) {
            side.FinishHangUp();
            return 0;
        }
    }
    side.Log("stopped");
    return 0;
}
