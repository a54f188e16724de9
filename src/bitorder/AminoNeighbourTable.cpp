/*
 * Answers which amino-acid letters lie one or two label bits away from a given letter. Under the
 * standard code neighbours() reads the stored table; under another it looks in tables built by
 * computed() for the known codes, and computes one on the spot for a code not among them. The
 * stored table also fixes the letter order, through letterRank(), in which computed rows and sets
 * are arranged.
 */
#include "bitorder/AminoNeighbourTable.h"

#include "model/GeneticCode.h"

#include <QtAlgorithms>
#include <algorithm>
#include <array>

namespace AminoNeighbourTable {

namespace {

using namespace Qt::StringLiterals;

constexpr Row Table[RowCount] = {
    {'A', "GPTV"_L1, "DEGILMPRSTV"_L1},
    {'C', "RStWY"_L1, "FGHNPRSTtWY"_L1},
    {'D', "EGHNV"_L1, "AEGHIKLNQRSVY"_L1},
    {'E', "DGKQV"_L1, "ADGHIKLMNQRtV"_L1},
    {'F', "ILSY"_L1, "CHILMNPSTtVY"_L1},
    {'G', "ADERS"_L1, "ACDEHKNPQRSTtVW"_L1},
    {'H', "DLQRY"_L1, "CDEFGLNPQRtVY"_L1},
    {'I', "FKLMNTV"_L1, "ADEFKLMNRSTtVY"_L1},
    {'K', "EIMNRt"_L1, "DEGILMNQRSTtVWY"_L1},
    {'L', "FHIMPQStV"_L1, "ADEFHIKMPQRStTVWY"_L1},
    {'M', "IKLTV"_L1, "AEFIKLNRSTtV"_L1},
    {'N', "DIKSY"_L1, "CDEFGHIKMRSTVYt"_L1},
    {'P', "ALRS"_L1, "ACFGHLQRSTtVW"_L1},
    {'Q', "EHLRt"_L1, "DEGHKLPRtVWY"_L1},
    {'R', "CGHKPQStTW"_L1, "ACDEGHIKLMNPQStTWY"_L1},
    {'S', "CFGLNPRTtW"_L1, "ACDFGIKLMNPRTtWY"_L1},
    {'T', "AIMRS"_L1, "ACFGIKLMNPRStVW"_L1},
    {'V', "ADEILM"_L1, "ADEFGHIKLMNPQT"_L1},
    {'W', "CRSt"_L1, "CGKLPQRSTtY"_L1},
    {'Y', "CFHNt"_L1, "CDFHIKLNQRStW"_L1},
    {'t', "CKLQRSWY"_L1, "CEFGHIKLMNPQRSTWY"_L1},
};

} // namespace

const Row* rows() {
    return Table;
}

const Row* find(QChar letter) {
    // The comparison is case-sensitive, which keeps 'T' and 't' on separate rows.
    for (const Row& r : Table)
        if (QLatin1Char(r.letter) == letter) return &r;
    return nullptr;
}

} // namespace AminoNeighbourTable

namespace AminoNeighbourTable {

namespace {

// The built-in arrangement's two bits per base.
constexpr char LabelBases[4] = {'A', 'G', 'U', 'C'};

QString codonOfLabel(int label) {
    QString codon(3, QLatin1Char('A'));
    // The first base sits in the two highest bits. Label 27 is 01 10 11: the shifts by 4, 2 and 0
    // give 1, 2 and 3, hence GUC.
    for (int b = 0; b < 3; ++b) codon[b] = QLatin1Char(LabelBases[(label >> (4 - 2 * b)) & 3]);
    return codon;
}

// The letters of the stored table in their order, for ordering computed sets.
int letterRank(QChar letter) {
    for (int i = 0; i < RowCount; ++i)
        if (QLatin1Char(Table[i].letter) == letter) return i;
    // A letter without a stored row ranks after the whole table, by its character code: '*' gets
    // 21 + 42 = 63.
    return RowCount + letter.unicode();
}

void addInOrder(QString& set, QChar letter) {
    // The set stays sorted and free of duplicates at each insertion: 'D' (rank 2) put into "AG"
    // (ranks 0 and 5) gives "ADG".
    if (set.contains(letter)) return;
    qsizetype at = 0;
    while (at < set.size() && letterRank(set[at]) < letterRank(letter)) ++at;
    set.insert(at, letter);
}

} // namespace

std::vector<ComputedRow> computed(const GeneticCode& code) {
    std::array<QChar, 64> letters;
    for (int label = 0; label < 64; ++label) letters[size_t(label)] = code.letter(codonOfLabel(label));
    std::vector<ComputedRow> out;
    for (int label = 0; label < 64; ++label) {
        const QChar letter = letters[size_t(label)];
        auto row = std::find_if(out.begin(), out.end(),
                                [&](const ComputedRow& r) { return r.letter == letter; });
        if (row == out.end()) {
            auto at = std::find_if(out.begin(), out.end(), [&](const ComputedRow& r) {
                return letterRank(r.letter) > letterRank(letter);
            });
            // Inserting may move the vector's storage, so the row is taken from what insert()
            // returns; the earlier iterator is no longer valid.
            row = out.insert(at, ComputedRow{letter, QString(), QString()});
        }
        for (int other = 0; other < 64; ++other) {
            const QChar o = letters[size_t(other)];
            if (o == letter) continue;
            // The set bits of the XOR are the label bits that differ. AAA to AAG is one bit (00 to
            // 01), AAA to AAC two (00 to 11). Since all codons of a letter add to one row, another
            // letter can end up in both sets.
            const int bits = qPopulationCount(quint32(label ^ other));
            if (bits == 1)
                addInOrder(row->oneBit, o);
            else if (bits == 2)
                addInOrder(row->twoBits, o);
        }
    }
    return out;
}

bool neighbours(const GeneticCode& code, QChar letter, QString* oneBit, QString* twoBits) {
    if (code.id == GeneticCode::standard().id) {
        const Row* row = find(letter);
        // On failure the two output strings are left as the caller had them.
        if (!row) return false;
        *oneBit = QString(row->oneBit);
        *twoBits = QString(row->twoBits);
        return true;
    }
    // Every code NCBI defines, computed once.
    static const std::vector<std::vector<ComputedRow>> tables = [] {
        std::vector<std::vector<ComputedRow>> t;
        // The tables follow the order of GeneticCode::all(), because the lookup below uses one
        // index for both.
        for (const GeneticCode& c : GeneticCode::all()) t.push_back(computed(c));
        return t;
    }();
    std::vector<ComputedRow> own;
    const std::vector<ComputedRow>* rows = nullptr;
    const std::vector<GeneticCode>& codes = GeneticCode::all();
    for (size_t i = 0; i < codes.size() && !rows; ++i)
        if (codes[i].id == code.id) rows = &tables[i];
    // The local vector is declared outside the loops so that this pointer stays valid until the
    // search ends.
    if (!rows) rows = &(own = computed(code));
    for (const ComputedRow& row : *rows)
        if (row.letter == letter) {
            *oneBit = row.oneBit;
            *twoBits = row.twoBits;
            return true;
        }
    return false;
}

} // namespace AminoNeighbourTable
