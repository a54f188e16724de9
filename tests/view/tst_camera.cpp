#include "view/nxSCoord3D.h"

#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(Point3D)

namespace {

// The zoom bar's rule: eye distance 2W, focal length W + 8 × position.
void zoom(nxSCoord3D& camera, int width, int position) {
    camera.SetObserver(2 * width, width + 8 * position);
}

} // namespace

class TestCamera : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void constructorFor800x400() {
        const nxSCoord3D c(800, 400);
        QCOMPARE(c.Origin(), (Point3D{400, 200, 400}));
        QCOMPARE(c.MinCorner(), (Point3D{-50, -50, -50}));
        QCOMPARE(c.MaxCorner(), (Point3D{50, 50, 50}));
        QCOMPARE(c.Scale(), (Point3D{8, 8, 4}));
        QCOMPARE(c.Theta(), 1.395);
        QCOMPARE(c.Phi(), 0.96);
        QCOMPARE(c.EyeDistance(), 1600.0);
        QCOMPARE(c.FocalLength(), 800.0);
        QCOMPARE(c.Width(), 800);
        QCOMPARE(c.Height(), 400);
        QVERIFY(!c.Perspective());
    }

    // Odd sizes: the origin is cut to whole pixels, the scale is not.
    void constructorForAnOddWidth() {
        const nxSCoord3D c(801, 401);
        QCOMPARE(c.Origin(), (Point3D{400, 200, 400}));
        QCOMPARE(c.Scale().x, 8.01);
        QCOMPARE(c.Scale().y, 8.01);
        QCOMPARE(c.Scale().z, 4.01);
    }

    void project_data() {
        QTest::addColumn<Point3D>("point");
        QTest::addColumn<bool>("perspective");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("origin, isometric") << Point3D{0, 0, 0} << false << QPoint(400, 200);
        QTest::newRow("origin, perspective") << Point3D{0, 0, 0} << true << QPoint(400, 200);
        QTest::newRow("x 10, isometric") << Point3D{10, 0, 0} << false << QPoint(439, 195);
        QTest::newRow("x 10, perspective") << Point3D{10, 0, 0} << true << QPoint(439, 196);
        QTest::newRow("z 10, isometric") << Point3D{0, 0, 10} << false << QPoint(400, 183);
        QTest::newRow("z 10, perspective") << Point3D{0, 0, 10} << true << QPoint(400, 183);
        // Left of and above the origin: trunc cuts toward zero, not down.
        QTest::newRow("negative x, isometric") << Point3D{-10, 0, 0} << false << QPoint(360, 204);
        QTest::newRow("off the left edge") << Point3D{-110, 0, 0} << false << QPoint(-33, 244);
    }
    void project() {
        QFETCH(Point3D, point);
        QFETCH(bool, perspective);
        QFETCH(QPoint, pixel);
        nxSCoord3D c(800, 400);
        c.SetPerspective(perspective);
        QCOMPARE(c.Project(point), std::optional<QPoint>(pixel));
    }

    // A point whose depth term is zero has Z equal to the eye distance.
    void depthZeroLandsOnTheSamePixelInBothProjections() {
        nxSCoord3D c(800, 400);
        const double a = 30;
        const Point3D p{std::sin(c.Theta()) * a / c.Scale().x,
                        std::cos(c.Theta()) * a / c.Scale().y, 0};
        const auto iso = c.Project(p);
        c.SetPerspective(true);
        QCOMPARE(c.Project(p), iso);
        QVERIFY(iso && *iso != QPoint(400, 200));
    }

    void shiftMovesEveryPointByTheSameAmount() {
        nxSCoord3D c(800, 400);
        const Point3D p{13, -7, 21};
        const QPoint before = *c.Project(p);
        c.SetOrigin({400 + 25, 200 - 20, 400});
        QCOMPARE(*c.Project(p), before + QPoint(25, -20));
    }

    // Zoom bar at -100 on an image narrower than 800 pixels: the focal length
    // is negative and the picture turns through the origin.
    void negativeFocalLengthMirrorsThroughTheOrigin() {
        const int w = 700;
        nxSCoord3D mirrored(w, 400);
        zoom(mirrored, w, -100);
        QCOMPARE(mirrored.FocalLength(), -100.0);
        nxSCoord3D plain(w, 400);
        plain.SetObserver(2 * w, 100);
        const QPoint o(350, 200);
        for (const Point3D& p : {Point3D{10, 0, 0}, Point3D{-30, 20, 5}, Point3D{45, 45, -45}}) {
            const QPoint a = *plain.Project(p) - o;
            const QPoint b = *mirrored.Project(p) - o;
            QVERIFY2(std::abs(a.x() + b.x()) <= 1 && std::abs(a.y() + b.y()) <= 1,
                     qPrintable(QStringLiteral("(%1,%2) vs (%3,%4)")
                                    .arg(a.x())
                                    .arg(a.y())
                                    .arg(b.x())
                                    .arg(b.y())));
            QVERIFY(a != QPoint());
        }
    }

    void zeroFocalLengthPutsEveryPointOnTheOrigin() {
        nxSCoord3D c(800, 400);
        zoom(c, 800, -100);
        QCOMPARE(c.FocalLength(), 0.0);
        for (bool perspective : {false, true}) {
            c.SetPerspective(perspective);
            for (const Point3D& p : {Point3D{50, 50, 50}, Point3D{-50, 20, -10}})
                QCOMPARE(c.Project(p), std::optional<QPoint>(QPoint(400, 200)));
        }
    }

    // Points at or behind the eye have no image in perspective; the
    // isometric view still draws them.
    void pointsAtOrBehindTheEyeHaveNoPerspectiveImage_data() {
        QTest::addColumn<double>("depth"); // scaled distance along the view axis, in eye distances
        QTest::newRow("at the eye") << 1.0;
        QTest::newRow("behind the eye") << 2.0;
    }
    void pointsAtOrBehindTheEyeHaveNoPerspectiveImage() {
        QFETCH(double, depth);
        nxSCoord3D c(800, 400);
        // Z = (cos θ sin φ, -sin θ sin φ, -cos φ) · scaled point + D; the vector has length 1.
        const double st = std::sin(c.Theta()), ct = std::cos(c.Theta());
        const double sp = std::sin(c.Phi()), cp = std::cos(c.Phi());
        const double t = -depth * c.EyeDistance();
        const Point3D p{t * ct * sp / c.Scale().x, -t * st * sp / c.Scale().y,
                        -t * cp / c.Scale().z};
        QVERIFY(c.Project(p).has_value());
        c.SetPerspective(true);
        QVERIFY(!c.Project(p).has_value());
        // Just in front of the eye the point is projected again.
        const double u = -0.9 * c.EyeDistance();
        QVERIFY(c.Project(
                     {u * ct * sp / c.Scale().x, -u * st * sp / c.Scale().y, -u * cp / c.Scale().z})
                    .has_value());
    }

    void resultsBeyondAnyPictureAreDropped() {
        nxSCoord3D c(800, 400);
        QVERIFY(!c.Project({1e12, 0, 0}).has_value());
        QVERIFY(c.Project({1e6, 0, 0}).has_value());
    }

    void equalCornersGiveAScaleOfOne() {
        nxSCoord3D c(800, 400);
        c.SetBounds({-50, 7, -50}, {50, 7, 50});
        QCOMPARE(c.Scale(), (Point3D{8, 1, 4}));
        c.SetBounds({10, -50, 3}, {-10, 50, 3});
        QCOMPARE(c.Scale(), (Point3D{40, 8, 1}));
    }

    // The window's resize: zoom for the new width, new size, origin, bounds.
    // The camera calls alone show what stays and what follows the new size.
    void resizeKeepsTheAnglesAndFollowsTheNewSize() {
        nxSCoord3D c(800, 400);
        c.SetAngles(0.015 * 93, 0.015 * 64);
        zoom(c, 800, -36);
        c.SetPerspective(true);

        const int w = 600, h = 500;
        zoom(c, w, -36);
        c.SetViewSize(w, h);
        QCOMPARE(c.Scale(), (Point3D{8, 8, 4})); // only SetBounds recomputes it
        c.SetOrigin({double(w / 2), double(h / 2), double(w / 2)});
        c.SetBounds({-50, -50, -50}, {50, 50, 50});

        QCOMPARE(c.Theta(), 0.015 * 93);
        QCOMPARE(c.Phi(), 0.015 * 64);
        QVERIFY(c.Perspective());
        QCOMPARE(c.Scale(), (Point3D{6, 6, 5}));
        QCOMPARE(c.EyeDistance(), 1200.0);
        QCOMPARE(c.FocalLength(), 600.0 - 288.0);
        QCOMPARE(c.Project({0, 0, 0}), std::optional<QPoint>(QPoint(300, 250)));
    }

    // The start-up bars give the constructor's angles and a focal length of W - 288.
    void startUpBars() {
        nxSCoord3D c(800, 400);
        const double theta = c.Theta(), phi = c.Phi();
        c.SetAngles(6.0 / 400 * 93, 6.0 / 400 * 64);
        zoom(c, 800, -36);
        QCOMPARE(c.Theta(), theta);
        QCOMPARE(c.Phi(), phi);
        QCOMPARE(c.FocalLength(), 512.0);
        QCOMPARE(c.EyeDistance(), 1600.0);
    }
};

QTEST_GUILESS_MAIN(TestCamera)
#include "tst_camera.moc"
