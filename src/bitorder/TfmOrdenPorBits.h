#pragma once

#include "bitorder/BitOrderAnalysis.h"
#include "bitorder/BitOrderInput.h"
#include "bitorder/SequencesGrid.h"
#include "model/LazyInstance.h"

#include <QWidget>

class AlignmentGridModel;
class BitOrderGrid;
class QFrame;
class QLabel;
class QSplitter;
class QToolButton;
class SequencesGridModel;

// The bit-order window shared by all work windows: not modal, on top. Its
// upper grid shows an amino-acid alignment and reorders it by the one-bit
// neighbours of the amino acids in a chosen column; its lower grid collects
// the neighbour sequences found column by column.
class TfmOrdenPorBits : public QWidget {
    Q_OBJECT
public:
    explicit TfmOrdenPorBits(QWidget* parent = nullptr);
    ~TfmOrdenPorBits() override;

    // The noise threshold handed over by the work window last set.
    float noise = 0.0f;

    // --- input from a work window ----------------------------------------
    // Replaces what the window held (the noise threshold included).
    void setInput(BitOrderInput input);
    // Shows the window, which builds its grids; when it is already shown it
    // builds them again from the input and comes to the front. The first
    // showing gives it the geometry `first` (on the screen, without the
    // frame); later ones leave it where the user moved it, at the size the
    // user gave it.
    void showWindow(const QRect& first);
    // The size at which the upper grid shows some lines and the lower grid
    // its 24 rows without scrolling; the frame around it not included.
    QSize defaultSize() const;
    // Whether the window has been placed once.
    bool placed() const { return m_placed; }
    // A work window goes: its hypercube is no longer read live.
    void forgetCodons(const CodonArray* codons);
    // The work window of that hypercube reads it with another genetic code now.
    void followCode(const CodonArray* codons, const GeneticCode* code);

    // --- what the grids hold ----------------------------------------------
    BitOrderAnalysis analysis; // sgAlineacion
    SequencesGrid sequences;   // sgPosibles
    int selectedColumn() const { return analysis.selectedColumn(); }

    // --- controls -----------------------------------------------------------
    QFrame* pnTitulo = nullptr;
    QLabel* lbTitulo = nullptr;
    QToolButton* sbCopyAlignment = nullptr;
    BitOrderGrid* sgAlineacion = nullptr;
    QSplitter* spDivisor = nullptr;
    QFrame* pnPosibles = nullptr;
    QLabel* lbPosibles = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    BitOrderGrid* sgPosibles = nullptr;
    QFrame* pnBotonera = nullptr;
    QToolButton* sbTerminar = nullptr;
    QToolButton* sbClear = nullptr;

    // --- handlers -----------------------------------------------------------
    void FormShow();
    void sgAlineacionSelectCell(int column, int row);
    void sgPosiblesSelectCell(int column, int row);
    void sbCopyAlignmentClick();
    void SpeedButton1Click();
    void sbClearClick();
    void sbTerminarClick();

    QString OneBitNeighbourLetters(QChar letter) const {
        return analysis.OneBitNeighbourLetters(letter);
    }
    float LetterFrequency(QChar letter, int column) const;
    void FindSequence(int column);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* titleBar(const char* name, const QString& caption, QLabel** label, QToolButton** copy,
                     const char* copyName);
    BitOrderGrid* grid(const char* name);
    // The height the lower part (its title, the headings and 23 rows) needs.
    int sequencesPartHeight() const;
    int alignmentPartHeight() const;

    AlignmentGridModel* m_alignmentModel = nullptr;
    SequencesGridModel* m_sequencesModel = nullptr;
    bool m_placed = false;
};

// Made when first used (start-up opens it, the program's end frees it).
extern LazyInstance<TfmOrdenPorBits> fmOrdenPorBits;
