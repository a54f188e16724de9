/*
 * Drives the properties editor of the program through its public widgets and checks what reaches
 * the table, the work windows and the two workbooks, TsrProperties and TsrArrangements. A test may
 * first write workbooks into its temporary folder, then starts the fixture, which loads them, and
 * a second start on the same folder plays a restart. Dialogs are scripted: actions and answers are
 * queued on the fixture's seam before the click that opens a dialog, and they are used in the
 * order the dialogs appear. What was shown, asked or reported is read back from the same seam.
 */
#include "AppFixture.h"

#include "app/dialogs/TfmNombre.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/PropertiesEditorLink.h"
#include "app/main-window/TfmTessaron.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/Hypercube.h"
#include "props/PropertyStore.h"
#include "props/PropertyTableModel.h"
#include "props/PropertyWorkbook.h"
#include "props/TfmPropiedades.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "FileSizeLimit.h"


namespace {

// The codon names of the built-in table in row order. Row 0 of a table holds the headings, so the
// loop starts at 1 and list index i stands for table row i + 1.
QStringList builtInOrder() {
    const PropertyTable t = PropertyTable::builtIn();
    QStringList codons;
    for (int r = 1; r < PropertyTable::RowCount; ++r) codons.append(t.cell(0, r));
    return codons;
}

// The same reading as builtInOrder() for a given table, so the two lists compare directly, index
// by index.
QStringList columnZero(const PropertyTable& t) {
    QStringList out;
    for (int r = 1; r < PropertyTable::RowCount; ++r) out.append(t.cell(0, r));
    return out;
}

// The name at label i (1 to 64) of a work window.
QString nameAt(const TfmHyperCubo* w, int label) {
    // The window stores its codons by vertex, not by label, so the label goes through RowToVertex,
    // which counts from 0. Label 0 would read before the start of that table.
    return w->codons[size_t(Hypercube::RowToVertex[label - 1])].name();
}

QStringList namesOf(const TfmHyperCubo* w) {
    QStringList out;
    for (int i = 1; i <= 64; ++i) out.append(nameAt(w, i));
    return out;
}

// An arrangements workbook: the built-in arrangement and the named others.
void writeArrangements(const QString& folder, const QList<QPair<QString, QStringList>>& more) {
    // The grid has a heading row and then 64 rows, with a column for each arrangement. Each
    // addition becomes a new last column, so the built-in arrangement keeps index 0 and the first
    // addition gets index 1.
    std::vector<QStringList> grid = ArrangementList::builtIn().toGrid();
    for (const auto& [name, codons] : more) {
        grid[0].append(name);
        // Grid row r takes codon r - 1. value() gives an empty text past the end of a short list,
        // where operator[] would be out of range.
        for (int r = 1; r < 65; ++r) grid[size_t(r)].append(codons.value(r - 1));
    }
    // This must happen before start(), because the workbook is read while the fixture starts.
    PropertyWorkbook::write(QDir(folder).filePath("TsrArrangements"),
                            {WorkbookSheet::fromTexts("Data", grid)});
}

// The smallest change of order that shows in a window: AAG, AAA, AAU and so on, where the built-in
// order begins AAA, AAG, AAU.
QStringList swapped() {
    QStringList c = builtInOrder();
    c.swapItemsAt(0, 1);
    return c;
}

// The built-in order backwards, so CCC comes first and AAA last. As no long run of names stays in
// place, a table left unsorted cannot pass for this one.
QStringList reversed() {
    QStringList c = builtInOrder();
    std::reverse(c.begin(), c.end());
    return c;
}

// Answers the name dialog: types the text (or nothing) and presses Accept.
std::function<void(QDialog&)> typeName(const std::optional<QString>& text) {
    return [text](QDialog& d) {
        auto& n = static_cast<TfmNombre&>(d);
        if (text)
            n.edNombreProp->setText(*text);
        n.sbAceptar->click();
    };
}

// Does the commands in the properties editor while it is shown.
std::function<void(QDialog&)> inEditor(std::function<void()> commands) {
    return [commands](QDialog&) { commands(); };
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it, and does
// so again for each row of a matching _data slot. Tests therefore share no folder, fixture or
// notices.
class TestPropertiesEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppFixture> f;
    QStringList m_notices;

    QString folder() const { return m_dir->path(); }
    // The old fixture has to go first: assigning the new one directly would build it while the old
    // one still lived, and the tests reach the forms through globals such as fmPropiedades. Called
    // twice in a test, it restarts the program on the files left in the folder.
    void start() {
        f.reset();
        f = std::make_unique<AppFixture>(folder());
    }
    PropertyTableModel* model() const { return fmPropiedades->model(); }
    // Takes the column first and counts rows with the heading as row 0, while the model takes the
    // row first and leaves the heading out. So cell(7, 1) and model()->index(0, 7) are the same
    // cell, the one holding 128.17 for AAA.
    QString cell(int column, int row) const { return fmPropiedades->table().cell(column, row); }

private Q_SLOTS:
    // The sink is set here and not in start(), because loading at the start can already send
    // notices.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_notices.clear();
        PropertyStore::noticeSink = [this](const QString& line) { m_notices.append(line); };
    }
    // The fixture goes before the folder, since destroying the QTemporaryDir deletes the files the
    // program works on. The sink is cleared because it refers to this object and, in one test, to
    // a local list as well.
    void cleanup() {
        f.reset();
        PropertyStore::noticeSink = nullptr;
        m_dir.reset();
    }

    // With an empty folder the start falls back on the built-in data and writes both workbooks
    // itself, without a notice.
    void theFirstStartWritesTheBuiltInData() {
        start();
        QVERIFY(QFileInfo::exists(QDir(folder()).filePath("TsrProperties")));
        QVERIFY(QFileInfo::exists(QDir(folder()).filePath("TsrArrangements")));
        QCOMPARE(fmPropiedades->cbArreglos->count(), 1);
        QCOMPARE(fmPropiedades->cbArreglos->currentText(), QStringLiteral("Morvane"));
        QCOMPARE(columnZero(fmPropiedades->table()), builtInOrder());
        QCOMPARE(fmPropiedades->windowTitle(), QStringLiteral("Edit properties"));
        QVERIFY(!fmPropiedades->sbCancelar->isEnabled());
        // The point is column, then row. Column 2 is the first one after the two key columns, and
        // row 1 is the first below the headings.
        QCOMPARE(fmPropiedades->currentCell(), QPoint(2, 1));
        QCOMPARE(fmPropiedades->sgGrayCode->rowCount(), 64);
        QCOMPARE(fmPropiedades->sgGrayCode->item(0, 0)->text(), QStringLiteral("000000"));
        QCOMPARE(fmPropiedades->sgGrayCode->horizontalHeaderItem(0)->text(), QStringLiteral("Gray Code"));
        QCOMPARE(fmPropiedades->asgPropiedades->columnWidth(0), 60);
        QVERIFY(fmPropiedades->asgPropiedades->columnWidth(1) >= 80); // its heading is wider
        QCOMPARE(fmPropiedades->asgPropiedades->columnWidth(6), 100);
        QVERIFY(m_notices.isEmpty());
        // The files hold what the program started with.
        PropertyStore::LoadReport report;
        // These loads go back to the workbooks, so they prove what was written and not just what
        // the editor holds in memory.
        QCOMPARE(columnZero(PropertyStore::loadProperties(report)), builtInOrder());
        QCOMPARE(PropertyStore::loadArrangements(report).names(), QStringList({"Morvane"}));
    }

    // Puts another arrangement ahead of the built-in one, to show that the first window takes its
    // names from index 0 of the workbook and not from the built-in order.
    void windowZeroIsNamedUnderTheFirstArrangement() {
        std::vector<QStringList> grid = ArrangementList::builtIn().toGrid();
        // Grid column 1 is the first arrangement. Its heading and its 64 codons are overwritten,
        // and the built-in order is then appended behind it as the second arrangement.
        for (int r = 0; r < 65; ++r) grid[size_t(r)][1] = r == 0 ? "Swapped" : swapped()[r - 1];
        grid[0].append("Morvane");
        for (int r = 1; r < 65; ++r) grid[size_t(r)].append(builtInOrder()[r - 1]);
        PropertyWorkbook::write(QDir(folder()).filePath("TsrArrangements"),
                                {WorkbookSheet::fromTexts("Data", grid)});
        start();
        QCOMPARE(fmTessaron->cbArreglos->currentText(), QStringLiteral("Swapped"));
        QCOMPARE(nameAt(f->window(), 1), QStringLiteral("AAG"));
        QCOMPARE(nameAt(f->window(), 2), QStringLiteral("AAA"));
        QCOMPARE(f->window()->arrangementIndex, 0);
    }

    // An arrangement belongs to a window. Picking one in the main list changes the active window
    // and the editor's table, while the other window keeps its names and its index.
    void theMainListRenamesOnlyTheActiveWindow() {
        writeArrangements(folder(), {{"Reverse", reversed()}});
        start();
        TfmHyperCubo* first = f->window();
        fmTessaron->New1Click();
        AppFixture::idle();
        // window() gives the active window, which is now the new one, so the pointer to the first
        // had to be taken before.
        TfmHyperCubo* second = f->window();
        QVERIFY(first != second);
        // Setting the index from code does not emit activated(), which Qt keeps for a choice by
        // the user. The handler is therefore called by hand.
        fmTessaron->cbArreglos->setCurrentIndex(1);
        fmTessaron->cbArreglosChange();
        QCOMPARE(fmPropiedades->cbArreglos->currentIndex(), 1);
        QCOMPARE(cell(0, 1), QStringLiteral("CCC"));
        QCOMPARE(namesOf(second), reversed());
        QCOMPARE(second->arrangementIndex, 1);
        QCOMPARE(namesOf(first), builtInOrder());
        QCOMPARE(first->arrangementIndex, 0);
        // Each window shows its own arrangement when it becomes active.
        fmTessaron->mdiArea->setActiveSubWindow(first);
        AppFixture::idle();
        QCOMPARE(fmTessaron->cbArreglos->currentIndex(), 0);
        fmTessaron->mdiArea->setActiveSubWindow(second);
        AppFixture::idle();
        QCOMPARE(fmTessaron->cbArreglos->currentIndex(), 1);
        // Lookups find rows by name, whatever the order.
        QCOMPARE(fmPropiedades->table().LookupProperty(QStringView(u"AAA"), 7), QStringLiteral("128.17"));
    }

    // A refusal must leave the table, both lists and the window as they were, whichever list was
    // used and whether the error is thrown to the caller or reported.
    void aRefusedArrangementChangesNothing() {
        QStringList bad = builtInOrder();
        // Index 3 is AAC and index 10 was AUU, so one name now occurs twice and another is gone.
        // The message has to tell both.
        bad[10] = bad[3];
        writeArrangements(folder(), {{"Reverse", reversed()}, {"Bad", bad}});
        start();
        // A valid arrangement is picked first, so that the state to return to is index 1. Going
        // back to index 0 by default would then be noticed.
        fmTessaron->cbArreglos->setCurrentIndex(1);
        fmTessaron->cbArreglosChange();
        const QStringList order = columnZero(fmPropiedades->table());
        // The list already shows the bad choice before the handler runs, so the handler has to set
        // it back to 1 itself.
        fmTessaron->cbArreglos->setCurrentIndex(2);
        bool refused = false;
        try {
            // Called directly, the handler lets the exception through to the test. The same choice
            // made through the signal further down ends as a message on the seam instead.
            fmTessaron->cbArreglosChange();
        } catch (const TessaronError& e) {
            refused = true;
            QVERIFY2(e.message().contains("AAC is named more than once") && e.message().contains("AUU is missing"),
                     qPrintable(e.message()));
        }
        QVERIFY(refused);
        QCOMPARE(columnZero(fmPropiedades->table()), order);
        QCOMPARE(fmTessaron->cbArreglos->currentIndex(), 1);
        QCOMPARE(fmPropiedades->cbArreglos->currentIndex(), 1);
        QCOMPARE(namesOf(f->window()), reversed());
        QCOMPARE(f->window()->arrangementIndex, 1);
        // Picked by the user, the refusal reaches the error report.
        fmTessaron->cbArreglos->setCurrentIndex(2);
        Q_EMIT fmTessaron->cbArreglos->activated(2);
        QCOMPARE(f->seam.messages.size(), 1);
        QVERIFY(f->seam.messages[0].text.contains("\"Bad\""));
        // The same from the editor's own list.
        fmPropiedades->cbArreglos->setCurrentIndex(2);
        Q_EMIT fmPropiedades->cbArreglos->activated(2);
        QCOMPARE(f->seam.messages.size(), 2);
        QCOMPARE(fmPropiedades->cbArreglos->currentIndex(), 1);
        QCOMPARE(columnZero(fmPropiedades->table()), order);
    }

    // Picking in the editor sorts its table at once, but the work window gets its new names after
    // Quit, when the dialog has closed.
    void theEditorsListReordersTheTableButNotTheWindowsUntilQuit() {
        writeArrangements(folder(), {{"Reverse", reversed()}});
        start();
        TfmHyperCubo* w = f->window();
        f->seam.dialogActions.push_back(inEditor([&] {
            fmPropiedades->cbArreglos->setCurrentIndex(1);
            Q_EMIT fmPropiedades->cbArreglos->activated(1);
            QCOMPARE(cell(0, 1), QStringLiteral("CCC"));
            QCOMPARE(namesOf(w), builtInOrder()); // not yet
            // The labels belong to the positions and not to the codons, so the first one still
            // reads 000000 with CCC beside it.
            QCOMPARE(fmPropiedades->sgGrayCode->item(0, 0)->text(), QStringLiteral("000000"));
            fmPropiedades->sbTerminar->click();
        }));
        fmTessaron->Properties1Click();
        QCOMPARE(f->seam.dialogsShown, QStringList({"fmPropiedades"}));
        QCOMPARE(namesOf(w), reversed());
        QCOMPARE(w->arrangementIndex, 1);
        QCOMPARE(fmTessaron->cbArreglos->currentIndex(), 1);
        QCOMPARE(fmTessaron->cbProperties->currentIndex(), -1); // refilled
        QVERIFY(fmPropiedades->windowState() & Qt::WindowMaximized);
    }

    // Cancel reads the saved data again and closes the editor, so an added column goes and the
    // current cell returns to its starting place.
    void addThenCancelLosesTheColumn() {
        start();
        f->seam.dialogActions.push_back(inEditor([&] {
            fmPropiedades->sbAdicionar->click();
            // The table had 14 columns, 0 to 13, so the new one is column 14. The current cell
            // moves to its first data row.
            QCOMPARE(fmPropiedades->table().columnCount(), 15);
            QCOMPARE(cell(14, 0), QStringLiteral("Polarity"));
            QCOMPARE(fmPropiedades->currentCell(), QPoint(14, 1));
            QVERIFY(fmPropiedades->sbCancelar->isEnabled());
            fmPropiedades->sbCancelar->click();
        }));
        // Queued second, although the name dialog opens while the editor's own action is still
        // running: the queue follows the order in which dialogs open, as dialogsShown confirms
        // below.
        f->seam.dialogActions.push_back(typeName(QStringLiteral("Polarity")));
        fmTessaron->Properties1Click();
        QCOMPARE(f->seam.dialogsShown, QStringList({"fmPropiedades", "fmNombre"}));
        QCOMPARE(fmPropiedades->table().columnCount(), 14);
        QCOMPARE(fmPropiedades->currentCell(), QPoint(2, 1));
        QVERIFY(!fmPropiedades->sbCancelar->isEnabled());
        QVERIFY(!fmPropiedades->isVisible());
        QCOMPARE(fmPropiedades->result(), int(TfmPropiedades::Cancelled));
    }

    // The name field keeps its text between uses. The first dialog is accepted untouched and the
    // second is closed without accepting, yet both add a column under the name the field holds.
    void addTwiceWithoutTypingRepeatsTheLastName() {
        start();
        fmNombre->edNombreProp->setText("Preset before");
        f->seam.dialogActions.push_back(inEditor([&] {
            fmPropiedades->sbAdicionar->click();
            fmPropiedades->sbAdicionar->click();
            fmPropiedades->sbTerminar->click();
        }));
        f->seam.dialogActions.push_back(typeName(std::nullopt));
        f->seam.dialogActions.push_back([](QDialog& d) { d.reject(); }); // the close box
        fmTessaron->Properties1Click();
        QCOMPARE(fmPropiedades->table().columnCount(), 16);
        QCOMPARE(cell(14, 0), QStringLiteral("Preset before"));
        QCOMPARE(cell(15, 0), QStringLiteral("Preset before"));
        // The main list holds the table's 16 headings and three further entries, so the columns
        // added in the editor have reached it.
        QCOMPARE(fmTessaron->cbProperties->count(), 16 + 3); // and the usage labels
        QVERIFY(fmPropiedades->hasUnsavedChanges());
    }

    // Follows a new heading from the name dialog to the table, the file, the next start and the
    // main window's list.
    void renameMassSaveAndRestart() {
        start();
        f->seam.dialogActions.push_back(inEditor([&] {
            // Renaming acts on the column of the current cell. Row 10 does not matter: the text
            // changes in row 0.
            fmPropiedades->setCurrentCell(7, 10);
            fmPropiedades->sbRenombrar->click();
            QCOMPARE(cell(7, 0), QStringLiteral("Molecular mass"));
            fmPropiedades->sbGrabar->click();
            QVERIFY(!fmPropiedades->sbCancelar->isEnabled());
            fmPropiedades->sbTerminar->click();
        }));
        f->seam.dialogActions.push_back([](QDialog& d) {
            auto& n = static_cast<TfmNombre&>(d);
            QCOMPARE(n.edNombreProp->text(), QStringLiteral("Mass")); // preset with the heading
            n.edNombreProp->setText("Molecular mass");
            n.sbAceptar->click();
        });
        fmTessaron->Properties1Click();
        // The restart drops what was in memory, so the heading seen next must come from the saved
        // workbook.
        start();
        QCOMPARE(cell(7, 0), QStringLiteral("Molecular mass"));
        QCOMPARE(fmTessaron->cbProperties->itemText(7), QStringLiteral("Molecular mass"));
        // The key columns keep their headings: they are never the current cell.
        fmPropiedades->setCurrentCell(1, 5);
        // A request for column 1 ends up in column 2, the first that may be current, so Rename
        // cannot reach the two key columns.
        QCOMPARE(fmPropiedades->currentCell().x(), 2);
    }

    // Cell edits count as unsaved changes and a new row order does not. That decides what the
    // close box does: with an edit pending it acts as Cancel, otherwise as Quit, and the windows
    // then take the order.
    void theCloseBoxDiscardsAnEditButKeepsADrag() {
        start();
        TfmHyperCubo* w = f->window();
        f->seam.dialogActions.push_back(inEditor([&] {
            QVERIFY(model()->setData(model()->index(0, 7), "999"));
            QVERIFY(fmPropiedades->sbCancelar->isEnabled());
            fmPropiedades->reject(); // the close box
        }));
        fmTessaron->Properties1Click();
        // The edit is gone because closing put the saved value back, not merely because the dialog
        // was hidden.
        QCOMPARE(cell(7, 1), QStringLiteral("128.17"));
        QVERIFY(!fmPropiedades->hasUnsavedChanges());

        f->seam.dialogActions.push_back(inEditor([&] {
            fmPropiedades->setCurrentCell(3, 1);
            // A drag of row 1 (AAA) below row 4, as the header does it.
            fmPropiedades->asgPropiedades->verticalHeader()->moveSection(0, 3);
            QCOMPARE(columnZero(fmPropiedades->table()).mid(0, 5), QStringList({"AAG", "AAU", "AAC", "AAA", "AGA"}));
            // The current cell follows its codon from row 1 to row 4. The label list counts
            // without a heading, so its current row is 3.
            QCOMPARE(fmPropiedades->currentCell(), QPoint(3, 4)); // still on AAA
            QCOMPARE(fmPropiedades->sgGrayCode->currentRow(), 3);
            // The move is carried into the data and the header goes back to its plain order. Were
            // both kept, the row would appear moved twice.
            QCOMPARE(fmPropiedades->asgPropiedades->verticalHeader()->visualIndex(0), 0);
            QVERIFY(!fmPropiedades->sbCancelar->isEnabled());
            fmPropiedades->reject();
        }));
        fmTessaron->Properties1Click();
        QCOMPARE(fmPropiedades->result(), int(TfmPropiedades::Done));
        QCOMPARE(nameAt(w, 1), QStringLiteral("AAG"));
        QCOMPARE(nameAt(w, 4), QStringLiteral("AAA"));
    }

    // Escape ends a cell's editing; pressed once more it does not throw the
    // edits away as the close box would.
    void escapeKeepsTheEditorAndItsEdits() {
        start();
        fmPropiedades->show();
        QVERIFY(QTest::qWaitForWindowExposed(fmPropiedades));
        QTableView* table = fmPropiedades->asgPropiedades;
        table->setFocus();
        fmPropiedades->setCurrentCell(7, 1);
        table->edit(table->currentIndex());
        // The cell's line edit is made by the view and has no name of its own. It is found as the
        // widget that has just taken the focus, and the next check makes sure that it is not the
        // table itself.
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != table);
        QTest::keyClicks(editor, "130.5");
        QTest::keyClick(editor, Qt::Key_Enter);
        QCoreApplication::processEvents(); // the view takes the text in a queued call
        QCOMPARE(cell(7, 1), QStringLiteral("130.5"));
        table->edit(table->currentIndex());
        QTest::keyClicks(QApplication::focusWidget(), "9");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // leaves the cell
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), table);
        // With no cell editor open, this Escape goes to the table, and from there an ordinary
        // dialog would take it as a reject.
        QTest::keyClick(table, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(fmPropiedades->isVisible());
        QCOMPARE(cell(7, 1), QStringLiteral("130.5"));
        QVERIFY(fmPropiedades->hasUnsavedChanges());
        fmPropiedades->hide();
    }

    // A dragged column takes its heading and values along, and the columns it passes shift by one.
    // Like a row drag, this does not count as an unsaved change.
    void columnsFromTwoOnMoveWithTheirData() {
        start();
        QHeaderView* header = fmPropiedades->asgPropiedades->horizontalHeader();
        header->moveSection(7, 2); // Mass before Amino 3Letter
        QCOMPARE(cell(2, 0), QStringLiteral("Mass"));
        QCOMPARE(cell(2, 1), QStringLiteral("128.17"));
        QCOMPARE(cell(3, 0), QStringLiteral("Amino 3Letter"));
        // As with the rows, the data are rearranged and the header is set back, so logical and
        // visual positions stay equal.
        QCOMPARE(header->visualIndex(7), 7);
        header->moveSection(5, 0); // not before the key columns
        header->moveSection(1, 6); // and these stay where they are
        QCOMPARE(cell(0, 0), QStringLiteral("Codon"));
        QCOMPARE(cell(1, 0), QStringLiteral("Amino 1Letter"));
        // Hydrophobic and KLN Code began at 3 and 4 and moved up by one when Mass went in at 2.
        // Their places here show that the two refused moves changed nothing.
        QCOMPARE(cell(4, 0), QStringLiteral("Hydrophobic"));
        QCOMPARE(cell(5, 0), QStringLiteral("KLN Code"));
        QVERIFY(!fmPropiedades->hasUnsavedChanges());
    }

    // Quit leaves an edit in memory without writing it, so lookups from a window see it at once.
    // Exit then asks, and Yes writes it for the next start.
    void quitKeepsAnEditAndTheExitOffersToSaveIt() {
        start();
        f->seam.dialogActions.push_back(inEditor([&] {
            QVERIFY(model()->setData(model()->index(0, 7), "130.5"));
            fmPropiedades->sbTerminar->click();
        }));
        fmTessaron->Properties1Click();
        QVERIFY(fmPropiedades->hasUnsavedChanges());
        // The codons are indexed by vertex, and index 14 is the one that carries AAA, whose mass
        // was edited. It is not the fourteenth label.
        QCOMPARE(fmPropiedades->table().LookupProperty(f->window()->codons[14], 7), QStringLiteral("130.5"));
        f->seam.questionAnswers = {TfmPregunta::Yes};
        fmTessaron->Exit1Click();
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].message, QStringLiteral("Save the properties data?"));
        QVERIFY(!fmPropiedades->hasUnsavedChanges());
        start();
        QCOMPARE(cell(7, 1), QStringLiteral("130.5"));
    }

    // A save that fails at exit is reported, and the exit still asks about
    // every modified alignment before closing its window.
    void aFailedSaveAtExitStillAsksAboutTheAlignments() {
        start();
        model()->setData(model()->index(0, 7), "130.5");
        f->window()->setTextModified(true);
        // Two answers for two questions: Yes to saving the properties, which then fails, and No to
        // saving the alignment.
        f->seam.questionAnswers = {TfmPregunta::Yes, TfmPregunta::No};
        {
            // The limit is held by an object in its own block, so that it covers the exit and not
            // the checks that follow. Without ok() the save might succeed and the test would prove
            // nothing.
            const FileSizeLimit limit(512);
            QVERIFY(limit.ok());
            fmTessaron->Exit1Click();
        }
        QCOMPARE(f->seam.messages.size(), 1);
        QVERIFY2(f->seam.messages[0].text.startsWith("Cannot write the workbook "),
                 qPrintable(f->seam.messages[0].text));
        QCOMPARE(f->seam.questions.size(), 2);
        QCOMPARE(f->seam.questions[1].message, QStringLiteral("Save the alingment data from: Work[0]?"));
        // The failed save must not clear the mark, or the edit would be taken for stored.
        QVERIFY(fmPropiedades->hasUnsavedChanges());
    }

    // The workbooks are looked for in the current directory at each save and load, not in the one
    // the program started from.
    void saveFollowsTheWorkingDirectory() {
        start();
        QVERIFY(QDir(folder()).mkdir("other"));
        const QString other = QDir(folder()).filePath("other");
        QDir::setCurrent(other);
        model()->setData(model()->index(0, 7), "1.5");
        fmPropiedades->sbGrabarClick();
        QVERIFY(QFileInfo::exists(QDir(other).filePath("TsrProperties")));
        QVERIFY(QFileInfo::exists(QDir(other).filePath("TsrArrangements")));
        // An edit that is never saved: Cancel reads the file in the current directory, so 2.5
        // gives way to the 1.5 saved there. Back in the first folder, Cancel finds the 128.17
        // written at the start.
        model()->setData(model()->index(0, 7), "2.5");
        fmPropiedades->sbCancelarClick();
        QCOMPARE(cell(7, 1), QStringLiteral("1.5"));
        QDir::setCurrent(folder());
        fmPropiedades->sbCancelarClick();
        QCOMPARE(cell(7, 1), QStringLiteral("128.17"));
    }

    // Save stores the table's present row order in the chosen arrangement. The name and the place
    // in the list stay, but after a restart its first codon is CCC, and so is the first name in
    // the window.
    void aDraggedOrderSavedIsAppliedAtTheNextStart() {
        start();
        fmPropiedades->asgPropiedades->verticalHeader()->moveSection(63, 0); // CCC first
        fmPropiedades->sbGrabarClick();
        start();
        QCOMPARE(cell(0, 1), QStringLiteral("CCC"));
        QCOMPARE(fmPropiedades->arrangements().at(0).codons[0], QStringLiteral("CCC"));
        QCOMPARE(fmPropiedades->cbArreglos->currentText(), QStringLiteral("Morvane"));
        QCOMPARE(nameAt(f->window(), 1), QStringLiteral("CCC"));
    }

    // Storing an order under a name trims the name, adds it as a new arrangement and makes it
    // current. The arrangement that was chosen before keeps its old order. Using an existing name
    // needs a Yes, and a blank name stores nothing.
    void saveAsAddsAnArrangement() {
        start();
        fmPropiedades->asgPropiedades->verticalHeader()->moveSection(0, 1); // AAG first
        f->seam.dialogActions.push_back(typeName(QStringLiteral("  Mine  ")));
        fmPropiedades->sbGrabarArregloClick();
        QCOMPARE(fmPropiedades->cbArreglos->count(), 2);
        QCOMPARE(fmPropiedades->cbArreglos->currentText(), QStringLiteral("Mine"));
        PropertyStore::LoadReport report;
        // Read from the file again at each stage, because the editor's own list could differ from
        // what was written.
        ArrangementList saved = PropertyStore::loadArrangements(report);
        QCOMPARE(saved.names(), QStringList({"Morvane", "Mine"}));
        QCOMPARE(saved.at(0).codons, builtInOrder());
        QCOMPARE(saved.at(1).codons, swapped());

        // A name that exists: asked first, and No leaves that arrangement as it was.
        fmPropiedades->asgPropiedades->verticalHeader()->moveSection(0, 1); // back
        f->seam.dialogActions.push_back(typeName(QStringLiteral("Mine")));
        f->seam.questionAnswers = {TfmPregunta::No};
        fmPropiedades->sbGrabarArreglo->click();
        QCOMPARE(f->seam.questions.size(), 1);
        // Taking the question out empties the list, so that the next step can expect a count of
        // one again.
        const ScriptedSeam::Question asked = f->seam.questions.takeFirst();
        QCOMPARE(asked.title, QStringLiteral("Atention!"));
        QCOMPARE(asked.message, QStringLiteral("The arrangement \"Mine\" exists already. Replace it with this order?"));
        QVERIFY(asked.yes && asked.no && !asked.cancel);
        QCOMPARE(PropertyStore::loadArrangements(report).at(1).codons, swapped());
        // Yes stores into it.
        f->seam.dialogActions.push_back(typeName(QStringLiteral("Mine")));
        f->seam.questionAnswers = {TfmPregunta::Yes};
        fmPropiedades->sbGrabarArreglo->click();
        QCOMPARE(f->seam.questions.size(), 1);
        f->seam.questions.clear();
        saved = PropertyStore::loadArrangements(report);
        QCOMPARE(saved.names(), QStringList({"Morvane", "Mine"}));
        QCOMPARE(saved.at(1).codons, builtInOrder());

        // No name: nothing is saved, and the user is told.
        fmNombre->edNombreProp->setText("stale");
        // Three blanks are trimmed to nothing, so this counts as no name.
        f->seam.dialogActions.push_back(typeName(QStringLiteral("   ")));
        fmPropiedades->sbGrabarArregloClick();
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].title, QStringLiteral("Atention!"));
        QCOMPARE(f->seam.questions[0].message, QStringLiteral("An arrangement needs a name: nothing was saved."));
        QCOMPARE(PropertyStore::loadArrangements(report).names(), QStringList({"Morvane", "Mine"}));
        QCOMPARE(fmPropiedades->cbArreglos->count(), 2);
    }

    // Saving an arrangement writes the order of the codons and leaves the properties workbook
    // alone. The edit therefore stays pending and the file still has the old mass.
    void saveAsLeavesTableEditsUnsaved() {
        start();
        model()->setData(model()->index(0, 7), "5");
        f->seam.dialogActions.push_back(typeName(QStringLiteral("Mine")));
        fmPropiedades->sbGrabarArregloClick();
        QVERIFY(fmPropiedades->hasUnsavedChanges());
        PropertyStore::LoadReport report;
        QCOMPARE(PropertyStore::loadProperties(report).cell(7, 1), QStringLiteral("128.17"));
    }

    // A save that cannot finish must leave the old workbook byte for byte, keep the edit pending
    // and leave the editor open for the next command.
    void aFailedSaveSaysSoAndKeepsTheChange() {
        start();
        // Taken before the failing save. If the file could not be opened this would be empty, and
        // the comparison at the end would fail, not pass by accident.
        const QByteArray before = [&] {
            QFile file(PropertyStore::arrangementsPath());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        f->seam.dialogActions.push_back(inEditor([&] {
            model()->setData(model()->index(0, 7), "7");
            {
                const FileSizeLimit limit(512);
                QVERIFY(limit.ok());
                fmPropiedades->sbGrabar->click();
            }
            fmPropiedades->sbTerminar->click();
        }));
        fmTessaron->Properties1Click();
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages[0].caption, QStringLiteral("Tessaron 2.1"));
        // The edit is in the properties, but the message names the arrangements workbook: Save
        // writes both files, and this is the one reported.
        QVERIFY2(f->seam.messages[0].text.startsWith("Cannot write the workbook " +
                                                     PropertyStore::arrangementsPath()),
                 qPrintable(f->seam.messages[0].text));
        QVERIFY(fmPropiedades->hasUnsavedChanges());
        QFile file(PropertyStore::arrangementsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // Copy puts out the headings and the 64 rows, with tabs between cells and CR LF after each
    // line.
    void copyPutsTheWholeTableOnTheClipboard() {
        start();
        fmPropiedades->sbCopiar->click();
        const QString text = QGuiApplication::clipboard()->text();
        const QStringList lines = text.split("\r\n");
        QCOMPARE(lines.size(), 66); // 65 lines, each ended
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(lines[0].split('\t').size(), 14);
        QVERIFY(lines[0].startsWith("Codon\tAmino 1Letter\tAmino 3Letter"));
        QVERIFY(lines[1].startsWith("AAA\tK\tLys\t0\tA=4DATK\t000000\t1.91\t128.17\t"));
        QVERIFY(lines[33].startsWith("UAA\tt\tter\t-\t \t100000\t1.25\t0\t \t"));
    }

    // The label list marks the row of the current cell, whether that cell is set through the
    // editor or in the view. Row 40 of the editor, counted with the heading, is label row 39,
    // while model row 9 is label row 9.
    void theLabelListFollowsTheCurrentCell() {
        start();
        fmPropiedades->setCurrentCell(5, 40);
        QCOMPARE(fmPropiedades->sgGrayCode->currentRow(), 39);
        fmPropiedades->asgPropiedades->setCurrentIndex(model()->index(9, 3));
        QCOMPARE(fmPropiedades->sgGrayCode->currentRow(), 9);
        // The label is the row's position from 0 in six binary digits: 9 gives 001001.
        QCOMPARE(fmPropiedades->sgGrayCode->item(9, 0)->text(), QStringLiteral("001001"));
    }

    // In a small window each label stands beside its row, and the table
    // scrolls to its last row although its horizontal bar takes room the
    // label list, scrolled with it, does not have.
    void theLabelsStayBesideTheirRowsWhenScrolled() {
        start();
        fmPropiedades->showNormal();
        fmPropiedades->resize(700, 400);
        QVERIFY(QTest::qWaitForWindowExposed(fmPropiedades));
        QTableView* table = fmPropiedades->asgPropiedades;
        QTableWidget* labels = fmPropiedades->sgGrayCode;
        // The case exists only while the table is too wide for the window. With no horizontal bar
        // both viewports would be equally high.
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        // The two views have different viewports, so their rows are compared by height on the
        // screen and not by their own coordinates.
        auto top = [](QTableView* view, int row) {
            return view->viewport()->mapToGlobal(QPoint(0, view->rowViewportPosition(row))).y();
        };
        for (const int end : {0, table->verticalScrollBar()->maximum()}) {
            table->verticalScrollBar()->setValue(end);
            QCoreApplication::processEvents();
            QCOMPARE(table->verticalScrollBar()->value(), end); // the labels do not hold it back
            // One pixel inside the top edge and one inside the bottom edge, which checks the first
            // and the last row in view at both ends of the scroll range.
            for (const int y : {1, table->viewport()->height() - 2}) {
                const int row = table->rowAt(y);
                QVERIFY(row >= 0);
                QCOMPARE(top(labels, row), top(table, row));
            }
        }
        // The last row is wholly in view.
        QCOMPARE(table->rowViewportPosition(63) + table->rowHeight(63), table->viewport()->height());
        fmPropiedades->hide();
    }

    // Scrolled sideways, the table keeps its Codon and Amino 1Letter columns
    // in view at its left edge, on the rows the other columns show.
    void theCodonColumnsStayInViewWhenScrolledSideways() {
        start();
        fmPropiedades->showNormal();
        fmPropiedades->resize(700, 400);
        QCoreApplication::processEvents();
        FrozenColumnsTable* table = fmPropiedades->asgPropiedades;
        QTableView* frozen = table->frozenView();
        QVERIFY(table->horizontalScrollBar()->maximum() > 0);
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        // A vertical offset as well as the sideways one, so that a frozen view left at the top
        // would show other rows than the table.
        table->verticalScrollBar()->setValue(5 * 22 + 7);
        QCoreApplication::processEvents();
        QCOMPARE(table->columnAt(table->viewport()->width() - 2), model()->columnCount() - 1); // the last column
        QCOMPARE(frozen->width(), table->columnWidth(0) + table->columnWidth(1));
        QCOMPARE(frozen->verticalScrollBar()->value(), table->verticalScrollBar()->value());
        // What stands at the left of the cells is the frozen view, with the codons of the rows beside it.
        const int left = table->viewport()->geometry().left();
        // The points are in the coordinates of the table widget, as childAt() needs them. rowAt()
        // counts from the viewport, so the viewport's top is taken off again below.
        for (const int y : {table->viewport()->geometry().top() + 3, table->viewport()->geometry().bottom() - 3}) {
            const QPoint codon(left + table->columnWidth(0) / 2, y), amino(left + table->columnWidth(0) + 5, y);
            // This tests the stacking: the frozen view must be the widget found here, not the
            // table's own cells behind it.
            QCOMPARE(table->childAt(codon), frozen->viewport());
            const QModelIndex shown = frozen->indexAt(frozen->viewport()->mapFrom(table, codon));
            QCOMPARE(shown.column(), 0);
            QCOMPARE(shown.row(), table->rowAt(y - table->viewport()->geometry().top()));
            QCOMPARE(shown.data().toString(), cell(0, shown.row() + 1));
            QCOMPARE(frozen->indexAt(frozen->viewport()->mapFrom(table, amino)).column(), 1);
        }
        QCOMPARE(frozen->horizontalHeader()->height(), table->horizontalHeader()->height());
        // A cell chosen behind them comes out from under them.
        fmPropiedades->setCurrentCell(2, 10);
        // The plain view would count the cell as visible although the frozen columns cover it. Its
        // left edge must lie at or past their width.
        QVERIFY(table->visualRect(table->currentIndex()).left() >= table->frozenWidth());
        // An added column scrolls under them too.
        f->seam.dialogActions.push_back(typeName(QStringLiteral("Added")));
        fmPropiedades->sbAdicionar->click();
        // The frozen view shares the model, so a new column would appear in it as well unless it
        // is hidden there.
        for (int c = 2; c < model()->columnCount(); ++c) QVERIFY(frozen->isColumnHidden(c));
        QVERIFY(!frozen->isColumnHidden(0) && !frozen->isColumnHidden(1));
        fmPropiedades->hide();
    }

    // The grids are built when first needed: made after the steps of a row,
    // they stand as the grids made with the editor stand after the same
    // steps, and look the same once shown; both then follow alike.
    void theGridsMadeLateEqualThoseMadeAtOnce_data() {
        // Each row is a list of steps done to both editors before the late one has any grids. The
        // steps are names, so that a failing row can be read at a glance.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("none") << QStringList();
        QTest::newRow("arrangement") << QStringList{"arrangement"};
        QTest::newRow("cell") << QStringList{"cell"};
        QTest::newRow("no such cell") << QStringList{"cell", "outside"};
        QTest::newRow("edit") << QStringList{"edit"};
        QTest::newRow("read again") << QStringList{"cell", "read"};
        QTest::newRow("arrangement, cell, read again")
            << QStringList{"arrangement", "cell", "read", "arrangement"};
    }
    // Compares an editor that makes its grids at once with one that puts them off. Until state()
    // is asked of the late one, nothing here may touch its grids, or both would be built and the
    // comparison would be empty.
    void theGridsMadeLateEqualThoseMadeAtOnce() {
        QFETCH(QStringList, steps);
        writeArrangements(folder(), {{"Reversed", reversed()}});
        start();
        QVERIFY(!fmPropiedades->gridsBuilt()); // the start builds none
        // These are separate from the program's own fmPropiedades. Both read the workbooks in the
        // same folder, so they begin from the same data.
        TfmPropiedades early(nullptr, TfmPropiedades::Grids::AtOnce);
        TfmPropiedades late;
        QVERIFY(early.gridsBuilt());
        for (TfmPropiedades* e : {&early, &late}) {
            for (const QString& step : steps) {
                // There are two arrangements, 0 and 1, so 1 minus the current index picks the
                // other one.
                if (step == "arrangement")
                    e->pickArrangement(1 - e->cbArreglos->currentIndex());
                else if (step == "cell")
                    e->setCurrentCell(5, 40);
                else if (step == "outside")
                    e->setCurrentCell(3, 99);
                else if (step == "edit")
                    QVERIFY(e->model()->setData(e->model()->index(6, 7), QStringLiteral("12.5")));
                else if (step == "read")
                    QVERIFY(e->LoadTables().isEmpty());
            }
        }
        QVERIFY(!late.gridsBuilt());
        // The current cell and the unsaved mark are answered without the grids, as the check
        // before state() shows.
        QCOMPARE(late.currentCell(), early.currentCell());
        QCOMPARE(late.hasUnsavedChanges(), early.hasUnsavedChanges());
        // Writes all that could differ down as text lines: widths, hidden columns, selections,
        // scroll positions and tab order. A mismatch then shows as the differing line.
        const auto state = [](TfmPropiedades& e) {
            FrozenColumnsTable* table = e.asgPropiedades;
            QTableWidget* labels = e.sgGrayCode;
            QStringList out;
            out << QStringLiteral("cell %1,%2").arg(e.currentCell().x()).arg(e.currentCell().y());
            for (int c = 0; c < e.model()->columnCount(); ++c)
                out << QStringLiteral("column %1: %2 %3 %4")
                           .arg(c)
                           .arg(table->columnWidth(c))
                           .arg(table->frozenView()->columnWidth(c))
                           .arg(table->frozenView()->isColumnHidden(c));
            for (const QModelIndex& i : table->selectionModel()->selectedIndexes())
                out << QStringLiteral("selected %1,%2").arg(i.column()).arg(i.row());
            for (const QModelIndex& i : labels->selectionModel()->selectedRows())
                out << QStringLiteral("label selected %1").arg(i.row());
            out << QStringLiteral("label current %1").arg(labels->currentRow());
            out << QStringLiteral("headers %1 %2 %3")
                       .arg(table->horizontalHeader()->height())
                       .arg(labels->horizontalHeader()->height())
                       .arg(table->frozenView()->horizontalHeader()->height());
            out << QStringLiteral("rows %1 %2").arg(table->rowHeight(0)).arg(labels->rowHeight(63));
            out << QStringLiteral("scroll %1 %2")
                       .arg(table->verticalScrollBar()->value())
                       .arg(table->horizontalScrollBar()->value());
            // Tab's way through the editor.
            for (QWidget* at = e.nextInFocusChain(); at != &e; at = at->nextInFocusChain())
                out << QLatin1String(at->metaObject()->className()) + QLatin1Char(' ') + at->objectName();
            return out;
        };
        const QStringList before = state(early);
        QVERIFY(!late.gridsBuilt());
        QCOMPARE(state(late), before); // asking builds them
        QVERIFY(late.gridsBuilt());

        // Shown, a fresh one and one made with its grids look the same.
        TfmPropiedades shownEarly(nullptr, TfmPropiedades::Grids::AtOnce);
        TfmPropiedades shownLate;
        std::vector<QImage> looks;
        for (TfmPropiedades* e : {&shownEarly, &shownLate}) {
            e->setModal(false);
            e->resize(700, 400);
            e->show();
            // Applies the layout at once, without waiting for events, so both pictures are taken
            // at the final sizes.
            e->layout()->activate();
            QVERIFY(e->gridsBuilt());
            looks.push_back(e->grab().toImage());
        }
        QCOMPARE(looks[1], looks[0]);
        QCOMPARE(state(shownLate), state(shownEarly));
        // And both follow alike afterwards.
        for (TfmPropiedades* e : {&early, &late, &shownEarly, &shownLate}) {
            e->setCurrentCell(8, 50);
            e->asgPropiedades->verticalHeader()->moveSection(0, 2);
            QVERIFY(e->LoadTables().isEmpty());
        }
        QCOMPARE(state(late), state(early));
        QCOMPARE(state(shownLate), state(shownEarly));
        for (TfmPropiedades* e : {&shownEarly, &shownLate}) e->hide();
    }

    // The start reads the workbooks on a thread while the main window is
    // built: what it takes equals the editor's own read of the same files,
    // files written and kept aside alike, and it is taken once.
    void theEarlyReadEqualsTheEditorsOwn_data() {
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<bool>("savedArrangement");
        QTest::newRow("first start") << QByteArray() << false;
        QTest::newRow("saved arrangement") << QByteArray() << true;
        QTest::newRow("damaged properties") << QByteArray("not a workbook") << false;
        // Begins like a zip archive and then breaks off, where the row above has no such
        // beginning. The space after the 04 also ends the hex escape, which would otherwise take
        // in the c.
        QTest::newRow("damaged, saved arrangement") << QByteArray("PK\x03\x04 cut") << true;
    }
    void theEarlyReadEqualsTheEditorsOwn() {
        QFETCH(QByteArray, properties);
        QFETCH(bool, savedArrangement);
        // Two folders, because a load may write missing files and move damaged ones aside. A
        // second load in the same folder would meet different files.
        QTemporaryDir early, own;
        for (const QString& at : {early.path(), own.path()}) {
            if (!properties.isEmpty()) {
                QFile bad(QDir(at).filePath("TsrProperties"));
                QVERIFY(bad.open(QIODevice::WriteOnly));
                bad.write(properties);
            }
            if (savedArrangement)
                writeArrangements(at, {{"Swapped", swapped()}});
        }
        const QString previous = QDir::currentPath();
        // The directory is set before the load begins and left alone until the result is taken, as
        // the paths depend on it.
        QDir::setCurrent(early.path());
        PropertyStore::beginEarlyLoad();
        std::optional<PropertyStore::Loaded> a = PropertyStore::takeEarlyLoad();
        QVERIFY(a);
        // The first call hands the result over, so a second finds nothing.
        QVERIFY(!PropertyStore::takeEarlyLoad());
        QDir::setCurrent(own.path());
        const PropertyStore::Loaded b = PropertyStore::loadBoth();
        // Restored before the temporary folders are deleted, so that the process is not left in a
        // directory that no longer exists.
        QDir::setCurrent(previous);
        QVERIFY(a->table == b.table);
        QCOMPARE(a->arrangements.names(), b.arrangements.names());
        for (int k = 0; k < b.arrangements.names().size(); ++k)
            QCOMPARE(a->arrangements.at(k).codons, b.arrangements.at(k).codons);
        // The lines name each its own folder and the moment of keeping aside.
        const auto plain = [](QStringList lines, const QString& folder) {
            static const QRegularExpression moment(QStringLiteral("unreadable-[0-9-]+"));
            for (QString& line : lines)
                line.replace(folder, QStringLiteral("F")).replace(moment, QStringLiteral("unreadable-T"));
            return lines;
        };
        QCOMPARE(plain(a->report.keptAside, early.path()), plain(b.report.keptAside, own.path()));
        QCOMPARE(a->report.keptAside.size(), properties.isEmpty() ? 0 : 1);
        QCOMPARE(a->report.errors, b.report.errors);
        // Both folders hold the same files afterwards.
        QCOMPARE(QDir(early.path()).entryList(QDir::Files).size(),
                 QDir(own.path()).entryList(QDir::Files).size());
    }

    // The unreadable bytes survive under a new name while the built-in data take their place. The
    // notice goes to the sink during the load and is shown as a message later.
    void aDamagedFileAtStartIsKeptAsideAndSaid() {
        {
            QFile bad(QDir(folder()).filePath("TsrProperties"));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a workbook");
        }
        // The line is written while the tables load, under the wait cursor.
        QList<int> cursors;
        // Replaces the sink from init() and still fills m_notices. It must be set before start(),
        // as the load happens there. A notice sent with no override cursor would be recorded as
        // -1.
        PropertyStore::noticeSink = [&](const QString& line) {
            m_notices.append(line);
            const QCursor* c = QGuiApplication::overrideCursor();
            cursors.append(c ? int(c->shape()) : -1);
        };
        start();
        // One entry, so there was one notice and it came under the wait cursor. The next check
        // makes sure that the cursor was taken back.
        QCOMPARE(cursors, QList<int>({int(Qt::WaitCursor)}));
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(columnZero(fmPropiedades->table()), builtInOrder());
        QCOMPARE(m_notices.size(), 1);
        QVERIFY2(m_notices[0].contains(".unreadable-"), qPrintable(m_notices[0]));
        const QStringList aside = QDir(folder()).entryList({"TsrProperties.unreadable-*"});
        QCOMPARE(aside.size(), 1);
        QFile kept(QDir(folder()).filePath(aside[0]));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("not a workbook"));
        // Once the main window is up, a message says it too, once.
        QVERIFY(f->seam.questions.isEmpty());
        PropertiesEditorLink::showStartupNotices(*fmPropiedades);
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].title, QStringLiteral("Atention!"));
        QCOMPARE(f->seam.questions[0].message, m_notices[0]);
        // The first call uses the notices up, so the count stays at one.
        PropertiesEditorLink::showStartupNotices(*fmPropiedades);
        QCOMPARE(f->seam.questions.size(), 1);
    }

    // A file found unreadable when Save writes it is kept aside and said at once.
    void aFileDamagedBeforeASaveIsKeptAsideAndSaid() {
        start();
        {
            QFile bad(QDir(folder()).filePath("TsrArrangements"));
            // Truncate makes the damage complete: nothing of the good workbook remains behind the
            // new bytes.
            QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
            bad.write("PK\x03\x04 damaged");
        }
        fmPropiedades->sbGrabarClick();
        const QStringList aside = QDir(folder()).entryList({"TsrArrangements.unreadable-*"});
        QCOMPARE(aside.size(), 1);
        QCOMPARE(m_notices.size(), 1);
        QVERIFY2(m_notices[0].contains(QDir(folder()).filePath(aside[0])), qPrintable(m_notices[0]));
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].message, m_notices[0]);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestPropertiesEditor)
#include "tst_properties_editor.moc"
