/*
 * Runs the dialog that edits the property table and its arrangements, kept in m_table and
 * m_arrangements and shown through one model. Loading fills both, applies the chosen arrangement
 * to the table and resets the model; commands then change the table, and the two save commands
 * write through PropertyStore. The grids may be built later than the rest, so the current cell is
 * held in m_pendingCell until they exist. Cells are given as column and table row, with row 0 the
 * headings. The Cancel button's enabled state doubles as the record of unsaved changes.
 */
#include "props/TfmPropiedades.h"

#include "model/TessaronError.h"
#include "props/FrozenColumnsTable.h"
#include "props/PropertyStore.h"
#include "props/PropertyTableModel.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

TfmPropiedades* fmPropiedades = nullptr;

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog, push buttons are auto-default unless told otherwise, and Enter could then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

// The wait cursor while the workbooks are read, the previous one after.
struct WaitCursor {
    // Tied to scope, so the cursor also comes back when a read throws.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Shared by the label grid and the table; the labels stand beside their rows only while both use
// the same height.
constexpr int RowHeight = 22;

} // namespace

// The order counts: FormCreate loads the tables, which needs the combo box and Cancel button from
// buildControls and resets the model, so the reset handler is connected before it. With
// Grids::AtOnce the grids already exist at that point; otherwise the load leaves its cell in
// m_pendingCell.
TfmPropiedades::TfmPropiedades(QWidget* parent, Grids grids)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_model(new PropertyTableModel(m_table, this)) {
    setObjectName(QStringLiteral("fmPropiedades"));
    setWindowTitle(QStringLiteral("Edit properties"));
    setModal(true);
    resize(1000, 700);
    buildControls();
    if (grids == Grids::AtOnce)
        buildGrids();
    // A new table leaves the grids without a current cell.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_gridsBuilt)
            m_pendingCell = QPoint(-1, -1);
    });
    FormCreate();
}

// Grids that were put off are built just before the dialog is first shown. Later calls return at
// once from buildGrids.
void TfmPropiedades::setVisible(bool visible) {
    if (visible)
        buildGrids();
    QDialog::setVisible(visible);
}

TfmPropiedades::~TfmPropiedades() = default;

void TfmPropiedades::buildControls() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);

    pnTablaControl = new QWidget(this);
    pnTablaControl->setObjectName(QStringLiteral("pnTablaControl"));
    auto* bar = new QHBoxLayout(pnTablaControl);
    bar->setContentsMargins(0, 0, 0, 0);
    sbAdicionar = button(pnTablaControl, "sbAdicionar", QStringLiteral("&Add"));
    sbRenombrar = button(pnTablaControl, "sbRenombrar", QStringLiteral("&Rename"));
    sbCopiar = button(pnTablaControl, "sbCopiar", QStringLiteral("C&opy"));
    sbGrabar = button(pnTablaControl, "sbGrabar", QStringLiteral("&Save"));
    sbGrabarArreglo = button(pnTablaControl, "sbGrabarArreglo", QStringLiteral("Save &as ..."));
    cbArreglos = new QComboBox(pnTablaControl);
    cbArreglos->setObjectName(QStringLiteral("cbArreglos"));
    cbArreglos->setEditable(false);
    cbArreglos->setMinimumWidth(180);
    cbArreglos->setToolTip(QStringLiteral("Gray code arrangements"));
    // Stands in the box only until the first load, when fillArrangementList clears the list.
    cbArreglos->addItem(QStringLiteral("Morvane"));
    sbCancelar = button(pnTablaControl, "sbCancelar", QStringLiteral("&Cancel"));
    sbTerminar = button(pnTablaControl, "sbTerminar", QStringLiteral("&Quit"));
    for (QWidget* w : {static_cast<QWidget*>(sbAdicionar), static_cast<QWidget*>(sbRenombrar),
                       static_cast<QWidget*>(sbCopiar), static_cast<QWidget*>(sbGrabar),
                       static_cast<QWidget*>(sbGrabarArreglo), static_cast<QWidget*>(cbArreglos),
                       static_cast<QWidget*>(sbCancelar), static_cast<QWidget*>(sbTerminar)})
        bar->addWidget(w);
    bar->addStretch(1);
    v->addWidget(pnTablaControl);

    // An empty row that holds the place where buildGrids puts the labels and the table.
    m_gridRow = new QHBoxLayout;
    m_gridRow->setSpacing(0);
    v->addLayout(m_gridRow, 1);

    // Only setData raises cellEdited. Commands that change the table through other model methods
    // therefore mark it as edited themselves.
    connect(m_model, &PropertyTableModel::cellEdited, this, [this] { asgPropiedadesSetEditText(); });

    // Each command runs inside guarded, because an exception must not travel out of a slot into
    // Qt's event loop.
    connect(sbAdicionar, &QPushButton::clicked, this, [this] { guarded([this] { sbAdicionarClick(); }); });
    connect(sbRenombrar, &QPushButton::clicked, this, [this] { guarded([this] { sbRenombrarClick(); }); });
    connect(sbCopiar, &QPushButton::clicked, this, [this] { guarded([this] { sbCopiarClick(); }); });
    connect(sbGrabar, &QPushButton::clicked, this, [this] { guarded([this] { sbGrabarClick(); }); });
    connect(sbGrabarArreglo, &QPushButton::clicked, this, [this] { guarded([this] { sbGrabarArregloClick(); }); });
    // activated comes from the user's choice and not from setCurrentIndex. It also comes when the
    // same entry is picked again, which applies that arrangement anew.
    connect(cbArreglos, &QComboBox::activated, this, [this] { guarded([this] { cbArreglosChange(); }); });
    connect(sbCancelar, &QPushButton::clicked, this, [this] { guarded([this] { sbCancelarClick(); }); });
    connect(sbTerminar, &QPushButton::clicked, this, [this] { guarded([this] { sbTerminarClick(); }); });
}

void TfmPropiedades::buildGrids() {
    if (m_gridsBuilt)
        return;
    // Set before the widgets exist; from here on the other methods use the grids instead of
    // m_pendingCell, so nothing that relies on them may run until both are set below.
    m_gridsBuilt = true;
    QHBoxLayout* grids = m_gridRow;
    // The labels stand beside the rows: same row height, same header height,
    // scrolled together, and a foot as high as the table's horizontal bar.
    QFont bold = font();
    bold.setBold(true);
    sgGrayCode.set(new QTableWidget(PropertyTable::RowCount - 1, 1, this));
    sgGrayCode->setObjectName(QStringLiteral("sgGrayCode"));
    sgGrayCode->setFont(bold);
    sgGrayCode->setHorizontalHeaderLabels({PropertyTable::grayLabel(0)});
    sgGrayCode->verticalHeader()->hide();
    sgGrayCode->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgGrayCode->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgGrayCode->setSelectionMode(QAbstractItemView::SingleSelection);
    sgGrayCode->setFocusPolicy(Qt::NoFocus);
    sgGrayCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgGrayCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgGrayCode->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The labels are filled once and belong to positions, not to codons: when a row moves in the
    // table, its label stays where it was. Table row i has its label in grid row i - 1.
    for (int i = 1; i < PropertyTable::RowCount; ++i) {
        auto* item = new QTableWidgetItem(PropertyTable::grayLabel(i));
        item->setTextAlignment(Qt::AlignCenter);
        sgGrayCode->setItem(i - 1, 0, item);
    }
    sgGrayCode->setColumnWidth(0, 84);
    sgGrayCode->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgGrayCode->setFixedWidth(84 + 2 * sgGrayCode->frameWidth());
    auto* labels = new QVBoxLayout;
    labels->setSpacing(0);
    labels->addWidget(sgGrayCode, 1);
    m_grayFoot = new QWidget(this);
    m_grayFoot->setFixedHeight(0);
    labels->addWidget(m_grayFoot);
    grids->addLayout(labels);

    // Codon and Amino 1Letter stay in view when the table scrolls sideways.
    asgPropiedades.set(new FrozenColumnsTable(PropertyTableModel::FixedColumns, this));
    asgPropiedades->setObjectName(QStringLiteral("asgPropiedades"));
    // The model must be set before the connections below, since the selection model they use comes
    // with it and the view's own reset handling has to be connected first.
    asgPropiedades->setModel(m_model);
    asgPropiedades->setSelectionMode(QAbstractItemView::SingleSelection);
    asgPropiedades->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    asgPropiedades->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    asgPropiedades->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    asgPropiedades->setMouseTracking(true);
    // Mouse moves arrive at the viewports, and the frozen columns have one of their own, so both
    // are watched by eventFilter.
    asgPropiedades->viewport()->installEventFilter(this);
    asgPropiedades->frozenView()->viewport()->installEventFilter(this);
    asgPropiedades->frozenView()->setMouseTracking(true);
    asgPropiedades->horizontalHeader()->setDefaultSectionSize(100);
    asgPropiedades->horizontalHeader()->setSectionsMovable(true);
    asgPropiedades->verticalHeader()->setSectionsMovable(true);
    asgPropiedades->verticalHeader()->setToolTip(QStringLiteral("Drag a row to move its codon"));
    grids->addWidget(asgPropiedades, 1);

    for (QTableView* t : {static_cast<QTableView*>(sgGrayCode), static_cast<QTableView*>(asgPropiedades)}) {
        t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        t->verticalHeader()->setDefaultSectionSize(RowHeight);
    }
    // Both headers take the taller of the two size hints, so the first rows start at the same
    // height.
    const int headerHeight = std::max(sgGrayCode->horizontalHeader()->sizeHint().height(),
                                      asgPropiedades->horizontalHeader()->sizeHint().height());
    sgGrayCode->horizontalHeader()->setFixedHeight(headerHeight);
    asgPropiedades->horizontalHeader()->setFixedHeight(headerHeight);

    QScrollBar* tableBar = asgPropiedades->verticalScrollBar();
    QScrollBar* labelBar = sgGrayCode->verticalScrollBar();
    // Linked both ways, so scrolling either grid moves the other. This does not go round for ever,
    // because setValue signals only when the value really changes.
    connect(tableBar, &QScrollBar::valueChanged, labelBar, &QScrollBar::setValue);
    connect(labelBar, &QScrollBar::valueChanged, tableBar, &QScrollBar::setValue);
    // A range above 0 means the table shows a horizontal bar, which takes height from its rows.
    // The foot takes as much from the labels, so both grids have the same vertical range and their
    // last rows stay level.
    connect(asgPropiedades->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int max) {
                m_grayFoot->setFixedHeight(
                    max > 0 ? asgPropiedades->horizontalScrollBar()->sizeHint().height() : 0);
            });

    connect(asgPropiedades->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { onSectionMoved(Qt::Horizontal, from, to); });
    connect(asgPropiedades->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { onSectionMoved(Qt::Vertical, from, to); });
    connect(asgPropiedades->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { followCurrentCell(); });
    // After the views' own handling of a new table, which sets every width back.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { applyColumnWidths(); });

    // The grids start as they would have stood had they been there all along.
    applyColumnWidths();
    // A column of -1 means that no cell is waiting.
    if (m_pendingCell.x() >= 0)
        setCurrentCell(m_pendingCell.x(), m_pendingCell.y());
}

// -------------------------------------------------------------- loading

void TfmPropiedades::FormCreate() {
    // A disabled Cancel button means nothing is unsaved, so this sets the starting state as well
    // as the button.
    sbCancelar->setEnabled(false);
    tell(LoadTables());
}

// The lines go to the notice sink in any case. They are then shown together in one message, or
// kept for takeNotices while showMessage is not set, as can happen during construction.
void TfmPropiedades::tell(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    for (const QString& line : lines) PropertyStore::notice(line);
    if (showMessage)
        showMessage(lines.join(QLatin1Char('\n')));
    else
        m_notices += lines;
}

QStringList TfmPropiedades::takeNotices() {
    QStringList lines;
    // The swap empties the store, so a line is handed out only once.
    lines.swap(m_notices);
    return lines;
}

// 60, 80, then 100 pixels, or as wide as the heading where it needs more.
void TfmPropiedades::applyColumnWidths() {
    if (!m_gridsBuilt)
        return;
    // With a heading hint of 45, column 0 stays at 60 pixels; with a hint of 130, column 3 becomes
    // 130. Widths the user has dragged are replaced too.
    QHeaderView* header = asgPropiedades->horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c)
        asgPropiedades->setColumnWidth(
            c, std::max(c == 0 ? 60 : c == 1 ? 80 : 100, header->sectionSizeHint(c)));
}

void TfmPropiedades::fillArrangementList(int selected) {
    const QSignalBlocker block(cbArreglos);
    cbArreglos->clear();
    cbArreglos->addItems(m_arrangements.names());
    cbArreglos->setCurrentIndex(selected);
    // Read back from the box instead of copied from `selected`, so an empty list gives -1.
    m_selected = cbArreglos->currentIndex();
}

// Replaces everything held in memory with what the store returns and gives back the errors for the
// caller to report: FormCreate tells them, sbCancelarClick throws them. Lines about files kept
// aside are told here.
QStringList TfmPropiedades::LoadTables() {
    const WaitCursor wait;
    // The read begun at program start can be taken once; when there is none to take, the workbooks
    // are read now.
    std::optional<PropertyStore::Loaded> early = PropertyStore::takeEarlyLoad();
    PropertyStore::Loaded loaded = early ? std::move(*early) : PropertyStore::loadBoth();
    PropertyStore::LoadReport& report = loaded.report;
    // Assigned into the same object the model refers to. The views know nothing of it until the
    // reset that follows.
    m_table = std::move(loaded.table);
    m_arrangements = std::move(loaded.arrangements);
    fillArrangementList(0);
    m_tableEdited = false;
    // An arrangement that cannot be applied does not undo the load. Its message joins the other
    // errors, and the model is reset here because ApplyArrangement threw before doing so.
    try {
        ApplyArrangement();
    } catch (const TessaronError& e) {
        report.errors.append(e.message());
        m_model->reload();
    }
    // The first codon in the first column after the two key columns. It has to come after the
    // reset, which clears the current cell.
    setCurrentCell(2, 1);
    tell(report.keptAside);
    return report.errors;
}

// apply works on the table without the model's knowledge, so the reset must follow. If apply
// throws, the reset is skipped and the caller has to deal with the views.
void TfmPropiedades::ApplyArrangement() {
    m_arrangements.apply(cbArreglos->currentIndex(), m_table);
    m_model->reload();
}

void TfmPropiedades::pickArrangement(int index) {
    // When the user picks from the box, it already shows the new entry, so the way back can come
    // only from m_selected. That changes last, once the arrangement has been applied.
    const int previous = m_selected;
    {
        const QSignalBlocker block(cbArreglos);
        cbArreglos->setCurrentIndex(index);
    }
    try {
        // Remembered because the reset drops it. The same position is restored afterwards, which
        // may by then hold another codon.
        const QPoint cell = currentCell();
        ApplyArrangement();
        setCurrentCell(cell.x(), cell.y());
        m_selected = index;
    } catch (const TessaronError&) {
        const QSignalBlocker block(cbArreglos);
        cbArreglos->setCurrentIndex(previous);
        throw;
    }
}

void TfmPropiedades::cbArreglosChange() { pickArrangement(cbArreglos->currentIndex()); }

// ------------------------------------------------------------- the grid

QPoint TfmPropiedades::currentCell() const {
    if (!m_gridsBuilt)
        return m_pendingCell;
    const QModelIndex i = asgPropiedades->currentIndex();
    return i.isValid() ? QPoint(i.column(), i.row() + 1) : QPoint(-1, -1);
}

// Takes a table row: (2, 1) becomes model row 0, column 2. Cells outside the table and those in
// the key columns, which carry no enabled flag, are refused and the current cell stays as it was.
void TfmPropiedades::setCurrentCell(int column, int row) {
    const QModelIndex i = m_model->index(row - 1, column);
    const bool settable = i.isValid() && (m_model->flags(i) & Qt::ItemIsEnabled);
    if (!m_gridsBuilt) {
        if (settable)
            m_pendingCell = QPoint(column, row);
        return;
    }
    if (settable)
        asgPropiedades->setCurrentIndex(i);
    // Called here as well because the view sends currentChanged only when the cell differs.
    followCurrentCell();
}

// Marks the Gray code label beside the current row, or none when there is no current cell.
void TfmPropiedades::followCurrentCell() {
    const QPoint cell = currentCell();
    if (cell.y() >= 1)
        sgGrayCode->selectRow(cell.y() - 1);
    else
        sgGrayCode->clearSelection();
}

bool TfmPropiedades::eventFilter(QObject* watched, QEvent* event) {
    // The flag is tested first, since the grids it guards may not have been built yet. The event
    // is only observed and goes on to the base class.
    if (m_gridsBuilt &&
        (watched == asgPropiedades->viewport() || watched == asgPropiedades->frozenView()->viewport()) &&
        event->type() == QEvent::MouseMove)
        asgPropiedadesMouseMove();
    return QDialog::eventFilter(watched, event);
}

// A click in the label grid can select another row there; the next mouse move over the table
// brings the mark back to the current cell.
void TfmPropiedades::asgPropiedadesMouseMove() { followCurrentCell(); }

void TfmPropiedades::asgPropiedadesSetEditText() {
    // Two records are kept: this one says the table's contents were edited, while the Cancel
    // button covers unsaved changes in general. sbGrabarArregloClick needs the difference.
    m_tableEdited = true;
    setUnsaved(true);
}

// A header drag moves the data: the header's own order is put back and the
// table's rows or columns move instead. The two key columns stay in front.
void TfmPropiedades::onSectionMoved(Qt::Orientation orientation, int oldVisual, int newVisual) {
    // Putting the section back raises sectionMoved again, and without this flag that signal would
    // be handled as another drag.
    if (m_restoringSections)
        return;
    QHeaderView* header = orientation == Qt::Horizontal ? asgPropiedades->horizontalHeader()
                                                        : asgPropiedades->verticalHeader();
    m_restoringSections = true;
    // A column dragged from 3 to 5 is first moved back from 5 to 3, then the model moves column 3
    // to 5. Header positions therefore stay equal to model indexes, which is why the visual
    // indexes can be passed to the model.
    header->moveSection(newVisual, oldVisual);
    m_restoringSections = false;
    const QPoint cell = currentCell();
    if (orientation == Qt::Vertical) {
        m_model->moveTableRow(oldVisual, newVisual);
        // The current cell stays on the codon it was on.
        int row = cell.y() - 1;
        // With row 5 dragged to 2, a current row 3 becomes 4, because the moved row now lies above
        // it. Dragged from 2 to 5, a current row 3 becomes 2. These are model rows, hence the 1
        // taken off before and added after.
        if (row == oldVisual)
            row = newVisual;
        else if (oldVisual < row && row <= newVisual)
            --row;
        else if (newVisual <= row && row < oldVisual)
            ++row;
        setCurrentCell(cell.x(), row + 1);
    } else if (oldVisual >= PropertyTableModel::FixedColumns &&
               newVisual >= PropertyTableModel::FixedColumns) {
        // Reached only when both ends lie behind the key columns. Any other column drag ends with
        // the header put back and the data unchanged.
        m_model->moveTableColumn(oldVisual, newVisual);
    }
}

// ------------------------------------------------------------- commands

void TfmPropiedades::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        if (!reportError)
            throw;
        reportError(e);
    }
}

// There is no separate flag: whatever enables or disables this button also changes how FormClose
// ends the dialog.
bool TfmPropiedades::hasUnsavedChanges() const { return sbCancelar->isEnabled(); }

void TfmPropiedades::setUnsaved(bool on) { sbCancelar->setEnabled(on); }

// Without askName the new column gets an empty heading. With 5 columns before, the new one is
// column 5 and the current cell becomes (5, 1), scrolled into view because it lies at the far
// right.
void TfmPropiedades::sbAdicionarClick() {
    const QString heading = askName ? askName(NameField::AsItStands, QString()) : QString();
    m_model->appendColumn(heading);
    applyColumnWidths();
    setCurrentCell(m_table.columnCount() - 1, 1);
    asgPropiedades->scrollTo(asgPropiedades->currentIndex());
    m_tableEdited = true;
    setUnsaved(true);
}

void TfmPropiedades::sbRenombrarClick() {
    const int column = currentCell().x();
    // Also covers the case of no current cell, where the column is -1.
    if (column < PropertyTableModel::FixedColumns)
        return;
    const QString heading =
        askName ? askName(NameField::Preset, m_table.cell(column, 0)) : m_table.cell(column, 0);
    m_model->setHeading(column, heading);
    applyColumnWidths();
    m_tableEdited = true;
    setUnsaved(true);
}

// Copies the whole table whatever is selected, headings first, with tabs between cells and a line
// end after every row, the last included.
void TfmPropiedades::sbCopiarClick() {
    QString text;
    for (int r = 0; r < PropertyTable::RowCount; ++r) {
        for (int c = 0; c < m_table.columnCount(); ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += m_table.cell(c, r);
        }
        text += QStringLiteral("\r\n");
    }
    QGuiApplication::clipboard()->setText(text);
}

// The order in the table is first stored under the selected arrangement, then both workbooks are
// written. The edited and unsaved marks are cleared last, so a write that throws leaves them set.
void TfmPropiedades::sbGrabarClick() {
    m_arrangements.storeOrder(m_selected, m_table);
    tell(PropertyStore::saveArrangements(m_arrangements));
    tell(PropertyStore::saveProperties(m_table));
    m_tableEdited = false;
    setUnsaved(false);
}

void TfmPropiedades::sbGrabarArregloClick() {
    // Spaces alone count as no name, and so does a missing askName.
    const QString name =
        (askName ? askName(NameField::Cleared, QString()) : QString()).trimmed();
    if (name.isEmpty()) {
        if (showMessage)
            showMessage(QStringLiteral("An arrangement needs a name: nothing was saved."));
        return;
    }
    // A name already in the list gives its index, a new one -1. Without askYesNo an existing
    // arrangement is replaced with no question asked.
    int index = m_arrangements.indexOf(name);
    // An arrangement of that name is replaced only when the user says so.
    if (index >= 0 && askYesNo &&
        !askYesNo(QStringLiteral("The arrangement \"%1\" exists already. Replace it with this order?").arg(name)))
        return;
    if (index < 0) {
        index = m_arrangements.append(name);
        const QSignalBlocker block(cbArreglos);
        // Positions in the box serve as indexes into m_arrangements, so a new name has to be added
        // to both.
        cbArreglos->addItem(name);
    }
    {
        const QSignalBlocker block(cbArreglos);
        cbArreglos->setCurrentIndex(index);
    }
    m_selected = index;
    m_arrangements.storeOrder(index, m_table);
    tell(PropertyStore::saveArrangements(m_arrangements));
    // The properties workbook is not written here: edits of the table stay
    // unsaved, and are offered for saving at exit.
    if (!m_tableEdited)
        setUnsaved(false);
}

void TfmPropiedades::sbCancelarClick() {
    setCurrentCell(2, 1);
    // Reads the workbooks again, which replaces the table and arrangements in memory and so drops
    // what was edited.
    const QStringList problems = LoadTables();
    // The dialog is closed before the problems are thrown, so a load that had something to report
    // does not keep it open.
    done(Cancelled);
    if (!problems.isEmpty())
        throw TessaronError(problems.join(QLatin1Char('\n')));
}

void TfmPropiedades::sbTerminarClick() { done(Done); }

// Closing with unsaved changes takes the same way as Cancel, reload included, and ends with
// Cancelled; otherwise the result is Done.
void TfmPropiedades::FormClose() {
    if (hasUnsavedChanges())
        sbCancelarClick();
    else
        sbTerminarClick();
}

void TfmPropiedades::keyPressEvent(QKeyEvent* event) {
    // QDialog would answer a plain Escape with reject, so the key is swallowed here and cannot
    // close the dialog by accident.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog also calls this when the window is closed from its title bar, so that ends in FormClose
// too. The base version is not called, because both ways through FormClose finish with done.
void TfmPropiedades::reject() {
    guarded([this] { FormClose(); });
}
