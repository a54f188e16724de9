// The bit-order window as a user drives it from a work window: opening it,
// clicking its grids, its buttons, the two column reports, and what the
// work window's own commands do to it.

#include "AppFixture.h"

#include "app/main-window/TfmTessaron.h"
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
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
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
        QCOMPARE(w->sbBitOrder->text(), QStringLiteral("&Finding sequences"));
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
