/*
 * Drives the panel that gives the letters of one alignment column their codons, through simulated
 * clicks and keys in a work window, and checks the grid, the line selector and the drawn model
 * together. A test usually loads the three-line text Amino, checks cbAnalizarAmino and moves to
 * position 2, where the lines hold K, N and a gap. Pictures are compared whole with one drawn
 * apart by litPicture from the window's own camera and settings. Grid rows count from 1 in the
 * helpers and from 0 in the model's indexes.
 */
#include "AppFixture.h"

#include "app/main-window/TfmTessaron.h"
#include "app/widgets/AminoCodeModel.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/PropertyTable.h"
#include "view/Canvas.h"
#include "view/TAntialiasedLine.h"
#include "view/nxSCoord3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// Three lines carrying K, N and a gap at position 2, L, K and L at position 3.
const QString Amino = QStringLiteral("Begin AMINO\nA1 MKL\nA2 MNK\nA3 M-L\nEnd\n");

} // namespace

class TestAminoPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    TfmHyperCubo* w = nullptr;

    // The place on the model widget where the codon is drawn now; it is out of date once the
    // camera changes. The index from findVertex is used unchecked, so the codon must be one of
    // w->codons.
    QPoint pointOf(const QString& codon) const {
        const int v = Hypercube::findVertex(w->codons, codon);
        return *w->camera->Project(w->codons[size_t(v)].GetPosition());
    }
    // The picture the window must show with only these codons lit (the
    // Selected view with both neighbour switches off): drawn on its own.
    QImage litPicture(const QStringList& codons) const {
        // The size, the camera and the style come from the window because the images are compared
        // pixel by pixel; a canvas of another size could never be equal.
        Canvas canvas(w->modelCanvas->size());
        TAntialiasedLine lines;
        SceneOptions o;
        o.nodeProperty = w->nodeProperty;
        o.edgeDisplay = w->edgeDisplay;
        o.showLines = w->showLines;
        o.view = ViewMode::Selected;
        o.oneBit = false;
        o.twoBit = false;
        SceneRenderer r(canvas, w->codons, w->table(), *w->camera, lines, w->style, o, nullptr);
        // The plain model goes first, since the highlights are drawn over it. An empty list leaves
        // just the plain model, which is what a gap must show.
        r.drawPlainModel();
        for (const QString& c : codons) r.HighlightCodon(c, 0, 0);
        canvas.endText();
        return canvas.image();
    }
    QString codonCell(int gridRow) const {
        return w->aminoCodeModel->definition().cell(1, gridRow);
    }
    // Rows count from 1 here and from 0 in the model, hence the - 1. visualRect gives viewport
    // coordinates, so the click goes to the viewport and not to the view itself.
    void clickGridRow(int gridRow, int column = 1) {
        const QRect cell =
            w->sgAminoCode->visualRect(w->aminoCodeModel->index(gridRow - 1, column));
        QTest::mouseClick(w->sgAminoCode->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Leaves the window at position 1 on line A1, with the panel open and the codons of M lit.
    // idle lets waiting events run before a test goes on.
    void startDefining() {
        f->loadAlignment(w, Amino);
        QVERIFY(w->cbAnalizarAmino->isEnabled());
        QTest::mouseClick(w->cbAnalizarAmino, Qt::LeftButton);
        QVERIFY(w->cbAnalizarAmino->isChecked());
        f->idle();
    }

private Q_SLOTS:
    // Runs before each test and before each row of a data table, so no window state carries over
    // from one to the next.
    void init() {
        f = std::make_unique<AppFixture>();
        w = f->window();
        QVERIFY(w);
    }
    void cleanup() {
        f.reset();
        w = nullptr;
    }

    // The grid is built when the panel is first shown. Built then, it stands
    // and looks as one built with the panel, Tab goes through the window
    // alike, and both follow alike afterwards.
    void theGridMadeLateEqualsOneMadeWithThePanel() {
        QVERIFY(!w->sgAminoCode.exists()); // the start builds none
        // The flag is static and takes effect while a window is made, so it is on just for
        // New1Click and off again before another window can be made. w, made earlier by init,
        // keeps the late grid.
        TfmHyperCubo::aminoGridWithPanel = true;
        fmTessaron->New1Click();
        TfmHyperCubo::aminoGridWithPanel = false;
        TfmHyperCubo* early = fmTessaron->activeWorkWindow();
        QVERIFY(early != w && early->sgAminoCode.exists());
        // Puts sizes, selection and focus order into strings, so a failed QCOMPARE names the entry
        // that differs. It uses the grid, so it is called only after the grid is known to exist.
        const auto state = [](TfmHyperCubo* x) {
            QStringList out;
            QTableView* grid = x->sgAminoCode;
            for (int c = 0; c < grid->horizontalHeader()->count(); ++c)
                out << QStringLiteral("column %1: %2").arg(c).arg(grid->columnWidth(c));
            out << QStringLiteral("current %1,%2").arg(grid->currentIndex().column()).arg(grid->currentIndex().row());
            for (const QModelIndex& i : grid->selectionModel()->selectedIndexes())
                out << QStringLiteral("selected %1,%2").arg(i.column()).arg(i.row());
            out << QStringLiteral("panel %1 %2 %3")
                       .arg(x->pnAnalizarAmino->isVisible())
                       .arg(x->pnAnalizarAmino->minimumWidth())
                       .arg(x->pnAnalizarAmino->maximumWidth());
            out << QStringLiteral("grid %1x%2 at %3,%4 %5")
                       .arg(grid->width())
                       .arg(grid->height())
                       .arg(grid->x())
                       .arg(grid->y())
                       .arg(grid->font().toString());
            out << QStringLiteral("line %1, codon %2").arg(x->cbNombresAlineacion->currentIndex()).arg(x->pnCodonActual->text());
            // Tab's way through the window, from the check box on (the chain
            // goes through the whole main window and the grid's own parts).
            QWidget* at = x->cbAnalizarAmino;
            // The chain is a ring, so the walk ends when it comes back to the check box; 400 steps
            // bound it in any case.
            for (int k = 0; k < 400; ++k) {
                at = at->nextInFocusChain();
                if (at == x->cbAnalizarAmino)
                    break;
                // Widgets are named by class and object name because the two windows hold
                // different objects. Those outside the window, or that Tab does not stop at, are
                // left out.
                if (x->isAncestorOf(at) && (at->focusPolicy() & Qt::TabFocus))
                    out << QLatin1String(at->metaObject()->className()) + QLatin1Char(' ') + at->objectName();
            }
            return out;
        };
        // Each is looked at while it is the active window.
        struct Look {
            QStringList state, after;
            QImage panel, picture, pictureAfter;
        };
        std::vector<Look> looks;
        // early comes first, so looks[0] is the grid made with the panel and looks[1] the one made
        // on showing it. Both go through the same steps in the same order.
        for (TfmHyperCubo* x : {early, w}) {
            fmTessaron->mdiArea->setActiveSubWindow(x);
            f->loadAlignment(x, Amino);
            QTest::mouseClick(x->cbAnalizarAmino, Qt::LeftButton);
            QVERIFY(x->cbAnalizarAmino->isChecked());
            f->idle();
            QVERIFY(x->sgAminoCode.exists());
            Look look;
            look.state = state(x);
            look.panel = x->pnAnalizarAmino->grab().toImage();
            look.picture = x->modelCanvas->image();
            x->setAminoGridRow(3);
            x->edPosicion->setText(QStringLiteral("2"));
            x->edPosicionEnter();
            f->idle();
            look.after = state(x);
            look.pictureAfter = x->modelCanvas->image();
            looks.push_back(look);
        }
        QCOMPARE(looks[1].state, looks[0].state);
        QCOMPARE(looks[1].panel, looks[0].panel);
        QCOMPARE(looks[1].picture, looks[0].picture);
        QCOMPARE(looks[1].after, looks[0].after);
        QCOMPARE(looks[1].pictureAfter, looks[0].pictureAfter);
    }

    void definingNeedsAnAminoAcidAlignment_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("no alignment") << QStringLiteral("just notes");
        QTest::newRow("nucleotides") << QStringLiteral("Begin CODE\nA AUGGCU\nEnd\n");
    }
    void definingNeedsAnAminoAcidAlignment() {
        QFETCH(QString, text);
        f->loadAlignment(w, text);
        QVERIFY(!w->cbAnalizarAmino->isEnabled());
        QTest::mouseClick(w->cbAnalizarAmino, Qt::LeftButton);
        QVERIFY(!w->cbAnalizarAmino->isChecked());
        QVERIFY(w->pnAnalizarAmino->isHidden());
    }

    void checkingShowsThePanelAndSetsTheView() {
        f->loadAlignment(w, Amino);
        // Switched on first so that opening the panel has something to switch off. The slider at
        // 30 then shows that centring again keeps the shift.
        w->cbVecino2Bit->setChecked(true);
        w->sbMoverIzqDer->setValue(30);
        const int wide = w->modelCanvas->width();
        QTest::mouseClick(w->cbAnalizarAmino, Qt::LeftButton);
        QVERIFY(w->pnAnalizarAmino->isVisible());
        QVERIFY(!w->cbVecino1Bit->isChecked());
        QVERIFY(!w->cbVecino2Bit->isChecked());
        QVERIFY(w->rbSeleccion->isChecked());
        // The panel stands at the left of the model, which is narrower and
        // centred again at once.
        QVERIFY(w->pnAnalizarAmino->geometry().right() <
                w->modelImage->mapTo(w->tsCubo, QPoint()).x());
        const int narrow = w->modelCanvas->width();
        QCOMPARE(narrow, w->modelImage->width());
        QVERIFY(narrow < wide);
        // The origin is half the new width, in whole pixels, plus the shift: a width of 401 gives
        // 200 + 30 = 230.
        QCOMPARE(w->camera->Origin().x, double(narrow / 2 + 30));
        QCOMPARE(w->modelCanvas->image(), litPicture(w->table().codonsStartingWithAmino(u'M')));

        // Unchecking hides it and leaves the switches and the view.
        QTest::mouseClick(w->cbAnalizarAmino, Qt::LeftButton);
        QVERIFY(w->pnAnalizarAmino->isHidden());
        QCOMPARE(w->modelCanvas->width(), wide);
        QCOMPARE(w->camera->Origin().x, double(wide / 2 + 30));
        QVERIFY(!w->cbVecino1Bit->isChecked());
        QVERIFY(w->rbSeleccion->isChecked());
    }

    void theGridListsTheLettersOfThePosition() {
        startDefining();
        QCOMPARE(w->sgAminoCode->horizontalHeader()->sectionSize(0), 41);
        QCOMPARE(w->sgAminoCode->horizontalHeader()->sectionSize(1), 57);
        w->sbSiguienteClick();
        QCOMPARE(w->aminoCodeModel->rowCount(), 3);
        QCOMPARE(w->aminoCodeModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral(" [2]"));
        QCOMPARE(w->aminoCodeModel->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Codon"));
        QStringList letters;
        for (int r = 0; r < 3; ++r) letters << w->aminoCodeModel->index(r, 0).data().toString();
        QCOMPARE(letters, QStringList({"  K", "  N", "  -"}));
        // Only the codon column takes typing.
        QVERIFY(!(w->aminoCodeModel->index(0, 0).flags() & Qt::ItemIsEditable));
        QVERIFY(w->aminoCodeModel->index(0, 1).flags() & Qt::ItemIsEditable);
        clickGridRow(1);
        // The first key opens the cell's editor, which takes the rest.
        QTest::keyClick(w->sgAminoCode, 'A');
        // The editor exists from the first key on and already holds the A, so typing AG completes
        // AAG.
        auto* editor = w->sgAminoCode->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("AG"));
        QTest::keyClick(editor, Qt::Key_Return);
        f->idle(); // the cell takes the edit from the event loop
        QCOMPARE(codonCell(1), QStringLiteral("AAG"));
    }

    void clickingARowSelectsItsLineAndLightsItsAminoAcid() {
        startDefining();
        w->sbSiguienteClick(); // K, N, -
        // A codon set beforehand shows whether the click empties the grid, as a move by
        // sbAbajoClick does.
        w->aminoCodeModel->setCodon(1, QStringLiteral("AAA"));
        const int position = w->alignment.currentPosition();
        clickGridRow(2);
        QCOMPARE(w->cbNombresAlineacion->currentIndex(), 1);
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("N"));
        QCOMPARE(w->alignment.currentCodon(), QStringLiteral("N"));
        QCOMPARE(w->modelCanvas->image(), litPicture(w->table().codonsStartingWithAmino(u'N')));
        // No line change ran: the position stays and the defined codon too.
        QCOMPARE(w->alignment.currentPosition(), position);
        QCOMPARE(codonCell(1), QStringLiteral("AAA"));
        // The letter column selects the line as well. A gap has no codons, so nothing is lit.
        clickGridRow(3, 0);
        QCOMPARE(w->cbNombresAlineacion->currentIndex(), 2);
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("-"));
        QCOMPARE(w->modelCanvas->image(), litPicture({}));
    }

    void aModelClickDefinesTheHoveredCodon() {
        startDefining();
        w->sbSiguienteClick();
        w->sbAbajoClick(); // line A2: the grid's row 2 becomes current
        QCOMPARE(w->aminoGridRow(), 2);
        // The mouse goes 3 pixels right and down from the projected vertex, so hovering must work
        // near a codon and not only exactly on it.
        const QPoint p = pointOf(QStringLiteral("AAC"));
        QTest::mouseMove(w->modelImage, p + QPoint(3, 3));
        QCOMPARE(w->hoveredCodon, QStringLiteral("AAC"));
        QTest::mouseClick(w->modelImage, Qt::LeftButton, {}, p + QPoint(3, 3));
        QCOMPARE(codonCell(2), QStringLiteral("AAC"));
        QVERIFY(w->fixedList.empty());
        // With nothing hovered the click writes an empty codon.
        QTest::mouseMove(w->modelImage, QPoint(1, 1));
        // The hover must be dropped once the mouse has left the vertex; the click that follows
        // then takes AAC out of the row again.
        QCOMPARE(w->hoveredCodon, QString());
        QTest::mouseClick(w->modelImage, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(codonCell(2), QString());
        QVERIFY(w->fixedList.empty());
    }

    void theGridRowFollowsTheLine() {
        f->loadAlignment(w, Amino);
        w->sbAbajoClick();
        w->sbAbajoClick();
        // Checked afterwards: the codon goes to the line the selector shows.
        QTest::mouseClick(w->cbAnalizarAmino, Qt::LeftButton);
        QCOMPARE(w->aminoGridRow(), 3);
        w->sbArribaClick();
        QCOMPARE(w->aminoGridRow(), 2);
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("M"));
    }

    void movingOnEmptiesTheCodons() {
        startDefining();
        // Codons last only for one position and line: going to the next position empties all three
        // rows, and so does moving down a line at the same position. Clicking a grid row is
        // different and keeps them.
        w->aminoCodeModel->setCodon(1, QStringLiteral("AUG"));
        w->aminoCodeModel->setCodon(3, QStringLiteral("AUG"));
        w->sbSiguienteClick();
        for (int r = 1; r <= 3; ++r) QCOMPARE(codonCell(r), QString());
        w->aminoCodeModel->setCodon(1, QStringLiteral("AAA"));
        w->sbAbajoClick();
        QCOMPARE(codonCell(1), QString());
    }

    void copyColumsAppendsTheTableWithoutAReset() {
        startDefining();
        w->sbSiguienteClick();
        w->aminoCodeModel->setCodon(1, QStringLiteral("AAA"));
        QTest::mouseClick(w->sbCopiarAnalisis, Qt::LeftButton);
        const QStringList text = w->reAlineacionUsuario->toPlainText().split(QLatin1Char('\n'));
        // The text up to End takes five lines, so mid(5) starts with what follows them. Grid rows
        // without a codon are written too and keep the blanks after the letter.
        QCOMPARE(text.mid(5),
                 QStringList({"", "", "-----  Analyzed column:  [2]  -----", "AMINO  CODON",
                              "  K    AAA", "  N    ", "  -    ", "", ""}));
        // An edit of the text unchecks the box and hides the panel, as anEditHidesThePanel shows.
        // The copied table must not, so the kind, the check box and the codon are as before.
        QCOMPARE(w->alignment.alignmentKind(), 2);
        QVERIFY(w->cbAnalizarAmino->isChecked());
        QCOMPARE(codonCell(1), QStringLiteral("AAA"));
    }

    // An opened file is still the file's bytes: the table goes after them.
    void copyColumsAfterATextHeldAsBytes() {
        // startDefining is not used here because it loads the text through the fixture; the window
        // must still hold the bytes when the table is added.
        w->loadTextBytes(Amino.toUtf8());
        QTest::mouseClick(w->cbAnalizarAmino, Qt::LeftButton);
        QVERIFY(w->cbAnalizarAmino->isChecked());
        w->sbSiguienteClick();
        w->aminoCodeModel->setCodon(2, QStringLiteral("AAC"));
        QTest::mouseClick(w->sbCopiarAnalisis, Qt::LeftButton);
        QCOMPARE(w->alignment.alignmentKind(), 2);
        QVERIFY(w->cbAnalizarAmino->isChecked());
        QCOMPARE(f->text(w).split(QLatin1Char('\n')).mid(5),
                 QStringList({"", "", "-----  Analyzed column:  [2]  -----", "AMINO  CODON",
                              "  K    ", "  N    AAC", "  -    ", "", ""}));
    }

    void anEditHidesThePanel() {
        startDefining();
        f->setText(w, QStringLiteral("Begin AMINO\nA1 K\nEnd\n"));
        QVERIFY(!w->cbAnalizarAmino->isChecked());
        QVERIFY(!w->cbAnalizarAmino->isEnabled());
        // isHidden asks for the panel's own state; isVisible would be false as well while a parent
        // is not shown.
        QVERIFY(w->pnAnalizarAmino->isHidden());
        // Showing the model enables the check box again but does not bring the panel back. The
        // grid's model follows the new text even while hidden, with one row for its one line.
        f->showModel(w);
        QVERIFY(w->cbAnalizarAmino->isEnabled());
        QVERIFY(w->pnAnalizarAmino->isHidden());
        QCOMPARE(w->aminoCodeModel->rowCount(), 1);
    }

    void theColumnViewLightsTheGridsLetters() {
        startDefining();
        w->sbSiguienteClick(); // K, N, -
        // The column view lights the codons of all letters in the column at once; the gap adds
        // none. The expected picture is drawn in the Selected view, so both views must draw lit
        // codons alike.
        w->rbColumna->setChecked(true);
        QStringList codons = w->table().codonsStartingWithAmino(u'K');
        codons += w->table().codonsStartingWithAmino(u'N');
        QCOMPARE(w->modelCanvas->image(), litPicture(codons));
    }
};

QTEST_MAIN(TestAminoPanel)
#include "tst_amino_panel.moc"
