/*
 * Builds the modal dialog of colour and font panels from a table of rows, and converts between
 * those panels and a SceneStyle. The constructor lays out the rows, hands the panels to the named
 * members and loads SceneStyle::defaults(). A click on a panel goes to a shared handler, which
 * asks userSeam() for a value and changes that one panel; callers read the result through
 * panelStyle().
 */
#include "app/dialogs/TfmColoresCubo.h"

#include "app/program/UserSeam.h"
#include "app/widgets/Emboss.h"

#include <iterator>

LazyInstance<TfmColoresCubo> fmColoresCubo;

TfmColoresCubo::TfmColoresCubo(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmColoresCubo"));
    setWindowTitle(QStringLiteral("Colors & Fonts"));
    setModal(true);
    // Two rows below the first five hold the colours of the single-base neighbours.
    setFixedSize(346, 225 + 2 * 39);
    // Passed to the font chooser until the user picks a font, which then takes its place.
    m_lastFont = makeModelFont(QStringLiteral("MS Sans Serif"), 11, false, false, 0xff000000u);

    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Box | QFrame::Raised);
    bevel->setGeometry(8, 8, 330, 209 + 2 * 39);

    const QFont captionFont = arialFont(13, true, true);
    struct Row {
        const char* caption;
        const char* colorName;
        const char* fontName;
    };
    // The row order matters: the assignments after the loop pick the panels by index, so moving or
    // inserting a row means renumbering them. A null font name gives a row without a font panel.
    const Row rows[] = {
        {"Cubes", "pnColorCubos", "pnFontNodos"},
        {"Edges", "pnColorEjes", "pnFontEjes"},
        {"Mouse over", "pnColorRaton", nullptr},
        {"1 Bit neighbours ", "pnColorVecinos1Bit", "pnFontVecinos1Bit"},
        {"2 Bit neighbours ", "pnColorVecinos2Bit", "pnFontVecinos2Bit"},
        {"Transitions", "pnColorTransiciones", nullptr},
        {"Transversions", "pnColorTransversiones", nullptr},
    };
    constexpr int count = int(std::size(rows));
    ColorPanel* colors[count] = {};
    FontPanel* fonts[count] = {};
    for (int i = 0; i < count; ++i) {
        // Rows are 39 pixels apart: row 0 starts at 20 and row 6 at 254, so its panel ends at 279,
        // inside the bevel that ends at 295.
        const int y = 20 + 39 * i;
        makeEmbossedLabel(this, QLatin1String(rows[i].caption), captionFont, QPoint(20, y + 4),
                          QPoint(21, y + 5), Qt::white, Qt::black);
        colors[i] = new ColorPanel(this);
        colors[i]->setObjectName(QLatin1String(rows[i].colorName));
        colors[i]->setGeometry(136, y, 121, 25);
        // The lambda copies the panel's pointer, because the array and the index are gone by the
        // time of a click.
        connect(colors[i], &ColorPanel::clicked, this,
                [this, p = colors[i]] { pnColorCubosClick(p); });
        if (rows[i].fontName) {
            fonts[i] = new FontPanel(this);
            fonts[i]->setObjectName(QLatin1String(rows[i].fontName));
            fonts[i]->setGeometry(264, y, 65, 25);
            connect(fonts[i], &FontPanel::clicked, this,
                    [this, p = fonts[i]] { pnFontEjesClick(p); });
        }
    }
    pnColorCubos = colors[0];
    pnColorEjes = colors[1];
    pnColorRaton = colors[2];
    pnColorVecinos1Bit = colors[3];
    pnColorVecinos2Bit = colors[4];
    pnColorTransiciones = colors[5];
    pnColorTransversiones = colors[6];
    // fonts[2], fonts[5] and fonts[6] stay null, as their rows name no font panel.
    pnFontNodos = fonts[0];
    pnFontEjes = fonts[1];
    pnFontVecinos1Bit = fonts[3];
    pnFontVecinos2Bit = fonts[4];
    // Has to follow the assignments above, since it writes through the member pointers.
    setPanelStyle(SceneStyle::defaults());
}

// The chooser starts from the last colour picked for any panel, not from this panel's own. Without
// a choice, both the panel and the remembered colour stay as they were.
void TfmColoresCubo::pnColorCubosClick(ColorPanel* sender) {
    const std::optional<QColor> c = userSeam().chooseColor(this, m_lastColor);
    if (!c)
        return;
    m_lastColor = *c;
    // rgb() gives an opaque value, so a chosen transparency does not reach the panel.
    sender->setColor(c->rgb());
}

void TfmColoresCubo::pnFontEjesClick(FontPanel* sender) {
    const std::optional<ModelFont> f = userSeam().chooseFont(this, m_lastFont);
    if (!f)
        return;
    m_lastFont = *f;
    sender->setModelFont(*f);
}

SceneStyle TfmColoresCubo::panelStyle() const {
    SceneStyle s;
    s.ColorCubos = pnColorCubos->color();
    s.ColorEjes = pnColorEjes->color();
    s.ColorRaton = pnColorRaton->color();
    s.ColorVecinos1Bit = pnColorVecinos1Bit->color();
    s.ColorVecinos2Bit = pnColorVecinos2Bit->color();
    s.ColorTransiciones = pnColorTransiciones->color();
    s.ColorTransversiones = pnColorTransversiones->color();
    s.FontEjes = pnFontEjes->modelFont();
    s.FontNodos = pnFontNodos->modelFont();
    s.FontVecinos1Bit = pnFontVecinos1Bit->modelFont();
    s.FontVecinos2Bit = pnFontVecinos2Bit->modelFont();
    return s;
}

// The counterpart of panelStyle(): a panel added to one must be added to the other, or its value
// is lost on the way. The remembered choices are left alone.
void TfmColoresCubo::setPanelStyle(const SceneStyle& s) {
    pnColorCubos->setColor(s.ColorCubos);
    pnColorEjes->setColor(s.ColorEjes);
    pnColorRaton->setColor(s.ColorRaton);
    pnColorVecinos1Bit->setColor(s.ColorVecinos1Bit);
    pnColorVecinos2Bit->setColor(s.ColorVecinos2Bit);
    pnColorTransiciones->setColor(s.ColorTransiciones);
    pnColorTransversiones->setColor(s.ColorTransversiones);
    pnFontEjes->setModelFont(s.FontEjes);
    pnFontNodos->setModelFont(s.FontNodos);
    pnFontVecinos1Bit->setModelFont(s.FontVecinos1Bit);
    pnFontVecinos2Bit->setModelFont(s.FontVecinos2Bit);
}

int TfmColoresCubo::ShowModal() { return userSeam().execModal(*this); }
