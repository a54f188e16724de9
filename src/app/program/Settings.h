#pragma once

#include <QSettings>
#include <memory>

// What Tessaron keeps between runs besides its two workbooks: the recent
// files and the main window's size and place, in the user's configuration
// folder ($XDG_CONFIG_HOME/Tessaron/Tessaron.conf, ~/.config when unset).
namespace Settings {

std::unique_ptr<QSettings> open();

} // namespace Settings
