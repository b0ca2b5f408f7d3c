// The "Assemble…" dialog: a sound file for each of the 21 tracks, chosen, dropped or read from a
// set file, heard one by one, levelled and trimmed, and assembled into one sound with its ends.
#pragma once

#include "Translatable.h"

#include "Assemble.h"
#include "Playback.h"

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
inline constexpr char kChoosePiece[] = QT_TRANSLATE_NOOP("oktu", "Choose…");
inline constexpr char kPlayPiece[] = QT_TRANSLATE_NOOP("oktu", "Play");
inline constexpr char kStopPiece[] = QT_TRANSLATE_NOOP("oktu", "Stop");
inline constexpr char kClearPiece[] = QT_TRANSLATE_NOOP("oktu", "Clear");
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
inline constexpr char kPieceFilter[] =
    "Sound files|*.wav *.flac *.ogg *.oga *.opus *.mp3 *.aif *.aiff *.aifc";
inline constexpr char kSetFilter[] = "Set files|*.txt";
inline constexpr char kSetExtension[] = "txt";
inline constexpr char kSetRead[] = QT_TRANSLATE_NOOP("oktu", "Set file read: %1");
inline constexpr char kSetWritten[] = QT_TRANSLATE_NOOP("oktu", "Set file written: %1");
inline constexpr char kSetNotWritten[] =
    QT_TRANSLATE_NOOP("oktu", "The set file could not be written: %1");
inline constexpr char kNothingToSave[] =
    QT_TRANSLATE_NOOP("oktu", "The set names no file yet: there is nothing to save");
inline constexpr char kCannotPlayPiece[] = QT_TRANSLATE_NOOP("oktu", "%1 cannot be played: %2");
inline constexpr char kAssembling[] = QT_TRANSLATE_NOOP("oktu", "Assembling…");
} // namespace text

// The dialog's controls, for those who look at them or use them as a user would.
struct AssembleControls {
    QTableWidget* Table = nullptr;
    QDoubleSpinBox* Peak = nullptr;
    QCheckBox* Trim = nullptr;
    QDoubleSpinBox* TrimMs = nullptr;
    QPushButton* LoadSetButton = nullptr;
    QPushButton* SaveSetButton = nullptr;
    QPushButton* AssembleButton = nullptr;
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

    // The file of a row (slot 0 to 20), as an absolute path; empty for none.
    QString File(std::size_t slot) const;
    // Gives a row its file (empty: none); a set read from a file forgets that row's line.
    void SetFile(std::size_t slot, const QString& path);
    // The set file the rows came from or were written to; empty for none.
    const QString& SetPath() const { return setPath_; }
    // The row shown as the one to blame; nullopt when none is.
    std::optional<std::size_t> BlamedRow() const { return blamed_; }

    // The row's "Choose…": a sound file through the prompter.
    void ChooseFile(std::size_t slot);
    // Files dropped onto a row: the first to that row, the others to the rows after it.
    void DropFiles(std::size_t slot, const QStringList& paths);
    // The row's play button: its file heard once, converted as it is assembled; again stops.
    void TogglePlay(std::size_t slot);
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
    void ShowRow(std::size_t slot);
    void Blame(std::optional<std::size_t> slot, const QString& reason);
    void StopPlaying();
    sound::SoundSet RowsAsSet() const;

    Prompter& boxes_;
    TrackPlayer player_;
    std::array<QString, sound::kSlotCount> files_;
    std::array<int, sound::kSlotCount> lines_{}; // their lines in the set file read, 0 for none
    std::array<QToolButton*, sound::kSlotCount> playButtons_{};
    QString setPath_;
    std::optional<std::size_t> blamed_;
    std::optional<std::size_t> playing_;
    std::vector<std::uint8_t> heard_; // the sound the player plays, kept while it plays
    std::optional<sound::AssembledSound> result_;
};

} // namespace oktu
