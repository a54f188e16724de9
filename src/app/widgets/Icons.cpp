/*
 * Draws the program's button pictures in code, choosing the drawing by the button's name.
 * forButton() returns an icon that holds just a recipe; on its first paint or size question
 * DrawnWhenShown runs forButtonDrawnNow(), which renders a pixmap through draw(), or for the More
 * button calls more(). The More pictures come from a strip with a normal and a disabled half,
 * whose background colour is turned transparent before it is cut in two. Apart from these and the
 * application icon, the coordinates are those of a 20 x 20 square with y growing downwards.
 */
#include "app/widgets/Icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace Icons {

namespace {

// The shared palette of the button pictures: outlines, the main colour, the contrasting marks and
// the fill of pages and windows.
const QColor Ink(40, 48, 72);
const QColor Accent(128, 128, 255);
const QColor Warm(221, 10, 4);
const QColor Paper(250, 250, 244);

using Painter = void (*)(QPainter&);

// A sheet with its top right corner cut off by 4 units. Like the other helpers it leaves its own
// pen and brush on the painter, so a caller sets them again before drawing more.
void page(QPainter& p, QRectF r) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setBrush(Paper);
    p.setPen(QPen(Ink, 1.2));
    p.drawPath(path);
}

// A wire cube: the front square has its top left corner at `o` and side `s`, and the back square
// is the same moved right and up by `d`. The whole needs s + d each way: a side of 9 and depth of
// 5 from (3, 8) fills x 3 ... 17 and y 3 ... 17.
void cube(QPainter& p, QPointF o, double s, double d, const QColor& c) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.3));
    const QRectF front(o, QSizeF(s, s));
    const QRectF back = front.translated(d, -d);
    p.drawRect(front);
    p.drawRect(back);
    p.drawLine(front.topLeft(), back.topLeft());
    p.drawLine(front.topRight(), back.topRight());
    p.drawLine(front.bottomLeft(), back.bottomLeft());
    p.drawLine(front.bottomRight(), back.bottomRight());
}

// A small window frame; the title strip is filled last and so covers the frame's top edge.
void window(QPainter& p, QRectF r) {
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 3), Accent);
}

// Later strokes cover earlier ones, so the order within a branch is part of the picture. A name
// that matches no branch draws nothing and leaves the picture transparent. The names must be
// spelled exactly as the buttons' names, capitals included.
void draw(const QString& name, QPainter& p) {
    if (name == QLatin1String("sbNew")) {
        // The cross sits on the page's lower right corner, so it must be drawn after the page.
        page(p, QRectF(4, 2, 12, 16));
        p.setPen(QPen(Warm, 2));
        p.drawLine(QPointF(14, 12), QPointF(14, 18));
        p.drawLine(QPointF(11, 15), QPointF(17, 15));
    } else if (name == QLatin1String("sbOpen")) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(240, 210, 120));
        p.drawRect(QRectF(2, 6, 16, 11));
        p.setBrush(QColor(250, 228, 150));
        p.drawPolygon(QPolygonF({QPointF(4, 9), QPointF(19, 9), QPointF(17, 17), QPointF(2, 17)}));
    } else if (name == QLatin1String("sbImport") || name == QLatin1String("sbExportFasta")) {
        // An arrow going into a page (import) or coming out of it (export).
        const bool in = name == QLatin1String("sbImport");
        // The page makes room for the arrow's free end: for import it lies at x 7 ... 18 and the
        // arrow runs from 1 to 13, for export it lies at 2 ... 13 and the arrow runs from 8 to 19.
        page(p, in ? QRectF(7, 2, 11, 16) : QRectF(2, 2, 11, 16));
        p.setPen(QPen(in ? Accent : Warm, 2.2));
        const double tail = in ? 1 : 8, tip = in ? 13 : 19;
        p.drawLine(QPointF(tail, 10), QPointF(tip, 10));
        p.drawLine(QPointF(tip, 10), QPointF(tip - 4, 6.5));
        p.drawLine(QPointF(tip, 10), QPointF(tip - 4, 13.5));
    } else if (name == QLatin1String("sbClose") || name == QLatin1String("sbCloseAll")) {
        // The second window goes behind, so it is drawn before the front one.
        if (name == QLatin1String("sbCloseAll"))
            window(p, QRectF(6, 2, 12, 10));
        window(p, QRectF(2, 6, 12, 11));
        p.setPen(QPen(Warm, 2));
        p.drawLine(QPointF(5, 10), QPointF(11, 16));
        p.drawLine(QPointF(11, 10), QPointF(5, 16));
    } else if (name == QLatin1String("sbSaveAling") || name == QLatin1String("sbSaveImage")) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Accent);
        p.drawRect(QRectF(3, 3, 14, 14));
        p.setBrush(Paper);
        p.drawRect(QRectF(6, 3, 8, 5));
        p.drawRect(QRectF(5, 11, 10, 6));
        // The disk is shared by both save buttons; the small cube on its label marks the one for
        // the image.
        if (name == QLatin1String("sbSaveImage"))
            cube(p, QPointF(7, 13), 3, 1.5, Warm);
    } else if (name == QLatin1String("sbSaveVector")) {
        // A curve with its two end nodes beside the disk: a drawing, not pixels.
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Accent);
        p.drawRect(QRectF(3, 3, 14, 14));
        p.setBrush(Paper);
        p.drawRect(QRectF(6, 3, 8, 5));
        p.drawRect(QRectF(5, 11, 10, 6));
        QPainterPath curve(QPointF(6, 16));
        curve.cubicTo(QPointF(7, 11), QPointF(13, 17), QPointF(14, 12));
        // The disk's brush must be switched off first, since drawPath() also fills the area
        // between the curve and the line joining its ends.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Warm, 1.4));
        p.drawPath(curve);
        p.fillRect(QRectF(5, 15, 2, 2), Ink);
        p.fillRect(QRectF(13, 11, 2, 2), Ink);
    } else if (name == QLatin1String("sbFit")) {
        // A cube held by the four corners of the picture.
        p.setPen(QPen(Ink, 1.5));
        for (QPointF c : {QPointF(2, 2), QPointF(18, 2), QPointF(2, 18), QPointF(18, 18)}) {
            // Both strokes point inwards from the corner: at (18, 2) dx is -4 and dy is 4.
            const double dx = c.x() < 10 ? 4 : -4, dy = c.y() < 10 ? 4 : -4;
            p.drawLine(c, c + QPointF(dx, 0));
            p.drawLine(c, c + QPointF(0, dy));
        }
        cube(p, QPointF(6, 8), 6, 3, Accent);
    } else if (name == QLatin1String("sbExit")) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(200, 170, 120));
        p.drawRect(QRectF(3, 2, 9, 16));
        p.setPen(QPen(Warm, 2));
        p.drawLine(QPointF(9, 10), QPointF(18, 10));
        p.drawLine(QPointF(15, 7), QPointF(18, 10));
        p.drawLine(QPointF(15, 13), QPointF(18, 10));
    } else if (name == QLatin1String("sbPrint")) {
        // The three parts overlap from back to front: the box hides the foot of the upper sheet,
        // and the lower sheet lies over the box.
        page(p, QRectF(5, 1, 10, 8));
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(2, 8, 16, 7));
        page(p, QRectF(5, 13, 10, 6));
    } else if (name == QLatin1String("sbCopy")) {
        page(p, QRectF(2, 2, 10, 12));
        page(p, QRectF(8, 6, 10, 12));
    } else if (name == QLatin1String("sbNodeEmpty") || name == QLatin1String("sbEdgeEmpty")) {
        p.setPen(QPen(Ink, 1.5));
        p.setBrush(Paper);
        if (name == QLatin1String("sbNodeEmpty")) {
            p.drawEllipse(QRectF(4, 4, 12, 12));
        } else {
            // The line comes first, so that the filled end circles cover its ends.
            p.drawLine(QPointF(3, 16), QPointF(17, 4));
            p.drawEllipse(QRectF(1, 14, 4, 4));
            p.drawEllipse(QRectF(15, 2, 4, 4));
        }
        // One stroke across the picture, shared by the node and the edge button.
        p.setPen(QPen(Warm, 2));
        p.drawLine(QPointF(3, 3), QPointF(17, 17));
    } else if (name == QLatin1String("sbNodeFrec")) {
        p.setPen(Qt::NoPen);
        p.setBrush(Accent);
        // The bars differ in height but all stand on y = 18, so a changed top needs a changed
        // height: 10 + 8, 4 + 14 and 7 + 11.
        p.drawRect(QRectF(3, 10, 3, 8));
        p.drawRect(QRectF(8.5, 4, 3, 14));
        p.setBrush(Warm);
        p.drawRect(QRectF(14, 7, 3, 11));
    } else if (name == QLatin1String("sbAbsValue")) {
        p.setPen(QPen(Ink, 1.6));
        p.drawLine(QPointF(4, 3), QPointF(4, 17));
        p.drawLine(QPointF(16, 3), QPointF(16, 17));
        p.setPen(QPen(Warm, 1.6));
        p.drawLine(QPointF(7, 6), QPointF(13, 14));
        p.drawLine(QPointF(13, 6), QPointF(7, 14));
    } else if (name == QLatin1String("sbFormat")) {
        page(p, QRectF(3, 2, 14, 16));
        p.setPen(QPen(Accent, 1.2));
        // Four lines, at y = 6, 9, 12 and 15.
        for (int y = 6; y <= 15; y += 3) p.drawLine(QPointF(6, y), QPointF(14, y));
    } else if (name == QLatin1String("sbToolbar")) {
        window(p, QRectF(2, 3, 16, 14));
        p.fillRect(QRectF(3, 7, 14, 3), QColor(200, 200, 215));
    } else if (name == QLatin1String("sbProperties")) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRect(QRectF(2, 3, 16, 14));
        p.fillRect(QRectF(2.5, 3.5, 15, 3), Accent);
        // Three rules, at y = 10, 13 and 16, below the title strip; the upright one then divides
        // the rows into two columns.
        for (int y = 10; y < 17; y += 3) p.drawLine(QPointF(2, y), QPointF(18, y));
        p.drawLine(QPointF(8, 3), QPointF(8, 17));
    } else if (name == QLatin1String("sbModelLines")) {
        cube(p, QPointF(3, 7), 10, 4, Accent);
    } else if (name == QLatin1String("sbColoresFonts")) {
        // The four swatches form a 2 x 2 block, filled row by row: number 3 goes to column 1, row
        // 1, at (8, 8). The letter is drawn later and overlaps them.
        const QColor colors[4] = {Warm, Accent, QColor(170, 187, 113), QColor(202, 185, 125)};
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(2 + (i % 2) * 6, 2 + (i / 2) * 6, 5, 5), colors[i]);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Ink);
        p.drawText(QRectF(9, 6, 11, 14), Qt::AlignCenter, QStringLiteral("A"));
    } else if (name == QLatin1String("sbIsometric")) {
        cube(p, QPointF(3, 8), 9, 5, Ink);
    } else if (name == QLatin1String("sbPerspective")) {
        // Drawn by hand because cube() makes both squares the same size, while here the back one
        // is 6 wide against 11 in front; the four lines join matching corners.
        p.setPen(QPen(Ink, 1.3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 7, 11, 11));
        p.drawRect(QRectF(10, 3, 6, 6));
        p.drawLine(QPointF(2, 7), QPointF(10, 3));
        p.drawLine(QPointF(13, 7), QPointF(16, 3));
        p.drawLine(QPointF(13, 18), QPointF(16, 9));
        p.drawLine(QPointF(2, 18), QPointF(10, 9));
    } else if (name == QLatin1String("sbCubesView")) {
        cube(p, QPointF(2, 6), 7, 3, Accent);
        cube(p, QPointF(10, 10), 7, 3, Warm);
    } else if (name == QLatin1String("sbMincrossView")) {
        // Two rows of two cubes, coloured by column: number 3 stands at (11, 12) in the warm
        // colour.
        for (int i = 0; i < 4; ++i)
            cube(p, QPointF(2 + (i % 2) * 9, 4 + (i / 2) * 8), 5, 2, i % 2 ? Warm : Accent);
    } else if (name == QLatin1String("sbHyperView")) {
        // The outer front square spans (2, 5) to (15, 18) and the inner one (6, 9) to (11, 14);
        // the thin lines join their top left and bottom right corners, so moving a cube means
        // moving these ends too.
        cube(p, QPointF(2, 5), 13, 3, Accent);
        cube(p, QPointF(6, 9), 5, 1.5, Warm);
        p.setPen(QPen(Ink, 0.8));
        p.drawLine(QPointF(2, 5), QPointF(6, 9));
        p.drawLine(QPointF(15, 18), QPointF(11, 14));
    } else if (name == QLatin1String("sbCascade")) {
        // Each window is 3 units further right and down and covers part of the one before.
        window(p, QRectF(2, 2, 11, 9));
        window(p, QRectF(5, 5, 11, 9));
        window(p, QRectF(8, 8, 11, 9));
    } else if (name == QLatin1String("sbVertical")) {
        window(p, QRectF(2, 3, 7, 14));
        window(p, QRectF(11, 3, 7, 14));
    } else if (name == QLatin1String("sbHorizontal")) {
        window(p, QRectF(2, 2, 16, 7));
        window(p, QRectF(2, 11, 16, 7));
    } else if (name == QLatin1String("sbHelp") || name == QLatin1String("SpeedButton4")) {
        // Both buttons share the disc; the name decides its colour and whether it carries a
        // question mark or an i.
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(name == QLatin1String("sbHelp") ? Accent : QColor(170, 187, 113));
        p.drawEllipse(QRectF(2, 2, 16, 16));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(13);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter,
                   name == QLatin1String("sbHelp") ? QStringLiteral("?") : QStringLiteral("i"));
    } else if (name == QLatin1String("sbCut")) {
        // Scissors: two blades crossing, two handles.
        p.setPen(QPen(Ink, 1.4));
        p.drawLine(QPointF(6, 2), QPointF(12, 13));
        p.drawLine(QPointF(14, 2), QPointF(8, 13));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Warm, 1.6));
        p.drawEllipse(QRectF(4, 12, 5, 5));
        p.drawEllipse(QRectF(11, 12, 5, 5));
    } else if (name == QLatin1String("sbPaste")) {
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(QColor(200, 170, 120));
        p.drawRect(QRectF(3, 3, 12, 15));
        p.setBrush(QColor(190, 190, 200));
        p.drawRect(QRectF(6, 1.5, 6, 3));
        // Last, so that the sheet lies over the board.
        page(p, QRectF(9, 8, 9, 11));
    } else if (name == QLatin1String("sbClear")) {
        page(p, QRectF(3, 2, 12, 16));
        p.setPen(QPen(Accent, 1.2));
        for (int y = 6; y <= 15; y += 3) p.drawLine(QPointF(5, y), QPointF(13, y));
        p.setPen(QPen(Warm, 2));
        p.drawLine(QPointF(10, 10), QPointF(18, 18));
        p.drawLine(QPointF(18, 10), QPointF(10, 18));
    } else if (name == QLatin1String("sbSelAll")) {
        page(p, QRectF(3, 2, 14, 16));
        // The fill is partly transparent (alpha 110 of 255), so the page shows through the
        // selection.
        p.fillRect(QRectF(5, 5, 10, 10), QColor(128, 128, 255, 110));
        p.setPen(QPen(Ink, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 5, 10, 10));
    } else if (name == QLatin1String("sbUndo")) {
        // An arrow turning back to the left.
        QPainterPath arc;
        arc.moveTo(5, 9);
        arc.cubicTo(8, 3, 17, 4, 16, 11);
        arc.cubicTo(15.5, 15, 12, 17, 8, 16);
        // Without this the curve would be filled as a closed shape.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Ink, 1.8));
        p.drawPath(arc);
        // The arrowhead is a plain filled triangle; an outline would make it larger.
        p.setPen(Qt::NoPen);
        p.setBrush(Warm);
        p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(9, 8), QPointF(3, 13)}));
    } else if (name == QLatin1String("sbSearch") || name == QLatin1String("sbReplace")) {
        // A magnifying glass; for Replace over a page with a changed line.
        if (name == QLatin1String("sbReplace")) {
            // The page goes under the glass, which is drawn below for both buttons.
            page(p, QRectF(2, 2, 12, 15));
            p.setPen(QPen(Accent, 1.2));
            p.drawLine(QPointF(4, 6), QPointF(12, 6));
            p.setPen(QPen(Warm, 1.6));
            p.drawLine(QPointF(4, 10), QPointF(10, 10));
        }
        // At alpha 200 the lens lets the lines behind it show faintly.
        p.setBrush(QColor(230, 240, 255, 200));
        p.setPen(QPen(Ink, 1.6));
        p.drawEllipse(QRectF(7, 5, 8, 8));
        p.setPen(QPen(Ink, 2.6));
        p.drawLine(QPointF(14, 12), QPointF(18, 17));
    } else if (name == QLatin1String("sbMore")) {
        // The More button gets its picture from the pop-up's choice.
    }
}

// Renders one picture on a transparent ground. Being a QPixmap, it needs the running GUI
// application.
QPixmap render(const QString& name) {
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // Set before drawing, as many coordinates fall between pixels and the slanted lines would look
    // stepped.
    p.setRenderHint(QPainter::Antialiasing);
    draw(name, p);
    return pm;
}

// The 16 x 16 half of a More picture.
void moreImage(QPainter& p, int kind, bool disabled) {
    // The disabled half uses the same shapes in two greys, so the picture keeps its form when the
    // button is switched off.
    const QColor red = disabled ? QColor(128, 128, 128) : QColor(255, 0, 0);
    const QColor black = disabled ? QColor(192, 192, 192) : QColor(0, 0, 0);
    switch (kind) {
    case 0: // a red plus sign outlined in black
        // Both black bars come before both red ones. Each is one pixel larger on every side than
        // its red bar, and drawing them in pairs would leave black across the middle of the plus.
        p.fillRect(QRect(5, 2, 6, 12), black);
        p.fillRect(QRect(2, 5, 12, 6), black);
        p.fillRect(QRect(6, 3, 4, 10), red);
        p.fillRect(QRect(3, 6, 10, 4), red);
        break;
    case 1: // three letter-like strokes
        // The strokes start at x = 2, 7 and 12; the last is 4 wide and ends at pixel 15, the edge
        // of its half, so anything wider would run into the other half.
        for (int i = 0; i < 3; ++i) {
            p.fillRect(QRect(2 + 5 * i, 3, 2, 10), red);
            p.fillRect(QRect(2 + 5 * i, 3, 4, 2), red);
            p.fillRect(QRect(2 + 5 * i, 7, 3, 2), red);
        }
        break;
    // Any kind other than 0 and 1 ends up here.
    default: // one letter-like stroke
        p.fillRect(QRect(6, 2, 3, 12), red);
        p.fillRect(QRect(6, 2, 6, 2), red);
        p.fillRect(QRect(6, 7, 5, 2), red);
        break;
    }
}

// An icon drawn when it is first shown or asked about: a window built but
// never painted (a picture written from the command line) draws none. It
// answers every question as the icon drawn at once would, by asking it.
class DrawnWhenShown : public QIconEngine {
public:
    // Stores the drawing function without calling it. The function must not be empty, or icon()
    // would return an icon with no picture.
    explicit DrawnWhenShown(std::function<QIcon()> draw) : m_draw(std::move(draw)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // A drawn picture is never empty; asking (as setIcon does) draws nothing.
    bool isNull() override { return false; }
    // A copy made before the first drawing carries the function along and draws for itself later;
    // one made afterwards shares the finished icon.
    QIconEngine* clone() const override { return new DrawnWhenShown(*this); }

private:
    QIcon& icon() {
        // The function doubles as the "not drawn yet" mark. Clearing it after use means the
        // picture is drawn once per engine and releases what the function captured.
        if (m_draw) {
            m_icon = m_draw();
            m_draw = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_draw;
    QIcon m_icon;
};

} // namespace

QIcon forButtonDrawnNow(const QString& buttonName) {
    // draw() has an empty branch for this name, so its picture is taken from the More set,
    // starting with kind 0.
    if (buttonName == QLatin1String("sbMore"))
        return more(0);
    return QIcon(render(buttonName));
}

QIcon forButton(const QString& buttonName) {
    // The icon takes ownership of the engine. The name is captured by value because the drawing
    // may happen long after the caller's string is gone.
    return QIcon(new DrawnWhenShown([buttonName] { return forButtonDrawnNow(buttonName); }));
}

QImage moreStrip(int kind) {
    // The bottom-left colour (olive) stands for transparent.
    const QColor olive(128, 128, 0);
    // Two 16 x 16 halves side by side: the normal picture on the left, the disabled one on the
    // right. The format needs an alpha channel for the transparent pixels set below.
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(olive);
    QPainter p(&strip);
    moreImage(p, kind, false);
    // Moves the origin, so the same coordinates land in the right half: x = 2 becomes 18.
    p.translate(16, 0);
    moreImage(p, kind, true);
    // The painter must be finished before the pixels are read and changed directly.
    p.end();
    // No kind draws in this corner, so it still holds the background colour. A picture that used
    // that colour itself would get holes, and one that covered the corner would lose its own
    // colour instead.
    const QRgb key = strip.pixel(0, 15);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            if (strip.pixel(x, y) == key)
                strip.setPixel(x, y, qRgba(0, 0, 0, 0));
    return strip;
}

// The macro must expand to a string literal, because the path is put together by joining
// neighbouring literals at compile time.
QIcon application() {
    // The launcher's icon, drawn as the desktop draws it, at any size.
    return QIcon(QStringLiteral(":/icons/" TESSARON_DESKTOP_ID ".svg"));
}

QIcon more(int kind) {
    const QImage strip = moreStrip(kind);
    QIcon icon;
    // Each half is registered for its own mode, so a disabled button shows the grey drawing and
    // not one that Qt derives from the normal picture.
    icon.addPixmap(QPixmap::fromImage(strip.copy(0, 0, 16, 16)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(strip.copy(16, 0, 16, 16)), QIcon::Disabled);
    return icon;
}

} // namespace Icons
