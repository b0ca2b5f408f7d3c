// The window's fixed control block: every control with its place, size, caption, picture,
// palette and keyboard order, under the object names the user and the tests know.
#pragma once

#include <QColor>

#include <array>
#include <cstddef>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QWidget;

namespace oktu {

class WaveformStrip;

// The progress box's colours and the window's looks.
namespace looks {
inline const QColor kRest(180, 180, 180); // active window border
inline const QColor kFailure(255, 0, 0);
inline const QColor kSuccess(11, 255, 41);
inline const QColor kWindow(244, 247, 252);        // inactive window border
inline const QColor kLogBackground(255, 255, 255); // active caption text
inline const QColor kLogText(29, 82, 22);
inline const QColor kCranking(0, 128, 0);
// The desktop's blues of selected items and of a highlighted menu item, deep enough to read as
// label text on the window's light ground (at least 4.5 : 1).
inline const QColor kSelected(0, 90, 170);
inline const QColor kMenuHighlight(20, 104, 200);
inline const QColor kStop(128, 0, 0);
} // namespace looks

// The size of the control block; the waveform strip lies under it.
inline constexpr int kControlsWidth = 825;
inline constexpr int kControlsHeight = 546;
// The status log's width and its heading's within the block; a wider window widens both.
inline constexpr int kLogWidth = 281;
inline constexpr int kLogHeadingWidth = 265;

class WindowControls {
  public:
    // Gives form its font, palette and icon, and makes every control on area (the form or a
    // widget inside it) at its place; the lists' entries come from the port picker.
    void BuildControls(QWidget* form, QWidget* area);

    // Their form names are also their object names.
    QFrame* Panel1 = nullptr;
    QToolButton* OpenWave = nullptr;
    QToolButton* BuildFile = nullptr;
    QToolButton* OpenBin = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QLabel* Image1 = nullptr;
    QToolButton* ClearButton = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* LabelTest = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label35 = nullptr;
    QToolButton* ProgramFlash = nullptr;
    QToolButton* ReadFlash = nullptr;
    QToolButton* VerifyFlashClick = nullptr;
    QGroupBox* GroupBoxProgress = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* LabelRate = nullptr; // beside the progress caption: a transfer's rate and time left
    QLabel* Label30 = nullptr;
    QListWidget* cmbPort = nullptr;
    QToolButton* AbortButton = nullptr;
    QLabel* Label37 = nullptr;
    QListWidget* lstBaudRate = nullptr;
    QLabel* Panel3 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label29 = nullptr;
    // Edit1 to Edit24, by their number.
    QLineEdit* Edit(int n) const { return edits_[static_cast<std::size_t>(n - 1)]; }
    const std::array<QLineEdit*, 24>& Edits() const { return edits_; }

    // Made by the window around and under the block: the scrolled area that holds it all, the
    // area inside it, the waveform strip under the block and the strip's "Assemble…" button.
    QScrollArea* Scroller = nullptr;
    QWidget* ControlArea = nullptr;
    WaveformStrip* Strip = nullptr;
    QToolButton* AssembleButton = nullptr;

  private:
    std::array<QLineEdit*, 24> edits_{};
};

} // namespace oktu
