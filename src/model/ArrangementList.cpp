/*
 * Keeps named orders of the codon rows of a PropertyTable and rearranges a table to match one. In
 * a grid each arrangement is a column: its name in row 0, its codons below, with the row labels in
 * column 0. An arrangement may be incomplete while it is being held; problem() decides whether it
 * can be used, and apply() asks it before moving a row.
 */
#include "model/ArrangementList.h"

#include "model/PropertyTable.h"
#include "model/TessaronError.h"

#include <QSet>

ArrangementList ArrangementList::builtIn() {
    const PropertyTable table = PropertyTable::builtIn();
    ArrangementList list;
    list.storeOrder(list.append(QStringLiteral("Morvane")), table);
    return list;
}

// Rows may differ in length: the widest sets the number of arrangements, and absent cells become
// empty strings. Every arrangement thus gets RowCount - 1 codons, and rows past RowCount are
// ignored. Column 0 holds labels and is skipped.
ArrangementList ArrangementList::fromGrid(const std::vector<QStringList>& rows) {
    ArrangementList list;
    qsizetype columns = 0;
    for (size_t r = 0; r < rows.size() && r < size_t(RowCount); ++r)
        columns = std::max(columns, rows[r].size());
    auto cell = [&](size_t r, qsizetype c) {
        return r < rows.size() && c < rows[r].size() ? rows[r][c] : QString();
    };
    for (qsizetype c = 1; c < columns; ++c) {
        Arrangement a;
        a.name = cell(0, c);
        for (size_t r = 1; r < size_t(RowCount); ++r) a.codons.append(cell(r, c));
        list.m_items.push_back(std::move(a));
    }
    return list;
}

std::vector<QStringList> ArrangementList::toGrid() const {
    std::vector<QStringList> rows(RowCount);
    for (int r = 0; r < RowCount; ++r) {
        rows[size_t(r)].append(labelCell(r));
        for (const Arrangement& a : m_items)
            rows[size_t(r)].append(r == 0 ? a.name : a.codons.value(r - 1));
    }
    return rows;
}

QStringList ArrangementList::names() const {
    QStringList out;
    for (const Arrangement& a : m_items) out.append(a.name);
    return out;
}

int ArrangementList::indexOf(const QString& name) const {
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].name == name)
            return int(i);
    return -1;
}

int ArrangementList::append(const QString& name) {
    Arrangement a;
    a.name = name;
    for (int i = 1; i < RowCount; ++i) a.codons.append(QString());
    m_items.push_back(std::move(a));
    return count() - 1;
}

void ArrangementList::storeOrder(int index, const PropertyTable& table) {
    if (index < 0 || index >= count())
        return;
    QStringList& codons = m_items[size_t(index)].codons;
    codons.clear();
    for (int r = 1; r < RowCount; ++r) codons.append(table.cell(0, r));
}

// Returns nothing when the arrangement is usable. Only the first repeated, unknown and missing
// codon are reported, joined in one message. An empty entry is not called unknown; it shows up as
// a missing codon instead.
std::optional<QString> ArrangementList::problem(int index, const PropertyTable& table) const {
    if (index < 0 || index >= count())
        return QStringLiteral("There is no arrangement number %1").arg(index + 1);
    const Arrangement& a = m_items[size_t(index)];
    QSet<QString> named;
    QString repeated, unknown;
    for (const QString& codon : a.codons) {
        // Row 0 is the heading, so a match there does not count as a codon.
        const bool known = table.findRow(codon) > 0;
        if (known && named.contains(codon) && repeated.isEmpty())
            repeated = codon;
        if (!known && !codon.isEmpty() && unknown.isEmpty())
            unknown = codon;
        named.insert(codon);
    }
    QString missing;
    for (int r = 1; r < RowCount && missing.isEmpty(); ++r)
        if (!named.contains(table.cell(0, r)))
            missing = table.cell(0, r);
    QStringList what;
    if (!repeated.isEmpty())
        what.append(QStringLiteral("%1 is named more than once").arg(repeated));
    if (!unknown.isEmpty())
        what.append(QStringLiteral("\"%1\" is not a codon of the table").arg(unknown));
    if (!missing.isEmpty())
        what.append(QStringLiteral("%1 is missing").arg(missing));
    if (what.isEmpty())
        return std::nullopt;
    return QStringLiteral("The arrangement \"%1\" does not name each of the 64 codons exactly "
                          "once: %2")
        .arg(a.name, what.join(QStringLiteral("; ")));
}

// Throws before the first move, so an unusable arrangement leaves the table as it was. Returns the
// number of rows moved, 0 if the order already matched.
int ArrangementList::apply(int index, PropertyTable& table) const {
    if (const std::optional<QString> p = problem(index, table))
        throw TessaronError(*p);
    const QStringList& codons = m_items[size_t(index)].codons;
    int moved = 0;
    // Rows before i are settled, so the search starts at i. The last row needs no turn: once the
    // others are placed, only its codon is left. Codons count from 0 and table rows from 1, so row
    // 1 takes codons[0].
    for (int i = 1; i < RowCount - 1; ++i) {
        int j = i;
        while (j < RowCount && table.cell(0, j) != codons[i - 1]) ++j;
        if (j != i && j < RowCount) {
            table.moveRow(j, i);
            ++moved;
        }
    }
    return moved;
}

QString ArrangementList::labelCell(int row) {
    return row == 0 ? PropertyTable::grayLabel(0)
                    : QLatin1Char('\'') + PropertyTable::grayLabel(row);
}
