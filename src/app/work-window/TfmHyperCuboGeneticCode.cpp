// The work window's genetic code: the table every reading of a codon's amino
// acid goes through, and the marks of the codons the code reads otherwise.

#include "app/work-window/TfmHyperCubo.h"

#include "bitorder/TfmOrdenPorBits.h"
#include "model/GeneticCode.h"
#include "props/TfmPropiedades.h"

const PropertyTable& TfmHyperCubo::table() const {
    return m_codeTable.get(fmPropiedades->table(), code());
}

const GeneticCode& TfmHyperCubo::code() const {
    const GeneticCode* c = GeneticCode::byId(geneticCode);
    return c ? *c : GeneticCode::standard();
}

void TfmHyperCubo::setGeneticCode(int id) {
    const GeneticCode* c = GeneticCode::byId(id);
    if (!c)
        return;
    geneticCode = id;
    // An open bit-order window reads this window's hypercube with its code.
    if (fmOrdenPorBits.exists())
        fmOrdenPorBits->followCode(&codons, c);
    DrawModel();
}

void TfmHyperCubo::setShowChanges(bool on) {
    showChanges = on;
    DrawModel();
}

std::bitset<64> TfmHyperCubo::changedVertices() const {
    std::bitset<64> changed;
    if (!showChanges)
        return changed;
    const GeneticCode& c = code();
    for (size_t v = 0; v < codons.size(); ++v) changed[v] = c.differsFromStandard(codons[v].name());
    return changed;
}
