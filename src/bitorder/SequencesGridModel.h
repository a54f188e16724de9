#pragma once

#include <QAbstractTableModel>

class SequencesGrid;

// The sequences grid for a table view: its rows 1.. as rows, its columns 1..m
// as columns, the column numbers of its row 0 in the column headings. Changes
// to the grid go through here, so the view hears of them.
class SequencesGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SequencesGridModel(SequencesGrid& grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // m columns after column 0 (new input); those that still exist keep their entries.
    void setGridColumnCount(int m);
    // Writes a sequence into column c from row 1 down; the grid grows when it needs to.
    void write(int column, const QStringList& entries);
    // Empties every row below row 0.
    void clear();

private:
    SequencesGrid& m_grid;
};
