/*
 * Runs a work window: the alignment text on one tab, the hypercube model on another. An edit only
 * drops the old results and marks a parse as pending; switching to the model tab does the parse
 * and hands it to the alignment object. The line list, position box and arrow buttons then change
 * that object's line or position and end in ShowCurrentCodon, which redraws. Programmatic changes
 * of the line list are made with its signals blocked, so that its handler runs once, when called
 * directly.
 */
#include "app/work-window/TfmHyperCubo.h"

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "app/dialogs/TfmColoresCubo.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/DataErrorMessages.h"
#include "app/work-window/EditorText.h"
#include "app/work-window/ModelImage.h"
#include "bitorder/TfmOrdenPorBits.h"
#include "model/NumberFormat.h"
#include "model/PropertyTable.h"
#include "props/TfmPropiedades.h"
#include "view/Canvas.h"
#include "view/TAntialiasedLine.h"
#include "view/nxSCoord3D.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

// Shared by all work windows; while it is empty, data errors are shown in the dialog.
std::function<void(const QString&, const QString&)> TfmHyperCubo::dataErrorSink;

TfmHyperCubo::TfmHyperCubo(QWidget* parent) : QMdiSubWindow(parent) {
    setObjectName(QStringLiteral("fmHyperCubo"));
    // Closing must not delete the window, since closeEvent only minimises it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    style = SceneStyle::defaults();
    buildControls();
}

TfmHyperCubo::~TfmHyperCubo() {
    // Destruction starts: redraws and resizes do nothing from here on.
    closing = true;
    profile.clear(); // no count calls back from here on
    // The shared bit-order window may still hold this window's hypercube.
    if (fmOrdenPorBits.exists())
        fmOrdenPorBits->forgetCodons(&codons);
    // The controls go first, while the window is still whole.
    delete m_content;
    // Deleting the content destroys the controls inside it, so these pointers would otherwise
    // dangle.
    m_content = nullptr;
    modelImage = nullptr;
    camera.reset();
    lineDrawer.reset();
    // Released after the image control, which holds a bare pointer to it.
    modelCanvas.reset();
    fixedList.clear();
}

// ------------------------------------------------------------ first show

void TfmHyperCubo::showEvent(QShowEvent* e) {
    QMdiSubWindow::showEvent(e);
    // Show events come again whenever the window is shown anew; the model must be set up only
    // once.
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

// The order matters: the canvas takes its size from the image control, the camera takes its size
// from the canvas, and the cubes are laid out last, when names and neighbours are in place.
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

void TfmHyperCubo::TakeColorsAndFonts() {
    // A dialog not made yet would show the colours and fonts of a window
    // nobody has customised.
    style = fmColoresCubo.exists() ? fmColoresCubo->panelStyle() : SceneStyle::defaults();
}

void TfmHyperCubo::GiveColorsAndFonts() { fmColoresCubo->setPanelStyle(style); }

void TfmHyperCubo::CreateModelImage() {
    // The control lets go of the old canvas first, because the assignment below destroys it while
    // a repaint could still use it.
    modelImage->setCanvas(nullptr);
    auto canvas = std::make_unique<Canvas>(modelImage->size());
    // The labels shaped for the old size serve the new one.
    if (modelCanvas)
        canvas->keepTextsOf(*modelCanvas);
    modelCanvas = std::move(canvas);
    modelImage->setCanvas(modelCanvas.get());
}

// ------------------------------------------------------------ parsing

void TfmHyperCubo::pcCuboChange() {
    // Going to the text only moves the keyboard focus. Parsing waits until the user leaves this
    // tab, so a long edit costs one parse and not one for each change.
    if (pcCubo->currentWidget() == tsAlineacion) {
        // A text still in bytes is shown by the view until it is changed.
        if (showTextView())
            textView->setFocus();
        else if (!textBytes)
            reAlineacionUsuario->setFocus();
        return;
    }
    if (alignment.parsePending) {
        ParseAlignment();
        alignment.parsePending = false;
    }
}

// Takes the parse that is ready or reads the text, fills the line list, gives the result to the
// alignment and shows the first line. The steps that read the parsed data come before applyParse,
// which takes it over by move.
void TfmHyperCubo::ParseAlignment() {
    // The messages of this parse, with the choice to silence the rest.
    DataErrorMessages messages(dataErrorSink);
    profile.clear(); // the counts of the old letters
    profileView = {};
    // A text the program made comes with its parse; any other is read.
    const bool ready = m_readyParse.has_value();
    ParsedAlignment parsed = ready ? std::move(*m_readyParse)
                                   : parseText([&messages](const DataError& e) { messages.report(e); });
    // A ready parse was made earlier, so its errors are reported only now, through the same
    // messages object.
    if (ready)
        for (const DataError& e : m_readyErrors) messages.report(e);
    // Moving the value out leaves the optional filled, so it must be reset or the next parse would
    // take the emptied result as ready.
    m_readyParse.reset();
    m_readyErrors.clear();
    // Without lines the alignment is emptied and the controls follow it; the line list and the
    // position box are not touched.
    if (!parsed.linesBuilt) {
        alignment.reset();
        enableTranslationControls();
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
    // These buttons belong to alignments of kind 2 and are hidden again at the next change of the
    // text.
    if (alignment.alignmentKind() == 2)
        for (QToolButton* b : {sbBitOrder, sbCopyBitOrder, sbCopySequences}) b->show();
    // Called directly because the selection above was made with signals blocked. With no sequences
    // the index is -1 and it returns at once.
    cbNombresAlineacionChange();
    cbAnalizarAmino->setEnabled(alignment.alignmentKind() == 2);
    enableTranslationControls();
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

// The codon must be read from the alignment first, as the label and the redraw both use it.
// Exactly one of the two branches runs, so the model is not drawn twice.
void TfmHyperCubo::ShowCurrentCodon() {
    alignment.readCurrentCodon();
    pnCodonActual->setText(alignment.currentCodon());
    if (alignment.alignmentKind() == 2)
        FillAminoGrid(); // it ends with the redraw
    else
        DrawModel();
}

// The line stays the same, so this goes straight to ShowCurrentCodon and leaves the line list
// alone.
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
    // Covers both the first line and no selection (-1).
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
    // An empty list has index -1 and count 0, so 0 >= 0 returns; with names but no selection, the
    // first line is chosen.
    if (line + 1 >= cbNombresAlineacion->count())
        return;
    {
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setCurrentIndex(line + 1);
    }
    cbNombresAlineacionChange();
}

// What was typed is turned into a position by the alignment and written back, so the box shows the
// position in use rather than the raw entry.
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
        // The sign is dropped and the value limited to 100: -3 becomes 3 and 250 becomes 100. Text
        // that is not a number gives 2.5. The box is rewritten either way, so it agrees with the
        // threshold.
        noiseThreshold = float(std::min(std::fabs(*v), 100.0));
        edRuido->setText(NumberFormat::fixed(noiseThreshold, 5, 2));
    }
    if (fmOrdenPorBits.exists()) // a new one takes the threshold with its first input
        fmOrdenPorBits->noise = noiseThreshold;
    DrawModel();
}

void TfmHyperCubo::cbVecino1BitClick() { DrawModel(); }

// Only the first change after a parse does the work below; later ones find parsePending set and
// return. A change made by appendReportLines also returns early, so writing a report keeps the
// parsed alignment.
void TfmHyperCubo::reAlineacionUsuarioChange() {
    m_readyParse.reset(); // it was the parse of another text
    m_readyErrors.clear();
    if (alignment.reportWriting || alignment.parsePending)
        return;
    // Set before the controls are cleared, so the next visit to the model tab parses the new text.
    alignment.parsePending = true;
    {
        const QSignalBlocker block(cbNombresAlineacion);
        cbNombresAlineacion->setCurrentIndex(-1);
        cbNombresAlineacion->clear();
        cbNombresAlineacion->fitToNames(LineNames());
    }
    cbNombresAlineacion->showCurrentName(LineNamesHint);
    profile.clear();
    alignment.reset();
    edPosicion->setText(QStringLiteral("0"));
    for (QToolButton* b : {sbBitOrder, sbCopyBitOrder, sbCopySequences}) b->hide();
    if (fmOrdenPorBits.exists())
        fmOrdenPorBits->close();
    cbAnalizarAmino->setChecked(false);
    cbAnalizarAmino->setEnabled(false);
    enableTranslationControls();
    pnCodonActual->setText(QStringLiteral("_ _ _"));
    // The fixed codons came from the old text, so they go before the redraw.
    fixedList.clear();
    DrawModel();
}

// ------------------------------------------------------------ fixed lists

void TfmHyperCubo::FixCodon(const QString& codon) {
    fixedList.FixCodon(codon, style.ColorVecinos1Bit, style.ColorVecinos2Bit);
}

QChar TfmHyperCubo::AminoOfCodon(const QString& codon) const { return table().aminoOfCodon(codon); }

// What is fixed depends on two choices: the view (a whole column or the current entry) and the
// alignment kind (aminos for kind 2, otherwise codons).
void TfmHyperCubo::sbFijarImagenClick() {
    const bool column = viewMode() == ViewMode::Column;
    if (alignment.alignmentKind() == 2) {
        if (column) {
            MarkColumnAminos(true);
        } else {
            const QString amino = AlignmentParser::trimmed(pnCodonActual->text()).toString();
            // An amino can have several codons, so one click may fix several.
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

// Writes to whichever form of the text is in use: the bytes, whose view must then be told that
// they grew, or the editor's document. An empty report leaves the text as it is.
void TfmHyperCubo::appendReportLines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    // Must be set before the text grows and cleared afterwards: otherwise the change handler would
    // take the report for an edit, drop the alignment and clear the fixed list.
    alignment.reportWriting = true;
    if (textBytes) {
        textBytes->appendLines(lines);
        textView->textGrew(*textBytes);
    } else
        EditorText::appendLines(*reAlineacionUsuario->document(), lines);
    alignment.reportWriting = false;
}
