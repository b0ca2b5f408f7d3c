// The strip under the window's controls: the waveform with its scroll bar, the zoom and label
// buttons, and the player; it keeps the markers and the track-end fields in step.
#pragma once

#include "Playback.h"
#include "WaveformView.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QLabel;
class QLineEdit;
class QScrollBar;
class QToolButton;

namespace oktu {

namespace text {
inline constexpr char kImportLabels[] = "Import labels…";
inline constexpr char kExportLabels[] = "Export labels…";
inline constexpr char kFit[] = "Fit";
inline constexpr char kZoomIn[] = "+";
inline constexpr char kZoomOut[] = "−";
inline constexpr char kFitHint[] = "Show the whole sound (0)";
inline constexpr char kZoomInHint[] = "Zoom in (+, Ctrl+wheel)";
inline constexpr char kZoomOutHint[] = "Zoom out (-, Ctrl+wheel)";
inline constexpr char kViewSpan[] = "%1 to %2 s";
inline constexpr char kPlayingOnce[] = "Playing %1";
inline constexpr char kPlayingLoop[] = "Playing %1 in a loop: Space or Esc stops";
// Label files
inline constexpr char kLabelFilter[] = "Label files|*.txt";
inline constexpr char kLabelExtension[] = "txt";
inline constexpr char kLabelsRead[] = "Track ends read from the label file ";
inline constexpr char kLabelsWritten[] = "Label file written: ";
inline constexpr char kLabelsNotWritten[] = "The label file could not be written: ";
inline constexpr char kStripHint[] =
    "Click a track to hear it; drag a marker (Shift: to a rising zero crossing)";
} // namespace text

class WaveformStrip : public QWidget {
    Q_OBJECT
  public:
    // The height under the window's control block at its first size; the strip grows with the
    // window and shrinks down to its smallest height.
    static constexpr int kHeight = 214;
    static constexpr int kMinimumHeight = 130;

    // output null: the default output through Qt Multimedia, owned by the strip.
    WaveformStrip(const std::array<QLineEdit*, kTrackEndCount>& trackFields, AudioOutput* output,
                  ResampleFactory resample, QWidget* parent);

    WaveformView* View;
    QScrollBar* ScrollBar;
    QToolButton* ImportLabels;
    QToolButton* ExportLabels;
    QToolButton* FitButton;
    QToolButton* ZoomInButton;
    QToolButton* ZoomOutButton;
    QLabel* Info;

    // The sound shown and played; it must stay in place until the next call.
    void SetSound(std::span<const std::uint8_t> samples);
    TrackPlayer& Player() { return player_; }
    // The output the strip plays through, for others that play while the strip does not.
    AudioOutput& Output() { return output_; }
    // A button of the window's own, put in the row after the label buttons.
    void AddRowButton(QToolButton* button, int width);
    // Selects a track and plays it: once, or looped for the running tracks; loop: looped or
    // once whatever the track.
    void PlayTrack(int track, std::optional<bool> loop = std::nullopt);
    void TogglePlay();
    // Stops what plays, else plays the track that field 1 to 21 ends (0: the selected track).
    void TogglePlayOf(int field, std::optional<bool> loop = std::nullopt);
    void StopPlaying();
    // How a dragged marker's time reaches its field (default: the field's text is set).
    void SetPlaceText(std::function<void(int field, const QString& text)> place) {
        placeText_ = std::move(place);
    }

  signals:
    void importLabelsClicked();
    void exportLabelsClicked();
    void markerDragFinished(int field);
    void logLine(const QString& line);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The button row, the waveform and its scroll bar across the strip's width; the waveform
    // takes the height.
    void LayOut();
    void FieldChanged(int field);
    void SyncScrollBar();
    void ShowInfo();

    std::array<QLineEdit*, kTrackEndCount> fields_;
    std::function<void(int, const QString&)> placeText_;
    std::unique_ptr<AudioOutput> ownOutput_; // before the player, which stops it when it goes
    AudioOutput& output_;
    int rowEnd_ = 0; // where the left part of the button row ends
    TrackPlayer player_;
    int playing_ = 0;
    bool syncing_ = false;
};

} // namespace oktu
