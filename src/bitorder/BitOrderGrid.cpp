/*
 * A table view that reports cells the user selects and lets the border of its line-name column be
 * dragged. Mouse and key handlers set m_byUser while the base class works, and currentMoved()
 * emits cellSelected only under that flag, so moves made by the program stay silent unless
 * selectCell() announces them. An event filter on the cells, both headers and the corner button
 * sees border drags first and keeps them from the view. The public calls count columns and rows
 * from 1, the model from 0.
 */
#include "bitorder/BitOrderGrid.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyleOptionHeader>

BitOrderGrid::BitOrderGrid(QWidget* parent) : QTableView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    for (QHeaderView* h : {horizontalHeader(), verticalHeader()}) {
        // Fixed sizes: the view never measures ten thousand sections.
        h->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Fixed);
        h->setSectionsClickable(false);
        h->setHighlightSections(true);
    }
    horizontalHeader()->setDefaultSectionSize(32);
    // A fixed height, known before the grid is first shown (the window's size is reckoned from it).
    horizontalHeader()->setFixedHeight(
        std::max(18, horizontalHeader()->fontMetrics().height() + 4));
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(109);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setTextElideMode(Qt::ElideRight);
    // Qt offers no accessor for the corner button, so it is looked up among the direct children.
    // It may be null, hence the checks where it is used.
    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    // The border of the line-name column can be taken wherever it shows.
    for (QWidget* w :
         {viewport(), verticalHeader()->viewport(), horizontalHeader()->viewport(), m_corner}) {
        if (!w) continue;
        w->installEventFilter(this);
        w->setMouseTracking(true);
    }
}

void BitOrderGrid::setModel(QAbstractItemModel* model) {
    // The base call installs a new selection model, so the connection has to be made after it, and
    // again for each model set.
    QTableView::setModel(model);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { currentMoved(current); });
}

void BitOrderGrid::setCornerText(const QString& text) {
    m_cornerText = text;
    if (m_corner) m_corner->update();
}

void BitOrderGrid::selectCell(int column, int row) {
    const QModelIndex i = model() ? model()->index(row - 1, column - 1) : QModelIndex();
    // Without a model, or with a cell outside it, nothing moves and nothing is emitted.
    if (!i.isValid()) return;
    // This step is silent, so the signal below is the only one, and it is sent even when the cell
    // was already current.
    setCurrentCell(column, row);
    scrollTo(i);
    Q_EMIT cellSelected(column, row);
}

void BitOrderGrid::setCurrentCell(int column, int row) {
    const QModelIndex i = model() ? model()->index(row - 1, column - 1) : QModelIndex();
    if (!i.isValid()) return;
    // Suppresses the report from currentMoved(), which runs inside setCurrentIndex(). The earlier
    // value returns on leaving, so nested calls work.
    const QScopedValueRollback quiet(m_quiet, true);
    setCurrentIndex(i);
}

int BitOrderGrid::lineNameWidth() const {
    return verticalHeader()->width();
}

void BitOrderGrid::setLineNameWidth(int width) {
    width = std::max(width, int(MinimumLineNameWidth));
    if (width == verticalHeader()->width()) return;
    verticalHeader()->setFixedWidth(width);
    // The cells begin where the header ends, so the layout is redone at once; nearBorder() then
    // finds the border at its new place.
    updateGeometries();
    viewport()->update();
}

void BitOrderGrid::currentMoved(const QModelIndex& current) {
    if (m_byUser && !m_quiet && current.isValid())
        Q_EMIT cellSelected(current.column() + 1, current.row() + 1);
}

void BitOrderGrid::mousePressEvent(QMouseEvent* event) {
    const QScopedValueRollback byUser(m_byUser, true);
    // Taken before the base class handles the press, since that may move the current cell.
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    // A click on the cell already selected selects it again.
    const QModelIndex at = indexAt(event->position().toPoint());
    // A press that moved the current cell was already reported by currentMoved(). This covers only
    // the unmoved case, so one click does not report twice.
    if (event->button() == Qt::LeftButton && at.isValid() && at == before && at == currentIndex())
        Q_EMIT cellSelected(at.column() + 1, at.row() + 1);
}

void BitOrderGrid::mouseMoveEvent(QMouseEvent* event) {
    // Dragging with the button down can also move the current cell, and that counts as the user's
    // choice.
    const QScopedValueRollback byUser(m_byUser, true);
    QTableView::mouseMoveEvent(event);
}

void BitOrderGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QScopedValueRollback byUser(m_byUser, true);
    QTableView::mouseDoubleClickEvent(event);
}

void BitOrderGrid::keyPressEvent(QKeyEvent* event) {
    const QScopedValueRollback byUser(m_byUser, true);
    QTableView::keyPressEvent(event);
}

bool BitOrderGrid::nearBorder(QWidget* on, QPoint at) const {
    // The border is the left edge of the cells, in the grid's coordinates.
    const int border = viewport()->geometry().left();
    // The point is mapped from whichever widget got the event, so one test serves all four. It
    // holds up to BorderGrip pixels on either side.
    return std::abs(on->mapTo(this, at).x() - border) <= BorderGrip;
}

bool BitOrderGrid::borderEvent(QWidget* on, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove &&
        t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
        return false;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPoint at = e->position().toPoint();
    // On the screen: the cells move while their border is dragged.
    const int x = int(e->globalPosition().x());
    if (m_resizing) {
        if (t == QEvent::MouseMove) {
            // Reckoned from the values at the press, not from the last move, so rounding and the
            // minimum width leave no drift. A press at 500 with width 109, moved to 530, gives
            // 139.
            setLineNameWidth(m_resizeFromWidth + x - m_resizeFromX);
            // Sends the width in force, which may be the minimum and not the one dragged to.
            Q_EMIT lineNameWidthChanged(lineNameWidth());
        } else if (t == QEvent::MouseButtonRelease && e->button() == Qt::LeftButton) {
            m_resizing = false;
            if (!nearBorder(on, at)) on->unsetCursor();
        }
        // During a drag the view gets none of these four mouse events, whichever button they
        // concern, so no cell is selected on the way.
        return true;
    }
    const bool near = nearBorder(on, at);
    if (t == QEvent::MouseMove && e->buttons() == Qt::NoButton) {
        if (near)
            on->setCursor(Qt::SplitHCursor);
        else
            on->unsetCursor();
        // Hovering only changes the cursor; the event goes on to the widget.
        return false;
    }
    if (!near || e->button() != Qt::LeftButton) return false;
    if (t == QEvent::MouseButtonPress) {
        // From here on the drag branch above takes over until the left button is released. A
        // double click gets past this test and is swallowed without starting a drag.
        m_resizing = true;
        m_resizeFromX = x;
        m_resizeFromWidth = lineNameWidth();
    }
    // A press or double click on the border is never a selection.
    return true;
}

bool BitOrderGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* on = qobject_cast<QWidget*>(watched);
    if (on &&
        (on == viewport() || on == verticalHeader()->viewport() ||
         on == horizontalHeader()->viewport() || on == m_corner) &&
        borderEvent(on, event))
        return true;
    // Returning true stops the button's own painting, which would otherwise cover the text.
    if (watched == m_corner && event->type() == QEvent::Paint) return paintCorner();
    return QTableView::eventFilter(watched, event);
}

bool BitOrderGrid::paintCorner() {
    QPainter p(m_corner);
    QStyleOptionHeader opt;
    opt.initFrom(m_corner);
    // The button is disabled (a click selects nothing) but its text reads as a heading.
    opt.state |= QStyle::State_Raised | QStyle::State_Enabled;
    // The disabled button would hand over its greyed colours, so the active group is chosen along
    // with the enabled state.
    opt.palette.setCurrentColorGroup(QPalette::Active);
    opt.rect = m_corner->rect();
    opt.position = QStyleOptionHeader::OnlyOneSection;
    opt.text = m_cornerText;
    opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    m_corner->style()->drawControl(QStyle::CE_Header, &opt, &p, m_corner);
    return true;
}
