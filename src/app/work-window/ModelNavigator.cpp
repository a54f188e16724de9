#include "app/work-window/ModelNavigator.h"

#include "app/work-window/TfmHyperCubo.h"

#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

ModelNavigator::ModelNavigator(TfmHyperCubo& window) : QObject(&window), m_window(window) {
    m_frame.setSingleShot(true);
    connect(&m_frame, &QTimer::timeout, this, [this] { applyPending(); });
    ModelImage* image = window.modelImage;
    connect(image, &ModelImage::dragStarted, this, [this](ModelImage::Drag k) { dragStarted(k); });
    connect(image, &ModelImage::dragMoved, this,
            [this](QPoint o, Qt::KeyboardModifiers m) { dragMoved(o, m); });
    connect(image, &ModelImage::dragFinished, this, [this] { applyPending(); });
    connect(image, &ModelImage::wheelTurned, this, [this](int n) { wheelTurned(n); });
    connect(image, &ModelImage::fitRequested, this, [this] { m_window.Fit(); });
}

void ModelNavigator::dragStarted(ModelImage::Drag kind) {
    applyPending();
    m_kind = kind;
    const TfmHyperCubo& w = m_window;
    m_startBars = kind == ModelImage::Drag::Rotate
                      ? QPoint(w.sbTeta->value(), w.sbFi->value())
                      : QPoint(w.sbMoverIzqDer->value(), w.sbMoverArrAba->value());
    m_lastOffset = QPoint();
    m_turned = QPointF();
}

void ModelNavigator::dragMoved(QPoint offset, Qt::KeyboardModifiers modifiers) {
    if (m_kind == ModelImage::Drag::Rotate) {
        // Each stretch of the way at the rate of the keys held along it, so
        // pressing or letting go of Shift never makes the model jump.
        const double rate = modifiers & Qt::ShiftModifier ? 1.0 : RotationStepsPerPixel;
        m_turned += QPointF(offset - m_lastOffset) * rate;
        m_lastOffset = offset;
        m_pendingDrag = m_turned.toPoint();
    } else {
        m_pendingDrag = offset;
    }
    schedule();
}

void ModelNavigator::wheelTurned(int notches) {
    m_pendingNotches += notches;
    schedule();
}

int ModelNavigator::frameMilliseconds() const {
    const QScreen* s = m_window.screen();
    const double rate = s && s->refreshRate() > 1.0 ? s->refreshRate() : 60.0;
    return std::max(1, int(std::lround(1000.0 / rate)));
}

void ModelNavigator::schedule() {
    if (m_frame.isActive())
        return;
    // The first movement after a pause shows at once; then one a frame.
    const qint64 since = m_sinceApplied.isValid() ? m_sinceApplied.elapsed() : LLONG_MAX;
    const int frame = frameMilliseconds();
    m_frame.start(since >= frame ? 0 : int(frame - since));
}

namespace {

// Moves the first bar without its handler, then the second with it; when the
// second does not move, the first one's handler runs instead. Both handlers
// read both bars, so this is one redraw with both positions.
void setPair(QScrollBar* first, int a, QScrollBar* second, int b,
             const std::function<void()>& firstHandler) {
    const int before = first->value();
    {
        const QSignalBlocker block(first);
        first->setValue(a);
    }
    const int secondBefore = second->value();
    second->setValue(b);
    if (second->value() == secondBefore && first->value() != before)
        firstHandler();
}

} // namespace

void ModelNavigator::applyPending() {
    m_frame.stop();
    if (!pending())
        return;
    m_sinceApplied.start();
    TfmHyperCubo& w = m_window;
    if (m_pendingDrag) {
        const QPoint o = *m_pendingDrag;
        m_pendingDrag.reset();
        if (m_kind == ModelImage::Drag::Rotate) {
            // The side of the model nearest the viewer follows the mouse.
            setPair(w.sbTeta, m_startBars.x() - o.x(), w.sbFi, m_startBars.y() - o.y(),
                    [&w] { w.sbTetaChange(); });
        } else {
            // The picture follows the mouse, pixel for pixel.
            setPair(w.sbMoverIzqDer, m_startBars.x() + o.x(), w.sbMoverArrAba,
                    m_startBars.y() + o.y(), [&w] { w.sbMoverIzqDerChange(); });
        }
    }
    if (m_pendingNotches != 0) {
        const int steps = m_pendingNotches * ZoomStepsPerNotch;
        m_pendingNotches = 0;
        w.sbObservador->setValue(w.sbObservador->value() + steps);
    }
}
