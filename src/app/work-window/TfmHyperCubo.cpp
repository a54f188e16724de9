#include "app/work-window/TfmHyperCubo.h"

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "app/dialogs/TfmColoresCubo.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/widgets/AminoCodeModel.h"
#include "app/widgets/Emboss.h"
#include "app/widgets/FlowLayout.h"
#include "app/widgets/LineSelector.h"
#include "app/work-window/DataErrorMessages.h"
#include "app/work-window/EditorText.h"
#include "app/work-window/LengthValidator.h"
#include "app/work-window/ModelImage.h"
#include "bitorder/TfmOrdenPorBits.h"
#include "model/NumberFormat.h"
#include "model/PropertyTable.h"
#include "props/TfmPropiedades.h"
#include "view/Canvas.h"
#include "view/ModelLayouts.h"
#include "view/TAntialiasedLine.h"
#include "view/nxSCoord3D.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

std::function<void(const QString&, const QString&)> TfmHyperCubo::dataErrorSink;

namespace {

// The column counts of the window's alignment, for the label frequencies.
class WindowFrequencies : public LabelFrequencies {
public:
    explicit WindowFrequencies(const AlignmentState& a) : m_a(a) {}
    int alignmentKind() const override { return m_a.alignmentKind(); }
    float CodonFrequency(QStringView codon) const override { return m_a.CodonFrequency(codon); }
    float AminoFrequency(QChar letter) const override { return m_a.AminoFrequency(letter); }

private:
    const AlignmentState& m_a;
};

QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption,
                        const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QFont groupFont() { return arialFont(11, true); }

const QString LineNamesHint = QStringLiteral("Line name's alignment");

} // namespace

TfmHyperCubo::TfmHyperCubo(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("fmHyperCubo"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    style = SceneStyle::defaults();
    buildControls();
}

TfmHyperCubo::~TfmHyperCubo() {
    // Destruction starts: redraws and resizes do nothing from here on.
    closing = true;
    // The shared bit-order window may still hold this window's hypercube.
    if (fmOrdenPorBits)
        fmOrdenPorBits->forgetCodons(&codons);
    // The controls go first, while the window is still whole.
    delete m_content;
    m_content = nullptr;
    modelImage = nullptr;
    camera.reset();
    lineDrawer.reset();
    modelCanvas.reset();
    fixedList.clear();
}

// ---------------------------------------------------------------- controls

void TfmHyperCubo::buildControls() {
    m_content = new QWidget;
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(0, 0, 0, 0);
    pcCubo = new QTabWidget(m_content);
    pcCubo->setObjectName(QStringLiteral("pcCubo"));
    tsAlineacion = buildTextPage();
    tsCubo = new QWidget;
    tsCubo->setObjectName(QStringLiteral("tsCubo"));
    auto* modelLayout = new QVBoxLayout(tsCubo);
    modelLayout->setContentsMargins(0, 0, 0, 0);
    modelLayout->setSpacing(0);
    modelLayout->addWidget(buildAnalysisPanel());
    auto* modelRow = new QHBoxLayout;
    modelRow->setContentsMargins(0, 0, 0, 0);
    modelRow->setSpacing(0);
    modelRow->addWidget(buildAminoPanel());
    modelRow->addWidget(buildModelArea(), 1);
    modelLayout->addLayout(modelRow, 1);
    pcCubo->addTab(tsAlineacion, QStringLiteral("Alignment Data"));
    pcCubo->addTab(tsCubo, QStringLiteral("Model"));
    layout->addWidget(pcCubo);
    setWidget(m_content);
    buildViewControls();
    buildTextCommands();
    showModelTab();
    connect(pcCubo, &QTabWidget::currentChanged, this, [this] { pcCuboChange(); });
}

QWidget* TfmHyperCubo::buildTextPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsAlineacion"));
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    pnBotones = new QFrame(page);
    pnBotones->setObjectName(QStringLiteral("pnBotones"));
    // Its buttons wrap onto a second row in a narrow window, as the model's panel does.
    auto* bar = new FlowLayout(pnBotones, 6, 0);
    bar->setContentsMargins(2, 2, 2, 2);
    sbCut = toolButton(pnBotones, "sbCut", QStringLiteral("Cut"), QStringLiteral("Cut"));
    sbCopy = toolButton(pnBotones, "sbCopy", QStringLiteral("Copy"), QStringLiteral("Copy"));
    sbPaste = toolButton(pnBotones, "sbPaste", QStringLiteral("Paste"), QStringLiteral("Paste"));
    sbClear = toolButton(pnBotones, "sbClear", QStringLiteral("Clear"), QStringLiteral("Clear"));
    sbSelAll = toolButton(pnBotones, "sbSelAll", QStringLiteral("Select all"),
                          QStringLiteral("Select All"));
    sbUndo = toolButton(pnBotones, "sbUndo", QStringLiteral("Undo"), QStringLiteral("Undo"));
    sbSearch = toolButton(pnBotones, "sbSearch", QStringLiteral("Search"), QStringLiteral("Search"));
    sbReplace =
        toolButton(pnBotones, "sbReplace", QStringLiteral("Replace"), QStringLiteral("Replace"));
    sbPrint = toolButton(pnBotones, "sbPrint", QStringLiteral("Print"), QStringLiteral("Print text"));
    const QString copyHint = QStringLiteral("Copy the bit order to the end of 'Alignment Data'");
    sbBitOrder = toolButton(pnBotones, "sbBitOrder", QStringLiteral("&Finding sequences"),
                            QStringLiteral("Bit order by columns"));
    sbCopyBitOrder = toolButton(pnBotones, "sbCopyBitOrder", QStringLiteral("Copy new &order"), copyHint);
    sbCopySequences =
        toolButton(pnBotones, "sbCopySequences", QStringLiteral("Copy &sequences"), copyHint);
    for (QToolButton* b : {sbCut, sbCopy, sbPaste, sbClear, sbSelAll, sbUndo, sbSearch, sbReplace,
                           sbPrint, sbBitOrder, sbCopyBitOrder, sbCopySequences})
        bar->addWidget(b);
    for (QToolButton* b : {sbBitOrder, sbCopyBitOrder, sbCopySequences}) b->hide();
    connectBitOrderButtons();

    reAlineacionUsuario = new QPlainTextEdit(page);
    reAlineacionUsuario->setObjectName(QStringLiteral("reAlineacionUsuario"));
    reAlineacionUsuario->setLineWrapMode(QPlainTextEdit::NoWrap);
    reAlineacionUsuario->setWordWrapMode(QTextOption::NoWrap);
    reAlineacionUsuario->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reAlineacionUsuario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reAlineacionUsuario->setTabChangesFocus(false);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace);
    reAlineacionUsuario->setFont(mono);
    connect(reAlineacionUsuario, &QPlainTextEdit::textChanged, this,
            [this] { reAlineacionUsuarioChange(); });
    lbTextNotice = new QLabel(page);
    lbTextNotice->setObjectName(QStringLiteral("lbTextNotice"));
    lbTextNotice->setAlignment(Qt::AlignCenter);
    lbTextNotice->setWordWrap(true);
    lbTextNotice->hide();
    v->addWidget(pnBotones);
    v->addWidget(reAlineacionUsuario, 1);
    v->addWidget(lbTextNotice, 1);
    return page;
}

QWidget* TfmHyperCubo::buildAnalysisPanel() {
    pnAnalisis = new QFrame;
    pnAnalisis->setObjectName(QStringLiteral("pnAnalisis"));
    pnAnalisis->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The groups wrap onto further rows when the window is too narrow for
    // one; the panel is at least 73 pixels high.
    auto* h = new FlowLayout(pnAnalisis, 6, 2);
    h->setContentsMargins(4, 2, 4, 2);
    h->setMinimumContentHeight(73 - 2 * pnAnalisis->frameWidth() - 4);
    pnAnalisis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    cbNombresAlineacion = new LineSelector(pnAnalisis);
    cbNombresAlineacion->setObjectName(QStringLiteral("cbNombresAlineacion"));
    cbNombresAlineacion->setMaxVisibleItems(16);
    cbNombresAlineacion->setFont(arialFont(12, true));
    cbNombresAlineacion->setPlaceholderText(QStringLiteral("Empty"));
    cbNombresAlineacion->setToolTip(LineNamesHint);
    cbNombresAlineacion->setMinimumWidth(150);
    connect(cbNombresAlineacion, &QComboBox::activated, this, [this] { cbNombresAlineacionChange(); });
    h->addWidget(cbNombresAlineacion);

    auto* position = new QGroupBox(QStringLiteral(" Position "), pnAnalisis);
    position->setFont(groupFont());
    auto* pl = new QVBoxLayout(position);
    pl->setContentsMargins(4, 2, 4, 2);
    edPosicion = new QLineEdit(QStringLiteral("0"), position);
    edPosicion->setObjectName(QStringLiteral("edPosicion"));
    edPosicion->setFont(arialFont(12, true));
    edPosicion->setValidator(new LengthValidator(7, edPosicion));
    edPosicion->setToolTip(QStringLiteral("Position"));
    edPosicion->setFixedWidth(64);
    connect(edPosicion, &QLineEdit::returnPressed, this, [this] { edPosicionEnter(); });
    pl->addWidget(edPosicion);
    h->addWidget(position);

    pnCodonActual = new QLabel(QStringLiteral("_ _ _"), pnAnalisis);
    pnCodonActual->setObjectName(QStringLiteral("pnCodonActual"));
    pnCodonActual->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pnCodonActual->setAlignment(Qt::AlignCenter);
    pnCodonActual->setAutoFillBackground(true);
    {
        QPalette p = pnCodonActual->palette();
        p.setColor(QPalette::Window, QColor::fromRgb(rgbFromTColor(4210688)));
        p.setColor(QPalette::WindowText, QColor(0, 255, 0));
        pnCodonActual->setPalette(p);
    }
    pnCodonActual->setFont(arialFont(13, true));
    pnCodonActual->setToolTip(QStringLiteral("Current"));
    pnCodonActual->setFixedSize(64, 30);
    // The current codon and the arrows that move it stay together.
    auto* stepping = new QWidget(pnAnalisis);
    auto* sl = new QHBoxLayout(stepping);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(pnCodonActual);

    auto* nav = new QGridLayout;
    nav->setSpacing(1);
    auto arrow = [this](const char* name, Qt::ArrowType type, const QString& hint) {
        auto* b = new QToolButton(pnAnalisis);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        b->setToolTip(hint);
        b->setAutoRepeat(true);
        return b;
    };
    sbAnterior = arrow("sbAnterior", Qt::LeftArrow, QStringLiteral("Previous position"));
    sbSiguiente = arrow("sbSiguiente", Qt::RightArrow, QStringLiteral("Next position"));
    sbArriba = arrow("sbArriba", Qt::UpArrow, QStringLiteral("Previous line"));
    sbAbajo = arrow("sbAbajo", Qt::DownArrow, QStringLiteral("Next line"));
    nav->addWidget(sbArriba, 0, 1);
    nav->addWidget(sbAnterior, 1, 0);
    nav->addWidget(sbSiguiente, 1, 2);
    nav->addWidget(sbAbajo, 2, 1);
    connect(sbAnterior, &QToolButton::clicked, this, [this] { sbAnteriorClick(); });
    connect(sbSiguiente, &QToolButton::clicked, this, [this] { sbSiguienteClick(); });
    connect(sbArriba, &QToolButton::clicked, this, [this] { sbArribaClick(); });
    connect(sbAbajo, &QToolButton::clicked, this, [this] { sbAbajoClick(); });
    for (QToolButton* b : {sbAnterior, sbSiguiente, sbArriba, sbAbajo}) b->setFixedSize(20, 20);
    sl->addLayout(nav);
    h->addWidget(stepping);

    auto* noise = new QGroupBox(QStringLiteral(" Noise "), pnAnalisis);
    noise->setFont(groupFont());
    noise->setToolTip(QStringLiteral("aa noise"));
    auto* nl = new QHBoxLayout(noise);
    nl->setContentsMargins(4, 2, 4, 2);
    auto* lessThan = new QLabel(QStringLiteral("Less than"), noise);
    edRuido = new QLineEdit(QStringLiteral("0.00"), noise);
    edRuido->setObjectName(QStringLiteral("edRuido"));
    edRuido->setValidator(new LengthValidator(5, edRuido));
    edRuido->setToolTip(QStringLiteral("aa noise"));
    edRuido->setFixedWidth(52);
    auto* percent = new QLabel(QStringLiteral("%"), noise);
    connect(edRuido, &QLineEdit::returnPressed, this, [this] { edRuidoEnter(); });
    nl->addWidget(lessThan);
    nl->addWidget(edRuido);
    nl->addWidget(percent);
    h->addWidget(noise);

    auto* neighbours = new QGroupBox(QStringLiteral(" Neighbours "), pnAnalisis);
    neighbours->setFont(groupFont());
    auto* nbl = new QVBoxLayout(neighbours);
    nbl->setContentsMargins(4, 0, 4, 0);
    nbl->setSpacing(0);
    cbVecino1Bit = new QCheckBox(QStringLiteral("&1 Bit"), neighbours);
    cbVecino1Bit->setObjectName(QStringLiteral("cbVecino1Bit"));
    cbVecino1Bit->setChecked(true);
    cbVecino2Bit = new QCheckBox(QStringLiteral("&2 Bits"), neighbours);
    cbVecino2Bit->setObjectName(QStringLiteral("cbVecino2Bit"));
    nbl->addWidget(cbVecino1Bit);
    nbl->addWidget(cbVecino2Bit);
    h->addWidget(neighbours);

    auto* view = new QGroupBox(QStringLiteral(" View "), pnAnalisis);
    view->setFont(groupFont());
    auto* vl = new QVBoxLayout(view);
    vl->setContentsMargins(4, 0, 4, 0);
    vl->setSpacing(0);
    rbVerTodos = new QRadioButton(QStringLiteral("&All"), view);
    rbVerTodos->setObjectName(QStringLiteral("rbVerTodos"));
    rbVerTodos->setChecked(true);
    rbSeleccion = new QRadioButton(QStringLiteral("&Selected"), view);
    rbSeleccion->setObjectName(QStringLiteral("rbSeleccion"));
    rbColumna = new QRadioButton(QStringLiteral("&Column"), view);
    rbColumna->setObjectName(QStringLiteral("rbColumna"));
    vl->addWidget(rbVerTodos);
    vl->addWidget(rbSeleccion);
    vl->addWidget(rbColumna);
    h->addWidget(view);
    for (QCheckBox* c : {cbVecino1Bit, cbVecino2Bit}) {
        c->setFont(groupFont());
        connect(c, &QCheckBox::toggled, this, [this] { cbVecino1BitClick(); });
    }
    for (QRadioButton* r : {rbVerTodos, rbSeleccion, rbColumna}) {
        r->setFont(groupFont());
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                cbVecino1BitClick();
        });
    }

    cbAnalizarAmino = new QCheckBox(QStringLiteral("&Defining"), pnAnalisis);
    cbAnalizarAmino->setObjectName(QStringLiteral("cbAnalizarAmino"));
    cbAnalizarAmino->setFont(groupFont());
    cbAnalizarAmino->setToolTip(QStringLiteral("Defining AA as CODE"));
    cbAnalizarAmino->setEnabled(false);
    h->addWidget(cbAnalizarAmino);

    auto* fixing = new QWidget(pnAnalisis);
    auto* fix = new QGridLayout(fixing);
    fix->setContentsMargins(0, 0, 0, 0);
    fix->setSpacing(1);
    sbFijarImagen = toolButton(pnAnalisis, "sbFijarImagen", QStringLiteral("&Fix it"),
                               QStringLiteral("Fix current data"));
    sbDeshacer = toolButton(pnAnalisis, "sbDeshacer", QStringLiteral("&Undo"),
                            QStringLiteral("Undo previous fixed"));
    sbLimpiarTodo = toolButton(pnAnalisis, "sbLimpiarTodo", QStringLiteral("Unfi&x all"),
                               QStringLiteral("Unfix all data"));
    sbToColumn = toolButton(pnAnalisis, "sbToColumn", QStringLiteral("Fixed to c&olumn"),
                            QStringLiteral("Create a column with fixed list"));
    sbToLine = toolButton(pnAnalisis, "sbToLine", QStringLiteral("Fixed to &line"),
                          QStringLiteral("Create a line with fixed list"));
    fix->addWidget(sbFijarImagen, 0, 0);
    fix->addWidget(sbDeshacer, 0, 1);
    fix->addWidget(sbLimpiarTodo, 0, 2);
    fix->addWidget(sbToColumn, 1, 0, 1, 2);
    fix->addWidget(sbToLine, 1, 2);
    for (QToolButton* b : {sbFijarImagen, sbDeshacer, sbLimpiarTodo, sbToColumn, sbToLine}) {
        b->setFont(groupFont());
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    connect(sbFijarImagen, &QToolButton::clicked, this, [this] { sbFijarImagenClick(); });
    connect(sbDeshacer, &QToolButton::clicked, this, [this] { sbDeshacerClick(); });
    connect(sbLimpiarTodo, &QToolButton::clicked, this, [this] { sbLimpiarTodoClick(); });
    connect(sbToColumn, &QToolButton::clicked, this, [this] { sbToColumnClick(); });
    connect(sbToLine, &QToolButton::clicked, this, [this] { sbToLineClick(); });
    h->addWidget(fixing);
    return pnAnalisis;
}

QWidget* TfmHyperCubo::buildModelArea() {
    auto* area = new QWidget;
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    auto bar = [area](const char* name, Qt::Orientation o, int min, int max, int value,
                      const QString& hint) {
        auto* b = new QScrollBar(o, area);
        b->setObjectName(QLatin1String(name));
        b->setRange(min, max);
        b->setPageStep(0);
        b->setSingleStep(1);
        b->setValue(value);
        b->setToolTip(hint);
        return b;
    };
    sbObservador = bar("sbObservador", Qt::Vertical, -100, 100, 0, QStringLiteral("In/Out zoom"));
    sbTeta = bar("sbTeta", Qt::Horizontal, 0, 400, 26, QStringLiteral("Left/Right rotation"));
    sbFi = bar("sbFi", Qt::Vertical, 0, 400, 16, QStringLiteral("Up/Down rotation"));
    sbMoverIzqDer = bar("sbMoverIzqDer", Qt::Horizontal, -700, 700, 0,
                        QStringLiteral("Left/Right displacing"));
    sbMoverArrAba = bar("sbMoverArrAba", Qt::Vertical, -700, 700, -20,
                        QStringLiteral("Up/Down displacing"));
    sbObservador->setFixedWidth(10);
    sbFi->setFixedWidth(8);
    sbMoverArrAba->setFixedWidth(8);
    sbTeta->setFixedHeight(8);
    sbMoverIzqDer->setFixedHeight(8);
    for (QScrollBar* b : {sbObservador, sbTeta, sbFi}) b->setLayoutDirection(Qt::RightToLeft);
    modelImage = new ModelImage(area);
    g->addWidget(sbObservador, 0, 0);
    g->addWidget(modelImage, 0, 1);
    g->addWidget(sbFi, 0, 2);
    g->addWidget(sbMoverArrAba, 0, 3);
    g->addWidget(sbTeta, 1, 0, 1, 4);
    g->addWidget(sbMoverIzqDer, 2, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setRowStretch(0, 1);
    connect(sbObservador, &QScrollBar::valueChanged, this, [this] { sbObservadorChange(); });
    connect(sbTeta, &QScrollBar::valueChanged, this, [this] { sbTetaChange(); });
    connect(sbFi, &QScrollBar::valueChanged, this, [this] { sbFiChange(); });
    connect(sbMoverIzqDer, &QScrollBar::valueChanged, this, [this] { sbMoverIzqDerChange(); });
    connect(sbMoverArrAba, &QScrollBar::valueChanged, this, [this] { sbMoverIzqDerChange(); });
    connect(modelImage, &ModelImage::mouseMoved, this, [this](int x, int y) { ModelMouseMove(x, y); });
    connect(modelImage, &ModelImage::clicked, this, [this] { ModelClick(); });
    connect(modelImage, &ModelImage::resized, this, [this] { FormResize(); });
    return area;
}

void TfmHyperCubo::showModelTab() {
    const QSignalBlocker block(pcCubo);
    pcCubo->setCurrentWidget(tsCubo);
}

// ------------------------------------------------------------ first show

void TfmHyperCubo::showEvent(QShowEvent* e) {
    QMdiSubWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfmHyperCubo::closeEvent(QCloseEvent* e) {
    // The close box only minimises a work window; the File commands destroy it.
    e->ignore();
    showMinimized();
}

void TfmHyperCubo::FormShow() {
    showModelTab();
    TakeColorsAndFonts();
    CreateModelImage();
    camera = std::make_unique<nxSCoord3D>(modelCanvas->width(), modelCanvas->height());
    lineDrawer = std::make_unique<TAntialiasedLine>();
    AssignCodonNames();
    LinkNeighbours();
    LayoutCubes();
}

void TfmHyperCubo::AssignCodonNames() {
    arrangementIndex = fmPropiedades->cbArreglos->currentIndex();
    Hypercube::AssignCodonNames(codons, table());
}

void TfmHyperCubo::LinkNeighbours() { Hypercube::LinkNeighbours(codons); }

void TfmHyperCubo::TakeColorsAndFonts() { style = fmColoresCubo->panelStyle(); }

void TfmHyperCubo::GiveColorsAndFonts() { fmColoresCubo->setPanelStyle(style); }

void TfmHyperCubo::CreateModelImage() {
    modelImage->setCanvas(nullptr);
    auto canvas = std::make_unique<Canvas>(modelImage->size());
    // The labels shaped for the old size serve the new one.
    if (modelCanvas)
        canvas->keepTextsOf(*modelCanvas);
    modelCanvas = std::move(canvas);
    modelImage->setCanvas(modelCanvas.get());
}

// ------------------------------------------------------------ drawing

ViewMode TfmHyperCubo::viewMode() const {
    if (rbSeleccion->isChecked())
        return ViewMode::Selected;
    if (rbColumna->isChecked())
        return ViewMode::Column;
    return ViewMode::All;
}

SceneOptions TfmHyperCubo::sceneOptions() const {
    SceneOptions o;
    o.nodeProperty = nodeProperty;
    o.edgeDisplay = edgeDisplay;
    o.showLines = showLines;
    o.showFrequency = showFrequency;
    o.moreInfo = moreInfo;
    o.view = viewMode();
    o.oneBit = cbVecino1Bit->isChecked();
    o.twoBit = cbVecino2Bit->isChecked();
    o.mutations = cbMutaciones->isChecked();
    o.changed = changedVertices();
    return o;
}

void TfmHyperCubo::DrawModel() {
    if (closing || !modelCanvas || !camera || !lineDrawer)
        return;
    CanvasSurface surface(*modelCanvas, *lineDrawer);
    drawScene(surface);
    modelCanvas->endText();
    ++modelDrawCount;
    modelImage->update();
}

void TfmHyperCubo::drawScene(ModelSurface& surface) {
    if (!camera)
        return;
    const SceneOptions options = sceneOptions();
    const WindowFrequencies frequencies(alignment);
    SceneRenderer renderer(surface, codons, table(), *camera, style, options, &frequencies);
    renderer.drawPlainModel();
    HighlightPass(renderer);
}

void TfmHyperCubo::HighlightPass(SceneRenderer& r) {
    const bool column = viewMode() == ViewMode::Column;
    if (alignment.alignmentKind() == 2) {
        if (column) {
            MarkColumnAminos(false, &r);
        } else if (!alignment.currentCodon().isEmpty()) {
            // Without a current letter there is nothing to light.
            for (const QString& c : codonsCodingFor(alignment.currentCodon().front()))
                r.HighlightCodon(c, style.ColorVecinos1Bit, style.ColorVecinos2Bit);
        }
    } else if (column) {
        MarkColumnCodons(false, &r);
    } else {
        r.HighlightCodon(alignment.currentCodon(), style.ColorVecinos1Bit, style.ColorVecinos2Bit);
    }
    for (const ListaN& e : fixedList.entries())
        r.HighlightCodon(e.codon, e.oneBitColor, e.twoBitColor);
}

void TfmHyperCubo::MarkColumnCodons(bool fix, SceneRenderer* r) {
    for (const QString& c : alignment.columnCodons(noiseThreshold)) {
        if (fix)
            FixCodon(c);
        else if (r)
            r->HighlightCodon(c, style.ColorVecinos1Bit, style.ColorVecinos2Bit);
    }
}

void TfmHyperCubo::MarkColumnAminos(bool fix, SceneRenderer* r) {
    // The letters are those the definition grid lists for the lines.
    for (QChar letter : aminoCodeModel->definition().columnLetters(noiseThreshold, alignment))
        for (const QString& c : codonsCodingFor(letter)) {
            if (fix)
                FixCodon(c);
            else if (r)
                r->HighlightCodon(c, style.ColorVecinos1Bit, style.ColorVecinos2Bit);
        }
}

// ------------------------------------------------------------ camera

void TfmHyperCubo::sbObservadorChange() {
    if (!camera || !modelCanvas)
        return;
    const int w = modelCanvas->width();
    camera->SetObserver(2 * w, w + 8 * sbObservador->value());
    DrawModel();
}

void TfmHyperCubo::sbTetaChange() {
    if (!camera)
        return;
    const double step = 6.0 / sbTeta->maximum();
    camera->SetAngles(step * sbTeta->value(), step * sbFi->value());
    DrawModel();
}

void TfmHyperCubo::sbFiChange() {
    if (!camera)
        return;
    const double step = 6.0 / sbFi->maximum();
    camera->SetAngles(step * sbTeta->value(), step * sbFi->value());
    DrawModel();
}

void TfmHyperCubo::sbMoverIzqDerChange() {
    if (!camera || !modelCanvas)
        return;
    const int w = modelCanvas->width(), h = modelCanvas->height();
    camera->SetOrigin({double(w / 2 + sbMoverIzqDer->value()),
                       double(h / 2 + sbMoverArrAba->value()), double(w / 2)});
    DrawModel();
}

void TfmHyperCubo::FormResize() {
    if (closing || !camera)
        return;
    CreateModelImage();
    sbObservadorChange();
    const int w = modelCanvas->width(), h = modelCanvas->height();
    camera->SetViewSize(w, h);
    camera->SetOrigin({double(w / 2), double(h / 2), double(w / 2)});
    camera->SetBounds({-50, -50, -50}, {50, 50, 50});
    sbMoverIzqDerChange();
}

void TfmHyperCubo::SetProjection(bool perspective) {
    projection = perspective ? 1 : 0;
    if (camera)
        camera->SetPerspective(perspective);
    DrawModel();
}

void TfmHyperCubo::applyLayout(int kind) {
    const auto k = ModelLayouts::Kind(kind);
    const std::array<Point3D, 64> p = ModelLayouts::positions(k);
    for (int v = 0; v < 64; ++v) codons[size_t(v)].SetPosition(p[size_t(v)]);
    viewKind = kind;
    const ModelLayouts::ViewBars bars = ModelLayouts::viewBars(k);
    sbTeta->setValue(bars.teta);
    sbFi->setValue(bars.fi);
    sbObservador->setValue(bars.observador);
    sbMoverArrAba->setValue(bars.moverArrAba);
}

void TfmHyperCubo::LayoutCubes() { applyLayout(ModelLayouts::Cubes); }
void TfmHyperCubo::LayoutMinimal() { applyLayout(ModelLayouts::Minimal); }
void TfmHyperCubo::LayoutHypercube() { applyLayout(ModelLayouts::Hypercube); }

// ------------------------------------------------------------ hover

void TfmHyperCubo::ModelMouseMove(int x, int y) {
    if (closing || !modelCanvas || !camera || !lineDrawer)
        return;
    const SceneOptions options = sceneOptions();
    const WindowFrequencies frequencies(alignment);
    QPoint p;
    int v = -1;
    {
        SceneRenderer probe(*modelCanvas, codons, table(), *camera, *lineDrawer, style, options,
                            &frequencies);
        v = probe.vertexAt(x, y, &p);
    }
    if (v >= 0) {
        if (!(hovering && p == lastHoveredPoint)) {
            DrawModel();
            hoveredCodon = codons[size_t(v)].name();
            SceneRenderer r(*modelCanvas, codons, table(), *camera, *lineDrawer, style, options,
                            &frequencies);
            r.HighlightCodon(hoveredCodon, style.ColorVecinos1Bit, style.ColorVecinos2Bit);
            r.drawMouseOverEdges(v);
            modelCanvas->endText();
            modelImage->update();
        }
        modelCanvas->setPenWidth(1);
        hovering = true;
        lastHoveredPoint = p;
        modelImage->setCursor(Qt::PointingHandCursor);
    } else if (hovering) {
        DrawModel();
        hovering = false;
        modelImage->setCursor(Qt::ArrowCursor);
        hoveredCodon.clear();
    }
}

void TfmHyperCubo::ModelClick() {
    if (alignment.alignmentKind() == 2 && cbAnalizarAmino->isChecked())
        defineHoveredCodon();
    else
        FixCodon(hoveredCodon);
}

// ------------------------------------------------------------ parsing

void TfmHyperCubo::pcCuboChange() {
    if (pcCubo->currentWidget() == tsAlineacion) {
        if (ensureEditorText())
            reAlineacionUsuario->setFocus();
        else if (lbTextNotice->isHidden())
            pcCubo->setCurrentWidget(tsCubo); // the filling was cancelled
        return;
    }
    if (alignment.parsePending) {
        ParseAlignment();
        alignment.parsePending = false;
    }
}

void TfmHyperCubo::ParseAlignment() {
    // The messages of this parse, with the choice to silence the rest.
    DataErrorMessages messages(dataErrorSink);
    ParsedAlignment parsed = parseText([&messages](const DataError& e) { messages.report(e); });
    if (!parsed.linesBuilt) {
        alignment.reset();
        return;
    }
    const bool any = !parsed.lineSequences.empty();
    {
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setNames(parsed.lineNames);
    }
    alignment.applyParse(std::move(parsed));
    {
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setCurrentIndex(any ? 0 : -1);
    }
    edPosicion->setText(any ? QStringLiteral("1") : QString());
    if (alignment.alignmentKind() == 2)
        for (QToolButton* b : {sbBitOrder, sbCopyBitOrder, sbCopySequences}) b->show();
    cbNombresAlineacionChange();
    cbAnalizarAmino->setEnabled(alignment.alignmentKind() == 2);
    messages.finish(); // over the new picture
}

// ------------------------------------------------------------ navigation

void TfmHyperCubo::cbNombresAlineacionChange() {
    const int line = cbNombresAlineacion->currentIndex();
    if (line < 0)
        return;
    alignment.setCurrentLine(line);
    cbNombresAlineacion->showCurrentName(LineNamesHint);
    edPosicion->setText(QString::number(alignment.currentPosition()));
    ShowCurrentCodon();
    if (alignment.alignmentKind() == 2 && cbAnalizarAmino->isChecked())
        setAminoGridRow(line + 1);
}

void TfmHyperCubo::ShowCurrentCodon() {
    alignment.readCurrentCodon();
    pnCodonActual->setText(alignment.currentCodon());
    if (alignment.alignmentKind() == 2)
        FillAminoGrid(); // it ends with the redraw
    else
        DrawModel();
}

void TfmHyperCubo::sbAnteriorClick() {
    if (!alignment.canGoPrevious())
        return;
    alignment.setCurrentPosition(alignment.currentPosition() - 1);
    edPosicion->setText(QString::number(alignment.currentPosition()));
    ShowCurrentCodon();
}

void TfmHyperCubo::sbSiguienteClick() {
    if (!alignment.canGoNext())
        return;
    alignment.setCurrentPosition(alignment.currentPosition() + 1);
    edPosicion->setText(QString::number(alignment.currentPosition()));
    ShowCurrentCodon();
}

void TfmHyperCubo::sbArribaClick() {
    const int line = cbNombresAlineacion->currentIndex();
    if (line < 1)
        return;
    {
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setCurrentIndex(line - 1);
    }
    cbNombresAlineacionChange();
}

void TfmHyperCubo::sbAbajoClick() {
    const int line = cbNombresAlineacion->currentIndex();
    if (line + 1 >= cbNombresAlineacion->count())
        return;
    {
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setCurrentIndex(line + 1);
    }
    cbNombresAlineacionChange();
}

void TfmHyperCubo::edPosicionEnter() {
    const int p = alignment.positionFromEntry(edPosicion->text());
    alignment.setCurrentPosition(p);
    edPosicion->setText(QString::number(p));
    cbNombresAlineacionChange();
}

void TfmHyperCubo::edRuidoEnter() {
    const std::optional<double> v = NumberFormat::parse(edRuido->text());
    if (!v) {
        edRuido->setText(QStringLiteral("2.5"));
        noiseThreshold = 2.5f;
    } else {
        noiseThreshold = float(std::min(std::fabs(*v), 100.0));
        edRuido->setText(NumberFormat::fixed(noiseThreshold, 5, 2));
    }
    if (fmOrdenPorBits)
        fmOrdenPorBits->noise = noiseThreshold;
    DrawModel();
}

void TfmHyperCubo::cbVecino1BitClick() { DrawModel(); }

void TfmHyperCubo::reAlineacionUsuarioChange() {
    if (alignment.reportWriting || alignment.parsePending)
        return;
    alignment.parsePending = true;
    {
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setCurrentIndex(-1);
        cbNombresAlineacion->clear();
        cbNombresAlineacion->fitToNames({});
    }
    cbNombresAlineacion->showCurrentName(LineNamesHint);
    alignment.reset();
    edPosicion->setText(QStringLiteral("0"));
    for (QToolButton* b : {sbBitOrder, sbCopyBitOrder, sbCopySequences}) b->hide();
    if (fmOrdenPorBits)
        fmOrdenPorBits->close();
    cbAnalizarAmino->setChecked(false);
    cbAnalizarAmino->setEnabled(false);
    pnCodonActual->setText(QStringLiteral("_ _ _"));
    fixedList.clear();
    DrawModel();
}

// ------------------------------------------------------------ fixed lists

void TfmHyperCubo::FixCodon(const QString& codon) {
    fixedList.FixCodon(codon, style.ColorVecinos1Bit, style.ColorVecinos2Bit);
}

QChar TfmHyperCubo::AminoOfCodon(const QString& codon) const { return table().aminoOfCodon(codon); }

void TfmHyperCubo::sbFijarImagenClick() {
    const bool column = viewMode() == ViewMode::Column;
    if (alignment.alignmentKind() == 2) {
        if (column) {
            MarkColumnAminos(true);
        } else {
            const QString amino = AlignmentParser::trimmed(pnCodonActual->text()).toString();
            for (const QString& c : codonsOfAmino(table(), code(), amino)) FixCodon(c);
        }
    } else if (column) {
        MarkColumnCodons(true);
    } else {
        FixCodon(alignment.currentCodon());
    }
}

void TfmHyperCubo::sbDeshacerClick() {
    if (fixedList.empty())
        return;
    fixedList.undo(alignment.alignmentKind(), table());
    DrawModel();
}

void TfmHyperCubo::sbLimpiarTodoClick() {
    fixedList.clear();
    DrawModel();
}

void TfmHyperCubo::sbToColumnClick() {
    appendReportLines(fixedList.columnReport(alignment.alignmentKind(), table()));
}

void TfmHyperCubo::sbToLineClick() {
    appendReportLines(fixedList.lineReport(alignment.alignmentKind(), table()));
}

void TfmHyperCubo::appendReportLines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    alignment.reportWriting = true;
    if (textBytes)
        textBytes->appendLines(lines);
    else
        EditorText::appendLines(*reAlineacionUsuario->document(), lines);
    alignment.reportWriting = false;
}
