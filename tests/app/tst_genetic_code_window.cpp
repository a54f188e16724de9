// The genetic code as a user picks it: the Display tab's list and the
// Display menu, one code per work window, and what a work window shows and
// does under its code: labels, lighting, fixing, defining, the marks of
// changed codons and the bit-order window.

#include "AppFixture.h"

#include "app/main-window/TfmTessaron.h"
#include "app/widgets/AminoCodeModel.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "bitorder/TfmOrdenPorBits.h"
#include "model/GeneticCode.h"
#include "model/PropertyTable.h"
#include "view/Canvas.h"
#include "view/TAntialiasedLine.h"
#include "view/nxSCoord3D.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <memory>

class TestGeneticCodeWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    TfmHyperCubo* w = nullptr;

    static QAction* codeItem(int id) {
        return fmTessaron->findChild<QAction*>(QStringLiteral("GeneticCode%1").arg(id));
    }
    int vertexOf(const QString& codon) const { return Hypercube::findVertex(w->codons, codon); }
    QPoint pointOf(const QString& codon) const {
        return *w->camera->Project(w->codons[size_t(vertexOf(codon))].GetPosition());
    }
    // Moves the mouse over a point of the codon's label that no other label
    // covers; the point.
    QPoint hoverOver(const QString& codon) const {
        const QPoint p = pointOf(codon);
        for (int dy = 1; dy < 12; ++dy)
            for (int dx = 1; dx < 24; ++dx) {
                QTest::mouseMove(w->modelImage, p + QPoint(dx, dy));
                if (w->hoveredCodon == codon) return p + QPoint(dx, dy);
            }
        return p;
    }
    // The codons in the window's table row order, as the highlight pass takes them.
    QStringList inRowOrder(const QStringList& codons) const {
        QStringList out;
        for (int r = 1; r < PropertyTable::RowCount; ++r)
            if (codons.contains(w->table().cell(0, r))) out << w->table().cell(0, r);
        return out;
    }
    // The picture with only these codons lit, in the Selected view with both
    // neighbour switches off: drawn on its own.
    QImage litPicture(const QStringList& codons) const {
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
        r.drawPlainModel();
        for (const QString& c : inRowOrder(codons)) r.HighlightCodon(c, 0, 0);
        canvas.endText();
        return canvas.image();
    }
    void selectedViewWithoutNeighbours() {
        w->cbVecino1Bit->setChecked(false);
        w->cbVecino2Bit->setChecked(false);
        w->rbSeleccion->setChecked(true);
        f->idle();
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AppFixture>();
        w = f->window();
        QVERIFY(w);
    }
    void cleanup() {
        f.reset();
        w = nullptr;
    }

    void theListAndTheMenuHoldEveryCode() {
        QComboBox* list = fmTessaron->cbGeneticCode;
        const std::vector<GeneticCode>& codes = GeneticCode::all();
        QCOMPARE(list->count(), int(codes.size()));
        QCOMPARE(fmTessaron->GeneticCode1->title(), QStringLiteral("Genetic &code"));
        QCOMPARE(fmTessaron->GeneticCode1->actions().size(), list->count());
        for (int i = 0; i < list->count(); ++i) {
            QCOMPARE(list->itemText(i), codes[size_t(i)].listName());
            QCOMPARE(list->itemData(i).toInt(), codes[size_t(i)].id);
            QCOMPARE(fmTessaron->GeneticCode1->actions()[i]->text(), codes[size_t(i)].listName());
        }
        QCOMPARE(list->itemText(0), QStringLiteral("1 Standard"));
        QCOMPARE(list->itemText(1), QStringLiteral("2 Vertebrate Mitochondrial"));
        QCOMPARE(list->currentData().toInt(), 1);
        QVERIFY(codeItem(1)->isChecked());
        QCOMPARE(fmTessaron->ShowChanges1->text(), QStringLiteral("&Show changes"));
        QVERIFY(!fmTessaron->ShowChanges1->isChecked());
        QCOMPARE(w->geneticCode, 1);
    }

    // The list and the menu are two faces of one setting.
    void theListAndTheMenuPickTheCode() {
        const QImage standard = w->modelCanvas->image();
        codeItem(2)->trigger();
        QCOMPARE(w->geneticCode, 2);
        QCOMPARE(fmTessaron->cbGeneticCode->currentText(), QStringLiteral("2 Vertebrate Mitochondrial"));
        QCOMPARE(fmTessaron->cbGeneticCode->toolTip(), QStringLiteral("2 Vertebrate Mitochondrial"));
        QCOMPARE(fmTessaron->m_geneticCodeItems->checkedAction(), codeItem(2));

        // The arrow key in the closed list picks the next code, as a click would.
        fmTessaron->cbGeneticCode->setFocus();
        QTest::keyClick(fmTessaron->cbGeneticCode, Qt::Key_Down);
        QCOMPARE(w->geneticCode, 3);
        QCOMPARE(fmTessaron->m_geneticCodeItems->checkedAction(), codeItem(3));
        // Back in the menu: one item checked, the one picked.
        codeItem(2)->trigger();
        QCOMPARE(w->geneticCode, 2);
        int checked = 0;
        for (QAction* a : fmTessaron->GeneticCode1->actions()) checked += a->isChecked();
        QCOMPARE(checked, 1);
        QVERIFY(codeItem(2)->isChecked());

        fmTessaron->ShowChanges1->trigger();
        QVERIFY(w->showChanges);
        QVERIFY(fmTessaron->ShowChanges1->isChecked());
        fmTessaron->ShowChanges1->trigger();
        QVERIFY(!w->showChanges);

        codeItem(1)->trigger();
        QCOMPARE(w->geneticCode, 1);
        QCOMPARE(w->modelCanvas->image(), standard);
    }

    // Each work window reads its codons with its own code; the main window's
    // controls show the active window's.
    void eachWindowKeepsItsCode() {
        TfmHyperCubo* first = w;
        fmTessaron->GeneticCode1Click(2);
        fmTessaron->ShowChanges1Click();
        fmTessaron->New1Click();
        f->idle();
        TfmHyperCubo* second = f->window();
        QVERIFY(second != first);
        QCOMPARE(second->geneticCode, 1);
        QVERIFY(!second->showChanges);
        QCOMPARE(fmTessaron->cbGeneticCode->currentData().toInt(), 1);
        QVERIFY(codeItem(1)->isChecked());
        QVERIFY(!fmTessaron->ShowChanges1->isChecked());
        QCOMPARE(second->table().LookupProperty(u"UGA", 1), QStringLiteral("t"));
        QCOMPARE(first->table().LookupProperty(u"UGA", 1), QStringLiteral("W"));

        fmTessaron->GeneticCode1Click(11);
        QCOMPARE(first->geneticCode, 2);
        fmTessaron->mdiArea->setActiveSubWindow(first);
        f->idle();
        QCOMPARE(fmTessaron->cbGeneticCode->currentData().toInt(), 2);
        QVERIFY(codeItem(2)->isChecked());
        QVERIFY(!codeItem(11)->isChecked());
        QVERIFY(fmTessaron->ShowChanges1->isChecked());
        fmTessaron->mdiArea->setActiveSubWindow(second);
        f->idle();
        QCOMPARE(fmTessaron->cbGeneticCode->currentData().toInt(), 11);
        QVERIFY(!fmTessaron->ShowChanges1->isChecked());
    }

    // The amino labels (More › Amino) and the amino-acid columns of a node
    // follow the code; a stop by context shows both readings.
    void labelsUnderACode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("codon");
        QTest::addColumn<QString>("label"); // 3-letter name, then the amino letter
        QTest::newRow("UGA in 1") << 1 << "UGA" << "ter  t";
        QTest::newRow("UGA in 2") << 2 << "UGA" << "Trp  W";
        QTest::newRow("AGA in 2") << 2 << "AGA" << "ter  t";
        QTest::newRow("AGA in 9") << 9 << "AGA" << "Ser  S";
        QTest::newRow("CUG in 12") << 12 << "CUG" << "Ser  S";
        QTest::newRow("UAA in 28") << 28 << "UAA" << "Gln/ter  Q/t";
        QTest::newRow("UGA in 27") << 27 << "UGA" << "Trp/ter  W/t";
        QTest::newRow("UAA in 31") << 31 << "UAA" << "Glu/ter  E/t";
    }
    void labelsUnderACode() {
        QFETCH(int, id);
        QFETCH(QString, codon);
        QFETCH(QString, label);
        fmTessaron->GeneticCode1Click(id);
        fmTessaron->Amino1Click();
        QCOMPARE(w->moreInfo, 2);
        SceneOptions o;
        o.nodeProperty = 2;
        o.moreInfo = w->moreInfo;
        Canvas canvas(QSize(10, 10));
        TAntialiasedLine lines;
        const SceneRenderer r(canvas, w->codons, w->table(), *w->camera, lines, w->style, o, nullptr);
        QCOMPARE(r.nodeLabel(vertexOf(codon)), label);
    }

    // Edge values of an amino-acid property take the code's amino acids at
    // both ends: the masses of UGA and UGG added.
    void edgeValuesUnderACode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("sum");
        QTest::newRow("stop and Trp in 1") << 1 << 186.21;
        QTest::newRow("Trp and Trp in 2") << 2 << 372.42;
        QTest::newRow("Gly and Trp in 25") << 25 << 57.05 + 186.21;
    }
    void edgeValuesUnderACode() {
        QFETCH(int, id);
        QFETCH(double, sum);
        fmTessaron->GeneticCode1Click(id);
        const nxCodon& uga = w->codons[size_t(vertexOf(QStringLiteral("UGA")))];
        int slot = -1;
        for (int k = 0; k < 6; ++k)
            if (uga.GetNeighbour(k) && uga.GetNeighbour(k)->name() == QLatin1String("UGG")) slot = k;
        QVERIFY(slot >= 0);
        const QString value = w->table().EdgeValue(uga, slot, EdgeSpec::build(7, 1, false));
        QCOMPARE(value.trimmed().toDouble(), sum);
    }

    // In an amino-acid alignment the current letter lights the codons the
    // window's code gives it.
    void lightingUnderACode_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QStringList>("codons");
        QTest::newRow("W in 1") << 1 << "W" << QStringList{"UGG"};
        QTest::newRow("W in 2") << 2 << "W" << QStringList{"UGA", "UGG"};
        QTest::newRow("M in 1") << 1 << "M" << QStringList{"AUG"};
        QTest::newRow("M in 2") << 2 << "M" << QStringList{"AUA", "AUG"};
        QTest::newRow("R in 1") << 1 << "R" << QStringList{"CGU", "CGC", "CGA", "CGG", "AGA", "AGG"};
        QTest::newRow("R in 2") << 2 << "R" << QStringList{"CGU", "CGC", "CGA", "CGG"};
        QTest::newRow("t in 1") << 1 << "t" << QStringList{"UAA", "UAG", "UGA"};
        QTest::newRow("t in 2") << 2 << "t" << QStringList{"UAA", "UAG", "AGA", "AGG"};
        QTest::newRow("Q in 28") << 28 << "Q" << QStringList{"CAA", "CAG", "UAA", "UAG"};
        QTest::newRow("t in 28") << 28 << "t" << QStringList{};
    }
    void lightingUnderACode() {
        QFETCH(int, id);
        QFETCH(QString, letter);
        QFETCH(QStringList, codons);
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA1 %1\nA2 %1\nEnd\n").arg(letter));
        fmTessaron->GeneticCode1Click(id);
        selectedViewWithoutNeighbours();
        QCOMPARE(w->alignment.currentCodon(), letter);
        QCOMPARE(w->modelCanvas->image(), litPicture(codons));

        // The Column view lights the same codons; Fix fixes them.
        w->rbColumna->setChecked(true);
        f->idle();
        QCOMPARE(w->modelCanvas->image(), litPicture(codons));
        w->rbSeleccion->setChecked(true);
        w->sbFijarImagenClick();
        QStringList fixed;
        for (const ListaN& e : w->fixedList.entries()) fixed << e.codon;
        QCOMPARE(fixed, inRowOrder(codons));
    }

    // The frequency piece of a label counts the letter the code gives the codon.
    void frequenciesFollowTheCode() {
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA1 W\nA2 W\nEnd\n"));
        w->showFrequency = true;
        SceneOptions o;
        o.nodeProperty = 0;
        o.showFrequency = true;
        Canvas canvas(QSize(10, 10));
        TAntialiasedLine lines;
        struct Frequencies : LabelFrequencies {
            const AlignmentState& a;
            explicit Frequencies(const AlignmentState& s) : a(s) {}
            int alignmentKind() const override { return a.alignmentKind(); }
            float CodonFrequency(QStringView codon) const override { return a.CodonFrequency(codon); }
            float AminoFrequency(QChar letter) const override { return a.AminoFrequency(letter); }
        } frequencies(w->alignment);
        const auto label = [&] {
            const SceneRenderer r(canvas, w->codons, w->table(), *w->camera, lines, w->style, o,
                                  &frequencies);
            return r.nodeLabel(vertexOf(QStringLiteral("UGA")));
        };
        QCOMPARE(label(), QStringLiteral("UGA  0.00"));
        fmTessaron->GeneticCode1Click(2);
        QCOMPARE(label(), QStringLiteral("UGA  1.00"));
    }

    // While defining, the model offers the codons of the row's amino acid
    // under the code, and a click on one of them defines it.
    void definingOffersTheCodesCodons() {
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA1 W\nA2 M\nEnd\n"));
        fmTessaron->GeneticCode1Click(2);
        QTest::mouseClick(w->cbAnalizarAmino, Qt::LeftButton);
        QVERIFY(w->cbAnalizarAmino->isChecked());
        f->idle();
        QCOMPARE(w->modelCanvas->image(), litPicture({"UGA", "UGG"}));
        const QPoint p = hoverOver(QStringLiteral("UGA"));
        QCOMPARE(w->hoveredCodon, QStringLiteral("UGA"));
        QTest::mouseClick(w->modelImage, Qt::LeftButton, {}, p);
        QCOMPARE(w->aminoCodeModel->definition().cell(1, 1), QStringLiteral("UGA"));
        w->setAminoGridRow(2);
        f->idle();
        QCOMPARE(w->modelCanvas->image(), litPicture({"AUA", "AUG"}));
    }

    // Show changes marks the vertices whose codon the code reads otherwise,
    // labels included, in the marks' colour.
    void showChangesMarksTheChangedCodons() {
        fmTessaron->GeneticCode1Click(2);
        const QImage unmarked = w->modelCanvas->image();
        QVERIFY(w->changedVertices().none());
        fmTessaron->ShowChanges1Click();
        const std::bitset<64> changed = w->changedVertices();
        QCOMPARE(int(changed.count()), 4);
        for (const char* codon : {"UGA", "AUA", "AGA", "AGG"})
            QVERIFY2(changed[size_t(vertexOf(QLatin1String(codon)))], codon);
        const QImage marked = w->modelCanvas->image();
        QVERIFY(marked != unmarked);
        const QPoint p = pointOf(QStringLiteral("AUA"));
        QCOMPARE(marked.pixel(p - QPoint(2, 0)) & 0xffffff, SceneRenderer::ChangeColor & 0xffffff);
        QVERIFY((unmarked.pixel(p - QPoint(2, 0)) & 0xffffff) != (SceneRenderer::ChangeColor & 0xffffff));
        // Under the standard code nothing is marked.
        fmTessaron->GeneticCode1Click(1);
        QVERIFY(w->changedVertices().none());
        QVERIFY(fmTessaron->ShowChanges1->isChecked());
    }

    // The bit-order window reads the hypercube with its window's code, and
    // follows when the code changes while it is open.
    void theBitOrderWindowFollowsTheCode() {
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA1 R\nA2 W\nA3 t\nEnd\n"));
        fmTessaron->GeneticCode1Click(2);
        w->sbBitOrderClick();
        f->idle();
        BitOrderAnalysis& a = fmOrdenPorBits->analysis;
        QCOMPARE(a.geneticCode().id, 2);
        a.reorder(1);
        QCOMPARE(a.nameAtRow(0), QStringLiteral("A2"));
        fmTessaron->GeneticCode1Click(1);
        QCOMPARE(a.geneticCode().id, 1);
        a.rebuild();
        a.reorder(1);
        QCOMPARE(a.nameAtRow(0), QStringLiteral("A1"));
    }
};

QTEST_MAIN(TestGeneticCodeWindow)
#include "tst_genetic_code_window.moc"
