// The work window's model tab: drawing the model and its highlights, the
// camera's bars, the layouts and the mouse over the nodes.

#include "app/work-window/TfmHyperCubo.h"

#include "app/widgets/AminoCodeModel.h"
#include "app/work-window/ModelImage.h"
#include "view/Canvas.h"
#include "view/ModelLayouts.h"
#include "view/TAntialiasedLine.h"
#include "view/nxSCoord3D.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// The column counts of the window's alignment, for the label frequencies.
class WindowFrequencies : public LabelFrequencies {
public:
    // Keeps a reference, not a copy, so the object must not outlive the alignment; drawScene and
    // ModelMouseMove make it as a local for one pass.
    explicit WindowFrequencies(const AlignmentState& a) : m_a(a) {}
    int alignmentKind() const override { return m_a.alignmentKind(); }
    float CodonFrequency(QStringView codon) const override { return m_a.CodonFrequency(codon); }
    float AminoFrequency(QChar letter) const override { return m_a.AminoFrequency(letter); }

private:
    const AlignmentState& m_a;
};

} // namespace

// ------------------------------------------------------------ drawing

ViewMode TfmHyperCubo::viewMode() const {
    if (rbSeleccion->isChecked())
        return ViewMode::Selected;
    if (rbColumna->isChecked())
        return ViewMode::Column;
    // Tested for null because, unlike the other view buttons, this one isn't made with the
    // analysis panel.
    if (rbUso && rbUso->isChecked())
        return ViewMode::Usage;
    return ViewMode::All;
}

// Takes a snapshot of the window's flags and controls for one drawing or one mouse probe. The
// usage shares are collected just for the Usage view, the node texts each time.
SceneOptions TfmHyperCubo::sceneOptions() {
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
    if (o.view == ViewMode::Usage)
        o.usage = usageShares();
    o.nodeTexts = usageTexts();
    return o;
}

// Redraws the whole model on the canvas, then asks the widget to repaint. The test at the top lets
// setters and bar handlers call this before the canvas and camera exist or while the window
// closes.
void TfmHyperCubo::DrawModel() {
    if (closing || !modelCanvas || !camera || !lineDrawer)
        return;
    CanvasSurface surface(*modelCanvas, *lineDrawer);
    drawScene(surface);
    modelCanvas->endText();
    ++modelDrawCount;
    modelImage->update();
}

// Takes any ModelSurface, so it needs the camera but not the window's canvas. Later steps paint
// over earlier ones: plain model, highlights, usage legend, profile.
void TfmHyperCubo::drawScene(ModelSurface& surface) {
    if (!camera)
        return;
    const SceneOptions options = sceneOptions();
    const WindowFrequencies frequencies(alignment);
    SceneRenderer renderer(surface, codons, table(), *camera, style, options, &frequencies);
    renderer.drawPlainModel();
    HighlightPass(renderer);
    if (options.view == ViewMode::Usage)
        drawUsageLegend(surface);
    if (showProfile)
        drawProfile(surface);
}

// For kind 2 outside the Column view, the current codon's first character is an amino acid letter
// that lights every codon coding for it: in the standard code M lights one, L six. Fixed entries
// come last, in their own colours, and so lie over the current ones.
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

// With fix true each codon goes to FixCodon and r is not used; with fix false it is highlighted on
// r, and a null r does nothing.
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
    const int w = modelAreaSize().width();
    camera->SetObserver(2 * w, w + 8 * sbObservador->value());
    DrawModel();
}

void TfmHyperCubo::sbTetaChange() {
    if (!camera)
        return;
    // The bar's 400 steps cover 0 to 6.0, so one step is 0.015, and the start values 26 and 16
    // give 0.39 and 0.24. SetAngles takes both angles, so the other bar is read too.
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
    const int w = modelAreaSize().width(), h = modelAreaSize().height();
    // Both displacements count from the picture's middle: at 800 by 600, with the bars at 0 and
    // -20, the origin is (400, 280, 400).
    camera->SetOrigin({double(w / 2 + sbMoverIzqDer->value()),
                       double(h / 2 + sbMoverArrAba->value()), double(w / 2)});
    DrawModel();
}

void TfmHyperCubo::FormResize() {
    if (closing || !camera)
        return;
    CreateModelImage();
    placeCamera();
}

void TfmHyperCubo::SetProjection(bool perspective) {
    projection = perspective ? 1 : 0;
    if (camera)
        camera->SetPerspective(perspective);
    DrawModel();
}

// The positions go in before the bars are set, since a bar whose value changes sets the camera and
// redraws through its handler at once. sbMoverIzqDer is left as it is.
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
        // Moves that report the same point again are not redrawn. For a new point DrawModel first
        // removes the highlights of the node left behind, and the new ones go on top.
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
        // Runs once on leaving a node; with hovering false, further moves over empty space draw
        // nothing.
        DrawModel();
        hovering = false;
        modelImage->setCursor(Qt::ArrowCursor);
        hoveredCodon.clear();
    }
}

void TfmHyperCubo::ModelClick() {
    // The click brings no position: the codon is the one stored by the last mouse move, and it is
    // empty once a move has left the node.
    if (alignment.alignmentKind() == 2 && cbAnalizarAmino->isChecked())
        defineHoveredCodon();
    else
        FixCodon(hoveredCodon);
}
