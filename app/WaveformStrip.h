// The strip under the window's controls: the waveform with its scroll bar, the zoom and label
// buttons, and the player; it keeps the markers and the track-end fields in step.
#pragma once

#include "Translatable.h"

#include "Playback.h"
#include "WaveformView.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

class QLabel;
class QScrollBar;
class QSpinBox;
class QToolButton;

namespace oktu {

namespace text {
inline constexpr char kImportLabels[] = QT_TRANSLATE_NOOP("oktu", "Import labels…");
inline constexpr char kExportLabels[] = QT_TRANSLATE_NOOP("oktu", "Export labels…");
inline constexpr char kFit[] = QT_TRANSLATE_NOOP("oktu", "Fit");
inline constexpr char kZoomIn[] = QT_TRANSLATE_NOOP("oktu", "+");
inline constexpr char kZoomOut[] = QT_TRANSLATE_NOOP("oktu", "−");
inline constexpr char kFitHint[] = QT_TRANSLATE_NOOP("oktu", "Show the whole sound (0)");
inline constexpr char kZoomInHint[] = QT_TRANSLATE_NOOP("oktu", "Zoom in (+, Ctrl+wheel)");
inline constexpr char kZoomOutHint[] = QT_TRANSLATE_NOOP("oktu", "Zoom out (-, Ctrl+wheel)");
inline constexpr char kViewSpan[] = QT_TRANSLATE_NOOP("oktu", "%1 to %2 s");
inline constexpr char kPlayingOnce[] = QT_TRANSLATE_NOOP("oktu", "Playing %1");
inline constexpr char kPlayingLoop[] =
    QT_TRANSLATE_NOOP("oktu", "Playing %1 in a loop: Space or Esc stops");
inline constexpr char kStripHint[] = QT_TRANSLATE_NOOP(
    "oktu", "Click a track to hear it; drag a marker (Shift: to a rising zero crossing)");
inline constexpr char kSmoothLoops[] = QT_TRANSLATE_NOOP("oktu", "Smooth loops");
inline constexpr char kLoopRangeHint[] =
    QT_TRANSLATE_NOOP("oktu", "How far each track end may move to loop more smoothly");
inline constexpr char kLoopRangeSuffix[] = " ms";
} // namespace text

// The reach of "Smooth loops" in milliseconds: what the range box offers, and its start value.
inline constexpr int kLoopRangeDefaultMs = 20;
inline constexpr int kLoopRangeMaxMs = 50; // as oktu-cli takes it

// The strip's controls, under the object names the tests and the guide know.
struct StripControls {
    WaveformView* View = nullptr;
    QScrollBar* ScrollBar = nullptr;
    QToolButton* ImportLabels = nullptr;
    QToolButton* ExportLabels = nullptr;
    QToolButton* FitButton = nullptr;
    QToolButton* ZoomInButton = nullptr;
    QToolButton* ZoomOutButton = nullptr;
    QToolButton* SmoothLoops = nullptr; // the running tracks' ends moved to their smoothest loops
    QSpinBox* LoopRange = nullptr;      // how far, in milliseconds
    QLabel* Info = nullptr;
};

class WaveformStrip : public QWidget, private StripControls {
    Q_OBJECT
  public:
    // The height under the window's control block at its first size; the strip grows with the
    // window and shrinks down to its smallest height.
    static constexpr int kHeight = 214;
    static constexpr int kMinimumHeight = 130;

    // output null: the default output through Qt Multimedia, owned by the strip.
    WaveformStrip(AudioOutput* output, ResampleFactory resample, QWidget* parent);

    // The controls, for those who look at them or use them as a user would.
    const StripControls& Controls() const { return *this; }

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
    // Field 1 to 21 holds text: its marker stands at that time, or is gone for a text that is
    // not a time.
    void ShowFieldText(int field, const QString& text);

  signals:
    void importLabelsClicked();
    void exportLabelsClicked();
    void smoothLoopsClicked();
    // A dragged marker (or one moved by a key) gives its field the text of its new time.
    void markerPlaced(int field, const QString& text);
    void markerDragFinished(int field);
    void logLine(const QString& line);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    // The button row, the waveform and its scroll bar across the strip's width; the waveform
    // takes the height.
    void LayOut();
    void SyncScrollBar();
    void ShowInfo();

    std::unique_ptr<AudioOutput> ownOutput_; // before the player, which stops it when it goes
    AudioOutput& output_;
    int rowEnd_ = 0; // where the left part of the button row ends
    TrackPlayer player_;
    int playing_ = 0;
    bool syncing_ = false;
};

} // namespace oktu
