// The port and baud-rate lists: their entries, the choice kept in the settings file, and the
// selection as a module task reads it from its own thread.
#pragma once

#include "ModuleLink.h"
#include "QtSerialPort.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QListWidget;

namespace oktu {

class PortPicker {
  public:
    // listPorts empty: the system's ports.
    PortPicker(QListWidget* ports, QListWidget* bauds,
               std::function<std::vector<SystemPort>()> listPorts, std::string settingsPath);
    PortPicker(const PortPicker&) = delete;
    PortPicker& operator=(const PortPicker&) = delete;

    // Fills the port list afresh and selects the first port and the default rate, or the choice
    // the settings file holds.
    void Setup();
    // A copy of the lists' selection, kept in step with them; safe from any thread.
    PortSelection Selection() const;
    const std::string& SettingsPath() const { return settingsPath_; }

  private:
    PortSelection CurrentSelection() const;
    void TakeSelection();

    QListWidget* ports_;
    QListWidget* bauds_;
    std::function<std::vector<SystemPort>()> listPorts_;
    std::string settingsPath_;
    mutable std::mutex mutex_;
    PortSelection selection_;
};

} // namespace oktu
