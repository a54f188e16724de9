#pragma once

#include <QAbstractTableModel>
#include <functional>

class BitOrderAnalysis;

// The alignment grid for a table view: one row per line in the present order
// (its name as the row heading), one column per position (numbered from 1 in
// the column heading), one letter per cell. Cells are read from the letters
// through the row order when the view asks; nothing is stored per cell.
class AlignmentGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit AlignmentGridModel(const BitOrderAnalysis& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Runs a change that may give the grid other rows or columns.
    void reset(const std::function<void()>& change);
    // The lines were put in another order.
    void orderChanged();

private:
    const BitOrderAnalysis& m_grid;
};
