/*
 * Lets Qt's views read and edit a PropertyTable that the model refers to but does not own. Model
 * rows leave out the table's heading row, so row numbers shift by one between the two, while
 * column numbers are the same on both sides. setData and the move, append and heading methods
 * signal the views themselves; code that alters the table directly must call reload afterwards.
 */
#include "props/PropertyTableModel.h"

#include "model/PropertyTable.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

// Only a reference is kept, so the table must live as long as the model is used. Giving that same
// object new contents is fine when reload follows.
PropertyTableModel::PropertyTableModel(PropertyTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(table) {}

int PropertyTableModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and a flat table has no children below its cells. The heading row
    // is left out of the count.
    return parent.isValid() ? 0 : PropertyTable::RowCount - 1;
}

int PropertyTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_table.columnCount();
}

QVariant PropertyTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const bool fixed = index.column() < FixedColumns;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return m_table.cell(index.column(), index.row() + 1);
    case Qt::BackgroundRole:
        if (fixed)
            return QApplication::palette().brush(QPalette::Button);
        return {};
    case Qt::ForegroundRole:
        if (fixed)
            return QApplication::palette().brush(QPalette::ButtonText);
        return {};
    case Qt::FontRole:
        if (fixed) {
            QFont f = QApplication::font();
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

QVariant PropertyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return m_table.cell(section, 0);
    return section + 1;
}

Qt::ItemFlags PropertyTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.column() < FixedColumns)
        return Qt::NoItemFlags; // headings: never the current cell
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool PropertyTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() < FixedColumns)
        return false;
    const QString text = value.toString();
    // An unchanged text counts as success but sends no signal, so closing an editor without a
    // change does not raise cellEdited.
    if (m_table.cell(index.column(), index.row() + 1) == text)
        return true;
    m_table.setCell(index.column(), index.row() + 1, text);
    Q_EMIT dataChanged(index, index);
    Q_EMIT cellEdited(index.column(), index.row() + 1);
    return true;
}

// Model row 2 moved to 5 is announced to Qt with destination 6 and done in the table as 3 to 6;
// row 5 moved to 2 is announced with destination 2. The early return keeps out moves that
// beginMoveRows would refuse, after which endMoveRows must not be called.
void PropertyTableModel::moveTableRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    // Qt counts the destination before the move; the table after it.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_table.moveRow(from + 1, to + 1);
    endMoveRows();
}

void PropertyTableModel::moveTableColumn(int from, int to) {
    if (from == to || from < FixedColumns || to < FixedColumns || from >= columnCount() ||
        to >= columnCount())
        return;
    beginMoveColumns(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_table.moveColumn(from, to);
    endMoveColumns();
}

void PropertyTableModel::appendColumn(const QString& heading) {
    // The old count is the new column's index: with 5 columns, column 5 is inserted and the count
    // becomes 6.
    const int column = m_table.columnCount();
    beginInsertColumns(QModelIndex(), column, column);
    m_table.setColumnCount(column + 1);
    m_table.setCell(column, 0, heading);
    endInsertColumns();
}

void PropertyTableModel::setHeading(int column, const QString& heading) {
    if (column < 0 || column >= columnCount())
        return;
    m_table.setCell(column, 0, heading);
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void PropertyTableModel::reload() {
    // A reset makes the views read everything again and drop their current cell, so a caller that
    // wants the cell back must set it afterwards.
    beginResetModel();
    endResetModel();
}
