#pragma once

#include "view/Canvas.h"

#include <QFrame>
#include <QLabel>

// A sunken panel showing a colour; a click on it is reported.
class ColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit ColorPanel(QWidget* parent = nullptr);
    Rgb color() const { return m_color; }
    void setColor(Rgb c);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    Rgb m_color = 0xff000000u;
};

// A light-yellow panel with the caption "FONT" written in the font it holds.
class FontPanel : public QLabel {
    Q_OBJECT
public:
    explicit FontPanel(QWidget* parent = nullptr);
    const ModelFont& modelFont() const { return m_font; }
    void setModelFont(const ModelFont& f);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    ModelFont m_font;
};
