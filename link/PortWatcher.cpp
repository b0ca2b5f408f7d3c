// The port list that follows the system: display texts, the change lines of the log, and the
// watcher's refresh, selection by name and hold.
#include "PortWatcher.h"

#include "SettingsFile.h"

#include <algorithm>
#include <cstdio>

namespace oktu {

namespace {

const SystemPort* FindByName(const std::vector<SystemPort>& ports, std::string_view name) {
    const auto it = std::ranges::find(ports, name, &SystemPort::name);
    return it == ports.end() ? nullptr : &*it;
}

// In a that is not in b as it is: gone, or another device under the same name (one adapter
// unplugged and another plugged in between two listings).
std::vector<SystemPort> Missing(const std::vector<SystemPort>& a,
                                const std::vector<SystemPort>& b) {
    std::vector<SystemPort> missing;
    for (const SystemPort& port : a) {
        const SystemPort* other = FindByName(b, port.name);
        if (!other || !(*other == port)) {
            missing.push_back(port);
        }
    }
    return missing;
}

bool ByName(const SystemPort& a, const SystemPort& b) {
    return PortNameLess(a.name, b.name);
}

// What a device says of itself (a USB product string may come unfiltered from the device) is
// shown with its control characters replaced: a line end or a tab would break a line of the
// listing or the log, an escape would act on the user's terminal.
std::string Shown(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = '?';
        }
    }
    return shown;
}

} // namespace

std::string PortDisplayText(const SystemPort& port) {
    const std::string& known = !port.description.empty() ? port.description : port.byIdName;
    if (known.empty()) {
        return Shown(port.name);
    }
    return Shown(port.name) + std::string(text::kPortTextSeparator) + Shown(known);
}

std::string PortListingLine(const SystemPort& port) {
    const auto hex4 = [](std::optional<std::uint16_t> value) {
        if (!value) {
            return std::string("?");
        }
        char digits[5];
        std::snprintf(digits, sizeof digits, "%04x", static_cast<unsigned>(*value));
        return std::string(digits);
    };
    std::string details;
    const auto add = [&details](std::string_view key, const std::string& value) {
        if (!value.empty()) {
            details += '\t';
            details += key;
            details += Shown(value);
        }
    };
    if (port.vendorId || port.productId) {
        add("usb=", hex4(port.vendorId) + ":" + hex4(port.productId));
    }
    if (port.manufacturer != port.description) { // the description may already be the maker
        add("maker=", port.manufacturer);
    }
    add("serial=", port.serialNumber);
    add("by-id=", port.byIdName);
    if (port.description.empty() && details.empty()) {
        return Shown(port.name);
    }
    return Shown(port.name) + "\t" + Shown(port.description) + details;
}

std::string PortEntryText(const PortEntry& entry) {
    const std::string shown = PortDisplayText(entry.port);
    return entry.gone ? TranslatedPattern(text::kPortGone) + shown : shown;
}

std::vector<std::string> PortChangeLines(const PortChanges& changes) {
    std::vector<std::string> lines;
    for (const SystemPort& port : changes.removed) {
        lines.push_back(TranslatedPattern(text::kPortRemoved) + PortDisplayText(port));
    }
    for (const SystemPort& port : changes.added) {
        lines.push_back(TranslatedPattern(text::kPortAdded) + PortDisplayText(port));
    }
    return lines;
}

PortWatcher::PortWatcher(PortLister lister) : lister_(std::move(lister)) {}

void PortWatcher::SetListener(Listener listener) {
    listener_ = std::move(listener);
}

void PortWatcher::Refresh() {
    if (holds_ > 0) {
        pending_ = true;
        return;
    }
    Apply(lister_ ? lister_() : std::vector<SystemPort>{});
}

void PortWatcher::Apply(std::vector<SystemPort> ports) {
    std::ranges::stable_sort(ports, ByName);
    // One entry a name: the serial layer opens by name, so a second one could not be told apart.
    ports.erase(
        std::unique(ports.begin(), ports.end(),
                    [](const SystemPort& a, const SystemPort& b) { return a.name == b.name; }),
        ports.end());

    PortChanges changes;
    if (listedOnce_) {
        changes.removed = Missing(listed_, ports);
        changes.added = Missing(ports, listed_);
    }
    listedOnce_ = true;
    const std::vector<PortEntry> before = entries_;

    if (!selected_.empty()) {
        if (FindByName(ports, selected_)) {
            goneSelected_.reset(); // back, or still there
        } else if (const SystemPort* was = FindByName(listed_, selected_)) {
            goneSelected_ = *was;
        }
    }
    listed_ = std::move(ports);
    Rebuild();

    const bool entriesChanged =
        !std::ranges::equal(before, entries_, [](const PortEntry& a, const PortEntry& b) {
            return a.gone == b.gone && a.port == b.port;
        });
    if (listener_ && (entriesChanged || !changes.added.empty() || !changes.removed.empty())) {
        listener_(changes);
    }
}

void PortWatcher::Rebuild() {
    entries_.clear();
    for (const SystemPort& port : listed_) {
        entries_.push_back({port, false});
    }
    if (goneSelected_) {
        const PortEntry gone{*goneSelected_, true};
        const auto at =
            std::ranges::upper_bound(entries_, gone, [](const PortEntry& a, const PortEntry& b) {
                return ByName(a.port, b.port);
            });
        entries_.insert(at, gone);
    }
}

std::vector<std::string> PortWatcher::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const PortEntry& entry : entries_) {
        names.push_back(entry.port.name);
    }
    return names;
}

bool PortWatcher::Select(std::string_view name) {
    if (!name.empty() &&
        std::ranges::none_of(entries_, [&](const PortEntry& e) { return e.port.name == name; })) {
        return false;
    }
    selected_ = std::string(name);
    if (goneSelected_ && goneSelected_->name != name) {
        // Another choice: the gone port has nothing more to show.
        goneSelected_.reset();
        Rebuild();
        if (listener_) {
            listener_(PortChanges{});
        }
    }
    return true;
}

bool PortWatcher::SelectRow(std::size_t row) {
    if (row >= entries_.size()) {
        return false;
    }
    const std::string name = entries_[row].port.name; // Select may rebuild the entries
    return Select(name);
}

std::optional<std::size_t> PortWatcher::SelectedRow() const {
    if (selected_.empty()) {
        return std::nullopt;
    }
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        if (entries_[row].port.name == selected_) {
            return row;
        }
    }
    return std::nullopt;
}

void PortWatcher::Hold() {
    ++holds_;
}

void PortWatcher::Release() {
    if (holds_ == 0) {
        return;
    }
    if (--holds_ == 0 && pending_) {
        pending_ = false;
        Refresh();
    }
}

} // namespace oktu
