// The seam marks of the running tracks: each track's loop seam measured when its ends or the
// sound change, drawn as a coloured mark by its end marker, with the measure in its tooltip.
#include "WaveformView.h"

#include "Language.h"

#include "LoopSeams.h"

#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace oktu {

namespace {

// Both ends of the loop range are inclusive, and seams_ is indexed by track minus kFirstLoop:
// track 2 has slot 0, track 17 slot 15.
constexpr int kFirstLoop = 2;
constexpr int kLastLoop = 17;
constexpr int kMarkSize = 9;
constexpr int kMarkGap = 3; // between the mark and its marker

} // namespace

QColor SeamColour(sound::SeamGrade grade) {
    switch (grade) {
    case sound::SeamGrade::Good:
        return {0, 160, 60};
    case sound::SeamGrade::Audible:
        return {235, 160, 0};
    case sound::SeamGrade::Bad:
        break;
    }
    // Bad leaves the switch and lands here, so a value outside the enumerators is red too and
    // every path returns a colour.
    return {215, 25, 25};
}

// The TrackLoops test has to come before the index: for track 1 the subtraction gives -1, which as
// a size_t is far beyond the array.
std::optional<double> WaveformView::SeamOf(int track) const {
    if (!TrackLoops(track)) {
        return std::nullopt;
    }
    return seams_[static_cast<std::size_t>(track - kFirstLoop)];
}

// Only the tracks a change touched are measured again: a marker bounds two tracks.
void WaveformView::UpdateSeams(int first, int last) {
    const auto sound = pyramid_.samples();
    // The caller's range is cut to the loop tracks, so 1 to 2 measures only track 2, and a range
    // without loop tracks does nothing.
    for (int k = std::max(first, kFirstLoop); k <= std::min(last, kLastLoop); ++k) {
        auto& seam = seams_[static_cast<std::size_t>(k - kFirstLoop)];
        // Cleared first, so that a track that has lost its span or cannot be measured shows no
        // mark instead of its old measure.
        seam.reset();
        const auto span = TrackSpan(k);
        if (span && !sound::SeamProblem(sound, k, span->begin, span->end)) {
            seam = sound::SeamMeasure(sound, static_cast<std::size_t>(span->begin),
                                      static_cast<std::size_t>(span->end));
        }
    }
}

QRect WaveformView::SeamMarkRect(int track) const {
    const auto seam = SeamOf(track);
    const auto end = Marker(track);
    if (!seam || !end) {
        return {};
    }
    const double x = std::floor(XOf(static_cast<double>(*end)));
    // Tested on the double, before the cast: zoomed in, a distant marker may lie beyond an int.
    // The right limit is wider because the mark sits left of its marker and can still show when
    // the marker itself is just outside.
    if (x < -kMarkSize || x > width() + kMarkSize + kMarkGap) {
        return {};
    }
    // With the marker at x = 100, right is 97 and the mark covers pixels 88 to 96, leaving three
    // free before the marker.
    const int right = static_cast<int>(x) - kMarkGap;
    return {right - kMarkSize, WaveArea().top() + 3, kMarkSize, kMarkSize};
}

void WaveformView::PaintSeamMarks(QPainter& p) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int k = kFirstLoop; k <= kLastLoop; ++k) {
        const QRect mark = SeamMarkRect(k);
        if (mark.isEmpty()) {
            continue;
        }
        p.setPen(QPen(Qt::white, 1));
        // SeamOf has a value here, because SeamMarkRect gives an empty rectangle without one.
        p.setBrush(SeamColour(sound::GradeSeam(*SeamOf(k))));
        // A one-pixel pen draws a rectangle one pixel wider and higher than its size, hence the -1
        // to stay within kMarkSize.
        p.drawRect(mark.adjusted(0, 0, -1, -1));
    }
    p.restore();
}

bool WaveformView::ShowSeamTip(const QPoint& at, const QPoint& global) {
    for (int k = kFirstLoop; k <= kLastLoop; ++k) {
        if (SeamMarkRect(k).adjusted(-1, -1, 1, 1).contains(at)) {
            const double m = *SeamOf(k);
            QToolTip::showText(global,
                               Shown(text::kSeamTip)
                                   .arg(k)
                                   .arg(Shown(sound::GradeName(sound::GradeSeam(m))))
                                   .arg(m, 0, 'f', 3),
                               this);
            return true;
        }
    }
    return false;
}

// The first marker near x that ends a loop decides. Marker 1 ends none, so it stands for track 2,
// the loop that follows it; 0 means no loop track is near.
int WaveformView::LoopTrackAt(double x) const {
    for (const int field : MarkersNear(x)) {
        if (TrackLoops(field)) {
            return field;
        }
        if (field == 1) {
            return kFirstLoop;
        }
    }
    return 0;
}

} // namespace oktu
