// The serial layer on Qt SerialPort, and the system's list of serial ports.
#pragma once

#include "Translatable.h"

#include "PortWatcher.h"
#include "SerialPort.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace oktu {

namespace text {
// A failure reads "<what> '<port>': <the system's reason>"; a refused opening throws
// PortOpenError, to which the front ends add the failed port checks, one a line.
inline constexpr std::string_view kCannotOpenPort =
    QT_TRANSLATE_NOOP("oktu", "Cannot open the serial port");
inline constexpr std::string_view kCannotSetPortRate =
    QT_TRANSLATE_NOOP("oktu", "Cannot set the rate of the serial port");
inline constexpr std::string_view kPortRateWas = QT_TRANSLATE_NOOP("oktu", " (baud: ");
inline constexpr std::string_view kCannotPurgePort =
    QT_TRANSLATE_NOOP("oktu", "Cannot purge the serial port");
inline constexpr std::string_view kCannotSetPortRts =
    QT_TRANSLATE_NOOP("oktu", "Cannot set the RTS line of the serial port");
inline constexpr std::string_view kCannotWritePort =
    QT_TRANSLATE_NOOP("oktu", "Cannot write to the serial port");
inline constexpr std::string_view kCannotReadPort =
    QT_TRANSLATE_NOOP("oktu", "Cannot read from the serial port");
inline constexpr std::string_view kPortNotOpen =
    QT_TRANSLATE_NOOP("oktu", "The serial port is not open");
inline constexpr std::string_view kPortWriteTimedOut =
    QT_TRANSLATE_NOOP("oktu", "the write did not complete in time");
inline constexpr std::string_view kPortDeviceGone =
    QT_TRANSLATE_NOOP("oktu", "the device is gone (unplugged, or closed at the other end)");
// The description of the ports listed in OKTU_EXTRA_PORTS.
inline constexpr std::string_view kExtraPortDescription = "extra port";
} // namespace text

class QtSerialPort : public SerialPort {
  public:
    QtSerialPort();
    ~QtSerialPort() override;

    void SetListener(SerialPortListener* listener) override;
    void SetName(const std::string& name) override;
    std::string Name() const override;
    void SetRate(int baud) override;
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Purge() override;
    void SetRts(bool on) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    using SerialPort::Write;
    bool WaitForByte(int timeoutMs) override;
    std::size_t Read(std::span<std::uint8_t> into) override;
    std::size_t BytesWaiting() override;

  private:
    struct Impl;
    // Waits up to timeoutMs for bytes, looking at the interruption between slices; true when
    // bytes wait to be read.
    bool WaitInSlices(Impl& d, std::int64_t timeoutMs);
    std::unique_ptr<Impl> impl_;
};

// Whether the paths listed in OKTU_EXTRA_PORTS are listed when nothing stands at them (a
// dangling link included): a list that follows the system lists only what is there.
enum class ExtraPorts { All, Present };

// The serial ports the system reports with what it knows of them (the by-id names from
// /dev/serial/by-id), then the paths listed in OKTU_EXTRA_PORTS (colon-separated).
std::vector<SystemPort> ListSystemPorts(ExtraPorts extras = ExtraPorts::All);

} // namespace oktu
