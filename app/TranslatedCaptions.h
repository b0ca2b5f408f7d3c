// The captions of a window's controls shown in the user's language once the window is made.
#pragma once

class QWidget;

namespace oktu {

// Every caption, title, tooltip, header and item text under root (root included) translated;
// a label that was sized to its text is sized again to the translation. Texts without a
// translation stay as they are.
void TranslateCaptions(QWidget* root);

} // namespace oktu
