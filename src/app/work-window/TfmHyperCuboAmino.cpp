// The work window's amino-acid definition: the "Defining" box, the panel at
// the left of the model with its grid, and the "Copy colums" report.

#include "app/widgets/AminoCodeDelegate.h"
#include "app/widgets/AminoCodeModel.h"
#include "app/widgets/Emboss.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/PropertyTable.h"
#include "view/Canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// Runs the panel where codons are set against alignment lines, keeping the grid's current row, the
// line selector and the model picture on the same line. Ticking the box shows the panel and
// refills the grid from the alignment at the typed position; every row change then ends in
// sgAminoCodeSelectCell, which updates the alignment state and redraws. Clicks on the model travel
// the other way, through defineHoveredCodon into the current row. Methods here count rows from 1,
// while Qt indexes and the selector count from 0, hence the repeated plus and minus one.
bool TfmHyperCubo::aminoGridWithPanel = false;

QWidget* TfmHyperCubo::buildAminoPanel() {
    pnAnalizarAmino = new QFrame;
    pnAnalizarAmino->setObjectName(QStringLiteral("pnAnalizarAmino"));
    pnAnalizarAmino->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* v = new QVBoxLayout(pnAnalizarAmino);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);

    sbCopiarAnalisis = new QToolButton(pnAnalizarAmino);
    sbCopiarAnalisis->setObjectName(QStringLiteral("sbCopiarAnalisis"));
    sbCopiarAnalisis->setText(QStringLiteral("Cop&y colums"));
    sbCopiarAnalisis->setToolTip(
        QStringLiteral("Copy these colums to the end of 'Alignment Data'"));
    sbCopiarAnalisis->setFont(arialFont(11, true));
    sbCopiarAnalisis->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(sbCopiarAnalisis, &QToolButton::clicked, this, [this] { sbCopiarAnalisisClick(); });
    v->addWidget(sbCopiarAnalisis);

    aminoCodeModel = new AminoCodeModel(pnAnalizarAmino);
    // Needs aminoCodeModel and sbCopiarAnalisis in place, since the grid attaches to the one and
    // follows the other in the tab order.
    if (aminoGridWithPanel)
        buildAminoGrid();
    pnAnalizarAmino->hide();

    connect(cbAnalizarAmino, &QCheckBox::toggled, this, [this] { cbAnalizarAminoClick(); });
    return pnAnalizarAmino;
}

void TfmHyperCubo::buildAminoGrid() {
    // Stored before anything else, because the lines below reach the grid through the same holder
    // whose first use runs this method.
    sgAminoCode.set(new QTableView(pnAnalizarAmino));
    sgAminoCode->setObjectName(QStringLiteral("sgAminoCode"));
    // Must precede the currentChanged connection below: setModel gives the view a new selection
    // model, and a connection to the earlier one would be lost.
    sgAminoCode->setModel(aminoCodeModel);
    sgAminoCode->setItemDelegate(new AminoCodeDelegate(sgAminoCode));
    sgAminoCode->verticalHeader()->hide();
    QHeaderView* header = sgAminoCode->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setMinimumSectionSize(10);
    header->resizeSection(0, 41);
    header->resizeSection(1, 57);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    sgAminoCode->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgAminoCode->verticalHeader()->setDefaultSectionSize(20);
    sgAminoCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgAminoCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgAminoCode->setSelectionMode(QAbstractItemView::SingleSelection);
    sgAminoCode->setSelectionBehavior(QAbstractItemView::SelectItems);
    sgAminoCode->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::EditKeyPressed);
    sgAminoCode->setFont(arialFont(12, true));
    sgAminoCode->setWordWrap(false);
    // Both columns (41 + 57 = 98), the scroll bar that is always on and the two frame edges;
    // nothing may be cut off, as horizontal scrolling is off.
    const int width = 41 + 57 + sgAminoCode->verticalScrollBar()->sizeHint().width() +
                      2 * sgAminoCode->frameWidth();
    sgAminoCode->setFixedWidth(width);
    connect(sgAminoCode->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!closing && !m_movingAminoRow && current.isValid())
                    sgAminoCodeSelectCell(current.column(), current.row() + 1);
            });
    pnAnalizarAmino->layout()->addWidget(sgAminoCode);
    static_cast<QBoxLayout*>(pnAnalizarAmino->layout())->setStretchFactor(sgAminoCode, 1);
    // The 4 is the layout's left and right margins of 2 each.
    pnAnalizarAmino->setFixedWidth(width + 4 + 2 * pnAnalizarAmino->frameWidth());
    // Tab goes from the copy button to the grid, as it would had the grid
    // been made with the button.
    QWidget::setTabOrder(sbCopiarAnalisis, sgAminoCode);
}

void TfmHyperCubo::cbAnalizarAminoClick() {
    const bool shown = cbAnalizarAmino->isChecked();
    // Builds the grid before the panel appears, so that the layout pass below already counts its
    // width.
    if (shown)
        sgAminoCode.get();
    pnAnalizarAmino->setVisible(shown);
    // The model image is narrower or wider now: let it take its new size at
    // once, then centre the model on it again and redraw.
    if (QLayout* l = tsCubo->layout()) l->activate();
    // Without a canvas there is no picture to resize yet.
    if (modelCanvas && modelImage->size() != modelCanvas->size()) FormResize();
    sbMoverIzqDerChange();
    if (!shown) return;
    cbVecino1Bit->setChecked(false);
    cbVecino2Bit->setChecked(false);
    rbSeleccion->setChecked(true);
    FillAminoGrid();
}

// With no line selected the index is -1, so row is 0: no grid row is made current and
// sgAminoCodeSelectCell returns at once.
void TfmHyperCubo::FillAminoGrid() {
    aminoCodeModel->fill(alignment, edPosicion->text());
    const int row = cbNombresAlineacion->currentIndex() + 1;
    // The grid's current row follows the current line, so that a click on
    // the model defines the codon of the line the selector shows.
    if (row >= 1 && row <= aminoCodeModel->rowCount()) {
        // The flag silences currentChanged, which would otherwise draw the model a second time.
        // The direct call at the end is still needed, since the signal stays quiet when the row
        // was current already.
        m_movingAminoRow = true;
        sgAminoCode->setCurrentIndex(aminoCodeModel->index(row - 1, 1));
        m_movingAminoRow = false;
    }
    sgAminoCodeSelectCell(1, row);
}

void TfmHyperCubo::sgAminoCodeSelectCell(int /*column*/, int row) {
    const AminoDefinition& grid = aminoCodeModel->definition();
    if (row <= 0 || grid.rowCount() < 2 || row - 1 >= cbNombresAlineacion->count()) return;
    {
        // Keeps the selector's own change handling from running while the grid drives it.
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setCurrentIndex(row - 1);
    }
    alignment.setCurrentLine(row - 1);
    alignment.setCurrentCodon(grid.cell(0, row).trimmed());
    pnCodonActual->setText(alignment.currentCodon());
    DrawModel();
}

int TfmHyperCubo::aminoGridRow() const {
    const QModelIndex current = sgAminoCode->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

// An actual change emits currentChanged, and so moves the selector and redraws.
void TfmHyperCubo::setAminoGridRow(int row) {
    if (row < 1 || row > aminoCodeModel->rowCount() || row == aminoGridRow()) return;
    // An invalid index has column -1; it becomes 0.
    const int column = std::max(0, sgAminoCode->currentIndex().column());
    sgAminoCode->setCurrentIndex(aminoCodeModel->index(row - 1, column));
}

void TfmHyperCubo::defineHoveredCodon() {
    aminoCodeModel->setCodon(aminoGridRow(), hoveredCodon);
}

// Reads the definition rather than the grid widget, so the grid need not have been built.
void TfmHyperCubo::sbCopiarAnalisisClick() {
    appendReportLines(aminoCodeModel->definition().report());
}

// The answer depends on the window's genetic code: W gives one codon under the standard code, but
// two under NCBI code 2, where UGA also reads as tryptophan.
QStringList TfmHyperCubo::codonsCodingFor(QChar letter) const {
    return table().codonsStartingWithAmino(letter);
}
