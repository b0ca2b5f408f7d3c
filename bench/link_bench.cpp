// The link benchmark: programming, reading and verifying 1 MiB with the project's dialogues over
// Qt SerialPort, against oktu-module-sim on a pseudo-terminal, beside a bare POSIX loop that
// makes the same requests with nothing else, which is the machine's limit.
#include "ModuleLink.h"
#include "QtSerialPort.h"
#include "SimProcess.h"
#include "SoundImage.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

using namespace oktu;

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

constexpr int kDefaultRuns = 3;
// Limits each wait for more bytes in the bare loop, not a whole answer: the time starts again
// whenever something arrives.
constexpr int kAnswerTimeoutMs = protocol::kPageTimeoutMs;
// The fixed pauses a command makes, left out of the figures: three RTS pulses of 700 ms each,
// the 10 ms inside the request and, for the programming, the 100 ms before the checksum.
constexpr double kPulsesSeconds = 3 * 0.7;
// 2.1 s of pulses plus 0.11 s gives 2.21 s for programming; a read lacks the 100 ms and comes to
// 2.11 s. Both are only printed at the end, never added to a measured time.
constexpr double kProgramPausesSeconds = kPulsesSeconds + 0.010 + 0.100;
constexpr double kReadPausesSeconds = kPulsesSeconds + 0.010;

// Takes the steady clock, so a change of the system time during a run cannot distort a figure.
double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Callers count on this not returning: the Bare constructor, for one, goes on to use its
// descriptor right after the check.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "link_bench: %s\n", what.c_str());
    std::exit(1);
}

// A view that shows nothing and does not wait: only the transfer is timed.
class SilentView : public ModuleView {
  public:
    void AddLogLine(const std::string&) override {}
    void SetCaption(const std::string&) override {}
    void SetColour(ProgressColour) override {}
    void SetBarRange(int) override {}
    void SetBarPosition(int) override {}
    // A message from a dialogue ends the benchmark, so a run that had something to report never
    // enters the figures.
    void ShowMessage(const std::string& message) override { Fail("module: " + message); }
    void ProcessEvents() override {}
    void Repaint() override {}
    bool AbortRequested() const override { return false; }
    // Returns at once whatever is asked, which is why the fixed pauses are missing from the
    // measured times and are printed separately.
    void Pause(int) override {}
};

// ---- The project: the dialogues over Qt SerialPort ---------------------------------------------
struct Project {
    // The lambda keeps its own copy of the path, since link can ask for the port long after the
    // argument is gone.
    explicit Project(const std::string& portPath)
        : link(
              port, view,
              [portPath] {
                  return PortSelection{0, portPath, kDefaultBaudIndex};
              },
              std::string()) {}

    // Opening the port comes before the clock starts and closing it after the clock stops, so only
    // the dialogue is timed. The port is closed before the outcome is judged and is free for the
    // bare loop that follows.
    double Program(const Bytes& image) {
        if (!link.OpenModulePort()) {
            Fail("no port");
        }
        const auto start = Clock::now();
        const ProgramOutcome outcome = ProgramModule(link, ConstImage(image.data(), kImageSize));
        const double seconds = Since(start);
        port.Close();
        if (outcome != ProgramOutcome::Success) {
            Fail("project program: outcome " + std::to_string(static_cast<int>(outcome)));
        }
        return seconds;
    }

    // Timed like Program, with both buffers allocated beforehand. The comparison with the expected
    // bytes falls outside the time, and a read that completes with different bytes fails too.
    double Read(const Bytes& expected) {
        if (!link.OpenModulePort()) {
            Fail("no port");
        }
        Bytes readBack(kImageSize);
        Bytes block(kBlockSize);
        const auto start = Clock::now();
        const ReadOutcome outcome = ReadModule(link, Image(readBack.data(), kImageSize), block);
        const double seconds = Since(start);
        port.Close();
        if (outcome != ReadOutcome::Complete || readBack != expected) {
            Fail("project read: outcome " + std::to_string(static_cast<int>(outcome)));
        }
        return seconds;
    }

    // The whole verify: the port preparation (without its pauses), the read and the compare.
    double Verify(const Bytes& image) {
        // OpenModulePort is not called here, unlike in Program and Read: the preparation belongs
        // to VerifyModule and so lies inside the timed span. The buffers are allocated before it.
        Bytes readBack(kImageSize);
        Bytes block(kBlockSize);
        const auto start = Clock::now();
        const auto outcome = VerifyModule(link, ConstImage(image.data(), kImageSize),
                                          Image(readBack.data(), kImageSize), block);
        const double seconds = Since(start);
        port.Close();
        if (outcome != VerifyOutcome::Equal) {
            Fail("project verify: not equal");
        }
        return seconds;
    }

    // The order matters: members are constructed as declared, and link is given port and view, so
    // both must exist before it and be destroyed after it.
    QtSerialPort port;
    SilentView view;
    ModuleLink link;
};

// ---- The bare loop: open(2), raw termios, write(2) and read(2) ---------------------------------
class Bare {
  public:
    explicit Bare(const std::string& path) {
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of this process.
        fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        if (fd_ < 0) {
            Fail("open " + path + ": " + std::strerror(errno));
        }
        // Raw mode passes every byte unchanged, without echo, line editing or signal characters,
        // which image data needs. The flush then drops bytes left over from the previous dialogue,
        // which Expect would otherwise take for answers.
        termios t{};
        ::tcgetattr(fd_, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B115200);
        ::tcsetattr(fd_, TCSANOW, &t);
        ::tcflush(fd_, TCIOFLUSH);
    }
    ~Bare() { ::close(fd_); }
    Bare(const Bare&) = delete;
    Bare& operator=(const Bare&) = delete;

    // Plays the programming dialogue in fixed order: request, acknowledgement, erase steps, pages,
    // check steps, checksum. Each Expect blocks until its token has arrived, so a step left out or
    // added here would put all later answers out of place.
    double Program(const Bytes& image) {
        const auto start = Clock::now();
        Send(protocol::kRequestStart[0]);
        Send(protocol::kProgramCommand[0]);
        Expect(protocol::kAck);
        Expect(protocol::kErase);
        for (int step = 0; step < protocol::kEraseSteps; ++step) {
            Expect(protocol::kOpOk);
        }
        Expect(protocol::kProg);
        // The pages go in lockstep: the bytes are sent one write at a time, and the next page
        // starts only after the answer to this one.
        for (std::size_t page = 0; page < kPageCount; ++page) {
            for (std::size_t i = 0; i < kPageSize; ++i) {
                Send(image[page * kPageSize + i]);
            }
            Expect(protocol::kOpOk);
        }
        for (int step = 0; step < protocol::kCheckSteps; ++step) {
            Expect(protocol::kOpOk);
        }
        std::uint8_t checksum[protocol::kChecksumSize];
        Receive(checksum, protocol::kChecksumSize);
        const double seconds = Since(start);
        // Compares the module's checksum with the one main stored in the image. The clock has
        // already stopped.
        if (checksum[0] != image[kChecksumOffset] || checksum[1] != image[kChecksumOffset + 1]) {
            Fail("bare program: checksum differs");
        }
        return seconds;
    }

    // The caller's buffer must hold kBlockCount blocks; block b lands at b * kBlockSize. The
    // command byte is sent once to start and again after each block, the last included, so it goes
    // out kBlockCount + 1 times.
    double Read(Bytes& readBack) {
        const auto start = Clock::now();
        Send(protocol::kRequestStart[0]);
        Send(protocol::kReadCommand[0]);
        for (std::size_t b = 0; b < protocol::kBlockCount; ++b) {
            Receive(readBack.data() + b * kBlockSize, kBlockSize);
            Send(protocol::kReadCommand[0]);
        }
        return Since(start);
    }

  private:
    void Send(std::uint8_t byte) {
        if (::write(fd_, &byte, 1) != 1) {
            Fail(std::string("write: ") + std::strerror(errno));
        }
    }

    // A read may deliver less than asked, so the loop goes on until n bytes are in. With n = 8 and
    // 3 bytes arriving first, the next read asks for 5 at into + 3. It never takes more than n,
    // leaving later bytes for the next call. A timeout, a poll error or an end of file ends the
    // benchmark.
    void Receive(std::uint8_t* into, std::size_t n) {
        std::size_t got = 0;
        while (got < n) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, kAnswerTimeoutMs) != 1) {
                Fail("bare loop: no answer");
            }
            const ssize_t r = ::read(fd_, into + got, n - got);
            if (r <= 0) {
                Fail(std::string("read: ") + std::strerror(errno));
            }
            got += static_cast<std::size_t>(r);
        }
    }

    // The token's length decides how many bytes are taken, and it must not exceed the 8 bytes of
    // the buffer.
    void Expect(std::string_view token) {
        std::uint8_t answer[8];
        Receive(answer, token.size());
        if (std::memcmp(answer, token.data(), token.size()) != 0) {
            Fail("bare loop: expected " + std::string(token));
        }
    }

    int fd_ = -1;
};

// Takes a copy because it sorts. For an even count it gives the upper of the two middle values: 1,
// 2, 3, 4 gives 3. The list must not be empty, which main ensures by making at least one run.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Needs at least one value as well, since the iterator is dereferenced unchecked.
double Best(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

// Seconds for one job, with one entry per run in each list.
struct Figures {
    std::vector<double> project;
    std::vector<double> bare;
};

// A ratio above 1 means the project is slower: 12 s against 10 s prints as 1.20x.
void Row(const char* job, const Figures& f) {
    const double p = Best(f.project);
    const double b = Best(f.bare);
    const double pm = Median(f.project);
    const double bm = Median(f.bare);
    std::printf("%-8s %10.3f %10.3f %10.3f %10.3f %8.2fx %8.2fx\n", job, p, pm, b, bm, p / b,
                pm / bm);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Text that is not a number converts to 0 and is raised to 1 run, as are zero and negative
    // counts.
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : kDefaultRuns;
    const QString simPath = args.size() > 2 ? args[2] : QStringLiteral(OKTU_MODULE_SIM);

    // An image the module accepts: random sound, its checksum stored.
    Bytes image(kImageSize);
    // The fixed seed makes the image the same each time the benchmark is started.
    QRandomGenerator random(20240611);
    std::generate(image.begin(), image.end(),
                  [&] { return static_cast<std::uint8_t>(random.bounded(256)); });
    StoreChecksum(Image(image.data(), kImageSize),
                  ImageChecksum(ConstImage(image.data(), kImageSize)));

    // Declared before the project, so the simulator is destroyed after the link that talks to it.
    test::SimProcess sim;
    if (!sim.Start({}, {}, simPath)) {
        Fail("the simulator at " + simPath.toStdString() + " gave no terminal");
    }
    const std::string pty = sim.Port();

    Figures program;
    Figures read;
    Figures verify;
    Project project(pty);
    Bytes readBack(kImageSize);
    for (int run = 0; run < runs; ++run) {
        // Programming comes first in each run, because the reads and verifies below expect the
        // flash to hold this image.
        program.project.push_back(project.Program(image));
        {
            // The inner scope closes the bare descriptor before the project opens the same
            // terminal again.
            Bare bare(pty);
            program.bare.push_back(bare.Program(image));
        }
        read.project.push_back(project.Read(image));
        {
            Bare bare(pty);
            read.bare.push_back(bare.Read(readBack));
        }
        // Compared after the time has been recorded, so the bare read's figure covers the transfer
        // alone.
        if (readBack != image) {
            Fail("bare read: the flash differs");
        }
        verify.project.push_back(project.Verify(image));
        {
            // Like the project's verify, which prepares the port: the opening is timed too.
            const auto start = Clock::now();
            Bare bare(pty);
            bare.Read(readBack);
            // Here the comparison is part of the job and is done before the clock is read; closing
            // the descriptor is not timed.
            const bool equal = readBack == image;
            verify.bare.push_back(Since(start));
            if (!equal) {
                Fail("bare verify: the flash differs");
            }
        }
        // Progress goes to stderr, leaving only the table and its notes on stdout.
        std::fprintf(stderr, "run %d of %d done\n", run + 1, runs);
    }

    std::printf("link_bench: 1 MiB against oktu-module-sim on %s, %d run(s); seconds per MiB\n",
                pty.c_str(), runs);
    std::printf("%-8s %10s %10s %10s %10s %9s %9s\n", "job", "project", "(median)", "bare loop",
                "(median)", "ratio", "(median)");
    Row("program", program);
    Row("read", read);
    Row("verify", verify);
    std::printf("ratio = project / bare loop: best against best, median against median.\n"
                "Fixed pauses left out (the view's Pause returns at once); a command adds to "
                "these: program %.2f s, read and verify %.2f s.\n",
                kProgramPausesSeconds, kReadPausesSeconds);
    return 0;
}
