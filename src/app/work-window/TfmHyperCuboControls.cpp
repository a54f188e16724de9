// The work window's controls: the two tabs, the Alignment Data page with its
// buttons, the analysis panel above the model and the model's picture with
// its bars.

#include "app/work-window/TfmHyperCubo.h"

#include "app/widgets/Emboss.h"
#include "app/widgets/FlowLayout.h"
#include "app/widgets/LineSelector.h"
#include "app/work-window/LengthValidator.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/ModelImage.h"

#include <QCheckBox>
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
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Makes a flat button that is neither placed nor connected. The caller adds it to a layout, which
// also settles its final parent widget, and connects its clicked signal.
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

} // namespace

// Builds from the inside out: pages, tabs, then setWidget, which puts the content into the window.
// The three builders called after that find the panels, the editor and the bars already made.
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
    buildUsageControls();
    buildTextCommands();
    showModelTab();
    // Connected last, because adding the first tab already makes it current and emits
    // currentChanged; connected earlier, pcCuboChange would run on a half-built window.
    connect(pcCubo, &QTabWidget::currentChanged, this, [this] { pcCuboChange(); });
}

// Stacks three widgets in one place: the editor, the byte view and a notice. showTextPage picks
// among them: a notice that has text comes first, then the byte view while textBytes is held and
// the view has text, otherwise the editor.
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
    sbBitOrder = toolButton(pnBotones, "sbBitOrder", QStringLiteral("Fi&nding sequences"),
                            QStringLiteral("Bit order by columns"));
    sbCopyBitOrder = toolButton(pnBotones, "sbCopyBitOrder", QStringLiteral("Copy new &order"), copyHint);
    sbCopySequences =
        toolButton(pnBotones, "sbCopySequences", QStringLiteral("Copy &sequences"), copyHint);
    for (QToolButton* b : {sbCut, sbCopy, sbPaste, sbClear, sbSelAll, sbUndo, sbSearch, sbReplace,
                           sbPrint, sbBitOrder, sbCopyBitOrder, sbCopySequences})
        bar->addWidget(b);
    // These three serve the bit-order window and start hidden. Nothing in this builder shows them
    // again, so the code that offers that window has to.
    for (QToolButton* b : {sbBitOrder, sbCopyBitOrder, sbCopySequences}) b->hide();
    connectBitOrderButtons();
    // Gets the bar once the twelve buttons are in it, so that what it adds follows them.
    buildTranslationControls(bar);

    reAlineacionUsuario = new QPlainTextEdit(page);
    reAlineacionUsuario->setObjectName(QStringLiteral("reAlineacionUsuario"));
    // Without wrapping, one line of text is one step of the vertical scroll bar. ensureEditorText
    // relies on this when it sets that bar to the number of the byte view's top line.
    reAlineacionUsuario->setLineWrapMode(QPlainTextEdit::NoWrap);
    reAlineacionUsuario->setWordWrapMode(QTextOption::NoWrap);
    // Both bars stay on here and in the byte view, so the visible area keeps its size when the
    // text passes from one widget to the other and the scroll position still fits.
    reAlineacionUsuario->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reAlineacionUsuario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    reAlineacionUsuario->setTabChangesFocus(false);
    // One fixed-width font serves the editor and the byte view, so letters stand in columns and
    // don't shift when the editor takes over. swapDocument gives the editor's font to each
    // document it puts in.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setStyleHint(QFont::Monospace);
    reAlineacionUsuario->setFont(mono);
    // Covers changes made in the editor. swapDocument blocks the editor's signals while it changes
    // the document, and takeText then calls the same handler itself, so a new text is reported
    // once.
    connect(reAlineacionUsuario, &QPlainTextEdit::textChanged, this,
            [this] { reAlineacionUsuarioChange(); });
    textView = new ByteTextView(page);
    textView->setObjectName(QStringLiteral("textView"));
    textView->setFont(mono);
    textView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Gives the byte view an editor that holds the text. ensureEditorText moves the text over and
    // drops textBytes; when the user cancels or the text exceeds the editor's limits it returns
    // false, the bytes stay and the callback gives nullptr.
    textView->setHandOver([this]() -> QPlainTextEdit* {
        return ensureEditorText() ? reAlineacionUsuario : nullptr;
    });
    lbTextNotice = new QLabel(page);
    lbTextNotice->setObjectName(QStringLiteral("lbTextNotice"));
    lbTextNotice->setAlignment(Qt::AlignCenter);
    lbTextNotice->setWordWrap(true);
    textPages = new QStackedWidget(page);
    textPages->setObjectName(QStringLiteral("textPages"));
    textPages->addWidget(reAlineacionUsuario);
    textPages->addWidget(textView);
    textPages->addWidget(lbTextNotice);
    textPages->setCurrentWidget(reAlineacionUsuario);
    v->addWidget(pnBotones);
    v->addWidget(textPages, 1);
    return page;
}

// The neighbour and view choices live in these controls alone: viewMode and sceneOptions read them
// at each drawing. Start values are set before the signals are connected, so building the panel
// runs no handler.
QWidget* TfmHyperCubo::buildAnalysisPanel() {
    pnAnalisis = new QFrame;
    pnAnalisis->setObjectName(QStringLiteral("pnAnalisis"));
    pnAnalisis->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The groups wrap onto further rows when the window is too narrow for
    // one; the panel is at least 73 pixels high.
    auto* h = new FlowLayout(pnAnalisis, 6, 2);
    h->setContentsMargins(4, 2, 4, 2);
    // The content height leaves out the frame and the margins; the 4 is the top and bottom margin
    // of 2 each. With a frame 1 pixel wide this is 73 - 2 - 4 = 67.
    h->setMinimumContentHeight(73 - 2 * pnAnalisis->frameWidth() - 4);
    pnAnalisis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    cbNombresAlineacion = new LineSelector(pnAnalisis);
    cbNombresAlineacion->setObjectName(QStringLiteral("cbNombresAlineacion"));
    cbNombresAlineacion->setMaxVisibleItems(16);
    cbNombresAlineacion->setFont(arialFont(12, true));
    cbNombresAlineacion->setPlaceholderText(QStringLiteral("Empty"));
    cbNombresAlineacion->setToolTip(LineNamesHint);
    cbNombresAlineacion->setMinimumWidth(150);
    // The activated signal comes when the user picks an entry, not when the program sets the
    // index, so code can move the selector without calling this handler.
    connect(cbNombresAlineacion, &QComboBox::activated, this, [this] { cbNombresAlineacionChange(); });
    h->addWidget(cbNombresAlineacion);

    auto* position = new QGroupBox(QStringLiteral(" Position "), pnAnalisis);
    position->setFont(groupFont());
    auto* pl = new QVBoxLayout(position);
    pl->setContentsMargins(4, 2, 4, 2);
    edPosicion = new QLineEdit(QStringLiteral("0"), position);
    edPosicion->setObjectName(QStringLiteral("edPosicion"));
    edPosicion->setFont(arialFont(12, true));
    // With a validator set, QLineEdit emits returnPressed just when the text is acceptable, so
    // Return doesn't run edPosicionEnter on text that LengthValidator refuses.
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
    // A label doesn't fill its background by itself; without this the panel would show through and
    // the Window colour set below would have no effect.
    pnCodonActual->setAutoFillBackground(true);
    {
        QPalette p = pnCodonActual->palette();
        // A TColor has red in its lowest byte, then green, then blue. 4210688 is 404000 in
        // hexadecimal, so red 0, green 64 and blue 64: a dark ground for the bright green letters.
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
    // Auto-repeat makes an arrow that is held down emit clicked again and again, so its handler
    // has to be a step that can run many times in a row.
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
    // Adding this layout makes the arrows children of stepping, though they were created on
    // pnAnalisis. The flow therefore moves the codon and its arrows as one item.
    sl->addLayout(nav);
    h->addWidget(stepping);

    // The noise group stands in a column that has room below it (for the
    // profile strip's switch) within the height of the tallest group.
    auto* noiseColumn = new QWidget(pnAnalisis);
    noiseColumn->setObjectName(QStringLiteral("pnRuido"));
    auto* ncl = new QVBoxLayout(noiseColumn);
    ncl->setContentsMargins(0, 0, 0, 0);
    ncl->setSpacing(2);
    auto* noise = new QGroupBox(QStringLiteral(" Noise "), noiseColumn);
    ncl->addWidget(noise);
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
    h->addWidget(noiseColumn);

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
    // Radio buttons with the same parent exclude each other, so these three need no button group.
    // viewMode doesn't read this one: All is what it falls back to.
    rbVerTodos = new QRadioButton(QStringLiteral("&All"), view);
    rbVerTodos->setObjectName(QStringLiteral("rbVerTodos"));
    rbVerTodos->setChecked(true);
    rbSeleccion = new QRadioButton(QStringLiteral("&Selected"), view);
    rbSeleccion->setObjectName(QStringLiteral("rbSeleccion"));
    rbColumna = new QRadioButton(QStringLiteral("Colum&n"), view);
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
        // Changing from one button to another emits toggled twice, with false from the old one and
        // true from the new. Acting on true alone runs the handler once per change.
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                cbVecino1BitClick();
        });
    }

    // Alt+F, Alt+D and Alt+C open the main window's menus, so no control
    // here answers them: "Fix it" has no key left, the others another letter.
    cbAnalizarAmino = new QCheckBox(QStringLiteral("D&efining"), pnAnalisis);
    cbAnalizarAmino->setObjectName(QStringLiteral("cbAnalizarAmino"));
    cbAnalizarAmino->setFont(groupFont());
    cbAnalizarAmino->setToolTip(QStringLiteral("Defining AA as CODE"));
    // Starts disabled and unchecked. ModelClick heeds its check only for alignments of kind 2,
    // where a click then defines the hovered codon instead of fixing it.
    cbAnalizarAmino->setEnabled(false);
    h->addWidget(cbAnalizarAmino);

    auto* fixing = new QWidget(pnAnalisis);
    auto* fix = new QGridLayout(fixing);
    fix->setContentsMargins(0, 0, 0, 0);
    fix->setSpacing(1);
    sbFijarImagen = toolButton(pnAnalisis, "sbFijarImagen", QStringLiteral("Fix it"),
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
    // Turns off the flat look that toolButton gives. The expanding width lets each button fill its
    // grid cell, so the two rows line up despite captions of different length.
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

// Sets the picture among its bars: zoom on the left, vertical rotation and displacement on the
// right, the horizontal bars below. The camera handlers read the bars' values, so the bars hold
// the state of the view.
QWidget* TfmHyperCubo::buildModelArea() {
    auto* area = new QWidget;
    auto* g = new QGridLayout(area);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(0);
    auto bar = [area](const char* name, Qt::Orientation o, int min, int max, int value,
                      const QString& hint) {
        auto* b = new QScrollBar(o, area);
        b->setObjectName(QLatin1String(name));
        // The range must come before the value, since a scroll bar clamps a value to the range it
        // has at that time. With the default range of 0 to 99 the -20 of sbMoverArrAba would
        // become 0.
        b->setRange(min, max);
        // With a page step of 0 the handle has its smallest size and a paging click in the groove
        // moves nothing; the bars work by dragging or by single steps.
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
    // For the horizontal sbTeta this puts 0 at the right end and 400 at the left.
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
    // The vertical bar uses the horizontal bar's handler, because that one reads both bars and
    // sets the origin in one call.
    connect(sbMoverArrAba, &QScrollBar::valueChanged, this, [this] { sbMoverIzqDerChange(); });
    connect(modelImage, &ModelImage::mouseMoved, this, [this](int x, int y) { ModelMouseMove(x, y); });
    connect(modelImage, &ModelImage::clicked, this, [this] { ModelClick(); });
    // Follows the picture's own size rather than the window's, so the image is also remade when
    // the panel's groups wrap onto another row and leave it less height.
    connect(modelImage, &ModelImage::resized, this, [this] { FormResize(); });
    return area;
}

// Switches without running pcCuboChange. loadTextBytes depends on that: it calls this first, while
// the old text is still held, and takeParsedText runs pcCuboChange later, with the new text and
// its ready parse in place.
void TfmHyperCubo::showModelTab() {
    const QSignalBlocker block(pcCubo);
    pcCubo->setCurrentWidget(tsCubo);
}
