#include "app/main-window/TfmTessaron.h"

#include "alignment/AlignmentFile.h"
#include "app/dialogs/TfmAcercaDe.h"
#include "app/dialogs/TfmColoresCubo.h"
#include "app/dialogs/TfmFormato.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/main-window/FileDialogs.h"
#include "app/program/ErrorReport.h"
#include "app/program/Manual.h"
#include "app/program/PrinterOutput.h"
#include "app/program/UserSeam.h"
#include "app/widgets/Emboss.h"
#include "app/widgets/Icons.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/OutputFile.h"
#include "model/PropertyTable.h"
#include "model/TessaronError.h"
#include "props/TfmPropiedades.h"
#include "view/Canvas.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

TfmTessaron* fmTessaron = nullptr;

using ErrorReport::guarded;

namespace {

QToolButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(Icons::forButton(QLatin1String(name)));
    b->setIconSize(QSize(20, 20));
    b->setFont(arialFont(9));
    // Never narrower than its caption, which a crowded row would cut.
    b->setMinimumSize(std::max(40, b->sizeHint().width()), 36);
    b->setAutoRaise(true);
    return b;
}

QComboBox* listCombo(QWidget* parent, const char* name, const QString& placeholder) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setPlaceholderText(placeholder);
    c->setToolTip(QStringLiteral("List of properties"));
    c->setFont(arialFont(11, true));
    c->setMinimumWidth(120); // the placeholder whole
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

} // namespace

QString withDefaultSuffix(const QString& path, const QString& suffix) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

void enterFolderOf(const QString& path) {
    QDir::setCurrent(QFileInfo(path).absolutePath());
}

TfmTessaron::TfmTessaron(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("fmTessaron"));
    setWindowTitle(QStringLiteral("Tessaron:   a 6D-Boolean representation of the Genetic Code"));
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    buildToolBar();
    v->addWidget(pcPrincipal);
    mdiArea = new QMdiArea(central);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setBackground(QColor(128, 128, 128));
    v->addWidget(mdiArea, 1);
    setCentralWidget(central);
    buildMenu();
    buildViewCommands();
    buildGeneticCodeCommands();
    acceptFileDrops();
    resize(903, 633);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    FormCreate();
}

TfmTessaron::~TfmTessaron() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        disconnect(d, nullptr, this, nullptr);
}

void TfmTessaron::buildToolBar() {
    pcPrincipal = new QTabWidget(this);
    pcPrincipal->setObjectName(QStringLiteral("pcPrincipal"));
    pcPrincipal->setFixedHeight(87);
    pcPrincipal->tabBar()->setFont(arialFont(13));

    auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(4, 2, 4, 2);
        h->setSpacing(2);
        pcPrincipal->addTab(w, caption);
        return w;
    };
    auto finish = [](QWidget* w) { static_cast<QHBoxLayout*>(w->layout())->addStretch(1); };
    auto add = [](QWidget* w, QWidget* c) { w->layout()->addWidget(c); };

    tsFile = page("tsFile", QStringLiteral("&File"));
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
    for (QToolButton* b : {sbNew, sbOpen, sbImport, sbClose, sbCloseAll, sbSaveAling, sbExportFasta, sbExit})
        add(tsFile, b);
    finish(tsFile);

    tsImage = page("tsImage", QStringLiteral("&Image"));
    sbSaveImage = commandButton(tsImage, "sbSaveImage", QStringLiteral("Save"), QStringLiteral("Save image"));
    sbPrint = commandButton(tsImage, "sbPrint", QStringLiteral("Print"), QStringLiteral("Print image"));
    sbCopy = commandButton(tsImage, "sbCopy", QStringLiteral("Copy"), QStringLiteral("Copy to clipboard"));
    for (QToolButton* b : {sbSaveImage, sbPrint, sbCopy}) add(tsImage, b);
    finish(tsImage);

    tsDisplay = page("tsDisplay", QStringLiteral("&Display"));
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
    for (QWidget* c : std::initializer_list<QWidget*>{cbProperties, sbNodeEmpty, sbMore, sbNodeFrec})
        gbNodos->layout()->addWidget(c);
    gbEjes = group(tsDisplay, "gbEjes", QStringLiteral(" On the edges "));
    cbEdgesProperties = listCombo(gbEjes, "cbEdgesProperties", QStringLiteral("List of properties"));
    cbOperation = listCombo(gbEjes, "cbOperation", QStringLiteral("Operation"));
    cbOperation->addItems({QStringLiteral("Average"), QStringLiteral("Addition"),
                           QStringLiteral("Subtraction"), QStringLiteral("Multiplication")});
    cbOperation->setCurrentIndex(-1);
    cbOperation->setMinimumWidth(110);
    sbEdgeEmpty = commandButton(gbEjes, "sbEdgeEmpty", QStringLiteral("Empty"), QStringLiteral("Empty edges"));
    sbAbsValue = commandButton(gbEjes, "sbAbsValue", QStringLiteral("Absolute"),
                               QStringLiteral("Absolute values"));
    for (QWidget* c : std::initializer_list<QWidget*>{cbEdgesProperties, cbOperation, sbEdgeEmpty, sbAbsValue})
        gbEjes->layout()->addWidget(c);
    GroupBox1 = group(tsDisplay, "GroupBox1", QStringLiteral(" Arrangements "));
    cbArreglos = listCombo(GroupBox1, "cbArreglos", QStringLiteral("Gray code arrangements"));
    cbArreglos->setMinimumWidth(120);
    GroupBox1->layout()->addWidget(cbArreglos);
    for (QWidget* g : std::initializer_list<QWidget*>{gbNodos, gbEjes, GroupBox1}) add(tsDisplay, g);
    finish(tsDisplay);

    tsCustom = page("tsCustom", QStringLiteral("&Custom"));
    sbFormat = commandButton(tsCustom, "sbFormat", QStringLiteral("Format"), QStringLiteral("View alingment format"));
    sbToolbar = commandButton(tsCustom, "sbToolbar", QStringLiteral("Tool bar"), QStringLiteral("Hide this tool bar"));
    sbProperties = commandButton(tsCustom, "sbProperties", QStringLiteral("Properties"),
                                 QStringLiteral("Edit properties"));
    sbModelLines = commandButton(tsCustom, "sbModelLines", QStringLiteral("Lines"), QStringLiteral("Model lines"));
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

    tsWindow = page("tsWindow", QStringLiteral("&Window"));
    sbCascade = commandButton(tsWindow, "sbCascade", QStringLiteral("Cascade"), QStringLiteral("Cascade"));
    sbVertical = commandButton(tsWindow, "sbVertical", QStringLiteral("Vertical"), QStringLiteral("Vertical"));
    sbHorizontal = commandButton(tsWindow, "sbHorizontal", QStringLiteral("Horizontal"),
                                 QStringLiteral("Horizontal"));
    for (QToolButton* b : {sbCascade, sbVertical, sbHorizontal}) add(tsWindow, b);
    finish(tsWindow);

    tsTessaron = page("tsTessaron", QStringLiteral("&Tessaron"));
    sbHelp = commandButton(tsTessaron, "sbHelp", QStringLiteral("On-line help"), QStringLiteral("Operation guide"));
    SpeedButton4 = commandButton(tsTessaron, "SpeedButton4", QStringLiteral("About"), QStringLiteral("About"));
    add(tsTessaron, sbHelp);
    add(tsTessaron, SpeedButton4);
    finish(tsTessaron);

    // Toggles and radio groups.
    for (QToolButton* b : {sbNodeFrec, sbModelLines, sbAbsValue}) b->setCheckable(true);
    sbModelLines->setChecked(true);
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
    sbCubesView->setChecked(true);
    sbIsometric->setChecked(true);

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
    connect(cbProperties, &QComboBox::activated, this, guarded([this] { cbPropertiesChange(); }));
    connect(sbNodeEmpty, &QToolButton::clicked, this, guarded([this] { Empty1Click(); }));
    connect(sbMore, &QToolButton::clicked, this, guarded([this] { sbMoreClick(); }));
    connect(sbNodeFrec, &QToolButton::clicked, this, guarded([this] { Frequency1Click(); }));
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
    connect(sbCubesView, &QToolButton::clicked, this, guarded([this] { Cubes1Click(); }));
    connect(sbMincrossView, &QToolButton::clicked, this, guarded([this] { Mincross1Click(); }));
    connect(sbHyperView, &QToolButton::clicked, this, guarded([this] { Hypercubic1Click(); }));
    connect(sbCascade, &QToolButton::clicked, this, guarded([this] { Cascade1Click(); }));
    connect(sbVertical, &QToolButton::clicked, this, guarded([this] { Vertical1Click(); }));
    connect(sbHorizontal, &QToolButton::clicked, this, guarded([this] { Horizontal1Click(); }));
    connect(sbHelp, &QToolButton::clicked, this, guarded([this] { Help1Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { About1Click(); }));
}

void TfmTessaron::buildMenu() {
    mmTessa = menuBar();
    mmTessa->setObjectName(QStringLiteral("mmTessa"));
    auto menu = [](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(QLatin1String(name));
        return m;
    };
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
    QMenu* file = top("File1", QStringLiteral("&File"));
    item(file, "New1", QStringLiteral("&New"), [this] { New1Click(); });
    item(file, "Open1", QStringLiteral("&Open"), [this] { Open1Click(); });
    item(file, "Import1", QStringLiteral("&Import…"), [this] { Import1Click(); });
    item(file, "Close1", QStringLiteral("&Close"), [this] { Close1Click(); });
    item(file, "Closeall2", QStringLiteral("Close &all"), [this] { Closeall2Click(); });
    item(file, "Save1", QStringLiteral("&Save"), [this] { Save1Click(); });
    item(file, "ExportFasta1", QStringLiteral("Export as FASTA…"), [this] { ExportFasta1Click(); });
    file->addSeparator();
    item(file, "Exit1", QStringLiteral("&Exit"), [this] { Exit1Click(); });

    QMenu* image = top("Image1", QStringLiteral("&Image"));
    item(image, "Saveimage1", QStringLiteral("&Save"), [this] { Saveimage1Click(); });
    item(image, "Print1", QStringLiteral("&Print"), [this] { Print1Click(); });
    item(image, "Copy1", QStringLiteral("&Copy"), [this] { Copy1Click(); });

    QMenu* display = top("Display1", QStringLiteral("&Display"));
    QMenu* nodes = menu(display, "Onthenodes1", QStringLiteral("On the nodes"));
    item(nodes, "Empty1", QStringLiteral("&Empty"), [this] { Empty1Click(); });
    item(nodes, "More1", QStringLiteral("&More"), [this] { sbMoreClick(); });
    item(nodes, "Frequency1", QStringLiteral("&Frequency"), [this] { Frequency1Click(); });
    QMenu* edges = menu(display, "Ontheedges1", QStringLiteral("On the edges"));
    item(edges, "Empty2", QStringLiteral("&Empty"), [this] { Empty2Click(); });
    item(edges, "Absolute1", QStringLiteral("&Absolute"), [this] { sbAbsValueClick(); });

    QMenu* custom = top("Custom1", QStringLiteral("&Custom"));
    item(custom, "Format1", QStringLiteral("&Format"), [this] { Format1Click(); });
    item(custom, "Toolbar1", QStringLiteral("&Tool bar"), [this] { sbToolbarClick(); });
    item(custom, "Properties1", QStringLiteral("&Properties"), [this] { Properties1Click(); });
    item(custom, "Modellines1", QStringLiteral("&Lines"), [this] { Modellines1Click(); });
    item(custom, "ColorsFonts1", QStringLiteral("&Fonts"), [this] { ColorsFonts1Click(); });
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
    Window1 = window;
    buildWindowList();

    QMenu* tessaron = top("Tessaron1", QStringLiteral("&Tessaron"));
    item(tessaron, "Help1", QStringLiteral("&On-line help"), [this] { Help1Click(); });
    item(tessaron, "About1", QStringLiteral("&About"), [this] { About1Click(); });

    pmMasInfo = new QMenu(this);
    pmMasInfo->setObjectName(QStringLiteral("pmMasInfo"));
    None1 = item(pmMasInfo, "None1", QStringLiteral("&None"), [this] { None1Click(); });
    Codon1 = item(pmMasInfo, "Codon1", QStringLiteral("&Codon"), [this] { Codon1Click(); });
    Amino1 = item(pmMasInfo, "Amino1", QStringLiteral("&Amino"), [this] { Amino1Click(); });
}

// ------------------------------------------------------------ life cycle

void TfmTessaron::showMaximizedOnScreen() {
    // Without a window manager a maximised window keeps its size; give it
    // the screen's working area first.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void TfmTessaron::FormCreate() {
    if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance())
        connect(d, &QAbstractEventDispatcher::aboutToBlock, this,
                guarded([this] { ApplicationIdle(); }));
}

void TfmTessaron::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!e->spontaneous())
        ErrorReport::run([this] { FormShow(); });
}

void TfmTessaron::refillPropertyLists() {
    const QStringList headings = fmPropiedades->table().headings();
    for (QComboBox* c : {cbProperties, cbEdgesProperties}) {
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(headings);
        c->setCurrentIndex(-1);
    }
    const QSignalBlocker block(cbArreglos);
    cbArreglos->clear();
    for (int i = 0; i < fmPropiedades->cbArreglos->count(); ++i)
        cbArreglos->addItem(fmPropiedades->cbArreglos->itemText(i));
    cbArreglos->setCurrentIndex(fmPropiedades->cbArreglos->currentIndex());
}

void TfmTessaron::FormShow() {
    refillPropertyLists();
    if (firstShow)
        New1Click();
    firstShow = false;
    pcPrincipal->setCurrentWidget(tsDisplay);
}

TfmHyperCubo* TfmTessaron::CreateWorkWindow() {
    TfmHyperCubo* w = nullptr;
    try {
        w = new TfmHyperCubo;
    } catch (const std::bad_alloc&) {
        userSeam().messageBox(this, QMessageBox::Critical, QStringLiteral("FATAL ERROR"),
                              QStringLiteral("NO MORE MEMORY AVAILABLE"));
        creationFailed = true;
        return nullptr;
    }
    mdiArea->addSubWindow(w);
    w->setWindowTitle(QStringLiteral("Tessaron work[") + QString::number(workCounter) +
                      QLatin1Char(']'));
    w->arrangementIndex = cbArreglos->currentIndex();
    w->workNumber = workCounter;
    {
        const QSignalBlocker b1(cbProperties), b2(cbEdgesProperties), b3(cbOperation);
        cbProperties->setCurrentIndex(0);
        cbEdgesProperties->setCurrentIndex(-1);
        cbOperation->setCurrentIndex(-1);
    }
    w->showMaximized();
    mdiArea->setActiveSubWindow(w);
    return w;
}

TfmHyperCubo* TfmTessaron::activeWorkWindow() const {
    return qobject_cast<TfmHyperCubo*>(mdiArea->currentSubWindow());
}

QList<TfmHyperCubo*> TfmTessaron::workWindows() const {
    QList<TfmHyperCubo*> out;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (auto* w = qobject_cast<TfmHyperCubo*>(s))
            out.append(w);
    return out;
}

void TfmTessaron::ApplicationIdle() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w || m_closing)
        return;
    sbNodeFrec->setChecked(frequencyToggle != 0);
    sbModelLines->setChecked(linesToggle != 0);
    sbAbsValue->setChecked(absoluteValues);
    // A new window always counts as another one, wherever it lives in memory.
    if (lastActiveWindow != w || lastActiveNumber != w->workNumber) {
        lastActiveWindow = w;
        lastActiveNumber = w->workNumber;
        SyncWithWorkWindow();
    }
}

void TfmTessaron::SyncWithWorkWindow() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    const QSignalBlocker b1(cbProperties), b2(cbEdgesProperties), b3(cbOperation),
        b4(cbArreglos);
    cbProperties->setCurrentIndex(w->nodeProperty < cbProperties->count() ? w->nodeProperty : -1);
    const EdgeSpec::Parts edge = EdgeSpec::parse(w->edgeDisplay);
    if (w->edgeDisplay != QLatin1String(" ") && edge.valid) {
        cbEdgesProperties->setCurrentIndex(edge.column < cbEdgesProperties->count() ? edge.column : -1);
        cbOperation->setCurrentIndex(edge.operation < cbOperation->count() ? edge.operation : -1);
    } else {
        cbEdgesProperties->setCurrentIndex(-1);
        cbOperation->setCurrentIndex(-1);
    }
    if (w->projection == 0)
        sbIsometric->setChecked(true);
    else if (w->projection == 1)
        sbPerspective->setChecked(true);
    if (w->viewKind == 0)
        sbCubesView->setChecked(true);
    else if (w->viewKind == 1)
        sbMincrossView->setChecked(true);
    else if (w->viewKind == 2)
        sbHyperView->setChecked(true);
    frequencyToggle = w->showFrequency ? 1 : 0;
    sbNodeFrec->setChecked(w->showFrequency);
    linesToggle = w->showLines ? 1 : 0;
    sbModelLines->setChecked(w->showLines);
    absoluteValues = w->absoluteValues;
    sbAbsValue->setChecked(absoluteValues);
    if (w->moreInfo == 0)
        None1Click();
    else if (w->moreInfo == 1)
        Codon1Click();
    else if (w->moreInfo == 2)
        Amino1Click();
    cbArreglos->setCurrentIndex(w->arrangementIndex < cbArreglos->count() ? w->arrangementIndex : -1);
    syncGeneticCode(w);
}

void TfmTessaron::closeEvent(QCloseEvent* e) {
    ErrorReport::run([this] { FormClose(); });
    e->accept();
}

void TfmTessaron::FormClose() {
    if (fmPropiedades && fmPropiedades->hasUnsavedChanges()) {
        if (askQuestion(QStringLiteral("Atention!"), QStringLiteral("Save the properties data?"),
                        false, true, true) == TfmPregunta::Yes)
            // A failed save is reported; the exit still asks about every
            // modified alignment.
            ErrorReport::run([] { fmPropiedades->sbGrabarClick(); });
    }
    Closeall2Click();
    m_closing = true;
}

// ------------------------------------------------------------ file commands

void TfmTessaron::New1Click() {
    if (creationFailed)
        return;
    if (CreateWorkWindow())
        ++workCounter;
}

namespace {
QString saveQuestion(const TfmHyperCubo* w) {
    return QStringLiteral("Save the alingment data from: Work[") + QString::number(w->workNumber) +
           QStringLiteral("]?");
}
} // namespace

void TfmTessaron::Open1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    if (w->isTextModified() &&
        askQuestion(QStringLiteral("Atention!"), saveQuestion(w), false, true, true) == TfmPregunta::Yes &&
        !Save1Click())
        return; // the text that was to be saved stays
    FileRequest r;
    r.title = QStringLiteral("Open Tessaron File (Text)");
    r.filter = QStringLiteral("Tessaron File (Text) (*.txt)");
    r.defaultSuffix = QStringLiteral("txt");
    r.directory = QStringLiteral(".");
    r.presetName = QStringLiteral("TessaWork") + QString::number(w->workNumber) + QStringLiteral(".txt");
    const QString path = withDefaultSuffix(userSeam().openFileName(this, r), r.defaultSuffix);
    if (path.isEmpty())
        return;
    enterFolderOf(path);
    w->showModelTab();
    w->openFile(path);
}

bool TfmTessaron::closeWorkWindow(TfmHyperCubo* w, bool mayStop) {
    if (w->isTextModified() &&
        askQuestion(QStringLiteral("Atention!"), saveQuestion(w), false, true, true) == TfmPregunta::Yes) {
        mdiArea->setActiveSubWindow(w);
        bool saved = false;
        if (mayStop) {
            saved = Save1Click();
        } else {
            // Exit and Close all go on whatever happens to the save.
            ErrorReport::run([&] { saved = Save1Click(); });
        }
        if (!saved && mayStop)
            return false;
    }
    if (lastActiveWindow == w)
        lastActiveWindow = nullptr;
    delete w;
    if (!mdiArea->currentSubWindow()) {
        const QList<QMdiSubWindow*> rest = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        if (!rest.isEmpty())
            mdiArea->setActiveSubWindow(rest.back());
    }
    return true;
}

void TfmTessaron::Close1Click() {
    if (TfmHyperCubo* w = activeWorkWindow())
        closeWorkWindow(w, true);
}

void TfmTessaron::Closeall2Click() {
    while (TfmHyperCubo* w = activeWorkWindow()) closeWorkWindow(w, false);
    // Minimised windows may be left without being current.
    for (TfmHyperCubo* w : workWindows()) closeWorkWindow(w, false);
}

bool TfmTessaron::Save1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return false;
    FileRequest r;
    r.title = QStringLiteral("Save alingment data");
    r.filter = QStringLiteral("Tessaron File (Text) (*.txt)");
    r.defaultSuffix = QStringLiteral("txt");
    r.directory = QStringLiteral(".");
    r.presetName = !w->fileName.isEmpty()
                       ? w->fileName
                       : QStringLiteral("TessaWork") + QString::number(w->workNumber) + QStringLiteral(".txt");
    const QString path = withDefaultSuffix(userSeam().saveFileName(this, r), r.defaultSuffix);
    if (path.isEmpty())
        return false;
    enterFolderOf(path);
    saveWorkWindowAs(w, path);
    return true;
}

void TfmTessaron::saveWorkWindowAs(TfmHyperCubo* w, const QString& path) { w->saveText(path); }

void TfmTessaron::Exit1Click() { close(); }

void TfmTessaron::tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        if (!s->isMinimized())
            windows.append(s);
    if (windows.isEmpty())
        return;
    const QRect area = mdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = windows[i];
        s->showNormal();
        if (orientation == Qt::Horizontal) {
            const int x0 = area.width() * i / n, x1 = area.width() * (i + 1) / n;
            s->setGeometry(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n, y1 = area.height() * (i + 1) / n;
            s->setGeometry(0, y0, area.width(), y1 - y0);
        }
    }
}

void TfmTessaron::Vertical1Click() {
    if (activeWorkWindow())
        tile(Qt::Horizontal); // side by side
}

void TfmTessaron::Horizontal1Click() {
    if (activeWorkWindow())
        tile(Qt::Vertical); // one above the other
}

// ------------------------------------------------------------ image commands

void TfmTessaron::Saveimage1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    FileRequest r;
    r.title = QStringLiteral("Save Tessaron Image");
    r.filter = QStringLiteral("Bitmaps (*.bmp)");
    r.defaultSuffix = QStringLiteral("bmp");
    r.directory = QStringLiteral(".");
    r.presetName = imageFileName;
    QString path = userSeam().saveFileName(this, r);
    if (path.isEmpty())
        return;
    if (!path.contains(QLatin1Char('.')))
        path += QStringLiteral(".bmp");
    imageFileName = path;
    if (!w->modelCanvas)
        throw TessaronError(QStringLiteral("Cannot create file ") + path);
    OutputFile f(path);
    if (!f.open() || !w->modelCanvas->image().save(f.device(), "BMP") || !f.commit())
        throw TessaronError(QStringLiteral("Cannot create file ") + path);
}

void TfmTessaron::Print1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!userSeam().choosePrinter(this, printer))
        return;
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!w->modelCanvas)
        return;
    const QImage picture = w->modelCanvas->image();
    PrinterOutput::print(printer, [&](QPagedPaintDevice& page) {
        QPainter painter;
        if (!painter.begin(&page))
            return false;
        const float pw = float(page.width()), ph = float(page.height());
        const float s = pw / float(picture.width());
        const float b = float(picture.width()) * s;
        const float c = float(picture.height()) * s * 1.2f;
        const int left = int(std::trunc(pw * 0.5f - (b * 0.5f + 20.0f)));
        const int top = int(std::trunc(ph * 0.5f - (c * 0.5f + 23.0f)));
        const int right = int(std::trunc(b - 20.0f));
        // The bottom edge matches the top edge's placement: top + c.
        const int bottom = int(std::trunc(float(top) + c));
        painter.drawImage(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), picture);
        return painter.end();
    });
}

void TfmTessaron::Copy1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w || !w->modelCanvas)
        return;
    QGuiApplication::clipboard()->setImage(w->modelCanvas->image());
}

// ------------------------------------------------------------ display commands

void TfmTessaron::cbPropertiesChange() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    w->nodeProperty = cbProperties->currentIndex();
    w->DrawModel();
}

void TfmTessaron::Empty1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    {
        const QSignalBlocker block(cbProperties);
        cbProperties->setCurrentIndex(-1);
    }
    w->nodeProperty = -1;
    w->DrawModel();
}

void TfmTessaron::sbMoreClick() { userSeam().popupMenu(*pmMasInfo, QCursor::pos()); }

void TfmTessaron::setMorePicture(int kind) { sbMore->setIcon(Icons::more(kind)); }

void TfmTessaron::None1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    w->moreInfo = 0;
    setMorePicture(0);
    w->DrawModel();
}

void TfmTessaron::Codon1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    w->moreInfo = 1;
    setMorePicture(1);
    w->DrawModel();
}

void TfmTessaron::Amino1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    w->moreInfo = 2;
    setMorePicture(2);
    w->DrawModel();
}

void TfmTessaron::Frequency1Click() {
    frequencyToggle = frequencyToggle == 0 ? 1 : 0;
    if (TfmHyperCubo* w = activeWorkWindow()) {
        w->showFrequency = frequencyToggle != 0;
        w->DrawModel();
    }
}

void TfmTessaron::cbEdgesPropertiesChange() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    const int column = cbEdgesProperties->currentIndex();
    const int operation = cbOperation->currentIndex();
    if (column < 0 || operation < 0)
        w->edgeDisplay = QStringLiteral(" ");
    else
        w->edgeDisplay = EdgeSpec::build(column, operation, absoluteValues);
    w->DrawModel();
}

void TfmTessaron::Empty2Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    {
        const QSignalBlocker b1(cbEdgesProperties), b2(cbOperation);
        cbEdgesProperties->setCurrentIndex(-1);
        cbOperation->setCurrentIndex(-1);
    }
    w->edgeDisplay = QStringLiteral(" ");
    w->DrawModel();
}

void TfmTessaron::sbAbsValueClick() {
    absoluteValues = !absoluteValues;
    if (TfmHyperCubo* w = activeWorkWindow()) {
        w->absoluteValues = absoluteValues;
        cbEdgesPropertiesChange();
    }
}

void TfmTessaron::Modellines1Click() {
    linesToggle = linesToggle == 0 ? 1 : 0;
    if (TfmHyperCubo* w = activeWorkWindow()) {
        w->showLines = linesToggle != 0;
        w->DrawModel();
    }
}

void TfmTessaron::Isometric1Click() {
    sbIsometric->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->SetProjection(false);
}

void TfmTessaron::Perspective1Click() {
    sbPerspective->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->SetProjection(true);
}

void TfmTessaron::Cubes1Click() {
    sbCubesView->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->LayoutCubes();
}

void TfmTessaron::Mincross1Click() {
    sbMincrossView->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->LayoutMinimal();
}

void TfmTessaron::Hypercubic1Click() {
    sbHyperView->setChecked(true);
    if (TfmHyperCubo* w = activeWorkWindow())
        w->LayoutHypercube();
}

void TfmTessaron::ColorsFonts1Click() {
    TfmHyperCubo* w = activeWorkWindow();
    if (!w)
        return;
    w->GiveColorsAndFonts();
    fmColoresCubo->ShowModal();
    w->TakeColorsAndFonts();
    w->DrawModel();
}

void TfmTessaron::sbToolbarClick() { pcPrincipal->setVisible(pcPrincipal->isHidden()); }

void TfmTessaron::Format1Click() {
    // Not modal: it stays above the other windows while the user works on.
    if (fmFormato->isMinimized())
        fmFormato->showNormal();
    else
        fmFormato->show();
    fmFormato->raise();
    fmFormato->activateWindow();
}

void TfmTessaron::Help1Click() { Manual::open(); }

void TfmTessaron::About1Click() { userSeam().execModal(*fmAcercaDe); }
