/*
 * Runs the import and FASTA export commands of the main window from the button, menu handler or
 * drop to the resulting window, file or message. The seam plays the user: a test first puts paths
 * in fileAnswers and functions in dialogActions, then gives the command, then reads the recorded
 * requests, messages and questions. Inputs come from the fixture folder or are written to a
 * temporary folder, where exports also go. The commands change the process's current folder, so
 * each test puts it back.
 */
#include "AppFixture.h"

#include "app/dialogs/TfmImportar.h"
#include "app/main-window/TfmTessaron.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>

namespace {

// The macro must expand to a string literal, since it is joined with "/formats/" at compile time.
QString fixture(const char* name) { return QStringLiteral(TESSARON_FIXTURES "/formats/") + QLatin1String(name); }

// A missing file reads as empty bytes, so an export that wrote nothing shows up as a difference
// from the expected text.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // In a helper a failed QVERIFY marks the test as failed but returns only from the helper. On
    // success the file is closed on return, so the bytes are on disk before the caller goes on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Answers the import's choices: the kind (0 as the letters say, 1, 2) and
// the ambiguity letters, then presses Import; records what it showed.
struct Choices {
    // 1 forces nucleotides and 2 amino acids; any other value leaves the choice to the letters.
    int kind = 0;
    bool keep = false;
    QString file, format;
    void operator()(QDialog& d) {
        auto* c = qobject_cast<TfmImportar*>(&d);
        QVERIFY(c);
        file = c->lbArchivo->text();
        format = c->lbFormato->text();
        // Tested before the next line sets a kind, so this is the choice the dialog opens with.
        QVERIFY(c->rbSegunLetras->isChecked());
        (kind == 1 ? c->rbNucleotidos : kind == 2 ? c->rbAminoacidos : c->rbSegunLetras)->setChecked(true);
        c->cbAmbiguas->setChecked(keep);
        c->sbImportar->click();
    }
};

// The text as the Alignment Data tab shows it.
QString text(TfmHyperCubo* w) {
    // An imported window holds its text as bytes at first; without this call the editor would read
    // as empty.
    w->ensureEditorText();
    return w->reAlineacionUsuario->toPlainText();
}

} // namespace

class TestImportCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    std::unique_ptr<QTemporaryDir> dir;
    // The current folder belongs to the whole process, so it is remembered before a test can
    // change it.
    QString startFolder;

    QString path(const QString& name) const { return dir->filePath(name); }

private Q_SLOTS:
    void init() {
        startFolder = QDir::currentPath();
        dir = std::make_unique<QTemporaryDir>();
        f = std::make_unique<AppFixture>();
    }
    void cleanup() {
        // The order matters: the windows go first, then the process leaves the temporary folder,
        // and only then is the folder deleted, because some systems refuse to remove the current
        // folder.
        f.reset();
        QDir::setCurrent(startFolder);
        dir.reset();
    }

    void theFileTabAndMenuHaveTheCommands() {
        auto* file = fmTessaron->tsFile->layout();
        // With Open at index 1, Import must be at 2. A button missing from the layout has index
        // -1, which no neighbour's index plus one can equal.
        QCOMPARE(file->indexOf(fmTessaron->sbImport), file->indexOf(fmTessaron->sbOpen) + 1);
        QCOMPARE(file->indexOf(fmTessaron->sbExportFasta), file->indexOf(fmTessaron->sbSaveAling) + 1);
        auto* import = fmTessaron->findChild<QAction*>(QStringLiteral("Import1"));
        auto* exportFasta = fmTessaron->findChild<QAction*>(QStringLiteral("ExportFasta1"));
        QVERIFY(import && exportFasta);
        QCOMPARE(import->text(), QStringLiteral("&Import\u2026"));
        QCOMPARE(exportFasta->text(), QStringLiteral("Export as FASTA\u2026"));
    }

    // Import: a file, the choices, then a new untitled window with the text.
    void importMakesANewUntitledWindow() {
        TfmHyperCubo* first = f->window();
        Choices choices;
        f->seam.fileAnswers = {fixture("wrapped.fasta")};
        // Passed by reference, so that the file and format the dialog showed are recorded in this
        // object and not in a copy held by the seam.
        f->seam.dialogActions = {std::ref(choices)};
        fmTessaron->sbImport->click();
        QCOMPARE(f->seam.openRequests.size(), 1);
        QCOMPARE(f->seam.openRequests[0].title, QStringLiteral("Import alignment"));
        for (const char* pattern : {"*.fasta", "*.nuc", "*.aa", "*.phy", "*.nex", "*.sto", "*.aln", "*.gz", "*.zst", "All files (*)"})
            QVERIFY2(f->seam.openRequests[0].filter.contains(QLatin1String(pattern)), pattern);
        QCOMPARE(choices.file, QStringLiteral("wrapped.fasta"));
        QCOMPARE(choices.format, QStringLiteral("FASTA"));
        QCOMPARE(fmTessaron->workWindows().size(), 2);
        TfmHyperCubo* w = f->window();
        QVERIFY(w != first);
        // The caption names the source, so several imports can be told apart.
        QCOMPARE(w->windowTitle(), QStringLiteral("Tessaron work[1] wrapped.fasta (imported)"));
        // An empty file name is what makes the window untitled; the Save below therefore has to
        // ask for one.
        QVERIFY(w->fileName.isEmpty());
        QVERIFY(!w->isTextModified());
        // The converted text stays bytes until the editor is needed.
        QVERIFY(w->textBytes);
        QVERIFY(w->reAlineacionUsuario->document()->isEmpty());
        // This call fills the editor, so it has to come after the two checks on the bytes and the
        // empty document.
        QVERIFY(text(w).startsWith(QStringLiteral("Imported from wrapped.fasta (FASTA, 3 sequences)\nBegin CODE\nseq1 AUGACC")));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        // The alignment is already parsed without a visit to the text: three names, and AUG, the
        // first codon of AUGACC, as the current one.
        QCOMPARE(w->cbNombresAlineacion->count(), 3);
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("AUG"));
        QCOMPARE(QDir::currentPath(), QFileInfo(fixture("wrapped.fasta")).absolutePath());
        // So does the Window menu.
        Q_EMIT fmTessaron->Window1->aboutToShow();
        QStringList listed;
        for (QAction* a : fmTessaron->Window1->actions())
            if (a->isCheckable())
                listed << a->text();
        QCOMPARE(listed, QStringList({"&1 Tessaron work[0]", "&2 Tessaron work[1] wrapped.fasta (imported)"}));
        // Save asks for a name and suggests the window's own.
        f->seam.fileAnswers = {QString()};
        QVERIFY(!fmTessaron->Save1Click());
        QCOMPARE(f->seam.saveRequests[0].presetName, QStringLiteral("TessaWork1.txt"));
        // Once saved, the window holds a file of its own: its caption is plain again.
        const QString saved = dir->filePath(QStringLiteral("saved.txt"));
        f->seam.fileAnswers = {saved};
        QVERIFY(fmTessaron->Save1Click());
        QCOMPARE(w->windowTitle(), QStringLiteral("Tessaron work[1]"));
        // Closing it asks nothing: nothing was changed.
        fmTessaron->Close1Click();
        QVERIFY(f->seam.questions.isEmpty());
    }

    // Letters that could pass for nucleotides are forced into an AMINO block, and the ambiguity
    // letters survive because keep is set. The heading then counts what was kept, with "letter" in
    // the singular for one.
    void theChoicesDecideTheKindAndTheAmbiguityLetters() {
        Choices choices;
        choices.kind = 2;
        choices.keep = true;
        f->seam.fileAnswers = {fixture("ambiguity.mfa")};
        f->seam.dialogActions = {std::ref(choices)};
        fmTessaron->Import1Click();
        const QString t = text(f->window());
        QVERIFY(t.contains(QStringLiteral("\nBegin AMINO\namb1 ACGTRYSWKMBDHVNACGT\n")));
        QVERIFY(t.startsWith(QStringLiteral("Imported from ambiguity.mfa (FASTA, 2 sequences, 1 ambiguity letter kept)")));
    }

    void cancellingImportsNothing() {
        f->seam.fileAnswers = {fixture("wrapped.fasta")}; // the choices are closed with their close box
        fmTessaron->Import1Click();
        QCOMPARE(f->seam.dialogsShown, QStringList{QStringLiteral("fmImportar")});
        QCOMPARE(fmTessaron->workWindows().size(), 1);
        // The second way out: the file dialog itself is cancelled, so no file is ever chosen.
        f->seam.fileAnswers = {QString()};
        fmTessaron->Import1Click();
        QCOMPARE(fmTessaron->workWindows().size(), 1);
    }

    void aBadFileIsReportedAndLeavesNoWindow_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("none of the formats") << QByteArray("Dear colleague,\n")
            << "Cannot import x.txt: it is none of the formats Import reads (FASTA, Clustal, PHYLIP, NEXUS, Stockholm).";
        QTest::newRow("damaged") << QByteArray("#NEXUS\nBEGIN DATA;\nMATRIX\na AC\n;\n")
            << "Cannot import x.txt (NEXUS): line 2: the DATA block that begins here has no END.";
    }
    void aBadFileIsReportedAndLeavesNoWindow() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        writeBytes(path(QStringLiteral("x.txt")), bytes);
        f->seam.fileAnswers = {path(QStringLiteral("x.txt"))};
        // A temporary is enough, as nothing this object records is read afterwards.
        f->seam.dialogActions = {Choices()};
        fmTessaron->sbImport->click();
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages[0].caption, QStringLiteral("Tessaron 2.1"));
        // The message gives the bare file name, though the command was handed a full path.
        QCOMPARE(f->seam.messages[0].text, message);
        QCOMPARE(fmTessaron->workWindows().size(), 1);
    }

    // A text of the program's own format opens as Open opens it, in a new window.
    void theProgramsOwnTextOpensAsItIs() {
        const QString own = path(QStringLiteral("mine.txt"));
        // Written with CR LF line ends; the editor's text further down has plain line feeds.
        writeBytes(own, "notes\r\nBegin CODE\r\nA AUGGCU\r\nEnd\r\n");
        f->seam.fileAnswers = {own};
        fmTessaron->Import1Click();
        QVERIFY(f->seam.dialogsShown.isEmpty());
        TfmHyperCubo* w = f->window();
        QCOMPARE(fmTessaron->workWindows().size(), 2);
        // Unlike a converted import, this window keeps the path as its own file name, and the
        // choices dialog is not shown at all.
        QCOMPARE(w->fileName, own);
        QCOMPARE(text(w), QStringLiteral("notes\nBegin CODE\nA AUGGCU\nEnd\n"));
        QCOMPARE(w->cbNombresAlineacion->count(), 1);
    }

    // Files dropped anywhere on the main window, the editor included, are
    // imported each into a window of its own; one that fails is reported.
    void droppedFilesAreImported() {
        writeBytes(path(QStringLiteral("bad.fa")), "nothing here\n");
        // Drop events do not take ownership of their data, so one object serves both events and is
        // deleted at the end.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(fixture("interleave.nex")), QUrl::fromLocalFile(path(QStringLiteral("bad.fa"))),
                       QUrl::fromLocalFile(fixture("rna.stk"))});
        // An editor accepts dropped text by itself. Sending text along with the addresses shows
        // that the files win, and the first window's editor is later found empty.
        data->setText(QStringLiteral("not to be typed into the editor"));
        // A scrolling editor gets its drag and drop events at the viewport, not at the editor
        // widget.
        QWidget* target = f->window()->reAlineacionUsuario->viewport();
        f->window()->pcCubo->setCurrentWidget(f->window()->tsAlineacion);
        const QPoint at(10, 10);
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // A drop follows only where the enter was accepted, so this is required before the drop is
        // sent.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        AppFixture::idle();
        QCOMPARE(text(fmTessaron->workWindows()[0]), QString());
        const QList<TfmHyperCubo*> windows = fmTessaron->workWindows();
        // The window that was there plus two good files; the bad one in the middle neither opens a
        // window nor stops the one after it.
        QCOMPARE(windows.size(), 3);
        QVERIFY(text(windows[1]).startsWith(QStringLiteral("Imported from interleave.nex (NEXUS, 3 sequences)")));
        QVERIFY(text(windows[2]).startsWith(QStringLiteral("Imported from rna.stk (Stockholm, 3 sequences)")));
        QCOMPARE(f->seam.messages.size(), 1);
        // The text holds no FASTA header, yet the message names FASTA; a similar text in x.txt is
        // reported above as none of the formats.
        QVERIFY(f->seam.messages[0].text.startsWith(QStringLiteral("Cannot import bad.fa (FASTA)")));
        delete data;
    }

    void exportWritesTheParsedAlignmentAsFasta() {
        TfmHyperCubo* w = f->window();
        // The export writes what was parsed: from "AUG gcU-Ax" the blank and the x are gone, while
        // the small letters and the gap stay, giving AUGgcU-A. The notes before Begin are left
        // out.
        AppFixture::loadAlignment(w, QStringLiteral("notes\nBegin CODE\nSeq1 AUG gcU-Ax\nSeq2 AUGGCUUAA\nEnd\n"));
        f->seam.fileAnswers = {path(QStringLiteral("out"))};
        fmTessaron->sbExportFasta->click();
        // value(0) yields an empty request if none was made, so the comparisons fail instead of an
        // index running out of range.
        const FileRequest& r = f->seam.saveRequests.value(0);
        QCOMPARE(r.title, QStringLiteral("Export as FASTA"));
        QCOMPARE(r.presetName, QStringLiteral("TessaWork0.fasta"));
        // The answer was "out" without an ending, and the command adds ".fasta" itself.
        QCOMPARE(readBytes(path(QStringLiteral("out.fasta"))), QByteArray(">Seq1\nAUGgcU-A\n>Seq2\nAUGGCUUAA\n"));
        // The temporary folder may be reached through a symbolic link, so its resolved path is
        // compared.
        QCOMPARE(QDir::currentPath(), QDir(dir->path()).canonicalPath());
    }

    // The text changed since the last parse: the export parses it first, as
    // bringing the Model tab forward would.
    void exportParsesAnEditedText() {
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QStringLiteral("Begin AMINO\nP MKV*\nEnd\n"));
        AppFixture::setText(w, QStringLiteral("Begin AMINO\nQ MKVt\nEnd\n"));
        f->seam.fileAnswers = {path(QStringLiteral("p.fa"))};
        fmTessaron->ExportFasta1Click();
        // Q and not P shows that the edited text was parsed. The stop, written t in the program's
        // text, goes out as "*".
        QCOMPARE(readBytes(path(QStringLiteral("p.fa"))), QByteArray(">Q\nMKV*\n"));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
    }

    void exportWithoutAnAlignmentSaysSo() {
        fmTessaron->ExportFasta1Click();
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].title, QStringLiteral("Atention!"));
        // The check for an alignment comes before the file dialog, so the user is not asked for a
        // name in vain.
        QVERIFY(f->seam.saveRequests.isEmpty());
    }

    void aFailedExportIsReported() {
        AppFixture::loadAlignment(f->window(), QStringLiteral("Begin CODE\nA ACGU\nEnd\n"));
        // A plain file called "file" makes "file/out.fasta" impossible to create, whatever rights
        // the test runs with.
        writeBytes(path(QStringLiteral("file")), "x");
        f->seam.fileAnswers = {path(QStringLiteral("file/out.fasta"))};
        fmTessaron->sbExportFasta->click();
        QCOMPARE(f->seam.messages.size(), 1);
        QVERIFY(f->seam.messages[0].text.startsWith(QStringLiteral("Cannot create file ")));
    }
};

QTEST_MAIN(TestImportCommands)
#include "tst_import_commands.moc"
