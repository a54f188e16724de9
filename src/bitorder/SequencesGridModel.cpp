/*
 * Shows a SequencesGrid to Qt views, shifting both indexes by one because row 0 and column 0 of
 * the grid are headings. Each change is wrapped in the notices Qt expects, with the row counts
 * worked out before the grid is touched.
 */
#include "bitorder/SequencesGridModel.h"

#include "bitorder/SequencesGrid.h"

SequencesGridModel::SequencesGridModel(SequencesGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), m_grid(grid) {}

int SequencesGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.rowCount() - 1;
}

int SequencesGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_grid.columnCount();
}

QVariant SequencesGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole) return m_grid.cell(index.column() + 1, index.row() + 1);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
}

QVariant SequencesGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0) return {};
    if (orientation == Qt::Horizontal) return m_grid.cell(section + 1, 0);
    // An empty text keeps the row headings blank, where the base class would number them.
    return QString();
}

void SequencesGridModel::setGridColumnCount(int m) {
    beginResetModel();
    m_grid.setColumnCount(m);
    endResetModel();
}

void SequencesGridModel::write(int column, const QStringList& entries) {
    // The grid's own column test is repeated so that no rows are announced for a write it would
    // ignore. An empty list would make the last index below row -1.
    if (column < 1 || column > m_grid.columnCount() || entries.isEmpty()) return;
    const int before = rowCount();
    // This must match the row count the grid has after the write: 26 entries in a fresh grid of 23
    // model rows announce rows 23 to 25.
    const int after = std::max(before, int(entries.size()));
    if (after > before) beginInsertRows({}, before, after - 1);
    m_grid.write(column, entries);
    if (after > before) endInsertRows();
    Q_EMIT dataChanged(index(0, column - 1), index(int(entries.size()) - 1, column - 1),
                       {Qt::DisplayRole});
}

void SequencesGridModel::clear() {
    const int before = rowCount();
    const int after = SequencesGrid::BaseRowCount - 1;
    // Only the rows beyond the base 23 are removed; the others stay and are reported as changed
    // below.
    if (after < before) beginRemoveRows({}, after, before - 1);
    m_grid.clear();
    if (after < before) endRemoveRows();
    if (rowCount() > 0 && columnCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                           {Qt::DisplayRole});
}
