/*
 * Serves the alignment grid to Qt views straight from the analysis it refers to, which must
 * outlive it. Counts, cells and headings are looked up at each call, so a view learns of a change
 * only when it is announced: reset() wraps one that may alter the shape, orderChanged() follows a
 * mere reordering.
 */
#include "bitorder/AlignmentGridModel.h"

#include "bitorder/BitOrderAnalysis.h"

AlignmentGridModel::AlignmentGridModel(const BitOrderAnalysis& grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid) {}

int AlignmentGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.lineCount();
}

int AlignmentGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant AlignmentGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) {
        // Model columns count from 0 and grid columns from 1. A line that ends before this column
        // gives 0, shown as an empty cell.
        const char letter = m_grid.letterAt(index.row(), index.column() + 1);
        return letter ? QString(QLatin1Char(letter)) : QString();
    }
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant AlignmentGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (section < 0) return {};
    // A name too long for its column is read whole in its tool tip.
    if (role == Qt::ToolTipRole && orientation == Qt::Vertical)
        return section < m_grid.lineCount() ? QVariant(m_grid.nameAtRow(section)) : QVariant();
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < m_grid.columnCount() ? QVariant(QString::number(section + 1)) : QVariant();
    return section < m_grid.lineCount() ? QVariant(m_grid.nameAtRow(section)) : QVariant();
}

void AlignmentGridModel::reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
}

void AlignmentGridModel::orderChanged() {
    // An empty grid has no last cell to name: its row or column would be -1.
    if (m_grid.lineCount() == 0 || m_grid.columnCount() == 0) return;
    Q_EMIT dataChanged(index(0, 0), index(m_grid.lineCount() - 1, m_grid.columnCount() - 1),
                       {Qt::DisplayRole});
    Q_EMIT headerDataChanged(Qt::Vertical, 0, m_grid.lineCount() - 1);
}
