// The window's light palette, every role of every state.
#include "WindowPalette.h"

#include "WindowControls.h"

namespace oktu {

namespace {

struct RoleColour {
    QPalette::ColorRole role;
    QColor colour;
};

// The desktop colours the window's look was made with: dark text on light ground, buttons in
// the light grey of a classic desktop, the selection in the window's own blue.
const RoleColour kNormal[] = {
    {QPalette::Window, looks::kWindow},
    {QPalette::WindowText, QColor(0, 0, 0)},
    {QPalette::Base, QColor(255, 255, 255)},
    {QPalette::AlternateBase, QColor(238, 241, 246)},
    {QPalette::Text, QColor(0, 0, 0)},
    {QPalette::PlaceholderText, QColor(110, 110, 110)},
    {QPalette::Button, QColor(240, 240, 240)},
    {QPalette::ButtonText, QColor(0, 0, 0)},
    {QPalette::BrightText, QColor(255, 255, 255)},
    {QPalette::Light, QColor(255, 255, 255)},
    {QPalette::Midlight, QColor(227, 227, 227)},
    {QPalette::Mid, QColor(160, 160, 160)},
    {QPalette::Dark, QColor(105, 105, 105)},
    {QPalette::Shadow, QColor(64, 64, 64)},
    {QPalette::Highlight, looks::kSelected},
    {QPalette::HighlightedText, QColor(255, 255, 255)},
    {QPalette::Link, QColor(0, 0, 255)},
    {QPalette::LinkVisited, QColor(128, 0, 128)},
    {QPalette::ToolTipBase, QColor(255, 255, 220)},
    {QPalette::ToolTipText, QColor(0, 0, 0)},
};

// What a disabled control shows instead: its text faint but still readable on its ground.
const RoleColour kDisabled[] = {
    {QPalette::WindowText, QColor(110, 110, 110)}, {QPalette::Text, QColor(110, 110, 110)},
    {QPalette::ButtonText, QColor(110, 110, 110)}, {QPalette::Base, QColor(240, 240, 240)},
    {QPalette::Highlight, QColor(145, 145, 145)},
};

} // namespace

QPalette WindowPalette() {
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (const RoleColour& c : kNormal) {
            palette.setColor(group, c.role, c.colour);
        }
    }
    for (const RoleColour& c : kDisabled) {
        palette.setColor(QPalette::Disabled, c.role, c.colour);
    }
    return palette;
}

} // namespace oktu
