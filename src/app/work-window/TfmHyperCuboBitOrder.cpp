// The work window's side of the bit-order window: opening it on this
// window's alignment and writing what it shows back into the text.

#include "app/work-window/TfmHyperCubo.h"

#include "bitorder/TfmOrdenPorBits.h"
#include "props/TfmPropiedades.h"

#include <QApplication>
#include <QToolButton>

namespace {

// A report of a large alignment takes a moment to write.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void TfmHyperCubo::connectBitOrderButtons() {
    connect(sbBitOrder, &QToolButton::clicked, this, [this] { sbBitOrderClick(); });
    connect(sbCopyBitOrder, &QToolButton::clicked, this, [this] { sbCopyBitOrderClick(); });
    connect(sbCopySequences, &QToolButton::clicked, this, [this] { sbCopySequencesClick(); });
}

void TfmHyperCubo::sbBitOrderClick() {
    if (!fmOrdenPorBits) return;
    BitOrderInput input;
    input.positionCount = alignment.positionCount();
    input.lineNames = alignment.lineNames();
    input.lineSequences = alignment.lineSequences();
    input.letters = alignment.sequenceStore();
    input.codons = &codons;
    // The shared table, which outlives every work window, read with this
    // window's code.
    input.table = &fmPropiedades->table();
    input.code = &code();
    input.noiseThreshold = noiseThreshold;
    fmOrdenPorBits->setInput(std::move(input));
    fmOrdenPorBits->showWindow();
}

void TfmHyperCubo::sbCopyBitOrderClick() {
    if (!fmOrdenPorBits) return;
    const WaitCursor wait;
    appendReportLines(fmOrdenPorBits->analysis.orderReport());
}

void TfmHyperCubo::sbCopySequencesClick() {
    if (fmOrdenPorBits) appendReportLines(fmOrdenPorBits->sequences.report());
}
