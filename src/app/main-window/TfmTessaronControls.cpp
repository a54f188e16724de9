// The main window's controls: the pages of the tool bar and the menu, with
// their commands connected.

#include "app/main-window/TfmTessaron.h"

#include "app/program/ErrorReport.h"
#include "app/widgets/Emboss.h"
#include "app/widgets/Icons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

using ErrorReport::guarded;

namespace {

// Makes a tool button with its caption under the icon. The object name also selects the icon, so
// renaming a button changes its picture as well. The caller still has to put the button in a
// layout, connect it and, for a toggle, make it checkable.
QToolButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(Icons::forButton(QLatin1String(name)));
    b->setIconSize(QSize(20, 20));
    // Caption, style, icon and font are set before the minimum size is worked out, because
    // sizeHint depends on them. A hint 64 wide gives a minimum of 64, a hint of 30 gives 40.
    b->setFont(arialFont(9));
    // Never narrower than its caption, which a crowded row would cut.
    b->setMinimumSize(std::max(40, b->sizeHint().width()), 36);
    b->setAutoRaise(true);
    return b;
}

// Makes an empty list. Its placeholder shows while the current index is -1, which is how the rest
// of the window marks that nothing is chosen, so the commands that clear a list set that index
// instead of adding a blank entry.
QComboBox* listCombo(QWidget* parent, const char* name, const QString& placeholder) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setPlaceholderText(placeholder);
    c->setToolTip(QStringLiteral("List of properties"));
    c->setFont(arialFont(11, true));
    c->setMinimumWidth(120); // the placeholder whole
    // With this policy the width does not follow the longest entry, so a long property heading
    // cannot push the other groups off the page. The minimum width above is what keeps the list
    // readable.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

} // namespace

// Builds the tab pages with their buttons and lists, sets the starting state of the toggles and
// then connects the commands. It has to run before anything that uses pcPrincipal or one of the
// controls. Apart from cbOperation the lists stay empty here; refillPropertyLists fills them when
// the window is shown.
void TfmTessaron::buildToolBar() {
    pcPrincipal = new QTabWidget(this);
    pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
    // With a fixed height, whatever the main window gains in height goes to the work area.
    pcPrincipal->setFixedHeight(87);
    pcPrincipal->tabBar()->setFont(arialFont(13));

    // Makes a page with a row layout and adds it as a tab. The widget is created without a parent
    // because addTab hands it to the tab widget, which then owns it. The tabs stand in the order
    // of the calls.
    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(4, 2, 4, 2);
        h->setSpacing(2);
        pcPrincipal->addTab(w, caption);
        return w;
    };
    // Puts a stretch at the end of the row, which keeps the controls together at the left. It has
    // to come after the page's controls: a widget added later would land beyond the stretch, at
    // the right edge. The cast relies on page having given the widget a QHBoxLayout.
    auto finish = [](QWidget* w) { static_cast<QHBoxLayout*>(w->layout())->addStretch(1); };
    auto add = [](QWidget* w, QWidget* c) { w->layout()->addWidget(c); };

    // The pages take no Alt keys: the menu bar answers the same letters.
    tsFile = page("tsFile", QStringLiteral("File"));
    sbNew = commandButton(tsFile, "sbNew", QStringLiteral("New"), QStringLiteral("New work window"));
    sbOpen = commandButton(tsFile, "sbOpen", QStringLiteral("Open"),
                           QStringLiteral("Open a text file on the selected window"));
    sbClose = commandButton(tsFile, "sbClose", QStringLiteral("Close"),
                            QStringLiteral("Close selected window"));
    sbCloseAll = commandButton(tsFile, "sbCloseAll", QStringLiteral("Close all"),
                               QStringLiteral("Close all windows"));
    sbSaveAling = commandButton(tsFile, "sbSaveAling", QStringLiteral("Save"),
                                QStringLiteral("Save alingment"));
    sbImport = commandButton(tsFile, "sbImport", QStringLiteral("Import"),
                             QStringLiteral("Import FASTA, Clustal, PHYLIP, NEXUS or Stockholm into a new window"));
    sbExportFasta = commandButton(tsFile, "sbExportFasta", QStringLiteral("Export"),
                                  QStringLiteral("Export the alignment as FASTA"));
    sbExit = commandButton(tsFile, "sbExit", QStringLiteral("Exit"), QStringLiteral("Exit"));
    // The order on the page is that of this list, not the order in which the buttons were made:
    // Import stands third, next to Open.
    for (QToolButton* b : {sbNew, sbOpen, sbImport, sbClose, sbCloseAll, sbSaveAling, sbExportFasta, sbExit})
        add(tsFile, b);
    finish(tsFile);

    tsImage = page("tsImage", QStringLiteral("Image"));
    sbSaveImage = commandButton(tsImage, "sbSaveImage", QStringLiteral("Save"), QStringLiteral("Save image"));
    sbPrint = commandButton(tsImage, "sbPrint", QStringLiteral("Print"), QStringLiteral("Print image"));
    sbCopy = commandButton(tsImage, "sbCopy", QStringLiteral("Copy"), QStringLiteral("Copy to clipboard"));
    for (QToolButton* b : {sbSaveImage, sbPrint, sbCopy}) add(tsImage, b);
    finish(tsImage);

    tsDisplay = page("tsDisplay", QStringLiteral("Display"));
    // Makes a titled box with a row layout of its own. It has no stretch, so its controls fill it.
    // The box is not on the page yet; the loop after the three groups adds them in order.
    auto group = [](QWidget* parent, const char* name, const QString& caption) {
        auto* g = new QGroupBox(caption, parent);
        g->setObjectName(QLatin1String(name));
        g->setFont(arialFont(11, true));
        auto* h = new QHBoxLayout(g);
        h->setContentsMargins(4, 0, 4, 0);
        h->setSpacing(2);
        return g;
    };
    gbNodos = group(tsDisplay, "gbNodos", QStringLiteral(" On the nodes "));
    cbProperties = listCombo(gbNodos, "cbProperties", QStringLiteral("List of properties"));
    sbNodeEmpty = commandButton(gbNodos, "sbNodeEmpty", QStringLiteral("Empty"), QStringLiteral("Empty nodes"));
    sbMore = commandButton(gbNodos, "sbMore", QStringLiteral("More"), QStringLiteral("Aditional information"));
    sbNodeFrec = commandButton(gbNodos, "sbNodeFrec", QStringLiteral("Freq."),
                               QStringLiteral("Frequency [On/Off]"));
    // The element type is spelled out because the list mixes combo boxes and tool buttons, from
    // which the loop could not work out a common type.
    for (QWidget* c : std::initializer_list<QWidget*>{cbProperties, sbNodeEmpty, sbMore, sbNodeFrec})
        gbNodos->layout()->addWidget(c);
    gbEjes = group(tsDisplay, "gbEjes", QStringLiteral(" On the edges "));
    cbEdgesProperties = listCombo(gbEjes, "cbEdgesProperties", QStringLiteral("List of properties"));
    cbOperation = listCombo(gbEjes, "cbOperation", QStringLiteral("Operation"));
    // The position of an entry is its meaning: cbEdgesPropertiesChange hands the index to
    // EdgeSpec::build, and SyncWithWorkWindow sets it from the parsed operation. Average is 0,
    // Addition 1, Subtraction 2 and Multiplication 3, so entries must not be reordered or inserted
    // in between without changing EdgeSpec too.
    cbOperation->addItems({QStringLiteral("Average"), QStringLiteral("Addition"),
                           QStringLiteral("Subtraction"), QStringLiteral("Multiplication")});
    // No operation at the start, which cbEdgesPropertiesChange takes as no edge display even when
    // a property is picked.
    cbOperation->setCurrentIndex(-1);
    cbOperation->setMinimumWidth(110);
    sbEdgeEmpty = commandButton(gbEjes, "sbEdgeEmpty", QStringLiteral("Empty"), QStringLiteral("Empty edges"));
    sbAbsValue = commandButton(gbEjes, "sbAbsValue", QStringLiteral("Absolute"),
                               QStringLiteral("Absolute values"));
    for (QWidget* c : std::initializer_list<QWidget*>{cbEdgesProperties, cbOperation, sbEdgeEmpty, sbAbsValue})
        gbEjes->layout()->addWidget(c);
    GroupBox1 = group(tsDisplay, "GroupBox1", QStringLiteral(" Arrangements "));
    // An index in this list goes into a work window's arrangementIndex, so the entries must match
    // those of the properties form, from which refillPropertyLists copies them.
    cbArreglos = listCombo(GroupBox1, "cbArreglos", QStringLiteral("Gray code arrangements"));
    cbArreglos->setMinimumWidth(120);
    GroupBox1->layout()->addWidget(cbArreglos);
    for (QWidget* g : std::initializer_list<QWidget*>{gbNodos, gbEjes, GroupBox1}) add(tsDisplay, g);
    finish(tsDisplay);

    tsCustom = page("tsCustom", QStringLiteral("Custom"));
    sbFormat = commandButton(tsCustom, "sbFormat", QStringLiteral("Format"), QStringLiteral("View alingment format"));
    sbToolbar = commandButton(tsCustom, "sbToolbar", QStringLiteral("Tool bar"), QStringLiteral("Hide this tool bar"));
    sbProperties = commandButton(tsCustom, "sbProperties", QStringLiteral("Properties"),
                                 QStringLiteral("Edit properties"));
    sbModelLines = commandButton(tsCustom, "sbModelLines", QStringLiteral("Lines"), QStringLiteral("Model lines"));
    // In a button's text a single & marks the shortcut letter, so it is doubled to be shown. The
    // tool tip takes the character as it is.
    sbColoresFonts = commandButton(tsCustom, "sbColoresFonts", QStringLiteral("Colors && Fonts"),
                                   QStringLiteral("Colors & fonts"));
    sbIsometric = commandButton(tsCustom, "sbIsometric", QStringLiteral("Isometric"),
                                QStringLiteral("Isometric view"));
    sbPerspective = commandButton(tsCustom, "sbPerspective", QStringLiteral("Perspective"),
                                  QStringLiteral("Perspective view"));
    sbCubesView = commandButton(tsCustom, "sbCubesView", QStringLiteral("Cubes"), QStringLiteral("Cubes view"));
    sbMincrossView = commandButton(tsCustom, "sbMincrossView", QStringLiteral("Minimal"),
                                   QStringLiteral("Min. cross view"));
    sbHyperView = commandButton(tsCustom, "sbHyperView", QStringLiteral("Hyper"), QStringLiteral("Hypercubic view"));
    for (QToolButton* b : {sbFormat, sbToolbar, sbProperties, sbModelLines, sbColoresFonts, sbIsometric,
                           sbPerspective, sbCubesView, sbMincrossView, sbHyperView})
        add(tsCustom, b);
    finish(tsCustom);

    tsWindow = page("tsWindow", QStringLiteral("Window"));
    sbCascade = commandButton(tsWindow, "sbCascade", QStringLiteral("Cascade"), QStringLiteral("Cascade"));
    sbVertical = commandButton(tsWindow, "sbVertical", QStringLiteral("Vertical"), QStringLiteral("Vertical"));
    sbHorizontal = commandButton(tsWindow, "sbHorizontal", QStringLiteral("Horizontal"),
                                 QStringLiteral("Horizontal"));
    for (QToolButton* b : {sbCascade, sbVertical, sbHorizontal}) add(tsWindow, b);
    finish(tsWindow);

    tsTessaron = page("tsTessaron", QStringLiteral("Tessaron"));
    sbHelp = commandButton(tsTessaron, "sbHelp", QStringLiteral("On-line help"), QStringLiteral("Operation guide"));
    SpeedButton4 = commandButton(tsTessaron, "SpeedButton4", QStringLiteral("About"), QStringLiteral("About"));
    add(tsTessaron, sbHelp);
    add(tsTessaron, SpeedButton4);
    finish(tsTessaron);

    // Toggles and radio groups.
    for (QToolButton* b : {sbNodeFrec, sbModelLines, sbAbsValue}) b->setCheckable(true);
    // This holds until the first work window is synced; then that window's showLines decides.
    sbModelLines->setChecked(true);
    // Button groups are exclusive by default: checking one button releases the others, and
    // clicking the checked one does not release it. SyncWithWorkWindow and the view commands rely
    // on this when they check a single button. Two groups are needed because the view and the
    // projection are chosen independently, for example Minimal with Perspective.
    m_viewGroup = new QButtonGroup(this);
    m_projectionGroup = new QButtonGroup(this);
    for (QToolButton* b : {sbCubesView, sbMincrossView, sbHyperView}) {
        b->setCheckable(true);
        m_viewGroup->addButton(b);
    }
    for (QToolButton* b : {sbIsometric, sbPerspective}) {
        b->setCheckable(true);
        m_projectionGroup->addButton(b);
    }
    // The starting choice. setChecked emits no clicked signal, so no layout or projection command
    // runs, and no work window is needed yet.
    sbCubesView->setChecked(true);
    sbIsometric->setChecked(true);

    // The buttons call the same methods as the menu items, so a change to a command reaches both.
    // The calls go through guarded because commands such as Saveimage1Click raise a TessaronError,
    // and an exception must not travel through Qt's event loop. A new command should be connected
    // in the same way.
    connect(sbNew, &QToolButton::clicked, this, guarded([this] { New1Click(); }));
    connect(sbOpen, &QToolButton::clicked, this, guarded([this] { Open1Click(); }));
    connect(sbClose, &QToolButton::clicked, this, guarded([this] { Close1Click(); }));
    connect(sbCloseAll, &QToolButton::clicked, this, guarded([this] { Closeall2Click(); }));
    connect(sbSaveAling, &QToolButton::clicked, this, guarded([this] { Save1Click(); }));
    connect(sbImport, &QToolButton::clicked, this, guarded([this] { Import1Click(); }));
    connect(sbExportFasta, &QToolButton::clicked, this, guarded([this] { ExportFasta1Click(); }));
    connect(sbExit, &QToolButton::clicked, this, guarded([this] { Exit1Click(); }));
    connect(sbSaveImage, &QToolButton::clicked, this, guarded([this] { Saveimage1Click(); }));
    connect(sbPrint, &QToolButton::clicked, this, guarded([this] { Print1Click(); }));
    connect(sbCopy, &QToolButton::clicked, this, guarded([this] { Copy1Click(); }));
    // activated is emitted when the user picks an entry, also when it is the one already shown,
    // but not when code sets the index. Refilling the list or syncing it with a window therefore
    // does not run the command.
    connect(cbProperties, &QComboBox::activated, this, guarded([this] { cbPropertiesChange(); }));
    connect(sbNodeEmpty, &QToolButton::clicked, this, guarded([this] { Empty1Click(); }));
    connect(sbMore, &QToolButton::clicked, this, guarded([this] { sbMoreClick(); }));
    // A checkable button has already changed its own state when clicked arrives. Frequency1Click
    // does not read that state; it flips frequencyToggle, and the idle handler then sets the
    // button from the field. The lines and absolute-value buttons work the same way.
    connect(sbNodeFrec, &QToolButton::clicked, this, guarded([this] { Frequency1Click(); }));
    // Both edge lists lead to one command, which reads the two of them together, so it does not
    // matter which is picked first.
    connect(cbEdgesProperties, &QComboBox::activated, this, guarded([this] { cbEdgesPropertiesChange(); }));
    connect(cbOperation, &QComboBox::activated, this, guarded([this] { cbEdgesPropertiesChange(); }));
    connect(sbEdgeEmpty, &QToolButton::clicked, this, guarded([this] { Empty2Click(); }));
    connect(sbAbsValue, &QToolButton::clicked, this, guarded([this] { sbAbsValueClick(); }));
    connect(cbArreglos, &QComboBox::activated, this, guarded([this] { cbArreglosChange(); }));
    connect(sbFormat, &QToolButton::clicked, this, guarded([this] { Format1Click(); }));
    connect(sbToolbar, &QToolButton::clicked, this, guarded([this] { sbToolbarClick(); }));
    connect(sbProperties, &QToolButton::clicked, this, guarded([this] { Properties1Click(); }));
    connect(sbModelLines, &QToolButton::clicked, this, guarded([this] { Modellines1Click(); }));
    connect(sbColoresFonts, &QToolButton::clicked, this, guarded([this] { ColorsFonts1Click(); }));
    connect(sbIsometric, &QToolButton::clicked, this, guarded([this] { Isometric1Click(); }));
    connect(sbPerspective, &QToolButton::clicked, this, guarded([this] { Perspective1Click(); }));
    // clicked also comes when the checked button is pressed again, so pressing the current view
    // lays the model out anew.
    connect(sbCubesView, &QToolButton::clicked, this, guarded([this] { Cubes1Click(); }));
    connect(sbMincrossView, &QToolButton::clicked, this, guarded([this] { Mincross1Click(); }));
    connect(sbHyperView, &QToolButton::clicked, this, guarded([this] { Hypercubic1Click(); }));
    connect(sbCascade, &QToolButton::clicked, this, guarded([this] { Cascade1Click(); }));
    connect(sbVertical, &QToolButton::clicked, this, guarded([this] { Vertical1Click(); }));
    connect(sbHorizontal, &QToolButton::clicked, this, guarded([this] { Horizontal1Click(); }));
    connect(sbHelp, &QToolButton::clicked, this, guarded([this] { Help1Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { About1Click(); }));
}

// Builds the menu bar and the small menu of the More button. The bar belongs to the main window,
// which creates it on the first call of menuBar. Entries appear in the order they are added. The
// items made here are not checkable, so the state of a toggle, view or projection is seen on the
// tool bar alone.
void TfmTessaron::buildMenu() {
    mmTessa = menuBar();
    mmTessa->setObjectName(QStringLiteral("mmTessa"));
    // Adds a submenu to another menu, while top below adds a menu to the bar itself.
    auto menu = [](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // Adds an entry and connects it through guarded, as the buttons are. The handler is a generic
    // parameter because each lambda has a type of its own. The returned action can be ignored,
    // since the menu owns it; it is kept just where a member needs it.
    auto item = [this](QMenu* m, const char* name, const QString& caption, auto handler) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, guarded(handler));
        return a;
    };
    auto top = [this](const char* name, const QString& caption) {
        QMenu* m = mmTessa->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
    // The & marks the letter that picks an entry from the keyboard. The letters of the items given
    // here differ from one another, so a new one needs a free letter or, like the export items,
    // none.
    QMenu* file = top("File1", QStringLiteral("&File"));
    item(file, "New1", QStringLiteral("&New"), [this] { New1Click(); });
    item(file, "Open1", QStringLiteral("&Open"), [this] { Open1Click(); });
    // Called at this point so that what it adds comes between Open and Import.
    buildRecentMenu(file);
    item(file, "Import1", QStringLiteral("&Import…"), [this] { Import1Click(); });
    item(file, "Close1", QStringLiteral("&Close"), [this] { Close1Click(); });
    item(file, "Closeall2", QStringLiteral("Close &all"), [this] { Closeall2Click(); });
    item(file, "Save1", QStringLiteral("&Save"), [this] { Save1Click(); });
    item(file, "ExportFasta1", QStringLiteral("Export as FASTA…"), [this] { ExportFasta1Click(); });
    item(file, "ExportUsage1", QStringLiteral("Export codon usage…"), [this] { ExportUsage1Click(); });
    item(file, "ExportColumns1", QStringLiteral("Export column profile…"), [this] { ExportColumns1Click(); });
    file->addSeparator();
    item(file, "Exit1", QStringLiteral("&Exit"), [this] { Exit1Click(); });

    QMenu* image = top("Image1", QStringLiteral("&Image"));
    item(image, "Saveimage1", QStringLiteral("&Save"), [this] { Saveimage1Click(); });
    item(image, "Print1", QStringLiteral("&Print"), [this] { Print1Click(); });
    item(image, "Copy1", QStringLiteral("&Copy"), [this] { Copy1Click(); });

    QMenu* display = top("Display1", QStringLiteral("&Display"));
    QMenu* nodes = menu(display, "Onthenodes1", QStringLiteral("On the nodes"));
    item(nodes, "Empty1", QStringLiteral("&Empty"), [this] { Empty1Click(); });
    // pmMasInfo is created at the end of this function. That is early enough, because sbMoreClick
    // reads the member when the item is chosen and not while the menu is being built.
    item(nodes, "More1", QStringLiteral("&More"), [this] { sbMoreClick(); });
    item(nodes, "Frequency1", QStringLiteral("&Frequency"), [this] { Frequency1Click(); });
    QMenu* edges = menu(display, "Ontheedges1", QStringLiteral("On the edges"));
    item(edges, "Empty2", QStringLiteral("&Empty"), [this] { Empty2Click(); });
    // Choosing the item does not press sbAbsValue; the button follows absoluteValues at the next
    // idle moment when a work window is open.
    item(edges, "Absolute1", QStringLiteral("&Absolute"), [this] { sbAbsValueClick(); });

    QMenu* custom = top("Custom1", QStringLiteral("&Custom"));
    item(custom, "Format1", QStringLiteral("&Format"), [this] { Format1Click(); });
    // The tool bar's own button disappears along with the bar, so this item is needed to bring it
    // back.
    item(custom, "Toolbar1", QStringLiteral("&Tool bar"), [this] { sbToolbarClick(); });
    item(custom, "Properties1", QStringLiteral("&Properties"), [this] { Properties1Click(); });
    item(custom, "Modellines1", QStringLiteral("&Lines"), [this] { Modellines1Click(); });
    item(custom, "ColorsFonts1", QStringLiteral("&Fonts"), [this] { ColorsFonts1Click(); });
    // Isometric1Click and Perspective1Click check the matching tool button themselves, which keeps
    // the bar right when the choice is made here.
    QMenu* projection = menu(custom, "Proyection1", QStringLiteral("&Proyection"));
    item(projection, "Isometric1", QStringLiteral("&Isometric"), [this] { Isometric1Click(); });
    item(projection, "Perspective1", QStringLiteral("&Perspective"), [this] { Perspective1Click(); });
    QMenu* view = menu(custom, "N3DView1", QStringLiteral("3D &View"));
    item(view, "Cubes1", QStringLiteral("&Cubes"), [this] { Cubes1Click(); });
    item(view, "Mincross1", QStringLiteral("&Minimal"), [this] { Mincross1Click(); });
    item(view, "Hypercubic1", QStringLiteral("&Hypercube"), [this] { Hypercubic1Click(); });

    QMenu* window = top("Window1", QStringLiteral("&Window"));
    item(window, "Cascade1", QStringLiteral("&Cascade"), [this] { Cascade1Click(); });
    item(window, "Vertical1", QStringLiteral("&Vertical"), [this] { Vertical1Click(); });
    item(window, "Horizontal1", QStringLiteral("&Horizontal"), [this] { Horizontal1Click(); });
    // The member is set before the call because buildWindowList is handed no menu. The three
    // arrangements are already in, so the list of work windows can go below them.
    Window1 = window;
    buildWindowList();

    QMenu* tessaron = top("Tessaron1", QStringLiteral("&Tessaron"));
    item(tessaron, "Help1", QStringLiteral("&On-line help"), [this] { Help1Click(); });
    item(tessaron, "About1", QStringLiteral("&About"), [this] { About1Click(); });

    // Not part of the menu bar: sbMoreClick opens it at the mouse pointer, both for the tool
    // button and for the More item. It has the main window as its parent and is reused, so it must
    // not be deleted after closing.
    pmMasInfo = new QMenu(this);
    pmMasInfo->setObjectName(QStringLiteral("pmMasInfo"));
    // These items end in the methods that SyncWithWorkWindow also calls directly, so the picture
    // on the More button changes in the same way whether the user or a window switch is behind it.
    None1 = item(pmMasInfo, "None1", QStringLiteral("&None"), [this] { None1Click(); });
    Codon1 = item(pmMasInfo, "Codon1", QStringLiteral("&Codon"), [this] { Codon1Click(); });
    Amino1 = item(pmMasInfo, "Amino1", QStringLiteral("&Amino"), [this] { Amino1Click(); });
}
