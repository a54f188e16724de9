/*
 * Keeps the fixed codons as a stack that undo() shortens from the end, and turns them into report
 * lines. Amino letters are not stored but looked up in the caller's table each time, so undo and
 * reports follow the table passed in.
 */
#include "alignment/FixedList.h"

#include "model/PropertyTable.h"

void FixedList::FixCodon(const QString& codon, Rgb oneBitColor, Rgb twoBitColor) {
    m_entries.push_back({codon, oneBitColor, twoBitColor});
}

void FixedList::undo(int alignmentKind, const PropertyTable& table) {
    if (m_entries.empty())
        return;
    if (alignmentKind != 2) {
        m_entries.pop_back();
        return;
    }
    // The letter is taken before the loop, which removes the entry it came from. Entries with the
    // letters M, K, K are left with M after one undo.
    const QChar a = table.aminoOfCodon(m_entries.back().codon);
    while (!m_entries.empty() && table.aminoOfCodon(m_entries.back().codon) == a)
        m_entries.pop_back();
}

QString FixedList::item(const ListaN& e, int alignmentKind, const PropertyTable& table) const {
    return alignmentKind == 2 ? QString(table.aminoOfCodon(e.codon)) : e.codon;
}

QStringList FixedList::columnReport(int alignmentKind, const PropertyTable& table) const {
    if (m_entries.empty())
        return {};
    QStringList lines{QString(), QString(), QStringLiteral("-----  A column from fixed list  -----")};
    int n = 0;
    for (const ListaN& e : m_entries)
        lines.append(QStringLiteral("Pos") + QString::number(++n) + QLatin1Char(' ') +
                     item(e, alignmentKind, table));
    lines << QString() << QString();
    return lines;
}

QStringList FixedList::lineReport(int alignmentKind, const PropertyTable& table) const {
    if (m_entries.empty())
        return {};
    QString joined;
    // Items are joined without a separator, so ATG and AAA give "Pos1 ATGAAA".
    for (const ListaN& e : m_entries) joined += item(e, alignmentKind, table);
    return {QString(), QString(), QStringLiteral("-----  A line from fixed list  -----"),
            QStringLiteral("Pos1 ") + joined, QString(), QString()};
}
