// The "Assemble…" dialog: a sound file for each of the 21 tracks and ranges of running tracks
// made from one recording, chosen, dropped or read from a set file, heard one by one, levelled
// and trimmed, and assembled into one sound with its ends.
#pragma once

#include "Translatable.h"

#include "Assemble.h"
#include "Playback.h"
#include "RangeRowsBox.h"
#include "RowPreview.h"
#include "SetFileCommands.h"
#include "SetRows.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace oktu {

class Prompter;

namespace text {
inline constexpr char kAssemble[] = QT_TRANSLATE_NOOP("oktu", "Assemble…");
inline constexpr char kAssembleTitle[] =
    QT_TRANSLATE_NOOP("oktu", "Assemble a sound from one file per track");
inline constexpr char kTrackColumn[] = QT_TRANSLATE_NOOP("oktu", "Track");
inline constexpr char kFileColumn[] = QT_TRANSLATE_NOOP("oktu", "File");
inline constexpr char kPeakLabel[] = QT_TRANSLATE_NOOP("oktu", "Peak (dBFS):");
inline constexpr char kTrimLabel[] =
    QT_TRANSLATE_NOOP("oktu", "Trim each running track to its smoothest loop within (ms):");
inline constexpr char kLoadSet[] = QT_TRANSLATE_NOOP("oktu", "Load set…");
inline constexpr char kSaveSet[] = QT_TRANSLATE_NOOP("oktu", "Save set…");
inline constexpr char kAssembleButton[] = QT_TRANSLATE_NOOP("oktu", "Assemble");
inline constexpr char kCloseAssemble[] = QT_TRANSLATE_NOOP("oktu", "Close");
inline constexpr char kAssembleDropHint[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Drop sound files onto the rows, or choose each; the gun track is one file (the gun track) "
    "or two (the gun shoot and the breech back).");
inline constexpr char kAssembleKeysHint[] = QT_TRANSLATE_NOOP(
    "oktu", "In the table: Enter chooses a row's file, Space plays it, Delete clears it.");
// A track that a range row makes: its recording, its speed and the range.
inline constexpr char kMadeByRange[] = QT_TRANSLATE_NOOP("oktu", "%1 at speed %2 (%3)");
inline constexpr char kPieceFilter[] =
    "Sound files|*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc";
inline constexpr char kCannotPlayPiece[] = QT_TRANSLATE_NOOP("oktu", "%1 cannot be played: %2");
inline constexpr char kAssembling[] = QT_TRANSLATE_NOOP("oktu", "Assembling…");
} // namespace text

// The dialog's controls, for those who look at them or use them as a user would.
struct AssembleControls {
    QTableWidget* Table = nullptr;
    RangeRowsBox* Ranges = nullptr;
    QDoubleSpinBox* Peak = nullptr;
    QCheckBox* Trim = nullptr;
    QDoubleSpinBox* TrimMs = nullptr;
    QPushButton* LoadSetButton = nullptr;
    QPushButton* SaveSetButton = nullptr;
    QPushButton* AssembleButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QLabel* Status = nullptr; // the last refusal or what was done
};

class AssembleDialog : public QDialog, private AssembleControls {
    Q_OBJECT
  public:
    // output: where a row's file is heard; resample for outputs that do not take the module's
    // rate.
    AssembleDialog(Prompter& boxes, AudioOutput& output, ResampleFactory resample, QWidget* parent);
    ~AssembleDialog() override;

    const AssembleControls& Controls() const { return *this; }
    const SetRows& Rows() const { return rows_; }

    // The file of a track row (slot 0 to 20), as an absolute path; empty for none.
    QString File(std::size_t slot) const { return rows_.File(slot); }
    // Gives a track row its file (empty: none); it no longer stands for a line of a set file.
    void SetFile(std::size_t slot, const QString& path);
    // The range rows: their tracks, speeds and length, their recording; a new one.
    void SetRange(std::size_t row, const sound::SpeedRange& range);
    void SetRangeFile(std::size_t row, const QString& path);
    std::size_t AddRange();
    // Empties a range row, and takes it away when there are others.
    void ClearRange(std::size_t row);
    // The set file the rows came from or were written to; empty for none.
    const QString& SetPath() const { return rows_.SetPath(); }
    // The row shown as the one to blame; nullopt when none is. BlamedRow: a track row's slot.
    std::optional<SetRow> Blamed() const { return blamed_; }
    std::optional<std::size_t> BlamedRow() const;

    // A row's "Choose…": a sound file through the prompter, starting where the set lives.
    void ChooseFile(std::size_t slot);
    void ChooseRangeFile(std::size_t row);
    // Files dropped onto a track row: the first to that row, the others to the rows after it
    // that a range does not make.
    void DropFiles(std::size_t slot, const QStringList& paths);
    // A track row's play button: its file heard once, converted as it is assembled, or the track
    // its range makes, looped; again stops.
    void TogglePlay(std::size_t slot);
    // A range row's play button: its tracks one after the other; again stops.
    void ToggleRangePlay(std::size_t row);
    void LoadSet();
    void SaveSet();
    // Assembles the rows; on success the dialog closes with the sound kept for Result.
    void AssembleRows();

    // The last assembly that succeeded, and the set file (or folder) that names it.
    const std::optional<sound::AssembledSound>& Result() const { return result_; }
    QString ResultName() const;
    // The assembly's report, one line each.
    std::vector<QString> ReportLines() const;

  signals:
    void assembled();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void BuildTable();
    void BuildRanges();
    void ShowRow(std::size_t slot);
    void ShowRows();
    // The keyboard's order: the table, the range rows, the options, the buttons.
    void ChainFocus();
    void Blame(std::optional<SetRow> row, const QString& reason);
    void Refuse(const RowRefusal& refusal);
    void Play(SetRow row, const QString& name, RowSound heard);
    void StopPlaying();
    bool TableKey(int key);

    Prompter& boxes_;
    TrackPlayer player_;
    SetRows rows_;
    std::array<QToolButton*, sound::kSlotCount> chooseButtons_{};
    std::array<QToolButton*, sound::kSlotCount> playButtons_{};
    std::array<QToolButton*, sound::kSlotCount> clearButtons_{};
    std::size_t rangeRowsShown_ = 0;
    std::optional<SetRow> blamed_;
    std::optional<SetRow> playing_;
    std::vector<std::uint8_t> heard_; // the sound the player plays, kept while it plays
    std::optional<sound::AssembledSound> result_;
};

} // namespace oktu
