#pragma once

#include <QWidget>

class Canvas;

// The model's image control: shows the window's canvas as last drawn and
// reports mouse moves, clicks and its own resizes.
class ModelImage : public QWidget {
    Q_OBJECT
public:
    explicit ModelImage(QWidget* parent = nullptr);

    void setCanvas(Canvas* canvas);
    Canvas* canvas() const { return m_canvas; }

Q_SIGNALS:
    void mouseMoved(int x, int y);
    void clicked();
    void resized();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Canvas* m_canvas = nullptr;
};
