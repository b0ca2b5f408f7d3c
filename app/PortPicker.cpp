// The port and baud-rate lists and the choice they hold.
#include "PortPicker.h"

#include "QtSerialPort.h"
#include "UserText.h"

#include <QListWidget>

#include <map>

namespace oktu {

PortPicker::PortPicker(QListWidget* ports, QListWidget* bauds,
                       std::function<std::vector<SystemPort>()> listPorts, std::string settingsPath)
    : ports_(ports), bauds_(bauds), listPorts_(std::move(listPorts)),
      settingsPath_(std::move(settingsPath)) {
    for (auto entry : kBaudEntries) {
        bauds_->addItem(Q(entry));
    }
    for (QListWidget* list : {ports_, bauds_}) {
        QObject::connect(list, &QListWidget::currentRowChanged, list, [this] { TakeSelection(); });
    }
}

void PortPicker::Setup() {
    const std::vector<SystemPort> ports = listPorts_ ? listPorts_() : ListSystemPorts();
    std::vector<std::string> names;
    std::map<std::string, std::string> descriptions;
    for (const SystemPort& p : ports) {
        names.push_back(p.name);
        descriptions[p.name] = p.description;
    }
    ports_->clear();
    for (const std::string& entry : PortListEntries(names)) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry), ports_);
        if (!entry.empty() && !descriptions[entry].empty()) {
            item->setToolTip(QString::fromStdString(descriptions[entry]));
        }
    }
    bauds_->setCurrentRow(kDefaultBaudIndex);
    if (ports_->count() > 0) {
        ports_->setCurrentRow(0);
    }
    if (auto choice = ReadSettingsFile(settingsPath_, ports_->count())) {
        ports_->setCurrentRow(choice->portIndex);
        bauds_->setCurrentRow(choice->baudIndex);
    }
    TakeSelection(); // the entries may have changed under an unchanged selection
}

PortSelection PortPicker::CurrentSelection() const {
    PortSelection s;
    if (const int row = ports_->currentRow(); row >= 0) {
        s.portIndex = row;
        s.portName = ports_->item(row)->text().toStdString();
    }
    if (const int row = bauds_->currentRow(); row >= 0) {
        s.baudIndex = row;
    }
    return s;
}

void PortPicker::TakeSelection() {
    const PortSelection selection = CurrentSelection();
    const std::lock_guard lock(mutex_);
    selection_ = selection;
}

PortSelection PortPicker::Selection() const {
    const std::lock_guard lock(mutex_);
    return selection_;
}

} // namespace oktu
