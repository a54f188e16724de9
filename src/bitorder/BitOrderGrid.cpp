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
    verticalHeader()->setDefaultSectionSize(18);
    verticalHeader()->setFixedWidth(109);
    verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner) m_corner->installEventFilter(this);
}

void BitOrderGrid::setModel(QAbstractItemModel* model) {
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
    if (!i.isValid()) return;
    {
        const QScopedValueRollback quiet(m_quiet, true);
        setCurrentIndex(i);
    }
    scrollTo(i);
    Q_EMIT cellSelected(column, row);
}

void BitOrderGrid::currentMoved(const QModelIndex& current) {
    if (!m_quiet && current.isValid()) Q_EMIT cellSelected(current.column() + 1, current.row() + 1);
}

void BitOrderGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex before = currentIndex();
    QTableView::mousePressEvent(event);
    // A click on the cell already selected selects it again.
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && at == before && at == currentIndex())
        Q_EMIT cellSelected(at.column() + 1, at.row() + 1);
}

bool BitOrderGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter p(m_corner);
        QStyleOptionHeader opt;
        opt.initFrom(m_corner);
        // The button is disabled (a click selects nothing) but its text reads as a heading.
        opt.state |= QStyle::State_Raised | QStyle::State_Enabled;
        opt.palette.setCurrentColorGroup(QPalette::Active);
        opt.rect = m_corner->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = m_cornerText;
        opt.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        m_corner->style()->drawControl(QStyle::CE_Header, &opt, &p, m_corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
