// The Assemble dialog's range rows: running tracks made from one recording, a row each with its
// tracks, its recording (chosen or dropped), its speeds and length, and its buttons; every part
// in reach of the keyboard.
#pragma once

#include "Translatable.h"

#include "SetRows.h"

#include <QGroupBox>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class QDoubleSpinBox;
class QLineEdit;
class QMimeData;
class QPushButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace oktu {

namespace text {
// The buttons of every row, a track's or a range's.
inline constexpr char kChoosePiece[] = QT_TRANSLATE_NOOP("oktu", "Choose…");
inline constexpr char kPlayPiece[] = QT_TRANSLATE_NOOP("oktu", "Play");
inline constexpr char kStopPiece[] = QT_TRANSLATE_NOOP("oktu", "Stop");
inline constexpr char kClearPiece[] = QT_TRANSLATE_NOOP("oktu", "Clear");
inline constexpr char kRangesTitle[] =
    QT_TRANSLATE_NOOP("oktu", "Running tracks from one recording");
inline constexpr char kRangesHint[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Tracks A to B play one recording of the engine running steadily at speeds rising in equal "
    "steps, each cut at whole periods of the engine.");
inline constexpr char kRangeTracksColumn[] = QT_TRANSLATE_NOOP("oktu", "Tracks");
inline constexpr char kRangeFileColumn[] = QT_TRANSLATE_NOOP("oktu", "Recording");
inline constexpr char kRangeSpeedsColumn[] = QT_TRANSLATE_NOOP("oktu", "Speeds");
inline constexpr char kRangeLengthColumn[] = QT_TRANSLATE_NOOP("oktu", "Length");
inline constexpr char kRangeTo[] = QT_TRANSLATE_NOOP("oktu", "to");
inline constexpr char kRangeSeconds[] = QT_TRANSLATE_NOOP("oktu", " s");
inline constexpr char kAddRange[] = QT_TRANSLATE_NOOP("oktu", "Add range");
inline constexpr char kRangeFirstTip[] =
    QT_TRANSLATE_NOOP("oktu", "The range's first running track");
inline constexpr char kRangeLastTip[] = QT_TRANSLATE_NOOP("oktu", "The range's last running track");
inline constexpr char kRangeFromTip[] = QT_TRANSLATE_NOOP(
    "oktu", "The speed of the first track: 1 plays the recording as it is, 2 an octave higher");
inline constexpr char kRangeToTip[] = QT_TRANSLATE_NOOP("oktu", "The speed of the last track");
inline constexpr char kRangeLengthTip[] = QT_TRANSLATE_NOOP(
    "oktu", "About how long each track lasts: the whole number of the engine's periods nearest it");
inline constexpr char kRangePlayTip[] =
    QT_TRANSLATE_NOOP("oktu", "Hear the range's tracks one after the other");
} // namespace text

// The local files a drag carries; none for anything else.
QStringList DroppedFiles(const QMimeData* data);

// One range row's controls.
struct RangeRowControls {
    QSpinBox* First = nullptr; // tracks, as numbered on the window (2 to 17)
    QSpinBox* Last = nullptr;
    QLineEdit* File = nullptr; // read-only; takes a dropped file
    QToolButton* Choose = nullptr;
    QDoubleSpinBox* From = nullptr;
    QDoubleSpinBox* To = nullptr;
    QDoubleSpinBox* Seconds = nullptr;
    QToolButton* Play = nullptr;
    QToolButton* Clear = nullptr;
};

class RangeRowsBox : public QGroupBox {
    Q_OBJECT
  public:
    explicit RangeRowsBox(QWidget* parent);

    // Shows the rows; when their number stays, the controls stay (with the focus in them).
    void Show(const std::vector<RangeRow>& rows);
    // The row whose tracks are playing, its button reading "Stop"; nullopt for none.
    void ShowPlaying(std::optional<std::size_t> row);
    // The row shown as the one to blame; nullopt for none.
    void ShowBlamed(std::optional<std::size_t> row);

    const std::vector<RangeRowControls>& Rows() const { return rows_; }
    QPushButton* AddButton() const { return add_; }

  signals:
    // A row's tracks, speeds or length edited: the row's range with that one value changed.
    void rangeEdited(std::size_t row, const sound::SpeedRange& range);
    void chooseClicked(std::size_t row);
    void playClicked(std::size_t row);
    void clearClicked(std::size_t row);
    void filesDropped(std::size_t row, const QStringList& paths);
    void addClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Build(std::size_t count);
    void Fill(std::size_t row);
    // The row's range with one value taken from its control.
    void Edited(std::size_t row, const std::function<void(sound::SpeedRange&)>& change);

    QWidget* grid_ = nullptr; // the rows' controls, made again when their number changes
    QPushButton* add_ = nullptr;
    std::vector<RangeRowControls> rows_;
    std::vector<RangeRow> shown_;
    std::optional<std::size_t> playing_;
    std::optional<std::size_t> blamed_;
};

} // namespace oktu
