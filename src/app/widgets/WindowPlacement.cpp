/*
 * Computes where a window may open from rectangles alone and moves nothing itself. beside() and
 * clearOf() try positions in order of preference and pull the chosen one into the screen's area
 * with inside(). frameMargins() instead reads a live window.
 */
#include "app/widgets/WindowPlacement.h"

#include <QWidget>
#include <algorithm>

namespace WindowPlacement {

namespace {

// The rectangle moved into `area` as far as it fits, its size kept.
QRect inside(QRect r, const QRect& area) {
    // right() is left() + width() - 1, hence the + 1: a width of 30 in an area from 0 to 99 starts
    // at 70 at most. The outer max wins for a rectangle too wide, which then sticks out at the
    // right.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    return r;
}

} // namespace

QRect beside(QSize size, const QRect& work, const QRect& keepClear, const QRect& available) {
    size = size.boundedTo(available.size());
    // Below the band to keep clear wherever the frame would lie across it.
    auto placedAt = [&](int x) {
        QRect r = inside(QRect(QPoint(x, work.top()), size), available);
        const bool across = r.left() <= keepClear.right() && r.right() >= keepClear.left();
        if (across && r.intersects(keepClear)) {
            // The height gives way, not the band: the frame starts under it and is cut at the
            // screen's bottom.
            const int top = std::max(keepClear.bottom() + 1, available.top());
            r.moveTop(top);
            r.setBottom(std::min(r.bottom(), available.bottom()));
        }
        return r;
    };
    if (work.right() + size.width() <= available.right()) return placedAt(work.right() + 1);
    if (work.left() - size.width() >= available.left()) return placedAt(work.left() - size.width());
    return placedAt(std::min(work.right(), available.right()) - size.width() + 1);
}

QRect clearOf(const QRect& wanted, const QRect& other, const QRect& available) {
    if (!wanted.intersects(other)) return wanted;
    const QRect candidates[] = {
        QRect(QPoint(wanted.left(), other.bottom() + 1), wanted.size()),
        QRect(QPoint(wanted.left(), other.top() - wanted.height()), wanted.size()),
        QRect(QPoint(other.right() + 1, wanted.top()), wanted.size()),
        QRect(QPoint(other.left() - wanted.width(), wanted.top()), wanted.size()),
    };
    for (const QRect& c : candidates) {
        const QRect in = inside(c, available);
        if (!in.intersects(other)) return in;
    }
    // No candidate is clear: the place below is taken and the overlap accepted.
    return inside(candidates[0], available);
}

QMargins frameMargins(const QWidget& window) {
    const QRect outer = window.frameGeometry(), inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

} // namespace WindowPlacement
