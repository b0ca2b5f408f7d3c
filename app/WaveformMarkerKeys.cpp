// The markers moved from the keyboard: the selected marker, its moves by a sample, to a zero
// crossing or by 10 ms, and the text that lands a marker on a chosen sample.
#include "WaveformView.h"

#include "PlaybackFeed.h"
#include "TimeText.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace oktu {

// The text nearest to `preferred` that lands the marker inside `accepted`, given to its field;
// a marker already there keeps the text as it was written.
bool WaveformView::PlaceMarker(int field, Span accepted, double preferred) {
    if (const auto current = Marker(field);
        current && *current >= accepted.begin && *current <= accepted.end) {
        return false;
    }
    const double reach =
        static_cast<double>(accepted.end - accepted.begin + 2) / kModuleRate + 0.001;
    const auto text = FindTimeText(
        preferred, 3, 6,
        [accepted](float v) {
            const std::int64_t s = SampleOfTime(v);
            return s >= accepted.begin && s <= accepted.end;
        },
        reach);
    if (!text) {
        return false;
    }
    emit markerDragged(field, QString::fromStdString(*text));
    return true;
}

void WaveformView::SelectMarker(int field) {
    if (selectedMarker_ != field) {
        selectedMarker_ = field;
        update();
    }
}

bool WaveformView::MoveMarkerTo(int field, std::int64_t boundary) {
    const Span bounds = DragBounds(field);
    const std::int64_t at = std::clamp(boundary, bounds.begin, bounds.end);
    if (!PlaceMarker(field, {at, at}, (static_cast<double>(at) + 0.5) / kModuleRate)) {
        return false;
    }
    emit markerDragFinished(field); // a key move is a whole edit of the field
    return true;
}

std::optional<std::int64_t> WaveformView::NextRisingZero(std::int64_t boundary, int step,
                                                         Span bounds) const {
    const auto samples = pyramid_.samples();
    const auto size = static_cast<std::int64_t>(samples.size());
    for (std::int64_t i = boundary + step; i >= bounds.begin && i <= bounds.end; i += step) {
        if (i >= 1 && i < size && samples[static_cast<std::size_t>(i - 1)] < 128 &&
            samples[static_cast<std::size_t>(i)] >= 128) {
            return i;
        }
    }
    return std::nullopt;
}

// Arrows: one sample, with Shift to the next rising zero crossing; Page Up / Page Down: 10 ms.
bool WaveformView::MoveSelectedMarker(QKeyEvent* event) {
    const int field = selectedMarker_;
    const auto marker = field != 0 ? Marker(field) : std::nullopt;
    if (!marker || pyramid_.size() == 0) {
        return false;
    }
    const std::int64_t page = std::llround(kPageSeconds * kModuleRate);
    std::int64_t target = *marker;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = event->key() == Qt::Key_Right ? 1 : -1;
        if (event->modifiers() & Qt::ShiftModifier) {
            const auto zero = NextRisingZero(*marker, step, DragBounds(field));
            if (!zero) {
                return true; // none that way: the marker stays
            }
            target = *zero;
        } else {
            target += step;
        }
        break;
    }
    case Qt::Key_PageUp:
        target += page;
        break;
    case Qt::Key_PageDown:
        target -= page;
        break;
    default:
        return false;
    }
    MoveMarkerTo(field, target);
    return true;
}

} // namespace oktu
