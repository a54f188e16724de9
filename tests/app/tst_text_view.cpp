// The text tab's view of a text still in bytes, against the editor that
// takes the text from it: the same picture and scroll bars, the caret,
// selection and scrolling kept when the editor takes over, the same copied
// text, keys and clicks that move the caret alike, and a change made where
// the caret was.

#include "AppFixture.h"

#include "alignment/ByteText.h"
#include "app/main-window/TfmTessaron.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/EditorText.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>

using Place = ByteTextView::Place;
Q_DECLARE_METATYPE(Place)

namespace QTest {
template <> char* toString(const Place& p) {
    return qstrdup(QByteArray(QByteArray::number(p.line) + ":" + QByteArray::number(p.column)).constData());
}
} // namespace QTest

namespace {

// Lines of names and letters of many lengths, the widest in the middle.
QByteArray lettersText(int lines, const char* end) {
    QByteArray t = "Begin CODE";
    t += end;
    for (int i = 0; i < lines; ++i) {
        t += "name" + QByteArray::number(i) + ' ';
        const int letters = 40 + (i * 37) % 300 + (i == lines / 2 ? 200 : 0);
        for (int k = 0; k < letters; ++k) t += "ACGU"[(i + k * k) % 4];
        t += end;
    }
    t += "End";
    t += end;
    return t;
}

// Characters above ASCII, tabs and the editor's own line separators, in UTF-8.
QByteArray mixedText() {
    QString t = QStringLiteral("Begin CODE\n");
    for (int i = 0; i < 60; ++i)
        t += QStringLiteral("n\u00e9%1\tA\u00a0CG\u2028U \u03b1\u03b2 ").arg(i) +
             QString(i % 7 * 9, u'G') + QStringLiteral(" \u00fc\u20ac\n");
    t += QStringLiteral("End");
    return t.toUtf8();
}

QPlainTextEdit* editorOf(TfmHyperCubo* w) { return w->reAlineacionUsuario; }

bool samePicture(const QImage& a, const QImage& b, const char* row) {
    if (a == b)
        return true;
    // Kept for a look when they differ.
    const QString base = QDir::tempPath() + QStringLiteral("/text-view-") + QString::fromLatin1(row);
    a.save(base + QStringLiteral("-view.png"));
    b.save(base + QStringLiteral("-editor.png"));
    qWarning("the pictures differ: %s-view.png, %s-editor.png", qPrintable(base), qPrintable(base));
    return false;
}

} // namespace

class TestTextView : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    std::unique_ptr<QTemporaryDir> dir;

    // Opens the file into the window and brings the text tab forward.
    TfmHyperCubo* open(const QByteArray& file) {
        f = std::make_unique<AppFixture>();
        dir = std::make_unique<QTemporaryDir>();
        const QString path = dir->filePath(QStringLiteral("text.txt"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size())
            return nullptr;
        out.close();
        TfmHyperCubo* w = f->window();
        f->seam.fileAnswers = {path};
        fmTessaron->Open1Click();
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        AppFixture::idle();
        return w;
    }

private Q_SLOTS:
    void init() { QApplication::setCursorFlashTime(0); } // a caret that does not blink
    void cleanup() {
        f.reset();
        EditorText::setCharacterLimit(0);
        EditorText::setLineLimit(0);
        QApplication::setCursorFlashTime(1000);
    }

    // What the view shows, the editor shows when it takes the text: the same
    // pixels, scroll bars, caret and selection.
    void theEditorShowsWhatTheViewShowed_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("left");
        QTest::addColumn<Place>("anchor");
        QTest::addColumn<Place>("caret");
        QTest::addColumn<bool>("report");
        const QByteArray lf = lettersText(200, "\n");
        QTest::newRow("the top") << lf << 0 << 0 << Place{} << Place{} << false;
        QTest::newRow("scrolled, lines selected")
            << lf << 37 << 120 << Place{40, 5} << Place{45, 17} << false;
        QTest::newRow("selected backwards, CR LF")
            << lettersText(200, "\r\n") << 12 << 0 << Place{20, 30} << Place{14, 2} << false;
        QTest::newRow("the bottom, CR") << lettersText(200, "\r") << 100000 << 0 << Place{195, 0}
                                        << Place{201, 3} << false;
        QTest::newRow("far right") << lf << 90 << 100000 << Place{100, 180} << Place{100, 190}
                                   << false;
        QTest::newRow("tabs and characters above ASCII")
            << mixedText() << 3 << 30 << Place{5, 2} << Place{9, 11} << false;
        QTest::newRow("Windows-1252")
            << QByteArray("Begin CODE\nn\xe9 A\tCG\x80U\nEnd\n") << 0 << 0 << Place{1, 1}
            << Place{2, 2} << false;
        QTest::newRow("appended lines") << lf << 190 << 0 << Place{199, 0} << Place{204, 4} << true;
        QTest::newRow("empty") << QByteArray() << 0 << 0 << Place{} << Place{} << false;
        QTest::newRow("one line, no break")
            << QByteArray("Begin CODE A AUG") << 0 << 0 << Place{0, 3} << Place{0, 9} << false;
    }
    void theEditorShowsWhatTheViewShowed() {
        QFETCH(QByteArray, file);
        QFETCH(int, top);
        QFETCH(int, left);
        QFETCH(Place, anchor);
        QFETCH(Place, caret);
        QFETCH(bool, report);
        TfmHyperCubo* w = open(file);
        QVERIFY(w);
        if (report)
            w->appendReportLines({QStringLiteral("-----  A line  -----"), QStringLiteral("Pos1 AUG")});
        ByteTextView* view = w->textView;
        QVERIFY(w->textBytes);
        QCOMPARE(w->textPages->currentWidget(), view);
        QVERIFY(view->isVisible());
        view->setSelection(anchor, caret);
        view->verticalScrollBar()->setValue(top);
        view->horizontalScrollBar()->setValue(left);
        AppFixture::idle();
        const QImage seen = view->viewport()->grab().toImage();
        const auto bars = [](QAbstractScrollArea* a) {
            QList<int> b;
            for (QScrollBar* s : {a->verticalScrollBar(), a->horizontalScrollBar()})
                b << s->minimum() << s->maximum() << s->pageStep() << s->singleStep() << s->value();
            return b;
        };
        const QList<int> viewBars = bars(view);
        const Place viewAnchor = view->anchor(), viewCaret = view->caret();

        QVERIFY(w->ensureEditorText());
        QPlainTextEdit* editor = editorOf(w);
        QVERIFY(!w->textBytes);
        QCOMPARE(w->textPages->currentWidget(), editor);
        AppFixture::idle();
        const QTextCursor c = editor->textCursor();
        const auto place = [&](int position) {
            const QTextBlock b = editor->document()->findBlock(position);
            return Place{b.blockNumber(), position - b.position()};
        };
        QCOMPARE(place(c.anchor()), viewAnchor);
        QCOMPARE(place(c.position()), viewCaret);
        QVERIFY(!view->hasText());
        // The editor lays out lines of its own around the caret and the view
        // when it takes them, and may so find wider ones than the view had
        // shown: its sideways range can only be wider.
        QList<int> editorBars = bars(editor);
        QVERIFY(editorBars[6] >= viewBars[6]);
        editorBars[6] = viewBars[6];
        QCOMPARE(editorBars, viewBars);
        QCOMPARE(editor->viewport()->size(), view->viewport()->size());
        QVERIFY(samePicture(seen, editor->viewport()->grab().toImage(), QTest::currentDataTag()));
    }

    // Report lines appended while the view shows the text come after its
    // last line, and the view stays where it was.
    void appendedLinesKeepTheView() {
        const QByteArray file = lettersText(200, "\n");
        TfmHyperCubo* w = open(file.chopped(1)); // the last line without its break
        QVERIFY(w);
        ByteTextView* view = w->textView;
        view->verticalScrollBar()->setValue(37);
        view->horizontalScrollBar()->setValue(120);
        view->setSelection({40, 5}, {45, 17});
        AppFixture::idle();
        const qsizetype lines = view->lineCount();
        w->appendReportLines({QStringLiteral("-----  A line  -----"), QStringLiteral("Pos1 AUG")});
        AppFixture::idle();
        QCOMPARE(view->lineCount(), lines + 3); // and the empty line after the last break
        QCOMPARE(view->lineText(lines - 1), QStringLiteral("End"));
        QCOMPARE(view->lineText(lines), QStringLiteral("-----  A line  -----"));
        QCOMPARE(view->lineText(lines + 2), QString());
        QCOMPARE(view->topLine(), 37);
        QCOMPARE(view->horizontalOffset(), 120);
        QCOMPARE(view->anchor(), (Place{40, 5}));
        QCOMPARE(view->caret(), (Place{45, 17}));
        QVERIFY(w->textBytes);
        QVERIFY(w->isTextModified());
    }

    // With the window active the view has the focus, and the caret shows:
    // the editor shows it in the same place.
    void theCaretShowsAsTheEditorsDoes() {
        TfmHyperCubo* w = open(lettersText(50, "\n"));
        QVERIFY(w);
        QApplication::setActiveWindow(fmTessaron);
        w->textView->setFocus();
        QVERIFY(QTest::qWaitForWindowActive(fmTessaron));
        QVERIFY(w->textView->hasFocus());
        w->textView->setSelection({3, 7}, {3, 7});
        AppFixture::idle();
        const QImage seen = w->textView->viewport()->grab().toImage();
        QVERIFY(w->ensureEditorText());
        QVERIFY(editorOf(w)->hasFocus());
        AppFixture::idle();
        QVERIFY(samePicture(seen, editorOf(w)->viewport()->grab().toImage(), "caret"));
    }

    // Copy and Select All work on the bytes: nothing is filled, and the text
    // copied is what the editor copies of the same selection.
    void copyGivesWhatTheEditorCopies_data() {
        QTest::addColumn<Place>("anchor");
        QTest::addColumn<Place>("caret");
        QTest::addColumn<bool>("all");
        QTest::newRow("within a line") << Place{1, 2} << Place{1, 9} << false;
        QTest::newRow("over lines, backwards") << Place{7, 4} << Place{2, 0} << false;
        QTest::newRow("to a line's start") << Place{2, 3} << Place{4, 0} << false;
        QTest::newRow("all") << Place{} << Place{} << true;
    }
    void copyGivesWhatTheEditorCopies() {
        QFETCH(Place, anchor);
        QFETCH(Place, caret);
        QFETCH(bool, all);
        TfmHyperCubo* w = open(mixedText());
        QVERIFY(w);
        w->textView->setSelection(anchor, caret);
        if (all)
            w->sbSelAllClick();
        QApplication::clipboard()->clear();
        w->sbCopyClick();
        QVERIFY(w->textBytes);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY(!copied.isEmpty());
        QVERIFY(w->ensureEditorText());
        QApplication::clipboard()->clear();
        editorOf(w)->copy();
        QCOMPARE(copied, QApplication::clipboard()->text());
    }

    // Undo has nothing to take back in a text not changed yet: the editor is
    // not filled for it.
    void undoLeavesTheBytes() {
        TfmHyperCubo* w = open(lettersText(10, "\n"));
        QVERIFY(w);
        QTest::keyClick(w->textView, Qt::Key_Z, Qt::ControlModifier);
        w->sbUndoClick();
        QVERIFY(w->textBytes);
        QVERIFY(!f->seam.progressLabels.contains(QStringLiteral("Loading the text into the editor ...")));
        QCOMPARE(w->textPages->currentWidget(), w->textView);
    }

    // Keys and clicks move the caret and the selection as in the editor.
    void keysAndClicksMoveAsInTheEditor_data() {
        QTest::addColumn<QList<int>>("keys"); // key and modifiers, in pairs
        QTest::addColumn<QPoint>("click");    // (-1, -1): none; y < -1: from the bottom
        const int shift = int(Qt::ShiftModifier), control = int(Qt::ControlModifier);
        QTest::newRow("right and down")
            << QList<int>{Qt::Key_Right, 0, Qt::Key_Right, 0, Qt::Key_Down, 0, Qt::Key_Down, 0}
            << QPoint(-1, -1);
        QTest::newRow("the end of a line, then down onto a shorter one")
            << QList<int>{Qt::Key_Down, 0, Qt::Key_Down, 0, Qt::Key_End, 0, Qt::Key_Down, 0,
                          Qt::Key_Down, 0}
            << QPoint(-1, -1);
        QTest::newRow("left over the start of a line")
            << QList<int>{Qt::Key_Down, 0, Qt::Key_Left, 0, Qt::Key_Left, 0} << QPoint(-1, -1);
        QTest::newRow("words")
            << QList<int>{Qt::Key_Right, control, Qt::Key_Right, control, Qt::Key_Left, control}
            << QPoint(-1, -1);
        QTest::newRow("selecting with Shift")
            << QList<int>{Qt::Key_Down, 0, Qt::Key_Right, shift, Qt::Key_Down, shift,
                          Qt::Key_End, shift}
            << QPoint(-1, -1);
        QTest::newRow("the text's end and start")
            << QList<int>{Qt::Key_End, control, Qt::Key_Up, 0, Qt::Key_Home, control | shift}
            << QPoint(-1, -1);
        QTest::newRow("pages down and up")
            << QList<int>{Qt::Key_Right, 0, Qt::Key_PageDown, 0, Qt::Key_PageDown, 0,
                          Qt::Key_PageUp, shift}
            << QPoint(-1, -1);
        QTest::newRow("pages from the middle")
            << QList<int>{Qt::Key_Down, 0, Qt::Key_Down, 0, Qt::Key_Down, 0, Qt::Key_PageDown, 0,
                          Qt::Key_Up, 0, Qt::Key_PageUp, 0, Qt::Key_PageUp, 0, Qt::Key_PageDown, shift}
            << QPoint(-1, -1);
        QTest::newRow("a page down from the last page")
            << QList<int>{Qt::Key_End, control, Qt::Key_Up, 0, Qt::Key_PageDown, 0}
            << QPoint(-1, -1);
        QTest::newRow("a click") << QList<int>{} << QPoint(83, 40);
        QTest::newRow("a click, then Shift and a key")
            << QList<int>{Qt::Key_Down, shift} << QPoint(150, 61);
        QTest::newRow("a click on the partly shown last line") << QList<int>{} << QPoint(40, -2);
    }
    void keysAndClicksMoveAsInTheEditor() {
        QFETCH(QList<int>, keys);
        QFETCH(QPoint, click);
        const QByteArray file = mixedText();
        // The same keys go to the view, and to an editor holding the text.
        TfmHyperCubo* w = open(file);
        QVERIFY(w);
        const auto press = [&](QWidget* target) {
            if (click.x() >= 0)
                QTest::mouseClick(target, Qt::LeftButton, {},
                                  click.y() < -1 ? QPoint(click.x(), target->height() + click.y())
                                                 : click);
            for (qsizetype i = 0; i + 1 < keys.size(); i += 2)
                QTest::keyClick(target->parentWidget(), Qt::Key(keys[i]),
                                Qt::KeyboardModifiers(keys[i + 1]));
        };
        press(w->textView->viewport());
        QVERIFY(w->textBytes); // nothing changed the text
        const Place anchor = w->textView->anchor(), caret = w->textView->caret();
        const int top = w->textView->topLine(), left = w->textView->horizontalOffset();
        w->textView->setSelection({}, {});
        w->textView->verticalScrollBar()->setValue(0);
        w->textView->horizontalScrollBar()->setValue(0);
        QVERIFY(w->ensureEditorText());
        QPlainTextEdit* editor = editorOf(w);
        AppFixture::idle();
        press(editor->viewport());
        const QTextCursor c = editor->textCursor();
        const auto place = [&](int position) {
            const QTextBlock b = editor->document()->findBlock(position);
            return Place{b.blockNumber(), position - b.position()};
        };
        QCOMPARE(anchor, place(c.anchor()));
        QCOMPARE(caret, place(c.position()));
        QCOMPARE(top, editor->verticalScrollBar()->value());
        QCOMPARE(left, editor->horizontalScrollBar()->value());
    }

    // A key that changes the text hands it to the editor and then changes it
    // where the caret was; undo takes the change back.
    void aChangeLandsWhereTheCaretWas_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Place>("anchor");
        QTest::addColumn<Place>("caret");
        QTest::addColumn<QString>("line"); // the caret's line after the key
        QTest::newRow("a letter") << int(Qt::Key_X) << Place{2, 3} << Place{2, 3}
                                  << QStringLiteral("namxe1 ");
        QTest::newRow("a letter over a selection")
            << int(Qt::Key_X) << Place{2, 1} << Place{2, 4} << QStringLiteral("nx1 ");
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << Place{1, 2} << Place{1, 2}
                                   << QStringLiteral("nme0 ");
        QTest::newRow("delete") << int(Qt::Key_Delete) << Place{1, 0} << Place{1, 0}
                                << QStringLiteral("ame0 ");
        QTest::newRow("tab") << int(Qt::Key_Tab) << Place{1, 0} << Place{1, 0}
                             << QStringLiteral("\tname0 ");
        QTest::newRow("return") << int(Qt::Key_Return) << Place{1, 4} << Place{1, 4}
                                << QStringLiteral("0 ");
    }
    void aChangeLandsWhereTheCaretWas() {
        QFETCH(int, key);
        QFETCH(Place, anchor);
        QFETCH(Place, caret);
        QFETCH(QString, line);
        const QByteArray file = lettersText(30, "\n");
        TfmHyperCubo* w = open(file);
        QVERIFY(w);
        w->textView->setSelection(anchor, caret);
        QTest::keyClick(w->textView, Qt::Key(key));
        QVERIFY(!w->textBytes);
        QPlainTextEdit* editor = editorOf(w);
        QCOMPARE(w->textPages->currentWidget(), editor);
        QVERIFY(w->isTextModified());
        const QTextBlock b = editor->textCursor().block();
        QVERIFY2(b.text().startsWith(line), qPrintable(b.text()));
        editor->undo();
        QCOMPARE(editorText(*editor).toUtf8(), file);
        QVERIFY(!w->isTextModified());
    }

    // A text the editor cannot hold keeps its bytes at the first change, and
    // the notice says why (showing the tab says it too: tst_text_paths).
    void theLimitsStillHold() {
        TfmHyperCubo* w = open(lettersText(20, "\n"));
        QVERIFY(w);
        QCOMPARE(w->textPages->currentWidget(), w->textView);
        EditorText::setLineLimit(20);
        QTest::keyClick(w->textView, Qt::Key_X);
        QVERIFY(w->textBytes);
        QCOMPARE(w->textPages->currentWidget(), w->lbTextNotice);
        QVERIFY(w->lbTextNotice->text().contains(QStringLiteral("at most 20")));
        QVERIFY(!w->isTextModified());

    }
};

QTEST_MAIN(TestTextView)
#include "tst_text_view.moc"
