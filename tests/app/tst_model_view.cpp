// The model picture as a vector figure, Fit, and the mouse on the model.

#include "AppFixture.h"

#include "app/dialogs/TfmColoresCubo.h"
#include "app/main-window/TfmTessaron.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/ModelNavigator.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/PropertyTable.h"
#include "props/TfmPropiedades.h"
#include "view/Canvas.h"
#include "view/nxSCoord3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <memory>

namespace {

const QString Three = QStringLiteral("Begin CODE\nL1 AUGUGCAAAG\nL2 AUGUGCAAAGC\nL3 GCUAAAUUUCCA\nEnd\n");

struct SvgText {
    QPointF at;
    QString text;
    QString family;
    QString size;
    QString fill;
};

struct SvgLine {
    QPointF a, b;
};

struct Svg {
    QList<SvgText> texts;
    QList<SvgLine> lines;
    QSize size;
};

// The texts and the lines of the generator's SVG (no transforms: the figure
// is drawn in picture pixels).
Svg readSvg(const QString& path) {
    QFile f(path);
    Svg svg;
    if (!f.open(QIODevice::ReadOnly))
        return svg;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            svg.size = QSize(a.value(QLatin1String("width")).toString().remove(QLatin1String("mm")).toInt(),
                             a.value(QLatin1String("height")).toString().toInt());
        } else if (xml.name() == QLatin1String("text")) {
            SvgText t;
            t.at = QPointF(a.value(QLatin1String("x")).toDouble(), a.value(QLatin1String("y")).toDouble());
            t.family = a.value(QLatin1String("font-family")).toString();
            t.size = a.value(QLatin1String("font-size")).toString();
            t.fill = a.value(QLatin1String("fill")).toString();
            t.text = xml.readElementText();
            svg.texts.append(t);
        } else if (xml.name() == QLatin1String("polyline")) {
            const QStringList points =
                a.value(QLatin1String("points")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (points.size() != 2)
                continue;
            auto point = [](const QString& p) {
                const QStringList xy = p.split(QLatin1Char(','));
                return QPointF(xy.value(0).toDouble(), xy.value(1).toDouble());
            };
            svg.lines.append({point(points[0]), point(points[1])});
        }
    }
    return svg;
}

// The picture's ink: every pixel that is not white.
QImage inkOf(const QImage& picture) {
    QImage ink(picture.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink.scanLine(y)[x] = (picture.pixel(x, y) & 0xffffff) != 0xffffff ? 255 : 0;
    return ink;
}

// The share of a's ink that has ink of b within one pixel.
double coveredShare(const QImage& a, const QImage& b) {
    int inked = 0, covered = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!a.constScanLine(y)[x])
                continue;
            ++inked;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < b.width() && v < b.height() && b.constScanLine(v)[u];
                }
            covered += near;
        }
    return inked == 0 ? 1.0 : double(covered) / inked;
}

} // namespace

class TestModelView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    TfmHyperCubo* w = nullptr;
    QTemporaryDir dir;

    QPoint pointOf(int v) const { return *w->camera->Project(w->codons[size_t(v)].GetPosition()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QString saveVector(const QString& name) {
        f->seam.fileAnswers = {path(name)};
        fmTessaron->Savevector1Click();
        return path(name);
    }

    // A scene with everything a picture can hold: lit codons with one- and
    // two-bit neighbours, a fixed entry, frequencies, extra labels and edge values.
    void busyScene() {
        AppFixture::loadAlignment(w, Three);
        w->cbVecino2Bit->setChecked(true);
        w->FixCodon(QStringLiteral("GGG"));
        fmTessaron->Frequency1Click();
        fmTessaron->Codon1Click();
        fmTessaron->cbEdgesProperties->setCurrentIndex(7);
        fmTessaron->cbOperation->setCurrentIndex(2);
        fmTessaron->cbEdgesPropertiesChange();
        AppFixture::idle();
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<AppFixture>();
        w = f->window();
        QVERIFY(w);
    }
    void cleanup() {
        f.reset();
        w = nullptr;
    }

    // ------------------------------------------------------- vector figures

    // The 64 node labels stand where the bitmap's vertices are: each label is
    // real text, its top-left corner at its vertex, in the node font.
    void svgLabelsStandAtTheVertices() {
        const QString file = saveVector(QStringLiteral("start.svg"));
        QVERIFY(f->seam.messages.isEmpty());
        QCOMPARE(f->seam.saveRequests.size(), 1);
        QCOMPARE(f->seam.saveRequests.front().title, QStringLiteral("Save Tessaron Figure"));
        const Svg svg = readSvg(file);
        QCOMPARE(svg.texts.size(), 64);
        const QFontMetrics m(w->style.FontNodos.font);
        for (int v = 0; v < 64; ++v) {
            const QString codon = w->codons[size_t(v)].name();
            const auto t = std::find_if(svg.texts.begin(), svg.texts.end(),
                                        [&](const SvgText& s) { return s.text == codon; });
            QVERIFY2(t != svg.texts.end(), qPrintable(codon));
            const QPoint p = pointOf(v);
            QVERIFY2(std::abs(t->at.x() - p.x()) <= 1 && std::abs(t->at.y() - (p.y() + m.ascent())) <= 1,
                     qPrintable(codon));
            QCOMPARE(t->family, QStringLiteral("Arial"));
            QCOMPARE(t->size, QStringLiteral("16"));
            QCOMPARE(t->fill, QColor::fromRgb(w->style.FontNodos.color).name());
        }
        // Every line of the model is a vector line between two vertices.
        QCOMPARE(svg.lines.size(), 216);
        QSet<QPair<int, int>> vertices;
        for (int v = 0; v < 64; ++v) vertices.insert({pointOf(v).x(), pointOf(v).y()});
        for (const SvgLine& l : svg.lines)
            for (QPointF e : {l.a, l.b})
                QVERIFY(vertices.contains({qRound(e.x() - 0.5), qRound(e.y() - 0.5)}));
    }

    // The figure is the same scene as the picture: drawn back to pixels, its
    // ink lies within a pixel of the bitmap's and the other way round.
    void svgIsTheSceneOfThePicture() {
        busyScene();
        const QString file = saveVector(QStringLiteral("busy.svg"));
        QSvgRenderer renderer(file);
        QVERIFY(renderer.isValid());
        const QImage bitmap = w->modelCanvas->image();
        QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), bitmap.size()));
        QImage drawn(bitmap.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        QPainter p(&drawn);
        renderer.render(&p, QRectF(QPointF(0, 0), bitmap.size()));
        p.end();
        const QImage a = inkOf(bitmap), b = inkOf(drawn);
        QVERIFY2(coveredShare(a, b) > 0.99, qPrintable(QString::number(coveredShare(a, b))));
        QVERIFY2(coveredShare(b, a) > 0.99, qPrintable(QString::number(coveredShare(b, a))));
    }

    // A PDF opens, and its text holds every codon.
    void pdfHoldsTheCodonsAsText() {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils, scripts/install-deps) is missing");
        const QString file = saveVector(QStringLiteral("start.pdf"));
        QVERIFY(f->seam.messages.isEmpty());
        QProcess text;
        text.start(pdftotext, {file, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        QCOMPARE(text.exitCode(), 0);
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        for (int v = 0; v < 64; ++v)
            QVERIFY2(out.contains(w->codons[size_t(v)].name()), qPrintable(w->codons[size_t(v)].name()));
        QProcess info;
        info.start(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")), {file});
        QVERIFY(info.waitForFinished(30000));
        const QSize size = w->modelCanvas->size();
        const QString page = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(page.contains(QRegularExpression(
                     QStringLiteral("Page size: +%1 x %2 pts").arg(size.width()).arg(size.height()))),
                 qPrintable(page));
    }

    void namesAndFailures_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("svg") << "figure.svg" << "figure.svg";
        QTest::newRow("pdf upper case") << "figure.PDF" << "figure.PDF";
        QTest::newRow("no kind") << "figure" << "figure.svg";
        QTest::newRow("other kind") << "figure.png" << "figure.png.svg";
    }
    void namesAndFailures() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        saveVector(typed);
        QVERIFY(QFile::exists(path(written)));
        QCOMPARE(fmTessaron->vectorFileName, path(written));
        QCOMPARE(f->seam.saveRequests.back().presetName, QStringLiteral("*.svg"));
    }

    // A figure that cannot be written is reported and leaves an old file
    // as it was; a folder that is a file holds for root too.
    void aFailedFigureIsReported() {
        QFile blocker(path(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("old");
        blocker.close();
        const QString inside = path(QStringLiteral("file/figure.svg"));
        f->seam.fileAnswers = {inside};
        QTest::mouseClick(fmTessaron->sbSaveVector, Qt::LeftButton);
        QCOMPARE(f->seam.messages.size(), 1);
        QVERIFY(f->seam.messages.front().text.startsWith(QStringLiteral("Cannot create file ") + inside));
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("old"));
    }

    // ---------------------------------------------------------------- Fit

    // A wide picture, as a maximised window on a 16:9 screen gives it: the
    // Cubes layout runs off the bottom; Fit brings every label back inside,
    // keeping the angles; the F key on the model and the menu do the same.
    void fitBringsTheWholeModelIn_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("perspective");
        for (const char* how : {"button", "menu", "key"})
            for (bool p : {false, true}) QTest::addRow("%s%s", how, p ? " perspective" : "") << how << p;
    }
    void fitBringsTheWholeModelIn() {
        QFETCH(QString, how);
        QFETCH(bool, perspective);
        const QSize wide(1600, 640);
        w->modelImage->setFixedSize(wide);
        QTRY_COMPARE(w->modelCanvas->size(), wide);
        if (perspective)
            fmTessaron->Perspective1Click();
        const QFontMetrics m(w->style.FontNodos.font);
        auto inside = [&] {
            const QRect free = QRect(QPoint(0, 0), wide).adjusted(8, 8, -8, -8);
            for (int v = 0; v < 64; ++v) {
                const QRect box(pointOf(v), QSize(m.horizontalAdvance(w->codons[size_t(v)].name()), m.height()));
                if (!free.contains(box.topLeft()) || !free.contains(box.bottomRight()))
                    return false;
            }
            return true;
        };
        QVERIFY(!inside());
        const int teta = w->sbTeta->value(), fi = w->sbFi->value();
        const int draws = w->modelDrawCount;
        if (how == QLatin1String("button")) {
            QTest::mouseClick(fmTessaron->sbFit, Qt::LeftButton);
        } else if (how == QLatin1String("menu")) {
            fmTessaron->Fit1->trigger();
        } else {
            w->modelImage->setFocus();
            QTest::keyClick(w->modelImage, Qt::Key_F);
        }
        QVERIFY(inside());
        QCOMPARE(w->sbTeta->value(), teta);
        QCOMPARE(w->sbFi->value(), fi);
        QVERIFY(w->modelDrawCount > draws);
        // The camera is what the bars say.
        const int width = w->modelCanvas->width();
        QCOMPARE(w->camera->FocalLength(), double(width + 8 * w->sbObservador->value()));
        QCOMPARE(w->camera->Origin().y, double(wide.height() / 2 + w->sbMoverArrAba->value()));
    }

    // ------------------------------------------------------------ the mouse

    void wheelZooms_data() {
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<int>("steps");
        QTest::newRow("one notch in") << QList<int>{120} << ModelNavigator::ZoomStepsPerNotch;
        QTest::newRow("two notches out") << QList<int>{-120, -120} << -2 * ModelNavigator::ZoomStepsPerNotch;
        QTest::newRow("parts of a notch add up") << QList<int>{40, 40, 40} << ModelNavigator::ZoomStepsPerNotch;
        QTest::newRow("half a notch does nothing") << QList<int>{60} << 0;
    }
    void wheelZooms() {
        QFETCH(QList<int>, deltas);
        QFETCH(int, steps);
        const int before = w->sbObservador->value();
        const QPointF at(50, 50);
        for (int d : deltas) {
            QWheelEvent e(at, w->modelImage->mapToGlobal(at), QPoint(), QPoint(0, d), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w->modelImage, &e);
        }
        QTRY_VERIFY(!w->navigator->pending());
        QCOMPARE(w->sbObservador->value(), before + steps);
        QCOMPARE(w->camera->FocalLength(), double(w->modelCanvas->width() + 8 * w->sbObservador->value()));
    }

    // A left drag turns the rotation bars a step every three pixels, or a
    // step a pixel while Shift is held, each stretch of the way at its own
    // rate; a right or middle drag moves the shift bars with the mouse; a
    // drag fixes nothing.
    void dragsMoveTheBars_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<int>("shiftFrom"); // the first of the four moves with Shift held
        QTest::addColumn<QPoint>("steps");
        QTest::newRow("left") << Qt::LeftButton << QPoint(30, -12) << 5 << QPoint(10, -4);
        QTest::newRow("left, a long way") << Qt::LeftButton << QPoint(-200, 61) << 5 << QPoint(-67, 20);
        QTest::newRow("left with Shift") << Qt::LeftButton << QPoint(30, -12) << 1 << QPoint(30, -12);
        QTest::newRow("left, Shift half way") << Qt::LeftButton << QPoint(30, -12) << 3 << QPoint(20, -8);
        QTest::newRow("right") << Qt::RightButton << QPoint(-25, 40) << 5 << QPoint(-25, 40);
        QTest::newRow("middle with Shift") << Qt::MiddleButton << QPoint(17, 3) << 1 << QPoint(17, 3);
    }
    void dragsMoveTheBars() {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, by);
        QFETCH(int, shiftFrom);
        QFETCH(QPoint, steps);
        const bool rotate = button == Qt::LeftButton;
        QScrollBar* across = rotate ? w->sbTeta : w->sbMoverIzqDer;
        QScrollBar* down = rotate ? w->sbFi : w->sbMoverArrAba;
        const QPoint before(across->value(), down->value());
        // Start on a label, so that a click there would fix its codon.
        const QPoint start = onALabel().first;
        QTest::mouseMove(w->modelImage, start);
        QTest::mousePress(w->modelImage, button, {}, start);
        for (int k = 1; k <= 4; ++k) {
            const QPointF at(start + by * k / 4);
            QMouseEvent move(QEvent::MouseMove, at, w->modelImage->mapToGlobal(at), Qt::NoButton, button,
                             k >= shiftFrom ? Qt::ShiftModifier : Qt::NoModifier);
            QCoreApplication::sendEvent(w->modelImage, &move);
        }
        QTest::mouseRelease(w->modelImage, button, {}, start + by);
        QVERIFY(!w->navigator->pending());
        const QPoint expected = rotate ? before - steps : before + steps;
        QCOMPARE(QPoint(across->value(), down->value()), expected);
        QCOMPARE(w->fixedList.size(), 0);
        // The camera follows the bars.
        if (rotate) {
            QCOMPARE(w->camera->Theta(), 6.0 / 400 * w->sbTeta->value());
            QCOMPARE(w->camera->Phi(), 6.0 / 400 * w->sbFi->value());
        } else {
            QCOMPARE(w->camera->Origin().x, double(w->modelCanvas->width() / 2 + w->sbMoverIzqDer->value()));
        }
    }

    // A point on a label that no earlier label covers, and its codon.
    QPair<QPoint, QString> onALabel() const {
        const SceneOptions options;
        SceneRenderer probe(*w->modelCanvas, w->codons, fmPropiedades->table(), *w->camera, *w->lineDrawer,
                            w->style, options, nullptr);
        for (int v = 0; v < 64; ++v) {
            const QPoint at = pointOf(v) + QPoint(3, 3);
            if (probe.vertexAt(at.x(), at.y(), nullptr) == v)
                return {at, w->codons[size_t(v)].name()};
        }
        return {};
    }

    // A click without movement still fixes the hovered codon.
    void aClickStillFixes() {
        const auto [at, codon] = onALabel();
        QVERIFY(!codon.isEmpty());
        // Away first: a move to where an earlier test left the mouse is not delivered.
        QTest::mouseMove(w->modelImage, QPoint(1, 1));
        QTest::mouseMove(w->modelImage, at);
        QCOMPARE(w->hoveredCodon, codon);
        const int teta = w->sbTeta->value();
        QTest::mouseClick(w->modelImage, Qt::LeftButton, {}, at);
        QCOMPARE(w->fixedList.size(), 1);
        QCOMPARE(w->fixedList.entries().front().codon, codon);
        QCOMPARE(w->sbTeta->value(), teta);
    }

    // Many movements between two frames make one redraw with the latest.
    void aFastDragRedrawsOnceAFrame() {
        const QPoint start(200, 200);
        QTest::mousePress(w->modelImage, Qt::LeftButton, {}, start);
        const int teta = w->sbTeta->value();
        const int draws = w->modelDrawCount;
        for (int k = 1; k <= 60; ++k) {
            QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(k, 0)),
                             w->modelImage->mapToGlobal(QPointF(start + QPoint(k, 0))), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w->modelImage, &move);
        }
        QCOMPARE(w->modelDrawCount, draws); // nothing yet: the frame has not come
        QTRY_VERIFY(!w->navigator->pending());
        QVERIFY2(w->modelDrawCount - draws <= 2, qPrintable(QString::number(w->modelDrawCount - draws)));
        QCOMPARE(w->sbTeta->value(), teta - 20); // a step every three pixels
        QTest::mouseRelease(w->modelImage, Qt::LeftButton, {}, start + QPoint(60, 0));
        QCOMPARE(w->fixedList.size(), 0);
    }

    // ------------------------------------------------ single-base neighbours

    // The third switch of the Neighbours group lights the nine neighbours of
    // the current codon, of fixed entries and of the hovered node, in the
    // colours the colours-and-fonts dialog gives.
    void mutationsSwitch() {
        QCOMPARE(w->cbMutaciones->text(), QStringLiteral("&Mutations"));
        QCOMPARE(w->cbMutaciones->parentWidget(), w->cbVecino2Bit->parentWidget());
        QVERIFY(!w->cbMutaciones->isChecked());
        AppFixture::loadAlignment(w, Three); // current codon AUG
        w->cbVecino1Bit->setChecked(false);
        auto colourAt = [&](const char* codon) {
            return w->modelCanvas->image().pixel(pointOf(Hypercube::findVertex(w->codons, QString::fromLatin1(codon))));
        };
        const Rgb transition = makeRgb(255, 0, 0), transversion = makeRgb(0, 0, 255);
        f->seam.colorAnswers = {QColor::fromRgb(transition), QColor::fromRgb(transversion)};
        f->seam.dialogActions = {[](QDialog&) {
            QTest::mouseClick(fmColoresCubo->pnColorTransiciones, Qt::LeftButton);
            QTest::mouseClick(fmColoresCubo->pnColorTransversiones, Qt::LeftButton);
        }};
        fmTessaron->ColorsFonts1Click();
        QCOMPARE(w->style.ColorTransiciones, transition);
        QCOMPARE(w->style.ColorTransversiones, transversion);
        const int draws = w->modelDrawCount;
        QTest::mouseClick(w->cbMutaciones, Qt::LeftButton);
        QVERIFY(w->cbMutaciones->isChecked());
        QCOMPARE(w->modelDrawCount, draws + 1);
        // The far end of the last line drawn keeps its colour: the nine are
        // drawn third base first, the first base last (AUG: CUG last).
        QCOMPARE(colourAt("CUG"), transversion);
        // A fixed entry lights its own nine: GGG ends with CGG, CCC with UCC.
        w->FixCodon(QStringLiteral("GGG"));
        w->DrawModel();
        QCOMPARE(colourAt("CGG"), transversion);
        w->sbDeshacerClick();
        w->FixCodon(QStringLiteral("CCC"));
        w->DrawModel();
        QCOMPARE(colourAt("UCC"), transition);
    }

    void noWindowNoDialog() {
        fmTessaron->Closeall2Click();
        AppFixture::idle();
        QVERIFY(!fmTessaron->activeWorkWindow());
        fmTessaron->Savevector1Click();
        fmTessaron->Fit1Click();
        QVERIFY(f->seam.saveRequests.isEmpty());
    }
};

QTEST_MAIN(TestModelView)
#include "tst_model_view.moc"
