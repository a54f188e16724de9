/*
 * Builds the bit-order window and links its two grids to the data behind them. Input goes into
 * analysis through setInput; showing the window then runs FormShow, which rebuilds the upper grid
 * and gives the lower one the same number of columns. A cell chosen in the upper grid reorders the
 * lines, and one in the lower grid writes that column's neighbour sequence into sequences. Changes
 * to what the grids show go through the two models, so that the views hear of them.
 */
#include "bitorder/TfmOrdenPorBits.h"

#include "bitorder/AlignmentGridModel.h"
#include "bitorder/BitOrderGrid.h"
#include "bitorder/NeighbourSequence.h"
#include "bitorder/SequencesGridModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

LazyInstance<TfmOrdenPorBits> fmOrdenPorBits;

namespace {

// The wait cursor while a grid is worked on; pending paints go first, so the
// window shows the click before the work starts.
class WaitCursor {
public:
    WaitCursor() {
        // User input stays queued during this call, so a second click cannot start another handler
        // from here; paints and timers can still run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Qt stacks override cursors, so each one set needs exactly one restore; that is why copying
    // is ruled out.
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QFont captionFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

// Whole grids go to the clipboard as UTF-8 text, without a second copy as UTF-16.
void copyText(QByteArray text) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), text);
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

QToolButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

} // namespace

// The title bars and grids are made without a parent and get one when a layout takes them in. The
// models come after the grids and refer to the members analysis and sequences, so they must not
// outlive these.
TfmOrdenPorBits::TfmOrdenPorBits(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmOrdenPorBits"));
    setWindowTitle(QStringLiteral("Bit order"));
    resize(820, 600);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    spDivisor = new QSplitter(Qt::Vertical, this);
    spDivisor->setObjectName(QStringLiteral("spDivisor"));
    spDivisor->setChildrenCollapsible(false);

    auto* upper = new QWidget(spDivisor);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    pnTitulo = titleBar("pnTitulo",
                        QStringLiteral("                    Click on a column to reorder the "
                                       "alingment according to the 1bit neighbours amount"),
                        &lbTitulo, &sbCopyAlignment, "sbCopyAlignment");
    sgAlineacion = grid("sgAlineacion");
    sgAlineacion->setCornerText(QStringLiteral("Line name"));
    upperLayout->addWidget(pnTitulo);
    upperLayout->addWidget(sgAlineacion, 1);

    auto* lower = new QWidget(spDivisor);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->setSpacing(0);
    pnPosibles = titleBar("pnPosibles",
                          QStringLiteral("                    Click on a column to find a sequence "
                                         "as follow: most representative [1]bit neighbous [2]bits "
                                         "neighbours [+] others"),
                          &lbPosibles, &SpeedButton1, "SpeedButton1");
    sgPosibles = grid("sgPosibles");
    lowerLayout->addWidget(pnPosibles);
    lowerLayout->addWidget(sgPosibles, 1);

    // Adding the parts in this order fixes their indexes, 0 for the upper and 1 for the lower,
    // which the stretch factors here and setSizes in showWindow rely on.
    spDivisor->addWidget(upper);
    spDivisor->addWidget(lower);
    spDivisor->setStretchFactor(0, 3);
    spDivisor->setStretchFactor(1, 2);
    layout->addWidget(spDivisor, 1);

    pnBotonera = new QFrame(this);
    pnBotonera->setObjectName(QStringLiteral("pnBotonera"));
    pnBotonera->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* bar = new QHBoxLayout(pnBotonera);
    bar->setContentsMargins(6, 4, 6, 4);
    sbTerminar = button(pnBotonera, "sbTerminar", QStringLiteral("&Quit"));
    sbClear = button(pnBotonera, "sbClear", QStringLiteral("&Clear sequences"));
    bar->addWidget(sbTerminar);
    bar->addWidget(sbClear);
    bar->addStretch(1);
    layout->addWidget(pnBotonera);

    m_alignmentModel = new AlignmentGridModel(analysis, this);
    m_sequencesModel = new SequencesGridModel(sequences, this);
    sgAlineacion->setModel(m_alignmentModel);
    sgPosibles->setModel(m_sequencesModel);

    // Both grids have the same columns: they scroll sideways together, so a
    // sequence stands under the column it was found for.
    QScrollBar* upperBar = sgAlineacion->horizontalScrollBar();
    QScrollBar* lowerBar = sgPosibles->horizontalScrollBar();
    // The two links do not chase each other, because a scroll bar emits valueChanged only when its
    // value really changes.
    connect(upperBar, &QScrollBar::valueChanged, lowerBar, &QScrollBar::setValue);
    connect(lowerBar, &QScrollBar::valueChanged, upperBar, &QScrollBar::setValue);

    // The line-name columns keep one width, so the columns stand over each other.
    connect(sgAlineacion, &BitOrderGrid::lineNameWidthChanged, sgPosibles, &BitOrderGrid::setLineNameWidth);
    // Setting the width sends no report, so these two links cannot loop either.
    connect(sgPosibles, &BitOrderGrid::lineNameWidthChanged, sgAlineacion, &BitOrderGrid::setLineNameWidth);

    connect(sgAlineacion, &BitOrderGrid::cellSelected, this,
            [this](int column, int row) { sgAlineacionSelectCell(column, row); });
    connect(sgPosibles, &BitOrderGrid::cellSelected, this,
            [this](int column, int row) { sgPosiblesSelectCell(column, row); });
    connect(sbCopyAlignment, &QToolButton::clicked, this, [this] { sbCopyAlignmentClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(sbClear, &QToolButton::clicked, this, [this] { sbClearClick(); });
    connect(sbTerminar, &QToolButton::clicked, this, [this] { sbTerminarClick(); });
}

// Members are destroyed after this body but before the QWidget base deletes the remaining
// children, hence the deletes by hand. Deleting the splitter takes both grids with it, so the
// views are gone before their models. A deleted child leaves its parent's list and is not deleted
// a second time.
TfmOrdenPorBits::~TfmOrdenPorBits() {
    // The grids and their models read the analysis, which is gone before the
    // base class takes the window down: they go first.
    delete spDivisor;
    spDivisor = nullptr;
    sgAlineacion = sgPosibles = nullptr;
    delete m_alignmentModel;
    delete m_sequencesModel;
    m_alignmentModel = nullptr;
    m_sequencesModel = nullptr;
}

// Hands the label and the button back through the two pointers, which must not be null. The button
// is left out of the layout and placed by hand over the label: 20 pixels high from y = 2, it fits
// the fixed height of 24. Being raised, it gets the clicks there.
QFrame* TfmOrdenPorBits::titleBar(const char* name, const QString& caption, QLabel** label,
                                  QToolButton** copy, const char* copyName) {
    auto* bar = new QFrame;
    bar->setObjectName(QLatin1String(name));
    bar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    bar->setFixedHeight(24);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(2, 0, 2, 0);
    *label = new QLabel(caption, bar);
    (*label)->setFont(captionFont());
    (*label)->setTextFormat(Qt::PlainText);
    h->addWidget(*label, 1);
    // The caption's leading blanks leave room for the small Copy button.
    *copy = button(bar, copyName, QStringLiteral("Copy"));
    (*copy)->setToolTip(QStringLiteral("Copy to clipboard"));
    (*copy)->setAutoRaise(true);
    (*copy)->setGeometry(3, 2, 56, 20);
    (*copy)->raise();
    return bar;
}

BitOrderGrid* TfmOrdenPorBits::grid(const char* name) {
    auto* g = new BitOrderGrid;
    g->setObjectName(QLatin1String(name));
    return g;
}

// ------------------------------------------------------------ input

void TfmOrdenPorBits::setInput(BitOrderInput input) {
    noise = input.noiseThreshold;
    // The change is handed to the model's reset instead of being made directly, as the view reads
    // the analysis through that model. The lower grid is untouched here and takes the new column
    // count only in FormShow.
    m_alignmentModel->reset([&] { analysis.setInput(std::move(input)); });
}

void TfmOrdenPorBits::showWindow(const QRect& first) {
    // A visible window gets no new show event from show(), so FormShow has to be called directly.
    if (isVisible()) {
        // New input while shown: both grids follow it, as a fresh showing does.
        FormShow();
        raise();
        activateWindow();
        return;
    }
    if (!m_placed) {
        m_placed = true;
        setGeometry(first);
        // The lower part as high as its rows need, as far as the window allows.
        layout()->activate();
        // Activating the layout first gives the splitter its real height before the window is
        // shown. The upper part is sure of its own need or a third, whichever is less: with a
        // total of 600 and needs of 300 and 520, the lower part gets min(520, 600 - 200) = 400.
        // With a total of 900 it gets its full 520, and the upper part the other 380.
        const int total = spDivisor->height() - spDivisor->handleWidth();
        const int lower = std::min(sequencesPartHeight(), total - std::min(alignmentPartHeight(), total / 3));
        spDivisor->setSizes({total - lower, lower});
    }
    show();
}

namespace {

// A grid's height for this many rows, with its headings and its horizontal bar.
int gridHeight(const BitOrderGrid& g, int rows) {
    // Room for the horizontal bar is always included, so its appearance does not hide the last
    // row.
    return g.horizontalHeader()->height() + rows * g.verticalHeader()->defaultSectionSize() +
           g.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &g) + 2 * g.frameWidth();
}

} // namespace

int TfmOrdenPorBits::sequencesPartHeight() const {
    // One row less than the grid counts, since row 0 is shown as the column headings.
    return pnPosibles->height() + gridHeight(*sgPosibles, SequencesGrid::BaseRowCount - 1);
}

int TfmOrdenPorBits::alignmentPartHeight() const {
    // A few lines at least, ten at most: the grid scrolls through the rest.
    return pnTitulo->height() + gridHeight(*sgAlineacion, std::clamp(analysis.lineCount(), 4, 10));
}

QSize TfmOrdenPorBits::defaultSize() const {
    // The style must be applied before sizes are read, as this may be called before the window was
    // ever shown.
    ensurePolished();
    return QSize(820, alignmentPartHeight() + spDivisor->handleWidth() + sequencesPartHeight() +
                          pnBotonera->sizeHint().height());
}

void TfmOrdenPorBits::forgetCodons(const CodonArray* codons) {
    analysis.forgetCodons(codons);
}

void TfmOrdenPorBits::followCode(const CodonArray* codons, const GeneticCode* code) {
    // Only the analysis is told, not the models; sequences already in the lower grid stay as they
    // were found.
    analysis.followCode(codons, code);
}

void TfmOrdenPorBits::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not rebuild the grids under the user.
    if (!event->spontaneous()) FormShow();
}

// ------------------------------------------------------------ handlers

void TfmOrdenPorBits::FormShow() {
    // The rebuild comes first, so the lower grid takes the column count the analysis has
    // afterwards. Sequences of columns that still exist are kept.
    m_alignmentModel->reset([this] { analysis.rebuild(); });
    m_sequencesModel->setGridColumnCount(analysis.columnCount());
}

void TfmOrdenPorBits::sgAlineacionSelectCell(int column, int row) {
    if (column < 1 || column > analysis.columnCount() || row < 1 || row > analysis.lineCount())
        return;
    const WaitCursor wait;
    // The line must be looked up before the reorder, while the row still means what the user
    // clicked. Grid rows start at 1 and analysis rows at 0: a click on row 5 reads analysis row 4,
    // and if that line moves to analysis row 0, the current cell goes to row 1.
    const int line = analysis.lineAtRow(row - 1);
    analysis.reorder(column);
    m_alignmentModel->orderChanged();
    // The current cell stays on the line the user chose, wherever it went.
    const int now = analysis.rowOfLine(line) + 1;
    // setCurrentCell makes no report; selectCell here would call this handler again.
    sgAlineacion->setCurrentCell(column, now);
    sgAlineacion->scrollTo(sgAlineacion->model()->index(now - 1, column - 1));
}

void TfmOrdenPorBits::sgPosiblesSelectCell(int column, int row) {
    if (column < 1 || column > sequences.columnCount() || row < 1 || row >= sequences.rowCount())
        return;
    // The row only has to lie in the grid; any cell of a column gives the same search.
    FindSequence(column);
}

float TfmOrdenPorBits::LetterFrequency(QChar letter, int column) const {
    return NeighbourSequence::LetterFrequency(analysis, letter, column);
}

void TfmOrdenPorBits::FindSequence(int column) {
    const WaitCursor wait;
    // When no letter passes the threshold the list is empty, and the model leaves the column as it
    // was.
    m_sequencesModel->write(column, NeighbourSequence::FindSequence(analysis, column, noise));
}

void TfmOrdenPorBits::sbCopyAlignmentClick() {
    const WaitCursor wait;
    copyText(analysis.gridText());
}

void TfmOrdenPorBits::SpeedButton1Click() {
    copyText(sequences.gridText());
}

void TfmOrdenPorBits::sbClearClick() {
    // The columns and their numbers stay; only the entries go.
    m_sequencesModel->clear();
}

void TfmOrdenPorBits::sbTerminarClick() {
    // The window is only hidden, so its input, sequences and place survive until it is shown
    // again.
    hide();
}
