// The serial layer that the module link needs, as an interface: a Qt SerialPort backend for
// real devices, a scripted module for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace oktu {

// A failure of the serial layer at the system; what() names the port and the system's reason.
class SerialError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An opening the system refused; port is the name as it was given, for the front ends to ask
// the port checks why.
class PortOpenError : public SerialError {
  public:
    PortOpenError(const std::string& message, std::string port)
        : SerialError(message), port_(std::move(port)) {}
    const std::string& Port() const { return port_; }

  private:
    std::string port_;
};

// What the serial layer tells its owner. All calls come on the caller's thread, from inside
// the port's own operations.
class SerialPortListener {
  public:
    virtual ~SerialPortListener() = default;
    // An opening begins, before the device is opened (so also when the opening then fails).
    virtual void PortOpening(const std::string& name) = 0;
    // A closing has ended; the port counts as closed.
    virtual void PortClosed(const std::string& name) = 0;
    // The device has no RTS line to drive (pseudo-terminals, some virtual ports): told once per
    // opening, at the first RTS change.
    virtual void RtsUnavailable(const std::string& name) = 0;
};

class SerialPort {
  public:
    virtual ~SerialPort() = default;

    virtual void SetListener(SerialPortListener* listener) = 0;

    // Recorded only; takes effect at the next opening.
    virtual void SetName(const std::string& name) = 0;
    virtual std::string Name() const = 0;
    // Takes effect at once when the port is open, else at the next opening.
    virtual void SetRate(int baud) = 0;

    // No effect when open. Otherwise tells PortOpening, then opens the device for reading and
    // writing, unshared: 8 data bits, no parity, 1 stop bit, no flow control, DTR off, RTS off.
    virtual void Open() = 0;
    // No effect when closed. Otherwise closes the device, then tells PortClosed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Discards every received byte not yet read and every byte not yet sent.
    virtual void Purge() = 0;
    virtual void SetRts(bool on) = 0;

    // Hands the bytes to the system; returns when they are handed over (write time-out:
    // 1,000 ms plus 1,000 ms a byte). It does not wait for them to leave the wire.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;
    void Write(std::string_view text) {
        Write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }

    // True at once when received bytes are waiting; else waits up to timeoutMs for one.
    virtual bool WaitForByte(int timeoutMs) = 0;
    // Reads up to into.size() bytes under the read time-outs: 1,000 ms plus 1,000 ms a byte in
    // all, and 1,000 ms between two bytes once the first has come; returns how many arrived.
    virtual std::size_t Read(std::span<std::uint8_t> into) = 0;
    // How many received bytes wait to be read, without waiting for more.
    virtual std::size_t BytesWaiting() = 0;

    // While stop() holds, WaitForByte and Read end within kInterruptCheckMs, as at a time-out
    // (with what has come so far): a module that trickles its answer never holds up an abort.
    // Empty: nothing ends a wait early.
    void SetInterruption(std::function<bool()> stop) { interruption_ = std::move(stop); }

  protected:
    bool Interrupted() const { return interruption_ && interruption_(); }

  private:
    std::function<bool()> interruption_;
};

// How long a wait of the serial layer goes on before it looks at its interruption again.
inline constexpr int kInterruptCheckMs = 50;

} // namespace oktu
