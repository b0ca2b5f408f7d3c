// The strip's mark of the track that sounds while the module's model plays.
#include "WaveformView.h"

#include <QPainter>

#include <algorithm>

namespace oktu {

void WaveformView::SetPlayingTrack(int track) {
    if (playing_ != track) {
        playing_ = track;
        update();
    }
}

void WaveformView::PaintPlayingTrack(QPainter& p) const {
    const auto span = playing_ != 0 ? TrackSpan(playing_) : std::nullopt;
    if (!span) {
        return;
    }
    const double x0 = std::max(0.0, XOf(static_cast<double>(span->begin)));
    const double x1 = std::min(static_cast<double>(width()), XOf(static_cast<double>(span->end)));
    if (x1 <= 0 || x0 >= width()) {
        return;
    }
    // A band stronger than the selection's, a bar over the track's name and a frame, so that
    // the track stands out however narrow it is drawn.
    const QRect area = WaveArea();
    QColor fill = TrackColour(playing_);
    fill.setAlpha(80);
    const QRectF band(x0, 0, std::max(2.0, x1 - x0), area.bottom() + 1);
    p.fillRect(band, fill);
    const QColor edge = TrackColour(playing_).darker(140);
    p.fillRect(QRectF(band.left(), 0, band.width(), 3), edge);
    p.setPen(QPen(edge, 2));
    p.drawRect(band.adjusted(1, 1, -1, -1));
}

} // namespace oktu
