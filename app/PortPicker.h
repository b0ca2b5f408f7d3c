// The port and baud-rate lists: the ports as the system lists them while no task runs, the
// choice kept in the settings file, and the selection as a module task reads it from its own
// thread.
#pragma once

#include "ModuleLink.h"
#include "PortPolling.h"
#include "QtSerialPort.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace oktu {

class PortPicker {
  public:
    // listPorts empty: the system's ports, and the OKTU_EXTRA_PORTS paths while something stands
    // at them. pollMs: how often the list asks for the ports; 0: only at Setup and Refresh.
    PortPicker(QListWidget* ports, QListWidget* bauds, PortLister listPorts,
               std::string settingsPath, int pollMs = kPortPollMs);
    ~PortPicker();
    PortPicker(const PortPicker&) = delete;
    PortPicker& operator=(const PortPicker&) = delete;

    // Where the lines "Port added: …" and "Port removed: …" go; none: nowhere.
    void SetLog(std::function<void(const QString&)> log);

    // Fills the port list afresh and selects the first port and the default rate, or the choice
    // the settings file holds: its port by name when that port is listed, else its two indexes.
    void Setup();
    // Asks for the ports now, as the poll does: added ports show, the selection stays on its
    // port by name, a selected port that went stays listed as gone.
    void Refresh();
    // A task uses the port: the list keeps its entries until the last release, which applies
    // what changed meanwhile. Holds nest.
    void Hold();
    void Release();

    // A copy of the lists' selection, kept in step with them; safe from any thread.
    PortSelection Selection() const;
    const std::string& SettingsPath() const { return settingsPath_; }

  private:
    void PortsChanged(const PortChanges& changes);
    void RowChosen(int row);
    // The selection a start makes: the stored port, else the first; the stored rate with it
    // when withRate.
    void SelectStartPort(bool withRate);
    // The entries' names as the list shows them: blank after the tenth.
    std::vector<std::string> ShownNames() const;
    // The list widget takes the watcher's entries and selection.
    void ShowEntries();
    void TakeSelection();

    QListWidget* ports_;
    QListWidget* bauds_;
    std::string settingsPath_;
    PortWatcher watcher_;
    std::unique_ptr<PortPolling> polling_; // after the watcher: it goes first
    std::function<void(const QString&)> log_;
    QObject later_;        // the context of what waits for the event loop; it goes with the picker
    bool showing_ = false; // the widget is being changed to match the watcher
    bool settingUp_ = false; // Setup chooses the selection itself
    mutable std::mutex mutex_;
    PortSelection selection_;
};

} // namespace oktu
