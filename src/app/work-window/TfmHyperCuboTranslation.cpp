// The work window's side of translation and threading: the commands of the
// Alignment Data tab, and the texts they make from this window's alignment.
// The main window opens the new work window that holds them.

#include "app/work-window/TfmHyperCubo.h"

#include "alignment/CodonThreading.h"
#include "alignment/CodonTranslation.h"
#include "app/widgets/FlowLayout.h"

#include <QComboBox>
#include <QToolButton>

// Builds the controls for translating, choosing the reading frame and threading codons, and makes
// the resulting texts from the window's alignment. The two buttons only emit signals; the texts
// come from translatedText() and threadedText(), which read the alignment as it stands, so a
// pending parse has to be settled by parseIfPending() first. A new frame also discards the counted
// profile and redraws the model.
void TfmHyperCubo::buildTranslationControls(FlowLayout* bar) {
    QWidget* parent = bar->parentWidget();
    sbTranslate = new QToolButton(parent);
    sbTranslate->setObjectName(QStringLiteral("sbTranslate"));
    sbTranslate->setText(QStringLiteral("Tr&anslate"));
    sbTranslate->setToolTip(QStringLiteral("Translate the codons into a new window"));
    sbTranslate->setAutoRaise(true);
    cbFrame = new QComboBox(parent);
    cbFrame->setObjectName(QStringLiteral("cbFrame"));
    cbFrame->addItems(
        {QStringLiteral("Frame 1"), QStringLiteral("Frame 2"), QStringLiteral("Frame 3")});
    cbFrame->setToolTip(QStringLiteral("Reading frame"));
    sbThreadCodons = new QToolButton(parent);
    sbThreadCodons->setObjectName(QStringLiteral("sbThreadCodons"));
    sbThreadCodons->setText(QStringLiteral("T&hread codons\u2026"));
    sbThreadCodons->setToolTip(QStringLiteral(
        "Thread the codons of nucleotide sequences onto the amino acids, into a new window"));
    sbThreadCodons->setAutoRaise(true);
    bar->addWidget(sbTranslate);
    bar->addWidget(cbFrame);
    bar->addWidget(sbThreadCodons);
    connect(sbTranslate, &QToolButton::clicked, this, [this] { sbTranslateClick(); });
    // activated is emitted only for a choice by the user, so setting the index from code does not
    // run the handler.
    connect(cbFrame, &QComboBox::activated, this, [this] { cbFrameChange(); });
    connect(sbThreadCodons, &QToolButton::clicked, this, [this] { sbThreadCodonsClick(); });
    enableTranslationControls();
}

// Kind 1 enables translation and the frame, kind 2 enables threading, and any other kind leaves
// all three off. The controls must exist already, which is why they are built before this is
// called.
void TfmHyperCubo::enableTranslationControls() {
    const int kind = alignment.alignmentKind();
    sbTranslate->setEnabled(kind == 1);
    cbFrame->setEnabled(kind == 1);
    sbThreadCodons->setEnabled(kind == 2);
}

void TfmHyperCubo::cbFrameChange() {
    const int frame = cbFrame->currentIndex() + 1;
    // The box counts from 0 and the frames from 1, so the second entry gives frame 2. A box
    // without a selection has index -1, which gives 0 and is ignored here, as is choosing the same
    // frame again, which would throw away the counts for nothing.
    if (frame < 1 || frame == m_readingFrame) return;
    m_readingFrame = frame;
    // The usage and the profile count the codons of the frame.
    profile.clear();
    DrawModel();
}

void TfmHyperCubo::sbTranslateClick() {
    Q_EMIT translationAsked();
}

void TfmHyperCubo::sbThreadCodonsClick() {
    Q_EMIT threadingAsked();
}

// Settles a waiting parse by showing the model tab and running its change handler, so the visible
// tab may change as a side effect.
void TfmHyperCubo::parseIfPending() {
    if (!alignment.parsePending) return;
    showModelTab();
    pcCuboChange();
}

TranslatedAlignment TfmHyperCubo::translatedText() const {
    return translateAlignment(alignment.lineNames().toList(), alignment.lineSequences().toVector(),
                              code(), readingFrame(), windowTitle());
}

ThreadedAlignment TfmHyperCubo::threadedText(const CodingSequences& sequences,
                                             const QString& fileName) const {
    return threadCodons(alignment.lineNames().toList(), alignment.lineSequences().toVector(),
                        sequences.sequences, code(), windowTitle(), fileName, sequences.release);
}
