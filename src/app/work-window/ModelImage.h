#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

class Canvas;

// The model's image control: shows the window's canvas as last drawn and
// reports mouse moves, clicks and its own resizes, and the gestures that move
// the view: a drag with a button held (left: rotate, right or middle: shift),
// the wheel, and the F key.
class ModelImage : public QWidget {
    Q_OBJECT
public:
    enum class Drag { Rotate, Shift };

    explicit ModelImage(QWidget* parent = nullptr);

    void setCanvas(Canvas* canvas);
    Canvas* canvas() const { return m_canvas; }

    bool dragging() const { return m_dragging; }

    // The part of the picture the profile strip takes (empty without one):
    // a click or the wheel there is the strip's.
    void setStripArea(const QRect& r) { m_stripArea = r; }

Q_SIGNALS:
    void mouseMoved(int x, int y);
    void clicked();
    void resized();
    // A drag starts once the mouse has moved a few pixels from where the
    // button went down; the offset is always from that point, with the keys
    // held at this move (Shift turns the model faster).
    void dragStarted(ModelImage::Drag kind);
    void dragMoved(QPoint offset, Qt::KeyboardModifiers modifiers);
    void dragFinished();
    // Whole wheel notches, away from the user positive.
    void wheelTurned(int notches);
    void fitRequested();
    void stripClicked(QPoint at);
    void stripWheel(QPoint at, int notches);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Canvas* m_canvas = nullptr;
    Qt::MouseButton m_button = Qt::NoButton; // the button that went down first
    QPoint m_pressAt;
    bool m_dragging = false;
    int m_wheelRest = 0; // eighths of a degree not yet a whole notch
    QRect m_stripArea;
};
