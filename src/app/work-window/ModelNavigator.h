#pragma once

#include "app/work-window/ModelImage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <optional>

class TfmHyperCubo;

// Turns the mouse on a work window's model into positions of its view bars:
// the wheel moves the zoom bar, a left drag the two rotation bars (a step
// every three pixels, every pixel with Shift held) and a right or middle drag
// the two shift bars, a pixel a step. The bars' own handlers
// move the camera and redraw, so the view is exactly what the bars say. While
// the mouse moves faster than the screen shows, the bars take only the latest
// position, once a frame.
class ModelNavigator : public QObject {
    Q_OBJECT
public:
    explicit ModelNavigator(TfmHyperCubo& window);

    // Zoom steps of one wheel notch.
    static constexpr int ZoomStepsPerNotch = 5;
    // Rotation steps a pixel of a drag: a third, for a steady hand; with
    // Shift held one a pixel.
    static constexpr double RotationStepsPerPixel = 1.0 / 3.0;

    // Sets the bars to what the mouse asked for since the last frame.
    void applyPending();
    bool pending() const { return m_pendingDrag.has_value() || m_pendingNotches != 0; }

private:
    void dragStarted(ModelImage::Drag kind);
    void dragMoved(QPoint offset, Qt::KeyboardModifiers modifiers);
    void wheelTurned(int notches);
    void schedule();
    int frameMilliseconds() const;

    TfmHyperCubo& m_window;
    ModelImage::Drag m_kind = ModelImage::Drag::Rotate;
    QPoint m_startBars; // the two bars of the drag when it started
    QPoint m_lastOffset; // of the mouse at the last move of a rotation
    QPointF m_turned;    // rotation steps so far, each move at its own rate
    std::optional<QPoint> m_pendingDrag;
    int m_pendingNotches = 0;
    QTimer m_frame;
    QElapsedTimer m_sinceApplied;
};
