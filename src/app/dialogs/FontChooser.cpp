/*
 * Lets the user edit a ModelFont and shows a live sample of it. The constructor copies the initial
 * font into the widgets and its colour into m_color, and from then on these hold the whole state.
 * Each change runs updatePreview(), which takes the font from chosenFont(), the same method the
 * caller uses for the result.
 */
#include "app/dialogs/FontChooser.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FontChooser::FontChooser(const ModelFont& initial, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Font"));
    // fromRgb() ignores the alpha part, so the colour is opaque from here on.
    m_color = QColor::fromRgb(initial.color);
    auto* form = new QFormLayout;
    m_face = new QFontComboBox(this);
    m_face->setCurrentFont(initial.font);
    m_height = new QSpinBox(this);
    // The range is set before the value, because a spin box starts with a maximum of 99 and would
    // cut a height of 120 to that.
    m_height->setRange(1, 999);
    m_height->setSuffix(QStringLiteral(" px"));
    // pixelSize() is -1 for a font sized in points; such a font starts at 11 pixels.
    m_height->setValue(initial.font.pixelSize() > 0 ? initial.font.pixelSize() : 11);
    m_bold = new QCheckBox(QStringLiteral("&Bold"), this);
    m_bold->setChecked(initial.font.bold());
    m_italic = new QCheckBox(QStringLiteral("&Italic"), this);
    m_italic->setChecked(initial.font.italic());
    m_underline = new QCheckBox(QStringLiteral("&Underline"), this);
    m_underline->setChecked(initial.font.underline());
    m_strikeOut = new QCheckBox(QStringLiteral("S&trikeout"), this);
    m_strikeOut->setChecked(initial.font.strikeOut());
    m_colorButton = new QPushButton(QStringLiteral("&Colour..."), this);
    m_preview = new QLabel(QStringLiteral("AaBbYyZz 0.123"), this);
    m_preview->setMinimumHeight(48);
    form->addRow(QStringLiteral("&Font:"), m_face);
    form->addRow(QStringLiteral("&Height:"), m_height);
    form->addRow(QString(), m_bold);
    form->addRow(QString(), m_italic);
    form->addRow(QString(), m_underline);
    form->addRow(QString(), m_strikeOut);
    form->addRow(QString(), m_colorButton);
    form->addRow(QStringLiteral("Sample:"), m_preview);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(m_color, this);
        // A cancelled colour dialog returns an invalid colour, and the old one is kept.
        if (c.isValid()) {
            m_color = c;
            updatePreview();
        }
    });
    for (QCheckBox* b : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(b, &QCheckBox::toggled, this, &FontChooser::updatePreview);
    connect(m_face, &QFontComboBox::currentFontChanged, this, &FontChooser::updatePreview);
    connect(m_height, &QSpinBox::valueChanged, this, &FontChooser::updatePreview);
    // The starting values were set before the signals were connected, so the first sample is drawn
    // by this call.
    updatePreview();
}

ModelFont FontChooser::chosenFont() const {
    // Only the family name is taken from the box; size and style come from the other widgets. The
    // spin box's minimum of 1 keeps the pixel size valid.
    QFont f(m_face->currentFont().family());
    f.setPixelSize(m_height->value());
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    f.setUnderline(m_underline->isChecked());
    f.setStrikeOut(m_strikeOut->isChecked());
    return {f, m_color.rgb()};
}

void FontChooser::updatePreview() {
    const ModelFont f = chosenFont();
    m_preview->setFont(f.font);
    // The font goes through setFont() and the colour through the style sheet.
    m_preview->setStyleSheet(QStringLiteral("color: %1").arg(m_color.name()));
}
