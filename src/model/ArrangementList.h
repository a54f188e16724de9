#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class PropertyTable;

// One Gray-code arrangement: a name and the codon standing at each label;
// codons[i - 1] stands at label i (1 to 64).
struct Arrangement {
    QString name;
    QStringList codons;
};

// The Gray-code arrangements, in the layout of the arrangements workbook:
// 65 rows; column 0 the labels ("Gray Code", then "'000000" to "'111111"),
// column c >= 1 arrangement c - 1 with its name in row 0. List index n
// stands for grid column n + 1.
class ArrangementList {
public:
    static constexpr int RowCount = 65;

    // One arrangement, "Morvane": the codons of the built-in table in row order.
    static ArrangementList builtIn();
    // Columns 1 and up of the grid; the label column is not read. Missing
    // cells read as empty texts.
    static ArrangementList fromGrid(const std::vector<QStringList>& rows);
    // The grid, with the label column written anew.
    std::vector<QStringList> toGrid() const;

    int count() const { return int(m_items.size()); }
    const Arrangement& at(int index) const { return m_items[size_t(index)]; }
    QStringList names() const;
    // The first arrangement of that name, exactly as written; -1 if none.
    int indexOf(const QString& name) const;

    // Appends an empty arrangement of that name and returns its index.
    int append(const QString& name);

    // Stores the table's codon column, in row order, into the arrangement.
    void storeOrder(int index, const PropertyTable& table);

    // Why the arrangement cannot be applied to the table: it must name each
    // codon of the table exactly once. Empty when it can.
    std::optional<QString> problem(int index, const PropertyTable& table) const;

    // Puts the table's rows into the arrangement's order, moving whole rows
    // as the reorder does; returns how many rows moved. An arrangement with
    // a problem moves nothing and raises a TessaronError with the problem.
    int apply(int index, PropertyTable& table) const;

    // Label column text of row r: "Gray Code", then "'" and label r.
    static QString labelCell(int row);

private:
    std::vector<Arrangement> m_items;
};
