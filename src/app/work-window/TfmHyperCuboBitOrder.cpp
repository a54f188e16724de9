// The work window's side of the bit-order window: opening it on this
// window's alignment and writing what it shows back into the text.

#include "app/work-window/TfmHyperCubo.h"

#include "app/main-window/TfmTessaron.h"
#include "app/widgets/WindowPlacement.h"
#include "bitorder/TfmOrdenPorBits.h"
#include "props/TfmPropiedades.h"

#include <QApplication>
#include <QMdiArea>
#include <QScreen>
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
    if (!fmOrdenPorBits.get()) return;
    fmOrdenPorBits->setInput(bitOrderInput());
    fmOrdenPorBits->showWindow(fmOrdenPorBits->placed() ? QRect() : bitOrderPlace());
}

BitOrderInput TfmHyperCubo::bitOrderInput() const {
    BitOrderInput input;
    input.positionCount = alignment.positionCount();
    input.lineNames = alignment.lineNames().toList();
    input.lineSequences = alignment.lineSequences().toVector();
    input.letters = alignment.sequenceStore();
    input.codons = &codons;
    // The shared table, which outlives every work window, read with this
    // window's code.
    input.table = &fmPropiedades->table();
    input.code = &code();
    input.noiseThreshold = noiseThreshold;
    return input;
}

QRect TfmHyperCubo::bitOrderPlace() const {
    // Beside this window where the screen has room, never over the main
    // window's menu bar and tool bar.
    const QWidget* main = window();
    const QMargins frame = WindowPlacement::frameMargins(*main);
    const QRect work(parentWidget() ? parentWidget()->mapToGlobal(geometry().topLeft()) : pos(), size());
    const QRect outer = main->frameGeometry();
    const int cleared = fmTessaron && fmTessaron->mdiArea ? fmTessaron->mdiArea->mapToGlobal(QPoint(0, 0)).y()
                                                          : outer.top();
    const QRect keepClear(outer.left(), outer.top(), outer.width(), cleared - outer.top());
    const QScreen* s = QGuiApplication::screenAt(work.center());
    if (!s)
        s = main->screen();
    const QRect available = s ? s->availableGeometry() : outer;
    return WindowPlacement::beside(fmOrdenPorBits->defaultSize().grownBy(frame), work, keepClear, available) - frame;
}

void TfmHyperCubo::sbCopyBitOrderClick() {
    if (!fmOrdenPorBits.get()) return;
    const WaitCursor wait;
    appendReportLines(fmOrdenPorBits->analysis.orderReport());
}

void TfmHyperCubo::sbCopySequencesClick() {
    if (fmOrdenPorBits.get()) appendReportLines(fmOrdenPorBits->sequences.report());
}
