// The serial ports of the system as the port list shows them, and the watcher that keeps that
// list following adapters as they are plugged in and out.
#pragma once

#include "Translatable.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace oktu {

namespace text {
inline constexpr std::string_view kPortAdded = QT_TRANSLATE_NOOP("oktu", "Port added: ");
inline constexpr std::string_view kPortRemoved = QT_TRANSLATE_NOOP("oktu", "Port removed: ");
// Between the device name and what the system knows of it: "ttyUSB0 – FT232R USB UART".
inline constexpr std::string_view kPortTextSeparator = " \xE2\x80\x93 ";
// Before the text of a selected port that is no longer there: at the front, where the narrow
// list never cuts it off.
inline constexpr std::string_view kPortGone = QT_TRANSLATE_NOOP("oktu", "(gone) ");
} // namespace text

struct SystemPort {
    std::string name;        // what the port list shows and the serial layer opens
    std::string description; // e.g. the USB adapter's name; may be empty
    std::string manufacturer = {};
    std::string serialNumber = {};
    std::optional<std::uint16_t> vendorId = {};
    std::optional<std::uint16_t> productId = {};
    std::string byIdName = {}; // its link's name in /dev/serial/by-id, "" when it has none
    std::string location = {}; // the device's path, e.g. /dev/ttyUSB0
    bool operator==(const SystemPort&) const = default;
};

// The device name first, then what names the device to a user: the product name (the
// description), else the by-id name. Just the device name when neither is known.
std::string PortDisplayText(const SystemPort& port);

// One line of the port listing: the name, then a tab and the description when there is one;
// then, tab-separated, what else the system knows: "usb=0403:6001" (vendor:product), "maker=",
// "serial=", "by-id=". Just the name when nothing is known.
std::string PortListingLine(const SystemPort& port);

// What the system lists at the moment; the real one asks the system, tests feed their own.
using PortLister = std::function<std::vector<SystemPort>()>;

struct PortEntry {
    SystemPort port;
    bool gone = false; // the selected port, no longer listed by the system
};

// The list text of an entry: the display text, marked in front when the port is gone.
std::string PortEntryText(const PortEntry& entry);

struct PortChanges {
    std::vector<SystemPort> added;
    std::vector<SystemPort> removed;
};

// "Port added: ttyUSB0 – FT232R USB UART", one line for each change, removals first.
std::vector<std::string> PortChangeLines(const PortChanges& changes);

// The port list that follows the system. Each Refresh asks the lister and applies what changed:
// the entries stay sorted by name (case ignored), the selection stays on its port by name
// wherever the port now stands, and a selected port that vanishes stays listed as gone until
// another port is selected or it comes back. While held (a task runs on the port), refreshes
// change nothing; the release applies the system's list of that moment.
// One thread only: the one that calls it.
class PortWatcher {
  public:
    // Told after the entries changed, with what the system added and removed (both empty when
    // only a gone entry left the list, or at the first listing). It runs once the watcher is
    // whole again and may call Select, which may replace the entries: iterate over a copy then.
    using Listener = std::function<void(const PortChanges&)>;

    explicit PortWatcher(PortLister lister);

    void SetListener(Listener listener);

    // Asks the lister; the first listing is taken silently (it is the start, not a change).
    void Refresh();

    // Entries in the order the list shows them.
    const std::vector<PortEntry>& Entries() const { return entries_; }
    std::vector<std::string> Names() const;

    // Selects the entry of that name; "" clears the selection. false (nothing changes) when no
    // entry has that name.
    bool Select(std::string_view name);
    bool SelectRow(std::size_t row);
    std::optional<std::size_t> SelectedRow() const;
    const std::string& SelectedName() const { return selected_; }

    // Held while a task uses the port; holds nest.
    void Hold();
    void Release();
    bool Held() const { return holds_ > 0; }

  private:
    void Apply(std::vector<SystemPort> ports);
    void Rebuild();

    PortLister lister_;
    Listener listener_;
    std::vector<SystemPort> listed_;         // the system's last applied list, sorted
    std::optional<SystemPort> goneSelected_; // the selected port after it vanished
    std::vector<PortEntry> entries_;
    std::string selected_;
    int holds_ = 0;
    bool pending_ = false; // a refresh came while held
    bool listedOnce_ = false;
};

} // namespace oktu
