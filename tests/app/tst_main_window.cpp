/*
 * Drives the program's main window through button clicks, menu actions, key presses and direct
 * handler calls, then checks the tool bar, the work windows and what the user would have been
 * shown. Each test runs on a fresh AppFixture, and the windows are reached through globals such as
 * fmTessaron. Commands act on the current work window, which f->window() returns. Part of the tool
 * bar follows that window only once f->idle() has run, so many tests call it between acting and
 * checking. Dialogs, popups and questions go through f->seam, which takes queued answers
 * beforehand and records each request for checking afterwards.
 */
#include "AppFixture.h"

#include "app/dialogs/FindReplaceDialog.h"
#include "app/dialogs/TfmAcercaDe.h"
#include "app/dialogs/TfmColoresCubo.h"
#include "app/dialogs/TfmFormato.h"
#include "app/dialogs/TfmNombre.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/ErrorReport.h"
#include "app/widgets/Icons.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "bitorder/TfmOrdenPorBits.h"
#include "model/PropertyTable.h"
#include "model/TessaronError.h"
#include "props/TfmPropiedades.h"
#include "view/Canvas.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMultiMap>
#include <QTabBar>
#include <QComboBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QCheckBox>
#include <QToolButton>
#include <memory>

namespace {

// A hidden window is made on its first use, hidden, under its name, once.
template <class T>
void madeOnFirstUse(LazyInstance<T>& form, const char* name) {
    // This has to be asked before get(), because get() is what creates the window. A failed check
    // here returns from this helper alone, so callers must look at QTest::currentTestFailed()
    // before they go on.
    QVERIFY(!form.exists());
    T* made = form.get();
    QVERIFY(made);
    QVERIFY(form.exists());
    QCOMPARE(made->objectName(), QLatin1String(name));
    QVERIFY(!made->isVisible());
    // A second request must give back the same object, not a new window under the same name.
    QCOMPARE(form.get(), made);
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot whose name ends in _data
// supplies the rows for the slot of the same name without that ending, which then runs once per
// row and reads its columns with QFETCH.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;

    // QIcon has no equality operator, so icons are compared as rendered pixels. One fixed size and
    // one pixel format keep two equal pictures from comparing as different just because they are
    // stored differently.
    static QImage iconImage(const QIcon& icon, QIcon::Mode mode = QIcon::Normal) {
        return icon.pixmap(QSize(16, 16), mode).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // The name must be that of an existing action: findChild gives null otherwise, and the callers
    // use the result straight away.
    static QAction* action(const char* name) { return fmTessaron->findChild<QAction*>(QLatin1String(name)); }

private Q_SLOTS:
    // Runs before each test and before each data row, so counters, toggles and recorded requests
    // start afresh. Tests can therefore rely on one work window numbered 0 without tidying up
    // after one another.
    void init() { f = std::make_unique<AppFixture>(); }
    // Destroys the fixture after each run. It does no harm when a test has already reset it, since
    // resetting an empty unique_ptr does nothing.
    void cleanup() { f.reset(); }

    // ------------------------------------------------------------ start-up

    void startUpState() {
        QVERIFY(fmPropiedades);
        QVERIFY(!fmPropiedades->isVisible());
        QVERIFY(!fmPropiedades->gridsBuilt()); // until it is shown or asked for them
        // The other hidden windows wait for a command that needs them.
        QVERIFY(!fmPregunta.exists());
        QVERIFY(!fmColoresCubo.exists());
        QVERIFY(!fmFormato.exists());
        QVERIFY(!fmNombre.exists());
        QVERIFY(!fmAcercaDe.exists());
        QVERIFY(!fmOrdenPorBits.exists());
        QVERIFY(fmTessaron->isVisible());
        QVERIFY(fmTessaron->isMaximized());
        // The frame shows its maximised child's caption after its own.
        QCOMPARE(fmTessaron->windowTitle(),
                 QStringLiteral("Tessaron:   a 6D-Boolean representation of the Genetic Code - [Tessaron work[0]]"));
        QCOMPARE(ErrorReport::ApplicationTitle, QStringLiteral("Tessaron 2.1"));
        QCOMPARE(fmTessaron->pcPrincipal->currentWidget(), fmTessaron->tsDisplay);
        QCOMPARE(fmTessaron->workWindows().size(), 1);
        // The counter holds the number the next work window will get, so it is 1 once window 0 is
        // open.
        QCOMPARE(fmTessaron->workCounter, 1);
        QVERIFY(!fmTessaron->firstShow);
        QCOMPARE(f->window()->windowTitle(), QStringLiteral("Tessaron work[0]"));

        // The 14 properties, then the three labels of the codon usage.
        QCOMPARE(fmTessaron->cbProperties->count(), 17);
        QCOMPARE(fmTessaron->cbProperties->itemText(7), QStringLiteral("Mass"));
        // The properties take indexes 0 to 13, so the codon usage labels sit at 14, 15 and 16.
        QCOMPARE(fmTessaron->cbProperties->itemText(14), QStringLiteral("Usage count"));
        QCOMPARE(fmTessaron->cbProperties->itemText(16), QStringLiteral("Usage RSCU"));
        QCOMPARE(fmTessaron->cbProperties->currentIndex(), 0);
        QCOMPARE(fmTessaron->cbEdgesProperties->count(), 14);
        // An index of -1 means that nothing is chosen, and it is in that state that a combo box
        // shows its placeholder text.
        QCOMPARE(fmTessaron->cbEdgesProperties->currentIndex(), -1);
        QCOMPARE(fmTessaron->cbEdgesProperties->placeholderText(), QStringLiteral("List of properties"));
        QCOMPARE(fmTessaron->cbOperation->currentIndex(), -1);
        QCOMPARE(fmTessaron->cbOperation->placeholderText(), QStringLiteral("Operation"));
        // The order counts as much as the texts, because the edge commands store the operation by
        // its index. Subtraction, for example, is the 2 that the edge tests below pass to
        // EdgeSpec::build.
        QStringList operations;
        for (int i = 0; i < fmTessaron->cbOperation->count(); ++i) operations << fmTessaron->cbOperation->itemText(i);
        QCOMPARE(operations, QStringList({"Average", "Addition", "Subtraction", "Multiplication"}));
        QCOMPARE(fmTessaron->cbArreglos->currentText(), QStringLiteral("Morvane"));
        QCOMPARE(fmTessaron->cbArreglos->placeholderText(), QStringLiteral("Gray code arrangements"));
        for (QComboBox* c : {fmTessaron->cbProperties, fmTessaron->cbEdgesProperties, fmTessaron->cbOperation,
                             fmTessaron->cbArreglos})
            QCOMPARE(c->toolTip(), QStringLiteral("List of properties"));

        QVERIFY(fmTessaron->sbCubesView->isChecked());
        QVERIFY(fmTessaron->sbIsometric->isChecked());
        QVERIFY(fmTessaron->sbModelLines->isChecked());
        QVERIFY(!fmTessaron->sbNodeFrec->isChecked());
        QVERIFY(!fmTessaron->sbAbsValue->isChecked());
        QCOMPARE(iconImage(fmTessaron->sbMore->icon()), iconImage(Icons::more(0)));
    }

    // The buttons' pictures, drawn when first shown, are the pictures drawn
    // at once: every size and mode, on the main window and the work window.
    void picturesDrawnWhenShownAreThePicturesDrawnAtOnce() {
        // The work window is searched as well, since its buttons take their pictures from the same
        // Icons functions.
        QList<QToolButton*> buttons = fmTessaron->findChildren<QToolButton*>();
        buttons += f->window()->findChildren<QToolButton*>();
        int compared = 0;
        for (QToolButton* b : buttons) {
            // Qt's own buttons (the menu bar's) and the More button draw their own.
            if (b->icon().isNull() || b->objectName() == QLatin1String("sbMore") ||
                b->objectName().isEmpty() || b->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Both icons are made from the object name alone, so the name is the key to the
            // picture and renaming a button changes what Icons looks up.
            const QIcon now = Icons::forButtonDrawnNow(b->objectName());
            const QIcon later = Icons::forButton(b->objectName());
            QCOMPARE(later.isNull(), now.isNull());
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                for (int side : {16, 20, 24, 40}) {
                    // Four modes times four sides gives 16 combinations a button. Each is compared
                    // by reported size, by pixels at normal scale and by pixels at a device pixel
                    // ratio of 2, where the picture is drawn with twice as many pixels a side.
                    const QSize size(side, side);
                    QCOMPARE(later.actualSize(size, mode), now.actualSize(size, mode));
                    QCOMPARE(later.pixmap(size, mode).toImage(), now.pixmap(size, mode).toImage());
                    QCOMPARE(later.pixmap(size, 2.0, mode).toImage(), now.pixmap(size, 2.0, mode).toImage());
                }
            // The comparisons above look at freshly made icons. This one ties the result to the
            // icon the button really carries.
            QCOMPARE(iconImage(b->icon()), iconImage(now));
            ++compared;
        }
        // Without a lower bound the test would pass if the filter above skipped every button and
        // nothing had been compared.
        QVERIFY(compared >= 20);
    }

    // Each hidden window is made on its first use; the end of the program
    // frees it, and nothing makes it again then.
    void hiddenWindowsAreMadeOnFirstUse() {
        madeOnFirstUse(fmPregunta, "fmPregunta");
        // A failure inside the helper does not stop this test, so each step is guarded. The last
        // QVERIFY then ends the test before the fixture is torn down if one of the windows failed.
        if (!QTest::currentTestFailed())
            madeOnFirstUse(fmColoresCubo, "fmColoresCubo");
        if (!QTest::currentTestFailed())
            madeOnFirstUse(fmFormato, "fmFormato");
        if (!QTest::currentTestFailed())
            madeOnFirstUse(fmNombre, "fmNombre");
        if (!QTest::currentTestFailed())
            madeOnFirstUse(fmAcercaDe, "fmAcercaDe");
        if (!QTest::currentTestFailed())
            madeOnFirstUse(fmOrdenPorBits, "fmOrdenPorBits");
        QVERIFY(!QTest::currentTestFailed());
        // Ends the program early, inside the test, to see what becomes of the windows. The later
        // cleanup() then finds nothing left to free.
        f.reset();
        QVERIFY(!fmPregunta.exists());
        QVERIFY(!fmOrdenPorBits.exists());
        // After the end get() must return null. A window created at this point would have nobody
        // left to destroy it.
        QVERIFY(!fmOrdenPorBits.get());
    }

    // A work window shown before the colours-and-fonts dialog exists takes
    // the colours and fonts a new dialog would have given it.
    void colorsWithoutTheDialogAreTheNewDialogs() {
        QVERIFY(!fmColoresCubo.exists());
        fmTessaron->New1Click();
        f->idle();
        QVERIFY(!fmColoresCubo.exists());
        // The style is copied before the dialog is touched, so nothing the dialog does while it is
        // being made can alter the values under comparison.
        const SceneStyle taken = f->window()->style;
        // Using the dialog through the arrow is what creates it, which is why the checks that it
        // does not exist come earlier.
        const SceneStyle fromDialog = fmColoresCubo->panelStyle();
        // Pointers to members let one loop compare the same field of both styles. Colours and
        // fonts need separate loops because a braced list must hold a single type.
        for (auto colour : {&SceneStyle::ColorCubos, &SceneStyle::ColorEjes, &SceneStyle::ColorRaton,
                            &SceneStyle::ColorVecinos1Bit, &SceneStyle::ColorVecinos2Bit,
                            &SceneStyle::ColorTransiciones, &SceneStyle::ColorTransversiones})
            QCOMPARE(taken.*colour, fromDialog.*colour);
        for (auto font : {&SceneStyle::FontEjes, &SceneStyle::FontNodos, &SceneStyle::FontVecinos1Bit,
                          &SceneStyle::FontVecinos2Bit})
            QVERIFY(taken.*font == fromDialog.*font);
    }

    // Each row names a page, its caption and its buttons in the order in which they were added to
    // the page.
    void tabs_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("file") << "tsFile" << "File"
                              << QStringList{"sbNew", "sbOpen", "sbClose", "sbCloseAll", "sbSaveAling", "sbImport",
                                             "sbExportFasta", "sbExit"};
        QTest::newRow("image") << "tsImage" << "Image" << QStringList{"sbSaveImage", "sbPrint", "sbCopy", "sbSaveVector"};
        QTest::newRow("display") << "tsDisplay" << "Display"
                                 << QStringList{"sbNodeEmpty", "sbMore", "sbNodeFrec", "sbEdgeEmpty", "sbAbsValue", "sbFit"};
        QTest::newRow("custom") << "tsCustom" << "Custom"
                                << QStringList{"sbFormat", "sbToolbar", "sbProperties", "sbModelLines",
                                               "sbColoresFonts", "sbIsometric", "sbPerspective", "sbCubesView",
                                               "sbMincrossView", "sbHyperView"};
        QTest::newRow("window") << "tsWindow" << "Window" << QStringList{"sbCascade", "sbVertical", "sbHorizontal"};
        QTest::newRow("tessaron") << "tsTessaron" << "Tessaron" << QStringList{"sbHelp", "SpeedButton4"};
    }
    void tabs() {
        QFETCH(QString, page);
        QFETCH(QString, caption);
        QFETCH(QStringList, buttons);
        QWidget* p = fmTessaron->pcPrincipal->findChild<QWidget*>(page);
        QVERIFY(p);
        QCOMPARE(fmTessaron->pcPrincipal->tabText(fmTessaron->pcPrincipal->indexOf(p)), caption);
        // findChildren walks the children in their order, so comparing whole lists catches a
        // missing button, an extra one and a changed order alike.
        QStringList found;
        for (QToolButton* b : p->findChildren<QToolButton*>()) found << b->objectName();
        QCOMPARE(found, buttons);
    }

    void buttons_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        // Object name, caption and hint. In a button's caption a single ampersand marks the
        // shortcut letter, so "Colors && Fonts" is displayed with one ampersand, while a tool tip
        // takes the character as it is and needs no doubling.
        const char* rows[][3] = {
            {"sbNew", "New", "New work window"},
            {"sbOpen", "Open", "Open a text file on the selected window"},
            {"sbClose", "Close", "Close selected window"},
            {"sbCloseAll", "Close all", "Close all windows"},
            {"sbSaveAling", "Save", "Save alingment"},
            {"sbImport", "Import", "Import FASTA, Clustal, PHYLIP, NEXUS or Stockholm into a new window"},
            {"sbExportFasta", "Export", "Export the alignment as FASTA"},
            {"sbExit", "Exit", "Exit"},
            {"sbSaveImage", "Save", "Save image"},
            {"sbPrint", "Print", "Print image"},
            {"sbCopy", "Copy", "Copy to clipboard"},
            {"sbSaveVector", "Save as vector", "Save image as a vector figure (SVG or PDF)"},
            {"sbFit", "Fit", "Fit the whole model into the picture"},
            {"sbNodeEmpty", "Empty", "Empty nodes"},
            {"sbMore", "More", "Aditional information"},
            {"sbNodeFrec", "Freq.", "Frequency [On/Off]"},
            {"sbEdgeEmpty", "Empty", "Empty edges"},
            {"sbAbsValue", "Absolute", "Absolute values"},
            {"sbFormat", "Format", "View alingment format"},
            {"sbToolbar", "Tool bar", "Hide this tool bar"},
            {"sbProperties", "Properties", "Edit properties"},
            {"sbModelLines", "Lines", "Model lines"},
            {"sbColoresFonts", "Colors && Fonts", "Colors & fonts"},
            {"sbIsometric", "Isometric", "Isometric view"},
            {"sbPerspective", "Perspective", "Perspective view"},
            {"sbCubesView", "Cubes", "Cubes view"},
            {"sbMincrossView", "Minimal", "Min. cross view"},
            {"sbHyperView", "Hyper", "Hypercubic view"},
            {"sbCascade", "Cascade", "Cascade"},
            {"sbVertical", "Vertical", "Vertical"},
            {"sbHorizontal", "Horizontal", "Horizontal"},
            {"sbHelp", "On-line help", "Operation guide"},
            {"SpeedButton4", "About", "About"},
        };
        for (const auto& r : rows) QTest::newRow(r[0]) << r[0] << r[1] << r[2];
    }
    void buttons() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        auto* b = fmTessaron->findChild<QToolButton*>(name);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        QCOMPARE(b->toolTip(), hint);
        // These are lower limits, so a button that grows with its font or caption still passes.
        QVERIFY(b->width() >= 40 && b->height() >= 36);
    }

    void groupBoxes() {
        QCOMPARE(fmTessaron->gbNodos->title(), QStringLiteral(" On the nodes "));
        QCOMPARE(fmTessaron->gbEjes->title(), QStringLiteral(" On the edges "));
        QCOMPARE(fmTessaron->GroupBox1->title(), QStringLiteral(" Arrangements "));
    }

    void menu_data() {
        QTest::addColumn<QString>("path");
        // Each path runs from the menu bar down to one command, with the levels separated by a
        // slash. The ampersands are part of the text compared, so moving a shortcut letter fails
        // the test just as renaming the item does.
        const char* paths[] = {
            "&File/&New", "&File/&Open", "&File/&Import\u2026", "&File/&Close", "&File/Close &all", "&File/&Save",
            "&File/Export as FASTA\u2026", "&File/&Exit",
            "&Image/&Save", "&Image/Save as &vector\u2026", "&Image/&Print", "&Image/&Copy", "&Display/&Fit",
            "&Display/On the nodes/&Empty", "&Display/On the nodes/&More", "&Display/On the nodes/&Frequency",
            "&Display/On the edges/&Empty", "&Display/On the edges/&Absolute",
            "&Custom/&Format", "&Custom/&Tool bar", "&Custom/&Properties", "&Custom/&Lines", "&Custom/&Fonts",
            "&Custom/&Proyection/&Isometric", "&Custom/&Proyection/&Perspective",
            "&Custom/3D &View/&Cubes", "&Custom/3D &View/&Minimal", "&Custom/3D &View/&Hypercube",
            "&Window/&Cascade", "&Window/&Vertical", "&Window/&Horizontal",
            "&Tessaron/&On-line help", "&Tessaron/&About",
        };
        // The ellipsis in some captions lies outside ASCII, so the path is read as UTF-8 to match
        // the menu's text.
        for (const char* p : paths) QTest::newRow(p) << QString::fromUtf8(p);
    }
    void menu() {
        QFETCH(QString, path);
        QList<QAction*> actions = fmTessaron->menuBar()->actions();
        QAction* found = nullptr;
        // Goes down one level per part. For "&Custom/3D &View/&Cubes" it finds &Custom in the menu
        // bar, looks for 3D &View among that menu's actions, then for &Cubes in the submenu.
        for (const QString& part : path.split(QLatin1Char('/'))) {
            // Cleared for each part, or a missing item would go unnoticed behind the match left
            // from the level above.
            found = nullptr;
            for (QAction* a : actions)
                if (a->text() == part)
                    found = a;
            QVERIFY2(found, qPrintable(part));
            if (found->menu())
                actions = found->menu()->actions();
        }
        // The path must end at a command, not at an item that opens a further submenu.
        QVERIFY(!found->menu());
    }

    void topMenusInOrder() {
        QStringList titles;
        for (QAction* a : fmTessaron->menuBar()->actions()) titles << a->text();
        QCOMPARE(titles, QStringList({"&File", "&Image", "&Display", "&Custom", "&Window", "&Tessaron"}));
        // Object names are checked along with the texts because a popup answer is given by object
        // name. The order also matches the values the commands store in moreInfo: 0 for None1, 1
        // for Codon1 and 2 for Amino1.
        QStringList more;
        for (QAction* a : fmTessaron->pmMasInfo->actions()) more << a->objectName() + QLatin1Char('=') + a->text();
        QCOMPARE(more, QStringList({"None1=&None", "Codon1=&Codon", "Amino1=&Amino"}));
    }

    void numbersAreNeverReused() {
        // Window 0 is closed first, so a number worked out from the count of open windows would
        // come out as 0 again. The titles must go on with 1 and 2, leaving the counter at 3.
        fmTessaron->Close1Click();
        QVERIFY(fmTessaron->workWindows().isEmpty());
        fmTessaron->New1Click();
        QCOMPARE(f->window()->windowTitle(), QStringLiteral("Tessaron work[1]"));
        fmTessaron->New1Click();
        QCOMPARE(f->window()->windowTitle(), QStringLiteral("Tessaron work[2]"));
        QCOMPARE(f->window()->workNumber, 2);
        QVERIFY(f->window()->isMaximized());
        QCOMPARE(fmTessaron->workCounter, 3);
    }

    // ------------------------------------------------------------ idle time

    void eachWindowShowsItsOwnSettings() {
        TfmHyperCubo* first = f->window();
        // The index is set first because the handler reads the combo box. Each of the commands
        // that follow moves one setting of the first window away from its starting value, so a
        // setting that leaks into another window will show.
        fmTessaron->cbProperties->setCurrentIndex(7);
        fmTessaron->cbPropertiesChange();
        fmTessaron->cbEdgesProperties->setCurrentIndex(12);
        fmTessaron->cbOperation->setCurrentIndex(2);
        fmTessaron->cbEdgesPropertiesChange();
        fmTessaron->sbAbsValueClick();
        fmTessaron->Frequency1Click();
        fmTessaron->Perspective1Click();
        fmTessaron->Hypercubic1Click();
        fmTessaron->Codon1Click();
        // Property 12, operation 2 and absolute values on, since one click has switched them on
        // from their starting state.
        QCOMPARE(first->edgeDisplay, EdgeSpec::build(12, 2, true));
        f->idle();
        fmTessaron->New1Click();
        f->idle();
        TfmHyperCubo* second = f->window();
        QVERIFY(second != first);
        // The new window has its own starting values, so the idle refresh must wipe the first
        // window's choices from the tool bar.
        QCOMPARE(fmTessaron->cbProperties->currentIndex(), 0);
        QCOMPARE(fmTessaron->cbEdgesProperties->currentIndex(), -1);
        QCOMPARE(fmTessaron->cbOperation->currentIndex(), -1);
        QVERIFY(fmTessaron->sbIsometric->isChecked());
        QVERIFY(fmTessaron->sbCubesView->isChecked());
        QVERIFY(!fmTessaron->sbNodeFrec->isChecked());
        QVERIFY(!fmTessaron->sbAbsValue->isChecked());
        QCOMPARE(iconImage(fmTessaron->sbMore->icon()), iconImage(Icons::more(0)));
        // Going back to the first window must bring back its choices: 7, 12 and 2 in the combo
        // boxes, the switches on, and picture 1 for the Codon1 command.
        fmTessaron->mdiArea->setActiveSubWindow(first);
        f->idle();
        QCOMPARE(fmTessaron->cbProperties->currentIndex(), 7);
        QCOMPARE(fmTessaron->cbEdgesProperties->currentIndex(), 12);
        QCOMPARE(fmTessaron->cbOperation->currentIndex(), 2);
        QVERIFY(fmTessaron->sbPerspective->isChecked());
        QVERIFY(fmTessaron->sbHyperView->isChecked());
        QVERIFY(fmTessaron->sbNodeFrec->isChecked());
        QVERIFY(fmTessaron->sbAbsValue->isChecked());
        QVERIFY(fmTessaron->absoluteValues);
        QCOMPARE(fmTessaron->frequencyToggle, 1);
        QCOMPARE(iconImage(fmTessaron->sbMore->icon()), iconImage(Icons::more(1)));
    }

    // Mirrors are the main window's own copies of the settings, such as frequencyToggle and
    // absoluteValues. Commands change them even when no work window is open to receive the
    // setting.
    void withNoWindowOnlyTheMirrorsChange() {
        fmTessaron->Closeall2Click();
        f->idle();
        QVERIFY(!f->window());
        fmTessaron->Frequency1Click();
        fmTessaron->sbAbsValueClick();
        fmTessaron->Modellines1Click();
        f->idle();
        QCOMPARE(fmTessaron->frequencyToggle, 1);
        QVERIFY(fmTessaron->absoluteValues);
        QVERIFY(!fmTessaron->sbNodeFrec->isChecked()); // the idle refresh needs a window
        // No idle call follows these two, so the projection and view buttons must be set by the
        // commands themselves, unlike the frequency button above.
        fmTessaron->Perspective1Click();
        fmTessaron->Mincross1Click();
        QVERIFY(fmTessaron->sbPerspective->isChecked());
        QVERIFY(fmTessaron->sbMincrossView->isChecked());
        // With no work window these commands must do nothing the user could notice. The checks
        // below confirm that no dialog, file request or print request reached the seam.
        for (auto command : {&TfmTessaron::None1Click, &TfmTessaron::Codon1Click, &TfmTessaron::Empty1Click,
                             &TfmTessaron::Empty2Click, &TfmTessaron::ColorsFonts1Click, &TfmTessaron::Cascade1Click,
                             &TfmTessaron::Open1Click, &TfmTessaron::Close1Click, &TfmTessaron::Saveimage1Click,
                             &TfmTessaron::Print1Click, &TfmTessaron::Copy1Click})
            (fmTessaron->*command)();
        // Called outside the loop because it returns a result, so its type differs from that of
        // the other commands. With no window to save it reports false.
        QVERIFY(!fmTessaron->Save1Click());
        QVERIFY(f->seam.dialogsShown.isEmpty());
        QVERIFY(f->seam.openRequests.isEmpty() && f->seam.saveRequests.isEmpty());
        QCOMPARE(f->seam.printRequests, 0);
        // The next window's synchronisation overwrites the mirrors.
        fmTessaron->New1Click();
        f->idle();
        QCOMPARE(fmTessaron->frequencyToggle, 0);
        QVERIFY(!fmTessaron->absoluteValues);
        QVERIFY(fmTessaron->sbIsometric->isChecked());
        QVERIFY(fmTessaron->sbCubesView->isChecked());
    }

    void theToggleCatchesUpAtIdleTime() {
        // The action changes the window at once, but the button on the tool bar keeps its old
        // state until the idle refresh copies the window's setting to it.
        action("Frequency1")->trigger();
        QVERIFY(f->window()->showFrequency);
        QVERIFY(!fmTessaron->sbNodeFrec->isChecked());
        f->idle();
        QVERIFY(fmTessaron->sbNodeFrec->isChecked());
        // The same command by way of the button. It has to start from the state shown after the
        // refresh and turn the window's setting off again.
        QTest::mouseClick(fmTessaron->sbNodeFrec, Qt::LeftButton);
        f->idle();
        QVERIFY(!f->window()->showFrequency);
        QVERIFY(!fmTessaron->sbNodeFrec->isChecked());
    }

    // ------------------------------------------------------------ display commands

    void nodeCommands() {
        TfmHyperCubo* w = f->window();
        fmTessaron->cbProperties->setCurrentIndex(7);
        // Counted after the index is set, so the difference of one covers the handler's drawing
        // alone. A second drawing of the model would fail the check.
        int before = w->modelDrawCount;
        fmTessaron->cbPropertiesChange();
        QCOMPARE(w->nodeProperty, 7);
        QCOMPARE(w->modelDrawCount, before + 1);
        // Emptying clears the window's property and the combo box together, both to -1, without
        // waiting for idle time.
        action("Empty1")->trigger();
        QCOMPARE(w->nodeProperty, -1);
        QCOMPARE(fmTessaron->cbProperties->currentIndex(), -1);
        // The answer must be queued before the click, because the popup menu is answered while the
        // click is still being handled.
        f->seam.popupAnswers = {QStringLiteral("Amino1")};
        QTest::mouseClick(fmTessaron->sbMore, Qt::LeftButton);
        QCOMPARE(f->seam.popups, 1);
        // Amino1 is the third entry, counted from 0, so it stores 2 and the button takes picture 2
        // straight away.
        QCOMPARE(w->moreInfo, 2);
        QCOMPARE(iconImage(fmTessaron->sbMore->icon()), iconImage(Icons::more(2)));
        fmTessaron->None1Click();
        QCOMPARE(w->moreInfo, 0);
        QCOMPARE(iconImage(fmTessaron->sbMore->icon()), iconImage(Icons::more(0)));
    }

    void theMorePictures() {
        for (int k = 0; k < 3; ++k) {
            // A strip is two 16 by 16 pictures side by side, which makes it 32 wide. They must
            // differ, as must the normal and disabled forms of the finished icon.
            const QImage strip = Icons::moreStrip(k);
            QCOMPARE(strip.size(), QSize(32, 16));
            // The pixel at the bottom left must be fully transparent, so that the button's
            // background shows through the picture's surround.
            QCOMPARE(qAlpha(strip.pixel(0, 15)), 0);
            QVERIFY(strip.copy(0, 0, 16, 16) != strip.copy(16, 0, 16, 16));
            QVERIFY(iconImage(Icons::more(k), QIcon::Disabled) != iconImage(Icons::more(k)));
        }
        QVERIFY(Icons::moreStrip(0) != Icons::moreStrip(1));
        QVERIFY(Icons::moreStrip(1) != Icons::moreStrip(2));
    }

    void edgeCommands() {
        TfmHyperCubo* w = f->window();
        fmTessaron->cbEdgesProperties->setCurrentIndex(7);
        fmTessaron->cbEdgesPropertiesChange();
        // A single space stands for edges without a display. Choosing a property is not enough:
        // the window keeps the space until an operation is chosen too.
        QCOMPARE(w->edgeDisplay, QStringLiteral(" ")); // no operation yet
        action("Absolute1")->trigger();
        QVERIFY(w->absoluteValues);
        QCOMPARE(w->edgeDisplay, QStringLiteral(" "));
        fmTessaron->cbOperation->setCurrentIndex(2);
        fmTessaron->cbEdgesPropertiesChange();
        // The text is the property index, the masculine ordinal sign, the operation index, the
        // feminine ordinal sign, then 1 or 0 for absolute values. Property 7 with operation 2 and
        // absolute values on gives 7º2ª1.
        QCOMPARE(w->edgeDisplay, QStringLiteral("7") + QChar(0xBA) + QStringLiteral("2") + QChar(0xAA) +
                                     QStringLiteral("1"));
        // Switching absolute values off rewrites the stored text at once, here to 7º2ª0, with no
        // new choice in the combo boxes.
        QTest::mouseClick(fmTessaron->sbAbsValue, Qt::LeftButton);
        QCOMPARE(w->edgeDisplay, EdgeSpec::build(7, 2, false));
        // Property 12 has two digits, so its end is marked by the separator, not by a fixed width.
        // Operation 0 is a real choice and must not be taken for the empty -1.
        fmTessaron->cbEdgesProperties->setCurrentIndex(12);
        fmTessaron->cbOperation->setCurrentIndex(0);
        fmTessaron->cbEdgesPropertiesChange();
        QCOMPARE(w->edgeDisplay, QStringLiteral("12") + QChar(0xBA) + QStringLiteral("0") + QChar(0xAA) +
                                     QStringLiteral("0"));
        f->idle();
        fmTessaron->lastActiveWindow = nullptr; // force the next synchronisation
        f->idle();
        // The indexes come back from what the window holds, so this checks the way from the stored
        // edge display to the combo boxes as well.
        QCOMPARE(fmTessaron->cbEdgesProperties->currentIndex(), 12);
        QCOMPARE(fmTessaron->cbOperation->currentIndex(), 0);
        QTest::mouseClick(fmTessaron->sbEdgeEmpty, Qt::LeftButton);
        QCOMPARE(w->edgeDisplay, QStringLiteral(" "));
        QCOMPARE(fmTessaron->cbEdgesProperties->currentIndex(), -1);
        QCOMPARE(fmTessaron->cbOperation->currentIndex(), -1);
    }

    void appearanceCommands() {
        TfmHyperCubo* w = f->window();
        // The lines are on at the start, so a single trigger turns them off.
        action("Modellines1")->trigger();
        QVERIFY(!w->showLines);
        // Projection is 0 for isometric and 1 for perspective. View kind is 0 for cubes, 1 for
        // minimal crossing and 2 for the hypercube. Menu actions and tool bar buttons must reach
        // the same values.
        action("Perspective1")->trigger();
        QCOMPARE(w->projection, 1);
        QVERIFY(fmTessaron->sbPerspective->isChecked());
        QVERIFY(!fmTessaron->sbIsometric->isChecked());
        action("Hypercubic1")->trigger();
        QCOMPARE(w->viewKind, 2);
        // Choosing the hypercube view also has to leave this scroll bar at 40.
        QCOMPARE(w->sbTeta->value(), 40);
        action("Mincross1")->trigger();
        QCOMPARE(w->viewKind, 1);
        QVERIFY(fmTessaron->sbMincrossView->isChecked());
        QTest::mouseClick(fmTessaron->sbCubesView, Qt::LeftButton);
        QCOMPARE(w->viewKind, 0);
        QTest::mouseClick(fmTessaron->sbIsometric, Qt::LeftButton);
        QCOMPARE(w->projection, 0);
    }

    void theToolBarHidesAndComesBackWithTheSameTab() {
        fmTessaron->pcPrincipal->setCurrentWidget(fmTessaron->tsCustom);
        // The button sits on the very page it hides, so it cannot bring the tool bar back. The
        // menu action below is the way back.
        QTest::mouseClick(fmTessaron->sbToolbar, Qt::LeftButton);
        QVERIFY(fmTessaron->pcPrincipal->isHidden());
        action("Toolbar1")->trigger();
        QVERIFY(!fmTessaron->pcPrincipal->isHidden());
        QCOMPARE(fmTessaron->pcPrincipal->currentWidget(), fmTessaron->tsCustom);
    }

    void coloursAndFonts() {
        TfmHyperCubo* w = f->window();
        // Closing the dialog without a click keeps the window's own values.
        w->style.ColorRaton = makeRgb(9, 9, 9);
        // With no action queued the dialog opens and closes untouched. The odd colour set above
        // shows whether opening it overwrites the window's style with the dialog's own values.
        fmTessaron->ColorsFonts1Click();
        QCOMPARE(f->seam.dialogsShown.back(), QStringLiteral("fmColoresCubo"));
        QCOMPARE(w->style.ColorRaton, makeRgb(9, 9, 9));
        QCOMPARE(w->style.ColorCubos, rgbFromTColor(16744576));
        // A change in the dialog goes to the window and to windows opened later.
        f->seam.colorAnswers = {QColor(0, 200, 0)};
        // The action runs while the dialog is open and clicks the cube colour panel, which then
        // takes the queued colour. Both must be in place before the command is triggered, since it
        // does not return until the dialog has closed.
        f->seam.dialogActions = {[](QDialog&) { fmColoresCubo->pnColorCubosClick(fmColoresCubo->pnColorCubos); }};
        const int before = w->modelDrawCount;
        action("ColorsFonts1")->trigger();
        QCOMPARE(w->style.ColorCubos, makeRgb(0, 200, 0));
        // One change of style must cost exactly one drawing of the model.
        QCOMPARE(w->modelDrawCount, before + 1);
        fmTessaron->New1Click();
        f->idle();
        QCOMPARE(f->window()->style.ColorCubos, makeRgb(0, 200, 0));
        // This colour was written into the first window alone and never chosen in the dialog. The
        // new window must have it too, so the whole style is carried over, not just the colour
        // that was clicked.
        QCOMPARE(f->window()->style.ColorRaton, makeRgb(9, 9, 9));
    }

    // ------------------------------------------------------------ errors and exit

    void theErrorReport_data() {
        // A full stop is added after a letter or a slash, but not after a full stop or a closing
        // bracket. An empty message stays empty.
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open file /x/a.txt" << "Cannot open file /x/a.txt.";
        QTest::newRow("full stop") << "Done." << "Done.";
        QTest::newRow("bracket") << "Failed (disk)" << "Failed (disk)";
        QTest::newRow("slash") << "Cannot create file /x/" << "Cannot create file /x/.";
        QTest::newRow("empty") << "" << "";
    }
    void theErrorReport() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // Becomes true only if run() catches the exception and returns. One that escaped would
        // leave the test before that line.
        bool after = false;
        ErrorReport::run([&] { throw TessaronError(message); });
        after = true;
        QVERIFY(after);
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages.front().caption, QStringLiteral("Tessaron 2.1"));
        QCOMPARE(f->seam.messages.front().icon, QMessageBox::Critical);
        QCOMPARE(f->seam.messages.front().text, shown);
    }

    void anExitWithNothingToSaveAsksNothing() {
        // Nothing has been modified, so the exit closes the work window and hides the main window
        // without a question.
        fmTessaron->Exit1Click();
        QVERIFY(f->seam.questions.isEmpty());
        QVERIFY(fmTessaron->workWindows().isEmpty());
        QVERIFY(!fmTessaron->isVisible());
    }

    // ------------------------------------------------------------ keys

    // Alt and a menu's letter opens that menu, wherever the focus is in the
    // main window, on either tab of the work window.
    void altAndAMenusLetterOpensTheMenu_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("text");
        // Six menus on each of two tabs of the work window give twelve rows. The tab's name is
        // part of the row name, so a failure says where the focus was.
        for (const bool text : {false, true}) {
            const char* tab = text ? "Alignment Data" : "Model";
            QTest::addRow("F, %s", tab) << int(Qt::Key_F) << "File1" << text;
            QTest::addRow("I, %s", tab) << int(Qt::Key_I) << "Image1" << text;
            QTest::addRow("D, %s", tab) << int(Qt::Key_D) << "Display1" << text;
            QTest::addRow("C, %s", tab) << int(Qt::Key_C) << "Custom1" << text;
            QTest::addRow("W, %s", tab) << int(Qt::Key_W) << "Window1" << text;
            QTest::addRow("T, %s", tab) << int(Qt::Key_T) << "Tessaron1" << text;
        }
    }
    void altAndAMenusLetterOpensTheMenu() {
        QFETCH(int, key);
        QFETCH(QString, menu);
        QFETCH(bool, text);
        TfmHyperCubo* w = f->window();
        // An amino-acid alignment shows every button either tab has.
        AppFixture::loadAlignment(w, QStringLiteral("Begin AMINO\nA KE\nB EE\nEnd\n"));
        if (text)
            w->pcCubo->setCurrentWidget(w->tsAlineacion);
        // Shortcuts and keyboard focus depend on the active window, so the main window is made
        // active before the focus is set.
        QApplication::setActiveWindow(fmTessaron);
        QWidget* focus = text ? static_cast<QWidget*>(w->reAlineacionUsuario) : static_cast<QWidget*>(w->edPosicion);
        focus->setFocus();
        // Remembered because the tool bar's tabs could answer Alt keys too. The comparison at the
        // end fails if a key press turned the page.
        const QWidget* page = fmTessaron->pcPrincipal->currentWidget();
        auto* opened = fmTessaron->menuBar()->findChild<QMenu*>(menu);
        QVERIFY(opened);
        // Pressed twice: a key two controls share would go to the other one the second time.
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(focus, Qt::Key(key), Qt::AltModifier);
            QVERIFY2(opened->isVisible(), qPrintable(menu));
            // Closed again so that the second press has to open it anew. Otherwise its check would
            // pass on the menu left open by the first.
            opened->hide();
        }
        QCOMPARE(fmTessaron->pcPrincipal->currentWidget(), page); // the tool bar stays on its page
    }

    // No two controls the user sees at once in the main window answer the
    // same Alt key: with an amino-acid alignment on either tab, defining too.
    // Nor do two items of one menu, but for the Custom menu's two pairs,
    // whose captions are fixed.
    void noTwoControlsShareAnAltKey_data() {
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("defining");
        QTest::newRow("Model tab") << false << false;
        QTest::newRow("Model tab, defining") << false << true;
        QTest::newRow("Alignment Data tab") << true << false;
    }
    void noTwoControlsShareAnAltKey() {
        QFETCH(bool, text);
        QFETCH(bool, defining);
        TfmHyperCubo* w = f->window();
        // The alignment comes first, as the defining button and the text tab are used on a window
        // that already holds amino-acid data.
        AppFixture::loadAlignment(w, QStringLiteral("Begin AMINO\nA KE\nB EE\nEnd\n"));
        if (defining)
            w->cbAnalizarAmino->click();
        if (text)
            w->pcCubo->setCurrentWidget(w->tsAlineacion);
        // Gives the window time to settle before the visibility of its controls is read.
        AppFixture::idle();
        QMultiMap<QString, QString> keys; // the key, and who answers it
        // Files a caption under its Alt key, so "&File" goes under Alt+F. A caption without a
        // shortcut letter gives an empty sequence and is left out, or all such captions would seem
        // to share a key.
        const auto add = [&](const QString& caption, const QString& who) {
            const QKeySequence k = QKeySequence::mnemonic(caption);
            if (!k.isEmpty())
                keys.insert(k.toString(), who + QStringLiteral(" \"") + caption + u'"');
        };
        for (QAction* a : fmTessaron->menuBar()->actions()) add(a->text(), QStringLiteral("menu"));
        for (QTabBar* bar : fmTessaron->findChildren<QTabBar*>())
            if (bar->isVisible())
                for (int i = 0; i < bar->count(); ++i) add(bar->tabText(i), QStringLiteral("tab"));
        for (QAbstractButton* b : fmTessaron->findChildren<QAbstractButton*>())
            if (b->isVisible())
                add(b->text(), b->objectName());
        // A label passes its shortcut on to its buddy. Without a buddy it answers no key and
        // cannot clash.
        for (QLabel* l : fmTessaron->findChildren<QLabel*>())
            if (l->isVisible() && l->buddy())
                add(l->text(), l->objectName());
        QStringList shared;
        // More than one entry under a key is a clash. All its holders go into the message, so that
        // a failure names the controls concerned.
        for (const QString& k : keys.uniqueKeys())
            if (keys.count(k) > 1)
                shared << k + QStringLiteral(": ") + QStringList(keys.values(k)).join(QStringLiteral(", "));
        QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QStringLiteral("; "))));

        // These texts must match the groups built below character for character: menu name, key,
        // then the captions in sorted order. That is why &Fonts stands before &Format.
        const QStringList fixed{QStringLiteral("Custom1 Alt+F: \"&Fonts\", \"&Format\""),
                                QStringLiteral("Custom1 Alt+P: \"&Properties\", \"&Proyection\"")};
        fmTessaron->New1Click(); // the Window menu lists two windows
        QStringList inMenus, fixedSeen;
        for (QMenu* m : fmTessaron->findChildren<QMenu*>()) {
            // Sent by hand so that menus which fill themselves on opening do so without being
            // shown. This has to come before their actions are read.
            Q_EMIT m->aboutToShow(); // the lists filled as the menu opens
            QMultiMap<QString, QString> items;
            for (QAction* a : m->actions()) {
                const QKeySequence k = QKeySequence::mnemonic(a->text());
                // Separators and hidden items cannot be chosen, and an item without a shortcut
                // letter has no key to share.
                if (!a->isSeparator() && a->isVisible() && !k.isEmpty())
                    items.insert(k.toString(QKeySequence::PortableText), u'"' + a->text() + u'"');
            }
            for (const QString& k : items.uniqueKeys()) {
                if (items.count(k) < 2)
                    continue;
                QStringList who = items.values(k);
                // The map returns the captions of a key in an order that depends on insertion.
                // Sorting makes the text independent of the order of the items in the menu.
                who.sort();
                const QString group = m->objectName() + u' ' + k + QStringLiteral(": ") +
                                      who.join(QStringLiteral(", "));
                (fixed.contains(group) ? fixedSeen : inMenus) << group;
            }
        }
        QVERIFY2(inMenus.isEmpty(), qPrintable(inMenus.join(QStringLiteral("; "))));
        fixedSeen.sort();
        // The known pairs must all turn up, so the test also fails if a caption changes and one of
        // them disappears, in which case the list above has to change as well.
        QCOMPARE(fixedSeen, fixed); // so every menu was looked at
    }

    // Exit ends the program whatever window stays open beside the main
    // window: none is left on the screen to keep the program running.
    void exitEndsTheProgramWhateverWindowIsOpen() {
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QStringLiteral("Begin AMINO\nA KE\nB EE\nEnd\n"));
        action("Format1")->trigger();
        w->sbBitOrderClick();
        w->sbSearchClick();
        w->sbReplaceClick();
        // All four windows must really be open before the exit, or finding none afterwards would
        // prove nothing.
        for (QWidget* shown : {static_cast<QWidget*>(fmFormato), static_cast<QWidget*>(fmOrdenPorBits),
                               static_cast<QWidget*>(w->FindDialog1), static_cast<QWidget*>(w->ReplaceDialog1)})
            QVERIFY2(shown->isVisible(), qPrintable(shown->objectName()));
        action("Exit1")->trigger();
        QStringList left;
        // Looks through the whole application, not just these four windows, so a visible window of
        // another kind is caught by name. The main window must be gone as well.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible())
                left << t->objectName();
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
    }

    void noAnswerStopsTheExit() {
        // The exit takes this button's enabled state as the sign that the properties have unsaved
        // changes.
        fmPropiedades->sbCancelar->setEnabled(true);
        for (int i = 0; i < 2; ++i) fmTessaron->New1Click();
        // The fixture's window and the two new ones are all marked as changed, so the exit has
        // three alignments to ask about after the properties.
        for (TfmHyperCubo* w : fmTessaron->workWindows()) w->setTextModified(true);
        // One answer for each question: one for the properties and three for the windows. An
        // answer of 3 neither saves nor stops the exit.
        f->seam.questionAnswers = {3, 3, 3, 3};
        fmTessaron->Exit1Click();
        QCOMPARE(f->seam.questions.size(), 4);
        QCOMPARE(f->seam.questions[0].message, QStringLiteral("Save the properties data?"));
        QCOMPARE(f->seam.questions[0].title, QStringLiteral("Atention!"));
        QVERIFY(f->seam.questions[0].yes && f->seam.questions[0].no && !f->seam.questions[0].cancel);
        QStringList asked;
        for (int i = 1; i < 4; ++i) asked << f->seam.questions[i].message;
        // Sorted because the test does not fix the order in which the windows are asked about. The
        // properties question, however, must come first.
        asked.sort();
        QCOMPARE(asked, QStringList({"Save the alingment data from: Work[0]?", "Save the alingment data from: Work[1]?",
                                     "Save the alingment data from: Work[2]?"}));
        QVERIFY(fmTessaron->workWindows().isEmpty());
        // Still enabled, which shows that the properties were not saved on the way out.
        QVERIFY(fmPropiedades->sbCancelar->isEnabled());
    }

    void theCloseBoxOfThePropertiesQuestionSaves() {
        fmPropiedades->sbCancelar->setEnabled(true);
        // Here 0 is the answer of a question closed without a button. It counts as a yes for the
        // properties, and the button that is disabled afterwards shows that they were saved. The
        // work window is unchanged, so it adds no question.
        f->seam.questionAnswers = {0};
        fmTessaron->close();
        QCOMPARE(f->seam.questions.size(), 1);
        QVERIFY(!fmPropiedades->sbCancelar->isEnabled());
    }
};

// Supplies the main function, with the QApplication that widgets need, and runs the slots. The
// class is declared in a source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
