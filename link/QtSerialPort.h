// The serial layer on Qt SerialPort, and the system's list of serial ports.
#pragma once

#include "SerialPort.h"

#include <memory>
#include <string>
#include <vector>

namespace oktu {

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct SystemPort {
    std::string name;        // what the port list shows and the serial layer opens
    std::string description; // e.g. the USB adapter's name; may be empty
};

// The serial ports the system reports, then the paths listed in OKTU_EXTRA_PORTS (colon-separated).
std::vector<SystemPort> ListSystemPorts();

} // namespace oktu
