// The serial layer on Qt SerialPort, and the system's list of serial ports.
#pragma once

#include "SerialPort.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace oktu {

namespace text {
// A failure reads "<what> '<port>': <the system's reason>"; a refused opening adds the failed
// port checks (PortDoctor.h), one a line.
inline constexpr std::string_view kCannotOpenPort = "Cannot open the serial port";
inline constexpr std::string_view kCannotSetPortRate = "Cannot set the rate of the serial port";
inline constexpr std::string_view kPortRateWas = " (baud: ";
inline constexpr std::string_view kCannotPurgePort = "Cannot purge the serial port";
inline constexpr std::string_view kCannotSetPortRts = "Cannot set the RTS line of the serial port";
inline constexpr std::string_view kCannotWritePort = "Cannot write to the serial port";
inline constexpr std::string_view kCannotReadPort = "Cannot read from the serial port";
inline constexpr std::string_view kPortNotOpen = "The serial port is not open";
inline constexpr std::string_view kPortWriteTimedOut = "the write did not complete in time";
inline constexpr std::string_view kPortDeviceGone =
    "the device is gone (unplugged, or closed at the other end)";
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

struct SystemPort {
    std::string name;        // what the port list shows and the serial layer opens
    std::string description; // e.g. the USB adapter's name; may be empty
};

// The serial ports the system reports, then the paths listed in OKTU_EXTRA_PORTS (colon-separated).
std::vector<SystemPort> ListSystemPorts();

} // namespace oktu
