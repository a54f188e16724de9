#include "view/Canvas.h"
#include "view/TAntialiasedLine.h"
#include "view/TextInk.h"

#include <QTest>

namespace {
constexpr Rgb White = 0xffffffffu;
constexpr Rgb Red = 0xffff0000u;
constexpr Rgb Blue = 0xff0000ffu;

ModelFont bigFont(Rgb colour) {
    return makeModelFont(QStringLiteral("Arial"), 20, true, false, colour);
}

QString pathName(BlendPath path) {
    switch (path) {
    case BlendPath::Plain:
        return QStringLiteral("plain");
    case BlendPath::Sse2:
        return QStringLiteral("SSE2");
    case BlendPath::Avx2:
        return QStringLiteral("AVX2");
    }
    return QString();
}

// Blends with one path for the life of the object, then with the fastest again.
struct PathInUse {
    explicit PathInUse(BlendPath path) { useBlendPath(path); }
    ~PathInUse() { useBlendPath(blendPaths().back()); }
};

// One channel times a / 255, rounded as the painter rounds it.
quint32 channelTimes(quint32 x, quint32 a) {
    const quint32 t = x * a;
    return (t + (t >> 8) + 0x80) >> 8;
}

// A grey glyph blended into one pixel as the painter does it, channel by channel.
void blendOne(quint32& pixel, Rgb colour, quint32 a) {
    quint32 out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const quint32 c = ((colour | 0xff000000u) >> shift) & 0xff, d = (pixel >> shift) & 0xff;
        out |= (channelTimes(c, a) + channelTimes(d, 255 - a)) << shift;
    }
    pixel = out;
}
} // namespace

Q_DECLARE_METATYPE(BlendPath)

class TestCanvas : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsWhiteWithABlackPenOneWide() {
        Canvas c(QSize(30, 20));
        QCOMPARE(c.size(), QSize(30, 20));
        QCOMPARE(c.brushColor(), White);
        QCOMPARE(c.penColor(), 0xff000000u);
        QCOMPARE(c.penWidth(), 1);
        QCOMPARE(c.brushStyle(), Canvas::BrushStyle::Solid);
        QCOMPARE(c.image().size(), QSize(30, 20));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) QCOMPARE(c.pixel(x, y), White);
    }

    void pointsOutsideAreIgnored() {
        Canvas c(QSize(4, 3));
        for (const QPoint& p : {QPoint(-1, 0), QPoint(4, 0), QPoint(0, -1), QPoint(0, 3)}) {
            c.setPixel(p.x(), p.y(), Red);
            c.pixels().set(p.x(), p.y(), Red);
            QCOMPARE(c.pixel(p.x(), p.y()), 0u);
        }
        c.setPixel(3, 2, Red);
        QCOMPARE(c.pixel(3, 2), Red);
        QCOMPARE(c.pixel(2, 2), White);
    }

    void fillRectIsCutToTheSurface() {
        Canvas c(QSize(6, 6));
        c.setBrushColor(Blue);
        c.FillRect(QRect(-3, 4, 5, 10));
        QCOMPARE(c.pixel(0, 4), Blue);
        QCOMPARE(c.pixel(1, 5), Blue);
        QCOMPARE(c.pixel(2, 5), White);
        QCOMPARE(c.pixel(0, 3), White);
        c.fillAll();
        QCOMPARE(c.pixel(5, 0), Blue);
    }

    // A picture handed out stays as it was, whatever is drawn afterwards.
    // Small pictures and those on 2 MB pages (1200 x 800) alike.
    void handedOutPictureIsNotChangedByLaterDrawing_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("how");
        for (const QSize size : {QSize(40, 30), QSize(1200, 800)}) {
            const auto row = [size](const char* what) -> QTestData& {
                const QByteArray name = what + QByteArray(", ") + QByteArray::number(size.width()) + " wide";
                return QTest::newRow(name.constData()) << size;
            };
            row("single pixel") << 0;
            row("line") << 1;
            row("rectangle") << 2;
            row("whole fill") << 3;
            row("text") << 4;
        }
    }
    void handedOutPictureIsNotChangedByLaterDrawing() {
        QFETCH(int, how);
        QFETCH(QSize, size);
        Canvas c(size);
        c.TextOut(0, 0, QStringLiteral("x")); // leaves the text painter open
        const QImage before = c.image();
        const QImage copy = before.copy();
        c.setPenColor(Red);
        c.setBrushColor(Blue);
        c.setFont(bigFont(Red));
        switch (how) {
        case 0:
            c.setPixel(20, 20, Red);
            break;
        case 1:
            c.MoveTo(0, 15);
            TAntialiasedLine().LineTo(c, 39, 15);
            break;
        case 2:
            c.FillRect(QRect(10, 10, 5, 5));
            break;
        case 3:
            c.fillAll();
            break;
        case 4:
            c.TextOut(5, 5, QStringLiteral("WW"));
            break;
        }
        QVERIFY(c.image() != copy);
        QCOMPARE(before, copy);
    }

    // A picture on 2 MB pages draws as one of Qt's own, and its pixels
    // outlive the canvas in the picture handed out.
    void largePicturesDrawAsSmallOnes() {
        const auto draw = [](Canvas& c) {
            c.setPenColor(Red);
            c.MoveTo(3, 7);
            TAntialiasedLine().LineTo(c, 1190, 390);
            c.setBrushColor(Blue);
            c.FillRect(QRect(100, 50, 40, 30));
            c.setFont(bigFont(Red));
            c.TextOut(500, 200, QStringLiteral("UGA"));
            c.setPixel(1199, 399, Blue);
        };
        QImage large;
        {
            Canvas big(QSize(1200, 800)); // 3.7 MB
            draw(big);
            large = big.image();
        }
        Canvas small(QSize(1200, 400)); // 1.8 MB: Qt's own
        draw(small);
        QCOMPARE(large.format(), QImage::Format_RGB32);
        QCOMPARE(large.copy(0, 0, 1200, 400), small.image());
        QCOMPARE(large.pixel(600, 700), qRgb(255, 255, 255));
    }

    // A solid brush fills the text's cell first; a clear one leaves the
    // picture under the letters.
    void textBackground() {
        for (const auto style : {Canvas::BrushStyle::Solid, Canvas::BrushStyle::Clear}) {
            Canvas c(QSize(80, 40));
            c.setBrushColor(Blue);
            c.fillAll();
            c.setBrushColor(White);
            c.setBrushStyle(style);
            c.setFont(bigFont(Red));
            c.TextOut(2, 2, QStringLiteral("i"));
            const QImage img = c.image();
            const int w = c.TextWidth(QStringLiteral("i")), h = c.TextHeight(QStringLiteral("i"));
            QVERIFY(w > 0 && h >= 20);
            int white = 0, red = 0;
            for (int y = 2; y < 2 + h; ++y)
                for (int x = 2; x < 2 + w; ++x) {
                    white += img.pixel(x, y) == White;
                    red += img.pixel(x, y) == Red;
                }
            QVERIFY(red > 5);
            if (style == Canvas::BrushStyle::Solid)
                QVERIFY(white > w * h / 2);
            else
                QCOMPARE(white, 0);
            QCOMPARE(img.pixel(2 + w + 2, 2), Blue);
        }
    }

    // The pattern a text's ink is checked on, cut from the one kept from
    // the checks before, equals the pattern made at that size, whatever
    // sizes came before it.
    void aCutCheckPatternEqualsOneMadeAtItsSize() {
        CheckPatterns kept;
        for (const QSize size : {QSize(40, 20), QSize(10, 50), QSize(90, 25), QSize(1, 1), QSize(300, 7),
                                 QSize(90, 25), QSize(81, 51), QSize(500, 200), QSize(3, 199)})
            QCOMPARE(kept.cut(size.width(), size.height()), checkPattern(size.width(), size.height()));
    }

    // The row-wise comparison of colours says what QImage's own says: a
    // change in one colour byte anywhere makes two pictures differ, one in
    // the unused alpha byte does not.
    void sameColoursAsQImageSays() {
        const QImage base = checkPattern(37, 23);
        QCOMPARE(sameColours(base, base.copy()), true);
        for (const QPoint at : {QPoint(0, 0), QPoint(36, 0), QPoint(17, 11), QPoint(0, 22), QPoint(36, 22)})
            for (const quint32 flip : {0x01000000u, 0x80000000u, 0x00000001u, 0x00000100u, 0x00800000u}) {
                QImage other = base.copy();
                auto* pixel = reinterpret_cast<quint32*>(other.scanLine(at.y())) + at.x();
                *pixel ^= flip;
                QCOMPARE(sameColours(base, other), base == other);
                QCOMPARE(sameColours(other, base), other == base);
            }
        QCOMPARE(sameColours(base, checkPattern(37, 22)), false);
        const QImage argb = base.convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(sameColours(argb, argb.copy()), true);
        QCOMPARE(sameColours(base, argb), base == argb);
    }

    // Kept and blended texts against the painter drawing every text as it
    // comes: generated texts (letters that touch, digits, other scripts),
    // fonts of many sizes and styles, colours, both brushes, places across
    // and beyond the edges, each text drawn several times over itself and
    // over others on a coloured picture.
    void keptTextsDrawAsThePainterDoes_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<BlendPath>("path");
        for (BlendPath path : blendPaths())
            for (int start : {1, 2, 3, 4, 5, 6})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, run %2").arg(pathName(path)).arg(start)))
                    << start << path;
    }
    void keptTextsDrawAsThePainterDoes() {
        QFETCH(int, start);
        QFETCH(BlendPath, path);
        const PathInUse using_(path);
        quint32 state = quint32(start) * 2654435761u;
        auto next = [&state](int n) {
            state = state * 1664525u + 1013904223u;
            return int((state >> 8) % quint32(n));
        };
        const QStringList pieces{"AAA", "UGG", "0.03", "  ", "128.17", "W", "fi", "AVAT",
                                 "Tryptophane", "Wavy", "-7", "GCU", "0,50", "ß", "ÄÖ", "→",
                                 "Ω", "中", "ש", "x"};
        Canvas kept(QSize(160, 90)), plain(QSize(160, 90));
        plain.setTextCaching(false);
        QVERIFY(kept.textCaching());
        for (Canvas* c : {&kept, &plain}) {
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 160; ++x)
                    c->setPixel(x, y, makeRgb((x * 7) & 255, (y * 13) & 255, (x * y) & 255));
        }
        QStringList texts;
        for (int k = 0; k < 12; ++k) {
            QString t;
            for (int n = 1 + next(3); n > 0; --n) t += pieces[next(int(pieces.size()))];
            texts << t;
        }
        QList<ModelFont> fonts;
        for (int k = 0; k < 4; ++k)
            fonts << makeModelFont(QStringLiteral("Arial"), 6 + next(30), next(2) == 0, next(3) == 0,
                                   makeRgb(next(256), next(256), next(256)));
        fonts[3].font.setUnderline(start % 2 == 0); // decorations are the painter's
        if (start == 3)
            fonts[2] = makeModelFont(QStringLiteral("Arial"), 120, true, false, 0xff204080u);
        // The kept form is blended, not drawn by the painter, for plain labels.
        ShapedFont probe(fonts[0].font);
        QVERIFY(probe.text(QStringLiteral("UGG  0.03"), fonts[0].color).ink);
        QVERIFY(probe.text(QStringLiteral("AAA  AVAT"), fonts[0].color).ink);
        QVERIFY(probe.inking());
        for (int k = 0; k < 300; ++k) {
            const ModelFont& font = fonts[next(int(fonts.size()))];
            const QString& text = texts[next(int(texts.size()))];
            const int x = next(200) - 30, y = next(130) - 30;
            const auto brush = next(4) == 0 ? Canvas::BrushStyle::Solid : Canvas::BrushStyle::Clear;
            const Rgb brushColour = makeRgb(next(256), next(256), next(256));
            for (Canvas* c : {&kept, &plain}) {
                c->setFont(font);
                c->setBrushStyle(brush);
                c->setBrushColor(brushColour);
                c->TextOut(x, y, text);
            }
            if (k % 50 == 49) {
                const QImage a = kept.image(), b = plain.image();
                for (int py = 0; py < a.height(); ++py)
                    for (int px = 0; px < a.width(); ++px)
                        if (a.pixel(px, py) != b.pixel(px, py))
                            QFAIL(qPrintable(QStringLiteral("after %1 texts (last '%2' at %3,%4), "
                                                            "pixel %5,%6: %7 kept, %8 plain")
                                                 .arg(k + 1)
                                                 .arg(text)
                                                 .arg(x)
                                                 .arg(y)
                                                 .arg(px)
                                                 .arg(py)
                                                 .arg(a.pixel(px, py), 8, 16)
                                                 .arg(b.pixel(px, py), 8, 16)));
            }
        }
    }

    // A text's glyphs merged into one box of coverage blend as the glyphs one
    // after another, also where they overlap (two and three deep), with
    // every blend path, at places across and beyond each edge.
    void mergedInkBlendsAsItsGlyphsInTurn_data() {
        QTest::addColumn<BlendPath>("path");
        for (BlendPath path : blendPaths()) QTest::newRow(qPrintable(pathName(path))) << path;
    }
    void mergedInkBlendsAsItsGlyphsInTurn() {
        QFETCH(BlendPath, path);
        const PathInUse using_(path);
        quint32 state = 12345;
        auto next = [&state](int n) {
            state = state * 1664525u + 1013904223u;
            return int((state >> 8) % quint32(n));
        };
        std::vector<GlyphInk> glyphs(5);
        for (GlyphInk& g : glyphs) {
            g.left = next(3) - 1;
            g.top = -next(14);
            g.width = 1 + next(19); // runs of every length, shorter and longer than eight
            g.height = 1 + next(12);
            g.coverage.resize(size_t(g.width * g.height));
            for (quint8& c : g.coverage) {
                const int kind = next(4); // none, full and partial coverage
                c = quint8(kind == 0 ? 0 : kind == 1 ? 255 : next(256));
            }
        }
        // Offsets that make neighbours overlap, and the last glyph lie over two others.
        std::vector<TextInk::Placed> placed;
        int pen = 0;
        for (const GlyphInk& g : glyphs) {
            placed.push_back({&g, pen, next(3) - 1});
            pen += std::max(1, g.width - 3);
        }
        placed.push_back({&glyphs[0], 2, 0});
        const TextInk ink = TextInk::merge(placed);
        QVERIFY(!ink.overlaps.empty());
        const int w = 40, h = 30;
        for (int k = 0; k < 60; ++k) {
            const int x = next(w + 40) - 40, baseline = next(h + 20);
            const Rgb colour = makeRgb(next(256), next(256), next(256));
            std::vector<quint32> merged(size_t(w * h)), inTurn;
            for (size_t i = 0; i < merged.size(); ++i)
                merged[i] = 0xff000000u | quint32(next(1 << 24));
            inTurn = merged;
            blendTextInk(ink, merged.data(), w, w, h, x, baseline, colour);
            for (const TextInk::Placed& p : placed) {
                const GlyphInk& g = *p.glyph;
                for (int j = 0; j < g.height; ++j)
                    for (int i = 0; i < g.width; ++i) {
                        const int px = x + p.dx + g.left + i, py = baseline + p.dy + g.top + j;
                        if (px >= 0 && px < w && py >= 0 && py < h)
                            blendOne(inTurn[size_t(py * w + px)], colour,
                                     g.coverage[size_t(j * g.width + i)]);
                    }
            }
            for (int i = 0; i < w * h; ++i)
                if (merged[size_t(i)] != inTurn[size_t(i)])
                    QFAIL(qPrintable(
                        QStringLiteral("text at %1,%2, pixel %3,%4: %5 merged, %6 in turn")
                            .arg(x)
                            .arg(baseline)
                            .arg(i % w)
                            .arg(i / w)
                            .arg(merged[size_t(i)], 8, 16)
                            .arg(inTurn[size_t(i)], 8, 16)));
        }
    }

    // A canvas that takes over another's kept texts (a resized picture)
    // draws them as a fresh one would, and so does the one that gave them up.
    void keptTextsPassToTheNextCanvas() {
        const ModelFont font = bigFont(Red);
        const QStringList texts{"AAA  0.50", "UGG  0.03", "AAA  0.50"};
        auto draw = [&](Canvas& c) {
            c.setBrushStyle(Canvas::BrushStyle::Clear);
            c.setFont(font);
            int y = 0;
            for (const QString& t : texts) c.TextOut(3, y += 9, t);
            return c.image();
        };
        Canvas before(QSize(150, 60)), plain(QSize(150, 60));
        plain.setTextCaching(false);
        const QImage expected = draw(plain);
        QCOMPARE(draw(before), expected);
        Canvas after(QSize(150, 60));
        after.keepTextsOf(before);
        QCOMPARE(draw(after), expected);
        Canvas again(QSize(150, 60));
        again.keepTextsOf(before); // nothing left to take
        QCOMPARE(draw(again), expected);
        before.fillAll();
        QCOMPARE(draw(before), expected);
    }

    // Text is measured in the font last set.
    void measuresInTheCurrentFont() {
        Canvas c(QSize(10, 10));
        c.setFont(makeModelFont(QStringLiteral("Arial"), 10, false, false, Red));
        const int small = c.TextWidth(QStringLiteral("128.17"));
        c.setFont(bigFont(Red));
        QVERIFY(c.TextWidth(QStringLiteral("128.17")) > small);
        QVERIFY(c.TextHeight(QStringLiteral("x")) >= 20);
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
