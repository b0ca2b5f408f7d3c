// The waveform canvas: the sound's envelope, the time axis, the 21 track-end markers and the
// tracks they bound; zoom, scroll, marker drags and track clicks.
#pragma once

#include "Translatable.h"

#include "LoopSeams.h"
#include "Waveform.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace oktu {

namespace text {
inline constexpr char kNoSoundShown[] =
    QT_TRANSLATE_NOOP("oktu", "The sound appears here once it is imported or an image is opened.");
inline constexpr char kSecondsUnit[] = " s";
// The tooltip of a running track's seam mark: its track, grade and measure.
inline constexpr char kSeamTip[] =
    QT_TRANSLATE_NOOP("oktu", "Loop seam of track %1: %2 (measure %3)");
} // namespace text

class WaveformView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMarkerCount = kTrackEndCount; // the track ends, Edit1 to Edit21
    static constexpr int kTrackCount = 20; // tracks 1 to 18, the gun shoot, the breech back
    static constexpr double kMinSamplesPerPixel = 1.0 / 32; // deepest zoom: 32 pixels a sample
    static constexpr int kNameBand = 14;                    // track names above the waveform
    static constexpr int kAxisBand = 18;                    // time axis below it
    static constexpr int kMarkerGrip = 5;                   // pixels either side of a marker
    static constexpr int kSnapSamples = 31;                 // 2 ms
    static constexpr double kPageSeconds = 0.010;           // Page Up / Page Down move a marker

    explicit WaveformView(QWidget* parent = nullptr);

    // The samples shown (they must outlive the view or be replaced); the view fits them.
    void SetSound(std::span<const std::uint8_t> samples);
    std::span<const std::uint8_t> Sound() const { return pyramid_.samples(); }

    // Marker of field 1 to 21 at a sample boundary (the track ends before that sample).
    void SetMarker(int field, std::optional<std::int64_t> sample);
    std::optional<std::int64_t> Marker(int field) const;

    // ---- The view ----
    double FirstSample() const { return first_; }
    double SamplesPerPixel() const { return spp_; }
    double FitSamplesPerPixel() const;
    double SampleAt(double x) const { return first_ + x * spp_; }
    double XOf(double sample) const { return (sample - first_) / spp_; }
    void SetView(double first, double samplesPerPixel); // kept within the sound and zoom limits
    void Fit();
    // factor > 1 zooms in; the sample under x stays under x.
    void ZoomAt(double factor, double x);
    void ZoomIn(); // around the pointer when it is over the view, else around the middle
    void ZoomOut();
    void ScrollBy(double pixels);

    // ---- Tracks (1 to 18, 19 the gun shoot, 20 the breech back) ----
    struct Span {
        std::int64_t begin;
        std::int64_t end;
    };
    std::optional<Span> TrackSpan(int track) const;
    int TrackAt(double sample) const; // 0 when none
    static bool TrackLoops(int track) { return track >= 2 && track <= 17; }
    int SelectedTrack() const { return selected_; }
    // The track that the marker of field 1 to 21 ends (19 begins the gun shoot).
    static int TrackEndedBy(int field) { return field <= 18 ? field : field <= 20 ? 19 : 20; }
    void SelectTrack(int track);
    void SetPlayCursor(double sample); // negative hides it
    double PlayCursor() const { return cursor_; }
    // The track that sounds while the module's model plays (1 to 20), marked apart from the
    // selection; 0: none.
    void SetPlayingTrack(int track);
    int PlayingTrack() const { return playing_; }

    // The marker the arrow keys move: the last one pressed on; 0 when none.
    int SelectedMarker() const { return selectedMarker_; }
    void SelectMarker(int field);
    // Moves the marker of field to the sample boundary, within its drag bounds, as a drag
    // would: its field gets the time as text, and the edit ends. False when it stays.
    bool MoveMarkerTo(int field, std::int64_t boundary);
    // The next rising zero crossing after (step 1) or before (step -1) the boundary, within
    // bounds.
    std::optional<std::int64_t> NextRisingZero(std::int64_t boundary, int step, Span bounds) const;

    // ---- Loop seams of the running tracks (2 to 17) ----
    // The seam measure of the track as it stands; nullopt when it cannot be measured.
    std::optional<double> SeamOf(int track) const;
    // Where the track's seam mark is drawn, by its end marker; empty when none is shown.
    QRect SeamMarkRect(int track) const;
    // The running track whose loop the marker under x bounds (the one it ends, or for the
    // cranking's end the first running track); 0 when no such marker is there.
    int LoopTrackAt(double x) const;

    // Where a drag of `field` may put it: between its neighbours, within the sound.
    Span DragBounds(int field) const;
    // The nearest rising zero crossing (a sample below 128 followed by one at or above) within
    // 2 ms of boundary, inside bounds.
    std::optional<std::int64_t> SnapToRisingZero(std::int64_t boundary, Span bounds) const;

  signals:
    void viewChanged();
    // The text a dragged marker gives its field.
    void markerDragged(int field, const QString& text);
    void markerDragFinished(int field);
    void trackClicked(int track);
    void playToggleRequested();
    void stopRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QRect WaveArea() const;
    double Length() const { return static_cast<double>(pyramid_.size()); }
    std::vector<int> MarkersNear(double x) const;
    void DragTo(double x, bool snap);
    bool PlaceMarker(int field, Span accepted, double preferred);
    bool MoveSelectedMarker(QKeyEvent* event);
    void EndDrag();
    void PaintTracks(QPainter& p) const;
    void PaintPlayingTrack(QPainter& p) const;
    void PaintWave(QPainter& p) const;
    void PaintAxis(QPainter& p) const;
    void PaintMarkers(QPainter& p) const;
    // Measures again the seams of the running tracks first to last (only those a change touched).
    void UpdateSeams(int first, int last);
    void PaintSeamMarks(QPainter& p) const;
    bool ShowSeamTip(const QPoint& at, const QPoint& global);

    WaveformPyramid pyramid_;
    std::array<std::optional<std::int64_t>, kMarkerCount> markers_{};
    double first_ = 0;
    double spp_ = 1;
    int selected_ = 0;
    int selectedMarker_ = 0;
    double cursor_ = -1;
    int playing_ = 0;
    // A press on markers: the candidates until the first move picks one, then the dragged one.
    std::vector<int> pressCandidates_;
    int dragField_ = 0;
    Span dragBounds_{0, 0};
    std::optional<QPointF> pressAt_;
    double wheelZoom_ = 0;                          // fractions of a wheel notch not yet used
    std::array<std::optional<double>, 16> seams_{}; // running tracks 2 to 17
};

// The colour of a track (1 to 20) by its kind, and of the marker that ends field n.
QColor TrackColour(int track);
QColor MarkerColour(int field);
// The colour of a seam mark by its grade.
QColor SeamColour(sound::SeamGrade grade);

} // namespace oktu
