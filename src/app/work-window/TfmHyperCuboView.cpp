// The work window's view commands: the vector figure of the picture, Fit,
// and the mouse on the model.

#include "app/work-window/TfmHyperCubo.h"

#include "app/work-window/ModelImage.h"
#include "app/work-window/ModelNavigator.h"
#include "model/TessaronError.h"
#include "view/Canvas.h"
#include "view/ModelFit.h"
#include "view/ModelSurface.h"
#include "view/VectorFigure.h"
#include "view/nxSCoord3D.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QScrollBar>

void TfmHyperCubo::buildViewControls() {
    navigator = new ModelNavigator(*this);

    // The third switch of the Neighbours group, below the two-bit one.
    QWidget* group = cbVecino2Bit->parentWidget();
    cbMutaciones = new QCheckBox(QStringLiteral("&Mutations"), group);
    cbMutaciones->setObjectName(QStringLiteral("cbMutaciones"));
    cbMutaciones->setFont(cbVecino2Bit->font());
    cbMutaciones->setToolTip(
        QStringLiteral("Codons one base change away: transitions and transversions"));
    if (auto* column = qobject_cast<QBoxLayout*>(group->layout())) {
        const int at = column->indexOf(cbVecino2Bit);
        column->insertWidget(at < 0 ? column->count() : at + 1, cbMutaciones);
    } else if (group->layout()) {
        group->layout()->addWidget(cbMutaciones);
    }
    connect(cbMutaciones, &QCheckBox::toggled, this, [this] { cbVecino1BitClick(); });
}

void TfmHyperCubo::saveVectorFigure(const QString& path) {
    if (!modelCanvas || !camera)
        throw TessaronError(QStringLiteral("Cannot create file ") + path);
    // The figure is the scene DrawModel paints, at the size of the picture.
    VectorFigure::write(path, modelCanvas->size(), [this](ModelSurface& s) { drawScene(s); });
}

void TfmHyperCubo::Fit() {
    if (closing || !camera || !modelCanvas || !lineDrawer)
        return;
    navigator->applyPending();
    // Each label as large as it is in the largest of the fonts it may take.
    const SceneOptions options = sceneOptions();
    SceneRenderer labels(*modelCanvas, codons, table(), *camera, *lineDrawer, style, options,
                         nullptr);
    std::array<QSize, 64> boxes;
    const std::array<const ModelFont*, 3> fonts = {&style.FontNodos, &style.FontVecinos1Bit,
                                                   &style.FontVecinos2Bit};
    for (int v = 0; v < 64; ++v) {
        const QString text = labels.nodeLabel(v);
        QSize box;
        for (const ModelFont* f : fonts) {
            const QFontMetrics m(f->font);
            box = box.expandedTo(QSize(m.horizontalAdvance(text), m.height()));
        }
        boxes[size_t(v)] = box;
    }
    const ModelFit::Bars bars = ModelFit::fit(
        *camera, codons, boxes, modelAreaSize(), FitMargin,
        {sbObservador->minimum(), sbObservador->maximum()},
        {sbMoverIzqDer->minimum(), sbMoverIzqDer->maximum()},
        {sbMoverArrAba->minimum(), sbMoverArrAba->maximum()});
    // As a layout does: each bar that moves runs its handler.
    sbObservador->setValue(bars.zoom);
    sbMoverIzqDer->setValue(bars.shiftX);
    sbMoverArrAba->setValue(bars.shiftY);
}
