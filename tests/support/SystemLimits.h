// Test helpers that change what the system allows this process: a file size limit, the
// identity of an ordinary user (root ignores permission bits), and a limit on how long a call
// may hang.
#pragma once

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace oktu::test {

// Writes past a small size fail with EFBIG, for root too, instead of raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        limited.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool active() const { return active_; }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

// Root ignores permission bits: take the identity of an ordinary user while a file is opened.
class OrdinaryUser {
  public:
    OrdinaryUser() {
        if (geteuid() == 0) {
            dropped_ = setegid(65534) == 0 && seteuid(65534) == 0;
        }
    }
    ~OrdinaryUser() {
        if (geteuid() != 0 && getuid() == 0) {
            [[maybe_unused]] const int u = seteuid(0);
            [[maybe_unused]] const int g = setegid(0);
        }
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;
    bool permissionsApply() const { return geteuid() != 0; }

  private:
    bool dropped_ = false;
};

// Ends the test program (SIGALRM) when the guarded code has not returned within the given
// seconds: a call that would block for ever fails the test at once instead of at the time-out.
class HangGuard {
  public:
    explicit HangGuard(unsigned seconds) { alarm(seconds); }
    ~HangGuard() { alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

} // namespace oktu::test
