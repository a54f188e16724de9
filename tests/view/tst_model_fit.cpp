#include "model/Hypercube.h"
#include "view/ModelFit.h"
#include "view/ModelLayouts.h"
#include "view/nxSCoord3D.h"

#include <QRect>
#include <QTest>

namespace {

constexpr ModelFit::Range Zoom{-100, 100};
constexpr ModelFit::Range Shift{-700, 700};
constexpr int Margin = 8;

// The model as the bars put it: the layout's angles, then the fitted zoom
// and shifts applied as the bars' handlers apply them.
struct Model {
    CodonArray codons;
    nxSCoord3D camera;
    QSize picture;
    std::array<QSize, 64> labels;

    Model(int kind, QSize size, bool perspective, QSize label)
        : camera(size.width(), size.height()), picture(size) {
        const auto p = ModelLayouts::positions(ModelLayouts::Kind(kind));
        for (size_t v = 0; v < 64; ++v) codons[v].SetPosition(p[v]);
        const auto bars = ModelLayouts::viewBars(ModelLayouts::Kind(kind));
        camera.SetAngles(0.015 * bars.teta, 0.015 * bars.fi);
        camera.SetPerspective(perspective);
        labels.fill(label);
    }
    void apply(const ModelFit::Bars& b) {
        const int w = picture.width(), h = picture.height();
        camera.SetObserver(2 * w, w + 8 * b.zoom);
        camera.SetOrigin({double(w / 2 + b.shiftX), double(h / 2 + b.shiftY), double(w / 2)});
    }
    // Every vertex and its label inside the picture with the margin.
    bool inside(int margin = Margin) const {
        const QRect free = QRect(QPoint(0, 0), picture).adjusted(margin, margin, -margin, -margin);
        for (size_t v = 0; v < 64; ++v) {
            const std::optional<QPoint> p = camera.Project(codons[v].GetPosition());
            if (!p)
                continue;
            const QRect box(*p, labels[v]);
            if (!free.contains(box.topLeft()) ||
                !free.contains(box.topLeft() + QPoint(box.width(), box.height())))
                return false;
        }
        return true;
    }
};

} // namespace

class TestModelFit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyLabelInsideAtTheLargestZoom_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("perspective");
        const struct {
            const char* name;
            QSize size;
        } pictures[] = {{"16:9 maximised", QSize(1880, 860)},
                        {"small", QSize(640, 420)},
                        {"tall", QSize(500, 900)}};
        const char* kinds[] = {"cubes", "minimal", "hypercube"};
        for (int k = 0; k < 3; ++k)
            for (const auto& p : pictures)
                for (bool persp : {false, true})
                    QTest::addRow("%s %s%s", kinds[k], p.name, persp ? " perspective" : "")
                        << k << p.size << persp;
    }
    void everyLabelInsideAtTheLargestZoom() {
        QFETCH(int, kind);
        QFETCH(QSize, picture);
        QFETCH(bool, perspective);
        Model m(kind, picture, perspective, QSize(40, 19));
        const ModelFit::Bars bars =
            ModelFit::fit(m.camera, m.codons, m.labels, picture, Margin, Zoom, Shift, Shift);
        QVERIFY(bars.fits);
        QVERIFY(bars.zoom >= Zoom.min && bars.zoom <= Zoom.max);
        // The full margin unless the zoom bar cannot make the model small enough.
        if (bars.margin < Margin) {
            const ModelFit::Bars smallest = ModelFit::fit(m.camera, m.codons, m.labels, picture, Margin,
                                                          {Zoom.min, Zoom.min}, Shift, Shift);
            QVERIFY(!(smallest.fits && smallest.margin == Margin));
        }
        m.apply(bars);
        QVERIFY(m.inside(bars.margin));
        // One step more zoom fits nowhere, unless the bar is at its end.
        if (bars.zoom < Zoom.max) {
            const ModelFit::Bars closer = ModelFit::fit(m.camera, m.codons, m.labels, picture, bars.margin,
                                                        {bars.zoom + 1, bars.zoom + 1}, Shift, Shift);
            QVERIFY(!(closer.fits && closer.margin == bars.margin));
        }
    }

    // The angles and the projection are the camera's own; only zoom and shifts change.
    void keepsTheCameraAsItStands() {
        Model m(ModelLayouts::Cubes, QSize(900, 600), true, QSize(40, 19));
        m.camera.SetAngles(2.0, 0.5);
        const ModelFit::Bars bars =
            ModelFit::fit(m.camera, m.codons, m.labels, m.picture, Margin, Zoom, Shift, Shift);
        QCOMPARE(m.camera.Theta(), 2.0);
        QCOMPARE(m.camera.Phi(), 0.5);
        m.apply(bars);
        QVERIFY(m.inside());
    }

    // A picture smaller than a label: nothing fits; the zoom that shows the
    // most is chosen, and the focal length stays positive.
    void tooSmallToFit() {
        Model m(ModelLayouts::Cubes, QSize(30, 20), false, QSize(40, 19));
        const ModelFit::Bars bars =
            ModelFit::fit(m.camera, m.codons, m.labels, m.picture, Margin, Zoom, Shift, Shift);
        QVERIFY(!bars.fits);
        QVERIFY(m.picture.width() + 8 * bars.zoom > 0);
    }

    // The shifts stay within the bars even when the model lies far away.
    void shiftsStayOnTheBars() {
        Model m(ModelLayouts::Cubes, QSize(900, 600), false, QSize(40, 19));
        for (auto& c : m.codons) c.SetPosition({c.GetPosition().x + 900, c.GetPosition().y, c.GetPosition().z});
        const ModelFit::Bars bars = ModelFit::fit(m.camera, m.codons, m.labels, m.picture, Margin, Zoom,
                                                  {-50, 50}, {-50, 50});
        QVERIFY(bars.shiftX >= -50 && bars.shiftX <= 50);
        QVERIFY(bars.shiftY >= -50 && bars.shiftY <= 50);
    }
};

QTEST_MAIN(TestModelFit)
#include "tst_model_fit.moc"
