// The port and baud lists, the ports that follow the system, and the choice they hold.
#include "PortPicker.h"

#include "SettingsFile.h"
#include "UserText.h"

#include <QListWidget>
#include <QTimer>

namespace oktu {

PortPicker::PortPicker(QListWidget* ports, QListWidget* bauds, PortLister listPorts,
                       std::string settingsPath, int pollMs)
    : ports_(ports), bauds_(bauds), settingsPath_(std::move(settingsPath)),
      watcher_(listPorts ? std::move(listPorts)
                         : PortLister([] { return ListSystemPorts(ExtraPorts::Present); })) {
    for (auto entry : kBaudEntries) {
        bauds_->addItem(Q(entry));
    }
    QObject::connect(ports_, &QListWidget::currentRowChanged, ports_,
                     [this](int row) { RowChosen(row); });
    QObject::connect(bauds_, &QListWidget::currentRowChanged, bauds_, [this] { TakeSelection(); });
    watcher_.SetListener([this](const PortChanges& changes) { PortsChanged(changes); });
    if (pollMs > 0) {
        polling_ = std::make_unique<PortPolling>(watcher_, pollMs);
    }
}

PortPicker::~PortPicker() = default;

void PortPicker::SetLog(std::function<void(const QString&)> log) {
    log_ = std::move(log);
}

void PortPicker::Setup() {
    settingUp_ = true;
    watcher_.Select(""); // a fresh list: a port that went is not kept
    watcher_.Refresh();
    bauds_->setCurrentRow(kDefaultBaudIndex);
    SelectStartPort(true);
    settingUp_ = false;
    ShowEntries();
}

void PortPicker::Refresh() {
    watcher_.Refresh();
}

void PortPicker::Hold() {
    watcher_.Hold();
}

void PortPicker::Release() {
    watcher_.Release();
}

void PortPicker::SelectStartPort(bool withRate) {
    if (watcher_.Entries().empty()) {
        return;
    }
    watcher_.SelectRow(0);
    const std::optional<StoredSettings> stored = ReadStoredSettings(settingsPath_);
    if (!stored) {
        return;
    }
    if (const auto choice = ChooseStoredPort(*stored, ShownNames())) {
        watcher_.SelectRow(static_cast<std::size_t>(choice->portIndex));
        if (withRate) {
            bauds_->setCurrentRow(choice->baudIndex);
        }
    }
}

std::vector<std::string> PortPicker::ShownNames() const {
    std::vector<std::string> names = watcher_.Names();
    for (std::size_t i = kShownPorts; i < names.size(); ++i) {
        names[i].clear();
    }
    return names;
}

void PortPicker::PortsChanged(const PortChanges& changes) {
    if (!settingUp_) {
        // The list was empty: the first port that comes is chosen as a start would choose it,
        // so that plugging the adapter in after the start is all it takes.
        if (watcher_.SelectedName().empty() && !watcher_.Entries().empty()) {
            SelectStartPort(false);
        }
        ShowEntries();
    }
    if (log_) {
        for (const std::string& line : PortChangeLines(changes)) {
            log_(Q(line));
        }
    }
}

void PortPicker::RowChosen(int row) {
    if (showing_) {
        return;
    }
    // Choosing another port lets a gone one leave the list: the entries are shown again.
    const std::size_t before = watcher_.Entries().size();
    if (row >= 0) {
        watcher_.SelectRow(static_cast<std::size_t>(row));
    } else {
        watcher_.Select("");
    }
    TakeSelection();
    if (watcher_.Entries().size() != before) {
        // A click chooses in two steps: the current row, then the selection under the pointer,
        // where after the gone entry left another row or none now stands. Once the click is
        // done, the chosen port is the one shown selected.
        QTimer::singleShot(0, &later_, [this] {
            const std::optional<std::size_t> chosen = watcher_.SelectedRow();
            QListWidgetItem* item = ports_->currentItem();
            if (chosen && item != nullptr && ports_->currentRow() == static_cast<int>(*chosen)) {
                showing_ = true;
                ports_->clearSelection();
                item->setSelected(true);
                showing_ = false;
            }
        });
    }
}

void PortPicker::ShowEntries() {
    // In place, item by item: clearing the list would lose its scroll position, and a change
    // that comes while the user clicks in it must not move the click to another port.
    showing_ = true;
    const std::vector<PortEntry>& entries = watcher_.Entries();
    const int count = static_cast<int>(entries.size());
    while (ports_->count() > count) {
        delete ports_->takeItem(ports_->count() - 1);
    }
    for (int i = 0; i < count; ++i) {
        const PortEntry& entry = entries[static_cast<std::size_t>(i)];
        const bool shownPort = static_cast<std::size_t>(i) < kShownPorts;
        const QString shown = shownPort ? Q(PortEntryText(entry)) : QString();
        QListWidgetItem* item = i < ports_->count() ? ports_->item(i) : nullptr;
        if (item == nullptr) {
            item = new QListWidgetItem(ports_);
        }
        if (item->text() != shown) {
            item->setText(shown);
        }
        // The narrow list cuts a long entry off: the hint shows it whole. The gone mark stands
        // in front, and a gone port is drawn faint and slanted whatever its length.
        item->setToolTip(shownPort && shown != Q(entry.port.name) ? shown : QString());
        QFont font = ports_->font();
        font.setItalic(entry.gone);
        item->setFont(font);
        if (entry.gone) {
            item->setForeground(ports_->palette().brush(QPalette::Disabled, QPalette::Text));
        } else {
            item->setData(Qt::ForegroundRole, QVariant());
        }
    }
    const std::optional<std::size_t> row = watcher_.SelectedRow();
    ports_->setCurrentRow(row ? static_cast<int>(*row) : -1);
    showing_ = false;
    TakeSelection();
}

void PortPicker::TakeSelection() {
    PortSelection s;
    if (const std::optional<std::size_t> row = watcher_.SelectedRow()) {
        s.portIndex = static_cast<int>(*row);
        // An entry after the tenth shows no name, and none is handed on.
        if (*row < kShownPorts) {
            s.portName = watcher_.SelectedName();
            s.rememberedName = s.portName;
        }
    }
    if (const int row = bauds_->currentRow(); row >= 0) {
        s.baudIndex = row;
    }
    const std::lock_guard lock(mutex_);
    selection_ = std::move(s);
}

PortSelection PortPicker::Selection() const {
    const std::lock_guard lock(mutex_);
    return selection_;
}

} // namespace oktu
