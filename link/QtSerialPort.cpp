// The serial layer on Qt SerialPort: opening with the module's line settings, RTS, purge, the
// blocking write, wait and read with their time-outs, and the list of the system's ports.
#include "QtSerialPort.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QString>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <string_view>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#endif

namespace oktu {

namespace text {
inline constexpr char kExtraPortsVariable[] = "OKTU_EXTRA_PORTS";
} // namespace text

namespace {

// Bytes a time-out allows for: 1,000 ms, plus 1,000 ms a byte.
constexpr qint64 kTimeoutBaseMs = 1000;
constexpr qint64 kTimeoutPerByteMs = 1000;
constexpr qint64 kReadIntervalMs = 1000;

std::string Describe(std::string_view what, const std::string& name, const QString& reason) {
    std::string message = TranslatedPattern(what);
    message += " '";
    message += name;
    message += "': ";
    message += reason.toStdString();
    return message;
}

bool IsTimeOut(QSerialPort::SerialPortError error) {
    return error == QSerialPort::NoError || error == QSerialPort::TimeoutError;
}

#ifdef Q_OS_LINUX
// A USB adapter otherwise holds received bytes back for up to 16 ms, which every answer of
// the module would pay. Devices without the setting (pseudo-terminals) are left as they are.
void AskLowLatency(int fd) {
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) == 0 && (serial.flags & ASYNC_LOW_LATENCY) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        (void)::ioctl(fd, TIOCSSERIAL, &serial);
    }
}
#else
void AskLowLatency(QSerialPort::Handle) {}
#endif

// A line that has gone (an unplugged adapter, a closed pseudo-terminal) fails with EIO, which Qt
// reports as a resource error, or reads as 0 bytes with the line hung up, which Qt reports as a
// read error carrying whatever system error came last.
bool LineGone(const QSerialPort& port) {
    if (port.error() == QSerialPort::ResourceError)
        return true;
#ifdef Q_OS_LINUX
    pollfd line{port.handle(), POLLIN, 0};
    return ::poll(&line, 1, 0) > 0 && (line.revents & (POLLHUP | POLLNVAL)) != 0;
#else
    return false;
#endif
}

} // namespace

struct QtSerialPort::Impl {
    QSerialPort port;
    std::string name;
    int rate = 115200;
    SerialPortListener* listener = nullptr;
    bool rtsAbsent = false; // for this opening: the device has no RTS line
    bool rtsAbsentTold = false;

    [[noreturn]] void Fail(std::string_view what) {
        // Qt's text for a vanished device is the last system error, often unrelated.
        const QString reason =
            LineGone(port) ? QString::fromStdString(TranslatedPattern(text::kPortDeviceGone))
                           : port.errorString();
        const std::string message = Describe(what, name, reason);
        port.clearError();
        throw SerialError(message);
    }

    void RequireOpen() const {
        if (!port.isOpen())
            throw SerialError(TranslatedPattern(text::kPortNotOpen) + " '" + name + "'");
    }

    // A wait that ended without a byte: false on a time-out, a SerialError on a real failure
    // (the device gone, for one).
    void CheckWaitFailure(std::string_view what) {
        if (IsTimeOut(port.error())) {
            port.clearError();
            return;
        }
        Fail(what);
    }
};

QtSerialPort::QtSerialPort() : impl_(std::make_unique<Impl>()) {}

QtSerialPort::~QtSerialPort() {
    // Closing without telling: the owner may be gone already.
    if (impl_->port.isOpen())
        impl_->port.close();
}

void QtSerialPort::SetListener(SerialPortListener* listener) {
    impl_->listener = listener;
}

void QtSerialPort::SetName(const std::string& name) {
    impl_->name = name;
}

std::string QtSerialPort::Name() const {
    return impl_->name;
}

void QtSerialPort::SetRate(int baud) {
    impl_->rate = baud;
    if (!impl_->port.isOpen())
        return;
    if (!impl_->port.setBaudRate(baud)) {
        const std::string message =
            Describe(text::kCannotSetPortRate, impl_->name, impl_->port.errorString()) +
            TranslatedPattern(text::kPortRateWas) + std::to_string(baud) + ")";
        impl_->port.clearError();
        throw SerialError(message);
    }
}

void QtSerialPort::Open() {
    Impl& d = *impl_;
    if (d.port.isOpen())
        return;
    if (d.listener != nullptr)
        d.listener->PortOpening(d.name);

    d.rtsAbsent = false;
    d.rtsAbsentTold = false;
    // A full path (/dev/pts/5) is taken as it is, a bare name is looked for under /dev.
    d.port.setPortName(QString::fromStdString(d.name));
    // Applied by the opening itself, so the device never runs with other settings.
    d.port.setBaudRate(d.rate);
    d.port.setDataBits(QSerialPort::Data8);
    d.port.setParity(QSerialPort::NoParity);
    d.port.setStopBits(QSerialPort::OneStop);
    d.port.setFlowControl(QSerialPort::NoFlowControl);

    // Qt SerialPort opens unshared on Unix: a lock file and an exclusive tty.
    if (!d.port.open(QIODevice::ReadWrite)) {
        // Qt tells a missing device, a refused permission and a held port only vaguely (a lock
        // held elsewhere reads as a permission error): the front ends ask the port checks.
        const std::string message = Describe(text::kCannotOpenPort, d.name, d.port.errorString());
        d.port.clearError();
        throw PortOpenError(message, d.name);
    }

    // Devices without modem lines refuse both; DTR then needs nothing, RTS is told at its
    // first change. Any other refusal ends the opening.
    const auto lowerLine = [&d](bool (QSerialPort::*set)(bool)) {
        if ((d.port.*set)(false)) {
            return true;
        }
        if (d.port.error() != QSerialPort::UnsupportedOperationError) {
            const std::string message =
                Describe(text::kCannotOpenPort, d.name, d.port.errorString());
            d.port.close();
            d.port.clearError();
            throw SerialError(message);
        }
        d.port.clearError();
        return false;
    };
    lowerLine(&QSerialPort::setDataTerminalReady);
    d.rtsAbsent = !lowerLine(&QSerialPort::setRequestToSend);
    AskLowLatency(d.port.handle());
}

void QtSerialPort::Close() {
    Impl& d = *impl_;
    if (!d.port.isOpen())
        return;
    d.port.close();
    d.port.clearError();
    if (d.listener != nullptr)
        d.listener->PortClosed(d.name);
}

bool QtSerialPort::IsOpen() const {
    return impl_->port.isOpen();
}

void QtSerialPort::Purge() {
    Impl& d = *impl_;
    d.RequireOpen();
    if (!d.port.clear(QSerialPort::AllDirections))
        d.Fail(text::kCannotPurgePort);
}

void QtSerialPort::SetRts(bool on) {
    Impl& d = *impl_;
    d.RequireOpen();
    if (!d.rtsAbsent) {
        if (d.port.setRequestToSend(on))
            return;
        if (d.port.error() != QSerialPort::UnsupportedOperationError)
            d.Fail(text::kCannotSetPortRts);
        d.port.clearError();
        d.rtsAbsent = true;
    }
    if (!d.rtsAbsentTold) {
        d.rtsAbsentTold = true;
        if (d.listener != nullptr)
            d.listener->RtsUnavailable(d.name);
    }
}

void QtSerialPort::Write(std::span<const std::uint8_t> bytes) {
    Impl& d = *impl_;
    d.RequireOpen();
    if (bytes.empty())
        return;
    const auto size = static_cast<qint64>(bytes.size());
    if (d.port.write(reinterpret_cast<const char*>(bytes.data()), size) != size)
        d.Fail(text::kCannotWritePort);
    // flush() hands Qt's buffer to the system without waiting for the wire: the programming
    // makes a million one-byte writes and must not pay a drain for each.
    if (!d.port.flush()) {
        if (d.port.bytesToWrite() == 0)
            d.Fail(text::kCannotWritePort);
        // A full system buffer fails the flush too; the wait below tells a real failure.
        d.port.clearError();
    }
    if (d.port.bytesToWrite() == 0)
        return;
    QElapsedTimer clock;
    clock.start();
    const qint64 limit = kTimeoutBaseMs + kTimeoutPerByteMs * size;
    while (d.port.bytesToWrite() > 0) {
        const qint64 left = limit - clock.elapsed();
        if (left <= 0)
            throw SerialError(TranslatedPattern(text::kCannotWritePort) + " '" + d.name +
                              "': " + TranslatedPattern(text::kPortWriteTimedOut));
        if (!d.port.waitForBytesWritten(static_cast<int>(std::min<qint64>(left, INT_MAX))))
            d.CheckWaitFailure(text::kCannotWritePort);
    }
}

bool QtSerialPort::WaitForByte(int timeoutMs) {
    Impl& d = *impl_;
    d.RequireOpen();
    // Bytes that arrived before the wait count: an answer may come before the wait begins.
    if (d.port.bytesAvailable() > 0)
        return true;
    return WaitInSlices(d, std::max(timeoutMs, 0));
}

std::size_t QtSerialPort::Read(std::span<std::uint8_t> into) {
    Impl& d = *impl_;
    d.RequireOpen();
    const auto wanted = static_cast<qint64>(into.size());
    const qint64 limit = kTimeoutBaseMs + kTimeoutPerByteMs * wanted;
    QElapsedTimer clock;
    clock.start();
    qint64 got = 0;
    while (got < wanted) {
        const qint64 n = d.port.read(reinterpret_cast<char*>(into.data()) + got, wanted - got);
        if (n < 0)
            d.Fail(text::kCannotReadPort);
        got += n;
        if (got == wanted)
            break;
        const qint64 left = limit - clock.elapsed();
        if (left <= 0)
            break;
        // The limit between two bytes runs from the first byte on; before it, only the total.
        const qint64 wait = got == 0 ? left : std::min(kReadIntervalMs, left);
        if (!WaitInSlices(d, wait))
            break;
    }
    return static_cast<std::size_t>(got);
}

bool QtSerialPort::WaitInSlices(Impl& d, std::int64_t timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (d.port.waitForReadyRead(
                static_cast<int>(std::clamp<qint64>(left, 0, kInterruptCheckMs))))
            return true;
        d.CheckWaitFailure(text::kCannotReadPort);
        if (d.port.bytesAvailable() > 0)
            return true;
        if (left <= kInterruptCheckMs || Interrupted())
            return false;
    }
}

std::size_t QtSerialPort::BytesWaiting() {
    Impl& d = *impl_;
    d.RequireOpen();
    // Bytes still at the system count too: take them in without waiting.
    if (!d.port.waitForReadyRead(0))
        d.CheckWaitFailure(text::kCannotReadPort);
    return static_cast<std::size_t>(d.port.bytesAvailable());
}

namespace {

constexpr char kByIdFolder[] = "/dev/serial/by-id";

// Device path to the name of its link in /dev/serial/by-id; the first name in order when an
// adapter has more than one (one for each interface).
std::map<std::string, std::string> ByIdNames() {
    std::map<std::string, std::string> names;
    std::error_code error;
    std::vector<std::filesystem::path> links;
    // Incremented with the error code: the folder may change while it is read (an adapter
    // unplugged), which must not throw.
    for (std::filesystem::directory_iterator it(kByIdFolder, error), end; !error && it != end;
         it.increment(error)) {
        links.push_back(it->path());
    }
    std::ranges::sort(links);
    for (const std::filesystem::path& link : links) {
        // No folder (no USB serial adapter, or no udev) leaves the list empty.
        const std::filesystem::path target = std::filesystem::canonical(link, error);
        if (!error) {
            names.emplace(target.string(), link.filename().string());
        }
    }
    return names;
}

} // namespace

std::vector<SystemPort> ListSystemPorts(ExtraPorts extras) {
    const std::map<std::string, std::string> byId = ByIdNames();
    std::vector<SystemPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        SystemPort port{info.portName().toStdString(), info.description().toStdString()};
        if (port.description.empty())
            port.description = info.manufacturer().toStdString();
        port.manufacturer = info.manufacturer().toStdString();
        port.serialNumber = info.serialNumber().toStdString();
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        port.location = info.systemLocation().toStdString();
        if (const auto it = byId.find(port.location); it != byId.end())
            port.byIdName = it->second;
        ports.push_back(std::move(port));
    }
    const QByteArray extra = qgetenv(text::kExtraPortsVariable);
    for (const QByteArray& path : extra.split(':')) {
        if (path.isEmpty())
            continue;
        std::string name = path.toStdString();
        const bool listed = std::any_of(ports.begin(), ports.end(),
                                        [&](const SystemPort& p) { return p.name == name; });
        std::error_code error;
        if (listed || (extras == ExtraPorts::Present && !std::filesystem::exists(name, error)))
            continue;
        SystemPort port{name, std::string(text::kExtraPortDescription)};
        port.location = std::move(name);
        ports.push_back(std::move(port));
    }
    return ports;
}

} // namespace oktu
