/*
 * Paints a borrowed canvas's image at the top left corner and turns mouse and size events into
 * signals; it neither draws into nor resizes the canvas.
 */
#include "app/ModelImage.h"

#include "view/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

ModelImage::ModelImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("modelImage"));
    setMouseTracking(true);
    // Qt then skips erasing the background, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
}

// The pointer is kept, not owned: clear it here before the canvas goes.
void ModelImage::setCanvas(Canvas* canvas) {
    m_canvas = canvas;
    update();
}

void ModelImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_canvas) {
        p.drawImage(0, 0, m_canvas->image());
        const QSize s = m_canvas->size();
        // A smaller canvas leaves strips: 300x200 in a 400x250 widget gives 100x250 at the right,
        // then 300x50 below.
        if (s.width() < width())
            p.fillRect(s.width(), 0, width() - s.width(), height(), Qt::white);
        if (s.height() < height())
            p.fillRect(0, s.height(), s.width(), height() - s.height(), Qt::white);
    } else {
        p.fillRect(rect(), Qt::white);
    }
}

void ModelImage::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Q_EMIT mouseMoved(p.x(), p.y());
}

void ModelImage::mouseReleaseEvent(QMouseEvent* e) {
    // A press dragged off the widget before its release is no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void ModelImage::resizeEvent(QResizeEvent*) { Q_EMIT resized(); }
