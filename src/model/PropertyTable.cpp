/*
 * Keeps the codon properties as rows of texts, with the headings in row 0. Lookups and edge values
 * find a codon by scanning column 0, so they give the same answer after rows are moved. An edge
 * value splits its specification, reads one column for the codon and for its neighbour, and
 * combines the two numbers. setColumnCount() brings every row to m_columns cells, and the direct
 * indexing elsewhere relies on that.
 */
#include "model/PropertyTable.h"

#include "model/NumberFormat.h"
#include "model/nxCodon.h"

#include <QLocale>
#include <cmath>

PropertyTable::PropertyTable() : m_rows(RowCount) {}

void PropertyTable::setColumnCount(int columns) {
    m_columns = std::max(0, columns);
    for (QStringList& row : m_rows) {
        while (row.size() < m_columns) row.append(QString());
        while (row.size() > m_columns) row.removeLast();
    }
}

// The reference leads into the table or to one shared empty text, so it must not be held across a
// change of rows or columns.
const QString& PropertyTable::cell(int column, int row) const {
    static const QString empty;
    if (row < 0 || row >= RowCount || column < 0 || column >= m_columns)
        return empty;
    return m_rows[size_t(row)][column];
}

void PropertyTable::setCell(int column, int row, const QString& text) {
    if (row < 0 || row >= RowCount || column < 0)
        return;
    // Writing past the last column widens every row: setting column 5 of a two-column table gives
    // all rows six cells.
    if (column >= m_columns)
        setColumnCount(column + 1);
    m_rows[size_t(row)][column] = text;
}

QStringList PropertyTable::headings() const { return m_rows[0]; }

void PropertyTable::moveRow(int from, int to) {
    if (from < 0 || from >= RowCount || to < 0 || to >= RowCount || from == to)
        return;
    QStringList row = std::move(m_rows[size_t(from)]);
    // After the removal, `to` is the row's final position: moving 2 to 5 shifts the former rows 3,
    // 4 and 5 to 2, 3 and 4. Row 0 takes part too, so such a move changes which row holds the
    // headings.
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(row));
}

void PropertyTable::moveColumn(int from, int to) {
    if (from < 0 || from >= m_columns || to < 0 || to >= m_columns || from == to)
        return;
    for (QStringList& row : m_rows) row.move(from, to);
}

int PropertyTable::findRow(QStringView codon) const {
    if (m_columns == 0)
        return -1;
    for (int i = 1; i < RowCount; ++i)
        if (m_rows[size_t(i)][0] == codon)
            return i;
    return -1;
}

QString PropertyTable::LookupProperty(QStringView codon, int column) const {
    const int row = findRow(codon);
    if (column < 0 || row < 0 || column >= m_columns)
        return QStringLiteral(" ");
    return m_rows[size_t(row)][column];
}

QString PropertyTable::LookupProperty(const nxCodon& codon, int column) const {
    return LookupProperty(QStringView(codon.name()), column);
}

QString PropertyTable::EdgeValue(const nxCodon& codon, int k, const QString& edgeSpec) const {
    const QString error = QStringLiteral("Error");
    const EdgeSpec::Parts parts = EdgeSpec::parse(edgeSpec);
    // The slot is used before the specification is checked, so k must lie in 0..5 even when the
    // specification is bad.
    const nxCodon* neighbour = codon.GetNeighbour(k);
    if (!parts.valid || !neighbour)
        return error;
    const QLocale locale;
    // An unknown codon or column comes back as a blank, which is not a number and so ends as
    // "Error".
    const auto v1 = NumberFormat::parse(LookupProperty(codon, parts.column), locale);
    const auto v2 = NumberFormat::parse(LookupProperty(*neighbour, parts.column), locale);
    // A text beyond the range of a double has no value to combine.
    if (!v1 || !v2 || !std::isfinite(*v1) || !std::isfinite(*v2)) return error;
    double r = 0;
    switch (parts.operation) {
    case 0: r = (*v1 + *v2) * 0.5; break;
    case 1: r = *v1 + *v2; break;
    // The difference depends on direction: seen from the other end the edge has the opposite sign,
    // unless the absolute digit is 1.
    case 2: r = *v1 - *v2; break;
    case 3: r = *v1 * *v2; break;
    default: return error;
    }
    if (parts.absolute == 1)
        r = std::fabs(r);
    return NumberFormat::number(r, 8, 3, locale);
}

QStringList PropertyTable::codonsStartingWithAmino(QChar letter) const {
    QStringList out;
    if (m_columns < 2)
        return out;
    for (int i = 1; i < RowCount; ++i) {
        const QString& amino = m_rows[size_t(i)][1];
        // Only the first letter counts, so a cell "Q/t" is listed under Q and not under t.
        if (!amino.isEmpty() && amino.front() == letter)
            out.append(m_rows[size_t(i)][0]);
    }
    return out;
}

QStringList PropertyTable::codonsOfAmino(QStringView amino) const {
    QStringList out;
    if (m_columns < 2)
        return out;
    for (int i = 1; i < RowCount; ++i)
        if (m_rows[size_t(i)][1] == amino)
            out.append(m_rows[size_t(i)][0]);
    return out;
}

QChar PropertyTable::aminoOfCodon(QStringView codon) const {
    const int row = findRow(codon);
    if (row < 0 || m_columns < 2 || m_rows[size_t(row)][1].isEmpty())
        return QLatin1Char('*');
    return m_rows[size_t(row)][1].front();
}

QString PropertyTable::grayLabel(int i) {
    if (i <= 0)
        return QStringLiteral("Gray Code");
    // For i = 6 the number is 5, binary 101, padded to "000101".
    return QString::number(i - 1, 2).rightJustified(6, QLatin1Char('0'));
}

namespace EdgeSpec {

QString build(int column, int operation, bool absolute) {
    return QString::number(column) + Masculine + QString::number(operation) + Feminine +
           (absolute ? QLatin1Char('1') : QLatin1Char('0'));
}

Parts parse(const QString& spec) {
    Parts p;
    const qsizetype m = spec.indexOf(Masculine);
    const qsizetype f = spec.indexOf(Feminine);
    // The column text must not be empty and a character must follow each mark. "3º1ª0" has its
    // marks at 1 and 3 and gives column 3, operation 1, absolute 0.
    if (m <= 0 || m + 1 >= spec.size() || f < 0 || f + 1 >= spec.size())
        return p;
    bool ok = false;
    p.column = spec.left(m).toInt(&ok);
    if (!ok)
        return p;
    const QChar op = spec.at(m + 1);
    const QChar abs = spec.at(f + 1);
    if (!op.isDigit() || !abs.isDigit())
        return p;
    p.operation = op.digitValue();
    p.absolute = abs.digitValue();
    // Set last: after an early return the column may already be filled in, so callers must check
    // this first.
    p.valid = true;
    return p;
}

} // namespace EdgeSpec
