/*
 * Drives a work window through its own widgets and checks the alignment, camera, fixed list and
 * canvas that result. A fresh fixture surrounds each test run, so tests share no state and may run
 * in any order. Many tests load a text block, let it be parsed, press buttons or type into fields,
 * then compare labels and lists. Redraws are checked through a running draw counter, usually as a
 * difference from a value taken just before the action. Questions the program would put to the
 * user are read back from the fixture's scripted seam.
 */
#include "AppFixture.h"

#include "app/main-window/TfmTessaron.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "view/Canvas.h"
#include "view/nxSCoord3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

// The lines hold 10, 11 and 12 letters, so the shortest one sets the 10 usable positions. The
// closing newline matters too: a report appended to this text needs no extra line break to end the
// last line.
const QString Ten = QStringLiteral("Begin CODE\nL1 AUGUGCAAAG\nL2 AUGUGCAAAGC\nL3 GCUAAAUUUCCA\nEnd\n");

// Masks off the alpha byte and compares only red, green and blue. An image with no pixels also
// counts as white, so a true result alone does not prove that anything was painted.
bool allWhite(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                return false;
    return true;
}

} // namespace

// Qt Test runs the private slots as tests, with init before and cleanup after each one, and again
// for each data row. A slot named like another plus _data only supplies the rows for it.
class TestWorkWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    // Borrowed from the fixture, which hands it out in init. It must not be used after the fixture
    // is reset.
    TfmHyperCubo* w = nullptr;

    // Gives the widget point where a codon's vertex is drawn under the current camera. The codon
    // must be a vertex of the model and the camera must exist, because neither the index nor the
    // projection result is checked here.
    QPoint pointOf(const QString& codon) const {
        const int v = Hypercube::findVertex(w->codons, codon);
        return *w->camera->Project(w->codons[size_t(v)].GetPosition());
    }
    // Goes through key events rather than setText, so length limits and input handling apply as
    // they do for a user. The old text is deleted first because an empty new text types nothing
    // and would otherwise leave it in place. Return then commits the value.
    void typeInto(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private Q_SLOTS:
    // The window pointer is verified here because the tests use it without checking; a failure in
    // init makes Qt Test skip the test body.
    void init() {
        f = std::make_unique<AppFixture>();
        w = f->window();
        QVERIFY(w);
    }
    void cleanup() {
        f.reset();
        w = nullptr;
    }

    // ------------------------------------------------------------ the model

    void firstShowBuildsTheModelInTheCubesLayout() {
        // These are the opening values that later tests rely on without repeating them, such as
        // the vertical shift of -20 and the zoom of -36.
        QCOMPARE(w->windowTitle(), QStringLiteral("Tessaron work[0]"));
        QVERIFY(w->isMaximized());
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        QCOMPARE(w->codons[14].name(), QStringLiteral("AAA"));
        QCOMPARE(w->codons[48].name(), QStringLiteral("CCC"));
        QCOMPARE(w->codons[16].GetPosition(), (Point3D{-85, -40, -150}));
        QCOMPARE(w->viewKind, 0);
        QCOMPARE(w->sbTeta->value(), 93);
        QCOMPARE(w->sbFi->value(), 64);
        QCOMPARE(w->sbObservador->value(), -36);
        QCOMPARE(w->sbMoverArrAba->value(), -20);
        QCOMPARE(w->sbMoverIzqDer->value(), 0);
        const int width = w->modelCanvas->width();
        QCOMPARE(w->modelCanvas->size(), w->modelImage->size());
        QCOMPARE(w->camera->Theta(), 0.015 * 93);
        QCOMPARE(w->camera->Phi(), 0.015 * 64);
        // The focal length is the canvas width plus 8 for each zoom step, so the opening zoom of
        // -36 gives width - 288. The eye distance stays at twice the width whatever the zoom.
        QCOMPARE(w->camera->FocalLength(), double(width - 288));
        QCOMPARE(w->camera->EyeDistance(), double(2 * width));
        QVERIFY(!w->camera->Perspective());
        QVERIFY(!w->isTextModified());
        QCOMPARE(w->style.ColorCubos, rgbFromTColor(16744576));
        QCOMPARE(w->style.FontNodos.font.pixelSize(), 16);
        QVERIFY(w->modelDrawCount > 0);
        QVERIFY(!allWhite(w->modelCanvas->image()));
    }

    // Construction alone leaves the codons at their default name and the origin, with no camera.
    // DrawModel and FormResize must therefore return early when called this soon, and the draw
    // count stays at 0.
    void beforeTheFirstShowNothingIsBuilt() {
        TfmHyperCubo hidden;
        for (const nxCodon& c : hidden.codons) {
            QCOMPARE(c.name(), QStringLiteral("AAA"));
            QCOMPARE(c.GetPosition(), Point3D{});
        }
        QVERIFY(!hidden.camera);
        hidden.DrawModel();
        hidden.FormResize();
        QCOMPARE(hidden.modelDrawCount, 0);
    }

    // The first column is the Qt object name, which the test looks up with findChild, so renaming
    // a bar in the window breaks its row at run time and not at compile time.
    void scrollBars_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("orientation");
        QTest::newRow("zoom") << "sbObservador" << -100 << 100 << "In/Out zoom" << int(Qt::Vertical);
        QTest::newRow("left/right") << "sbTeta" << 0 << 400 << "Left/Right rotation" << int(Qt::Horizontal);
        QTest::newRow("up/down") << "sbFi" << 0 << 400 << "Up/Down rotation" << int(Qt::Vertical);
        QTest::newRow("shift x") << "sbMoverIzqDer" << -700 << 700 << "Left/Right displacing" << int(Qt::Horizontal);
        QTest::newRow("shift y") << "sbMoverArrAba" << -700 << 700 << "Up/Down displacing" << int(Qt::Vertical);
    }
    void scrollBars() {
        QFETCH(QString, name);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(QString, hint);
        QFETCH(int, orientation);
        auto* bar = w->findChild<QScrollBar*>(name);
        QVERIFY(bar);
        QCOMPARE(bar->minimum(), minimum);
        QCOMPARE(bar->maximum(), maximum);
        QCOMPARE(bar->toolTip(), hint);
        QCOMPARE(int(bar->orientation()), orientation);
        // With a page step of 0, a click in the trough beside the slider does not move the bar.
        QCOMPARE(bar->pageStep(), 0);
    }

    // Each bar feeds one part of the camera: zoom 10 adds 8 * 10 = 80 to the focal length, and
    // rotation 100 gives 0.015 * 100 = 1.5. Turning one angle must leave the other alone.
    void barsDriveTheCamera() {
        const int width = w->modelCanvas->width(), height = w->modelCanvas->height();
        w->sbObservador->setValue(10);
        QCOMPARE(w->camera->FocalLength(), double(width + 80));
        QCOMPARE(w->camera->EyeDistance(), double(2 * width));
        const double phi = w->camera->Phi();
        w->sbTeta->setValue(100);
        QCOMPARE(w->camera->Theta(), 1.5);
        QCOMPARE(w->camera->Phi(), phi);
        w->sbMoverIzqDer->setValue(30);
        w->sbMoverArrAba->setValue(-50);
        // The halves are integer divisions taken before the shift is added, so an odd width loses
        // its half pixel. The expected values have to be computed the same way.
        QCOMPARE(w->camera->Origin(), (Point3D{double(width / 2 + 30), double(height / 2 - 50), double(width / 2)}));
    }

    // The bars are set before the resize to show that the new camera is derived from them and not
    // from the opening values. Zoom -5 gives width - 40, and the vertical shift is still the
    // opening -20.
    void aResizeKeepsTheViewAndFollowsTheSize() {
        w->sbMoverIzqDer->setValue(40);
        w->sbObservador->setValue(-5);
        w->sbTeta->setValue(120);
        // The window opens maximized, so it is returned to its normal state before a size is
        // requested. Sizes are read only after idle, since Qt delivers resizing and layout through
        // events.
        w->showNormal();
        w->resize(700, 560);
        f->idle();
        const int width = w->modelCanvas->width(), height = w->modelCanvas->height();
        QCOMPARE(w->modelCanvas->size(), w->modelImage->size());
        QCOMPARE(w->camera->Width(), width);
        QCOMPARE(w->camera->Scale(), (Point3D{width / 100.0, width / 100.0, height / 100.0}));
        QCOMPARE(w->camera->FocalLength(), double(width - 40));
        QCOMPARE(w->camera->Theta(), 0.015 * 120);
        QCOMPARE(w->camera->Origin(), (Point3D{double(width / 2 + 40), double(height / 2 - 20), double(width / 2)}));
        QCOMPARE(w->sbMoverIzqDer->value(), 40);
        QCOMPARE(w->sbObservador->value(), -5);
    }

    // A layout call moves the vertices and sets four bars, and the redraw comes from the bars'
    // change signals. Qt sends no such signal when a bar is given the value it already has, so
    // repeating a layout draws nothing. The horizontal shift is not part of a layout and keeps the
    // user's 25.
    void layoutsSetTheBarsAndRedrawOnlyWhenABarMoves() {
        w->sbMoverIzqDer->setValue(25);
        int before = w->modelDrawCount;
        w->LayoutMinimal();
        QCOMPARE(w->viewKind, 1);
        QCOMPARE(w->codons[16].GetPosition(), (Point3D{-70, -40, 50}));
        QCOMPARE(w->codons[63].GetPosition(), (Point3D{-35, 10, -50}));
        QCOMPARE(w->sbTeta->value(), 109);
        QCOMPARE(w->sbFi->value(), 106);
        QCOMPARE(w->sbObservador->value(), 0);
        QCOMPARE(w->sbMoverArrAba->value(), -15);
        QCOMPARE(w->sbMoverIzqDer->value(), 25);
        // From the opening layout the values go 93 to 109, 64 to 106, -36 to 0 and -20 to -15, one
        // redraw for each. A layout that shared a value with the one before it would give a
        // smaller difference.
        QCOMPARE(w->modelDrawCount - before, 4); // all four bars moved
        before = w->modelDrawCount;
        w->LayoutMinimal();
        QCOMPARE(w->modelDrawCount, before);
        w->LayoutHypercube();
        QCOMPARE(w->codons[40].GetPosition(), (Point3D{40, 40, 15}));
        QCOMPARE(w->camera->Theta(), 0.015 * 40);
        QCOMPARE(w->camera->Phi(), 0.015 * 94);
        w->LayoutCubes();
        QCOMPARE(w->codons[32].GetPosition(), (Point3D{75, 60, -50}));
        QCOMPARE(w->sbMoverIzqDer->value(), 25);
    }

    // The stored projection number and the camera's flag have to change together, and switching to
    // perspective costs exactly one redraw.
    void projectionSwitch() {
        const int before = w->modelDrawCount;
        w->SetProjection(true);
        QCOMPARE(w->projection, 1);
        QVERIFY(w->camera->Perspective());
        QCOMPARE(w->modelDrawCount, before + 1);
        w->SetProjection(false);
        QCOMPARE(w->projection, 0);
        QVERIFY(!w->camera->Perspective());
    }

    void nothingIsDrawnWhileClosing() {
        const int before = w->modelDrawCount;
        w->closing = true;
        w->DrawModel();
        w->FormResize();
        QCOMPARE(w->modelDrawCount, before);
        // The flag is put back so that the fixture's teardown meets the window in its ordinary
        // state.
        w->closing = false;
    }

    // Closing must leave the window minimized and still listed by the main window, so its
    // alignment is not lost with it.
    void theCloseBoxOnlyMinimises() {
        w->close();
        f->idle();
        QVERIFY(w->isMinimized());
        QCOMPARE(fmTessaron->workWindows().size(), 1);
    }

    // ------------------------------------------------------------ parsing

    void theWorkedExample() {
        // Covers several parsing rules at once: text before Begin and after End is ignored, the
        // keywords may be in any letter case, blanks inside a sequence are dropped, and the letter
        // case of the data is kept.
        f->loadAlignment(w, QStringLiteral("My notes\nBEGIN code\nSeq1 AUG gcU-Ax\nSeq2 AUGGCUUAA\nEnd\nmore notes"));
        QCOMPARE(w->alignment.alignmentKind(), 1);
        QCOMPARE(w->cbNombresAlineacion->count(), 2);
        QCOMPARE(w->cbNombresAlineacion->itemText(0), QStringLiteral("Seq1"));
        QCOMPARE(w->cbNombresAlineacion->currentIndex(), 0);
        QCOMPARE(w->alignment.lineSequences()[0], QByteArray("AUGgcU-A"));
        // Seq1 keeps 8 characters and Seq2 has 9, and the shorter line decides the count.
        QCOMPARE(w->alignment.positionCount(), 8);
        QCOMPARE(w->edPosicion->text(), QStringLiteral("1"));
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("AUG"));
        QCOMPARE(f->seam.questions.size(), 1);
        const ScriptedSeam::Question& q = f->seam.questions.front();
        QCOMPARE(q.title, QStringLiteral("Data error!"));
        // The position counts sequence characters without the blank: AUGgcU-A fills 1 to 8, so the
        // x is number 9. The wording and spacing of the message are compared exactly.
        QCOMPARE(q.message, QStringLiteral("The simbol: x  at position:9  in Seq1 was ignored. It represents lose of data."));
        QVERIFY(q.yes && !q.no && !q.cancel);
        QVERIFY(w->sbBitOrder->isHidden());
        QVERIFY(!w->cbAnalizarAmino->isEnabled());
        QVERIFY(!w->alignment.parsePending);
    }

    void whatTheParseShows_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("aminoButtons");
        // The trailing blank after CODE is deliberate: the start line must match without it, so
        // this text has no start line. An empty position differs from the "0" of the next row,
        // which is the value an edit puts in the field.
        QTest::newRow("no start line") << "Begin CODE \nN AAAA\nEnd" << 0 << 0 << "" << false;
        QTest::newRow("one line after the start") << "notes\nBegin CODE\nN AAAA" << 0 << 0 << "0" << false;
        // Three letters are the least that make a codon, so this line is accepted, while the two
        // letters of the last row are not.
        QTest::newRow("one data line and End") << "Begin CODE\nN AAA\nEnd" << 1 << 1 << "1" << false;
        QTest::newRow("amino acids") << "BEGIN Amino\nA KNRt\nB KN-T\nend" << 2 << 2 << "1" << true;
        QTest::newRow("only bad lines") << "Begin code\nNAME\nN AA\nEnd" << 0 << 0 << "" << false;
    }
    void whatTheParseShows() {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, lines);
        QFETCH(QString, position);
        QFETCH(bool, aminoButtons);
        f->loadAlignment(w, text);
        QCOMPARE(w->alignment.alignmentKind(), kind);
        QCOMPARE(w->cbNombresAlineacion->count(), lines);
        QCOMPARE(w->edPosicion->text(), position);
        // Uses isHidden rather than isVisible, because isVisible is also false when a parent, such
        // as a tab page, is not showing. Only the button's own state is of interest.
        QCOMPARE(!w->sbBitOrder->isHidden(), aminoButtons);
        QCOMPARE(!w->sbCopyBitOrder->isHidden(), aminoButtons);
        QCOMPARE(!w->sbCopySequences->isHidden(), aminoButtons);
        QCOMPARE(w->cbAnalizarAmino->isEnabled(), kind == 2);
        // None of these texts may raise a question, not even those with unusable lines; they are
        // dropped silently.
        QVERIFY(f->seam.questions.isEmpty());
    }

    // An edit makes the parsed data stale, so the first one clears the line names, position,
    // codon, amino controls and fixed list, and sets parsePending. While that flag stays set,
    // further edits skip the reset and its redraw.
    void theFirstEditAfterAParseResetsOnce() {
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA KLMN\nB KLMN\nEnd"));
        w->sbFijarImagenClick();
        QVERIFY(!w->fixedList.empty());
        // Clears the flag left by loading, so that the later check can only be satisfied by the
        // appended text.
        w->setTextModified(false);
        const int before = w->modelDrawCount;
        w->reAlineacionUsuario->appendPlainText(QStringLiteral("x"));
        QVERIFY(w->alignment.parsePending);
        QCOMPARE(w->cbNombresAlineacion->count(), 0);
        QCOMPARE(w->cbNombresAlineacion->currentIndex(), -1);
        QCOMPARE(w->cbNombresAlineacion->placeholderText(), QStringLiteral("Empty"));
        QCOMPARE(w->edPosicion->text(), QStringLiteral("0"));
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("_ _ _"));
        QVERIFY(w->sbBitOrder->isHidden());
        QVERIFY(!w->cbAnalizarAmino->isEnabled());
        QVERIFY(w->isTextModified());
        QVERIFY(w->fixedList.empty());
        QCOMPARE(w->alignment.alignmentKind(), 0);
        QCOMPARE(w->alignment.positionCount(), 0);
        QVERIFY(w->modelDrawCount > before);
        // A second edit before the next parse resets nothing more, but it
        // is an edit: the text is modified again.
        w->setTextModified(false);
        const int after = w->modelDrawCount;
        w->reAlineacionUsuario->appendPlainText(QStringLiteral("y"));
        QVERIFY(w->isTextModified());
        QCOMPARE(w->modelDrawCount, after);
        // Showing the model is what triggers the waiting parse. The appended x and y come after
        // End, so the two lines are found again.
        f->showModel(w);
        QCOMPARE(w->cbNombresAlineacion->count(), 2);
    }

    // Switching to the data tab must leave the parse pending; an empty name list shows that it was
    // not run by the tab change.
    void theAlignmentDataTabTakesTheFocusAndDoesNotParse() {
        w->reAlineacionUsuario->setPlainText(QStringLiteral("Begin CODE\nN AAAA\nEnd"));
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        QCOMPARE(w->cbNombresAlineacion->count(), 0);
        QVERIFY(w->alignment.parsePending);
    }

    // ------------------------------------------------------------ navigation

    void nucleotidePositions() {
        f->loadAlignment(w, Ten);
        QCOMPARE(w->alignment.positionCount(), 10);
        // More clicks than there are positions, to reach the stop. A codon needs three letters, so
        // the last start is 10 - 3 + 1 = 8, covering letters 8 to 10, AAG.
        for (int i = 0; i < 12; ++i) QTest::mouseClick(w->sbSiguiente, Qt::LeftButton);
        QCOMPARE(w->edPosicion->text(), QStringLiteral("8"));
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("AAG"));
        typeInto(w->edPosicion, QStringLiteral("9"));
        QCOMPARE(w->edPosicion->text(), QStringLiteral("8"));
        // The sign is dropped rather than the value being clamped, so -5 becomes 5, where
        // AUGUGCAAAG reads GCA.
        typeInto(w->edPosicion, QStringLiteral("-5"));
        QCOMPARE(w->edPosicion->text(), QStringLiteral("5"));
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("GCA"));
        // Zero stays in the field as typed, yet the codon shown is the one at position 1. Text
        // that is not a number is instead replaced by 1.
        typeInto(w->edPosicion, QStringLiteral("0"));
        QCOMPARE(w->edPosicion->text(), QStringLiteral("0"));
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("AUG"));
        typeInto(w->edPosicion, QStringLiteral("x"));
        QCOMPARE(w->edPosicion->text(), QStringLiteral("1"));
        QTest::mouseClick(w->sbAnterior, Qt::LeftButton);
        QCOMPARE(w->edPosicion->text(), QStringLiteral("1"));
        // The position stays when the line changes.
        typeInto(w->edPosicion, QStringLiteral("4"));
        QTest::mouseClick(w->sbAbajo, Qt::LeftButton);
        QCOMPARE(w->cbNombresAlineacion->currentIndex(), 1);
        QCOMPARE(w->edPosicion->text(), QStringLiteral("4"));
        // Two presses from the second of three lines: the first reaches index 2 and the next has
        // no effect. The three upward presses below test the other end in the same way.
        QTest::mouseClick(w->sbAbajo, Qt::LeftButton);
        QTest::mouseClick(w->sbAbajo, Qt::LeftButton);
        QCOMPARE(w->cbNombresAlineacion->currentIndex(), 2);
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("AAA"));
        QTest::mouseClick(w->sbArriba, Qt::LeftButton);
        QTest::mouseClick(w->sbArriba, Qt::LeftButton);
        QTest::mouseClick(w->sbArriba, Qt::LeftButton);
        QCOMPARE(w->cbNombresAlineacion->currentIndex(), 0);
    }

    // An amino acid takes one letter, so the last position equals the shortest length, 10, with no
    // allowance of two as for codons.
    void aminoPositions() {
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA KNRSIMTEDG\nB KNRSIMTEDGV\nEnd"));
        for (int i = 0; i < 12; ++i) w->sbSiguienteClick();
        QCOMPARE(w->edPosicion->text(), QStringLiteral("10"));
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("G"));
        typeInto(w->edPosicion, QStringLiteral("12"));
        QCOMPARE(w->edPosicion->text(), QStringLiteral("10"));
    }

    // Return is not pressed, so the text is checked as limited by the field itself, before any
    // clamping to the alignment's length.
    void thePositionFieldTakesSevenTypedCharacters() {
        f->loadAlignment(w, Ten);
        w->edPosicion->selectAll();
        w->edPosicion->del();
        QTest::keyClicks(w->edPosicion, QStringLiteral("123456789"));
        QCOMPARE(w->edPosicion->text(), QStringLiteral("1234567"));
    }

    // Rules for a committed threshold: the sign is dropped, values over 100 become 100, and text
    // that is not a number gives 2.5. A typed zero is a real value and must not fall back to 2.5.
    // Note that the fallback is shown as "2.5", without the second decimal of the others.
    void noiseField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<float>("threshold");
        QTest::newRow("above 100") << "150" << "100.00" << 100.0f;
        QTest::newRow("negative") << "-12.5" << "12.50" << 12.5f;
        QTest::newRow("too large for a double") << "1e999"
                                                << "100.00" << 100.0f;
        QTest::newRow("too large, negative") << "-1e99"
                                             << "100.00" << 100.0f;
        QTest::newRow("too small for a double") << "1e-99"
                                                << "0.00" << 0.0f;
        QTest::newRow("letters") << "abc" << "2.5" << 2.5f;
        QTest::newRow("empty") << "" << "2.5" << 2.5f;
        QTest::newRow("zero") << "0.00" << "0.00" << 0.0f;
    }
    void noiseField() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(float, threshold);
        QCOMPARE(w->edRuido->text(), QStringLiteral("0.00"));
        const int before = w->modelDrawCount;
        typeInto(w->edRuido, typed);
        QCOMPARE(w->edRuido->text(), shown);
        QCOMPARE(w->noiseThreshold, threshold);
        // The redraw is expected for every row, including the one that types the 0.00 already in
        // the field.
        QVERIFY(w->modelDrawCount > before);
    }

    // ------------------------------------------------------------ lighting

    void theColumnViewFollowsTheNoise() {
        // The first column holds AUG twice, GCU once and aug once, so the shares are 50, 25 and 25
        // percent. A codon lights only when its share is above the threshold: at 50 AUG stays
        // dark, and at 0 all three light. Upper and lower case are counted apart.
        f->loadAlignment(w, QStringLiteral("Begin CODE\nA AUGAA\nB AUGCC\nC GCUAA\nD augUU\nEnd"));
        // Without the connecting lines, the canvas stays white unless a codon is lit, which is
        // what makes allWhite a usable test here.
        w->showLines = false;
        w->rbColumna->setChecked(true);
        typeInto(w->edRuido, QStringLiteral("100"));
        QVERIFY(allWhite(w->modelCanvas->image()));
        typeInto(w->edRuido, QStringLiteral("50"));
        QVERIFY(allWhite(w->modelCanvas->image()));
        typeInto(w->edRuido, QStringLiteral("0"));
        QVERIFY(!allWhite(w->modelCanvas->image()));
        // Fix it in the Column view fixes what the view lights.
        w->sbFijarImagenClick();
        QStringList fixed;
        for (const ListaN& e : w->fixedList.entries()) fixed << e.codon;
        QCOMPARE(fixed, QStringList({"AUG", "GCU", "aug"}));
    }

    void theSelectedViewLightsTheAminoAcidsCodons() {
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA L\nB t\nEnd"));
        w->showLines = false;
        w->rbSeleccion->setChecked(true);
        QVERIFY(!allWhite(w->modelCanvas->image()));
        w->sbFijarImagenClick();
        // L has six codons and one press fixes them all as separate entries. One undo takes back
        // the whole group, not just the last entry.
        QCOMPARE(w->fixedList.size(), 6);
        QCOMPARE(w->fixedList.entries().front().codon, QStringLiteral("UUA"));
        w->sbDeshacerClick();
        QVERIFY(w->fixedList.empty());
        w->sbAbajoClick();
        w->sbFijarImagenClick();
        // Lower-case t gives three entries, while threonine, written T, has four codons in the
        // standard genetic code. The letter's case must therefore be kept on the way to the
        // lookup.
        QCOMPARE(w->fixedList.size(), 3);
    }

    void anAminoAlignmentWithoutALetterLightsNothing() {
        // Every data character is rejected: the lines are kept with no letters.
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA 12\nB 34\nEnd"));
        QCOMPARE(w->alignment.alignmentKind(), 2);
        QCOMPARE(w->alignment.positionCount(), 0);
        QCOMPARE(w->pnCodonActual->text(), QString());
        w->showLines = false;
        w->rbSeleccion->setChecked(true);
        QVERIFY(allWhite(w->modelCanvas->image()));
        w->sbSiguienteClick();
        // With no positions to move to, stepping forward must leave the field at 1, and both views
        // must cope with the missing letter.
        QCOMPARE(w->edPosicion->text(), QStringLiteral("1"));
        w->rbColumna->setChecked(true);
        QVERIFY(allWhite(w->modelCanvas->image()));
    }

    // An entry copies the colour in force when it is fixed, so a later style change reaches only
    // newer entries. Fixing the same codon twice gives two entries; duplicates are not merged.
    void aFixedEntryKeepsItsColours() {
        f->loadAlignment(w, Ten);
        w->sbFijarImagenClick();
        w->style.ColorVecinos1Bit = makeRgb(1, 2, 3);
        w->sbFijarImagenClick();
        QCOMPARE(w->fixedList.entries()[0].oneBitColor, rgbFromTColor(264925));
        QCOMPARE(w->fixedList.entries()[1].oneBitColor, makeRgb(1, 2, 3));
    }

    // ------------------------------------------------------------ hover and click

    void hoverRedrawsOnlyOnEnteringAndLeaving() {
        // The draw counter goes up by one on entering a node and by one on leaving it. Moves
        // within the same node, or from one empty spot to another, cost nothing.
        const QPoint p = pointOf(QStringLiteral("AUG"));
        const int before = w->modelDrawCount;
        QTest::mouseMove(w->modelImage, p + QPoint(3, 3));
        QCOMPARE(w->hoveredCodon, QStringLiteral("AUG"));
        QVERIFY(w->hovering);
        QCOMPARE(w->modelImage->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(w->modelDrawCount, before + 1);
        QTest::mouseMove(w->modelImage, p + QPoint(5, 4));
        QCOMPARE(w->modelDrawCount, before + 1);
        QTest::mouseMove(w->modelImage, QPoint(1, 1));
        QCOMPARE(w->hoveredCodon, QString());
        QVERIFY(!w->hovering);
        QCOMPARE(w->modelImage->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(w->modelDrawCount, before + 2);
        QTest::mouseMove(w->modelImage, QPoint(2, 2));
        QCOMPARE(w->modelDrawCount, before + 2);
    }

    void aClickFixesTheHoveredCodon() {
        const QPoint p = pointOf(QStringLiteral("GCU"));
        // The move has to come first, because a click fixes the codon that hovering has recorded.
        QTest::mouseMove(w->modelImage, p + QPoint(3, 3));
        QTest::mouseClick(w->modelImage, Qt::LeftButton, {}, p + QPoint(3, 3));
        QCOMPARE(w->fixedList.size(), 1);
        QCOMPARE(w->fixedList.entries().front().codon, QStringLiteral("GCU"));
        QTest::mouseMove(w->modelImage, QPoint(1, 1));
        QTest::mouseClick(w->modelImage, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(w->fixedList.size(), 2);
        // A click on empty space still adds an entry, with an empty codon, so code that walks the
        // list must accept empty names.
        QCOMPARE(w->fixedList.entries().back().codon, QString());
    }

    // ------------------------------------------------------------ fixed lists

    void fixedListsGoIntoTheText() {
        f->loadAlignment(w, Ten);
        QTest::mouseClick(w->sbFijarImagen, Qt::LeftButton);
        // Three steps from position 1 lead to position 4, the second codon of AUGUGC, so the list
        // now holds AUG and UGC.
        w->sbSiguienteClick();
        w->sbSiguienteClick();
        w->sbSiguienteClick();
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("UGC"));
        QTest::mouseClick(w->sbFijarImagen, Qt::LeftButton);
        w->setTextModified(false);
        QTest::mouseClick(w->sbToLine, Qt::LeftButton);
        QTest::mouseClick(w->sbToColumn, Qt::LeftButton);
        const QString text = w->reAlineacionUsuario->toPlainText();
        QVERIFY(text.startsWith(Ten));
        // The line report joins the codons under a single Pos1, while the column report gives each
        // its own numbered row. Blank lines are part of the expected text, so changing the spacing
        // breaks this comparison.
        QCOMPARE(text.mid(Ten.size()),
                 QStringLiteral("\n\n-----  A line from fixed list  -----\nPos1 AUGUGC\n\n\n"
                                "\n\n-----  A column from fixed list  -----\nPos1 AUG\nPos2 UGC\n\n\n"));
        // Reports do not reset: the alignment stays parsed and the list stays;
        // but the text now differs from the file, so it is modified.
        QVERIFY(!w->alignment.parsePending);
        QVERIFY(w->isTextModified());
        QCOMPARE(w->fixedList.size(), 2);
        QCOMPARE(w->cbNombresAlineacion->count(), 3);
        QTest::mouseClick(w->sbDeshacer, Qt::LeftButton);
        QCOMPARE(w->fixedList.size(), 1);
        QTest::mouseClick(w->sbLimpiarTodo, Qt::LeftButton);
        QVERIFY(w->fixedList.empty());
        // With an empty fixed list both report buttons must leave the text untouched, without even
        // a heading.
        const QString unchanged = w->reAlineacionUsuario->toPlainText();
        QTest::mouseClick(w->sbToColumn, Qt::LeftButton);
        QTest::mouseClick(w->sbToLine, Qt::LeftButton);
        QCOMPARE(w->reAlineacionUsuario->toPlainText(), unchanged);
    }

    void aReportAfterAnOpenLastLineStartsOnALineOfItsOwn() {
        w->reAlineacionUsuario->setPlainText(QStringLiteral("Begin CODE\nA AUG\nEnd"));
        f->showModel(w);
        w->sbFijarImagenClick();
        w->sbToLineClick();
        // Here End has no newline after it, so three are written: one finishes that line and two
        // give the usual gap before the heading.
        QCOMPARE(w->reAlineacionUsuario->toPlainText(),
                 QStringLiteral("Begin CODE\nA AUG\nEnd\n\n\n-----  A line from fixed list  -----\nPos1 AUG\n\n\n"));
    }

    // R and S have six codons each, so two presses give 12 entries, and the report writes one
    // letter per entry rather than one per press. Undo removes the S group, which leaves an R
    // codon last.
    void aminoFixedListsListLetters() {
        f->loadAlignment(w, QStringLiteral("Begin AMINO\nA RS\nB RS\nEnd\n"));
        w->sbFijarImagenClick();
        w->sbSiguienteClick();
        w->sbFijarImagenClick();
        QCOMPARE(w->fixedList.size(), 12);
        w->sbToLineClick();
        QVERIFY(w->reAlineacionUsuario->toPlainText().contains(QStringLiteral("Pos1 RRRRRRSSSSSS")));
        w->sbDeshacerClick();
        QCOMPARE(w->fixedList.size(), 6);
        QCOMPARE(w->AminoOfCodon(w->fixedList.entries().back().codon), QLatin1Char('R'));
    }
};

// Supplies main with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWorkWindow)
#include "tst_work_window.moc"
