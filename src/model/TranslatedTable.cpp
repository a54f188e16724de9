/*
 * Rewrites the amino-acid columns of a property table for a genetic code by copying cells from
 * other rows of the same table. The first row that carries a codon's new letter supplies the
 * values. codonsOfAmino() searches such a result, and TranslatedTableCache holds the last one
 * together with the table and code it came from.
 */
#include "model/TranslatedTable.h"

#include "model/GeneticCode.h"

namespace {

// The headings of the columns the built-in table fills from the amino acid,
// besides the letter column itself.
const QLatin1StringView AminoHeadings[] = {
    QLatin1StringView("Amino 3Letter"), QLatin1StringView("Hydrophobic"),
    QLatin1StringView("KLN Code"),      QLatin1StringView("Mass"),
    QLatin1StringView("ZIMJ680102"),    QLatin1StringView("ZIMJ680101"),
    QLatin1StringView("WOEC730101"),    QLatin1StringView("FAUJ830101"),
    QLatin1StringView("English Names"), QLatin1StringView("Spanish Names"),
};

constexpr int LetterColumn = 1;

int firstRowOfAmino(const PropertyTable& table, QStringView letter) {
    for (int r = 1; r < PropertyTable::RowCount; ++r)
        if (table.cell(LetterColumn, r) == letter) return r;
    return -1;
}

bool isThreeLetterColumn(const PropertyTable& table, int column) {
    return table.cell(column, 0) == AminoHeadings[0];
}

} // namespace

bool isAminoColumn(const PropertyTable& table, int column) {
    // Column 1 is recognised by position, whatever its heading says; the other columns are
    // recognised by heading alone.
    if (column == LetterColumn) return true;
    if (column < 2 || column >= table.columnCount()) return false;
    const QString& heading = table.cell(column, 0);
    for (QLatin1StringView h : AminoHeadings)
        if (heading == h) return true;
    return false;
}

PropertyTable translatedTable(const PropertyTable& table, const GeneticCode& code) {
    PropertyTable out = table;
    if (code.id == GeneticCode::standard().id) return out;
    std::vector<int> columns;
    for (int c = 0; c < table.columnCount(); ++c)
        if (isAminoColumn(table, c)) columns.push_back(c);
    // Stops carry the letter "t" in the table; this row supplies the second half of a double
    // reading.
    const int stopRow = firstRowOfAmino(table, u"t");
    for (int r = 1; r < PropertyTable::RowCount; ++r) {
        const QString& codon = table.cell(0, r);
        const QChar letter = code.letter(codon);
        if (letter.isNull()) continue;
        const bool byContext = code.stopByContext(codon);
        // A stop by context is rebuilt even when its letter is unchanged, because its cells still
        // need the second reading.
        if (!byContext && table.cell(LetterColumn, r) == letter) continue;
        // Looked up in the untouched input, since rows of `out` may already carry new letters or
        // double readings.
        const int source = firstRowOfAmino(table, QStringView(&letter, 1));
        for (int column : columns) {
            QString value = source > 0 ? table.cell(column, source)
                                       : (column == LetterColumn ? QString(letter)
                                                                 : QStringLiteral(" "));
            // Both readings where a name stands: "Q/t", "Gln/ter".
            if (byContext && stopRow > 0 &&
                (column == LetterColumn || isThreeLetterColumn(table, column)))
                value += QLatin1Char('/') + table.cell(column, stopRow);
            out.setCell(column, r, value);
        }
    }
    return out;
}

QStringList codonsOfAmino(const PropertyTable& translated, const GeneticCode& code,
                          QStringView amino) {
    QStringList out;
    for (int r = 1; r < PropertyTable::RowCount; ++r) {
        const QString& codon = translated.cell(0, r);
        // A cell "Q/t" equals neither "Q" nor "t", so the sense letter is asked of the code.
        if (translated.cell(LetterColumn, r) == amino ||
            (code.stopByContext(codon) && amino.size() == 1 && code.letter(codon) == amino[0]))
            out << codon;
    }
    return out;
}

// The result refers either to the caller's table or to this cache's own copy, which a later call
// may overwrite, so it must not be kept beyond that.
const PropertyTable& TranslatedTableCache::get(const PropertyTable& table, const GeneticCode& code) {
    if (code.id == GeneticCode::standard().id) return table;
    if (m_codeId != code.id || !(m_source == table)) {
        m_source = table;
        m_translated = translatedTable(table, code);
        m_codeId = code.id;
    }
    return m_translated;
}
