// The bit-order window as a user drives it from a work window: opening it,
// clicking its grids, its buttons, the two column reports, and what the
// work window's own commands do to it.

#include "AppFixture.h"

#include "app/main-window/TfmTessaron.h"
#include <QMdiArea>
#include "app/work-window/TfmHyperCubo.h"
#include "bitorder/BitOrderGrid.h"
#include "bitorder/TfmOrdenPorBits.h"
#include "model/PropertyTable.h"
#include "props/TfmPropiedades.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <memory>

namespace {

// Column 1 is the K E - D E example, column 3 the E E E D W - K one (7 lines).
const QString Amino =
    QStringLiteral("Begin AMINO\nL1 KAE\nL2 EAE\nL3 -AE\nL4 DAD\nL5 EAW\nL6 AA-\nL7 AAK\nEnd\n");

QString order(const TfmOrdenPorBits& b) {
    QStringList names;
    QAbstractItemModel* m = b.sgAlineacion->model();
    for (int r = 0; r < m->rowCount(); ++r) names << m->headerData(r, Qt::Vertical).toString();
    return names.join(QLatin1Char(' '));
}

QStringList sequenceColumn(const TfmOrdenPorBits& b, int column) {
    QStringList out;
    QAbstractItemModel* m = b.sgPosibles->model();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, column - 1).data().toString();
    while (!out.isEmpty() && out.back().isEmpty()) out.removeLast();
    return out;
}

void click(BitOrderGrid* grid, int column, int row) {
    const QModelIndex i = grid->model()->index(row - 1, column - 1);
    grid->scrollTo(i);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(i).center());
}

// The lines the text ends with, from the first line that equals `first`.
QStringList linesFrom(TfmHyperCubo* w, const QString& first) {
    const QStringList lines = w->reAlineacionUsuario->toPlainText().split(QLatin1Char('\n'));
    const qsizetype at = lines.lastIndexOf(first);
    return at < 0 ? QStringList() : lines.mid(at);
}

} // namespace

class TestBitOrderWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    TfmHyperCubo* w = nullptr;
    TfmOrdenPorBits* b = nullptr;

    void open(const QString& text = Amino) {
        AppFixture::loadAlignment(w, text);
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        QTest::mouseClick(w->sbBitOrder, Qt::LeftButton);
        QVERIFY(b->isVisible());
        f->idle();
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AppFixture>();
        w = f->window();
        b = fmOrdenPorBits;
        QVERIFY(w && b);
    }
    void cleanup() {
        f.reset();
        w = nullptr;
        b = nullptr;
    }

    void createdHiddenWithItsControls() {
        QVERIFY(!b->isVisible());
        QCOMPARE(b->windowTitle(), QStringLiteral("Bit order"));
        QVERIFY(b->windowFlags() & Qt::Tool);
        QVERIFY(b->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(b->windowModality(), Qt::NonModal);
        QCOMPARE(b->lbTitulo->text(),
                 QStringLiteral("                    Click on a column to reorder the "
                                "alingment according to the 1bit neighbours amount"));
        QCOMPARE(b->lbPosibles->text(),
                 QStringLiteral(
                     "                    Click on a column to find a sequence as follow: most "
                     "representative [1]bit neighbous [2]bits neighbours [+] others"));
        for (QToolButton* copy : {b->sbCopyAlignment, b->SpeedButton1}) {
            QCOMPARE(copy->text(), QStringLiteral("Copy"));
            QCOMPARE(copy->toolTip(), QStringLiteral("Copy to clipboard"));
        }
        QCOMPARE(b->sbTerminar->text(), QStringLiteral("&Quit"));
        QCOMPARE(b->sbClear->text(), QStringLiteral("&Clear sequences"));
        QCOMPARE(b->spDivisor->orientation(), Qt::Vertical);
        QCOMPARE(b->sgAlineacion->cornerText(), QStringLiteral("Line name"));
        for (BitOrderGrid* g : {b->sgAlineacion, b->sgPosibles}) {
            QCOMPARE(g->horizontalHeader()->defaultSectionSize(), 32);
            QCOMPARE(g->verticalHeader()->defaultSectionSize(), 18);
            QCOMPARE(g->verticalHeader()->width(), 109);
        }
        for (const char* name :
             {"pnTitulo", "sgAlineacion", "spDivisor", "pnPosibles", "sgPosibles",
              "sbCopyAlignment", "SpeedButton1", "sbTerminar", "sbClear"})
            QVERIFY2(b->findChild<QWidget*>(QLatin1String(name)), name);
    }

    void buttonsOnlyForAminoAcids() {
        AppFixture::loadAlignment(w, QStringLiteral("Begin CODE\nL1 AUGAUG\nEnd\n"));
        QVERIFY(w->sbBitOrder->isHidden());
        AppFixture::loadAlignment(w, Amino);
        for (QToolButton* t : {w->sbBitOrder, w->sbCopyBitOrder, w->sbCopySequences})
            QVERIFY(!t->isHidden());
        QCOMPARE(w->sbBitOrder->text(), QStringLiteral("Fi&nding sequences"));
        QCOMPARE(w->sbBitOrder->toolTip(), QStringLiteral("Bit order by columns"));
        QCOMPARE(w->sbCopySequences->toolTip(),
                 QStringLiteral("Copy the bit order to the end of 'Alignment Data'"));
    }

    void opensOnTheWindowsAlignment() {
        w->edRuido->setText(QStringLiteral("12"));
        w->edRuidoEnter();
        open();
        QAbstractItemModel* m = b->sgAlineacion->model();
        QCOMPARE(m->rowCount(), 7);
        QCOMPARE(m->columnCount(), 3);
        QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("1"));
        QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("3"));
        QCOMPARE(order(*b), QStringLiteral("L1 L2 L3 L4 L5 L6 L7"));
        QCOMPARE(m->index(3, 2).data().toString(), QStringLiteral("D"));
        QCOMPARE(b->selectedColumn(), 1);
        QCOMPARE(b->sgPosibles->model()->rowCount(), 23);
        QCOMPARE(b->sgPosibles->model()->columnCount(), 3);
        QCOMPARE(b->sgPosibles->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("2"));
        QCOMPARE(b->noise, 12.0f);
    }

    void clickingAColumnReorders() {
        open();
        click(b->sgAlineacion, 1, 1);
        QCOMPARE(order(*b), QStringLiteral("L2 L5 L1 L4 L6 L7 L3"));
        QCOMPARE(b->selectedColumn(), 1);
        QVERIFY(!QApplication::overrideCursor());
        // The keyboard selects too: Right moves to column 2 (all A: one group).
        QTest::keyClick(b->sgAlineacion, Qt::Key_Right);
        QCOMPARE(b->selectedColumn(), 2);
        QCOMPARE(order(*b), QStringLiteral("L1 L2 L3 L4 L5 L6 L7"));
        // A click on the cell already selected selects it again.
        click(b->sgAlineacion, 1, 1);
        b->analysis.reorder(3);
        click(b->sgAlineacion, 1, 1);
        QCOMPARE(b->selectedColumn(), 1);
    }

    // The cell the user clicked stays current on its line, which the
    // reorder took elsewhere; the lines are the K E - D E example's.
    void theCurrentCellStaysOnItsLine() {
        open();
        click(b->sgAlineacion, 1, 1); // L1 (K) goes to row 3
        QCOMPARE(order(*b), QStringLiteral("L2 L5 L1 L4 L6 L7 L3"));
        QCOMPARE(b->sgAlineacion->currentIndex(), b->sgAlineacion->model()->index(2, 0));
        click(b->sgAlineacion, 3, 7); // L3 (E in column 3) goes to row 1
        QCOMPARE(b->sgAlineacion->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("L1"));
        const QModelIndex current = b->sgAlineacion->currentIndex();
        QCOMPARE(current.column(), 2);
        QCOMPARE(b->sgAlineacion->model()->headerData(current.row(), Qt::Vertical).toString(), QStringLiteral("L3"));
    }

    // Only the user's selection of a cell reorders or searches: the grids
    // taking the focus (the window activated again) select nothing.
    void nothingRunsUntilTheUserSelectsACell() {
        open();
        click(b->sgPosibles, 3, 1);
        QTest::mouseClick(b->sbTerminar, Qt::LeftButton);
        QTest::mouseClick(b->sbClear, Qt::LeftButton);
        QTest::mouseClick(w->sbBitOrder, Qt::LeftButton); // shown again: grids rebuilt, no current cell
        for (BitOrderGrid* g : {b->sgAlineacion, b->sgPosibles}) {
            QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(g, &in);
        }
        for (int c = 1; c <= 3; ++c) QVERIFY(sequenceColumn(*b, c).isEmpty());
        QCOMPARE(order(*b), QStringLiteral("L1 L2 L3 L4 L5 L6 L7"));
        // The keyboard is the user's: it still selects.
        QTest::keyClick(b->sgPosibles, Qt::Key_Down);
        QVERIFY(!sequenceColumn(*b, 1).isEmpty());
    }

    // The line-name column is widened by dragging its border, in the cells
    // or in the headings, in either grid; the other grid follows, and the
    // press selects no cell.
    void theLineNameColumnWidensByDraggingItsBorder_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("where");
        for (const char* grid : {"sgAlineacion", "sgPosibles"})
            for (const char* where : {"cells", "line names", "column numbers"})
                QTest::addRow("%s, %s", grid, where) << grid << where;
    }
    void theLineNameColumnWidensByDraggingItsBorder() {
        QFETCH(QString, grid);
        QFETCH(QString, where);
        open();
        BitOrderGrid* g = grid == QLatin1String("sgAlineacion") ? b->sgAlineacion : b->sgPosibles;
        BitOrderGrid* other = g == b->sgAlineacion ? b->sgPosibles : b->sgAlineacion;
        const int before = g->verticalHeader()->width();
        // The border as each part of the grid sees it: one pixel off it.
        QWidget* on = g->viewport();
        QPoint at(1, 20);
        if (where == QLatin1String("line names")) {
            on = g->verticalHeader()->viewport();
            at = QPoint(on->width() - 2, 20);
        } else if (where == QLatin1String("column numbers")) {
            on = g->horizontalHeader()->viewport();
            at = QPoint(1, on->height() / 2);
        }
        // The mouse goes 60 pixels to the right on the screen, while the cells move with the border.
        const QPoint start = on->mapToGlobal(at);
        QTest::mousePress(on, Qt::LeftButton, {}, at);
        QTest::mouseMove(on, on->mapFromGlobal(start + QPoint(30, 0)));
        QTest::mouseMove(on, on->mapFromGlobal(start + QPoint(60, 0)));
        QTest::mouseRelease(on, Qt::LeftButton, {}, on->mapFromGlobal(start + QPoint(60, 0)));
        QCOMPARE(g->verticalHeader()->width(), before + 60);
        QCOMPARE(other->verticalHeader()->width(), before + 60);
        QCOMPARE(g->viewport()->geometry().left(), other->viewport()->geometry().left());
        QCOMPARE(order(*b), QStringLiteral("L1 L2 L3 L4 L5 L6 L7"));
        for (int c = 1; c <= 3; ++c) QVERIFY(sequenceColumn(*b, c).isEmpty());
        QVERIFY(!g->selectionModel()->hasSelection());
        // Not narrower than a sliver.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, QPoint(0, 20));
        QTest::mouseMove(g->viewport(), QPoint(-1000, 20));
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, QPoint(-1000, 20));
        QCOMPARE(g->verticalHeader()->width(), int(BitOrderGrid::MinimumLineNameWidth));
    }

    // A line name too long for its column is read whole in the tool tip.
    void aLongNameShowsWholeInItsToolTip() {
        const QString name = QStringLiteral("Homo_sapiens_cytochrome_b_mitochondrial_isolate_42");
        open(QStringLiteral("Begin AMINO\n") + name + QStringLiteral(" KAE\nB EAE\nEnd\n"));
        QHeaderView* names = b->sgAlineacion->verticalHeader();
        const QPoint at(10, names->sectionViewportPosition(0) + 5);
        QHelpEvent tip(QEvent::ToolTip, at, names->viewport()->mapToGlobal(at));
        QApplication::sendEvent(names->viewport(), &tip);
        QCOMPARE(QToolTip::text(), name);
        QToolTip::hideText();
    }

    // The lower grid shows its 24 rows without scrolling at the window's
    // first size, where the screen allows it (here a known geometry).
    void theSequencesShowWithoutScrolling() {
        AppFixture::loadAlignment(w, Amino);
        TfmOrdenPorBits fresh;
        fresh.setInput(w->bitOrderInput());
        fresh.showWindow(QRect(QPoint(0, 0), fresh.defaultSize()));
        QCoreApplication::processEvents();
        QCOMPARE(fresh.sgPosibles->verticalScrollBar()->maximum(), 0);
        const QRect last = fresh.sgPosibles->visualRect(fresh.sgPosibles->model()->index(22, 0));
        QVERIFY(fresh.sgPosibles->viewport()->rect().contains(last));
        QCOMPARE(fresh.sgAlineacion->verticalScrollBar()->maximum(), 0); // its 7 lines too
    }

    // It opens clear of the main window's menu bar and tool bar, on the
    // screen, and keeps where and how large the user made it.
    void itOpensClearOfTheToolBarAndKeepsTheUsersPlace() {
        open();
        const QRect frame = b->frameGeometry();
        const QRect main = fmTessaron->frameGeometry();
        const int toolBarEnd = fmTessaron->mdiArea->mapToGlobal(QPoint(0, 0)).y();
        QVERIFY(!frame.intersects(QRect(main.left(), main.top(), main.width(), toolBarEnd - main.top())));
        QVERIFY(b->screen()->availableGeometry().contains(frame));
        const QRect chosen(frame.topLeft() + QPoint(7, 9), QSize(760, 480));
        b->setGeometry(chosen);
        QTest::mouseClick(b->sbTerminar, Qt::LeftButton);
        QTest::mouseClick(w->sbBitOrder, Qt::LeftButton);
        QCOMPARE(b->geometry(), chosen);
        // From another window too.
        fmTessaron->New1Click();
        TfmHyperCubo* other = f->window();
        AppFixture::loadAlignment(other, Amino);
        QTest::mouseClick(b->sbTerminar, Qt::LeftButton);
        other->sbBitOrderClick();
        QCOMPARE(b->geometry(), chosen);
    }

    void bothGridsScrollSidewaysTogether() {
        QString wide = QStringLiteral("Begin AMINO\nA ");
        wide += QString(300, QLatin1Char('K')) + QStringLiteral("\nEnd\n");
        open(wide);
        b->sgPosibles->horizontalScrollBar()->setValue(120);
        QCOMPARE(b->sgAlineacion->horizontalScrollBar()->value(), 120);
        b->sgAlineacion->horizontalScrollBar()->setValue(40);
        QCOMPARE(b->sgPosibles->horizontalScrollBar()->value(), 40);
    }

    void clickingASequenceColumnFindsIt() {
        open();
        click(b->sgPosibles, 3, 5);
        QCOMPARE(sequenceColumn(*b, 3), (QStringList{"E", "[1]", "D", "K", "[2]", "[+]", "W"}));
        QVERIFY(sequenceColumn(*b, 1).isEmpty());
        // The noise threshold comes from the work window's field as it is set.
        w->edRuido->setText(QStringLiteral("20"));
        w->edRuidoEnter();
        click(b->sgPosibles, 3, 1);
        QCOMPARE(sequenceColumn(*b, 3), (QStringList{"E", "[1]", "[2]", "[+]", "[2]", "[+]", "W"}));
        QCOMPARE(b->LetterFrequency(QLatin1Char('E'), 3), 3.0f / 7.0f);
    }

    void copyButtonsPutTheGridsOnTheClipboard() {
        open(QStringLiteral("Begin AMINO\nA -K\nBé EK\nEnd\n"));
        click(b->sgAlineacion, 1, 1);
        QTest::mouseClick(b->sbCopyAlignment, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Line name\t1\t2\r\nBé\tE\tK\r\nA\t-\tK\r\n"));
        click(b->sgPosibles, 2, 1);
        QTest::mouseClick(b->SpeedButton1, Qt::LeftButton);
        const QString text = QGuiApplication::clipboard()->text();
        QVERIFY(text.startsWith(
            QStringLiteral("\t1\t2\r\n\t\tK\r\n\t\t[1]\r\n\t\t[2]\r\n\t\t[+]\r\n\t\t\r\n")));
        QCOMPARE(text.count(QStringLiteral("\r\n")), 24);
    }

    void clearQuitAndShowAgain() {
        open();
        click(b->sgAlineacion, 1, 1);
        click(b->sgPosibles, 3, 1);
        QTest::mouseClick(b->sbTerminar, Qt::LeftButton);
        QVERIFY(!b->isVisible());
        QCOMPARE(order(*b), QStringLiteral("L2 L5 L1 L4 L6 L7 L3")); // hidden, the grids stay
        // Shown again: the alignment grid is rebuilt, the sequences stay.
        QTest::mouseClick(w->sbBitOrder, Qt::LeftButton);
        QCOMPARE(order(*b), QStringLiteral("L1 L2 L3 L4 L5 L6 L7"));
        QCOMPARE(b->selectedColumn(), 1);
        QCOMPARE(sequenceColumn(*b, 3).size(), 7);
        QTest::mouseClick(b->sbClear, Qt::LeftButton);
        for (int c = 1; c <= 3; ++c) QVERIFY(sequenceColumn(*b, c).isEmpty());
        QCOMPARE(b->sgPosibles->model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("3"));
        QCOMPARE(b->sgAlineacion->model()->rowCount(), 7);
    }

    void copyNewOrder() {
        open();
        QTest::mouseClick(w->sbCopyBitOrder, Qt::LeftButton);
        const QString header = QStringLiteral("=====  Order according to the column: 1  =====");
        QCOMPARE(linesFrom(w, header),
                 (QStringList{header, "L1 \t KAE", "L2 \t EAE", "L3 \t -AE", "L4 \t DAD",
                              "L5 \t EAW", "L6 \t AA-", "L7 \t AAK", "", ""}));
        click(b->sgAlineacion, 3, 2);
        QTest::mouseClick(w->sbCopyBitOrder, Qt::LeftButton);
        const QString header3 = QStringLiteral("=====  Order according to the column: 3  =====");
        QCOMPARE(linesFrom(w, header3).mid(0, 3), (QStringList{header3, "L1 \t KAE", "L2 \t EAE"}));
        // Appended reports are no edit: the alignment stays parsed.
        QVERIFY(!w->alignment.parsePending);
        QVERIFY(!w->sbBitOrder->isHidden());
        QVERIFY(b->isVisible());
        QCOMPARE(w->alignment.lineCount(), 7);
    }

    void copySequencesWritesEveryRow_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("24 rows") << Amino << 24;
        QString all = QStringLiteral("Begin AMINO\n");
        const QString letters = QStringLiteral("KNRSIMTEDGVAYWCLFQHPtE");
        for (qsizetype i = 0; i < letters.size(); ++i)
            all += QStringLiteral("L%1 %2\n").arg(i).arg(letters[i]);
        QTest::newRow("all 21 letters: the grid grows") << all + QStringLiteral("End\n") << 25;
    }
    void copySequencesWritesEveryRow() {
        QFETCH(QString, text);
        QFETCH(int, rows);
        open(text);
        click(b->sgPosibles, 1, 1);
        QCOMPARE(b->sgPosibles->model()->rowCount(), rows - 1);
        QTest::mouseClick(w->sbCopySequences, Qt::LeftButton);
        const QString title = QStringLiteral("*** Sequences of neighbours by column:");
        const QStringList lines = linesFrom(w, title);
        QCOMPARE(lines.size(), 1 + rows + 2); // the title, the rows, the empty line, the text's end
        QVERIFY(lines[1].startsWith(QStringLiteral(" 1\t")));
        QCOMPARE(lines[2].left(3), QStringLiteral(" E\t"));
        QCOMPARE(lines[rows + 1], QString());
        QVERIFY(!w->alignment.parsePending);
    }

    void editingTheTextClosesIt() {
        open();
        w->reAlineacionUsuario->appendPlainText(QStringLiteral("x"));
        QVERIFY(!b->isVisible());
        QVERIFY(w->sbBitOrder->isHidden());
        // Its grids are still there to be read.
        QCOMPARE(b->sgAlineacion->model()->rowCount(), 7);
    }

    // Another work window's input while the window is shown rebuilds both grids.
    void newInputWhileShown() {
        open();
        click(b->sgAlineacion, 1, 1);
        click(b->sgPosibles, 1, 1);
        click(b->sgPosibles, 3, 1);
        fmTessaron->New1Click();
        f->idle();
        TfmHyperCubo* other = f->window();
        QVERIFY(other && other != w);
        AppFixture::loadAlignment(other, QStringLiteral("Begin AMINO\nX1 W-\nX2 WC\nEnd\n"));
        QVERIFY(b->isVisible());
        other->sbBitOrderClick();
        QCOMPARE(order(*b), QStringLiteral("X1 X2"));
        QCOMPARE(b->sgAlineacion->model()->columnCount(), 2);
        QCOMPARE(b->sgAlineacion->model()->index(1, 1).data().toString(), QStringLiteral("C"));
        QCOMPARE(b->selectedColumn(), 1);
        QCOMPARE(b->sgPosibles->model()->columnCount(), 2);
        QCOMPARE(sequenceColumn(*b, 1).front(), QStringLiteral("E")); // column 1 still exists
        click(b->sgAlineacion, 2, 1);
        QCOMPARE(order(*b), QStringLiteral("X2 X1"));
    }

    // The window that filled it is closed; the analysis goes on with its names.
    void workWindowClosedWhileItsDataIsShown() {
        open();
        AppFixture::setText(w, QString());
        w->setTextModified(false); // closing asks nothing
        const QPointer<TfmHyperCubo> closed(w);
        fmTessaron->Close1Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!closed);
        click(b->sgAlineacion, 1, 1);
        QCOMPARE(order(*b), QStringLiteral("L2 L5 L1 L4 L6 L7 L3"));
        click(b->sgPosibles, 3, 1);
        QCOMPARE(sequenceColumn(*b, 3).size(), 7);
    }

    // The order follows the work window's hypercube; the sequences do not.
    void anotherArrangement() {
        open();
        click(b->sgPosibles, 1, 1);
        const QStringList sequence = sequenceColumn(*b, 1);
        fmPropiedades->table().moveRow(1, 3);
        w->AssignCodonNames();
        click(b->sgAlineacion, 1, 1);
        QCOMPARE(order(*b), QStringLiteral("L1 L2 L5 L4 L6 L7 L3"));
        click(b->sgPosibles, 1, 1);
        QCOMPARE(sequenceColumn(*b, 1), sequence);
    }
};

QTEST_MAIN(TestBitOrderWindow)
#include "tst_bit_order_window.moc"
