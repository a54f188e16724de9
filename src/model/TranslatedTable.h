#pragma once

#include "model/PropertyTable.h"

class GeneticCode;

// The property table as a genetic code reads it: every codon's amino-acid
// columns (the letter, the 3-letter name, hydrophobicity, KLN code, mass,
// the AAindex scales and the names) are those the table gives for the codon's
// amino acid under the code; the codon's own columns (codon, Gray code,
// Klump, and every column past the built-in ones) stay as they are. A codon
// that is a stop only by context shows both readings ("Q/t", "Gln/ter") and
// otherwise takes its sense amino acid's values. Under the standard code the
// table comes back unchanged.
PropertyTable translatedTable(const PropertyTable& table, const GeneticCode& code);

// Whether column `column` of the table holds values of the amino acid rather
// than of the codon.
bool isAminoColumn(int column);
