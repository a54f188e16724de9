/*
 * Paints the canvas and turns raw mouse, wheel and key events into gestures. A press only records
 * the button and the place; moving far enough makes it a drag, and a release without a drag
 * becomes a click on the strip or on the picture. The canvas is a bare pointer owned elsewhere, so
 * it must be replaced or set to null before it is destroyed.
 */
#include "app/work-window/ModelImage.h"

#include "view/Canvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

ModelImage::ModelImage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("modelImage"));
    // Without tracking, moves would arrive only while a button is held, and mouseMoved reports
    // plain moves too.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(1, 1);
    // A click on the model gives it the keyboard, for the F key.
    setFocusPolicy(Qt::ClickFocus);
}

void ModelImage::setCanvas(Canvas* canvas) {
    m_canvas = canvas;
    update();
}

void ModelImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_canvas) {
        p.drawImage(0, 0, m_canvas->image());
        const QSize s = m_canvas->size();
        // The canvas can be smaller than the widget. For 300 by 200 in 400 by 250, the right strip
        // is 100 by 250 and the lower one 300 by 50, so the corner is filled once.
        if (s.width() < width())
            p.fillRect(s.width(), 0, width() - s.width(), height(), Qt::white);
        if (s.height() < height())
            p.fillRect(0, s.height(), s.width(), height() - s.height(), Qt::white);
    } else {
        p.fillRect(rect(), Qt::white);
    }
}

void ModelImage::mousePressEvent(QMouseEvent* e) {
    if (m_button != Qt::NoButton)
        return; // a second button changes nothing until the first is up
    const Qt::MouseButton b = e->button();
    if (b != Qt::LeftButton && b != Qt::RightButton && b != Qt::MiddleButton)
        return;
    m_button = b;
    m_pressAt = e->position().toPoint();
    m_dragging = false;
}

void ModelImage::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Small movements below the system's drag distance still count as a click. Once a drag has
    // begun it stays one, even if the mouse returns to where it started.
    if (m_button != Qt::NoButton && !m_dragging &&
        (p - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        m_dragging = true;
        const Drag kind = m_button == Qt::LeftButton ? Drag::Rotate : Drag::Shift;
        setCursor(kind == Drag::Rotate ? Qt::ClosedHandCursor : Qt::SizeAllCursor);
        Q_EMIT dragStarted(kind);
    }
    if (m_dragging)
        Q_EMIT dragMoved(p - m_pressAt, e->modifiers());
    else
        Q_EMIT mouseMoved(p.x(), p.y());
}

void ModelImage::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != m_button)
        return;
    // The state is copied and reset before the signals, so a handler that asks dragging() already
    // gets false and a new press can start.
    const bool wasDragging = m_dragging;
    const Qt::MouseButton b = m_button;
    m_button = Qt::NoButton;
    m_dragging = false;
    if (wasDragging) {
        setCursor(Qt::ArrowCursor);
        Q_EMIT dragFinished();
    } else if (b == Qt::LeftButton && m_stripArea.contains(e->position().toPoint())) {
        // The strip is asked first, as it lies within the picture; otherwise its clicks would be
        // reported as clicks on the model.
        Q_EMIT stripClicked(e->position().toPoint());
    } else if (b == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void ModelImage::wheelEvent(QWheelEvent* e) {
    // Fine-grained wheels and touch pads send parts of a notch; they add up.
    m_wheelRest += e->angleDelta().y();
    // A notch is 120 units and the division drops the fraction toward zero: three events of 50
    // give one notch and leave 30, and the same turned backwards gives -1 and leaves -30.
    const int notches = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
    m_wheelRest -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0 && m_stripArea.contains(e->position().toPoint()))
        Q_EMIT stripWheel(e->position().toPoint(), notches);
    else if (notches != 0)
        Q_EMIT wheelTurned(notches);
    e->accept();
}

void ModelImage::keyPressEvent(QKeyEvent* e) {
    // F with Shift, Ctrl or Alt is not taken and goes to the base class like other keys.
    if (e->key() == Qt::Key_F && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Q_EMIT fitRequested();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ModelImage::resizeEvent(QResizeEvent*) { Q_EMIT resized(); }
