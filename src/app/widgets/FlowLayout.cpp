/*
 * Wraps a row of layout items into as many rows as the given width needs. arrange() does the work
 * for both questions and placement: heightForWidth() runs it as a measurement, setGeometry() runs
 * it again to move the items and record the row count. Items that report themselves empty, such as
 * hidden widgets, take no space in any of the calculations.
 */
#include "app/widgets/FlowLayout.h"

#include <QWidget>
#include <algorithm>

FlowLayout::FlowLayout(QWidget* parent, int spacing, int rowSpacing)
    : QLayout(parent), m_rowSpacing(rowSpacing) {
    setSpacing(spacing);
}

// Deletes the layout items, which the layout owns; the widgets inside them belong to their parent
// widget.
FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

// Ownership of the item passes to the caller. An index out of range gives nullptr, which ends the
// destructor's loop.
QLayoutItem* FlowLayout::takeAt(int index) {
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
    // As narrow as the widest item allows; as high as one row, since the
    // height that a width needs comes from heightForWidth.
    QSize size(0, m_minimumHeight);
    for (const QLayoutItem* item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const {
    // Everything on one row.
    int width = 0, height = m_minimumHeight, n = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Spacing goes between items, so the first visible one adds none.
        width += hint.width() + (n++ ? spacing() : 0);
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return QSize(width + m.left() + m.right(), height + m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // The row count changes here alone; measuring another width leaves it as it was.
    arrange(rect, true, &m_rows);
}

int FlowLayout::arrange(const QRect& rect, bool apply, int* rowsOut) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    // Margins wider than the rectangle would give a negative width, so it is held at 0.
    const int right = area.x() + std::max(area.width(), 0);

    struct Placed {
        QLayoutItem* item;
        int x;
        int width;
        int height;
    };
    // First the rows are measured, then placed.
    QList<QList<Placed>> rows(1);
    int x = area.x();
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty())
            continue;
        int width = item->sizeHint().width();
        // The first item of a row never wraps, which avoids an empty row. With a width of 100 and
        // spacing 6, items of 60 and 50 need two rows: the second would start at 66 and end at
        // 116.
        if (!rows.back().isEmpty() && x + width > right) {
            rows.append(QList<Placed>());
            x = area.x();
        }
        // Alone on a row and still too wide: as wide as the row, no narrower
        // than the item can be.
        width = std::max(std::min(width, right - x), item->minimumSize().width());
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        rows.back().append({item, x, width, height});
        x += width + spacing();
    }
    QList<int> heights;
    int total = 0;
    for (const QList<Placed>& row : rows) {
        int height = 0;
        for (const Placed& p : row) height = std::max(height, p.height);
        heights.append(height);
        // The gap is added from the second row on.
        total += height + (heights.size() > 1 ? m_rowSpacing : 0);
    }
    if (rowsOut)
        *rowsOut = int(rows.size());
    if (apply) {
        // Spare height is split above and below: rows of 20 with a minimum of 30 start 5 lower.
        int y = area.y() + std::max(m_minimumHeight - total, 0) / 2;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (const Placed& p : rows[r])
                p.item->setGeometry(QRect(p.x, y + (heights[r] - p.height) / 2, p.width, p.height));
            y += heights[r] + m_rowSpacing;
        }
    }
    return std::max(total, m_minimumHeight) + m.top() + m.bottom();
}
