#include "AppFixture.h"

#include "alignment/CodonTally.h"
#include "app/main-window/TfmTessaron.h"
#include "app/work-window/TfmHyperCubo.h"
#include "view/Canvas.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <memory>

namespace {

QString fixture(const char* name) {
    return QStringLiteral(TESSARON_FIXTURES "/") + QLatin1String(name);
}

const QString Codons = QStringLiteral("Begin CODE\n"
                                      "s1 AUGUGAAUAGGU\n"
                                      "s2 AUG---AGAGG-\n"
                                      "End\n");

QAction* menuItem(const char* name) {
    return fmTessaron->findChild<QAction*>(QLatin1String(name));
}

// The Display menu as it shows its items.
void showDisplayMenu() {
    auto* display = fmTessaron->mmTessa->findChild<QMenu*>(QStringLiteral("Display1"));
    QVERIFY(display);
    Q_EMIT display->aboutToShow();
}

} // namespace

class TestTranslationWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    QString startFolder;

private Q_SLOTS:
    void init() {
        startFolder = QDir::currentPath();
        f = std::make_unique<AppFixture>();
    }
    void cleanup() {
        TfmHyperCubo::profileWaitMilliseconds = 50;
        f.reset();
        QDir::setCurrent(startFolder);
    }

    // Each command is offered for its kind of alignment, on the text tab and
    // in the Display menu; an edit takes both away until the next parse.
    void theCommandsFollowTheAlignmentsKind() {
        TfmHyperCubo* w = f->window();
        const auto offered = [w] {
            showDisplayMenu();
            return QList<bool>{w->sbTranslate->isEnabled(), w->cbFrame->isEnabled(),
                               fmTessaron->Translate1->menuAction()->isEnabled(),
                               w->sbThreadCodons->isEnabled(),
                               menuItem("ThreadCodons1")->isEnabled()};
        };
        QCOMPARE(offered(), (QList<bool>{false, false, false, false, false}));
        AppFixture::loadAlignment(w, Codons);
        QCOMPARE(offered(), (QList<bool>{true, true, true, false, false}));
        AppFixture::loadAlignment(w, QStringLiteral("Begin AMINO\nsp1 MKt-\nEnd\n"));
        QCOMPARE(offered(), (QList<bool>{false, false, false, true, true}));
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        w->reAlineacionUsuario->insertPlainText(QStringLiteral(" "));
        QCOMPARE(offered(), (QList<bool>{false, false, false, false, false}));
        QCOMPARE(w->sbTranslate->text(), QStringLiteral("Tr&anslate"));
        QCOMPARE(w->sbThreadCodons->text(), QStringLiteral("T&hread codons\u2026"));
        QCOMPARE(fmTessaron->Translate1->title(), QStringLiteral("&Translate"));
        QCOMPARE(menuItem("ThreadCodons1")->text(), QStringLiteral("T&hread codons\u2026"));
        QCOMPARE(w->cbFrame->count(), 3);
        QCOMPARE(w->cbFrame->currentText(), QStringLiteral("Frame 1"));
    }

    // Translate opens a new untitled window with the amino acids, under the
    // source's code and in its frame; the source stays as it was.
    void translateOpensANewWindow() {
        TfmHyperCubo* source = f->window();
        AppFixture::loadAlignment(source, Codons);
        fmTessaron->GeneticCode1Click(2);
        source->cbFrame->setCurrentIndex(1);
        source->cbFrameChange();
        const QString sourceText = AppFixture::text(source);
        const bool modified = source->isTextModified();
        source->pcCubo->setCurrentWidget(source->tsCubo);
        source->sbTranslate->click();
        AppFixture::idle();
        QCOMPARE(fmTessaron->workWindows().size(), 2);
        TfmHyperCubo* w = f->window();
        QVERIFY(w != source);
        QCOMPARE(w->windowTitle(), QStringLiteral("Tessaron work[1] work[0] (translated)"));
        QVERIFY(w->fileName.isEmpty());
        QVERIFY(!w->isTextModified());
        QCOMPARE(w->geneticCode, 2);
        QCOMPARE(fmTessaron->cbGeneticCode->currentData().toInt(), 2);
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        QCOMPARE(w->alignment.alignmentKind(), 2);
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("C"));
        QCOMPARE(AppFixture::text(w),
                 QStringLiteral("Translated from Tessaron work[0] (frame 2, code 2 Vertebrate "
                                "Mitochondrial, 2 partly gapped codons as -)\n"
                                "Begin AMINO\ns1 CEt\ns2 --E\nEnd\n"));
        QCOMPARE(AppFixture::text(source), sourceText);
        QCOMPARE(source->isTextModified(), modified);
        QCOMPARE(source->alignment.alignmentKind(), 1);
    }

    // A translated or threaded window names its source in its caption and
    // in the Window menu, as an imported one does: the source's file, or its
    // number when it holds none. It stays untitled: Save asks for a name,
    // and once saved the window goes by its file.
    void aDerivedWindowNamesItsSource() {
        const QString opened = f->folder.filePath(QStringLiteral("codons.txt"));
        const QString cds = f->folder.filePath(QStringLiteral("cds.fasta"));
        for (const auto& [path, bytes] : {std::pair{opened, Codons.toLatin1()},
                                          std::pair{cds, QByteArray(">s1\nATGTGAATAGGT\n"
                                                                    ">s2\nATGAGAGG\n")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        TfmHyperCubo* typed = f->window();
        AppFixture::loadAlignment(typed, Codons);
        QVERIFY(fmTessaron->translateWindow(typed));
        TfmHyperCubo* translated = f->window();
        QCOMPARE(translated->windowTitle(), QStringLiteral("Tessaron work[1] work[0] (translated)"));
        // Threaded onto a translated window, which holds no file: its number.
        f->seam.fileAnswers = {cds};
        menuItem("ThreadCodons1")->trigger();
        QVERIFY(f->seam.messages.isEmpty());
        TfmHyperCubo* threaded = f->window();
        QVERIFY(threaded != translated);
        QCOMPARE(threaded->windowTitle(), QStringLiteral("Tessaron work[2] work[1] (threaded)"));
        // A window that holds a file goes by the file's name.
        fmTessaron->New1Click();
        f->seam.fileAnswers = {opened};
        fmTessaron->Open1Click();
        menuItem("TranslateFrame1")->trigger();
        QCOMPARE(f->window()->windowTitle(), QStringLiteral("Tessaron work[4] codons.txt (translated)"));
        Q_EMIT fmTessaron->Window1->aboutToShow();
        QStringList listed;
        for (QAction* a : fmTessaron->Window1->actions())
            if (a->isCheckable())
                listed << a->text();
        QCOMPARE(listed, QStringList({"&1 Tessaron work[0]", "&2 Tessaron work[1] work[0] (translated)",
                                      "&3 Tessaron work[2] work[1] (threaded)",
                                      "&4 Tessaron work[3]  codons.txt",
                                      "&5 Tessaron work[4] codons.txt (translated)"}));
        // Save asks for a name, and the window's own is proposed.
        fmTessaron->mdiArea->setActiveSubWindow(threaded);
        f->seam.fileAnswers = {QString()};
        QVERIFY(!fmTessaron->Save1Click());
        QCOMPARE(f->seam.saveRequests.size(), 1);
        QCOMPARE(f->seam.saveRequests[0].presetName, QStringLiteral("TessaWork2.txt"));
        QVERIFY(threaded->fileName.isEmpty());
        QCOMPARE(threaded->windowTitle(), QStringLiteral("Tessaron work[2] work[1] (threaded)"));
        f->seam.fileAnswers = {f->folder.filePath(QStringLiteral("threaded.txt"))};
        QVERIFY(fmTessaron->Save1Click());
        QCOMPARE(threaded->windowTitle(), QStringLiteral("Tessaron work[2]"));
    }

    // Display › Translate › Frame 3 reads the active window in that frame,
    // and leaves the choice beside the button at that frame.
    void theMenuTranslatesInItsFrame() {
        TfmHyperCubo* source = f->window();
        AppFixture::loadAlignment(source, Codons);
        menuItem("TranslateFrame3")->trigger();
        QCOMPARE(source->cbFrame->currentIndex(), 2);
        QCOMPARE(source->readingFrame(), 3);
        QVERIFY(AppFixture::text(f->window()).contains(QStringLiteral("\ns1 VNR\ns2 --R\n")));
    }

    // The frame beside Translate is the one the codon usage counts in.
    void theUsageCountsInTheChosenFrame() {
        TfmHyperCubo::profileWaitMilliseconds =
            INT_MAX; // the counts whole, however slow the machine
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, Codons);
        const auto count = [w](const char* codon) {
            const CodonTally* t = w->usageTally();
            return t ? t->usage(CodonTally::codonSymbol(QString::fromLatin1(codon))) : -1;
        };
        QCOMPARE(count("AUG"), 2);
        QCOMPARE(count("UGU"), 0);
        w->cbFrame->setCurrentIndex(1);
        w->cbFrameChange();
        QCOMPARE(count("AUG"), 0);
        QCOMPARE(count("UGU"), 1);
    }

    // Thread codons: the nucleotide file Biopython wrote, onto the amino acids
    // Biopython translated (imported as FASTA), gives back the codon alignment.
    void threadCodonsGivesBackTheCodons() {
        TfmHyperCubo* amino =
            fmTessaron->importIntoNewWindow(fixture("translated-protein.fasta"), {});
        QVERIFY(amino);
        fmTessaron->GeneticCode1Click(2);
        f->seam.fileAnswers = {fixture("coding-sequences.fasta")};
        amino->sbThreadCodons->click();
        QCOMPARE(f->seam.openRequests.size(), 1);
        QCOMPARE(f->seam.openRequests[0].title, QStringLiteral("Thread codons"));
        QVERIFY(f->seam.openRequests[0].filter.contains(QStringLiteral("*.fasta")));
        QVERIFY(f->seam.messages.isEmpty());
        TfmHyperCubo* w = f->window();
        QCOMPARE(fmTessaron->workWindows().size(), 3);
        // Onto an imported window: the name of the file it was imported from.
        QCOMPARE(w->windowTitle(),
                 QStringLiteral("Tessaron work[2] translated-protein.fasta (threaded)"));
        QCOMPARE(w->geneticCode, 2);
        QCOMPARE(w->alignment.alignmentKind(), 1);
        QFile expected(fixture("translations.txt"));
        QVERIFY(expected.open(QIODevice::ReadOnly | QIODevice::Text));
        QString lines = QStringLiteral("Begin CODE\n");
        while (!expected.atEnd()) {
            const QStringList fields =
                QString::fromLatin1(expected.readLine()).trimmed().split(QLatin1Char('\t'));
            if (fields[0] == QLatin1String("1") && fields[1] == QLatin1String("1") &&
                fields[2].startsWith(QLatin1String("gapped")))
                lines += fields[2] + QLatin1Char(' ') + fields[3] + QLatin1Char('\n');
        }
        QCOMPARE(AppFixture::text(w),
                 QStringLiteral("Threaded codons of coding-sequences.fasta onto Tessaron work[1] "
                                "translated-protein.fasta (imported) (code "
                                "2 Vertebrate Mitochondrial)\n") +
                     lines + QStringLiteral("End\n"));
    }

    // A refusal is reported with its message and opens no window; a file
    // chooser cancelled does nothing.
    void aRefusalLeavesNoWindow() {
        TfmHyperCubo* amino =
            fmTessaron->importIntoNewWindow(fixture("translated-protein.fasta"), {});
        QVERIFY(amino);
        f->seam.fileAnswers = {QString()};
        menuItem("ThreadCodons1")->trigger();
        QCOMPARE(fmTessaron->workWindows().size(), 2);
        // Under the standard code UGA is a stop, not the W of the protein.
        f->seam.fileAnswers = {fixture("coding-sequences.fasta")};
        menuItem("ThreadCodons1")->trigger();
        QCOMPARE(fmTessaron->workWindows().size(), 2);
        QCOMPARE(f->window(), amino);
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages[0].caption, QStringLiteral("Tessaron 2.1"));
        QCOMPARE(
            f->seam.messages[0].text,
            QStringLiteral("Cannot thread the codons of coding-sequences.fasta onto the line "
                           "gapped_1: at position 11 the codon uga gives t, not W, under code 1 "
                           "Standard."));
    }

    // The translated window shows what the same amino acids opened from a
    // file show.
    void theTranslationsPictureIsTheOpenedOnes() {
        TfmHyperCubo* source = f->window();
        AppFixture::loadAlignment(source, Codons);
        TfmHyperCubo* w = fmTessaron->translateWindow(source);
        QVERIFY(w);
        const QString text = AppFixture::text(w);
        w->pcCubo->setCurrentWidget(w->tsCubo);
        AppFixture::idle();
        const QImage translated = w->modelCanvas->image().copy();
        fmTessaron->New1Click();
        TfmHyperCubo* opened = f->window();
        QVERIFY(opened != w);
        AppFixture::loadAlignment(opened, text);
        AppFixture::idle();
        QCOMPARE(opened->modelCanvas->image(), translated);
        QCOMPARE(opened->alignment.lineNames(), w->alignment.lineNames());
        QCOMPARE(opened->alignment.lineSequences(), w->alignment.lineSequences());
        QCOMPARE(opened->alignment.positionCount(), w->alignment.positionCount());
    }
};

QTEST_MAIN(TestTranslationWindow)
#include "tst_translation_window.moc"
