// The windows at the sizes people use them: every control of a work window's
// panel within reach, the line selector, the Window menu, cascading.

#include "AppFixture.h"

#include "alignment/AlignmentFile.h"

#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/TfmTessaron.h"
#include "app/widgets/FlowLayout.h"
#include "app/widgets/LineSelector.h"
#include "app/work-window/DataErrorMessages.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <memory>

namespace {

// A missing fixture ends the whole test program through qFatal, not just the running test, so no
// caller has to check for an empty text. TESSARON_FIXTURES must be a string literal macro, since
// it is joined to "/" at compile time.
QString fixture(const char* name) {
    QFile file(QStringLiteral(TESSARON_FIXTURES "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return QString::fromUtf8(file.readAll());
}

// The part of the widget that can be seen: its rectangle clipped by every
// parent up to `area` (the work area unless told), in its own coordinates.
QRect seenPart(const QWidget* w, const QWidget* area = nullptr) {
    // The viewport is the default because the work windows are its children; the area's own scroll
    // bars lie outside it and so do not count as room.
    if (!area)
        area = fmTessaron->mdiArea->viewport();
    QRect r = w->rect(); // in the coordinates of x as it goes up
    // Each step moves the rectangle into the parent's coordinates and cuts it there. A widget 100
    // wide at x 250 in a parent 300 wide leaves this step 50 wide, and later parents can only take
    // more away.
    for (const QWidget* x = w; x != area; x = x->parentWidget()) {
        // Getting to a top-level window before `area` means the area is no ancestor of the widget.
        // The empty rectangle then makes wholeInView fail, and the mapTo below, which needs an
        // ancestor, is not reached.
        if (x->isWindow() || !x->parentWidget())
            return QRect();
        r = r.translated(x->pos()) & x->parentWidget()->rect();
    }
    // Back in the widget's own coordinates the result equals w->rect() when nothing was cut, which
    // is the comparison wholeInView makes.
    return r.translated(-w->mapTo(area, QPoint(0, 0)));
}

// isVisibleTo also turns down a widget on a tab page that is not current. Its rectangle alone
// could still look whole, so both tests are needed.
bool wholeInView(const QWidget* w, const QWidget* area = nullptr) {
    return w->isVisibleTo(fmTessaron) && seenPart(w, area) == w->rect();
}

// Checks that every visible control under `panel` is whole in view and not
// squeezed below what its caption needs; returns how many there were.
int checkControls(TfmHyperCubo* w, QWidget* panel, const QString& where) {
    int controls = 0;
    // The search is recursive, so controls inside nested frames and groups are checked too.
    for (QWidget* c : panel->findChildren<QWidget*>()) {
        // Buttons and labels must show their whole caption, so they are held to sizeHint. Combo
        // boxes and line edits can hold text longer than themselves, so minimumSizeHint is enough
        // for them.
        const bool captioned = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLabel*>(c);
        if (!captioned && !qobject_cast<QComboBox*>(c) && !qobject_cast<QLineEdit*>(c))
            continue;
        // Visibility is asked relative to the work window: controls that are hidden or on another
        // tab page are neither checked nor counted, so the returned number depends on the current
        // page.
        if (!c->isVisibleTo(w))
            continue;
        ++controls;
        const QString name = where + (c->objectName().isEmpty() ? c->metaObject()->className()
                                                                  : c->objectName());
        // QVERIFY2 returns from the function it stands in without a value, which a function
        // returning int cannot do; hence the lambda. A failure leaves just the lambda and the loop
        // goes on, so callers must ask currentTestFailed() themselves.
        [&] { QVERIFY2(wholeInView(c), qPrintable(name + QStringLiteral(" is cut off"))); }();
        // (A control of fixed size is as its maker wants it.)
        const QSize needs = (captioned ? c->sizeHint() : c->minimumSizeHint())
                                .boundedTo(c->maximumSize());
        [&] {
            QVERIFY2(c->width() >= needs.width() && c->height() >= needs.height(),
                     qPrintable(name + QStringLiteral(" is squeezed")));
        }();
    }
    return controls;
}

enum class Tiling { None, SideBySide, OneAboveAnother };

// Gives the main window its restored size, opens more work windows and tiles them.
void arrange(QSize mainSize, int windows, Tiling tiling = Tiling::None) {
    // The window is restored first because the size is meant for its normal state, not for a
    // maximised one.
    fmTessaron->showNormal();
    fmTessaron->resize(mainSize);
    // Counting starts at 1 because the fixture has already opened a window: for 3 windows
    // New1Click runs twice.
    for (int i = 1; i < windows; ++i) fmTessaron->New1Click();
    AppFixture::idle();
    // The new windows are laid out by the idle() above before they are tiled, and the one below
    // lets the tiled sizes settle before a test measures them.
    if (tiling == Tiling::SideBySide)
        fmTessaron->Vertical1Click();
    else if (tiling == Tiling::OneAboveAnother)
        fmTessaron->Horizontal1Click();
    AppFixture::idle();
}

// Looks up the active window at each call, so it stays right after a key or a menu has moved the
// activation, where a kept pointer would not.
TfmHyperCubo* f_active() { return fmTessaron->activeWorkWindow(); }

} // namespace

// Lets QTest carry Tiling in a data column. The macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Tiling)

class TestWindowUse : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;

private Q_SLOTS:
    // QTest calls init and cleanup around each data row as well as each test, also after a
    // failure, so every row starts with a fresh main window and no tiling, tab or question is left
    // over.
    void init() { f = std::make_unique<AppFixture>(); }
    void cleanup() { f.reset(); }

    // ------------------------------------------------------------ the panel

    void everyControlStaysWithinReach_data() {
        QTest::addColumn<QSize>("mainSize");
        // The total number of work windows, the fixture's own one included.
        QTest::addColumn<int>("windows");
        QTest::addColumn<Tiling>("tiling");
        QTest::newRow("restored 903 x 633, maximised work window")
            << QSize(903, 633) << 1 << Tiling::None;
        QTest::newRow("two side by side on 1920") << QSize(1920, 1050) << 2 << Tiling::SideBySide;
        // Side by side on 1920 leaves each window about 640 pixels wide; one above another leaves
        // each at most 350 of the 1050 pixels in height. These rows press the panel from both
        // directions.
        QTest::newRow("three side by side on 1920") << QSize(1920, 1050) << 3 << Tiling::SideBySide;
        QTest::newRow("three one above another on 1920")
            << QSize(1920, 1050) << 3 << Tiling::OneAboveAnother;
        QTest::newRow("maximised on 1600") << QSize(1600, 1000) << 1 << Tiling::None;
    }
    void everyControlStaysWithinReach() {
        QFETCH(QSize, mainSize);
        QFETCH(int, windows);
        QFETCH(Tiling, tiling);
        arrange(mainSize, windows, tiling);
        const QList<TfmHyperCubo*> all = fmTessaron->workWindows();
        // Makes sure arrange() gave the number of windows the row asks for, so that the loop below
        // is not passed with fewer.
        QCOMPARE(all.size(), windows);
        for (TfmHyperCubo* w : all) {
            AppFixture::loadAlignment(w, fixture("long-names.txt"));
            AppFixture::idle();
            const QString where = w->windowTitle() + QLatin1Char(' ');
            // Every control whole in view and not squeezed below what its
            // caption needs ("xed to lin"); the text tab's buttons too.
            const int controls = checkControls(w, w->pnAnalisis, where);
            // A floor on the count: if the search found hardly any controls, the checks inside it
            // would pass without having looked at anything.
            QVERIFY(controls >= 20);
            // The failures inside checkControls do not leave this function, so without this
            // question the test would go on measuring a window already known to be wrong.
            if (QTest::currentTestFailed())
                return;
            // The model and its bars in view, the bars on the picture's edges.
            const auto rectOf = [w](const QWidget* c) {
                // The picture and the bars may have different parents, so their rectangles are
                // brought into the work window's coordinates before they are compared.
                return QRect(c->mapTo(w, QPoint(0, 0)), c->size());
            };
            // The list's type is spelled out because its pointers are of different classes, from
            // which no common type would be deduced.
            for (const QWidget* c : std::initializer_list<const QWidget*>{
                     w->modelImage, w->sbObservador, w->sbFi, w->sbMoverArrAba, w->sbTeta,
                     w->sbMoverIzqDer})
                QVERIFY2(wholeInView(c), qPrintable(where + c->objectName()));
            const QRect image = rectOf(w->modelImage);
            QVERIFY(image.width() > 100 && image.height() > 100);
            // QRect::right() is left + width - 1, so neighbours that touch differ by one: a bar at
            // 0 that is 16 wide has right() 15, and the picture starts at 16. From left to right
            // come sbObservador, the picture, sbFi and sbMoverArrAba; sbTeta and sbMoverIzqDer lie
            // below it.
            QCOMPARE(rectOf(w->sbObservador).right() + 1, image.left());
            QCOMPARE(rectOf(w->sbFi).left(), image.right() + 1);
            QCOMPARE(rectOf(w->sbMoverArrAba).left(), rectOf(w->sbFi).right() + 1);
            QCOMPARE(rectOf(w->sbTeta).top(), image.bottom() + 1);
            QCOMPARE(rectOf(w->sbMoverIzqDer).top(), rectOf(w->sbTeta).bottom() + 1);
            // The lower bars may reach beyond the picture on either side but may not be shorter
            // than it.
            for (const QScrollBar* b : {w->sbTeta, w->sbMoverIzqDer})
                QVERIFY(rectOf(b).left() <= image.left() && rectOf(b).right() >= image.right());
            for (const QScrollBar* b : {w->sbObservador, w->sbFi, w->sbMoverArrAba})
                QCOMPARE(rectOf(b).top(), image.top());
            // The text tab has to be current first, as controls on a page in the background are
            // not visible to the window and would be skipped by checkControls.
            w->pcCubo->setCurrentWidget(w->tsAlineacion);
            // These three buttons are shown by hand so that the row is measured at its fullest;
            // they are part of the 15 counted below.
            for (QToolButton* b : {w->sbBitOrder, w->sbCopyBitOrder, w->sbCopySequences}) b->show();
            AppFixture::idle();
            // An exact count: a control added to or taken from pnBotones, or one that stays
            // hidden, changes this number.
            QCOMPARE(checkControls(w, w->pnBotones, where), 15);
            QVERIFY(wholeInView(w->reAlineacionUsuario->viewport()));
        }
    }

    void aWideWindowKeepsThePanelOnOneRow() {
        arrange(QSize(1600, 1000), 1);
        TfmHyperCubo* w = f->window();
        // The cast gives null when the panel has some other layout; the check below stops the test
        // before rowCount() is called on it.
        auto* flow = dynamic_cast<FlowLayout*>(w->pnAnalisis->layout());
        QVERIFY(flow);
        QCOMPARE(flow->rowCount(), 1);
        // Narrower, the panel grows a row and the picture gives up the room.
        const int imageHeight = w->modelImage->height();
        // From 1600 to 903 pixels wide the panel goes from one row to two. The height shrinks as
        // well, so the row count, not the picture's height, is what shows the wrapping.
        fmTessaron->resize(903, 633);
        AppFixture::idle();
        QCOMPARE(flow->rowCount(), 2);
        QVERIFY(w->modelImage->height() < imageHeight);
    }

    // Every page of the main window's tool bar at the restored size: each
    // control whole in the window, buttons and group titles not cut.
    void theToolBarPagesFitTheRestoredWindow() {
        arrange(QSize(903, 633), 1);
        QTabWidget* pages = fmTessaron->pcPrincipal;
        // Faults are gathered and reported together at the end, so one run names each control that
        // does not fit on all pages, where a check inside the loop would stop at the first.
        QStringList faults;
        for (int i = 0; i < pages->count(); ++i) {
            // The page must be current and laid out before it is measured; a page in the
            // background is hidden and its controls would all be skipped.
            pages->setCurrentIndex(i);
            AppFixture::idle();
            // The ampersand in a tab's text marks its shortcut key and would only clutter the
            // report.
            const QString where = pages->tabText(i).remove(QLatin1Char('&')) + QLatin1Char(' ');
            int controls = 0;
            for (QWidget* c : pages->widget(i)->findChildren<QWidget*>()) {
                auto* group = qobject_cast<QGroupBox*>(c);
                auto* button = qobject_cast<QAbstractButton*>(c);
                if ((!group && !button && !qobject_cast<QComboBox*>(c)) || !c->isVisibleTo(fmTessaron))
                    continue;
                ++controls;
                const QString name = where + c->objectName();
                // The tool bar is not inside the work area, so the main window is given as the
                // area. With the default one seenPart would climb to the top-level window and
                // return an empty rectangle.
                if (!wholeInView(c, fmTessaron))
                    faults << name + QStringLiteral(" is cut off");
                // A group's least size holds its title; a button's wanted one its caption.
                else if (group && c->width() < c->minimumSizeHint().width())
                    faults << name + QStringLiteral("'s title is cut (%1 of %2 px)")
                                         .arg(c->width())
                                         .arg(c->minimumSizeHint().width());
                else if (button && c->width() < c->sizeHint().width())
                    faults << name + QStringLiteral(" is squeezed (%1 of %2 px)")
                                         .arg(c->width())
                                         .arg(c->sizeHint().width());
            }
            // A page on which nothing was found counts as a fault, or it would pass unmeasured.
            if (controls == 0)
                faults << where + QStringLiteral("has no controls");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    // ------------------------------------------------------------ the line selector

    void theLineSelectorShowsWholeNames() {
        TfmHyperCubo* w = f->window();
        LineSelector* box = w->cbNombresAlineacion;
        QCOMPARE(box->toolTip(), QStringLiteral("Line name's alignment"));
        AppFixture::loadAlignment(w, fixture("long-names.txt"));
        AppFixture::idle();
        QCOMPARE(box->count(), 27);
        // The cap is read once the names are loaded; the box may grow with its names up to this
        // width and no further.
        const int cap = box->widthCap();
        QVERIFY(box->width() <= cap);
        for (int i = 0; i < box->count(); ++i) {
            const QString name = box->itemText(i);
            box->setCurrentIndex(i);
            // The handler is called directly, so the tool tip check does not depend on whether an
            // index set by code reaches it.
            w->cbNombresAlineacionChange();
            QCOMPARE(box->toolTip(), name);
            QStyleOptionComboBox option;
            option.initFrom(box);
            // The names are held against the edit field, the part of the box left for text beside
            // the arrow and frame. Names of three quarters of the cap or wider are let off: with a
            // cap of 400, a name of 299 must show whole and one of 300 need not.
            const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxEditField, box);
            // Every name that fits under the cap is shown whole.
            if (box->fontMetrics().horizontalAdvance(name) < cap * 3 / 4)
                QVERIFY2(field.width() >= box->fontMetrics().horizontalAdvance(name),
                         qPrintable(name));
        }
        // A text without an alignment empties it again: the hint comes back.
        AppFixture::loadAlignment(w, QStringLiteral("x"));
        AppFixture::idle();
        QCOMPARE(box->toolTip(), QStringLiteral("Line name's alignment"));
        // With no names left to measure, the box must fall back to its minimum width and not keep
        // that of the last text.
        QCOMPARE(box->width(), box->minimumWidth());
    }

    void theQuickMeasureOfNamesIsNeverNarrowerThanTheirText() {
        // Against the shaped width of each name, on generated names.
        const QFont font = f->window()->cbNombresAlineacion->font();
        const QFontMetrics metrics(font);
        const QString letters = QStringLiteral(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789|._-:/()[]WWiil");
        // A mix on purpose: é, ü and ß exist in Windows-1252, while Ω, ж and the Chinese character
        // do not, so the slices further down get names in both encodings.
        const QString rare = QString::fromUtf8("éüßΩж\u4e2d");
        QRandomGenerator generator(2718); // a fixed start value: the same names every run
        QStringList names;
        int widest = 0;
        for (int i = 0; i < 3000; ++i) {
            QString name;
            // bounded(60) gives 0 to 59, so names have 1 to 60 letters and none is empty.
            const int length = 1 + generator.bounded(60);
            // About one letter in fifty is a rare one, so many names stay plain and others mix
            // scripts.
            for (int k = 0; k < length; ++k)
                name += generator.bounded(50) == 0
                            ? rare[generator.bounded(int(rare.size()))]
                            : letters[generator.bounded(int(letters.size()))];
            const int shaped = metrics.horizontalAdvance(name);
            // INT_MAX as the limit keeps the measure from stopping early. The result may not be
            // below the shaped width, or a name would be cut off, and may exceed it by 2 pixels
            // plus one for each four letters: 12 pixels for a name of 40.
            const int quick = LineSelector::widestName(font, {name}, INT_MAX);
            QVERIFY2(
                quick >= shaped && quick <= shaped + 2 + length / 4,
                qPrintable(QStringLiteral("%1: %2 against %3").arg(name).arg(quick).arg(shaped)));
            names.append(name);
            // The widest of the quick measures, not of the shaped widths, because the measure of
            // the whole list has to agree with that of its single names.
            widest = std::max(widest, quick);
        }
        QCOMPARE(LineSelector::widestName(font, names, INT_MAX), widest);
        // The same names as slices of a text's bytes, in Windows-1252 where
        // the code page holds them and in UTF-8 otherwise, measure alike.
        auto held = std::make_shared<std::vector<QByteArray>>();
        // With the room taken at once, the vector does not move its arrays while slices are being
        // taken from them.
        held->reserve(size_t(names.size()));
        LineNames::Builder slices;
        for (const QString& name : names) {
            // A fresh variable for each name: encode() gets its address to report the encoding it
            // used, and that is the one handed on with the slice.
            TextEncoding fits = TextEncoding::Windows1252;
            held->push_back(AlignmentFile::encode(name, TextEncoding::Windows1252, &fits));
            slices.addSlice(held->back(), fits);
        }
        // The builder is given a share in the bytes before build(), so they need not depend on
        // this function's own pointer.
        slices.keep(held);
        const LineNames asSlices = slices.build();
        QCOMPARE(asSlices, names);
        QCOMPARE(LineSelector::widestName(font, asSlices, INT_MAX), widest);
        // It stops at the first name that is wide enough.
        QVERIFY(LineSelector::widestName(font, names, 50) >= 50);
        // An empty list measures 0, even with a limit that is not reached.
        QCOMPARE(LineSelector::widestName(font, QStringList(), 50), 0);
    }

    // ------------------------------------------------------------ the Window menu

    void theWindowMenuListsTheWorkWindows() {
        fmTessaron->New1Click();
        fmTessaron->New1Click();
        AppFixture::idle();
        // Work[2] is active; the menu shows all three, that one checked.
        const auto listed = [] {
            // The signal is sent by hand in place of opening the menu, so that the entries are
            // read as they would be at that moment. Each call therefore reflects the windows as
            // they are then.
            Q_EMIT fmTessaron->Window1->aboutToShow();
            QStringList out;
            // The entries of the work windows are the checkable ones; the menu's other commands
            // are left out of the list.
            for (QAction* a : fmTessaron->Window1->actions())
                if (a->isCheckable())
                    out << (a->isChecked() ? QStringLiteral("* ") : QStringLiteral("  ")) +
                               a->text();
            return out;
        };
        // The shortcut digit counts from 1 and the window's number from 0, so work[2] stands under
        // &3.
        QCOMPARE(listed(), QStringList({"  &1 Tessaron work[0]", "  &2 Tessaron work[1]",
                                        "* &3 Tessaron work[2]"}));
        // Choosing one activates it, a minimised one too.
        f->window()->showMinimized();
        // Another window is made active first, so that choosing the minimised one has to change
        // the activation as well as restore it.
        fmTessaron->mdiArea->setActiveSubWindow(fmTessaron->workWindows()[0]);
        AppFixture::idle();
        for (QAction* a : fmTessaron->Window1->actions())
            if (a->text() == QStringLiteral("&3 Tessaron work[2]"))
                a->trigger();
        AppFixture::idle();
        QCOMPARE(f->window()->windowTitle(), QStringLiteral("Tessaron work[2]"));
        QVERIFY(!f->window()->isMinimized());
        QCOMPARE(listed().last(), QStringLiteral("* &3 Tessaron work[2]"));
        // A file's name stands beside its window's caption; the list follows Close.
        f->window()->fileName = QStringLiteral("/data/gene & protein.txt");
        // This closes work[2], the active window, together with the name just given to it. The
        // same name is then given to work[1], so the list must follow the windows and not keep the
        // old entry.
        fmTessaron->Close1Click();
        fmTessaron->mdiArea->setActiveSubWindow(fmTessaron->workWindows()[1]);
        f->window()->fileName = QStringLiteral("/data/gene & protein.txt");
        // The folder is left off, and the ampersand is doubled because a menu would take a single
        // one as a shortcut mark and not show it.
        QCOMPARE(listed(), QStringList({"  &1 Tessaron work[0]",
                                        "* &2 Tessaron work[1]  gene && protein.txt"}));
        fmTessaron->Closeall2Click();
        QCOMPARE(listed(), QStringList());
        QVERIFY(!fmTessaron->Next1->isEnabled());
    }

    void ctrlTabGoesRoundTheWorkWindows_data() {
        // Object names, looked up with findChild; the key is sent to the widget found, so each row
        // starts from a control that might use Tab for itself.
        QTest::addColumn<QString>("focus");
        QTest::newRow("the model tab") << "pcCubo";
        QTest::newRow("the text editor") << "reAlineacionUsuario";
        QTest::newRow("the position field") << "edPosicion";
        QTest::newRow("the line selector") << "cbNombresAlineacion";
        QTest::newRow("the tool bar's arrangement list") << "cbArreglos";
    }
    void ctrlTabGoesRoundTheWorkWindows() {
        QFETCH(QString, focus);
        fmTessaron->New1Click();
        fmTessaron->New1Click();
        // Widgets can take the keyboard focus only in an active window.
        QApplication::setActiveWindow(fmTessaron);
        AppFixture::idle();
        const auto activeNumber = [] { return f_active()->workNumber; };
        // The active window is looked up at each press, since the press before may have changed
        // it. The text tab is brought forward first because a widget on a hidden page cannot take
        // the focus.
        const auto press = [&focus](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            TfmHyperCubo* w = f_active();
            if (focus == QLatin1String("reAlineacionUsuario"))
                w->pcCubo->setCurrentWidget(w->tsAlineacion);
            QWidget* target = w->findChild<QWidget*>(focus);
            if (!target) // on the main window's tool bar
                target = fmTessaron->pcPrincipal->findChild<QWidget*>(focus);
            // Inside a lambda a failed check leaves just the lambda; the failure is recorded, and
            // the null target is not used.
            QVERIFY(target);
            target->setFocus();
            QTest::keyClick(target, key, modifiers);
            AppFixture::idle();
        };
        QCOMPARE(activeNumber(), 2);
        // Three windows, 0 to 2, with the last one active: forwards goes 2, 0, 1 and backwards 1,
        // 0, 2, so both directions are seen to wrap round the end.
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(activeNumber(), 0);
        press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(activeNumber(), 1);
        // Backwards: X11 sends Shift+Tab as Backtab.
        press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(activeNumber(), 0);
        // The same step back with the key sent as Tab plus Shift; both forms must work.
        press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(activeNumber(), 2);
        // The window shown is maximised as the others were, and the key went
        // to no tab page.
        QVERIFY(f_active()->isMaximized());
        for (TfmHyperCubo* w : fmTessaron->workWindows()) {
            // In the editor's row press() itself has turned to the text tab, so there the page
            // says nothing about the key.
            if (focus != QLatin1String("reAlineacionUsuario"))
                QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        }
        QCOMPARE(fmTessaron->pcPrincipal->currentWidget(), fmTessaron->tsDisplay);
    }

    // ------------------------------------------------------------ cascade

    void cascadedWindowsHaveAUsefulSize_data() {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<int>("windows");
        QTest::newRow("three on 1920") << QSize(1920, 1050) << 3;
        // Thirty windows cannot each step down and right without end; the row checks that they
        // still stay inside the area at their full size.
        QTest::newRow("thirty on 1920") << QSize(1920, 1050) << 30;
        QTest::newRow("three at 903 x 633") << QSize(903, 633) << 3;
        QTest::newRow("one at 903 x 633") << QSize(903, 633) << 1;
    }
    void cascadedWindowsHaveAUsefulSize() {
        QFETCH(QSize, mainSize);
        QFETCH(int, windows);
        arrange(mainSize, windows);
        // Remembered before cascading, to be compared at the end: arranging the windows must not
        // change which one is active.
        TfmHyperCubo* active = f->window();
        fmTessaron->Cascade1Click();
        AppFixture::idle();
        const QRect area = fmTessaron->mdiArea->viewport()->rect();
        // Tells the two main window sizes apart by the work area's height: at 633 pixels it cannot
        // exceed 800.
        const bool large = area.height() > 800;
        // Starting at -1 lets the first window stand at 0, 0 and still count as lower and further
        // right.
        QPoint previous(-1, -1);
        for (TfmHyperCubo* w : fmTessaron->workWindows()) {
            QVERIFY(!w->isMaximized());
            QVERIFY(area.contains(w->geometry()));
            if (large) { // two thirds of the area
                // One pixel is allowed for rounding. The multiplication comes first, as 2 / 3 in
                // whole numbers would be 0: an area 901 high gives 600, and 599 to 601 pass.
                QVERIFY(std::abs(w->height() - area.height() * 2 / 3) <= 1);
                QVERIFY(std::abs(w->width() - area.width() * 2 / 3) <= 1);
            } else { // more where two thirds leave the picture a strip
                QVERIFY(w->width() >= area.width() * 2 / 3 && w->height() > area.height() * 2 / 3);
                QVERIFY2(w->modelImage->height() >= 200,
                         qPrintable(QString::number(w->modelImage->height())));
            }
            if (windows <= 3) // each one lower and further right
                QVERIFY(w->x() > previous.x() && w->y() > previous.y());
            previous = w->pos();
        }
        // The active window stays active, on top.
        QCOMPARE(f->window(), active);
        // Stacking order runs from the bottom up, so the last window is the one on top.
        QCOMPARE(fmTessaron->mdiArea->subWindowList(QMdiArea::StackingOrder).last(), active);
    }

    // ------------------------------------------------------------ data errors

    void theQuestionShowsItsWholeMessage_data() {
        QTest::addColumn<QString>("message");
        // Whether the text has to break into lines, and whether the dialog stays at 345 x 94. The
        // second row needs neither: it widens the dialog but keeps to one line.
        QTest::addColumn<bool>("wraps");
        QTest::addColumn<bool>("keepsItsSize");
        QTest::newRow("a short question")
            << "Save the alingment data from: Work[3]?" << false << true;
        QTest::newRow("a data error, wider")
            << "The simbol: x  at position:9  in Seq1 was ignored. It represents lose of data."
            << false << false;
        QTest::newRow("a long line name without a blank")
            << "The simbol: N  at position:1200  in "
               "gi|156877|gb|M17836.1|HUMSERALB_Human_serum_albumin_precursor_mRNA_complete_cds"
               "_and_more_of_its_very_long_description_here was ignored. It represents lose of "
               "data."
            << true << false;
    }
    void theQuestionShowsItsWholeMessage() {
        QFETCH(QString, message);
        QFETCH(bool, wraps);
        QFETCH(bool, keepsItsSize);
        // Each message is set twice, first without the check box and then with it, as the box adds
        // a row between the text and the buttons.
        for (bool box : {false, true}) {
            fmPregunta->SetQuestion(QStringLiteral("Data error!"), message, false, true, true);
            if (box)
                fmPregunta->SetCheckBox(DataErrorMessages::checkBoxCaption());
            QCOMPARE(fmPregunta->message(), message);
            const QRect dialog = fmPregunta->rect();
            QVERIFY(dialog.width() >= 345 && dialog.width() <= TfmPregunta::MaximumWidth);
            const QFontMetrics metrics(fmPregunta->lbLetreroT->font());
            for (const QLabel* label : {fmPregunta->lbLetreroS, fmPregunta->lbLetreroT}) {
                QVERIFY(dialog.contains(label->geometry()));
                // A label at exactly its wanted size has no text cut off and no room left over.
                QCOMPARE(label->size(), label->sizeHint());
                QString shown = label->text();
                // Every letter is shown; lines break at blanks or inside a word.
                QCOMPARE(shown.remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
                         QString(message).remove(QLatin1Char(' ')));
                for (const QString& line : label->text().split(QLatin1Char('\n')))
                    QVERIFY(metrics.horizontalAdvance(line) <= label->width());
            }
            QCOMPARE(fmPregunta->lbLetreroT->text().contains(QLatin1Char('\n')), wraps);
            // The bottom of the lowest thing placed so far: first the text, then the check box
            // when there is one. The buttons must start beneath it in both cases.
            int below = fmPregunta->lbLetreroT->geometry().bottom();
            if (box) {
                QVERIFY(fmPregunta->cbNoMostrar->isVisibleTo(fmPregunta));
                QVERIFY(dialog.contains(fmPregunta->cbNoMostrar->geometry()));
                QVERIFY(fmPregunta->cbNoMostrar->width() >=
                        fmPregunta->cbNoMostrar->sizeHint().width());
                QVERIFY(fmPregunta->cbNoMostrar->y() > below);
                below = fmPregunta->cbNoMostrar->geometry().bottom();
            } else {
                QVERIFY(!fmPregunta->cbNoMostrar->isVisibleTo(fmPregunta));
            }
            for (const QPushButton* b :
                 {fmPregunta->sbCancelar, fmPregunta->sbSi, fmPregunta->sbNo}) {
                QVERIFY(dialog.contains(b->geometry()));
                QVERIFY(b->y() > below);
            }
            // The buttons keep their places in their row.
            QCOMPARE(fmPregunta->sbSi->x() - fmPregunta->sbCancelar->x(), 120);
            QCOMPARE(fmPregunta->sbNo->x() - fmPregunta->sbSi->x(), 120);
            // The size is compared in both directions: the short question must keep 345 x 94, and
            // the longer messages must not. With the box the dialog needs more room, so nothing is
            // asked there.
            if (!box) // as it always was, when the message fits
                QCOMPARE(fmPregunta->size() == QSize(345, 94), keepsItsSize);
        }
    }

    // A line name of thousands of letters: the dialog shows the message's
    // beginning and end, and its box and button stay on a small screen.
    void aVeryLongMessageKeepsTheButtonsOnTheScreen() {
        const QString name = QString(20000, QLatin1Char('x'));
        const QString message = QStringLiteral("The simbol: V  at position:1  in ") + name +
                                QStringLiteral(" was ignored. It represents lose of data.");
        fmPregunta->SetQuestion(QStringLiteral("Data error!"), message, false, true, false);
        fmPregunta->SetCheckBox(DataErrorMessages::checkBoxCaption());
        // The dialog keeps the whole message although its labels show a shortened one.
        QCOMPARE(fmPregunta->message(), message);
        const QStringList lines = fmPregunta->lbLetreroT->text().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), TfmPregunta::MaximumLines);
        // Its beginning and its end, letter for letter, around the one "…".
        const qsizetype cut = lines.indexOf(QStringLiteral("\u2026"));
        // The name is all x, so the ellipsis can come just from the shortening. An index above 0
        // means at least one line of the beginning stands before it.
        QVERIFY(cut > 0 && lines.count(QStringLiteral("\u2026")) == 1);
        const auto letters = [](QStringList part) {
            return part.join(QString()).remove(QLatin1Char(' '));
        };
        const QString plain = QString(message).remove(QLatin1Char(' '));
        QVERIFY(plain.startsWith(letters(lines.mid(0, cut))));
        QVERIFY(plain.endsWith(letters(lines.mid(cut + 1))));
        // Any text ends with an empty one, so the check above would pass with nothing after the
        // ellipsis; this one proves that the end is really there.
        QVERIFY(letters(lines.mid(cut + 1)).endsWith(QStringLiteral("loseofdata.")));
        QCOMPARE(fmPregunta->lbLetreroS->text(), fmPregunta->lbLetreroT->text());
        QVERIFY2(fmPregunta->height() <= 480, qPrintable(QString::number(fmPregunta->height())));
        const QRect dialog = fmPregunta->rect();
        QVERIFY(dialog.contains(fmPregunta->lbLetreroT->geometry()));
        QVERIFY(fmPregunta->cbNoMostrar->y() > fmPregunta->lbLetreroT->geometry().bottom());
        QVERIFY(dialog.contains(fmPregunta->cbNoMostrar->geometry()));
        QVERIFY(fmPregunta->sbSi->y() > fmPregunta->cbNoMostrar->geometry().bottom());
        QVERIFY(dialog.contains(fmPregunta->sbSi->geometry()));
    }

    void aTickedBoxCountsTheRestOfTheParse_data() {
        QTest::addColumn<int>("tickAt"); // 0: never
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("summary");
        // 91 letters, 13 in each of 7 lines.
        QTest::newRow("never") << 0 << 91 << "";
        QTest::newRow("at the first") << 1 << 1 << "90 more letters were ignored in 7 lines";
        // The tick falls on the last letter of the first line, so 91 - 13 = 78 letters in 6 lines
        // remain. One message later, in the row below, 77 remain: 12 in the second line and 65 in
        // five more, still 6 lines.
        QTest::newRow("at the last of a line")
            << 13 << 13 << "78 more letters were ignored in 6 lines";
        QTest::newRow("at the first of a line")
            << 14 << 14 << "77 more letters were ignored in 6 lines";
        // Nothing is left to count after the last letter, so no summary is expected.
        QTest::newRow("at the last") << 91 << 91 << "";
    }
    void aTickedBoxCountsTheRestOfTheParse() {
        QFETCH(int, tickAt);
        QFETCH(int, shown);
        QFETCH(QString, summary);
        TfmHyperCubo* w = f->window();
        // The answers are no up to the tick: for 3 they are no, no, yes. For 0 the list stays
        // empty and the box is left unticked throughout.
        for (int i = 1; i <= tickAt; ++i) f->seam.checkBoxAnswers.push_back(i == tickAt);
        AppFixture::loadAlignment(w, fixture("ambiguity-letters.txt"));
        const QList<ScriptedSeam::Question>& q = f->seam.questions;
        // The summary comes as one more question after the messages shown, and not at all when it
        // would count nothing.
        QCOMPARE(q.size(), shown + (summary.isEmpty() ? 0 : 1));
        for (int i = 0; i < shown; ++i) {
            QVERIFY(q[i].message.startsWith(QStringLiteral("The simbol: ")));
            QCOMPARE(q[i].checkBox, QStringLiteral("Don't show the other messages of this text"));
        }
        if (!summary.isEmpty()) {
            QCOMPARE(q.back().title, QStringLiteral("Data error!"));
            QCOMPARE(q.back().message, summary);
            // The summary just informs: a single button, and no check box, as there is nothing
            // left to silence.
            QVERIFY(q.back().yes && !q.back().no && !q.back().cancel);
            QVERIFY(q.back().checkBox.isEmpty());
        }
        // Nothing else changes: the letters are dropped all the same.
        QCOMPARE(w->alignment.lineSequences().size(), size_t(12));
        // The comparison in brackets is 1 or 0, so a line either has its full 90 letters or is
        // exactly 90 - 13 = 77 long; any other length fails.
        for (const QByteArray& line : w->alignment.lineSequences())
            QCOMPARE(line.size(), 90 - 13 * (line.size() < 90));
        // The choice holds for one parse: the next one asks again.
        f->seam.questions.clear();
        AppFixture::loadAlignment(w, fixture("ambiguity-letters.txt"));
        QCOMPARE(f->seam.questions.size(), 91);
    }

    void theSummaryCountsLinesNotNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("summary");
        // The first X is shown and ticked away, which leaves one. This row holds the singular
        // wording.
        QTest::newRow("one letter in one line") << "Begin CODE\nA AXXA\nB AAAA\nEnd"
                                                << "1 more letter was ignored in 1 line";
        // Four X, one of them shown, leave one in the first line and two in the second. Counted by
        // name it would be 1 line; the summary must say 2.
        QTest::newRow("two lines of one name") << "Begin CODE\nA AXXA\nA AXXA\nEnd"
                                               << "3 more letters were ignored in 2 lines";
        // Here the small letters are the ones dropped. The first line's only one is shown, so the
        // two left are both in the second line, and the first is not counted.
        QTest::newRow("amino acids") << "Begin AMINO\nA KaK\nB abK\nEnd"
                                     << "2 more letters were ignored in 1 line";
    }
    void theSummaryCountsLinesNotNames() {
        QFETCH(QString, text);
        QFETCH(QString, summary);
        // The box is ticked at the very first message, so the questions are that message and the
        // summary.
        f->seam.checkBoxAnswers = {true};
        AppFixture::loadAlignment(f->window(), text);
        QCOMPARE(f->seam.questions.size(), 2);
        QCOMPARE(f->seam.questions.back().message, summary);
    }

    void theCommandLinePrintsEveryMessage() {
        // With a sink (the command line's), every message goes there; no
        // dialog, no summary.
        QStringList printed;
        TfmHyperCubo::dataErrorSink = [&printed](const QString&, const QString& m) {
            printed << m;
        };
        // A tick is ready but must have no effect: with a sink set, all 91 messages are still
        // printed.
        f->seam.checkBoxAnswers = {true};
        AppFixture::loadAlignment(f->window(), fixture("ambiguity-letters.txt"));
        // The sink is shared by all work windows and holds a reference to `printed`. It is taken
        // off before the checks, because a failed check returns at once and would leave it set for
        // the next test.
        TfmHyperCubo::dataErrorSink = nullptr;
        QCOMPARE(printed.size(), 91);
        QVERIFY(f->seam.questions.isEmpty());
    }

    void theDroppedListShowsAtMostSixteenLines_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shown");
        QTest::newRow("27 lines") << 27 << 16;
        QTest::newRow("16 lines") << 16 << 16;
        QTest::newRow("5 lines") << 5 << 5;
    }
    void theDroppedListShowsAtMostSixteenLines() {
        QFETCH(int, lines);
        QFETCH(int, shown);
        TfmHyperCubo* w = f->window();
        QString text = QStringLiteral("Begin CODE\n");
        for (int i = 0; i < lines; ++i) text += QStringLiteral("line%1 AUGGCU\n").arg(i);
        AppFixture::loadAlignment(w, text + QStringLiteral("End\n"));
        QComboBox* box = w->cbNombresAlineacion;
        QCOMPARE(box->count(), lines);
        box->showPopup();
        AppFixture::idle();
        QAbstractItemView* list = box->view();
        QVERIFY(list->isVisible());
        // A row counts when its whole rectangle lies inside the viewport, so one half showing at
        // the lower edge does not. That makes the count exact: 16 of 27 rows, and all 5 of 5.
        int whole = 0;
        for (int i = 0; i < box->count(); ++i)
            if (list->viewport()->rect().contains(list->visualRect(list->model()->index(i, 0))))
                ++whole;
        QCOMPARE(whole, shown);
        // The rest is a scroll away.
        QCOMPARE(list->verticalScrollBar()->isVisible(), lines > shown);
        box->hidePopup();
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestWindowUse)
#include "tst_window_use.moc"
