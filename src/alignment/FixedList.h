#pragma once

#include "model/Color.h"

#include <QString>
#include <QStringList>
#include <vector>

class PropertyTable;

// One fixed entry: the codon as fixed and the neighbour colours of that moment.
struct ListaN {
    QString codon;
    Rgb oneBitColor = 0;
    Rgb twoBitColor = 0;
};

// A work window's fixed entries, oldest first. Duplicates are allowed.
class FixedList {
public:
    void FixCodon(const QString& codon, Rgb oneBitColor, Rgb twoBitColor);

    // Removes the last entry; in an amino-acid alignment (kind 2) the whole
    // trailing group of entries of the same amino acid.
    void undo(int alignmentKind, const PropertyTable& table);
    void clear() { m_entries.clear(); }

    bool empty() const { return m_entries.empty(); }
    int size() const { return int(m_entries.size()); }
    const std::vector<ListaN>& entries() const { return m_entries; }

    // The report lines of "Fixed to column" and "Fixed to line"; empty when
    // the list is. Items are codons, or amino letters in an amino-acid alignment.
    QStringList columnReport(int alignmentKind, const PropertyTable& table) const;
    QStringList lineReport(int alignmentKind, const PropertyTable& table) const;

private:
    QString item(const ListaN& e, int alignmentKind, const PropertyTable& table) const;

    std::vector<ListaN> m_entries;
};
