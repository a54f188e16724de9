/*
 * Declares a dialog that starts from a given font and colour and hands back the edited pair
 * through chosenFont().
 */
#pragma once

#include "view/Canvas.h"

#include <QDialog>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The font chooser: face, character height in pixels, style and colour.
class FontChooser : public QDialog {
    Q_OBJECT
public:
    explicit FontChooser(const ModelFont& initial, QWidget* parent = nullptr);
    ModelFont chosenFont() const;

private:
    void updatePreview();

    QFontComboBox* m_face = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QCheckBox* m_strikeOut = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLabel* m_preview = nullptr;
    // The chosen colour, which no widget holds; the colour button's handler changes it.
    QColor m_color;
};
