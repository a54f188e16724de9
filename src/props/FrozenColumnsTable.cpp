/*
 * Keeps the first columns visible by laying a second table view over the left edge of this one.
 * Both views share the model and the selection model, while signals pass on section sizes and
 * vertical scrolling. placeFrozenView() fits the overlay again after changes of size, layout or
 * columns, and the overrides of cursor movement and scrolling bring cells out from behind it.
 */
#include "props/FrozenColumnsTable.h"

#include <QHeaderView>
#include <QScrollBar>

FrozenColumnsTable::FrozenColumnsTable(int frozenColumns, QWidget* parent)
    : QTableView(parent), m_columns(frozenColumns), m_frozen(new QTableView(this)) {
    m_frozen->setObjectName(QStringLiteral("frozenColumns"));
    // Keyboard focus stays with the outer table, so keys go through its moveCursor().
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->verticalHeader()->hide();
    // Widths are copied only from the outer header to this one; a width dragged here would put the
    // two views out of step.
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_frozen->horizontalHeader()->setSectionsMovable(false);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bars pass each other raw values, so rows line up only while the outer table
    // scrolls by pixel as well.
    m_frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozen->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells scroll under it.
    viewport()->stackUnder(m_frozen);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                // This is the logical index, so a header section that was moved still counts by
                // its column in the model.
                if (logical < m_columns) {
                    m_frozen->setColumnWidth(logical, size);
                    placeFrozenView();
                }
            });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) { m_frozen->setRowHeight(logical, size); });
    // The two opposite connections do not loop, because setValue() emits valueChanged only when
    // the value really changes.
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
}

void FrozenColumnsTable::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    m_frozen->setModel(model);
    // Setting a model gives a view a selection model of its own, so the shared one must be put in
    // after both setModel() calls.
    m_frozen->setSelectionModel(selectionModel());
    connect(model, &QAbstractItemModel::modelReset, this, [this] { showOnlyTheFrozenColumns(); });
    connect(model, &QAbstractItemModel::layoutChanged, this,
            [this] { showOnlyTheFrozenColumns(); });
    connect(model, &QAbstractItemModel::columnsInserted, this,
            [this] { showOnlyTheFrozenColumns(); });
    connect(model, &QAbstractItemModel::columnsRemoved, this,
            [this] { showOnlyTheFrozenColumns(); });
    showOnlyTheFrozenColumns();
}

void FrozenColumnsTable::showOnlyTheFrozenColumns() {
    if (!model()) return;
    // Every column is visited, because an insertion or removal can push a column across the frozen
    // boundary.
    for (int c = 0; c < model()->columnCount(); ++c) {
        m_frozen->setColumnHidden(c, c >= m_columns);
        if (c < m_columns) m_frozen->setColumnWidth(c, columnWidth(c));
    }
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->verticalHeader()->setSectionResizeMode(verticalHeader()->sectionResizeMode(0));
    placeFrozenView();
}

int FrozenColumnsTable::frozenWidth() const {
    int width = 0;
    for (int c = 0; c < m_columns && model() && c < model()->columnCount(); ++c)
        width += columnWidth(c);
    return width;
}

void FrozenColumnsTable::placeFrozenView() {
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // The overlay starts right of the row header and inside the frame: a header 40 wide and a
    // frame of 1 put it at x = 41. Its height includes the column header, so its own header covers
    // the outer one there.
    m_frozen->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FrozenColumnsTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeFrozenView();
}

void FrozenColumnsTable::updateGeometries() {
    QTableView::updateGeometries();
    if (m_frozen) placeFrozenView();
}

QModelIndex FrozenColumnsTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // Going left, the cell comes out from under the frozen columns.
    if (action == MoveLeft && current.column() >= m_columns &&
        visualRect(current).left() < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        visualRect(current).left() - frozenWidth());
    return current;
}

void FrozenColumnsTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // An invalid index has column -1 and takes this branch too.
    if (index.column() < m_columns) {
        // The frozen columns are always in view; only the row needs to be.
        const int sideways = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    QTableView::scrollTo(index, hint);
    // Measured after the base class has scrolled, since that may leave the cell inside the
    // viewport but under the overlay. With a frozen width of 100 and the cell at 70, the bar goes
    // back by 30, which presumes a bar that counts pixels.
    const int left = visualRect(index).left();
    if (left < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left - frozenWidth());
}
