/*
 * Runs the main window's file, window and image commands against real files in a temporary folder
 * and checks the bytes written, the messages and the questions asked. The seam stands in for the
 * person: paths for the open and save choosers come from one shared queue, and question and print
 * answers from queues of their own, so a test must queue them in the order the command asks. Most
 * state is read back from the work window, above all its file name, its text and its modified
 * mark. Since opening a file changes the current folder of the process, init and cleanup save and
 * restore it around each test.
 */
#include "AppFixture.h"
#include "FileSizeLimit.h"

#include "alignment/AlignmentFile.h"
#include "app/main-window/TfmTessaron.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/TfmHyperCubo.h"
#include "view/Canvas.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QToolButton>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTest>
#include <memory>

namespace {

// Gives an empty array for a file that cannot be opened as well as for an empty one; the callers
// compare with bytes that are not empty, so a missing file still fails the test. Without the Text
// flag, line ends are read as they stand.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Replaces the whole file and writes line ends unchanged; the QFile closes on return, so the bytes
// can be read at once. A failing QVERIFY marks the test as failed but leaves just this helper, and
// the caller goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    std::unique_ptr<QTemporaryDir> dir;
    // The current folder belongs to the process, not to the fixture, so it would otherwise carry
    // over from one test to the next.
    QString startFolder;

    QString path(const QString& name) const { return dir->filePath(name); }

private Q_SLOTS:
    void init() {
        startFolder = QDir::currentPath();
        dir = std::make_unique<QTemporaryDir>();
        f = std::make_unique<AppFixture>();
    }
    // The order matters: the application goes first, then the process leaves the temporary folder,
    // and then the folder is deleted. Deleted earlier, it could still be the current folder, and
    // the next init would record a path that no longer exists.
    void cleanup() {
        f.reset();
        QDir::setCurrent(startFolder);
        dir.reset();
    }

    // ------------------------------------------------------------ open and save

    void openLoadsParsesAndMovesTheFolder() {
        const QString file = path(QStringLiteral("sample.txt"));
        writeBytes(file, "notes\r\nBegin CODE\r\nA AUGGCU\r\nB AUGGCC\r\nEnd\r\n");
        TfmHyperCubo* w = f->window();
        // Starts on the alignment tab, so that the cube tab found after opening shows that the
        // command switched to it.
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        f->seam.fileAnswers = {file};
        fmTessaron->Open1Click();
        // r refers into the recorded list, which a further Open may grow and move, so it is read
        // before the next command runs.
        const FileRequest& r = f->seam.openRequests.front();
        QCOMPARE(r.title, QStringLiteral("Open Tessaron File (Text)"));
        QCOMPARE(r.filter, QStringLiteral("Tessaron File (Text) (*.txt)"));
        QCOMPARE(r.defaultSuffix, QStringLiteral("txt"));
        QCOMPARE(r.directory, QStringLiteral("."));
        QCOMPARE(r.presetName, QStringLiteral("TessaWork0.txt"));
        QCOMPARE(w->fileName, file);
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        // The names are A and B from the lines between Begin CODE and End; the "notes" line before
        // them is not taken as a sequence. AUG below is the first triplet of AUGGCU.
        QCOMPARE(w->cbNombresAlineacion->count(), 2);
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("AUG"));
        // The temporary path may contain symbolic links, while the current path is reported
        // resolved, so the canonical form is compared.
        QCOMPARE(QDir::currentPath(), QDir(dir->path()).canonicalPath());
        QVERIFY(f->seam.questions.isEmpty());
        // Opening into a window that holds a file suggests that file; an
        // empty window its own name.
        f->seam.fileAnswers = {QString()};
        // An empty path stands for a cancelled chooser: the request is recorded, but the window
        // keeps its file.
        fmTessaron->Open1Click();
        QCOMPARE(f->seam.openRequests.back().presetName, file);
        QCOMPARE(w->fileName, file);
        const QString empty = path(QStringLiteral("empty.txt"));
        writeBytes(empty, "");
        f->seam.fileAnswers = {empty, QString()};
        fmTessaron->Open1Click();
        fmTessaron->Open1Click();
        QCOMPARE(f->seam.openRequests.back().presetName, QStringLiteral("TessaWork0.txt"));
    }

    void openingAndSavingUnchangedKeepsEveryCharacter_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The literal is split after \xb1 because a hex escape takes in all hex digits that
        // follow, and the "a" of "and" is one. The no-break space \xc2\xa0 is there because Qt's
        // plain text turns it into an ordinary space.
        QTest::newRow("utf-8") << QByteArray("Notas: \xc3\xb1" "and\xc3\xba" " \xe2\x82\xac \xc2\xa0" "\r\nBegin CODE\r\nA AUG\r\nEnd\r\n");
        // A lone \xf1 is not valid UTF-8, so these bytes need the other reading. \x81 has no
        // character in Windows-1252 and would be lost by a conversion that knows just the assigned
        // codes.
        QTest::newRow("windows-1252") << QByteArray("Notas: \xf1" "and\xfa \x80 \xa0 \x81" "\r\nBegin CODE\r\nA AUG\r\nEnd\r\n");
        // The three bytes of the mark must come back too, and no line end may be added after End.
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbfNotes\r\nBegin CODE\r\nA AUG\r\nEnd");
    }
    void openingAndSavingUnchangedKeepsEveryCharacter() {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("notes.txt"));
        writeBytes(file, bytes);
        // Open takes the first path and Save the second. Saving to another name leaves the opened
        // file as the suggestion, which the last check looks at.
        f->seam.fileAnswers = {file, path(QStringLiteral("copy.txt"))};
        fmTessaron->Open1Click();
        QVERIFY(fmTessaron->Save1Click());
        QCOMPARE(readBytes(path(QStringLiteral("copy.txt"))), bytes);
        QCOMPARE(f->seam.saveRequests.front().presetName, file);
    }

    void saveWritesCrLfAndRemembersThePath() {
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QString());
        AppFixture::setText(w, QStringLiteral("Begin CODE\nA AUG\nEnd"));
        QVERIFY(w->isTextModified());
        // The name has no extension, so the file becomes first.txt; the empty second path cancels
        // the later Save.
        f->seam.fileAnswers = {path(QStringLiteral("first")), QString()};
        QVERIFY(fmTessaron->Save1Click());
        const FileRequest& r = f->seam.saveRequests.front();
        QCOMPARE(r.title, QStringLiteral("Save alingment data"));
        QCOMPARE(r.presetName, QStringLiteral("TessaWork0.txt"));
        QCOMPARE(w->fileName, path(QStringLiteral("first.txt")));
        // Each line feed of the text becomes CR LF, and the last line stays without one.
        QCOMPARE(readBytes(w->fileName), QByteArray("Begin CODE\r\nA AUG\r\nEnd"));
        QVERIFY(!w->isTextModified());
        // The next Save suggests the path used; cancelling it saves nothing.
        w->setTextModified(true);
        QVERIFY(!fmTessaron->Save1Click());
        QCOMPARE(f->seam.saveRequests.back().presetName, path(QStringLiteral("first.txt")));
        QVERIFY(w->isTextModified());
    }

    void textTheCodePageCannotHoldIsSavedAsUtf8() {
        const QString file = path(QStringLiteral("old.txt"));
        // \xe9 is an e with acute accent in Windows-1252 and is no valid UTF-8 before \r, so the
        // file starts out in the code page.
        writeBytes(file, "caf\xe9\r\n");
        f->seam.fileAnswers = {file, file};
        fmTessaron->Open1Click();
        TfmHyperCubo* w = f->window();
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        // Typed at the end of the text the tab shows.
        QTest::keyClick(w->textView, Qt::Key_End, Qt::ControlModifier);
        // The Greek alpha has no code in Windows-1252, so this one letter forces the change of
        // encoding. The event is built by hand so that it carries the letter as its text.
        QKeyEvent alpha(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u03b1"));
        QApplication::sendEvent(w->textView, &alpha);
        // After an edit textBytes must no longer be set, since it would not match the text now
        // shown.
        QVERIFY(!w->textBytes);
        QVERIFY(fmTessaron->Save1Click());
        // The accented letter grows from the one byte e9 to c3 a9 and alpha is written as ce b1,
        // while the CR LF between them stays.
        QCOMPARE(readBytes(file), QByteArray("caf\xc3\xa9\r\n\xce\xb1"));
        // Other programs may still read the file as Windows-1252: the person is told, once.
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions.front().title, QStringLiteral("Atention!"));
        QVERIFY(f->seam.questions.front().message.contains(QStringLiteral("old.txt was saved as UTF-8")));
        // A second letter outside the code page, saved again: the count of questions staying at 1
        // shows that the notice is not repeated.
        w->reAlineacionUsuario->insertPlainText(QStringLiteral("\u03b2"));
        f->seam.fileAnswers = {file};
        QVERIFY(fmTessaron->Save1Click());
        QCOMPARE(f->seam.questions.size(), 1);
    }

    void aFailedOpenReportsAndChangesNoText() {
        TfmHyperCubo* w = f->window();
        AppFixture::setText(w, QStringLiteral("my text"));
        QVERIFY(w->isTextModified());
        const QString missing = path(QStringLiteral("missing.txt"));
        f->seam.questionAnswers = {3}; // do not save
        // As the answer 3 skips saving, no save chooser opens and this path goes to Open.
        f->seam.fileAnswers = {missing};
        QTest::mouseClick(fmTessaron->sbOpen, Qt::LeftButton);
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages.front().text, QStringLiteral("Cannot open file ") + missing + QLatin1Char('.'));
        QCOMPARE(f->seam.messages.front().caption, QStringLiteral("Tessaron 2.1"));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        // The window keeps its text, its file name, its modified mark and its undo.
        QCOMPARE(w->fileName, QString());
        QCOMPARE(w->reAlineacionUsuario->toPlainText(), QStringLiteral("my text"));
        QVERIFY(w->isTextModified());
        // Setting a document's plain text clears its undo history, so an undo still on offer shows
        // that the text was not replaced and then put back.
        QVERIFY(w->reAlineacionUsuario->document()->isUndoAvailable());
    }

    void aFailedSaveReportsAndLeavesTheOldFile() {
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QString());
        AppFixture::setText(w, QStringLiteral("new text"));
        // The parent folders do not exist, so the file cannot be created, whatever the rights of
        // the user.
        const QString nowhere = path(QStringLiteral("no/such/folder.txt"));
        f->seam.fileAnswers = {nowhere};
        QTest::mouseClick(fmTessaron->sbSaveAling, Qt::LeftButton);
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages.front().text, QStringLiteral("Cannot create file ") + nowhere + QLatin1Char('.'));
        // The path is taken as the window's file name although nothing was written; what tells
        // that the text is unsaved is the modified mark.
        QCOMPARE(w->fileName, nowhere);
        QVERIFY(w->isTextModified());
    }

    // A save that fails half way (the file-size limit lets 8 bytes through,
    // which holds for root too) is reported by the error report, as the Save
    // button's command is, and leaves the old file as it was.
    void aSaveThatCannotReplaceTheFileKeepsItsOldContent() {
        // 4096 letters are far more than the 8 bytes allowed below, so writing starts and then
        // fails.
        AppFixture::setText(f->window(), QString(4096, QLatin1Char('A')));
        const QString file = path(QStringLiteral("a.txt"));
        writeBytes(file, "old");
        f->seam.fileAnswers = {file};
        {
            // The block ends the limit's life before the checks, so it covers nothing but the
            // save.
            FileSizeLimit limit(8);
            QVERIFY(limit.ok());
            QTest::mouseClick(fmTessaron->sbSaveAling, Qt::LeftButton);
        }
        QCOMPARE(readBytes(file), QByteArray("old"));
        // With a.txt alone in the list, no partly written file is left beside it under another
        // name.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(f->seam.messages[0].caption, QStringLiteral("Tessaron 2.1"));
        QCOMPARE(f->seam.messages[0].text, QStringLiteral("Cannot create file ") + file + QLatin1Char('.'));
    }

    // ------------------------------------------------------------ the save question

    void theSaveQuestion_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saveAs");
        QTest::addColumn<bool>("opens");
        // In the column "answer", 3 is No, 2 is Yes and 0 the close box, which counts as Yes and
        // so leads to a save as well.
        QTest::newRow("no") << 3 << "" << true;
        QTest::newRow("yes, saved") << 2 << "saved.txt" << true;
        QTest::newRow("yes, save cancelled") << 2 << "" << false;
        QTest::newRow("close box, saved") << 0 << "saved.txt" << true;
    }
    void theSaveQuestion() {
        QFETCH(int, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, opens);
        const QString other = path(QStringLiteral("other.txt"));
        writeBytes(other, "other");
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QString());
        AppFixture::setText(w, QStringLiteral("precious"));
        QVERIFY(w->isTextModified());
        f->seam.questionAnswers = {answer};
        // Any answer but No opens the save chooser first, so its path must stand before the one
        // for Open. In the row "yes, save cancelled" the queue is an empty path, then other.txt;
        // the empty one stops the command and the text stays "precious".
        if (answer != 3)
            f->seam.fileAnswers.push_back(saveAs.isEmpty() ? QString() : path(saveAs));
        f->seam.fileAnswers.push_back(other);
        QTest::mouseClick(fmTessaron->sbOpen, Qt::LeftButton);
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions.front().message, QStringLiteral("Save the alingment data from: Work[0]?"));
        QCOMPARE(f->seam.questions.front().title, QStringLiteral("Atention!"));
        QCOMPARE(AppFixture::text(w), opens ? QStringLiteral("other") : QStringLiteral("precious"));
        if (!saveAs.isEmpty())
            QCOMPARE(readBytes(path(saveAs)), QByteArray("precious"));
    }

    void closeStopsWhenTheAskedSaveDoesNotHappen() {
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QString());
        AppFixture::setText(w, QStringLiteral("precious"));
        f->seam.questionAnswers = {2};
        f->seam.fileAnswers = {QString()};
        fmTessaron->Close1Click();
        QCOMPARE(fmTessaron->workWindows().size(), 1);
        // The same window is closed again, now with No: no path is needed and the window goes.
        f->seam.questionAnswers = {3};
        fmTessaron->Close1Click();
        QVERIFY(fmTessaron->workWindows().isEmpty());
    }

    void closeAllAsksEachModifiedWindowAndClosesAll() {
        // The fixture starts with one work window, so two more make three, matching the three
        // answers queued below.
        fmTessaron->New1Click();
        fmTessaron->New1Click();
        for (TfmHyperCubo* w : fmTessaron->workWindows()) {
            fmTessaron->mdiArea->setActiveSubWindow(w);
            AppFixture::loadAlignment(w, QString());
            AppFixture::setText(w, QStringLiteral("text"));
        }
        // A minimized window must be asked about like the others.
        fmTessaron->workWindows()[1]->showMinimized();
        // Yes, No, Yes: the two Yes answers each take an empty path, that is, a cancelled save.
        // All three windows close nevertheless, whereas Close1Click keeps its window in that case.
        f->seam.questionAnswers = {2, 3, 2};
        f->seam.fileAnswers = {QString(), QString()}; // both saves cancelled
        QTest::mouseClick(fmTessaron->sbCloseAll, Qt::LeftButton);
        QCOMPARE(f->seam.questions.size(), 3);
        QVERIFY(fmTessaron->workWindows().isEmpty());
    }

    // The text is modified exactly when it differs from what was last opened
    // or saved: edits after a Save and before the next parse, typed text
    // before any parse and appended reports are asked about; a file opened
    // into a window with a parsed alignment is not.
    void theSaveQuestionAsksExactlyForChangedText_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asked");
        QTest::newRow("nothing after opening") << "" << false;
        QTest::newRow("typed after a save") << "type" << true;
        QTest::newRow("a report appended") << "report" << true;
        QTest::newRow("typed and undone") << "undo" << false;
        QTest::newRow("another file opened") << "open" << false;
    }
    void theSaveQuestionAsksExactlyForChangedText() {
        QFETCH(QString, change);
        QFETCH(bool, asked);
        const QString file = path(QStringLiteral("a.txt"));
        writeBytes(file, "Begin CODE\r\nA AUGGCU\r\nB AUGGCC\r\nEnd\r\n");
        writeBytes(path(QStringLiteral("b.txt")), "Begin CODE\r\nC AUG\r\nEnd\r\n");
        TfmHyperCubo* w = f->window();
        // Text is put in before a file is opened, so the first Open has to ask; the answer 3 lets
        // the file replace it. That is the one question each row starts with.
        AppFixture::loadAlignment(w, QStringLiteral("typed before any parse"));
        f->seam.questionAnswers = {3};
        f->seam.fileAnswers = {file};
        fmTessaron->Open1Click();
        QCOMPARE(f->seam.questions.size(), 1); // the typed text was asked about
        QVERIFY(!w->isTextModified());
        // Both rows save first and then change the text. For "undo" the change is taken back, and
        // the text must count as unmodified again because it equals what was saved.
        if (change == QLatin1String("type") || change == QLatin1String("undo")) {
            f->seam.fileAnswers = {file};
            QVERIFY(fmTessaron->Save1Click());
            AppFixture::setText(w, QStringLiteral("changed"));
            if (change == QLatin1String("undo"))
                w->reAlineacionUsuario->undo();
        } else if (change == QLatin1String("report")) {
            w->sbFijarImagenClick();
            w->sbToLineClick();
        } else if (change == QLatin1String("open")) {
            f->seam.fileAnswers = {path(QStringLiteral("b.txt"))};
            fmTessaron->Open1Click();
            // b.txt holds the single sequence C, so a count of 1 shows that the new file was
            // parsed and replaced the two names of a.txt.
            QCOMPARE(w->cbNombresAlineacion->count(), 1);
        }
        QCOMPARE(w->isTextModified(), asked);
        f->seam.questionAnswers = {3};
        fmTessaron->Close1Click();
        // One question came from the first Open; closing adds a second one just when the text
        // differs. For "typed after a save" that makes 2, for "typed and undone" it stays 1.
        QCOMPARE(f->seam.questions.size(), asked ? 2 : 1);
        QVERIFY(fmTessaron->workWindows().isEmpty());
    }

    // ------------------------------------------------------------ windows

    void windowArrangements() {
        fmTessaron->New1Click();
        f->idle();
        fmTessaron->Vertical1Click();
        f->idle();
        const QList<TfmHyperCubo*> ws = fmTessaron->workWindows();
        QCOMPARE(ws[0]->geometry().top(), ws[1]->geometry().top());
        // Which window comes first is left open; it is enough that they stand side by side without
        // overlapping. The horizontal check below does the same for top and bottom.
        QVERIFY(ws[0]->geometry().right() < ws[1]->geometry().left() ||
                ws[1]->geometry().right() < ws[0]->geometry().left());
        fmTessaron->Horizontal1Click();
        f->idle();
        QCOMPARE(ws[0]->geometry().left(), ws[1]->geometry().left());
        QVERIFY(ws[0]->geometry().bottom() < ws[1]->geometry().top() ||
                ws[1]->geometry().bottom() < ws[0]->geometry().top());
        fmTessaron->Cascade1Click();
        f->idle();
        QVERIFY(ws[0]->geometry().topLeft() != ws[1]->geometry().topLeft());
    }

    // ------------------------------------------------------------ image commands

    void saveImage_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "model" << "model.bmp";
        QTest::newRow("another extension") << "model.png" << "model.png";
        // The dot in the folder name already counts as an extension, so "dotted.d/model" gets no
        // .bmp added, while "model" becomes "model.bmp".
        QTest::newRow("a dot in the folder") << "dotted.d/model" << "dotted.d/model";
    }
    void saveImage() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QDir(dir->path()).mkdir(QStringLiteral("dotted.d"));
        // The empty second path cancels the Save at the end, which is there for the name it
        // suggests.
        f->seam.fileAnswers = {path(typed), QString()};
        QTest::mouseClick(fmTessaron->sbSaveImage, Qt::LeftButton);
        const FileRequest& r = f->seam.saveRequests.front();
        QCOMPARE(r.title, QStringLiteral("Save Tessaron Image"));
        QCOMPARE(r.filter, QStringLiteral("Bitmaps (*.bmp)"));
        QCOMPARE(r.defaultSuffix, QStringLiteral("bmp"));
        QCOMPARE(r.presetName, QStringLiteral("*.bmp"));
        QVERIFY(f->seam.messages.isEmpty());
        QImageReader reader(path(written));
        // The content is a bitmap whatever the name says, so model.png is expected to hold BMP
        // data too.
        QCOMPARE(reader.format(), QByteArray("bmp"));
        // Two QImages of different formats are never equal, so the canvas picture is first brought
        // to the format the file is read in.
        QCOMPARE(reader.read(), f->window()->modelCanvas->image().convertToFormat(reader.imageFormat()));
        fmTessaron->Saveimage1Click();
        QCOMPARE(f->seam.saveRequests.back().presetName, path(written));
    }

    void theImageCommandsUseThePictureAsLastDrawn() {
        TfmHyperCubo* w = f->window();
        // The count of drawings must be the same after copying and printing: both take the canvas
        // as it is and do not draw the model again.
        const int before = w->modelDrawCount;
        fmTessaron->Copy1Click();
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 w->modelCanvas->image());
        f->seam.printAnswers = {path(QStringLiteral("print.pdf")), QString()};
        fmTessaron->Print1Click();
        QVERIFY(f->seam.messages.isEmpty());
        QVERIFY(readBytes(path(QStringLiteral("print.pdf"))).startsWith("%PDF"));
        fmTessaron->Print1Click(); // cancelled
        // A cancelled print counts as a request too, so two calls give 2 though one file was
        // written.
        QCOMPARE(f->seam.printRequests, 2);
        QCOMPARE(w->modelDrawCount, before);
    }

    // A picture printed into a file that cannot be written whole is
    // reported, and an older file stays as it was (the file-size limit holds
    // for root too); the printer's own PDF output left a cut file and said
    // nothing. The page stays landscape on the way.
    void aPrintThatCannotBeWrittenWholeIsReported() {
        const QString pdf = path(QStringLiteral("print.pdf"));
        f->seam.printAnswers = {pdf};
        // A print without a limit comes first: it shows what a whole file looks like and gives the
        // size from which the limit is worked out.
        fmTessaron->Print1Click();
        QVERIFY(f->seam.messages.isEmpty());
        const QByteArray whole = readBytes(pdf);
        QVERIFY(whole.startsWith("%PDF") && whole.trimmed().endsWith("%%EOF"));
        QProcess info;
        // Needs the external program pdfinfo on the path; if it cannot be started, waitForFinished
        // gives false and the test fails here.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QRegularExpressionMatch page =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"))
                .match(QString::fromUtf8(info.readAllStandardOutput()));
        QVERIFY(page.hasMatch());
        // The two captures are width and height, so a greater width means landscape.
        QVERIFY(page.captured(1).toDouble() > page.captured(2).toDouble());

        // The good print is overwritten with a short text, so that an untouched file can be told
        // from a new or a cut one.
        writeBytes(pdf, "old");
        f->seam.printAnswers = {pdf};
        {
            // Half the size of the whole file cuts the second print part way, however large the
            // PDF turns out to be.
            FileSizeLimit limit(whole.size() / 2);
            QVERIFY(limit.ok());
            QTest::mouseClick(fmTessaron->sbPrint, Qt::LeftButton);
        }
        QCOMPARE(readBytes(pdf), QByteArray("old"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("print.pdf")});
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages[0].icon, QMessageBox::Critical);
        // Just the start of the message is fixed; the reason after the colon is left open, and
        // QVERIFY2 prints the full text if the check fails.
        QVERIFY2(f->seam.messages[0].text.startsWith(QStringLiteral("Printing failed: cannot create file ") + pdf +
                                                     QStringLiteral(": ")),
                 qPrintable(f->seam.messages[0].text));
    }
};

// Defines a main() of its own, as the dialog tests do, so the two test files have to be built as
// separate programs.
QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
