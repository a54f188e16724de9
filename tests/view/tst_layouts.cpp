/*
 * Checks the tables that ModelLayouts returns for its three layouts, without drawing anything.
 * Each table holds 64 points, read here as eight cubes of eight corners, so vertex v is corner v %
 * 8 of cube v / 8. Some tests pin single positions and the view bar settings to literal values.
 * The others check the shape of a whole table: which cubes enclose each other, which stand apart,
 * and that cubes differ only by a shift.
 */
#include "view/ModelLayouts.h"

#include <QTest>
#include <algorithm>

// Lets Point3D travel through the QVariant behind addColumn and QFETCH. It has to stand at global
// scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(Point3D)

namespace {

// An axis-aligned box with lo <= hi on each axis. Both tests below count the faces as part of the
// box.
struct Box {
    Point3D lo, hi;
    bool contains(const Point3D& p) const {
        return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z &&
               p.z <= hi.z;
    }
    // Boxes overlap only if their ranges meet on all three axes. Touching faces count, so boxes
    // that stand apart need a real gap on at least one axis.
    bool overlaps(const Box& o) const {
        return lo.x <= o.hi.x && o.lo.x <= hi.x && lo.y <= o.hi.y && o.lo.y <= hi.y &&
               lo.z <= o.hi.z && o.lo.z <= hi.z;
    }
};

// The box spanned by the eight corners of one cube.
Box boxOf(const std::array<Point3D, 64>& p, int cube) {
    // Starting from corner 0 rather than from zero keeps the origin out of the box when the cube
    // lies away from it.
    Box b{p[size_t(8 * cube)], p[size_t(8 * cube)]};
    for (int k = 1; k < 8; ++k) {
        const Point3D& q = p[size_t(8 * cube + k)];
        b.lo = {std::min(b.lo.x, q.x), std::min(b.lo.y, q.y), std::min(b.lo.z, q.z)};
        b.hi = {std::max(b.hi.x, q.x), std::max(b.hi.y, q.y), std::max(b.hi.z, q.z)};
    }
    return b;
}

} // namespace

class TestLayouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void positions_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("vertex");
        QTest::addColumn<Point3D>("position");
        using namespace ModelLayouts;
        // The number is the vertex index: 15 is the last corner of cube 1, 16 the first corner of
        // cube 2.
        QTest::newRow("cubes 0") << int(Cubes) << 0 << Point3D{35, -40, -150};
        QTest::newRow("cubes 15") << int(Cubes) << 15 << Point3D{37, -21, -70};
        QTest::newRow("cubes 16") << int(Cubes) << 16 << Point3D{-85, -40, -150};
        QTest::newRow("cubes 32") << int(Cubes) << 32 << Point3D{75, 60, -50};
        QTest::newRow("cubes 63") << int(Cubes) << 63 << Point3D{-43, 79, 30};
        QTest::newRow("minimal 16") << int(Minimal) << 16 << Point3D{-70, -40, 50};
        QTest::newRow("minimal 24") << int(Minimal) << 24 << Point3D{-25, 20, 10};
        QTest::newRow("minimal 40") << int(Minimal) << 40 << Point3D{35, 20, -25};
        QTest::newRow("minimal 56") << int(Minimal) << 56 << Point3D{-15, 20, -40};
        QTest::newRow("minimal 63") << int(Minimal) << 63 << Point3D{-35, 10, -50};
        QTest::newRow("hypercube 16") << int(Hypercube) << 16 << Point3D{-15, -65, 5};
        QTest::newRow("hypercube 40") << int(Hypercube) << 40 << Point3D{40, 40, 15};
        QTest::newRow("hypercube 63") << int(Hypercube) << 63 << Point3D{-60, 60, -40};
    }
    void positions() {
        QFETCH(int, kind);
        QFETCH(int, vertex);
        QFETCH(Point3D, position);
        // The layout travels as an int column and is cast back to Kind here.
        QCOMPARE(ModelLayouts::positions(ModelLayouts::Kind(kind))[size_t(vertex)], position);
    }

    // The odd cube of each pair sits inside the even one.
    void oddCubeInsideTheEvenOne_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("cubes") << int(ModelLayouts::Cubes);
        QTest::newRow("hypercube") << int(ModelLayouts::Hypercube);
    }
    void oddCubeInsideTheEvenOne() {
        QFETCH(int, kind);
        const auto p = ModelLayouts::positions(ModelLayouts::Kind(kind));
        for (int pair = 0; pair < 4; ++pair) {
            // Pair 3, for example, is cubes 6 and 7: the box spans vertices 56 to 63 less the
            // inner eight, that is 56 to 63's first half of 2 * 8 from 48.
            const Box outer = boxOf(p, 2 * pair);
            for (int k = 0; k < 8; ++k)
                QVERIFY2(outer.contains(p[size_t(8 * (2 * pair + 1) + k)]),
                         qPrintable(QStringLiteral("pair %1, corner %2").arg(pair).arg(k)));
        }
    }

    void minimalBoxesStandApart() {
        const auto p = ModelLayouts::positions(ModelLayouts::Minimal);
        // Overlap is symmetric, so b starts after a and the 28 distinct pairs are each checked
        // once.
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b)
                QVERIFY2(!boxOf(p, a).overlaps(boxOf(p, b)),
                         qPrintable(QStringLiteral("cubes %1 and %2").arg(a).arg(b)));
    }

    // Every cube is a moved copy of cube 0 or cube 1: the same eight corners
    // up to one offset, so no cube is bent out of shape.
    void cubesAreMovedCopies_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("cubes") << int(ModelLayouts::Cubes);
        QTest::newRow("minimal") << int(ModelLayouts::Minimal);
        QTest::newRow("hypercube") << int(ModelLayouts::Hypercube);
    }
    void cubesAreMovedCopies() {
        QFETCH(int, kind);
        const auto p = ModelLayouts::positions(ModelLayouts::Kind(kind));
        for (int cube = 2; cube < 8; ++cube) {
            // Even cubes are compared with cube 0 and odd ones with cube 1, as the two may differ
            // in size.
            const int model = cube % 2;
            const Point3D& a0 = p[size_t(8 * cube)];
            const Point3D& m0 = p[size_t(8 * model)];
            // Corner 0 fixes the offset, so the loop starts at corner 1. In Cubes, vertex 0 at
            // (35, -40, -150) and vertex 16 at (-85, -40, -150) give cube 2 the offset (-120, 0,
            // 0).
            const Point3D offset{a0.x - m0.x, a0.y - m0.y, a0.z - m0.z};
            for (int k = 1; k < 8; ++k)
                QCOMPARE(p[size_t(8 * cube + k)], p[size_t(8 * model + k)] + offset);
        }
    }

    void viewBars_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("teta");
        QTest::addColumn<int>("fi");
        QTest::addColumn<int>("observador");
        QTest::addColumn<int>("moverArrAba");
        QTest::addColumn<double>("theta");
        QTest::addColumn<double>("phi");
        QTest::newRow("cubes") << int(ModelLayouts::Cubes) << 93 << 64 << -36 << -20 << 1.395
                               << 0.96;
        QTest::newRow("minimal") << int(ModelLayouts::Minimal) << 109 << 106 << 0 << -15 << 1.635
                                 << 1.59;
        QTest::newRow("hypercube")
            << int(ModelLayouts::Hypercube) << 40 << 94 << -8 << 38 << 0.6 << 1.41;
    }
    void viewBars() {
        QFETCH(int, kind);
        QFETCH(int, teta);
        QFETCH(int, fi);
        QFETCH(int, observador);
        QFETCH(int, moverArrAba);
        QFETCH(double, theta);
        QFETCH(double, phi);
        const ModelLayouts::ViewBars b = ModelLayouts::viewBars(ModelLayouts::Kind(kind));
        QCOMPARE(b.teta, teta);
        QCOMPARE(b.fi, fi);
        QCOMPARE(b.observador, observador);
        QCOMPARE(b.moverArrAba, moverArrAba);
        // One bar step is 6.0 / 400 = 0.015 radians, so 93 gives 1.395. The 6.0 matters: 6 / 400
        // in integers would be 0.
        QCOMPARE(6.0 / 400 * b.teta, theta);
        QCOMPARE(6.0 / 400 * b.fi, phi);
    }
};

QTEST_GUILESS_MAIN(TestLayouts)
#include "tst_layouts.moc"
