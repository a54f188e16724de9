#pragma once

#include "model/PropertyTable.h"

class GeneticCode;

// The property table as a genetic code reads it: every codon's amino-acid
// columns (the letter, the 3-letter name, hydrophobicity, KLN code, mass,
// the AAindex scales and the names) are those the table gives for the codon's
// amino acid under the code; the codon's own columns (codon, Gray code,
// Klump, and every column the user added) stay as they are. A codon that is
// a stop only by context shows both readings ("Q/t", "Gln/ter") and otherwise
// takes its sense amino acid's values. Under the standard code the table
// comes back unchanged.
PropertyTable translatedTable(const PropertyTable& table, const GeneticCode& code);

// Whether column `column` of the table holds values of the amino acid rather
// than of the codon: the letter column, and the columns the built-in table
// fills per amino acid, known by their headings wherever the editor has
// moved them.
bool isAminoColumn(const PropertyTable& table, int column);

// The codons (column 0) of rows 1..64, in row order, whose whole amino-acid
// cell (column 1) equals the text; a codon that is a stop only by context
// counts with its sense letter ("Q/t" is found by "Q").
QStringList codonsOfAmino(const PropertyTable& translated, const GeneticCode& code,
                          QStringView amino);

// One work window's view of the shared table under its code, made again only
// when the table or the code has changed since it was last asked for.
class TranslatedTableCache {
public:
    // Under the standard code, the table itself.
    const PropertyTable& get(const PropertyTable& table, const GeneticCode& code);

private:
    PropertyTable m_source; // what it was made from; its rows share that table's data
    PropertyTable m_translated;
    int m_codeId = 0; // none yet
};
