#include "model/TranslatedTable.h"

#include "model/GeneticCode.h"

namespace {

// The built-in table's columns that it fills from the amino acid.
constexpr int AminoColumns[] = {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13};

int firstRowOfAmino(const PropertyTable& table, QStringView letter) {
    for (int r = 1; r < PropertyTable::RowCount; ++r)
        if (table.cell(1, r) == letter) return r;
    return -1;
}

} // namespace

bool isAminoColumn(int column) {
    for (int c : AminoColumns)
        if (c == column) return true;
    return false;
}

PropertyTable translatedTable(const PropertyTable& table, const GeneticCode& code) {
    PropertyTable out = table;
    if (code.id == GeneticCode::standard().id) return out;
    const int stopRow = firstRowOfAmino(table, u"t");
    for (int r = 1; r < PropertyTable::RowCount; ++r) {
        const QString& codon = table.cell(0, r);
        const QChar letter = code.letter(codon);
        if (letter.isNull()) continue;
        const bool byContext = code.stopByContext(codon);
        if (!byContext && table.cell(1, r) == letter) continue;
        const int source = firstRowOfAmino(table, QStringView(&letter, 1));
        for (int column : AminoColumns) {
            if (column >= table.columnCount()) break;
            QString value = source > 0 ? table.cell(column, source)
                                       : (column == 1 ? QString(letter) : QStringLiteral(" "));
            if (byContext && column <= 2 && stopRow > 0)
                value += QLatin1Char('/') + table.cell(column, stopRow);
            out.setCell(column, r, value);
        }
    }
    return out;
}
