// A program that a test starts and stops, by fork and exec: its standard output on a pipe or in a
// file. Qt's QProcess starts children with a vfork-like clone, which the thread checker cannot
// follow: after one, it refuses every thread the test starts (and, told to go on, checks nothing).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace oktu::test {

class ChildProcess {
  public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Stop(); }

    // Starts program with arguments and the test's environment, with `environment` ("NAME=value")
    // set over it.
    // Standard output (and standard error too) goes to outputFile when one is named, else
    // standard output comes to ReadLine and standard error is the test's. False when it could
    // not be started.
    bool Start(const QString& program, const QStringList& arguments,
               const QStringList& environment = {}, const QString& outputFile = {}) {
        std::vector<std::string> args{program.toStdString()};
        for (const QString& a : arguments) {
            args.push_back(a.toStdString());
        }
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        for (const QString& e : environment) {
            const std::string entry = e.toStdString();
            const std::string name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(env, [&name](const std::string& old) { return old.starts_with(name); });
            env.push_back(entry);
        }
        // Everything the child needs is made before the fork: it only redirects and executes.
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);

        const bool toFile = !outputFile.isEmpty();
        int out[2] = {-1, -1};
        if (!toFile) {
            if (::pipe2(out, O_CLOEXEC) != 0) {
                return false;
            }
        } else {
            out[1] = ::open(outputFile.toLocal8Bit().constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out[1] < 0) {
                return false;
            }
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            if (toFile) {
                ::dup2(out[1], STDERR_FILENO);
            }
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out[1]);
        if (pid < 0) {
            if (out[0] >= 0) {
                ::close(out[0]);
            }
            return false;
        }
        pid_ = pid;
        output_ = out[0];
        return true;
    }

    // The next line of standard output, without its line end; nullopt when none came within
    // timeoutMs or the output ended.
    std::optional<QString> ReadLine(int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            if (const auto at = buffer_.indexOf('\n'); at >= 0) {
                const QByteArray line = buffer_.left(at);
                buffer_.remove(0, at + 1);
                return QString::fromLocal8Bit(line);
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (output_ < 0 || left.count() <= 0) {
                return std::nullopt;
            }
            pollfd p{output_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char chunk[512];
            const ssize_t n = ::read(output_, chunk, sizeof chunk);
            if (n <= 0) {
                ::close(output_);
                output_ = -1;
                continue;
            }
            buffer_.append(chunk, static_cast<qsizetype>(n));
        }
    }

    bool Running() const {
        if (pid_ <= 0) {
            return false;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        return true;
    }

    qint64 Pid() const { return pid_; }

    // SIGTERM, then SIGKILL when it has not ended within 3 s.
    void Stop() {
        if (Running()) {
            ::kill(pid_, SIGTERM);
            for (int i = 0; i < 300 && Running(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (Running()) {
                ::kill(pid_, SIGKILL);
                int status = 0;
                ::waitpid(pid_, &status, 0);
                pid_ = -1;
            }
        }
        if (output_ >= 0) {
            ::close(output_);
            output_ = -1;
        }
    }

  private:
    mutable pid_t pid_ = -1; // -1 once it has ended and been waited for
    int output_ = -1;
    QByteArray buffer_;
};

} // namespace oktu::test
