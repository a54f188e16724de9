/*
 * Presents an amino definition to a table view, shifting rows by one because the definition keeps
 * its captions in row 0. Reads go through data() and headerData() to the definition's cells; edits
 * go through setData() to setCodon(), which stores the codon and notifies the view. fill()
 * replaces the contents and picks the notice the view needs.
 */
#include "app/widgets/AminoCodeModel.h"

#include "alignment/AlignmentState.h"

#include <QColor>
#include <algorithm>

AminoCodeModel::AminoCodeModel(QObject* parent) : QAbstractTableModel(parent) {}

void AminoCodeModel::fill(const AlignmentState& alignment, const QString& positionText) {
    const int rows = rowCount();
    // An alignment without lines still counts as one row. The old row count is read before the
    // fill, because a changed number of rows must be announced by a reset that encloses the
    // change.
    if (std::max(1, alignment.lineCount()) != rows) {
        beginResetModel();
        m_definition.fill(alignment, positionText);
        endResetModel();
        return;
    }
    m_definition.fill(alignment, positionText);
    Q_EMIT dataChanged(index(0, 0), index(rows - 1, 1), {Qt::DisplayRole, Qt::EditRole});
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, 0);
}

void AminoCodeModel::setCodon(int gridRow, const QString& codon) {
    // Rows outside 1 ... lines are ignored, which covers the header row 0.
    if (gridRow < 1 || gridRow > m_definition.lineCount()) return;
    m_definition.setCodon(gridRow - 1, codon);
    const QModelIndex i = index(gridRow - 1, 1);
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

int AminoCodeModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gives 0.
    return parent.isValid() ? 0 : m_definition.rowCount() - 1;
}

int AminoCodeModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant AminoCodeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_definition.cell(index.column(), index.row() + 1);
    case Qt::BackgroundRole:
        // The letter column is a fixed column, in the colour of the header.
        if (index.column() == 0) return QColor(240, 240, 240);
        return {};
    default:
        return {};
    }
}

QVariant AminoCodeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && (section == 0 || section == 1))
        return m_definition.cell(section, 0);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags AminoCodeModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The row shown when there are no lines stays read-only, since row 0 is not below a line count
    // of 0.
    if (index.isValid() && index.column() == 1 && index.row() < m_definition.lineCount())
        f |= Qt::ItemIsEditable;
    return f;
}

bool AminoCodeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Reuses flags(), so what the view may edit and what is accepted here cannot differ.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    setCodon(index.row() + 1, value.toString());
    return true;
}
