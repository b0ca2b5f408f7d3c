// The window's palette: light and whole, whatever the desktop's theme, so that the labels' and
// the log's fixed colours always stand on the background they were chosen for.
#pragma once

#include <QPalette>

namespace oktu {

// Every colour role of every state (active, inactive, disabled) set, so that nothing of a dark
// or high-contrast desktop palette shows through: text, fields, buttons, lists, the log and the
// strip's row all read dark on light, as the specified colours need.
QPalette WindowPalette();

} // namespace oktu
