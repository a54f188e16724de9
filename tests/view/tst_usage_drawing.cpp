// The usage ramp, its legend and the profile strip, on the raster canvas and
// in a vector figure.

#include "view/Canvas.h"
#include "view/ModelSurface.h"
#include "view/ProfileStrip.h"
#include "view/TAntialiasedLine.h"
#include "view/UsageRamp.h"
#include "view/VectorFigure.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

namespace {

// CIE L* of an sRGB colour: how light the eye finds it.
double lightness(Rgb c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double y = 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    const double f = y > 216.0 / 24389 ? std::cbrt(y) : (24389.0 / 27 * y + 16) / 116;
    return 116 * f - 16;
}

std::vector<float> ramp(int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(float(i + 1));
    return v;
}

} // namespace

class TestUsageDrawing : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Dark to light with no step back and no step much larger than another,
    // so equal differences of counts look alike anywhere on the ramp; the
    // ends as given; values outside 0..1 (NaN too) cut to the ends.
    void theRampRisesEvenly() {
        QCOMPARE(UsageRamp::color(0), makeRgb(68, 1, 84));
        QCOMPARE(UsageRamp::color(1), makeRgb(253, 231, 37));
        QCOMPARE(UsageRamp::color(-2), UsageRamp::color(0));
        QCOMPARE(UsageRamp::color(7), UsageRamp::color(1));
        QCOMPARE(UsageRamp::color(std::nan("")), UsageRamp::color(0));
        constexpr int Steps = 64;
        double smallest = 1e9, largest = 0;
        for (int i = 1; i <= Steps; ++i) {
            const double step = lightness(UsageRamp::color(double(i) / Steps)) -
                                lightness(UsageRamp::color(double(i - 1) / Steps));
            QVERIFY2(step > 0, qPrintable(QString::number(i)));
            smallest = std::min(smallest, step);
            largest = std::max(largest, step);
        }
        QVERIFY2(largest < 2 * smallest, qPrintable(QStringLiteral("%1 %2").arg(smallest).arg(largest)));
        QVERIFY(lightness(UsageRamp::color(1)) - lightness(UsageRamp::color(0)) > 60);
    }

    // A mark: the disc in the ramp's colour within a dark rim; an unused
    // codon's ring leaves its middle as it was.
    void marks() {
        Canvas canvas(QSize(60, 30));
        TAntialiasedLine lines;
        CanvasSurface s(canvas, lines);
        UsageRamp::drawMark(s, QPoint(15, 15), 0.5);
        UsageRamp::drawMark(s, QPoint(45, 15), -1);
        const QImage& img = canvas.image();
        QCOMPARE(img.pixel(15, 15), UsageRamp::color(0.5));
        QCOMPARE(img.pixel(12, 13), UsageRamp::color(0.5));
        QVERIFY(img.pixel(15 + UsageRamp::MarkRadius, 15) != UsageRamp::color(0.5));
        QCOMPARE(img.pixel(45, 15) & 0xffffff, 0xffffffu);
        QVERIFY((img.pixel(45 + UsageRamp::MarkRadius - 1, 15) & 0xffffff) != 0xffffffu);
    }

    // The legend's ramp from its low end to its high end, under its caption.
    void theLegend() {
        Canvas canvas(QSize(400, 120));
        TAntialiasedLine lines;
        CanvasSurface s(canvas, lines);
        const QRect r = UsageLegend(QStringLiteral("Codon usage"), QStringLiteral("0"), QStringLiteral("49"),
                                    QStringLiteral("not used"))
                            .draw(s, QPoint(8, 8));
        QVERIFY(r.width() >= UsageLegend::RampWidth);
        QVERIFY(r.bottom() < 120);
        // The ramp's row: find it by its first colour at the left edge.
        int row = -1;
        for (int y = r.top(); y <= r.bottom() && row < 0; ++y)
            if (canvas.image().pixel(8, y) == UsageRamp::color(0))
                row = y;
        QVERIFY(row > r.top());
        QCOMPARE(canvas.image().pixel(8 + UsageLegend::RampWidth - 1, row), UsageRamp::color(1));
    }

    // Columns and pixels: the span of a column maps back to it; the wheel
    // keeps the column under the mouse and never shows fewer than a few; a
    // column out of view is brought in by as little as it takes.
    void geometry() {
        const ProfileStrip s(ProfileStrip::bandOf(QSize(903, 560)), ProfileStrip::whole(333));
        QCOMPARE(s.band().bottom(), 559);
        QCOMPARE(s.band().height(), ProfileStrip::heightFor(QSize(903, 560)));
        for (int c : {0, 1, 100, 332}) {
            const auto [left, right] = s.columnSpan(c);
            QVERIFY(right > left);
            QCOMPARE(s.columnAt(QPoint((left + right) / 2, s.plot().center().y())), c);
        }
        QCOMPARE(s.columnAt(QPoint(s.plot().left() - 5, s.plot().center().y())), -1);
        QCOMPARE(s.columnAt(QPoint(s.plot().center().x(), s.band().top() - 1)), -1);

        ProfileStrip::View v = ProfileStrip::whole(333);
        for (int i = 0; i < 40; ++i) v = ProfileStrip::zoom(v, 333, 100, 0.3, 1);
        QCOMPARE(v.count, ProfileStrip::FewestColumns);
        QVERIFY(v.first <= 100 && 100 < v.first + v.count);
        v = ProfileStrip::zoom(v, 333, 100, 0.3, -100);
        QCOMPARE(v, ProfileStrip::whole(333));
        const ProfileStrip::View part{50, 20};
        QCOMPARE(ProfileStrip::follow(part, 333, 60), part);
        QCOMPARE(ProfileStrip::follow(part, 333, 70), (ProfileStrip::View{51, 20}));
        QCOMPARE(ProfileStrip::follow(part, 333, 10), (ProfileStrip::View{10, 20}));
    }

    // The bars stand as high as their values, the largest reaching the top;
    // more columns than pixels show each pixel's largest; the marker on its
    // column; a notice in place of bars.
    void theStripDraws() {
        const QSize size(903, 560);
        Canvas canvas(size);
        TAntialiasedLine lines;
        CanvasSurface surface(canvas, lines);
        const ProfileStrip s(ProfileStrip::bandOf(size), ProfileStrip::whole(10));
        const std::vector<float> values = ramp(10);
        ProfileStrip::Content c;
        c.caption = QStringLiteral("Distinct codons");
        c.values = values;
        c.scaleMax = 10;
        c.currentColumn = 3;
        s.draw(surface, c);
        const QImage& img = canvas.image();
        const QRect p = s.plot();
        auto top = [&](int column) {
            const auto [left, right] = s.columnSpan(column);
            const int x = left + 1;
            int y = p.bottom();
            while (y >= p.top() && img.pixel(x, y) == ProfileStrip::BarColor) --y;
            return p.bottom() - y;
        };
        QCOMPARE(top(9), p.height());
        QCOMPARE(top(4), int(std::lround(0.5 * p.height())));
        QCOMPARE(top(0), int(std::lround(0.1 * p.height())));
        const auto [ml, mr] = s.columnSpan(3);
        QCOMPARE(img.pixel((ml + mr - 1) / 2, p.top() + 2), ProfileStrip::MarkerColor);

        // 10,000 columns on fewer pixels: one high column shows.
        std::vector<float> many(10000, 1.0f);
        many[5000] = 8;
        Canvas wide(size);
        CanvasSurface ws(wide, lines);
        const ProfileStrip all(ProfileStrip::bandOf(size), ProfileStrip::whole(10000));
        c.values = many;
        c.scaleMax = 8;
        c.currentColumn = -1;
        all.draw(ws, c);
        const int x = all.plot().left() + int(qint64(5000) * all.plot().width() / 10000);
        QCOMPARE(wide.image().pixel(x, all.plot().top()), ProfileStrip::BarColor);
        QCOMPARE(wide.image().pixel(x + 3, all.plot().top()), ProfileStrip::PlotBackground);
    }

    // The same drawing on the painter surface: an SVG figure carries the
    // strip's caption as text and its bars.
    void theStripInAFigure() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("strip.svg"));
        const std::vector<float> values = ramp(30);
        VectorFigure::write(file, QSize(600, 400), [&](ModelSurface& s) {
            s.setBrushStyle(ModelSurface::BrushStyle::Solid);
            s.fillAll();
            ProfileStrip::Content c;
            c.caption = QStringLiteral("Entropy of the codons (bits)");
            c.values = values;
            c.scaleMax = 30;
            c.currentColumn = 2;
            c.currentText = QStringLiteral("position 7: 3.00");
            ProfileStrip(ProfileStrip::bandOf(QSize(600, 400)), ProfileStrip::whole(30)).draw(s, c);
            UsageLegend(QStringLiteral("Codon usage"), QStringLiteral("0"), QStringLiteral("9"), {}).draw(s, QPoint(8, 8));
            s.FillDisc(QPoint(300, 100), 6, UsageRamp::color(1));
        });
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray svg = f.readAll();
        QVERIFY(svg.contains("Entropy of the codons (bits)"));
        QVERIFY(svg.contains("position 7: 3.00"));
        QVERIFY(svg.contains("Codon usage"));
        // The bars' colour, the marker's and the disc's.
        QVERIFY(svg.contains("#31688e"));
        QVERIFY(svg.contains("#c81e1e"));
        QVERIFY(svg.contains("#fde725"));
    }
};

QTEST_MAIN(TestUsageDrawing)
#include "tst_usage_drawing.moc"
