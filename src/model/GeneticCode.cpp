/*
 * Answers questions about codons under NCBI's genetic codes by turning the three bases into a
 * position in strings of 64 characters. The raw rows are copied once, on first use, into the list
 * that all() returns, and the lookups by id, the standard code and the id text are served from
 * that same list. Each question about a codon goes through codonIndex() first, and a text that is
 * no codon ends in a null letter or false instead of an index. The comparison with the standard
 * code also reads the first entry of the list.
 */
#include "model/GeneticCode.h"

#include <QStringList>

namespace {

struct Table {
    int id;
    const char* name;
    // Must hold exactly 64 characters, as must the two strings below: lookups index them up to 63
    // without checking the length.
    const char* aminos;
    const char* starts;
    // Marks codons that have an amino acid in aminos as well: for UGA, position 14, code 27 has
    // 'W' there and '*' here.
    const char* contextStops;
};

// NCBI's translation tables (the genetic codes of its taxonomy), codons in
// TCAG order: TTT TTC TTA TTG TCT ... GGG.
constexpr const char* None = "----------------------------------------------------------------";
// The standard code has to stay first, because standard() takes the front element, and idList()
// gives the ids in the order of these rows. The ids have gaps, such as 7 and 8, so an id is not a
// position in this array.
const Table Tables[] = {
    {1, "Standard", "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "---M---------------M---------------M----------------------------", None},
    {2, "Vertebrate Mitochondrial",
     "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS**VVVVAAAADDEEGGGG",
     "--------------------------------MMMM---------------M------------", None},
    {3, "Yeast Mitochondrial", "FFLLSSSSYY**CCWWTTTTPPPPHHQQRRRRIIMMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "----------------------------------MM---------------M------------", None},
    {4,
     "Mold Mitochondrial; Protozoan Mitochondrial; Coelenterate Mitochondrial; Mycoplasma; "
     "Spiroplasma",
     "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "--MM---------------M------------MMMM---------------M------------", None},
    {5, "Invertebrate Mitochondrial",
     "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSSSVVVVAAAADDEEGGGG",
     "---M----------------------------MMMM---------------M------------", None},
    {6, "Ciliate Nuclear; Dasycladacean Nuclear; Hexamita Nuclear",
     "FFLLSSSSYYQQCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {9, "Echinoderm Mitochondrial; Flatworm Mitochondrial",
     "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG",
     "-----------------------------------M---------------M------------", None},
    {10, "Euplotid Nuclear", "FFLLSSSSYY**CCCWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {11, "Bacterial, Archaeal and Plant Plastid",
     "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "---M---------------M------------MMMM---------------M------------", None},
    {12, "Alternative Yeast Nuclear",
     "FFLLSSSSYY**CC*WLLLSPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-------------------M---------------M----------------------------", None},
    {13, "Ascidian Mitochondrial",
     "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSGGVVVVAAAADDEEGGGG",
     "---M------------------------------MM---------------M------------", None},
    {14, "Alternative Flatworm Mitochondrial",
     "FFLLSSSSYYY*CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {15, "Blepharisma Macronuclear",
     "FFLLSSSSYY*QCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {16, "Chlorophycean Mitochondrial",
     "FFLLSSSSYY*LCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {21, "Trematode Mitochondrial",
     "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNNKSSSSVVVVAAAADDEEGGGG",
     "-----------------------------------M---------------M------------", None},
    {22, "Scenedesmus obliquus Mitochondrial",
     "FFLLSS*SYY*LCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {23, "Thraustochytrium Mitochondrial",
     "FF*LSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "--------------------------------M--M---------------M------------", None},
    {24, "Pterobranchia Mitochondrial",
     "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSSKVVVVAAAADDEEGGGG",
     "---M---------------M---------------M---------------M------------", None},
    {25, "Candidate Division SR1 and Gracilibacteria",
     "FFLLSSSSYY**CCGWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "---M-------------------------------M---------------M------------", None},
    {26, "Pachysolen tannophilus Nuclear",
     "FFLLSSSSYY**CC*WLLLAPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-------------------M---------------M----------------------------", None},
    {27, "Karyorelict Nuclear", "FFLLSSSSYYQQCCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------",
     "--------------*-------------------------------------------------"},
    {28, "Condylostoma Nuclear", "FFLLSSSSYYQQCCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------",
     "----------**--*-------------------------------------------------"},
    {29, "Mesodinium Nuclear", "FFLLSSSSYYYYCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {30, "Peritrich Nuclear", "FFLLSSSSYYEECC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------", None},
    {31, "Blastocrithidia Nuclear",
     "FFLLSSSSYYEECCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "-----------------------------------M----------------------------",
     "----------**----------------------------------------------------"},
    {32, "Balanophoraceae Plastid",
     "FFLLSSSSYY*WCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG",
     "---M---------------M------------MMMM---------------M------------", None},
    {33, "Cephalodiscidae Mitochondrial",
     "FFLLSSSSYYY*CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSSKVVVVAAAADDEEGGGG",
     "---M---------------M---------------M---------------M------------", None},
};

// Gives the base's digit in TCAG order. T and U share 0, so DNA and RNA spellings of a codon reach
// the same entry; lower-case letters give -1.
int baseIndex(QChar c) {
    switch (c.unicode()) {
    case 'T':
    case 'U':
        return 0;
    case 'C':
        return 1;
    case 'A':
        return 2;
    case 'G':
        return 3;
    default:
        return -1;
    }
}

} // namespace

const std::vector<GeneticCode>& GeneticCode::all() {
    // Built by the first call and constant from then on, so pointers and references into the list
    // stay valid while the program runs.
    static const std::vector<GeneticCode> codes = [] {
        std::vector<GeneticCode> v;
        for (const Table& t : Tables) {
            GeneticCode c;
            c.id = t.id;
            c.name = QString::fromLatin1(t.name);
            // Only the pointers are copied. They refer to string literals, which last as long as
            // the program, so copies of a GeneticCode can share them without owning them.
            c.aminos = t.aminos;
            c.starts = t.starts;
            c.contextStops = t.contextStops;
            v.push_back(c);
        }
        return v;
    }();
    return codes;
}

// Compares ids one by one because of their gaps: 9 finds the seventh entry, 7 finds none. The
// pointer leads into the shared list, so the caller must not delete it.
const GeneticCode* GeneticCode::byId(int id) {
    for (const GeneticCode& c : all())
        if (c.id == id) return &c;
    return nullptr;
}

const GeneticCode& GeneticCode::standard() {
    return all().front();
}

QString GeneticCode::idList() {
    QStringList ids;
    for (const GeneticCode& c : all()) ids << QString::number(c.id);
    return ids.join(QStringLiteral(", "));
}

// Reads the codon as a three-digit number in base 4, the first base counting most. AUG gives 2,
// then 2 * 4 + 0 = 8, then 8 * 4 + 3 = 35, where the standard aminos have 'M'.
int GeneticCode::codonIndex(QStringView codon) {
    if (codon.size() != 3) return -1;
    int index = 0;
    for (QChar c : codon) {
        const int b = baseIndex(c);
        if (b < 0) return -1;
        index = index * 4 + b;
    }
    return index;
}

QChar GeneticCode::letter(QStringView codon) const {
    const int i = codonIndex(codon);
    if (i < 0) return QChar();
    // The lower-case 't' keeps a stop apart from 'T', threonine. UGA, position 14, gives 't' in
    // code 1 and 'W' in code 2.
    return aminos[i] == '*' ? QLatin1Char('t') : QLatin1Char(aminos[i]);
}

bool GeneticCode::stopByContext(QStringView codon) const {
    const int i = codonIndex(codon);
    // The range test has to come first, so that -1 is not used as an index.
    return i >= 0 && contextStops[i] == '*';
}

// In code 1 this holds for UUG, CUG and AUG, positions 3, 19 and 35.
bool GeneticCode::isStart(QStringView codon) const {
    const int i = codonIndex(codon);
    return i >= 0 && starts[i] == 'M';
}

bool GeneticCode::differsFromStandard(QStringView codon) const {
    const int i = codonIndex(codon);
    // Start codons are not compared, so code 11, which differs from code 1 only in its starts,
    // gives false for each codon. AGA, position 46, gives true in code 2, which has '*' where the
    // standard code has 'R'.
    return i >= 0 && (aminos[i] != standard().aminos[i] || contextStops[i] == '*');
}
