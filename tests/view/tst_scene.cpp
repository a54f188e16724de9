#include "model/Hypercube.h"
#include "model/PropertyTable.h"
#include "view/Canvas.h"
#include "view/ModelLayouts.h"
#include "view/SceneRenderer.h"
#include "view/TAntialiasedLine.h"
#include "view/nxSCoord3D.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTest>
#include <cmath>

namespace {

constexpr Rgb White = 0xffffffffu;

// Pure colours that no default colour or blend of the picture can produce.
constexpr Rgb Red = 0xffff0000u;
constexpr Rgb Blue = 0xff0000ffu;
constexpr Rgb Green = 0xff00c000u;
constexpr Rgb Magenta = 0xffc000c0u;

// What an alignment would report for the current position.
class FakeFrequencies : public LabelFrequencies {
public:
    int kind = 0;
    QHash<QString, float> codons;
    QHash<QChar, float> aminos;
    mutable QStringList asked;

    int alignmentKind() const override { return kind; }
    float CodonFrequency(QStringView codon) const override {
        asked << codon.toString();
        return codons.value(codon.toString());
    }
    float AminoFrequency(QChar letter) const override {
        asked << QString(letter);
        return aminos.value(letter);
    }
};

struct Segment {
    QPoint a, b;
};

double distance(QPointF p, const Segment& s) {
    const QPointF a = s.a, b = s.b, d = b - a;
    const double len2 = QPointF::dotProduct(d, d);
    const double t = len2 == 0 ? 0 : std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0);
    const QPointF q = a + t * d;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

bool near(QPoint p, const QList<Segment>& segments, double d) {
    for (const Segment& s : segments)
        if (distance(p, s) <= d) return true;
    return false;
}

// The pixels of the picture within d of any of the segments.
class Nearness {
public:
    Nearness(const QList<Segment>& segments, double d, QSize size)
        : m_size(size), m_bits(size_t(size.width() * size.height()), false) {
        const int r = int(std::ceil(d));
        for (const Segment& s : segments) {
            // Along the major axis only a short run across the line can be near.
            const bool flat = std::abs(s.b.x() - s.a.x()) >= std::abs(s.b.y() - s.a.y());
            auto along = [flat](QPoint p) { return flat ? p.x() : p.y(); };
            auto across = [flat](QPoint p) { return flat ? p.y() : p.x(); };
            const QPoint lo = along(s.a) <= along(s.b) ? s.a : s.b;
            const QPoint hi = lo == s.a ? s.b : s.a;
            const int length = along(hi) - along(lo);
            for (int u = along(lo) - r; u <= along(hi) + r; ++u) {
                const double t =
                    length == 0 ? 0 : std::clamp(double(u - along(lo)) / length, 0.0, 1.0);
                const double c = across(lo) + t * (across(hi) - across(lo));
                for (int w = int(std::floor(c)) - r - 1; w <= int(std::ceil(c)) + r + 1; ++w) {
                    const QPoint p = flat ? QPoint(u, w) : QPoint(w, u);
                    if (QRect(QPoint(), size).contains(p) && distance(p, s) <= d)
                        m_bits[size_t(p.y() * size.width() + p.x())] = true;
                }
            }
        }
    }
    bool operator()(QPoint p) const {
        return QRect(QPoint(), m_size).contains(p) &&
               m_bits[size_t(p.y() * m_size.width() + p.x())];
    }

private:
    QSize m_size;
    std::vector<bool> m_bits;
};

// The colour is one of the shades of a line in the pen colour on white.
bool onRamp(Rgb c, Rgb pen) {
    static QHash<Rgb, QSet<Rgb>> shades;
    if (!shades.contains(pen))
        for (Rgb r : TAntialiasedLine::ramp(pen, White)) shades[pen].insert(r);
    return shades[pen].contains(c);
}

// A work window's model as the program draws it at first show: the Cubes
// layout, its bars (Theta 93 steps, Phi 64, zoom -36), no shifts.
struct Scene {
    static constexpr int W = 800;
    static constexpr int H = 600;

    Canvas canvas{QSize(W, H)};
    CodonArray codons;
    PropertyTable table = PropertyTable::builtIn();
    nxSCoord3D camera{W, H};
    TAntialiasedLine lines;
    SceneStyle style = SceneStyle::defaults();
    SceneOptions options;
    FakeFrequencies frequencies;

    Scene() {
        Hypercube::AssignCodonNames(codons, table);
        Hypercube::LinkNeighbours(codons);
        const auto p = ModelLayouts::positions(ModelLayouts::Cubes);
        for (int v = 0; v < 64; ++v) codons[size_t(v)].SetPosition(p[size_t(v)]);
        camera.SetAngles(0.015 * 93, 0.015 * 64);
        camera.SetObserver(2 * W, W + 8 * -36);
    }

    SceneRenderer renderer() {
        return SceneRenderer(canvas, codons, table, camera, lines, style, options, &frequencies);
    }
    QPoint at(int v) const { return *camera.Project(codons[size_t(v)].GetPosition()); }
    int vertex(const QString& codon) const { return Hypercube::findVertex(codons, codon); }
    int neighbour(int v, int slot) const {
        return Hypercube::indexOf(codons, codons[size_t(v)].GetNeighbour(slot));
    }

    // The plain model and then the codon lit, as one redraw does it.
    QImage draw(const QString& codon = QString()) {
        SceneRenderer r = renderer();
        r.drawPlainModel();
        if (!codon.isNull())
            r.HighlightCodon(codon, style.ColorVecinos1Bit, style.ColorVecinos2Bit);
        return canvas.image();
    }

    // A canvas that holds nothing but the highlight: no lines, blank labels.
    void onlyHighlights() {
        options.showLines = false;
        options.nodeProperty = -1;
    }

    QList<Segment> links(int firstSlot, int lastSlot) {
        QList<Segment> s;
        for (int v = 0; v < 64; ++v)
            for (int k = firstSlot; k <= lastSlot; ++k) s.append({at(v), at(neighbour(v, k))});
        return s;
    }

    // The label box of a vertex in a font: the point and the label's extent.
    QRect labelBox(int v, const ModelFont& font) {
        canvas.setFont(font);
        const QString text = renderer().nodeLabel(v);
        return QRect(at(v), QSize(canvas.TextWidth(text), canvas.TextHeight(text)));
    }
};

QList<QPoint> inked(const QImage& img) {
    QList<QPoint> out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != White) out.append({x, y});
    return out;
}

int countColour(const QImage& img, Rgb c, const QRect& area = QRect()) {
    const QRect r = area.isNull() ? img.rect() : area.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixel(x, y) == c;
    return n;
}

// Some pixel within a pixel of the segment's middle is not white.
bool middleInked(const QImage& img, const Segment& s) {
    const QPoint m((s.a.x() + s.b.x()) / 2, (s.a.y() + s.b.y()) / 2);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.rect().contains(m + QPoint(dx, dy)) && img.pixel(m + QPoint(dx, dy)) != White)
                return true;
    return false;
}

QString pt(QPoint p) {
    return QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
}

} // namespace

class TestScene : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The colours and fonts of a window nobody has customised, and the
    // display settings of a new window.
    void defaultsOfANewWindow() {
        const SceneStyle st = SceneStyle::defaults();
        QCOMPARE(st.ColorCubos, makeRgb(128, 128, 255));
        QCOMPARE(st.ColorEjes, makeRgb(128, 128, 255));
        QCOMPARE(st.ColorRaton, makeRgb(255, 81, 81));
        QCOMPARE(st.ColorVecinos1Bit, makeRgb(221, 10, 4));
        QCOMPARE(st.ColorVecinos2Bit, makeRgb(206, 111, 120));
        const struct {
            const ModelFont& font;
            int height;
            Rgb colour;
        } fonts[] = {{st.FontEjes, 13, makeRgb(170, 187, 113)},
                     {st.FontNodos, 16, makeRgb(202, 185, 125)},
                     {st.FontVecinos1Bit, 16, makeRgb(202, 185, 125)},
                     {st.FontVecinos2Bit, 16, makeRgb(187, 192, 152)}};
        for (const auto& f : fonts) {
            QCOMPARE(f.font.font.family(), QStringLiteral("Arial"));
            QCOMPARE(f.font.font.pixelSize(), f.height);
            QVERIFY(f.font.font.bold());
            QVERIFY(!f.font.font.italic());
            QCOMPARE(f.font.color, f.colour);
        }
        const SceneOptions o;
        QCOMPARE(o.nodeProperty, 0);
        QCOMPARE(o.edgeDisplay, QStringLiteral(" "));
        QVERIFY(o.showLines);
        QVERIFY(!o.showFrequency);
        QCOMPARE(o.moreInfo, 0);
        QCOMPARE(o.view, ViewMode::All);
        QVERIFY(o.oneBit);
        QVERIFY(!o.twoBit);
    }

    // The start picture lies on the image: every vertex projects inside it.
    void startPictureFitsTheImage() {
        Scene s;
        const QRect image(0, 0, Scene::W, Scene::H);
        for (int v = 0; v < 64; ++v) QVERIFY2(image.contains(s.at(v)), qPrintable(pt(s.at(v))));
    }

    // Outlines are the twelve edges of each cube (link slots 0 to 2), the
    // lines between cubes are the other links; each in its own colour and
    // nothing else on the white background. Each kind is drawn alone by
    // giving the other the background's colour.
    void linesAreTheLinksOfTheirKind_data() {
        QTest::addColumn<bool>("outlines");
        QTest::newRow("cube outlines") << true;
        QTest::newRow("lines between cubes") << false;
    }
    void linesAreTheLinksOfTheirKind() {
        QFETCH(bool, outlines);
        Scene s;
        s.options.view = ViewMode::Selected;
        s.style.ColorCubos = outlines ? Red : White;
        s.style.ColorEjes = outlines ? White : Blue;
        const Rgb pen = outlines ? Red : Blue;
        const QList<Segment> mine = outlines ? s.links(0, 2) : s.links(3, 5);
        const QList<Segment> others = outlines ? s.links(3, 5) : s.links(0, 2);
        const QImage img = s.draw();

        const QList<QPoint> ink = inked(img);
        QVERIFY(!ink.isEmpty());
        const Nearness onMine(mine, 1.5, img.size());
        for (const QPoint& p : ink) {
            QVERIFY2(onRamp(img.pixel(p), pen), qPrintable(pt(p)));
            QVERIFY2(onMine(p), qPrintable(QStringLiteral("stray pixel ") + pt(p)));
        }
        // White lines of the other kind may wipe what they cross.
        const Nearness onOthers(others, 3, img.size());
        for (const Segment& seg : mine) {
            const QPoint m((seg.a.x() + seg.b.x()) / 2, (seg.a.y() + seg.b.y()) / 2);
            if (!onOthers(m))
                QVERIFY2(middleInked(img, seg),
                         qPrintable(QStringLiteral("missing ") + pt(seg.a) + pt(seg.b)));
        }
    }

    // The lines between cubes come after all outlines: every vertex is the
    // end of one of them, so no vertex keeps the outline colour.
    void linesBetweenCubesLieOverTheOutlines() {
        Scene s;
        s.options.view = ViewMode::Selected;
        s.style.ColorCubos = Red;
        s.style.ColorEjes = Blue;
        const QImage img = s.draw();
        for (int v = 0; v < 64; ++v) QVERIFY(img.pixel(s.at(v)) != Red);
        // The last line drawn joins corner 7 of cube 4 to cube 5.
        QCOMPARE(img.pixel(s.at(39)), Blue);
        QCOMPARE(img.pixel(s.at(47)), Blue);
        QVERIFY(countColour(img, Red) > 100);
        QCOMPARE(img.pixel(0, 0), White);
    }

    // The default start picture: the outline pen is the colour of "16744576".
    void defaultColoursOfTheStartPicture() {
        Scene s;
        s.options.view = ViewMode::Selected;
        const QImage img = s.draw();
        const Rgb pen = makeRgb(128, 128, 255);
        QCOMPARE(s.style.ColorCubos, pen);
        QCOMPARE(img.pixel(s.at(39)), pen);
        for (const QPoint& p : inked(img)) QVERIFY2(onRamp(img.pixel(p), pen), qPrintable(pt(p)));
    }

    // Pictures that hold nothing visible.
    void blankPictures_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("nodeProperty");
        QTest::newRow("selected view, nothing lit") << int(ViewMode::Selected) << 0;
        QTest::newRow("column view, nothing lit") << int(ViewMode::Column) << 0;
        QTest::newRow("all view, blank labels") << int(ViewMode::All) << -1;
    }
    void blankPictures() {
        QFETCH(int, view);
        QFETCH(int, nodeProperty);
        Scene s;
        s.options.showLines = false;
        s.options.view = ViewMode(view);
        s.options.nodeProperty = nodeProperty;
        s.canvas.setPenColor(Red);
        TAntialiasedLine().LineTo(s.canvas, 100, 100); // an old picture to wipe
        QVERIFY(inked(s.draw()).isEmpty());
    }

    // Without lines the All view holds only the labels, each with its
    // top-left corner at its vertex's point.
    void labelsStandAtTheirPoints() {
        Scene s;
        s.options.showLines = false;
        s.style.FontNodos.color = Magenta;
        const QImage img = s.draw();
        QList<QRect> boxes;
        for (int v = 0; v < 64; ++v)
            boxes.append(s.labelBox(v, s.style.FontNodos).adjusted(-1, -1, 1, 1));
        for (const QPoint& p : inked(img)) {
            bool inside = false;
            for (const QRect& b : boxes) inside |= b.contains(p);
            QVERIFY2(inside, qPrintable(pt(p)));
        }
        const int aaa = s.vertex("AAA");
        QVERIFY(countColour(img, Magenta, boxes[aaa]) > 10);
    }

    // Labels are written after the lines, on a clear background: they add
    // their own colour and never wipe a line.
    void labelsLieOverTheLinesWithAClearBackground() {
        Scene s;
        s.style.FontNodos.color = Magenta;
        s.options.view = ViewMode::Selected;
        const QImage lines = s.draw();
        s.options.view = ViewMode::All;
        const QImage all = s.draw();
        QList<QRect> boxes;
        for (int v = 0; v < 64; ++v)
            boxes.append(s.labelBox(v, s.style.FontNodos).adjusted(-1, -1, 1, 1));
        int textOnLines = 0;
        for (int y = 0; y < all.height(); ++y)
            for (int x = 0; x < all.width(); ++x) {
                if (all.pixel(x, y) == lines.pixel(x, y)) continue;
                QVERIFY2(all.pixel(x, y) != White, qPrintable(pt({x, y})));
                bool inside = false;
                for (const QRect& b : boxes) inside |= b.contains(x, y);
                QVERIFY2(inside, qPrintable(pt({x, y})));
                textOnLines += lines.pixel(x, y) != White && all.pixel(x, y) == Magenta;
            }
        QVERIFY(textOnLines > 0);
    }

    void nodeLabels_data() {
        QTest::addColumn<QString>("codon");
        QTest::addColumn<int>("nodeProperty");
        QTest::addColumn<int>("moreInfo");
        QTest::addColumn<bool>("showFrequency");
        QTest::addColumn<int>("alignmentKind");
        QTest::addColumn<QString>("label");
        QTest::newRow("mass and amino acid") << "AAA" << 7 << 2 << false << 0 << "128.17  K";
        QTest::newRow("codon and codon") << "AAA" << 0 << 1 << false << 0 << "AAA  AAA";
        QTest::newRow("no property") << "AAA" << -1 << 0 << false << 0 << " ";
        QTest::newRow("no property, codon") << "GCU" << -1 << 1 << false << 0 << "   GCU";
        QTest::newRow("terminator cell") << "UAA" << 8 << 0 << false << 0 << " ";
        QTest::newRow("name") << "UGG" << 12 << 2 << false << 0 << "Tryptophane  W";
        QTest::newRow("codon frequency") << "AAA" << 0 << 0 << true << 1 << "AAA  0.50";
        QTest::newRow("codon frequency after more")
            << "AAA" << 7 << 1 << true << 1 << "128.17  AAA  0.50";
        QTest::newRow("codon never seen") << "GGG" << 0 << 0 << true << 1 << "GGG  0.00";
        QTest::newRow("amino frequency") << "AAG" << 0 << 0 << true << 2 << "AAG  0.25";
        QTest::newRow("no alignment") << "AAA" << 0 << 0 << true << 0 << "AAA";
        QTest::newRow("frequencies hidden") << "AAA" << 0 << 0 << false << 1 << "AAA";
        QTest::newRow("frequency rounded") << "CCC" << 0 << 0 << true << 1 << "CCC  0.67";
    }
    void nodeLabels() {
        QFETCH(QString, codon);
        QFETCH(int, nodeProperty);
        QFETCH(int, moreInfo);
        QFETCH(bool, showFrequency);
        QFETCH(int, alignmentKind);
        QFETCH(QString, label);
        Scene s;
        s.options.nodeProperty = nodeProperty;
        s.options.moreInfo = moreInfo;
        s.options.showFrequency = showFrequency;
        s.frequencies.kind = alignmentKind;
        s.frequencies.codons = {{"AAA", 0.5f}, {"CCC", 2.0f / 3.0f}};
        s.frequencies.aminos = {{QLatin1Char('K'), 0.25f}, {QLatin1Char('N'), 0.75f}};
        QCOMPARE(s.renderer().nodeLabel(s.vertex(codon)), label);
    }

    // The frequency is asked for the vertex's own codon, or for the first
    // letter of its amino acid.
    void frequencyIsAskedForTheVertex() {
        Scene s;
        s.options.showFrequency = true;
        s.frequencies.kind = 1;
        s.renderer().nodeLabel(s.vertex("GAU"));
        QCOMPARE(s.frequencies.asked, QStringList{"GAU"});
        s.frequencies.kind = 2;
        s.frequencies.asked.clear();
        s.renderer().nodeLabel(s.vertex("UGA"));
        QCOMPARE(s.frequencies.asked, QStringList{"t"});
    }

    void frequencyInTheUsersNumberFormat() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Scene s;
        s.options.showFrequency = true;
        s.frequencies.kind = 1;
        s.frequencies.codons = {{"AAA", 0.5f}};
        QCOMPARE(s.renderer().nodeLabel(s.vertex("AAA")), QStringLiteral("AAA  0,50"));
    }

    // The codon is found whatever its case; anything that is no codon of the
    // model lights nothing.
    void highlightFindsTheCodon_data() {
        QTest::addColumn<QString>("codon");
        QTest::addColumn<bool>("lit");
        QTest::newRow("lower case") << "aug" << true;
        QTest::newRow("mixed case") << "aUg" << true;
        QTest::newRow("gap") << "A-G" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("short") << "AU" << false;
        QTest::newRow("long") << "AUGA" << false;
        QTest::newRow("foreign") << "ATG" << false;
    }
    void highlightFindsTheCodon() {
        QFETCH(QString, codon);
        QFETCH(bool, lit);
        Scene s;
        s.options.twoBit = true;
        const QImage plain = s.draw();
        const QImage aug = s.draw(QStringLiteral("AUG"));
        QVERIFY(aug != plain);
        QCOMPARE(s.draw(codon), lit ? aug : plain);
    }

    // The one-bit edges run from the codon to its six neighbours; the two-bit
    // edges from each neighbour on to its neighbours, never back to the codon:
    // 30 edges to the 15 two-bit neighbours.
    void litEdges_data() {
        QTest::addColumn<bool>("oneBit");
        QTest::addColumn<bool>("twoBit");
        QTest::newRow("one bit") << true << false;
        QTest::newRow("two bits") << false << true;
        QTest::newRow("both") << true << true;
        QTest::newRow("none") << false << false;
    }
    void litEdges() {
        QFETCH(bool, oneBit);
        QFETCH(bool, twoBit);
        Scene s;
        s.onlyHighlights();
        s.options.oneBit = oneBit;
        s.options.twoBit = twoBit;
        const int v = s.vertex("GCU");
        QList<Segment> first, second;
        QSet<int> reached;
        for (int i = 0; i < 6; ++i) {
            const int r = s.neighbour(v, i);
            first.append({s.at(v), s.at(r)});
            for (int j = 0; j < 6; ++j) {
                const int t = s.neighbour(r, j);
                if (t != v) {
                    second.append({s.at(r), s.at(t)});
                    reached.insert(t);
                }
            }
        }
        QCOMPARE(second.size(), 30);
        QCOMPARE(reached.size(), 15);

        SceneRenderer r = s.renderer();
        r.drawPlainModel();
        r.HighlightCodon(u"GCU", Green, Magenta); // the colours of the call, not the style's
        const QImage img = s.canvas.image();

        QList<Segment> drawn;
        if (oneBit) drawn += first;
        if (twoBit) drawn += second;
        const QList<QPoint> ink = inked(img);
        QCOMPARE(ink.isEmpty(), drawn.isEmpty());
        for (const QPoint& p : ink) {
            QVERIFY2(near(p, drawn, 1.5), qPrintable(QStringLiteral("stray pixel ") + pt(p)));
            QVERIFY2(onRamp(img.pixel(p), Green) || onRamp(img.pixel(p), Magenta),
                     qPrintable(pt(p)));
            if (!oneBit) QVERIFY(onRamp(img.pixel(p), Magenta));
            if (!twoBit) QVERIFY(onRamp(img.pixel(p), Green));
        }
        for (const Segment& seg : drawn)
            QVERIFY2(middleInked(img, seg),
                     qPrintable(QStringLiteral("missing ") + pt(seg.a) + pt(seg.b)));
        if (oneBit) QCOMPARE(img.pixel(s.at(v)), Green);
        if (twoBit) {
            // Both ends of the last edge drawn carry the full colour.
            QCOMPARE(img.pixel(second.last().a), Magenta);
            QCOMPARE(img.pixel(second.last().b), Magenta);
            // The way back is not drawn: the codon's own point is no line end.
            if (!oneBit) QVERIFY(img.pixel(s.at(v)) != Magenta);
        }
    }

    // Outside the All view the lit nodes get labels, each in its own font:
    // the neighbours of the switches that are on, and the codon itself.
    void litLabels_data() {
        QTest::addColumn<bool>("oneBit");
        QTest::addColumn<bool>("twoBit");
        QTest::addColumn<int>("view");
        QTest::newRow("selected, one bit") << true << false << int(ViewMode::Selected);
        QTest::newRow("selected, two bits") << false << true << int(ViewMode::Selected);
        QTest::newRow("selected, none") << false << false << int(ViewMode::Selected);
        QTest::newRow("column, both") << true << true << int(ViewMode::Column);
        QTest::newRow("all, both") << true << true << int(ViewMode::All);
    }
    void litLabels() {
        QFETCH(bool, oneBit);
        QFETCH(bool, twoBit);
        QFETCH(int, view);
        Scene s;
        s.options.showLines = false;
        s.options.oneBit = oneBit;
        s.options.twoBit = twoBit;
        s.options.view = ViewMode(view);
        s.style.ColorVecinos1Bit = s.style.ColorVecinos2Bit = White; // edges out of sight
        s.style.FontNodos.color = Red;
        s.style.FontVecinos1Bit.color = Green;
        s.style.FontVecinos2Bit.color = Blue;
        const int v = s.vertex("CAU");
        const QImage img = s.draw(QStringLiteral("CAU"));
        const bool labelled = ViewMode(view) != ViewMode::All;

        QSet<int> ones, twos;
        for (int i = 0; i < 6; ++i) {
            const int r = s.neighbour(v, i);
            ones.insert(r);
            for (int j = 0; j < 6; ++j)
                if (s.neighbour(r, j) != v) twos.insert(s.neighbour(r, j));
        }
        QCOMPARE(countColour(img, Green) > 0, labelled && oneBit);
        QCOMPARE(countColour(img, Blue) > 0, labelled && twoBit);
        if (labelled) {
            QVERIFY(countColour(img, Red, s.labelBox(v, s.style.FontNodos)) > 10);
            // Only lit nodes are labelled: a node two steps away and beyond is not.
            QCOMPARE(countColour(img, Red),
                     countColour(img, Red, s.labelBox(v, s.style.FontNodos)));
        }
        if (labelled && oneBit)
            for (int n : ones)
                QVERIFY2(countColour(img, Green, s.labelBox(n, s.style.FontVecinos1Bit)) > 10,
                         qPrintable(s.codons[size_t(n)].name()));
        if (labelled && twoBit)
            for (int n : twos)
                QVERIFY2(countColour(img, Blue, s.labelBox(n, s.style.FontVecinos2Bit)) > 10,
                         qPrintable(s.codons[size_t(n)].name()));
    }

    // Edge values go at the middle of each lit edge, in the edge font, on a
    // clear background; an edge specification of a single blank writes none.
    void edgeValuesAtTheMiddleOfTheEdges_data() {
        QTest::addColumn<QString>("spec");
        QTest::newRow("mass average") << EdgeSpec::build(7, 0, false);
        QTest::newRow("codon column, all errors") << EdgeSpec::build(0, 1, false);
        QTest::newRow("none") << " ";
    }
    void edgeValuesAtTheMiddleOfTheEdges() {
        QFETCH(QString, spec);
        Scene s;
        s.onlyHighlights();
        s.options.twoBit = true;
        s.style.FontEjes.color = Red;
        const int v = s.vertex("AAA");
        const QImage edgesOnly = s.draw(QStringLiteral("AAA"));
        s.options.edgeDisplay = spec;
        const QImage img = s.draw(QStringLiteral("AAA"));

        // One value per lit edge: six from the codon, thirty from its neighbours.
        QList<QRect> boxes;
        s.canvas.setFont(s.style.FontEjes);
        auto box = [&](int from, int slot) {
            const int to = s.neighbour(from, slot);
            const QPoint p = s.at(from), q = s.at(to);
            const QString text = s.table.EdgeValue(s.codons[size_t(from)], slot, spec);
            return QRect(QPoint((p.x() + q.x()) / 2, (p.y() + q.y()) / 2),
                         QSize(s.canvas.TextWidth(text), s.canvas.TextHeight(text)))
                .adjusted(-1, -1, 1, 1);
        };
        for (int i = 0; i < 6; ++i) {
            boxes.append(box(v, i));
            for (int j = 0; j < 6; ++j)
                if (s.neighbour(s.neighbour(v, i), j) != v) boxes.append(box(s.neighbour(v, i), j));
        }
        QCOMPARE(boxes.size(), 36);
        const bool values = spec != QLatin1String(" ");
        QCOMPARE(img == edgesOnly, !values);
        if (!values) return;
        for (const QRect& b : boxes) QVERIFY(countColour(img, Red, b) > 5);
        // Text adds its colour and wipes nothing: no white background box.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if (img.pixel(x, y) == edgesOnly.pixel(x, y)) continue;
                QVERIFY2(img.pixel(x, y) != White, qPrintable(pt({x, y})));
                bool inside = false;
                for (const QRect& b : boxes) inside |= b.contains(x, y);
                QVERIFY2(inside, qPrintable(pt({x, y})));
            }
    }

    // The nine single-base neighbours of a codon: lines in the transition
    // colour to the three reached by a transition, in the transversion colour
    // to the six others; outside the All view they are labelled in the
    // one-bit font.
    void mutationNeighbours_data() {
        QTest::addColumn<bool>("oneBit");
        QTest::addColumn<int>("view");
        QTest::newRow("alone") << false << int(ViewMode::All);
        QTest::newRow("with one bit") << true << int(ViewMode::All);
        QTest::newRow("selected") << false << int(ViewMode::Selected);
    }
    void mutationNeighbours() {
        QFETCH(bool, oneBit);
        QFETCH(int, view);
        Scene s;
        s.onlyHighlights();
        if (ViewMode(view) != ViewMode::All)
            s.options.nodeProperty = 0; // the codons, for the lit labels
        s.options.oneBit = oneBit;
        s.options.mutations = true;
        s.options.view = ViewMode(view);
        s.style.ColorTransiciones = Red;
        s.style.ColorTransversiones = Blue;
        s.style.FontVecinos1Bit.color = Magenta;
        const int v = s.vertex("AAA");
        QList<Segment> transitions, transversions;
        for (const char* n : {"AAG", "AGA", "GAA"}) transitions.append({s.at(v), s.at(s.vertex(n))});
        for (const char* n : {"AAU", "AAC", "AUA", "ACA", "UAA", "CAA"})
            transversions.append({s.at(v), s.at(s.vertex(n))});
        const QImage img = s.draw(QStringLiteral("AAA"));
        for (const Segment& seg : transitions) QVERIFY(middleInked(img, seg));
        for (const Segment& seg : transversions) QVERIFY(middleInked(img, seg));
        // A few vertices in their colour: the far ends carry it in full.
        QCOMPARE(img.pixel(s.at(s.vertex("GAA"))), Red);
        QCOMPARE(img.pixel(s.at(s.vertex("AGA"))), Red);
        QCOMPARE(img.pixel(s.at(s.vertex("AAC"))), Blue);
        QCOMPARE(img.pixel(s.at(s.vertex("CAA"))), Blue);
        const bool labelled = ViewMode(view) != ViewMode::All;
        const QList<Segment> all = transitions + transversions;
        for (const QPoint& p : inked(img)) {
            const Rgb c = img.pixel(p);
            if (labelled && !near(p, all, 1.5))
                continue; // a label
            QVERIFY2(near(p, all, 1.5), qPrintable(QStringLiteral("stray pixel ") + pt(p)));
            QVERIFY2(onRamp(c, Red) || onRamp(c, Blue) || (oneBit && onRamp(c, s.style.ColorVecinos1Bit)) ||
                         (labelled && c != White),
                     qPrintable(pt(p)));
        }
        if (labelled)
            for (const char* n : {"AAG", "AGA", "GAA", "AAU", "AAC", "AUA", "ACA", "UAA", "CAA"})
                QVERIFY2(countColour(img, Magenta, s.labelBox(s.vertex(n), s.style.FontVecinos1Bit)) > 10, n);
        else
            QCOMPARE(countColour(img, Magenta), 0);
    }

    // With "1 Bit" on too, the one-bit neighbours stay in sight: each of
    // their lines is the one-bit colour from the codon to its midpoint and
    // the colour of its change from there on, drawn over the whole lines to
    // the three single-base neighbours that are no one-bit neighbours (in
    // this view GAA lies on the way to CAA). Each edge value is written once,
    // in the colour of its change.
    void oneBitNeighboursShowWithTheMutations() {
        Scene s;
        s.onlyHighlights();
        s.options.mutations = true;
        s.style.ColorVecinos1Bit = Magenta;
        s.style.ColorTransiciones = Red;
        s.style.ColorTransversiones = Blue;
        const int v = s.vertex("AAA");
        const QPoint p = s.at(v);
        const QImage img = s.draw(QStringLiteral("AAA"));
        // A pixel within one of the point carries the pen (some blend of it and white).
        const auto carries = [&](QPointF at, Rgb pen) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint q = at.toPoint() + QPoint(dx, dy);
                    if (img.rect().contains(q) && img.pixel(q) != White && onRamp(img.pixel(q), pen))
                        return true;
                }
            return false;
        };
        const QStringList transitions{"AAG", "AGA", "GAA"};
        QStringList oneBit;
        for (int j = 0; j < 6; ++j) {
            const int n = s.neighbour(v, j);
            const QString name = s.codons[size_t(n)].name();
            oneBit << name;
            const QPoint q = s.at(n), m((p.x() + q.x()) / 2, (p.y() + q.y()) / 2);
            const Rgb change = transitions.contains(name) ? Red : Blue;
            QVERIFY2(carries(QPointF(p + m) / 2, Magenta), qPrintable(name));
            QVERIFY2(!carries(QPointF(p + m) / 2, change), qPrintable(name));
            QVERIFY2(carries(QPointF(m + q) / 2, change), qPrintable(name));
            QCOMPARE(img.pixel(q), change); // the far end in full
        }
        for (const char* name : {"AAC", "ACA", "CAA"}) {
            QVERIFY(!oneBit.contains(QLatin1String(name)));
            const QPoint q = s.at(s.vertex(name));
            // Whole to the far end (a shared line on the way may cover its near part).
            QVERIFY2(carries(QPointF(p) + 0.75 * QPointF(q - p), Blue), name);
            QCOMPARE(img.pixel(q), Blue);
        }
        // Only these lines: every inked pixel lies on one of them.
        QList<Segment> lines;
        for (const QString& n : oneBit + QStringList{"AAC", "ACA", "CAA"}) lines.append({p, s.at(s.vertex(n))});
        for (const QPoint& at : inked(img))
            QVERIFY2(near(at, lines, 1.5), qPrintable(QStringLiteral("stray pixel ") + pt(at)));
        // The values, once each, in the colour of their change.
        s.options.edgeDisplay = EdgeSpec::build(7, 0, false);
        s.style.FontEjes.color = Green;
        const QImage valued = s.draw(QStringLiteral("AAA"));
        QCOMPARE(countColour(valued, Green), 0);
        s.canvas.setFont(s.style.FontEjes);
        for (int j = 0; j < 6; ++j) {
            const int n = s.neighbour(v, j);
            const QPoint q = s.at(n);
            const QString text = s.table.EdgeValue(s.codons[size_t(v)], j, s.options.edgeDisplay);
            const QRect box(QPoint((p.x() + q.x()) / 2, (p.y() + q.y()) / 2),
                            QSize(s.canvas.TextWidth(text), s.canvas.TextHeight(text)));
            const bool transition = transitions.contains(s.codons[size_t(n)].name());
            QVERIFY2(countColour(valued, transition ? Red : Blue, box) > 5, qPrintable(s.codons[size_t(n)].name()));
        }
    }

    // With the switch on, an edge's value takes the colour of its kind of change.
    void edgeValuesInTheColourOfTheirChange() {
        Scene s;
        s.onlyHighlights();
        s.options.edgeDisplay = EdgeSpec::build(7, 0, false);
        s.style.FontEjes.color = Green;
        s.style.ColorTransiciones = Red;
        s.style.ColorTransversiones = Blue;
        s.style.ColorVecinos1Bit = White; // the edges out of sight
        const QImage plain = s.draw(QStringLiteral("AAA"));
        QVERIFY(countColour(plain, Green) > 0);
        s.options.mutations = true;
        s.options.oneBit = false;
        const QImage img = s.draw(QStringLiteral("AAA"));
        QCOMPARE(countColour(img, Green), 0);
        s.canvas.setFont(s.style.FontEjes);
        const int v = s.vertex("AAA");
        for (int j = 0; j < 6; ++j) {
            const int n = s.neighbour(v, j);
            const QPoint p = s.at(v), q = s.at(n);
            const QString text = s.table.EdgeValue(s.codons[size_t(v)], j, s.options.edgeDisplay);
            const QRect box(QPoint((p.x() + q.x()) / 2, (p.y() + q.y()) / 2),
                            QSize(s.canvas.TextWidth(text), s.canvas.TextHeight(text)));
            const bool transition = QStringList{"AAG", "AGA", "GAA"}.contains(s.codons[size_t(n)].name());
            QVERIFY2(countColour(img, transition ? Red : Blue, box) > 5, qPrintable(s.codons[size_t(n)].name()));
        }
    }

    // The mouse-over lines: the node's six edges in the mouse colour, with a
    // one-pixel pen afterwards.
    void mouseOverEdges() {
        Scene s;
        s.onlyHighlights();
        s.style.ColorRaton = Blue;
        const int v = s.vertex("GGA");
        SceneRenderer r = s.renderer();
        r.drawPlainModel();
        s.canvas.setPenWidth(3);
        r.drawMouseOverEdges(v);
        QCOMPARE(s.canvas.penWidth(), 1);
        const QImage img = s.canvas.image();
        QList<Segment> edges;
        for (int j = 0; j < 6; ++j) edges.append({s.at(v), s.at(s.neighbour(v, j))});
        QCOMPARE(img.pixel(s.at(v)), Blue);
        for (const QPoint& p : inked(img)) {
            QVERIFY2(near(p, edges, 1.5), qPrintable(pt(p)));
            QVERIFY(onRamp(img.pixel(p), Blue));
        }
        for (const Segment& seg : edges) QVERIFY(middleInked(img, seg));
    }

    // In perspective every vertex of every layout stays in front of the eye
    // at every angle while the image is wider than high.
    void perspectiveProjectsEveryLayoutAtEveryAngle_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("cubes") << int(ModelLayouts::Cubes);
        QTest::newRow("minimal") << int(ModelLayouts::Minimal);
        QTest::newRow("hypercube") << int(ModelLayouts::Hypercube);
    }
    void perspectiveProjectsEveryLayoutAtEveryAngle() {
        QFETCH(int, kind);
        nxSCoord3D camera(Scene::W, Scene::H);
        camera.SetPerspective(true);
        const auto p = ModelLayouts::positions(ModelLayouts::Kind(kind));
        for (int teta = 0; teta <= 400; teta += 20)
            for (int fi = 0; fi <= 400; fi += 20) {
                camera.SetAngles(0.015 * teta, 0.015 * fi);
                for (int v = 0; v < 64; ++v)
                    QVERIFY2(
                        camera.Project(p[size_t(v)]).has_value(),
                        qPrintable(QStringLiteral("vertex %1 at %2, %3").arg(v).arg(teta).arg(fi)));
            }
    }

    // A vertex behind the eye has no point: its lines and its label are left
    // out, everything else is drawn as usual.
    void vertexBehindTheEyeIsLeftOut() {
        Scene s;
        s.camera.SetPerspective(true);
        const double st = std::sin(s.camera.Theta()), ct = std::cos(s.camera.Theta());
        const double sp = std::sin(s.camera.Phi()), cp = std::cos(s.camera.Phi());
        const double t = -2 * s.camera.EyeDistance();
        const Point3D scale = s.camera.Scale();
        const int lost = s.vertex("GCU");
        s.codons[size_t(lost)].SetPosition(
            {t * ct * sp / scale.x, -t * st * sp / scale.y, -t * cp / scale.z});
        QVERIFY(!s.renderer().project(lost));

        QList<Segment> kept;
        for (int v = 0; v < 64; ++v)
            for (int k = 0; k < 6; ++k)
                if (v != lost && s.neighbour(v, k) != lost)
                    kept.append({s.at(v), s.at(s.neighbour(v, k))});
        s.options.view = ViewMode::Selected;
        s.options.twoBit = true;
        s.style.FontNodos.color = Red;
        const QImage img = s.draw(QStringLiteral("GCU"));
        QCOMPARE(countColour(img, Red), 0); // its own label
        QList<QRect> labels;
        for (int v = 0; v < 64; ++v)
            if (v != lost)
                labels.append(s.labelBox(v, s.style.FontVecinos2Bit).adjusted(-1, -1, 1, 1));
        const QList<QPoint> ink = inked(img);
        QVERIFY(!ink.isEmpty());
        const Nearness onKept(kept, 1.5, img.size());
        for (const QPoint& p : ink) {
            bool onLabel = false;
            for (const QRect& b : labels) onLabel |= b.contains(p);
            QVERIFY2(onLabel || onKept(p), qPrintable(pt(p)));
        }
        QCOMPARE(s.renderer().vertexAt(0, 0, nullptr), -1);
    }

    // The hit test covers the property text, measured in the canvas's current
    // font, from the vertex's point right and down; the first vertex wins.
    void vertexAtCoversThePropertyText() {
        Scene s;
        // Every vertex at one place except the codon looked at.
        for (nxCodon& c : s.codons) c.SetPosition({-40, 0, 0});
        const int v = s.vertex("AAA");
        s.codons[size_t(v)].SetPosition({20, 10, 30});
        s.options.nodeProperty = 7;
        s.options.moreInfo = 1; // not part of the box
        s.canvas.setFont(makeModelFont(QStringLiteral("Arial"), 20, false, false, 0xff000000u));
        const QPoint p = s.at(v);
        const int w = s.canvas.TextWidth(QStringLiteral("128.17"));
        const int h = s.canvas.TextHeight(QStringLiteral("128.17"));
        QVERIFY(w > 20);
        SceneRenderer r = s.renderer();
        QPoint got;
        QCOMPARE(r.vertexAt(p.x(), p.y(), &got), v);
        QCOMPARE(got, p);
        QCOMPARE(r.vertexAt(p.x() + w, p.y() + h, nullptr), v);
        QCOMPARE(r.vertexAt(p.x() + w + 1, p.y(), nullptr), -1);
        QCOMPARE(r.vertexAt(p.x(), p.y() + h + 1, nullptr), -1);
        QCOMPARE(r.vertexAt(p.x() - 1, p.y(), nullptr), -1);
        QCOMPARE(r.vertexAt(p.x(), p.y() - 1, nullptr), -1);
        // The others share one point: the lowest vertex is the one found.
        const QPoint shared = s.at(0);
        QCOMPARE(r.vertexAt(shared.x() + 1, shared.y() + 1, &got), 0);
        QCOMPARE(got, shared);
        // A smaller font gives a smaller box.
        s.canvas.setFont(makeModelFont(QStringLiteral("Arial"), 8, false, false, 0xff000000u));
        QCOMPARE(r.vertexAt(p.x() + w, p.y(), nullptr), -1);
    }

    // With no property shown the box is that of one blank, still there.
    void vertexAtWithBlankLabels() {
        Scene s;
        s.options.nodeProperty = -1;
        for (int v = 0; v < 64; ++v) {
            const int u = s.renderer().vertexAt(s.at(v).x(), s.at(v).y(), nullptr);
            QVERIFY(u >= 0 && u <= v);
        }
        QCOMPARE(s.renderer().vertexAt(0, 0, nullptr), -1);
    }

    // Redraws with kept label texts and line ramps against redraws that make
    // everything afresh, on generated scenes: views, neighbour switches,
    // label contents, frequencies, edge values, angles and lit codons, several
    // passes on the same picture as stepping makes them.
    void keptDrawingMatchesFreshDrawing_data() {
        QTest::addColumn<int>("start");
        for (int start : {11, 12, 13, 14, 15, 16, 17, 18})
            QTest::newRow(qPrintable(QStringLiteral("scene %1").arg(start))) << start;
    }
    void keptDrawingMatchesFreshDrawing() {
        QFETCH(int, start);
        quint32 state = quint32(start) * 2246822519u;
        auto next = [&state](int n) {
            state = state * 1664525u + 1013904223u;
            return int((state >> 8) % quint32(n));
        };
        Scene kept, fresh;
        fresh.canvas.setTextCaching(false);
        for (int pass = 0; pass < 4; ++pass) {
            SceneOptions o;
            o.nodeProperty = next(3) == 0 ? -1 : next(13);
            o.moreInfo = next(3);
            o.showFrequency = next(2) == 0;
            o.showLines = next(4) != 0;
            o.view = ViewMode(next(3));
            o.oneBit = next(3) != 0;
            o.twoBit = next(3) == 0;
            o.mutations = next(2) == 0;
            o.edgeDisplay = next(2) == 0 ? QStringLiteral(" ") : EdgeSpec::build(7, next(4), next(2) == 0);
            const double teta = 0.015 * next(400), fi = 0.015 * next(400);
            QHash<QString, float> counts;
            QStringList lit;
            for (int k = next(40); k > 0; --k) {
                const QString codon = kept.codons[size_t(next(64))].name();
                lit << codon;
                counts[codon] = float(next(1000)) / 1000.0f;
            }
            const int kind = 1 + next(2);
            for (Scene* sc : {&kept, &fresh}) {
                sc->options = o;
                sc->frequencies.kind = kind;
                sc->frequencies.codons = counts;
                sc->camera.SetAngles(teta, fi);
                SceneRenderer r = sc->renderer();
                r.drawPlainModel();
                for (const QString& c : lit)
                    r.HighlightCodon(c, sc->style.ColorVecinos1Bit, sc->style.ColorVecinos2Bit);
                if (!lit.isEmpty())
                    r.drawMouseOverEdges(sc->vertex(lit.front()));
            }
            QVERIFY2(kept.canvas.image() == fresh.canvas.image(),
                     qPrintable(QStringLiteral("pass %1").arg(pass)));
        }
    }
};

QTEST_MAIN(TestScene)
#include "tst_scene.moc"
