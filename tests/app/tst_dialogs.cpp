/*
 * Checks the question, colour-and-font and name dialogs through their global pointers: what they
 * show, which keys and clicks they take and which result they give back. Each test function works
 * on an AppFixture of its own, made before it and dropped after it. A test queues answers in the
 * fixture's seam, triggers the dialog or panel, then compares the dialog's state and, for the
 * choosers, the requests the seam recorded. Key handling and the close box are tested on the real
 * question dialog instead, opened without blocking. Functions ending in _data supply the rows for
 * the test they are named after.
 */
#include "AppFixture.h"

#include "app/dialogs/TfmColoresCubo.h"
#include "app/dialogs/TfmNombre.h"
#include "app/dialogs/TfmPregunta.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <utility>

class TestDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. The _data
    // functions run earlier, while f is still null, so they must not use it.
    void init() { f = std::make_unique<AppFixture>(); }
    // Runs after a failed check too, because a failing QCOMPARE merely returns from the test
    // function.
    void cleanup() { f.reset(); }

    // ------------------------------------------------------------ question

    void theQuestionShowsExactlyTheAskedButtons_data() {
        // QFETCH finds a column by this name and needs the very type declared here, so a change
        // must be made in both places.
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("no");
        QTest::newRow("yes and no") << false << true << true;
        QTest::newRow("yes alone") << false << true << false;
        QTest::newRow("all three") << true << true << true;
    }
    void theQuestionShowsExactlyTheAskedButtons() {
        QFETCH(bool, cancel);
        QFETCH(bool, yes);
        QFETCH(bool, no);
        fmPregunta->SetQuestion(QStringLiteral("Atention!"), QStringLiteral("Save the properties data?"),
                                cancel, yes, no);
        QCOMPARE(fmPregunta->windowTitle(), QStringLiteral("Atention!"));
        QCOMPARE(fmPregunta->lbLetreroS->text(), QStringLiteral("Save the properties data?"));
        QCOMPARE(fmPregunta->lbLetreroT->text(), QStringLiteral("Save the properties data?"));
        // isHidden tells the button's own state; isVisible would be false for all three as long as
        // the dialog itself is not shown.
        QCOMPARE(!fmPregunta->sbCancelar->isHidden(), cancel);
        QCOMPARE(!fmPregunta->sbSi->isHidden(), yes);
        QCOMPARE(!fmPregunta->sbNo->isHidden(), no);
        // The buttons keep their places whichever are shown.
        QCOMPARE(fmPregunta->sbCancelar->geometry(), QRect(16, 64, 81, 25));
        // The places are 120 pixels apart with 81-pixel buttons, so in the row "yes alone" Yes
        // still stands at x 136 and does not move to the left edge.
        QCOMPARE(fmPregunta->sbSi->geometry(), QRect(136, 64, 81, 25));
        QCOMPARE(fmPregunta->sbNo->geometry(), QRect(256, 64, 81, 25));
        QCOMPARE(fmPregunta->size(), QSize(345, 94));
        // The message is held by two labels one pixel apart in both directions, so a change of
        // text or place has to reach both.
        QCOMPARE(fmPregunta->lbLetreroS->pos(), QPoint(16, 16));
        QCOMPARE(fmPregunta->lbLetreroT->pos(), QPoint(17, 17));
    }

    // Return and Enter press Yes when it is the only button (a message);
    // a question of several answers takes neither as an answer.
    void returnAndEnterAnswerOnlyAMessage_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("no");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("answered");
        // Two keys times three kinds of question give six rows; addRow formats the name, as in
        // "yes or no, Enter".
        for (const auto& [name, key] : {std::pair("Return", int(Qt::Key_Return)), std::pair("Enter", int(Qt::Key_Enter))}) {
            QTest::addRow("message, %s", name) << false << false << key << true;
            QTest::addRow("yes or no, %s", name) << false << true << key << false;
            QTest::addRow("three answers, %s", name) << true << true << key << false;
        }
    }
    void returnAndEnterAnswerOnlyAMessage() {
        QFETCH(bool, cancel);
        QFETCH(bool, no);
        QFETCH(int, key);
        QFETCH(bool, answered);
        // A data-error message shows its check box too.
        for (const bool box : {false, true}) {
            fmPregunta->SetQuestion(QStringLiteral("Atention!"), QStringLiteral("Can't find a web browser"),
                                    cancel, true, no);
            if (box)
                fmPregunta->SetCheckBox(QStringLiteral("Don't show the other messages of this text"));
            // With 0 as the start, a result that is still 0 after the key means that no button
            // answered.
            fmPregunta->setResult(0);
            fmPregunta->open(); // shown as the modal show shows it, without waiting here
            // The key goes straight to the widget that would get it, or to the dialog when no
            // child has the focus, so the test does not depend on the window being active.
            QWidget* focus = fmPregunta->focusWidget() ? fmPregunta->focusWidget() : fmPregunta;
            QTest::keyClick(focus, Qt::Key(key));
            QCOMPARE(fmPregunta->isVisible(), !answered);
            QCOMPARE(fmPregunta->result(), answered ? int(TfmPregunta::Yes) : 0);
            // An unanswered question is still open here; hiding it lets the second pass, with the
            // check box, start from a closed dialog.
            fmPregunta->hide();
        }
    }

    void resultCodes_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        // Codes 1, 2 and 3 come back unchanged, while 0, the close box, must come back as 2, the
        // same as Yes.
        QTest::newRow("cancel") << 1 << 1;
        QTest::newRow("yes") << 2 << 2;
        QTest::newRow("no") << 3 << 3;
        QTest::newRow("close box") << 0 << 2;
    }
    void resultCodes() {
        QFETCH(int, answer);
        QFETCH(int, result);
        f->seam.questionAnswers = {answer};
        QCOMPARE(askQuestion(QStringLiteral("T"), QStringLiteral("M"), true, true, true), result);
    }

    void theRealCloseBoxGivesYes() {
        fmPregunta->SetQuestion(QStringLiteral("T"), QStringLiteral("M"), false, true, true);
        fmPregunta->open();
        QVERIFY(fmPregunta->isVisible());
        // QDialog's own handling of a close would reject with 0, so the 2 expected below has to
        // come from the dialog itself.
        fmPregunta->close();
        QCOMPARE(fmPregunta->result(), 2);
    }

    // ------------------------------------------------------------ colours and fonts

    void startValues_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("tcolor");
        QTest::newRow("cubes") << "pnColorCubos" << 16744576;
        QTest::newRow("edges") << "pnColorEjes" << 16744576;
        QTest::newRow("mouse over") << "pnColorRaton" << 5329407;
        QTest::newRow("1 bit") << "pnColorVecinos1Bit" << 264925;
        QTest::newRow("2 bit") << "pnColorVecinos2Bit" << 7892942;
        // The last two colours are written as red, green and blue and go through tcolorFromRgb, so
        // these rows also check that it and rgbFromTColor undo each other.
        QTest::newRow("transitions") << "pnColorTransiciones" << int(tcolorFromRgb(makeRgb(0, 158, 115)));
        QTest::newRow("transversions") << "pnColorTransversiones" << int(tcolorFromRgb(makeRgb(230, 159, 0)));
    }
    void startValues() {
        QFETCH(QString, panel);
        QFETCH(int, tcolor);
        // findChild searches by object name, so the strings in the rows must equal the panels'
        // object names; it gives null when none fits, hence the check before p is used.
        auto* p = fmColoresCubo->findChild<ColorPanel*>(panel);
        QVERIFY(p);
        QCOMPARE(p->color(), rgbFromTColor(quint32(tcolor)));
        QCOMPARE(p->size(), QSize(121, 25));
        QCOMPARE(p->x(), 136);
        QCOMPARE(p->cursor().shape(), Qt::PointingHandCursor);
    }

    void fontPanels_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("tcolor");
        QTest::newRow("nodes") << "pnFontNodos" << 16 << 8239562;
        QTest::newRow("edges") << "pnFontEjes" << 13 << 7453610;
        QTest::newRow("1 bit") << "pnFontVecinos1Bit" << 16 << 8239562;
        QTest::newRow("2 bit") << "pnFontVecinos2Bit" << 16 << 10010811;
    }
    void fontPanels() {
        QFETCH(QString, panel);
        QFETCH(int, height);
        QFETCH(int, tcolor);
        auto* p = fmColoresCubo->findChild<FontPanel*>(panel);
        QVERIFY(p);
        QCOMPARE(p->text(), QStringLiteral("FONT"));
        QCOMPARE(p->modelFont().font.family(), QStringLiteral("Arial"));
        QCOMPARE(p->modelFont().font.pixelSize(), height);
        QVERIFY(p->modelFont().font.bold());
        QCOMPARE(p->modelFont().color, rgbFromTColor(quint32(tcolor)));
        QCOMPARE(p->palette().color(QPalette::Window), QColor(255, 255, 223));
        QCOMPARE(p->size(), QSize(65, 25));
    }

    void aColourPanelTakesTheChosenColour() {
        fmColoresCubo->show();
        ColorPanel* p = fmColoresCubo->pnColorRaton;
        // Two clicks use up two answers in order; nullopt stands for a cancelled chooser.
        f->seam.colorAnswers = {QColor(10, 20, 30), std::nullopt};
        QTest::mouseClick(p, Qt::LeftButton);
        QCOMPARE(p->color(), makeRgb(10, 20, 30));
        QCOMPARE(f->seam.colorRequests.back(), QColor(Qt::black));
        // Cancelled: the panel stays; the chooser opens with its own last choice.
        QTest::mouseClick(fmColoresCubo->pnColorCubos, Qt::LeftButton);
        QCOMPARE(fmColoresCubo->pnColorCubos->color(), rgbFromTColor(16744576));
        QCOMPARE(f->seam.colorRequests.back(), QColor(10, 20, 30));
    }

    void aFontPanelTakesTheChosenFontWhole() {
        fmColoresCubo->show();
        QCOMPARE(fmColoresCubo->lastFont().font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(fmColoresCubo->lastFont().font.pixelSize(), 11);
        const ModelFont chosen = makeModelFont(QStringLiteral("Liberation Serif"), 22, false, true, makeRgb(1, 2, 3));
        f->seam.fontAnswers = {chosen, std::nullopt};
        QTest::mouseClick(fmColoresCubo->pnFontEjes, Qt::LeftButton);
        // The whole ModelFont is compared, colour included; the panel also shows its label in the
        // chosen font, hence the 22 pixels below.
        QCOMPARE(fmColoresCubo->pnFontEjes->modelFont(), chosen);
        QCOMPARE(fmColoresCubo->pnFontEjes->font().pixelSize(), 22);
        QTest::mouseClick(fmColoresCubo->pnFontNodos, Qt::LeftButton);
        QCOMPARE(fmColoresCubo->pnFontNodos->modelFont().font.pixelSize(), 16);
        // The second chooser was opened with the font just chosen on the other panel, not with the
        // 16-pixel font of the panel clicked.
        QCOMPARE(f->seam.fontRequests.back(), chosen);
    }

    // ------------------------------------------------------------ name

    void theNameDialog() {
        QCOMPARE(fmNombre->windowTitle(), QStringLiteral("Write..."));
        QCOMPARE(fmNombre->sbAceptar->text(), QStringLiteral("&Accept"));
        // Each ShowModal below uses up one action: a click on Accept, a name ended with Return,
        // then a rejected edit.
        f->seam.dialogActions = {
            [](QDialog&) { fmNombre->sbAceptar->click(); },
            [](QDialog&) {
                fmNombre->edNombreProp->setText(QString());
                QTest::keyClicks(fmNombre->edNombreProp, QStringLiteral("Polarity"));
                QTest::keyClick(fmNombre->edNombreProp, Qt::Key_Return);
            },
            [](QDialog&) {
                // The edit still holds "Polarity" from the call before, so typing X gives
                // "PolarityX".
                QTest::keyClicks(fmNombre->edNombreProp, QStringLiteral("X"));
                fmNombre->reject();
            },
        };
        QCOMPARE(fmNombre->ShowModal(), 1);
        QCOMPARE(fmNombre->ShowModal(), 1);
        QCOMPARE(fmNombre->edNombreProp->text(), QStringLiteral("Polarity"));
        // Rejecting gives 2 but does not restore the text, so a caller has to look at the result
        // before it uses the name.
        QCOMPARE(fmNombre->ShowModal(), 2);
        QCOMPARE(fmNombre->edNombreProp->text(), QStringLiteral("PolarityX"));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
