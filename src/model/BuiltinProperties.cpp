// The built-in property table: 14 columns, rows in the order of the default
// arrangement (two bits per base, A = 00, G = 01, U = 10, C = 11).
#include "model/PropertyTable.h"

#include <QHash>

namespace {

// A heading's position in this list is its table column, so the order must agree with the cells
// array in builtIn(): "Mass" at position 7 heads the value taken from AminoRow::mass.
const char* const Headings[14] = {
    "Codon", "Amino 1Letter", "Amino 3Letter", "Hydrophobic", "KLN Code",
    "Gray Code", "Klump", "Mass", "ZIMJ680102", "ZIMJ680101",
    "WOEC730101", "FAUJ830101", "English Names", "Spanish Names",
};

// Per amino acid: columns 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13.
struct AminoRow {
    // Key that CodonRow::amino refers to, so it must be unique among the rows. Case counts: "T" is
    // threonine and "t" the terminator.
    const char* letter;
    const char* three;
    const char* hydrophobic;
    const char* kln;
    // From here on the figures stay text all the way into the cells, so spellings such as "-.99"
    // and "10.0" are not normalised.
    const char* mass;
    const char* zimj680102;
    const char* zimj680101;
    const char* woec730101;
    const char* fauj830101;
    const char* english;
    const char* spanish;
};

// Rows may stand in any order, since builtIn() finds them by letter, but the values within a row
// are positional and must follow the fields of AminoRow. The terminator has "0" as mass and a
// single blank in its other numeric columns, so a reader of these cells must expect texts that are
// not numbers.
const AminoRow Aminos[] = {
    {"K", "Lys", "0", "A=4DATK", "128.17", "15.71", "1.60", "10.1", "-.99", "Lysine", "Lisina"},
    {"N", "Asn", "0", "ATRKATK", "114.11", "12.82", "0.09", "10.0", "-0.60", "Aspargine", "Aspargina"},
    {"R", "Arg", "0", "AC2EERRRDATK", "156.19", "14.28", "0.83", "9.1", "-1.01", "Arginine", "Arginina"},
    {"S", "Ser", "2", "KRDATK", "87.08", "9.47", "0.14", "7.5", "-0.04", "Serine", "Serina"},
    {"I", "Ile", "1", "MRDMDATK", "113.16", "21.40", "3.07", "4.9", "1.80", "Isoleucine", "Isoleucina"},
    {"M", "Met", "1", "MSRRDATK", "131.19", "16.25", "1.40", "5.3", "1.23", "Methionine", "Metionina"},
    {"T", "Thr", "2", "MDKDATK", "101.11", "15.77", "0.54", "6.6", "0.26", "Threonine", "Treonina"},
    {"E", "Glu", "0", "KTRRDATK", "129.12", "13.57", "0.65", "12.5", "-0.64", "Glutamic Acid", "Acido Glutamico"},
    {"D", "Asp", "0", "KTRDATK", "115.09", "11.68", "0.64", "13.0", "-0.77", "Aspartic Acid", "Acido Aspartico"},
    {"G", "Gly", "2", "ARKT", "57.05", "3.40", "0.10", "7.9", "0.00", "Glycine", "Glicina"},
    {"V", "Val", "1", "MDMDATK", "99.14", "21.57", "1.79", "5.6", "1.22", "Valine", "Valina"},
    {"A", "Ala", "2", "MDATK", "71.09", "11.50", "0.83", "7.0", "0.31", "Alanine", "Alanina"},
    {"t", "ter", "-", " ", "0", " ", " ", " ", " ", "Terminator", "Terminador"},
    {"Y", "Tyr", "1", "K*RDATK", "163.18", "18.03", "2.97", "5.7", "0.96", "Tyrosine", "Tirosina"},
    {"W", "Trp", "1", "D2DD2DC2C/ED2C/RDATK", "186.21", "21.67", "0.31", "5.3", "2.25", "Tryptophane", "Triptofano"},
    {"C", "Cys", "1", "JRDATK", "103.15", "13.46", "1.48", "5.5", "1.54", "Cysteine", "Cisteina"},
    {"L", "Leu", "1", "MDMRDATK", "113.16", "21.40", "2.52", "4.9", "1.70", "Leucine", "Leucina"},
    {"F", "Phe", "1", "*RDATK", "147.18", "19.80", "2.75", "5.0", "1.79", "Phenylalanine", "Fenilalanina"},
    {"Q", "Gln", "0", "ATRRDATK", "128.14", "14.45", "0.00", "8.6", "-0.22", "Glutamine", "Glutamina"},
    {"H", "His", "0", "C2DN2DE/RDATK", "137.14", "13.69", "1.10", "8.4", "0.13", "Histidine", "Histidina"},
    {"P", "Pro", "2", "DRRRE/TK", "97.12", "17.43", "2.70", "6.6", "0.72", "Proline", "Prolina"},
};

// Per codon, in row order: column 0, column 1, column 6.
struct CodonRow {
    const char* codon;
    const char* amino;
    // Held per codon because codons of one amino acid differ here: AAA has "1.91" and AAG "2.42",
    // though both belong to K.
    const char* klump;
};

// The order is binding: entry i becomes table row i + 1, where i is the codon read as a base-4
// number with the digits A 0, G 1, U 2, C 3. GUC gives 1 * 16 + 2 * 4 + 3 = 27 and so stands in
// row 28.
const CodonRow Codons[64] = {
    {"AAA", "K", "1.91"},  {"AAG", "K", "2.42"}, {"AAU", "N", "1.25"},  {"AAC", "N", "2.42"},
    {"AGA", "R", "3.46"},  {"AGG", "R", "3.94"}, {"AGU", "S", "3.46"},  {"AGC", "S", "4.3"},
    {"AUA", "I", "-0.04"}, {"AUG", "M", "1.13"}, {"AUU", "I", "0.61"},  {"AUC", "I", "1.13"},
    {"ACA", "T", "3.46"},  {"ACG", "T", "4.3"},  {"ACU", "T", "3.46"},  {"ACC", "T", "3.94"},
    {"GAA", "E", "2.95"},  {"GAG", "E", "3.46"}, {"GAU", "D", "2.3"},   {"GAC", "D", "3.46"},
    {"GGA", "G", "4.43"},  {"GGG", "G", "4.91"}, {"GGU", "G", "4.43"},  {"GGC", "G", "5.27"},
    {"GUA", "V", "2.95"},  {"GUG", "V", "3.46"}, {"GUU", "V", "2.3"},   {"GUC", "V", "3.46"},
    {"GCA", "A", "5.14"},  {"GCG", "A", "5.98"}, {"GCU", "A", "5.14"},  {"GCC", "A", "5.63"},
    {"UAA", "t", "1.25"},  {"UAG", "t", "1.13"}, {"UAU", "Y", "-0.04"}, {"UAC", "Y", "1.13"},
    {"UGA", "t", "3.46"},  {"UGG", "W", "3.94"}, {"UGU", "C", "3.46"},  {"UGC", "C", "4.3"},
    {"UUA", "L", "1.25"},  {"UUG", "L", "2.42"}, {"UUU", "F", "1.93"},  {"UUC", "F", "2.42"},
    {"UCA", "S", "3.46"},  {"UCG", "S", "4.3"},  {"UCU", "S", "3.46"},  {"UCC", "S", "3.94"},
    {"CAA", "Q", "2.95"},  {"CAG", "Q", "3.46"}, {"CAU", "H", "2.3"},   {"CAC", "H", "3.46"},
    {"CGA", "R", "5.14"},  {"CGG", "R", "5.63"}, {"CGU", "R", "5.14"},  {"CGC", "R", "5.98"},
    {"CUA", "L", "2.3"},   {"CUG", "L", "3.46"}, {"CUU", "L", "2.95"},  {"CUC", "L", "3.46"},
    {"CCA", "P", "4.43"},  {"CCG", "P", "5.27"}, {"CCU", "P", "4.43"},  {"CCC", "P", "4.91"},
};

QString latin1(const char* s) { return QString::fromLatin1(s); }

} // namespace

// Joins each codon with the values of its amino acid, so that a property shared by several codons
// is written down just once above.
PropertyTable PropertyTable::builtIn() {
    PropertyTable t;
    t.setColumnCount(14);
    for (int c = 0; c < 14; ++c) t.setCell(c, 0, latin1(Headings[c]));
    QHash<QString, const AminoRow*> byLetter;
    // The loop variable must be a reference: &a is then the address of the element in the static
    // array and stays valid after the loop.
    for (const AminoRow& a : Aminos) byLetter.insert(latin1(a.letter), &a);
    for (int r = 1; r <= 64; ++r) {
        const CodonRow& c = Codons[r - 1];
        // Each letter used in Codons needs a row in Aminos, because value() gives a null pointer
        // for an unknown key and the result is dereferenced at once.
        const AminoRow& a = *byLetter.value(latin1(c.amino));
        // Listed in column order; the nullptr holds the place of column 5 so that klump lands in
        // column 6. The loop below fills column 5 from grayLabel(r), which is given the row and
        // not the codon.
        const char* const cells[14] = {c.codon,        a.letter,     a.three,      a.hydrophobic,
                                       a.kln,          nullptr,      c.klump,      a.mass,
                                       a.zimj680102,   a.zimj680101, a.woec730101, a.fauj830101,
                                       a.english,      a.spanish};
        for (int col = 0; col < 14; ++col)
            t.setCell(col, r, col == 5 ? grayLabel(r) : latin1(cells[col]));
    }
    return t;
}
