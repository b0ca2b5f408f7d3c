// Drawing the waveform, its axis, markers and tracks, and the mouse and keys that move them.
#include "WaveformView.h"

#include "Language.h"

#include "LabelFile.h"
#include "PlaybackFeed.h"
#include "TimeText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace oktu {

namespace {

const QColor kBackground(252, 252, 250);
const QColor kWaveColour(20, 60, 110);
const QColor kZeroLine(200, 200, 200);
const QColor kAxisColour(90, 90, 90);
const QColor kCursorColour(220, 0, 0);
const QColor kGunShoot(220, 110, 0);
const QColor kBreechBack(130, 40, 170);
const QColor kCranking(0, 128, 0);
const QColor kRunning(51, 153, 255);
const QColor kStop(128, 0, 0);
// The held marker: the halo under its line, the frame of its tag.
const QColor kHalo(255, 255, 255, 230);
const QColor kHeldFrame(20, 20, 20);
constexpr int kHeldWidth = 3;
constexpr double kGrip = 6; // half the width of the grip at its top

constexpr int kTickSpacing = 90; // pixels at least between two labelled ticks

// The colour comes in by value, so the file's constants keep their full strength.
QColor WithAlpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

} // namespace

// Tracks 2 to 17 share the running colour, as 1 is taken out before the test for 17. Anything
// beyond 19 gets the breech-back colour, which is how track 20 is served.
QColor TrackColour(int track) {
    if (track == 1) {
        return kCranking;
    }
    if (track <= 17) {
        return kRunning;
    }
    if (track == 18) {
        return kStop;
    }
    return track == 19 ? kGunShoot : kBreechBack;
}

// Markers 20 and 21 bound track 20 and both wear its colour, although 20 also ends track 19.
QColor MarkerColour(int field) {
    // A marker ends the track of its number; 19 begins the gun shoot and 21 ends the shot.
    return field <= 18 ? TrackColour(field) : field == 19 ? kGunShoot : kBreechBack;
}

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
    // Tracking brings move events with no button down. mouseMoveEvent needs them to show the grip
    // cursor over a marker and to notice that a button was released elsewhere.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus); // keys for zoom, scrolling, markers and playback
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // rectangle each time.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Start and zoom are set directly and not through SetView, which stays silent when both numbers
// happen to match the old ones; viewChanged has to go out for a new sound in any case. The markers
// keep their places, and a drag still under way is ended with its signal.
void WaveformView::SetSound(std::span<const std::uint8_t> samples) {
    pyramid_ = WaveformPyramid(samples);
    EndDrag();
    selectedMarker_ = 0;
    pressAt_.reset();
    first_ = 0;
    spp_ = FitSamplesPerPixel();
    UpdateSeams(2, 17);
    update();
    emit viewChanged();
}

// Fields count from 1, and field - 1 becomes the array index, so 0 is not a valid argument. An
// empty sample takes the marker away; an unchanged one costs neither seam work nor a repaint.
void WaveformView::SetMarker(int field, std::optional<std::int64_t> sample) {
    auto& marker = markers_[static_cast<std::size_t>(field - 1)];
    if (marker != sample) {
        marker = sample;
        // The marker ends track `field` and starts the next.
        UpdateSeams(field, field + 1);
        update();
    }
}

std::optional<std::int64_t> WaveformView::Marker(int field) const {
    return markers_[static_cast<std::size_t>(field - 1)];
}

// ---- The view -----------------------------------------------------------------------------------
double WaveformView::FitSamplesPerPixel() const {
    // The fit never falls below kMinSamplesPerPixel, even for a very short sound, so it can serve
    // as the upper limit of the clamps in SetView and ZoomAt. A width of 0 counts as 1 to keep the
    // division valid.
    return std::max(kMinSamplesPerPixel, Length() / std::max(1, width()));
}

// Zoom, scrolling and resizing all pass through here, so the limits are kept in one place. The
// zoom is limited first because the last permitted start depends on it; once the whole sound fits,
// that start is 0. A call that changes nothing emits nothing, which resizeEvent relies on.
void WaveformView::SetView(double first, double samplesPerPixel) {
    const double spp = std::clamp(samplesPerPixel, kMinSamplesPerPixel, FitSamplesPerPixel());
    const double last = std::max(0.0, Length() - width() * spp);
    first = std::clamp(first, 0.0, last);
    if (first == first_ && spp == spp_) {
        return;
    }
    first_ = first;
    spp_ = spp;
    update();
    emit viewChanged();
}

void WaveformView::Fit() {
    SetView(0, FitSamplesPerPixel());
}

void WaveformView::ZoomAt(double factor, double x) {
    const double anchor = SampleAt(x);
    // The zoom is limited here already, before the start is computed from it. If SetView alone
    // limited it, the start would belong to another zoom and the view would slide at either end of
    // the range. With 1000 as start, 4 samples per pixel and x = 300, the anchor is sample 2200;
    // factor 2 gives 2 samples per pixel and the start 2200 - 600 = 1600.
    const double spp = std::clamp(spp_ / factor, kMinSamplesPerPixel, FitSamplesPerPixel());
    SetView(anchor - x * spp, spp);
}

void WaveformView::ZoomIn() {
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    // With the pointer outside the waveform, as when a key is used, the middle of the view stays
    // in place instead.
    ZoomAt(2.0, rect().contains(pointer) ? pointer.x() : width() / 2.0);
}

void WaveformView::ZoomOut() {
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    ZoomAt(0.5, rect().contains(pointer) ? pointer.x() : width() / 2.0);
}

void WaveformView::ScrollBy(double pixels) {
    SetView(first_ + pixels * spp_, spp_);
}

void WaveformView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A view that showed the whole sound still does; another keeps its start and zoom.
    const int before = event->oldSize().width();
    // width() is already the new width here, so the old one decides whether the whole sound was in
    // view; it is not positive at a first resize. A sound of 1,000,000 samples at 1000 pixels has
    // 1000 samples per pixel. Narrowed to 500 pixels it needs 2000, and keeping 1000 would show
    // only half of it.
    const bool wholeSound =
        first_ == 0 && before > 0 && spp_ >= std::max(kMinSamplesPerPixel, Length() / before);
    const double first = first_;
    const double spp = spp_;
    SetView(first_, wholeSound ? FitSamplesPerPixel() : spp_);
    if (first == first_ && spp == spp_) {
        emit viewChanged(); // the same start and zoom span another width: the span shown changed
    }
}

// ---- Tracks -------------------------------------------------------------------------------------
std::optional<WaveformView::Span> WaveformView::TrackSpan(int track) const {
    std::optional<std::int64_t> begin;
    std::optional<std::int64_t> end;
    if (track == 1) {
        begin = 0;
        end = Marker(1);
    } else if (track <= 18) {
        begin = Marker(track - 1);
        end = Marker(track);
    } else if (track == 19) {
        begin = Marker(19);
        end = Marker(20);
    } else if (track == 20) {
        begin = Marker(20);
        end = Marker(21);
    }
    if (!begin || !end || *end <= *begin) {
        return std::nullopt;
    }
    return Span{*begin, *end};
}

// The end of a span is excluded, so a sample exactly on a shared marker belongs to the track that
// starts there. Should spans overlap because markers are out of order, the lowest track number
// wins; 0 means no track.
int WaveformView::TrackAt(double sample) const {
    for (int t = 1; t <= kTrackCount; ++t) {
        if (const auto span = TrackSpan(t); span && sample >= static_cast<double>(span->begin) &&
                                            sample < static_cast<double>(span->end)) {
            return t;
        }
    }
    return 0;
}

void WaveformView::SelectTrack(int track) {
    if (selected_ != track) {
        selected_ = track;
        update();
    }
}

// A negative position hides the cursor, as paintEvent draws it from 0 upwards.
void WaveformView::SetPlayCursor(double sample) {
    if (cursor_ != sample) {
        cursor_ = sample;
        update();
    }
}

// The nearest set marker on each side limits the drag, and unset ones are passed over. With marker
// 3 at 5000, 4 unset and 6 at 20000, field 5 may move from 5000 to 20000, both included, so it can
// end up on its neighbour but not beyond it.
WaveformView::Span WaveformView::DragBounds(int field) const {
    Span bounds{0, static_cast<std::int64_t>(pyramid_.size())};
    for (int k = field - 1; k >= 1; --k) {
        if (const auto m = Marker(k)) {
            bounds.begin = *m;
            break;
        }
    }
    for (int k = field + 1; k <= kMarkerCount; ++k) {
        if (const auto m = Marker(k)) {
            bounds.end = *m;
            break;
        }
    }
    // A marker already out of order may come back, never go further.
    if (const auto self = Marker(field)) {
        bounds.begin = std::min(bounds.begin, *self);
        bounds.end = std::max(bounds.end, *self);
    }
    bounds.begin = std::max<std::int64_t>(bounds.begin, 0);
    bounds.end = std::min<std::int64_t>(bounds.end, static_cast<std::int64_t>(pyramid_.size()));
    return bounds;
}

// A boundary i lies between samples i - 1 and i, and 128 is the middle line of the 8-bit samples.
// The search widens one sample at a time and looks left first, so with crossings at 997 and 1003
// the boundary 1000 goes to 997. Nothing within kSnapSamples and the bounds gives no value, and
// DragTo then places the marker as if Shift were up.
std::optional<std::int64_t> WaveformView::SnapToRisingZero(std::int64_t boundary,
                                                           Span bounds) const {
    const auto samples = pyramid_.samples();
    const auto rising = [&](std::int64_t i) {
        // Starting at 1 keeps i - 1 inside the samples, and the bounds keep a snap from jumping
        // over a neighbouring marker.
        return i >= 1 && i < static_cast<std::int64_t>(samples.size()) && i >= bounds.begin &&
               i <= bounds.end && samples[static_cast<std::size_t>(i - 1)] < 128 &&
               samples[static_cast<std::size_t>(i)] >= 128;
    };
    for (std::int64_t d = 0; d <= kSnapSamples; ++d) {
        if (rising(boundary - d)) {
            return boundary - d;
        }
        if (rising(boundary + d)) {
            return boundary + d;
        }
    }
    return std::nullopt;
}

// ---- Mouse and keys -----------------------------------------------------------------------------
std::vector<int> WaveformView::MarkersNear(double x) const {
    std::array<double, kMarkerCount> distance{};
    // One more than the grip serves as the distance of a marker that is unset or outside the
    // sound, so the test against kMarkerGrip below drops it.
    double best = kMarkerGrip + 1;
    for (int k = 1; k <= kMarkerCount; ++k) {
        const auto m = Marker(k);
        const bool shown = m && *m >= 0 && *m <= static_cast<std::int64_t>(pyramid_.size());
        distance[static_cast<std::size_t>(k - 1)] =
            shown ? std::fabs(XOf(static_cast<double>(*m)) - x) : kMarkerGrip + 1;
        best = std::min(best, distance[static_cast<std::size_t>(k - 1)]);
    }
    // Markers that stand together within half a pixel all answer; the first move picks one.
    std::vector<int> nearest;
    for (int k = 1; k <= kMarkerCount; ++k) {
        const double d = distance[static_cast<std::size_t>(k - 1)];
        // Distances of 2.0, 2.4 and 3.1 pixels return the first two markers. They come in rising
        // field order, and mouseMoveEvent counts on that when it takes the front or the back one.
        if (d <= kMarkerGrip && d <= best + 0.5) {
            nearest.push_back(k);
        }
    }
    return nearest;
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pyramid_.size() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressAt_ = event->position();
    // The press only remembers which markers could be meant. Nothing moves until the pointer does,
    // so a plain click on a marker leaves its time as it was and can still play the track under
    // it.
    pressCandidates_ = MarkersNear(event->position().x());
    dragField_ = 0;
    SelectMarker(pressCandidates_.empty() ? 0 : pressCandidates_.front());
}

void WaveformView::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x();
    if (!(event->buttons() & Qt::LeftButton)) {
        // A release that never arrived (a box shown during the drag took it) ends the drag.
        EndDrag();
        pressAt_.reset();
        setCursor(MarkersNear(x).empty() ? Qt::ArrowCursor : Qt::SizeHorCursor);
        return;
    }
    if (dragField_ == 0 && !pressCandidates_.empty() && pressAt_ && x != pressAt_->x()) {
        // Of markers standing together, a move to the right takes the last, to the left the
        // first, so that every one of them can be pulled out.
        dragField_ = x > pressAt_->x() ? pressCandidates_.back() : pressCandidates_.front();
        // The bounds are taken once, at the start of the drag. Taken anew at each move, they would
        // close in behind a marker that is on its way back from an out-of-order place.
        dragBounds_ = DragBounds(dragField_);
        pressCandidates_.clear();
        // The press selected the first candidate, but a move to the right may have picked the
        // last.
        SelectMarker(dragField_);
    }
    if (dragField_ != 0) {
        DragTo(x, event->modifiers() & Qt::ShiftModifier);
    }
}

// PlaceMarker gets the range of boundaries the new time may fall in and the time preferred within
// it, in seconds. For an exact boundary the preferred time is half a sample later, in the middle
// of the sample that starts there and clear of both its edges.
void WaveformView::DragTo(double x, bool snap) {
    const double at = std::clamp(SampleAt(x), static_cast<double>(dragBounds_.begin),
                                 static_cast<double>(dragBounds_.end));
    const auto boundary = static_cast<std::int64_t>(std::llround(at));
    Span accepted{boundary, boundary};
    double preferred = (static_cast<double>(boundary) + 0.5) / kModuleRate;
    std::optional<std::int64_t> snapped;
    if (snap) {
        snapped = SnapToRisingZero(boundary, dragBounds_);
    }
    if (snapped) {
        accepted = {*snapped, *snapped};
        preferred = (static_cast<double>(*snapped) + 0.5) / kModuleRate;
    } else if (spp_ > 1) {
        // The text needs to be no finer than the pixel the pointer is on.
        accepted = {
            std::max(dragBounds_.begin, static_cast<std::int64_t>(std::llround(at - spp_ / 2))),
            std::min(dragBounds_.end, static_cast<std::int64_t>(std::llround(at + spp_ / 2)))};
        preferred = at / kModuleRate;
    }
    PlaceMarker(dragField_, accepted, preferred);
}

void WaveformView::EndDrag() {
    pressCandidates_.clear();
    if (dragField_ == 0) {
        return;
    }
    // The drag is cleared before the signal goes out, so a slot that leads back into this view
    // finds it finished and cannot end it twice. Without a drag there is no signal, which lets
    // callers use this at any time.
    const int field = dragField_;
    dragField_ = 0;
    emit markerDragFinished(field);
}

void WaveformView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // This has to be read before EndDrag, which resets dragField_.
    const bool dragged = dragField_ != 0;
    EndDrag();
    // Up to 3 pixels of sideways movement still count as a click. A click outside the tracks
    // clears the selection and sends no signal.
    if (!dragged && pressAt_ && std::fabs(event->position().x() - pressAt_->x()) <= 3) {
        const int track = TrackAt(SampleAt(event->position().x()));
        SelectTrack(track);
        if (track != 0) {
            emit trackClicked(track);
        }
    }
    pressAt_.reset();
}

void WaveformView::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        wheelZoom_ += delta.y() / 120.0;
        // A wheel notch is 120 units and doubles or halves the zoom; finer devices add up until a
        // quarter notch is reached. Two steps of 20 make a third of a notch: a quarter is used,
        // for a factor of about 1.19, and the rest waits in wheelZoom_. Rounding towards zero
        // treats both directions alike.
        const double notches = std::trunc(wheelZoom_ * 4) / 4; // quarter notches of touchpads
        wheelZoom_ -= notches;
        if (notches != 0) {
            ZoomAt(std::pow(2.0, notches), event->position().x());
        }
    } else {
        const int d = delta.x() != 0 ? delta.x() : delta.y();
        // One notch scrolls an eighth of the width, 100 pixels at a width of 800; turning the
        // wheel up moves towards the start.
        ScrollBy(-d / 120.0 * width() / 8.0);
    }
    event->accept();
}

bool WaveformView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The strip's own keys go to it while it has the focus, before any of the window's.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Space) {
            // An accepted override makes Qt deliver the key as an ordinary press, and
            // keyPressEvent then turns it into a stop or play request.
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (ShowSeamTip(help->pos(), help->globalPos())) {
            return true;
        }
    }
    return QWidget::event(event);
}

void WaveformView::keyPressEvent(QKeyEvent* event) {
    // The selected marker has the first claim on a key; only what it leaves unused zooms, scrolls
    // or plays.
    if (MoveSelectedMarker(event)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomIn();
        break;
    case Qt::Key_Minus:
        ZoomOut();
        break;
    case Qt::Key_0:
        Fit();
        break;
    case Qt::Key_Space:
        emit playToggleRequested();
        break;
    case Qt::Key_Escape:
        emit stopRequested();
        break;
    case Qt::Key_Left:
        ScrollBy(-width() / 8.0);
        break;
    case Qt::Key_Right:
        ScrollBy(width() / 8.0);
        break;
    default:
        // The base class ignores the key so that the parent gets it, hence the return before
        // accept().
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---- Painting -----------------------------------------------------------------------------------
QRect WaveformView::WaveArea() const {
    return QRect(0, kNameBand, width(), std::max(1, height() - kNameBand - kAxisBand));
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    if (pyramid_.size() == 0) {
        p.setPen(kAxisColour);
        p.drawText(rect(), Qt::AlignCenter, text::kNoSoundShown);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    // The order is the layering: the translucent track bands lie under the wave, the markers over
    // it, and the play cursor and the frame come last.
    PaintTracks(p);
    PaintPlayingTrack(p);
    PaintWave(p);
    PaintMarkers(p);
    PaintSeamMarks(p);
    PaintAxis(p);
    if (cursor_ >= 0) {
        const int x = static_cast<int>(std::lround(XOf(cursor_)));
        p.setPen(QPen(kCursorColour, 2));
        p.drawLine(x, 0, x, WaveArea().bottom());
    }
    p.setPen(kAxisColour);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void WaveformView::PaintTracks(QPainter& p) const {
    const QRect area = WaveArea();
    const QFontMetrics metrics(font());
    for (int t = 1; t <= kTrackCount; ++t) {
        const auto span = TrackSpan(t);
        if (!span) {
            continue;
        }
        // The band is cut to the visible part, so the name of a track that begins left of the view
        // still shows at the left edge.
        const double x0 = std::max(0.0, XOf(static_cast<double>(span->begin)));
        const double x1 =
            std::min(static_cast<double>(width()), XOf(static_cast<double>(span->end)));
        if (x1 <= 0 || x0 >= width()) {
            continue;
        }
        // Neighbouring running tracks alternate in strength so that each stands apart.
        const int alpha = t == selected_ ? 110 : TrackLoops(t) && t % 2 == 1 ? 22 : 45;
        const QRectF band(x0, 0, x1 - x0, area.bottom() + 1);
        p.fillRect(band, WithAlpha(TrackColour(t), alpha));
        const QString name = Shown(text::kRegionNames[static_cast<std::size_t>(t - 1)]);
        const int room = static_cast<int>(x1 - x0) - 4;
        if (room >= metrics.horizontalAdvance(QStringLiteral("Tr"))) {
            p.setPen(TrackColour(t).darker(130));
            p.drawText(QRectF(x0 + 2, 0, room, kNameBand), Qt::AlignLeft | Qt::AlignVCenter,
                       metrics.elidedText(name, Qt::ElideRight, room));
        }
    }
}

void WaveformView::PaintWave(QPainter& p) const {
    const QRect area = WaveArea();
    // Value 255 lies on the top row and 0 on the bottom one. In an area 256 pixels high, 128 comes
    // 127 pixels below the top.
    const auto y = [&area](double v) {
        return area.top() + (255.0 - v) * (area.height() - 1) / 255.0;
    };
    p.setPen(kZeroLine);
    p.drawLine(QPointF(0, y(128)), QPointF(width(), y(128)));
    p.setPen(kWaveColour);
    if (spp_ >= 1) {
        const std::vector<SampleRange> envelope =
            Envelope(pyramid_, WaveView{first_, spp_}, width());
        QList<QLineF> lines;
        lines.reserve(static_cast<qsizetype>(envelope.size()));
        for (std::size_t c = 0; c < envelope.size(); ++c) {
            const SampleRange r = envelope[c];
            // A column whose minimum exceeds its maximum holds no samples.
            if (r.min > r.max) {
                continue;
            }
            const double x = static_cast<double>(c) + 0.5;
            // The extra hundredth gives a column of equal samples some length, so that silence is
            // drawn as a line too.
            lines.append(QLineF(x, y(r.max), x, y(r.min) + 0.01));
        }
        p.drawLines(lines);
        return;
    }
    // Fewer samples than pixels: each sample is a point, joined to the next.
    const auto samples = pyramid_.samples();
    // One sample more on each side lets the line run on to the edges instead of starting inside
    // the view.
    const auto from = static_cast<std::int64_t>(std::max(0.0, std::floor(first_) - 1));
    const auto to = std::min(static_cast<std::int64_t>(samples.size()),
                             static_cast<std::int64_t>(std::ceil(SampleAt(width()))) + 1);
    QPolygonF line;
    for (std::int64_t i = from; i < to; ++i) {
        line.append(
            QPointF(XOf(static_cast<double>(i) + 0.5), y(samples[static_cast<std::size_t>(i)])));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawPolyline(line);
    // Dots appear once samples are at least 6 pixels apart; closer together they would run into
    // each other.
    if (1 / spp_ >= 6) {
        p.setBrush(kWaveColour);
        for (const QPointF& point : line) {
            p.drawEllipse(point, 2.0, 2.0);
        }
        p.setBrush(Qt::NoBrush);
    }
    p.setRenderHint(QPainter::Antialiasing, false);
}

void WaveformView::PaintMarkers(QPainter& p) const {
    const QRect area = WaveArea();
    const QFontMetrics metrics(font());
    // A marker being dragged takes precedence over the selected one.
    const int held = dragField_ != 0 ? dragField_ : selectedMarker_;
    const auto paint = [&](int k) {
        const auto m = Marker(k);
        if (!m || *m < 0 || *m > static_cast<std::int64_t>(pyramid_.size())) {
            return;
        }
        // The half pixel puts the line on the centre of a pixel column, so it stays sharp without
        // antialiasing.
        const double x = std::floor(XOf(static_cast<double>(*m))) + 0.5;
        // The tag and the grip reach out sideways from the line, so a marker slightly outside the
        // view may still show in part.
        if (x < -20 || x > width() + 20) {
            return;
        }
        const QColor colour = MarkerColour(k);
        const QString number = QString::number(k);
        const int w = metrics.horizontalAdvance(number) + 4;
        const QRectF tag(x - w / 2.0, area.bottom() - metrics.height() - 1, w, metrics.height());
        const QPointF top(x, area.top());
        const QPointF bottom(x, area.bottom());
        if (k == held) {
            // The one marker the keys move stands out of twenty-one: a thick line on a light
            // halo, a grip at its top and a framed tag.
            p.setPen(QPen(kHalo, kHeldWidth + 4));
            p.drawLine(top, bottom);
            p.setPen(QPen(colour, kHeldWidth));
            p.drawLine(top, bottom);
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(kHalo, 1));
            p.setBrush(colour);
            p.drawPolygon(QPolygonF{top + QPointF(-kGrip, 0), top + QPointF(kGrip, 0),
                                    top + QPointF(0, kGrip + 1)});
            p.setBrush(Qt::NoBrush);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.fillRect(tag.adjusted(-2, -2, 2, 2), kHeldFrame);
        } else {
            p.setPen(QPen(colour, 1));
            p.drawLine(top, bottom);
        }
        p.fillRect(tag, colour);
        p.setPen(Qt::white);
        p.drawText(tag, Qt::AlignCenter, number);
    };
    for (int k = 1; k <= kMarkerCount; ++k) {
        if (k != held) {
            paint(k);
        }
    }
    if (held != 0) {
        paint(held); // over its neighbours
    }
}

void WaveformView::PaintAxis(QPainter& p) const {
    const QRect area = WaveArea();
    const int top = area.bottom() + 1;
    p.setPen(kAxisColour);
    p.drawLine(0, top, width(), top);
    const double pixelsPerSecond = kModuleRate / spp_;
    // The smallest of 1, 2, 5 times a power of ten that leaves room for a label.
    const double minimum = kTickSpacing / pixelsPerSecond;
    // At 200 pixels per second a label needs 0.45 s. The power of ten below is 0.1, and 0.1 and
    // 0.2 are too small, so the step becomes 0.5 s, or 100 pixels. The factor 10 covers needs
    // above 5, such as 0.7 s, which gives 1 s.
    double step = std::pow(10.0, std::floor(std::log10(minimum)));
    for (const double m : {1.0, 2.0, 5.0, 10.0}) {
        if (step * m >= minimum) {
            step *= m;
            break;
        }
    }
    // A step of 0.5 s gets one decimal and steps from 1 s up get none. The small deduction keeps a
    // rounding error in the logarithm of 0.1 from adding a second decimal.
    const int decimals = std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
    const double t0 = first_ / kModuleRate;
    const double t1 = SampleAt(width()) / kModuleRate;
    // Starting at a multiple of the step keeps the ticks on round times while the view scrolls.
    // The half step at the end makes up for rounding errors that build up in t, which could
    // otherwise lose the last tick.
    for (double t = std::ceil(t0 / step) * step; t <= t1 + step / 2; t += step) {
        const double x = std::floor(t * pixelsPerSecond - first_ / spp_) + 0.5;
        p.drawLine(QPointF(x, top), QPointF(x, top + 4));
        const QString label = QString::number(t, 'f', decimals) + text::kSecondsUnit;
        p.drawText(QRectF(x + 3, top + 2, kTickSpacing, kAxisBand - 2),
                   Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

} // namespace oktu
