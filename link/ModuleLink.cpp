// The port list, the settings file, the port preparation, the RTS pulse, the response wait and
// the connect / disconnect lines of the status log.
#include "ModuleLink.h"

#include <algorithm>
#include <cctype>

namespace oktu {

namespace {

bool IsBaudIndex(std::optional<int> index) {
    return index && *index >= 0 && *index < kBaudCount;
}

int BaudIndexOrDefault(std::optional<int> index) {
    return IsBaudIndex(index) ? *index : kDefaultBaudIndex;
}

} // namespace

bool PortNameLess(std::string_view a, std::string_view b) {
    return std::ranges::lexicographical_compare(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) < std::tolower(y); });
}

std::vector<std::string> PortListEntries(std::vector<std::string> names) {
    // Stable, so names that differ only in case keep the system's order.
    std::ranges::stable_sort(names, PortNameLess);
    for (std::size_t i = kShownPorts; i < names.size(); ++i) {
        names[i].clear();
    }
    return names;
}

ModuleLink::ModuleLink(SerialPort& port, ModuleView& view, std::function<PortSelection()> selection,
                       std::string settingsPath)
    : port_(port), view_(view), selection_(std::move(selection)),
      settingsPath_(std::move(settingsPath)) {
    port_.SetListener(this);
    port_.SetInterruption([this] { return AbortPending(); });
}

ModuleLink::~ModuleLink() {
    port_.SetInterruption({});
    port_.SetListener(nullptr);
}

bool ModuleLink::ChoosePort() {
    const PortSelection selection = selection_();
    if (!selection.portIndex || selection.portName.empty()) {
        view_.ShowMessage(std::string(text::kNoPortSelected));
        return false;
    }
    port_.SetName(selection.portName);
    port_.SetRate(kBaudRates[static_cast<std::size_t>(BaudIndexOrDefault(selection.baudIndex))]);
    return true;
}

bool ModuleLink::OpenModulePort() {
    if (!ChoosePort()) {
        return false;
    }
    if (!settingsPath_.empty()) {
        const PortSelection selection = selection_();
        const PortChoice choice{selection.portIndex.value_or(0),
                                BaudIndexOrDefault(selection.baudIndex)};
        // The dialogue does not need the stored choice: tell the user and go on.
        if (!WriteSettingsFile(settingsPath_, choice, selection.rememberedName)) {
            view_.ShowMessage(std::string(text::kInitFileError));
        }
    }
    // Reopening makes a new name or rate take effect and starts the dialogue on a clean line.
    port_.Close();
    port_.Open();
    port_.Purge();
    PulseRts();
    return true;
}

void ModuleLink::PulseRts(Pulse pulse) {
    if (!port_.IsOpen()) {
        port_.Open();
    }
    const auto pause = [this, pulse](int ms) {
        if (pulse == Pulse::Whole) {
            view_.Pause(ms);
        } else {
            view_.PauseUnlessAborted(ms);
        }
    };
    pause(100);
    port_.SetRts(true);
    pause(500);
    port_.SetRts(false);
    pause(100);
}

void ShowFailure(ModuleView& view, std::string_view words) {
    view.SetColour(ProgressColour::Failure);
    view.SetCaption(std::string(words));
}

bool ModuleLink::WaitForModule(int timeoutMs) {
    if (port_.WaitForByte(timeoutMs)) {
        return true;
    }
    if (AbortPending()) {
        return false; // not the module's silence: the dialogue ends as aborted
    }
    view_.AddLogLine(std::string(text::kNoRespondLog));
    view_.AddHintLine(std::string(text::kNoAnswerHint));
    ShowFailure(view_, text::kNoRespondLog);
    view_.ShowMessage(std::string(text::kNoRespondMessage));
    view_.ProcessEvents();
    return false;
}

void ModuleLink::PortOpening(const std::string& name) {
    // The baud list's selection of this moment names the rate; with none, the rate that
    // ChoosePort set in its place.
    const int baud = BaudIndexOrDefault(selection_().baudIndex);
    view_.AddLogLine(TranslatedPattern(text::kConnectedTo) + name +
                     TranslatedPattern(text::kConnectedAt) +
                     std::string(kBaudTexts[static_cast<std::size_t>(baud)]));
}

void ModuleLink::PortClosed(const std::string& name) {
    view_.AddLogLine(TranslatedPattern(text::kDisconnectedTo) + name);
}

void ModuleLink::RtsUnavailable(const std::string& name) {
    view_.AddLogLine(TranslatedPattern(text::kRtsUnavailable) + name);
}

} // namespace oktu
