/*
 * Two small panels that act as buttons and show their value through their own palette: setting a
 * colour fills the background, setting a font changes the caption's face and colour, and a left
 * button released inside emits clicked().
 */
#include "app/widgets/Panels.h"

#include "model/Color.h"

#include <QMouseEvent>

ColorPanel::ColorPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // Through the setter, so the background agrees with color() from the start.
    setColor(m_color);
}

void ColorPanel::setColor(Rgb c) {
    m_color = c;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(c));
    setPalette(p);
}

void ColorPanel::mouseReleaseEvent(QMouseEvent* e) {
    // The release point decides: letting go outside the panel reports nothing.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

FontPanel::FontPanel(QWidget* parent) : QLabel(QStringLiteral("FONT"), parent) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setCursor(Qt::PointingHandCursor);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor::fromRgb(rgbFromTColor(14680063)));
    setPalette(p);
}

void FontPanel::setModelFont(const ModelFont& f) {
    m_font = f;
    setFont(f.font);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(f.color));
    setPalette(p);
}

void FontPanel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}
