#include "view/Canvas.h"
#include "view/TAntialiasedLine.h"

#include <QList>
#include <QMap>
#include <QTest>

namespace {

constexpr Rgb White = 0xffffffffu;
constexpr Rgb Black = 0xff000000u;

// With a black pen on the white brush entry w of the ramp is grey w, so a
// pixel tells its ramp entry directly.
Rgb grey(int w) {
    return makeRgb(w, w, w);
}

// Every pixel of the canvas that is not white, with its colour.
QMap<QPair<int, int>, Rgb> inked(const Canvas& c) {
    QMap<QPair<int, int>, Rgb> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.pixel(x, y) != White) out.insert({x, y}, c.pixel(x, y));
    return out;
}

QString describe(const QMap<QPair<int, int>, Rgb>& m) {
    QStringList s;
    for (auto it = m.begin(); it != m.end(); ++it)
        s << QStringLiteral("(%1,%2)=%3")
                 .arg(it.key().first)
                 .arg(it.key().second)
                 .arg(it.value() & 0xffffff, 6, 16, QLatin1Char('0'));
    return s.join(QLatin1Char(' '));
}

void line(Canvas& c, QPoint from, QPoint to) {
    TAntialiasedLine drawer;
    c.MoveTo(from.x(), from.y());
    drawer.LineTo(c, to.x(), to.y());
}

} // namespace

using PixelList = QList<QPair<QPoint, int>>; // pixel and its ramp entry

class TestAntialiasedLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rampEntries_data() {
        QTest::addColumn<Rgb>("pen");
        QTest::addColumn<Rgb>("brush");
        QTest::addColumn<int>("entry");
        QTest::addColumn<Rgb>("colour");
        QTest::newRow("black on white, 0") << Black << White << 0 << Black;
        QTest::newRow("black on white, 128") << Black << White << 128 << makeRgb(128, 128, 128);
        QTest::newRow("black on white, 255") << Black << White << 255 << White;
        // Negative steps are cut toward zero, so entry 1 still equals the pen.
        QTest::newRow("light on black, 1")
            << makeRgb(200, 200, 200) << Black << 1 << makeRgb(200, 200, 200);
        QTest::newRow("light on black, 2")
            << makeRgb(200, 200, 200) << Black << 2 << makeRgb(199, 199, 199);
        QTest::newRow("light on black, 254")
            << makeRgb(200, 200, 200) << Black << 254 << makeRgb(1, 1, 1);
        // Each channel goes its own way.
        QTest::newRow("channels apart, 128")
            << makeRgb(10, 200, 30) << makeRgb(250, 0, 130) << 128 << makeRgb(130, 100, 80);
        QTest::newRow("channels apart, 255")
            << makeRgb(10, 200, 30) << makeRgb(250, 0, 130) << 255 << makeRgb(250, 0, 130);
    }
    void rampEntries() {
        QFETCH(Rgb, pen);
        QFETCH(Rgb, brush);
        QFETCH(int, entry);
        QFETCH(Rgb, colour);
        QCOMPARE(TAntialiasedLine::ramp(pen, brush)[size_t(entry)], colour);
    }

    // The whole picture of a line: exactly these pixels with these entries,
    // everything else left white.
    void wuLines_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<PixelList>("pixels");
        // Flat: increment 3 × 65536 / 10 = 19660.
        QTest::newRow("flat (0,0) to (10,3)")
            << QPoint(0, 0) << QPoint(10, 3)
            << PixelList{{{0, 0}, 0},   {{1, 0}, 76},  {{1, 1}, 179}, {{2, 0}, 153}, {{2, 1}, 102},
                         {{3, 0}, 230}, {{3, 1}, 25},  {{4, 1}, 51},  {{4, 2}, 204}, {{5, 1}, 127},
                         {{5, 2}, 128}, {{6, 1}, 204}, {{6, 2}, 51},  {{7, 2}, 25},  {{7, 3}, 230},
                         {{8, 2}, 102}, {{8, 3}, 153}, {{9, 2}, 179}, {{9, 3}, 76},  {{10, 3}, 0}};
        // Steep and upwards: drawn from (3,2) down; increment 2 × 65536 / 8.
        // Where the accumulator wraps to 0 the second pixel gets entry 255, the brush.
        QTest::newRow("steep (5,10) to (3,2)")
            << QPoint(5, 10) << QPoint(3, 2)
            << PixelList{{{3, 2}, 0},   {{3, 3}, 64},  {{4, 3}, 191}, {{3, 4}, 128}, {{4, 4}, 127},
                         {{3, 5}, 192}, {{4, 5}, 63},  {{4, 6}, 0},   {{4, 7}, 64},  {{5, 7}, 191},
                         {{4, 8}, 128}, {{5, 8}, 127}, {{4, 9}, 192}, {{5, 9}, 63},  {{5, 10}, 0}};
        // Flat to the left: the partner pixel is still the one below; the
        // accumulator reaches 65535 without wrapping at x = 3.
        QTest::newRow("flat leftwards (6,1) to (0,3)")
            << QPoint(6, 1) << QPoint(0, 3)
            << PixelList{{{6, 1}, 0},   {{5, 1}, 85},  {{5, 2}, 170}, {{4, 1}, 170},
                         {{4, 2}, 85},  {{3, 1}, 255}, {{3, 2}, 0},   {{2, 2}, 85},
                         {{2, 3}, 170}, {{1, 2}, 170}, {{1, 3}, 85},  {{0, 3}, 0}};
        QTest::newRow("horizontal")
            << QPoint(10, 5) << QPoint(13, 5)
            << PixelList{{{10, 5}, 0}, {{11, 5}, 0}, {{12, 5}, 0}, {{13, 5}, 0}};
        QTest::newRow("horizontal leftwards")
            << QPoint(13, 5) << QPoint(10, 5)
            << PixelList{{{10, 5}, 0}, {{11, 5}, 0}, {{12, 5}, 0}, {{13, 5}, 0}};
        QTest::newRow("vertical upwards")
            << QPoint(2, 7) << QPoint(2, 4)
            << PixelList{{{2, 4}, 0}, {{2, 5}, 0}, {{2, 6}, 0}, {{2, 7}, 0}};
        QTest::newRow("diagonal")
            << QPoint(0, 0) << QPoint(4, 4)
            << PixelList{{{0, 0}, 0}, {{1, 1}, 0}, {{2, 2}, 0}, {{3, 3}, 0}, {{4, 4}, 0}};
        QTest::newRow("anti-diagonal")
            << QPoint(0, 4) << QPoint(4, 0)
            << PixelList{{{4, 0}, 0}, {{3, 1}, 0}, {{2, 2}, 0}, {{1, 3}, 0}, {{0, 4}, 0}};
        QTest::newRow("zero length") << QPoint(7, 7) << QPoint(7, 7) << PixelList{{{7, 7}, 0}};
        // Half outside: the surface drops what falls off it.
        QTest::newRow("off the left edge")
            << QPoint(-2, 1) << QPoint(1, 1) << PixelList{{{0, 1}, 0}, {{1, 1}, 0}};
    }
    void wuLines() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(PixelList, pixels);
        Canvas c(QSize(20, 12));
        c.setPenColor(Black);
        line(c, from, to);
        QMap<QPair<int, int>, Rgb> expected;
        for (const auto& [p, entry] : pixels)
            if (entry != 255) expected.insert({p.x(), p.y()}, grey(entry));
        const auto got = inked(c);
        QVERIFY2(got == expected,
                 qPrintable(
                     QStringLiteral("got %1\nexpected %2").arg(describe(got), describe(expected))));
        QCOMPARE(c.penPos(), to);
    }

    // Shades go towards the brush colour and replace what is there: where lines
    // cross, the later line's light shades cover the earlier line.
    void shadesComeFromTheBrushNotFromThePicture() {
        Canvas c(QSize(12, 4));
        const Rgb pen = makeRgb(0, 0, 255);
        c.setPenColor(makeRgb(255, 0, 0));
        line(c, {0, 1}, {11, 1});
        c.setPenColor(pen);
        c.setBrushColor(makeRgb(0, 255, 0)); // the picture stays white
        line(c, {0, 0}, {10, 3});
        const auto r = TAntialiasedLine::ramp(pen, makeRgb(0, 255, 0));
        QCOMPARE(c.pixel(1, 1), r[179]);
        QCOMPARE(c.pixel(1, 0), r[76]);
        QCOMPARE(c.pixel(0, 0), pen);
        QCOMPARE(c.pixel(11, 1), makeRgb(255, 0, 0));
        QCOMPARE(c.pixel(11, 0), White);
    }

    // A chain of calls goes on from where the last line ended.
    void chainStartsAtThePenPosition() {
        Canvas c(QSize(10, 10));
        c.setPenColor(Black);
        TAntialiasedLine drawer;
        c.MoveTo(1, 1);
        drawer.LineTo(c, 8, 1);
        drawer.LineTo(c, 8, 8);
        drawer.LineTo(c, 1, 8);
        QCOMPARE(c.penPos(), QPoint(1, 8));
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(c.pixel(k, 1), Black);
            QCOMPARE(c.pixel(8, k), Black);
            QCOMPARE(c.pixel(k, 8), Black);
        }
        QCOMPARE(c.pixel(1, 4), White);
        QCOMPARE(inked(c).size(), 8 * 3 - 2);
    }

    // Lines far longer than any picture: what lies on the surface is drawn as
    // the short line would be, and the pen still ends at the far target.
    void veryLongLines_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<PixelList>("pixels");
        PixelList row, diagonal;
        for (int x = 0; x < 20; ++x) row.append({{x, 5}, 0});
        for (int k = 0; k < 12; ++k) diagonal.append({{k, k}, 0});
        QTest::newRow("horizontal across") << QPoint(-40000, 5) << QPoint(40000, 5) << row;
        QTest::newRow("diagonal across")
            << QPoint(50000, 50000) << QPoint(-50000, -50000) << diagonal;
        QTest::newRow("passing by") << QPoint(-40000, 30) << QPoint(40000, 30) << PixelList{};
    }
    void veryLongLines() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(PixelList, pixels);
        Canvas c(QSize(20, 12));
        c.setPenColor(Black);
        line(c, from, to);
        QMap<QPair<int, int>, Rgb> expected;
        for (const auto& [p, entry] : pixels) expected.insert({p.x(), p.y()}, grey(entry));
        const auto got = inked(c);
        QVERIFY2(got == expected, qPrintable(describe(got)));
        QCOMPARE(c.penPos(), to);
    }

    // Lines that run over the edges of a small picture (every pixel checked)
    // against the same lines inside a picture with room around it (written
    // without checks): the small picture must be the large one's middle.
    void linesOverTheEdgesMatchLinesInside() {
        constexpr int W = 60, H = 40, Room = 40;
        quint32 state = 77;
        auto next = [&state](int n) {
            state = state * 1664525u + 1013904223u;
            return int((state >> 8) % quint32(n));
        };
        Canvas small(QSize(W, H)), large(QSize(W + 2 * Room, H + 2 * Room));
        TAntialiasedLine drawer;
        for (int k = 0; k < 400; ++k) {
            const QPoint a(next(W + 60) - 30, next(H + 60) - 30), b(next(W + 60) - 30, next(H + 60) - 30);
            const Rgb pen = makeRgb(next(256), next(256), next(256));
            for (auto [c, shift] : {std::pair{&small, 0}, std::pair{&large, Room}}) {
                c->setPenColor(pen);
                c->MoveTo(a.x() + shift, a.y() + shift);
                drawer.LineTo(*c, b.x() + shift, b.y() + shift);
            }
        }
        const QImage middle = large.image().copy(Room, Room, W, H);
        QVERIFY(small.image() == middle);
        QVERIFY(inked(small).size() > W * H / 4);
    }
};

QTEST_MAIN(TestAntialiasedLine)
#include "tst_antialiased_line.moc"
