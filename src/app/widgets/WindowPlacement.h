#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where windows of their own open: as functions of the screen's available
// geometry and of the windows already there, so they can be checked for
// any screen. All rectangles are on the screen, frames included.
namespace WindowPlacement {

// A frame of `size` beside the window `work`: to its right where the
// screen has room, else to its left, else over its right part. It never
// covers `keepClear` (the main window's menu bar and tool bar) and stays in
// `available`, shrinking to what the screen offers there.
QRect beside(QSize size, const QRect& work, const QRect& keepClear, const QRect& available);

// `wanted` moved off `other` when the two would overlap: below it where the
// screen has room, else above it, else to its right, else to its left;
// within `available` as far as it fits.
QRect clearOf(const QRect& wanted, const QRect& other, const QRect& available);

// What the window manager adds around a window's own geometry, as it is for
// that window now (nothing before it is shown).
QMargins frameMargins(const QWidget& window);

} // namespace WindowPlacement
