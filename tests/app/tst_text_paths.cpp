// The two ways a work window holds its text, the file's bytes and the
// editor's document, read against each other on the same files, so that
// they can never disagree: the same lines, the same alignment, the same
// messages in the same order, the same bytes saved.

#include "AlignmentTexts.h"
#include "AppFixture.h"

#include "alignment/AlignmentParser.h"
#include "alignment/ByteText.h"
#include "alignment/ByteTextLines.h"
#include "alignment/TextBytes.h"
#include "app/main-window/TfmTessaron.h"
#include "app/program/EarlyOpen.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/DocumentLines.h"
#include "app/work-window/EditorText.h"
#include "app/work-window/TfmHyperCubo.h"
#include "formats/CodingSequenceFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

using AlignmentTexts::LineEnd;

namespace {

struct Parse {
    int kind = 0;
    bool built = false;
    QStringList names;
    QStringList sequences;
    int positions = 0;
    QStringList messages;
    bool operator==(const Parse&) const = default;
};

Parse summary(const ParsedAlignment& p, const QStringList& messages) {
    Parse s{p.alignmentKind, p.linesBuilt, p.lineNames.toList(), {}, p.positionCount, messages};
    for (const QByteArray& q : p.lineSequences) s.sequences << QString::fromLatin1(q);
    return s;
}

template <class Lines> Parse parse(Lines& lines) {
    QStringList messages;
    const ParsedAlignment p =
        AlignmentParser::parse(lines, [&](const DataError& e) { messages << e.message(); });
    return summary(p, messages);
}

QStringList documentLines(const QTextDocument& d) {
    DocumentLines lines(d);
    QStringList out;
    for (qsizetype i = 0; i < lines.count(); ++i) out << lines.line(i).toString();
    return out;
}

QStringList bytesLines(const ByteText& t) {
    ByteLines lines = t.lines();
    QStringList out;
    for (qsizetype i = 0; lines.has(i); ++i) out << lines.decode(i, lines.line(i));
    return out;
}

// The document's lines as it holds them, and those the view of the bytes shows.
QStringList heldLines(const QTextDocument& d) {
    QStringList out;
    for (QTextBlock b = d.begin(); b.isValid(); b = b.next()) out << b.text();
    return out;
}

QStringList viewLines(const ByteText& t) {
    const ByteTextLines lines(t);
    QStringList out;
    for (qsizetype i = 0; i < lines.count(); ++i) out << lines.line(i);
    return out;
}

QByteArray savedFromDocument(const QTextDocument& d, TextEncoding encoding) {
    QByteArray out;
    EditorText::save(d, encoding, [&](QByteArrayView b) {
        out.append(b);
        return true;
    });
    return out;
}

const QList<LineEnd> Ends = {LineEnd::Lf, LineEnd::CrLf, LineEnd::Cr};
const QList<TextEncoding> Encodings = {TextEncoding::Utf8, TextEncoding::Utf8WithBom,
                                       TextEncoding::Windows1252, TextEncoding::Utf16Le,
                                       TextEncoding::Utf16Be};

void addTexts(int madeUp) {
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString();
    QTest::addRow("one line without a break") << QStringLiteral("Begin CODE");
    QTest::addRow("breaks only") << QStringLiteral("\n\n");
    const QStringList texts = AlignmentTexts::parserTexts();
    for (int i = 0; i < texts.size(); ++i) QTest::addRow("parser text %d", i) << texts[i];
    for (int s = 1; s <= madeUp; ++s)
        QTest::addRow("made up %d", s) << AlignmentTexts::madeUp(quint64(s) * 7919, s % 3 == 0);
}

} // namespace

class TestTextPaths : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f; // for the tests that use the program's windows

private Q_SLOTS:
    void cleanup() {
        f.reset();
        EditorText::setCharacterLimit(0);
        EditorText::setLineLimit(0);
    }

    // The bytes and the document filled from them: same lines, same parse,
    // same bytes saved, and the length the limit is checked against.
    void bytesAndEditorAgree_data() { addTexts(150); }
    void bytesAndEditorAgree() {
        QFETCH(QString, text);
        for (LineEnd end : Ends)
            for (TextEncoding encoding : Encodings) {
                const QByteArray file = AlignmentTexts::asFile(text, end, encoding);
                if (file.isEmpty() && !text.isEmpty())
                    continue; // the code page cannot hold it
                ByteText bytes(TextBytes::fromBytes(file));
                std::unique_ptr<QTextDocument> document(EditorText::fill(bytes, nullptr));
                QVERIFY(document);
                QCOMPARE(documentLines(*document), bytesLines(bytes));
                QCOMPARE(viewLines(bytes), heldLines(*document));
                DocumentLines fromDocument(*document);
                ByteLines fromBytes = bytes.lines();
                QCOMPARE(parse(fromDocument), parse(fromBytes));
                QCOMPARE(savedFromDocument(*document, bytes.encoding()), bytes.savedBytes());
                QCOMPARE(bytes.editorLength(), qint64(document->characterCount() - 1));
                // Reports appended on either side keep them alike.
                const QStringList report = {QStringLiteral("-----  A line  -----"),
                                            QStringLiteral("Pos1 AUG\u2028x")};
                bytes.appendLines(report);
                EditorText::appendLines(*document, report);
                QCOMPARE(documentLines(*document), bytesLines(bytes));
                QCOMPARE(viewLines(bytes), heldLines(*document));
                QCOMPARE(savedFromDocument(*document, bytes.encoding()), bytes.savedBytes());
            }
    }

    // Through the window as a person uses it: the text opened as bytes and
    // parsed, then shown in the editor, edited and the edit undone, and
    // parsed again from the editor; and saved from both. One window for all
    // the texts, as a person opens one file after another.
    void theWindowReadsBothAlike() {
        f = std::make_unique<AppFixture>();
        QTemporaryDir dir;
        TfmHyperCubo* w = f->window();
        QStringList messages;
        TfmHyperCubo::dataErrorSink = [&](const QString&, const QString& m) { messages << m; };
        const auto state = [&] {
            const AlignmentState& a = w->alignment;
            Parse p{a.alignmentKind(), true, a.lineNames().toList(), {}, a.positionCount(), messages};
            for (const QByteArray& q : a.lineSequences()) p.sequences << QString::fromLatin1(q);
            messages.clear();
            return p;
        };
        QStringList texts = AlignmentTexts::parserTexts();
        for (int s = 1; s <= 15; ++s) texts << AlignmentTexts::madeUp(quint64(s) * 104729, s % 3 == 0);
        for (const QString& text : texts)
            for (TextEncoding encoding : Encodings) {
                const QByteArray file = AlignmentTexts::asFile(text, LineEnd::CrLf, encoding);
                if (file.isEmpty() && !text.isEmpty())
                    continue;
                const QString path = dir.filePath(QStringLiteral("text.txt"));
                {
                    QFile out(path);
                    QVERIFY(out.open(QIODevice::WriteOnly));
                    out.write(file);
                }
                w->showModelTab();
                QVERIFY(w->openFile(path));
                QVERIFY(w->textBytes);
                const Parse fromBytes = state();
                // Read and parsed beforehand on a thread of its own, as a
                // run that writes results does it, then taken by the window.
                EarlyOpen::begin(path);
                std::optional<EarlyOpen::Opened> early = EarlyOpen::take(path);
                QVERIFY(early && early->parsed);
                w->openParsed(std::move(early->text), path, std::move(*early->parsed),
                              std::move(early->errors));
                QVERIFY(!EarlyOpen::take(path)); // taken once
                QCOMPARE(w->fileName, path);
                if (!(state() == fromBytes))
                    QFAIL(qPrintable(QStringLiteral("the early parse disagrees on: ") + text));
                fmTessaron->saveWorkWindowAs(w, dir.filePath(QStringLiteral("bytes.txt")));

                w->pcCubo->setCurrentWidget(w->tsAlineacion);
                QVERIFY(w->ensureEditorText());
                QVERIFY(!w->textBytes);
                QVERIFY(!w->isTextModified());
                w->reAlineacionUsuario->moveCursor(QTextCursor::End);
                w->reAlineacionUsuario->insertPlainText(QStringLiteral("x"));
                w->reAlineacionUsuario->undo();
                QVERIFY(!w->isTextModified());
                w->pcCubo->setCurrentWidget(w->tsCubo);
                if (!(state() == fromBytes))
                    QFAIL(qPrintable(QStringLiteral("the two parses disagree on: ") + text));
                fmTessaron->saveWorkWindowAs(w, dir.filePath(QStringLiteral("editor.txt")));
                QFile a(dir.filePath(QStringLiteral("bytes.txt")));
                QFile b(dir.filePath(QStringLiteral("editor.txt")));
                QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
                const QByteArray saved = a.readAll();
                QCOMPARE(saved, b.readAll());
                QCOMPARE(saved, file); // the file had CR LF line ends already
            }
    }

    // Coding sequences read early, as a run that writes results reads them
    // while its windows are built: what the command's own reading gives,
    // taken once; a refusal is raised when they are taken; what is no file
    // is not read early.
    void codingSequencesReadEarly() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cds.fasta"));
        const QString protein = dir.filePath(QStringLiteral("protein.fasta"));
        for (const auto& [file, bytes] :
             {std::pair{path, QByteArray(">a x\nACGTAC\n>b\nGG-TGG\n")},
              std::pair{protein, QByteArray(">p\nMKVLEEGIVW\n")}}) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        EarlyOpen::beginCodingSequences(path);
        std::optional<EarlyOpen::CodingSequencesRead> early = EarlyOpen::takeCodingSequences(path);
        QVERIFY(early);
        QVERIFY(!EarlyOpen::takeCodingSequences(path)); // taken once
        QString name;
        const CodingSequences late = CodingSequenceFile::read(path, &name);
        QCOMPARE(early->name, name);
        QCOMPARE(early->sequences.sequences.size(), late.sequences.size());
        for (size_t i = 0; i < late.sequences.size(); ++i) {
            QCOMPARE(early->sequences.sequences[i].name, late.sequences[i].name);
            QCOMPARE(early->sequences.sequences[i].letters, late.sequences[i].letters);
        }
        EarlyOpen::beginCodingSequences(protein);
        QString refusal;
        try {
            EarlyOpen::takeCodingSequences(protein);
        } catch (const TessaronError& e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, QStringLiteral("protein.fasta holds amino acids; the codons to thread "
                                         "come from a file of nucleotide sequences."));
        EarlyOpen::beginCodingSequences(dir.filePath(QStringLiteral("gone.fasta")));
        QVERIFY(!EarlyOpen::takeCodingSequences(dir.filePath(QStringLiteral("gone.fasta"))));
        EarlyOpen::beginCodingSequences(QStringLiteral("/dev/null"));
        QVERIFY(!EarlyOpen::takeCodingSequences(QStringLiteral("/dev/null")));
    }

    // A text with more data errors than the early parse keeps is parsed
    // again by the window, which tells every one of them.
    void anEarlyParseWithTooManyErrorsIsLeftToTheWindow() {
        f = std::make_unique<AppFixture>();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("errors.txt"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Begin CODE\r\nA AUG" + QByteArray(100001, 'x') + "\r\nEnd\r\n");
        }
        EarlyOpen::begin(path);
        std::optional<EarlyOpen::Opened> early = EarlyOpen::take(path);
        QVERIFY(early && !early->parsed && early->errors.empty());
        TfmHyperCubo* w = f->window();
        qsizetype told = 0;
        TfmHyperCubo::dataErrorSink = [&](const QString&, const QString&) { ++told; };
        w->showModelTab();
        w->openBytes(early->text->bytes(), path);
        const qsizetype fromEarly = told;
        told = 0;
        QVERIFY(w->openFile(path));
        QCOMPARE(fromEarly, told);
        QVERIFY(told > 100000);
        // A pipe, or a name that is no file, is not read early.
        EarlyOpen::begin(dir.filePath(QStringLiteral("gone.txt")));
        QVERIFY(!EarlyOpen::take(dir.filePath(QStringLiteral("gone.txt"))));
        EarlyOpen::begin(QStringLiteral("/dev/null"));
        QVERIFY(!EarlyOpen::take(QStringLiteral("/dev/null")));
    }

    // The text in memory goes into a window as Open puts a file there, but
    // untitled and unmodified.
    void bytesInMemoryAreAnUntitledText() {
        f = std::make_unique<AppFixture>();
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QStringLiteral("Begin CODE\nA AUGG\nEnd"));
        w->sbFijarImagenClick();
        w->loadTextBytes(QByteArray("Begin CODE\nB AUGC\nC GGCC\nEnd\n"));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        QCOMPARE(w->alignment.lineNames(), QStringList({"B", "C"}));
        QCOMPARE(w->pnCodonActual->text(), QStringLiteral("AUG"));
        QVERIFY(w->fixedList.empty()); // the reset of a new text
        QVERIFY(w->fileName.isEmpty());
        QVERIFY(!w->isTextModified());
        QCOMPARE(AppFixture::text(w), QStringLiteral("Begin CODE\nB AUGC\nC GGCC\nEnd\n"));
    }

    // Above the editor's limits (all characters, or the characters of one
    // line) the model still opens; the text tab says why it cannot show the
    // text; reports and Save work on the bytes.
    void aTextAboveTheEditorsLimit_data() {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("limit");
        QTest::newRow("all characters") << 20 << 0 << "has 33 characters" << "at most 20";
        QTest::newRow("one line") << 0 << 8 << "has a line of 10 characters" << "at most 8";
    }
    void aTextAboveTheEditorsLimit() {
        QFETCH(int, characters);
        QFETCH(int, line);
        QFETCH(QString, says);
        QFETCH(QString, limit);
        f = std::make_unique<AppFixture>();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.txt"));
        const QByteArray file("Begin CODE\r\nA AUGGCU\r\nB AUGGCC\r\nEnd\r\n");
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        EditorText::setCharacterLimit(characters);
        EditorText::setLineLimit(line);
        TfmHyperCubo* w = f->window();
        f->seam.fileAnswers = {path};
        fmTessaron->Open1Click();
        QCOMPARE(w->alignment.lineCount(), 2);
        QVERIFY(!w->ensureEditorText());
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        QCOMPARE(w->pcCubo->currentWidget(), w->tsAlineacion);
        QVERIFY(w->reAlineacionUsuario->isHidden());
        QVERIFY(!w->lbTextNotice->isHidden());
        QVERIFY2(w->lbTextNotice->text().contains(says), qPrintable(w->lbTextNotice->text()));
        QVERIFY(w->lbTextNotice->text().contains(limit));
        w->pcCubo->setCurrentWidget(w->tsCubo);
        w->sbFijarImagenClick();
        w->sbToLineClick();
        QVERIFY(w->isTextModified());
        QVERIFY(!w->alignment.parsePending);
        f->seam.fileAnswers = {path};
        QVERIFY(fmTessaron->Save1Click());
        QFile in(path);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(),
                 file + "\r\n\r\n-----  A line from fixed list  -----\r\nPos1 AUG\r\n\r\n\r\n");
        // Within the limits the text shows in the editor again.
        EditorText::setCharacterLimit(0);
        EditorText::setLineLimit(0);
        QCOMPARE(AppFixture::text(w).left(10), QStringLiteral("Begin CODE"));
        QVERIFY(!w->reAlineacionUsuario->isHidden());
        QVERIFY(w->lbTextNotice->isHidden());
    }

    // Cancelling an Open leaves the window as it was; cancelling the filling
    // of the editor at the first change keeps the text as it is, shown as it
    // was, and the change is not made.
    void cancellingLeavesTheWindowAsItWas() {
        f = std::make_unique<AppFixture>();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.txt"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("Begin CODE\r\nA AUGGCU\r\nEnd\r\n");
        }
        TfmHyperCubo* w = f->window();
        AppFixture::loadAlignment(w, QStringLiteral("Begin CODE\nOld AUGG\nEnd"));
        f->seam.questionAnswers = {3};
        f->seam.fileAnswers = {path};
        f->seam.cancelNextProgress = true;
        fmTessaron->Open1Click();
        QCOMPARE(f->seam.progressLabels, QStringList({"Opening a.txt ..."}));
        QCOMPARE(w->alignment.lineNames(), QStringList({"Old"}));
        QVERIFY(w->fileName.isEmpty());
        QVERIFY(w->isTextModified());
        QCOMPARE(AppFixture::text(w), QStringLiteral("Begin CODE\nOld AUGG\nEnd"));

        f->seam.questionAnswers = {3};
        f->seam.fileAnswers = {path};
        fmTessaron->Open1Click();
        QCOMPARE(w->alignment.lineNames(), QStringList({"A"}));
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        QCOMPARE(f->seam.progressLabels.back(), QStringLiteral("Opening a.txt ..."));
        QCOMPARE(w->textPages->currentWidget(), w->textView);
        f->seam.cancelNextProgress = true;
        QTest::keyClick(w->textView, Qt::Key_X);
        QCOMPARE(f->seam.progressLabels.back(), QStringLiteral("Loading the text into the editor ..."));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsAlineacion);
        QCOMPARE(w->textPages->currentWidget(), w->textView);
        QVERIFY(w->textBytes);
        QCOMPARE(w->textView->lineText(1), QStringLiteral("A AUGGCU"));
        QCOMPARE(w->alignment.lineNames(), QStringList({"A"}));
        QCOMPARE(AppFixture::text(w), QStringLiteral("Begin CODE\nA AUGGCU\nEnd\n"));
    }
};

QTEST_MAIN(TestTextPaths)
#include "tst_text_paths.moc"
