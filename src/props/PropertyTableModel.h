#pragma once

#include <QAbstractTableModel>

class PropertyTable;

// The property table as the editor's grid shows it: the headings (row 0)
// are the column headers, model row r is table row r + 1, and the two key
// columns read as headings that cannot be edited or selected.
class PropertyTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PropertyTableModel(PropertyTable& table, QObject* parent = nullptr);

    static constexpr int FixedColumns = 2;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Moves a codon row (model rows) or a property column, data and all.
    void moveTableRow(int from, int to);
    void moveTableColumn(int from, int to);
    // Appends a column under the heading, its cells empty.
    void appendColumn(const QString& heading);
    void setHeading(int column, const QString& heading);
    // The whole table changed under the model.
    void reload();

Q_SIGNALS:
    // A cell was edited by the user.
    void cellEdited(int column, int row);

private:
    PropertyTable& m_table;
};
