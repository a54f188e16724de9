// The codon usage in the work window: the Usage view, the usage labels of
// the Nodes list, the profile strip, the counts made off the GUI thread, and
// the two tables from the File menu.

#include "AppFixture.h"

#include "alignment/CodonTally.h"
#include "app/main-window/TfmTessaron.h"
#include "app/work-window/ModelImage.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/GeneticCode.h"
#include "view/Canvas.h"
#include "view/ProfileStrip.h"
#include "view/UsageRamp.h"
#include "view/nxSCoord3D.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <climits>
#include <condition_variable>
#include <mutex>

namespace {

// AAG in four of five lines at position 1, GCU everywhere at 4: AAG is the
// most used codon after GCU.
const QString Text = QStringLiteral("Begin CODE\n"
                                    "L1 AAGGCUAAAGCU\n"
                                    "L2 AAGGCUAAAGCU\n"
                                    "L3 AAGGCUUUUGCU\n"
                                    "L4 AAGGCUCCCGCU\n"
                                    "L5 UAAGCUGGGGCU\n"
                                    "End\n");

QPoint vertexPoint(TfmHyperCubo* w, const QString& codon) {
    const int v = Hypercube::findVertex(w->codons, codon);
    return *w->camera->Project(w->codons[size_t(v)].GetPosition());
}

QImage picture(TfmHyperCubo* w) {
    AppFixture::idle();
    return w->modelCanvas->image().copy();
}

// The gate a count waits at on its thread until the test opens it.
struct Gate {
    std::mutex m;
    std::condition_variable changed;
    bool open = false;
    void wait() {
        std::unique_lock<std::mutex> lock(m);
        changed.wait(lock, [this] { return open; });
    }
    void release() {
        {
            const std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        changed.notify_all();
    }
};

} // namespace

class TestUsageView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    TfmHyperCubo* w = nullptr;
    std::unique_ptr<Gate> m_gate; // opened before the window goes, whatever failed

private Q_SLOTS:
    void init() {
        // The counts are waited for whole, however slow the machine; the
        // test of the count off the GUI thread says otherwise.
        TfmHyperCubo::profileWaitMilliseconds = INT_MAX;
        f = std::make_unique<AppFixture>();
        w = f->window();
        QVERIFY(w);
        AppFixture::loadAlignment(w, Text);
    }
    void cleanup() {
        if (m_gate)
            m_gate->release();
        TfmHyperCubo::profileGate = nullptr;
        TfmHyperCubo::profileWaitMilliseconds = 50;
        f.reset();
        w = nullptr;
        m_gate.reset();
    }

    // The Usage view marks each vertex in the ramp's colour of its count and
    // a codon the alignment lacks with a ring; back in the All view the
    // picture is the one it was, to the pixel.
    void theUsageViewMarksEveryVertex() {
        const QImage before = picture(w);
        w->rbUso->setChecked(true);
        const QImage usage = picture(w);
        QCOMPARE(w->viewMode(), ViewMode::Usage);
        // GCU (10 times) is the top of the ramp, UUU (once) a tenth of it.
        QCOMPARE(usage.pixel(vertexPoint(w, QStringLiteral("GCU")) - QPoint(3, 0)), UsageRamp::color(1.0));
        QCOMPARE(usage.pixel(vertexPoint(w, QStringLiteral("UUU")) - QPoint(3, 0)), UsageRamp::color(double(0.1f))); // the share as the options hold it
        // UGG is not used: white inside its ring.
        QCOMPARE(usage.pixel(vertexPoint(w, QStringLiteral("UGG")) - QPoint(2, 0)) & 0xffffff, 0xffffffu);
        w->rbVerTodos->setChecked(true);
        QCOMPARE(picture(w), before);
    }

    // The Nodes list's usage labels: the count, per thousand and RSCU of each
    // vertex's codon, whatever the view; back to a property, its values.
    void usageLabelsThroughTheNodesList_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("aag");
        QTest::newRow("count") << "Usage count" << "4";
        QTest::newRow("per thousand") << "Usage per thousand" << "200.00"; // 4 of 20 codons
        QTest::newRow("RSCU") << "Usage RSCU" << "1.33"; // AAG 4 of Lys's 6, two codons
    }
    void usageLabelsThroughTheNodesList() {
        QFETCH(QString, item);
        QFETCH(QString, aag);
        QLocale::setDefault(QLocale::c());
        const int i = fmTessaron->cbProperties->findText(item);
        QVERIFY(i >= 0);
        fmTessaron->cbProperties->setCurrentIndex(i);
        fmTessaron->cbPropertiesChange();
        const SceneOptions o = w->sceneOptions();
        QVERIFY(o.nodeTexts);
        QCOMPARE((*o.nodeTexts)[size_t(Hypercube::findVertex(w->codons, u"AAG"))], aag);
        // Another window and back: the list shows the window's choice again.
        fmTessaron->New1Click();
        AppFixture::idle();
        fmTessaron->mdiArea->setActiveSubWindow(w);
        AppFixture::idle();
        QCOMPARE(fmTessaron->cbProperties->currentText(), item);
        fmTessaron->cbProperties->setCurrentIndex(0);
        fmTessaron->cbPropertiesChange();
        QVERIFY(!w->sceneOptions().nodeTexts);
        QCOMPARE(w->usageLabel, 0);
        QCOMPARE(w->nodeProperty, 0);
    }

    // The strip takes the bottom of the picture and the model the rest; a
    // click goes to the column as typing its position would, the wheel zooms
    // about the column under it, and the marker follows the position. Off
    // again, the picture is the one it was.
    void theProfileStrip() {
        const QImage before = picture(w);
        w->cbPerfil->setChecked(true);
        QVERIFY(w->showProfile);
        QVERIFY(picture(w) != before);
        w->cbPerfil->setChecked(false);
        QCOMPARE(picture(w), before);
        w->cbPerfil->setChecked(true);
        const QSize size = w->modelCanvas->size();
        QCOMPARE(w->modelAreaSize(), QSize(size.width(), size.height() - ProfileStrip::heightFor(size)));
        const ProfileStrip strip = w->profileStrip();
        QCOMPARE(strip.view().count, 4); // the codon columns at 1, 4, 7, 10
        const auto [left, right] = strip.columnSpan(2);
        const QPoint at((left + right) / 2, strip.plot().center().y());
        QTest::mouseClick(w->modelImage, Qt::LeftButton, {}, at);
        QCOMPARE(w->alignment.currentPosition(), 7);
        QCOMPARE(w->edPosicion->text(), QStringLiteral("7"));
        QCOMPARE(w->fixedList.size(), 0); // a click on the strip fixes nothing
        // The marker in its colour on column 3 (position 7).
        const QImage marked = picture(w);
        const auto [ml, mr] = w->profileStrip().columnSpan(2);
        QCOMPARE(marked.pixel((ml + mr - 1) / 2, strip.plot().top() + 1), ProfileStrip::MarkerColor);

        w->cbMedida->setCurrentIndex(int(ColumnProfile::Measure::Distinct));
        w->setProfileMeasure(ColumnProfile::Measure::Distinct);
        QCOMPARE(w->profileMeasure, ColumnProfile::Measure::Distinct);
    }

    void theWheelZoomsAlongTheAlignment() {
        // Enough columns for a zoom: 300 codons in two lines.
        QString letters;
        for (int i = 0; i < 300; ++i) letters += QStringLiteral("GCU");
        AppFixture::loadAlignment(w, QStringLiteral("Begin CODE\nA %1\nB %1\nEnd\n").arg(letters));
        w->setShowProfile(true);
        AppFixture::idle();
        QCOMPARE(w->profileView.count, 300);
        const ProfileStrip strip = w->profileStrip();
        const auto [left, right] = strip.columnSpan(30);
        const QPoint at((left + right) / 2, strip.plot().center().y());
        QCOMPARE(strip.columnAt(at), 30);
        QWheelEvent wheel(at, w->modelImage->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        const int zoom = w->sbObservador->value();
        QCoreApplication::sendEvent(w->modelImage, &wheel);
        QCOMPARE(w->profileView.count, 240);
        QCOMPARE(w->profileStrip().columnAt(at), 30); // the column stays under the mouse
        QCOMPARE(w->sbObservador->value(), zoom);     // the model's zoom did not move
        // Stepping past the zoomed part moves it along.
        w->edPosicion->setText(QStringLiteral("898"));
        w->edPosicionEnter();
        AppFixture::idle();
        QCOMPARE(w->profileView.first + w->profileView.count, 300);
    }

    // A count that takes longer than the wait is drawn as progress and the
    // picture comes when the count is done, whatever the threads' timing:
    // the count is held at a gate until the test opens it.
    void theCountComesOffTheGuiThread() {
        m_gate = std::make_unique<Gate>();
        Gate& gate = *m_gate;
        TfmHyperCubo::profileGate = [&gate] { gate.wait(); };
        TfmHyperCubo::profileWaitMilliseconds = 0;
        AppFixture::loadAlignment(w, Text + QStringLiteral(" "));
        w->rbUso->setChecked(true);
        QVERIFY(w->profile.requested());
        QVERIFY(!w->profile.ready());
        // Every vertex a ring while the codons are counted.
        const QImage counting = picture(w);
        QVERIFY(counting.pixel(vertexPoint(w, QStringLiteral("GCU")) - QPoint(3, 0)) != UsageRamp::color(1.0));
        const int draws = w->modelDrawCount;
        gate.release();
        QTRY_VERIFY_WITH_TIMEOUT(w->modelDrawCount > draws && w->profile.ready(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(picture(w).pixel(vertexPoint(w, QStringLiteral("GCU")) - QPoint(3, 0)),
                                  UsageRamp::color(1.0), 60000);
    }

    // A new text forgets the counts; the next need counts the new letters.
    void aNewTextIsCountedAgain() {
        w->rbUso->setChecked(true);
        QVERIFY(w->profile.ready());
        QCOMPARE(w->profile.tally()->usage(CodonTally::codonSymbol(u"AAG")), 4);
        AppFixture::loadAlignment(w, QStringLiteral("Begin CODE\nA AAGAAG\nB GCUGCU\nEnd\n"));
        AppFixture::idle();
        QVERIFY(w->profile.ready());
        QCOMPARE(w->profile.tally()->usage(CodonTally::codonSymbol(u"AAG")), 2);
    }

    // The File menu's two tables, with the chooser's name; the window's code.
    void exportsTheTables() {
        fmTessaron->GeneticCode1Click(2);
        const QString usage = f->folder.filePath(QStringLiteral("usage.tsv"));
        const QString columns = f->folder.filePath(QStringLiteral("columns.tsv"));
        f->seam.fileAnswers = {usage, columns};
        fmTessaron->ExportUsage1Click();
        fmTessaron->ExportColumns1Click();
        QCOMPARE(f->seam.saveRequests.size(), 2);
        QCOMPARE(f->seam.saveRequests[0].title, QStringLiteral("Export codon usage"));
        QCOMPARE(f->seam.saveRequests[1].title, QStringLiteral("Export column profile"));
        QFile u(usage), c(columns);
        QVERIFY(u.open(QIODevice::ReadOnly));
        QVERIFY(c.open(QIODevice::ReadOnly));
        const QList<QByteArray> ul = u.readAll().split('\n');
        QCOMPARE(ul[0], QByteArray("codon\tamino\tcount\tper_thousand\tfraction\trscu"));
        QCOMPARE(ul.size(), 66); // 64 rows and the empty piece after the last line end
        // Code 2: UAA is a stop, one of four (UAA UAG AGA AGG), the only one used.
        QVERIFY(ul.contains(QByteArray("UAA\tt\t1\t50.000000\t1.000000\t4.000000")));
        const QList<QByteArray> cl = c.readAll().split('\n');
        QCOMPARE(cl[1], QByteArray("1\t5\t2\tAAG\t4\t0.721928\t2\t0.800000\t0\t4"));
        QCOMPARE(cl.size(), 6); // AAG and UAA two bits apart: 4 pairs of 10 differ in 2 bits
    }

    void noAlignmentNoTable() {
        AppFixture::loadAlignment(w, QStringLiteral("just notes\n"));
        fmTessaron->ExportUsage1Click();
        QCOMPARE(f->seam.saveRequests.size(), 0);
        QCOMPARE(f->seam.questions.size(), 1);
        QVERIFY(f->seam.questions.front().message.contains(QLatin1String("There is no alignment to count")));
        QVERIFY_THROWS_EXCEPTION(std::exception, w->exportColumns(f->folder.filePath(QStringLiteral("x.tsv"))));
        QVERIFY(!QFile::exists(f->folder.filePath(QStringLiteral("x.tsv"))));
    }
};

QTEST_MAIN(TestUsageView)
#include "tst_usage_view.moc"
