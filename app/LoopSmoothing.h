// "Smooth loops" in the window: the running tracks' ends moved to where their loops are
// smoothest, as one undoable edit of the fields, with a log line for every track it moved.
#pragma once

#include "Translatable.h"

#include "TrackSettings.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace oktu {

class StatusLog;
class TrackFields;
class WaveformView;

namespace text {
inline constexpr char kSmoothThisLoop[] = QT_TRANSLATE_NOOP("oktu", "Smooth this loop");
// A moved track: its number, its start and end before and after (field texts), its seam's
// grade and measure before and after.
inline constexpr char kSeamMoved[] = QT_TRANSLATE_NOOP(
    "oktu", "Track %1: from %2 s to %3 s, now from %4 s to %5 s, seam %6 (%7) to %8 (%9)");
inline constexpr char kSeamsAtBest[] = QT_TRANSLATE_NOOP(
    "oktu", "Smooth loops: no end moved, the seams are at their best within %1 ms");
inline constexpr char kNoSeamMeasured[] =
    QT_TRANSLATE_NOOP("oktu", "Smooth loops: no running track could be measured");
inline constexpr char kNoSoundForSeams[] =
    QT_TRANSLATE_NOOP("oktu", "Smooth loops: there is no sound to measure the seams of");
// A field whose text is not a time: the track beside it is left as it is.
inline constexpr char kSeamFieldProblem[] = QT_TRANSLATE_NOOP("oktu", "track %1: %2 (Edit%3)");
// An assembled sound: its joins stay out of the loops, and what that leaves as it is.
inline constexpr char kSeamJoinsKept[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Smooth loops: the sound is assembled from %1 pieces: no end leaves a join where that would "
    "take the join inside a loop");
inline constexpr char kSeamKeptOnJoin[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Track %1: kept on the joins of its piece, seam %2 (%3): its piece does not loop cleanly on "
    "itself, and an end moved off a join would take the join's click into the next loop");
inline constexpr char kSeamRetrimHint[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Smooth loops: Assemble… with the trim on cuts each running track's piece where it loops "
    "cleanly");
// What the proposed loop still holds inside it.
inline constexpr char kSeamJoinInside[] = QT_TRANSLATE_NOOP(
    "oktu",
    "Track %1: the join of two pieces at %2 s lies inside its loop and is heard at every repeat");
inline constexpr char kSeamClickInside[] = QT_TRANSLATE_NOOP(
    "oktu", "Track %1: the sound clicks by itself inside its loop at %2 s, %3 (%4)");
} // namespace text

// The reach of "Smooth loops" in samples.
std::size_t LoopRangeSamples(int milliseconds);

// What smoothing changes: the texts of the fields it moves, and the log's lines.
struct SmoothPlan {
    std::vector<std::pair<int, QString>> texts; // field number, its new text
    QStringList lines;
};

// The ends proposed for the sound and the fields' texts: all running tracks (onlyTrack 0) or one
// running track's two ends. checked: the moved ends keep to the lengths the build's checks allow.
// joins: where the sound is joined from pieces (an assembled sound's), none for another; no
// join is taken inside a loop, and the lines say which tracks that leaves as they are.
SmoothPlan PlanSmoothLoops(std::span<const std::uint8_t> sound, const FieldTexts& texts,
                           std::size_t range, bool checked, int onlyTrack = 0,
                           std::span<const std::int64_t> joins = {});

class LoopSmoother {
  public:
    // joins: the sound's joins as the image holds them now (ImageDocument::Joins).
    using Joins = std::function<std::vector<std::int64_t>()>;
    LoopSmoother(TrackFields& fields, StatusLog& log, WaveformView& view, Joins joins = {})
        : fields_(fields), log_(log), view_(view), joins_(std::move(joins)) {}

    // Smooths all running tracks (onlyTrack 0) or one, within rangeMs: one undoable step, the
    // fields' reactions as for a marker drag, the log lines after them.
    void Smooth(int rangeMs, int onlyTrack = 0);
    // The waveform's context menu at pos: "Smooth this loop" when a running track's marker is
    // there, then the actions given. The caller owns the menu.
    QMenu* ContextMenu(QPoint pos, const QList<QAction*>& actions,
                       const std::function<void(int track)>& smoothTrack) const;

  private:
    TrackFields& fields_;
    StatusLog& log_;
    WaveformView& view_;
    Joins joins_;
};

} // namespace oktu
