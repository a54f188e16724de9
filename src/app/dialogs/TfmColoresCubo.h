#pragma once

#include "app/widgets/Panels.h"
#include "model/LazyInstance.h"
#include "view/SceneRenderer.h"

#include <QDialog>

// The colours-and-fonts dialog. Its panels hold the colours and fonts every
// new work window starts with, and the ones the user sets for a window.
class TfmColoresCubo : public QDialog {
    Q_OBJECT
public:
    explicit TfmColoresCubo(QWidget* parent = nullptr);

    ColorPanel* pnColorCubos = nullptr;
    ColorPanel* pnColorEjes = nullptr;
    ColorPanel* pnColorRaton = nullptr;
    ColorPanel* pnColorVecinos1Bit = nullptr;
    ColorPanel* pnColorVecinos2Bit = nullptr;
    ColorPanel* pnColorTransiciones = nullptr;
    ColorPanel* pnColorTransversiones = nullptr;
    FontPanel* pnFontNodos = nullptr;
    FontPanel* pnFontEjes = nullptr;
    FontPanel* pnFontVecinos1Bit = nullptr;
    FontPanel* pnFontVecinos2Bit = nullptr;

    // The shared click handlers of the colour panels and of the font panels.
    void pnColorCubosClick(ColorPanel* sender);
    void pnFontEjesClick(FontPanel* sender);

    // The panel values, as a work window keeps them.
    SceneStyle panelStyle() const;
    void setPanelStyle(const SceneStyle& style);

    int ShowModal();

    // The choosers remember their last choice.
    QColor lastColor() const { return m_lastColor; }
    ModelFont lastFont() const { return m_lastFont; }

private:
    QColor m_lastColor = Qt::black;
    ModelFont m_lastFont;
};

// Made when first used (start-up opens it, the program's end frees it).
extern LazyInstance<TfmColoresCubo> fmColoresCubo;
