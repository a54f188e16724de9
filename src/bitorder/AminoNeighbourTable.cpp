#include "bitorder/AminoNeighbourTable.h"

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
    for (const Row& r : Table)
        if (QLatin1Char(r.letter) == letter) return &r;
    return nullptr;
}

} // namespace AminoNeighbourTable
