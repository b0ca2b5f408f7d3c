// The Tab chain through a row of controls in reading order, and the focus ring.
#include "KeyboardReach.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace oktu {

QList<QWidget*> InReadingOrder(QWidget* area) {
    QList<QWidget*> reached;
    // Direct children only: a compound control (a spin box) takes the focus for its parts.
    for (QWidget* w : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(area) &&
            w->isEnabled()) {
            reached << w;
        }
    }
    std::ranges::stable_sort(reached, {}, [](const QWidget* w) { return w->y(); });
    // Rows: a control whose top lies within half the row's first control's height shares it.
    QList<QWidget*> ordered;
    for (qsizetype start = 0; start < reached.size();) {
        const QWidget* first = reached[start];
        qsizetype end = start + 1;
        while (end < reached.size() && reached[end]->y() - first->y() < first->height() / 2 + 1) {
            ++end;
        }
        QList<QWidget*> row = reached.mid(start, end - start);
        std::ranges::stable_sort(row, {}, [](const QWidget* w) { return w->x(); });
        ordered << row;
        start = end;
    }
    return ordered;
}

QWidget* ChainAfter(QWidget* after, QWidget* area) {
    QWidget* last = after;
    for (QWidget* w : InReadingOrder(area)) {
        QWidget::setTabOrder(last, w);
        last = w;
    }
    return last;
}

FocusRing::FocusRing(QWidget* area) : QFocusFrame(area), area_(area) {
    hide(); // until a control inside takes the focus: no ring at the corner before that
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusRing::Follow(QWidget* now) {
    // Another window (a box, a menu) takes the focus: the ring waits for it to come back.
    if (now == nullptr || !area_->isAncestorOf(now)) {
        setWidget(nullptr);
        return;
    }
    // The editor of a compound control (a spin box) takes its focus: the ring goes round it all.
    QWidget* parent = now->parentWidget();
    setWidget(parent != nullptr && parent != area_ && parent->focusProxy() == now ? parent : now);
}

void FocusRing::paintEvent(QPaintEvent*) {
    // The frame stands the style's focus margin around the control; the ring is its outer edge,
    // and the control shows through the rest whether or not the style masks it.
    QPainter painter(this);
    QPen pen(palette().color(QPalette::Active, QPalette::Highlight), kWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    const qreal half = kWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

} // namespace oktu
