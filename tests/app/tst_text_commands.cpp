/*
 * Drives the text commands of a work window through its buttons, its two search dialogs and direct
 * handler calls, then checks the editor, the parsed alignment, the clipboard and what the
 * fixture's seam recorded. The fixture is made anew for each test and supplies the window. Queued
 * print answers in the seam stand for the person's choices, while its questions, messages and
 * print requests are counted afterwards. Two kinds of position meet here: the editor counts a line
 * break as one character, the search counts it as two. The limits set through EditorText are
 * static, so a test that lowers one sets it back itself.
 */
#include "AppFixture.h"
#include "FileSizeLimit.h"

#include "app/dialogs/FindReplaceDialog.h"
#include "app/work-window/DocumentSearchLines.h"
#include "app/work-window/EditorText.h"
#include "app/work-window/TfmHyperCubo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// A line break counts as two in the positions: line 1 begins at 12.
const QString Text = QStringLiteral("Begin CODE\nA AUGGCUAUG\nB GCUAUGAAA\nEnd\n");

// Runs a tool and returns what it printed. A tool that is missing, takes over 30 seconds or exits
// with an error gives a marker such as "<pdfinfo failed>" instead, which contains none of the
// expected texts, so the caller's check fails and, where it prints the text, names the tool.
QString output(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Qt Test runs the private slots: a slot with a matching _data function runs once for each row,
// with init() before it and cleanup() after it. The members above the slots are helpers that act
// on the window in w.
class TestTextCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<AppFixture> f;
    // Taken from the fixture in init() and set to null once the fixture is gone, so it is valid
    // only while f holds an object.
    TfmHyperCubo* w = nullptr;

    QPlainTextEdit* editor() const { return w->reAlineacionUsuario; }
    QString text() const { return editor()->toPlainText(); }
    // Positions are the editor's own, with one character for a break. Moving the anchor first and
    // then the position with KeepAnchor leaves the caret at the end of the selection; a length of
    // 0 clears the selection.
    void select(int start, int length) {
        QTextCursor c = editor()->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        editor()->setTextCursor(c);
    }
    // QTextCursor gives a paragraph separator (U+2029) for a line break, not "\n", so this
    // compares directly with a literal only when the selection stays within one line.
    QString selected() const { return editor()->textCursor().selectedText(); }
    int selectionStart() const { return editor()->textCursor().selectionStart(); }
    // Sets the text, the direction and the letter case on every call, so nothing carries over from
    // an earlier search in the same dialog. The click goes to the button itself, and the dialog
    // need not have been opened before.
    void find(FindReplaceDialog* d, const QString& what, bool down = true, bool matchCase = false) {
        d->edFind->setText(what);
        (down ? d->rbDown : d->rbUp)->setChecked(true);
        d->cbMatchCase->setChecked(matchCase);
        QTest::mouseClick(d->btFindNext, Qt::LeftButton);
    }
    // Kind 1 is the parsed state that wasReset() later expects to find gone. This has to stay
    // outside the slots section, since Qt Test would run a void slot without parameters as a test
    // of its own.
    void loadParsed() {
        f->loadAlignment(w, Text);
        QCOMPARE(w->alignment.alignmentKind(), 1);
    }
    // All three signs must agree: a parse is pending, the alignment has no kind, and the panel of
    // the current codon shows its blanks. A reset that missed one of them counts as no reset.
    bool wasReset() const {
        return w->alignment.parsePending && w->alignment.alignmentKind() == 0 &&
               w->pnCodonActual->text() == QStringLiteral("_ _ _");
    }

private Q_SLOTS:
    // A new fixture for each test and each data row keeps the clicks, the questions and the undo
    // steps of one from reaching the next.
    void init() {
        f = std::make_unique<AppFixture>();
        w = f->window();
        QVERIFY(w);
    }
    void cleanup() {
        f.reset();
        w = nullptr;
    }

    void theButtons() {
        const std::pair<QToolButton*, const char*> buttons[] = {
            {w->sbCut, "Cut"},       {w->sbCopy, "Copy"},         {w->sbPaste, "Paste"},
            {w->sbClear, "Clear"},   {w->sbSelAll, "Select All"}, {w->sbUndo, "Undo"},
            {w->sbSearch, "Search"}, {w->sbReplace, "Replace"},   {w->sbPrint, "Print text"}};
        // The hint serves twice, as the expected tool tip and as the failure message, so a missing
        // icon is reported with the name of its button.
        for (const auto& [b, hint] : buttons) {
            QCOMPARE(b->toolTip(), QLatin1String(hint));
            QVERIFY2(!b->icon().isNull(), hint);
        }
    }

    // ------------------------------------------------------------ edits

    void everyChangeResetsAParsedAlignment_data() {
        // The rows pair a command with whether it must reset the alignment. The two that leave the
        // text unchanged are there so that a reset on every click would fail as well.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("resets");
        QTest::newRow("cut") << "cut" << true;
        QTest::newRow("paste") << "paste" << true;
        QTest::newRow("clear") << "clear" << true;
        QTest::newRow("undo") << "undo" << true;
        QTest::newRow("replace all") << "replace all" << true;
        QTest::newRow("copy changes nothing") << "copy" << false;
        QTest::newRow("select all changes nothing") << "select all" << false;
    }
    void everyChangeResetsAParsedAlignment() {
        QFETCH(QString, command);
        QFETCH(bool, resets);
        loadParsed();
        // Known clipboard text tells Clear from Cut: both remove the selection, but after Clear
        // the clipboard must still hold "UUU", and after Cut it holds the removed text.
        QApplication::clipboard()->setText(QStringLiteral("UUU"));
        select(14, 3);
        if (command == QLatin1String("cut"))
            QTest::mouseClick(w->sbCut, Qt::LeftButton);
        else if (command == QLatin1String("paste"))
            QTest::mouseClick(w->sbPaste, Qt::LeftButton);
        else if (command == QLatin1String("clear"))
            QTest::mouseClick(w->sbClear, Qt::LeftButton);
        else if (command == QLatin1String("undo"))
            QTest::mouseClick(w->sbUndo, Qt::LeftButton);
        else if (command == QLatin1String("copy"))
            QTest::mouseClick(w->sbCopy, Qt::LeftButton);
        else if (command == QLatin1String("select all"))
            QTest::mouseClick(w->sbSelAll, Qt::LeftButton);
        else {
            // The last branch takes any name not matched above, so a new row needs a branch of its
            // own or it runs Replace All.
            w->ReplaceDialog1->edFind->setText(QStringLiteral("GCU"));
            QTest::mouseClick(w->ReplaceDialog1->btReplaceAll, Qt::LeftButton);
        }
        // For undo and replace all this is the whole check; the branches below look at the text,
        // the clipboard or the selection for the other commands.
        QCOMPARE(wasReset(), resets);
        if (command == QLatin1String("cut")) {
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("UGG"));
            QVERIFY(text().startsWith(QStringLiteral("Begin CODE\nA ACUAUG")));
        } else if (command == QLatin1String("paste")) {
            QVERIFY(text().startsWith(QStringLiteral("Begin CODE\nA AUUUCUAUG")));
        } else if (command == QLatin1String("clear")) {
            QVERIFY(text().startsWith(QStringLiteral("Begin CODE\nA ACUAUG")));
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("UUU"));
        } else if (command == QLatin1String("copy")) {
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("UGG"));
        } else if (command == QLatin1String("select all")) {
            QCOMPARE(editor()->textCursor().selectionEnd(), int(text().size()));
        }
    }

    // ------------------------------------------------------------ dialogs

    void theDialogsOpenBesideTheText_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("find") << false;
        QTest::newRow("replace") << true;
    }
    void theDialogsOpenBesideTheText() {
        QFETCH(bool, replace);
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        // The expected place is computed from the editor's geometry, so the text tab is brought
        // forward and the window left to settle before the click.
        f->idle();
        QTest::mouseClick(replace ? w->sbReplace : w->sbSearch, Qt::LeftButton);
        FindReplaceDialog* d = replace ? w->ReplaceDialog1 : w->FindDialog1;
        QVERIFY(d->isVisible());
        // Not modal, so the text can still be edited while the dialog is open. The check on
        // activeModalWidget() covers any other window that might block it.
        QVERIFY(!d->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        const QRect r = editor()->geometry();
        // The geometry is relative to the editor's parent, so the parent does the mapping to the
        // screen. The horizontal place is half of the left edge plus the width: with left 10 and
        // width 600 it is 305 in the parent's coordinates. The vertical place is the editor's top
        // edge.
        QCOMPARE(d->pos(), editor()->parentWidget()->mapToGlobal(
                               QPoint((r.left() + r.width()) / 2, r.top())));
        QVERIFY(d->rbDown->isChecked());
        // One class serves both dialogs; the button pointer is null in the one that only finds.
        QCOMPARE(d->btReplace != nullptr, replace);
    }

    // Both dialogs open, whichever first: they do not stand on each other.
    void theTwoDialogsDoNotStandOnEachOther_data() {
        QTest::addColumn<bool>("findFirst");
        QTest::newRow("find, then replace") << true;
        QTest::newRow("replace, then find") << false;
    }
    void theTwoDialogsDoNotStandOnEachOther() {
        QFETCH(bool, findFirst);
        w->pcCubo->setCurrentWidget(w->tsAlineacion);
        f->idle();
        QTest::mouseClick(findFirst ? w->sbSearch : w->sbReplace, Qt::LeftButton);
        QTest::mouseClick(findFirst ? w->sbReplace : w->sbSearch, Qt::LeftButton);
        QVERIFY(w->FindDialog1->isVisible() && w->ReplaceDialog1->isVisible());
        // frameGeometry() includes the title bar and borders, so the windows must be clear of each
        // other as seen on the screen, not just in their contents.
        QVERIFY(!w->FindDialog1->frameGeometry().intersects(w->ReplaceDialog1->frameGeometry()));
        // The first one stays where the text puts it.
        FindReplaceDialog* first = findFirst ? w->FindDialog1 : w->ReplaceDialog1;
        const QRect r = editor()->geometry();
        // The dialog opened second is the one that gives way, in either order, so opening it must
        // not move the first.
        QCOMPARE(first->pos(), editor()->parentWidget()->mapToGlobal(QPoint((r.left() + r.width()) / 2, r.top())));
    }

    // The find field takes a pasted text whole, however long, as far as a
    // line of the text can be; a longer one is cut, and the dialog says so.
    void aPastedFindTextIsTakenWholeOrSaidToBeCut() {
        AppFixture::setText(w, Text);
        QTest::mouseClick(w->sbSearch, Qt::LeftButton);
        QLineEdit* field = w->FindDialog1->edFind;
        const QString longer(40000, QLatin1Char('A')); // above a line field's usual 32,767
        QGuiApplication::clipboard()->setText(longer);
        // Pasting by key goes the way a person's paste does. 40000 characters exceed QLineEdit's
        // default maximum length, which would cut the text without a word.
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->text(), longer);
        QVERIFY(w->FindDialog1->lbStatus->text().isEmpty());
        EditorText::setLineLimit(50);
        // Search is clicked again after the limit is lowered, before the paste of 80 characters
        // that must come out as 50.
        QTest::mouseClick(w->sbSearch, Qt::LeftButton);
        field->clear();
        QGuiApplication::clipboard()->setText(QString(80, QLatin1Char('G')));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // Set back before the comparisons: a failed QCOMPARE leaves the function at once, and the
        // limit would otherwise still hold in the tests that follow.
        EditorText::setLineLimit(0);
        QCOMPARE(field->text(), QString(50, QLatin1Char('G')));
        QCOMPARE(w->FindDialog1->lbStatus->text(),
                 QStringLiteral("The find text was cut to 50 characters: no line of the text is longer."));
        // Any further edit of the field takes the note away, since it described the paste and not
        // the text now in the field.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(w->FindDialog1->lbStatus->text().isEmpty());
    }

    // ------------------------------------------------------------ Find Next

    void findDownWithNothingSelectedStartsAtTheBeginning() {
        AppFixture::setText(w, Text);
        QTextCursor c = editor()->textCursor();
        // Position 30 lies behind the start of the last match at 28, so a search from the caret
        // would find nothing. Finding 13 shows that without a selection the whole text is
        // searched.
        c.setPosition(30); // the caret on line 2
        editor()->setTextCursor(c);
        find(w->FindDialog1, QStringLiteral("aug"));
        QCOMPARE(selectionStart(), 13);
        QCOMPARE(selected(), QStringLiteral("AUG"));
        QCOMPARE(w->lastFoundPosition, 14); // one line break before it
        find(w->FindDialog1, QStringLiteral("aug"));
        // Each search goes on from the selection the previous one left: 13, then 19, then 28.
        QCOMPARE(selectionStart(), 19);
        find(w->FindDialog1, QStringLiteral("aug"));
        QCOMPARE(selectionStart(), 28);
        // Two line breaks lie before this match, so 28 in the editor is 30 in the search's count.
        QCOMPARE(w->lastFoundPosition, 30);
        QVERIFY(w->FindDialog1->lbStatus->text().isEmpty());
        // Nothing after the last: the dialog says so, no message waits for
        // an answer, and the selection stays.
        find(w->FindDialog1, QStringLiteral("aug"));
        // -1 stands for no match. It cannot be 0, because a match may begin at the very start of
        // the text.
        QCOMPARE(w->lastFoundPosition, -1);
        QCOMPARE(selectionStart(), 28);
        QVERIFY(f->seam.questions.isEmpty());
        QCOMPARE(w->FindDialog1->lbStatus->text(), QStringLiteral("No more matches below"));
        // Match case.
        select(0, 0);
        // With the selection cleared the search covers the whole text again, so only the letter
        // case can keep "aug" from matching "AUG".
        find(w->FindDialog1, QStringLiteral("aug"), true, true);
        QCOMPARE(w->lastFoundPosition, -1);
    }

    // The matches begin at 10, 6 and 0 in the editor. The one at 0 must count as found, so the
    // code that uses the position has to compare it with -1 and not test it for being above zero.
    void findUpFindsThePreviousMatchAndOneAtPositionZero() {
        AppFixture::setText(w, QStringLiteral("AUG x AUG\nAUG"));
        select(0, 0);
        find(w->ReplaceDialog1, QStringLiteral("AUG"), false);
        QCOMPARE(selectionStart(), 10); // with nothing selected, from the end
        find(w->ReplaceDialog1, QStringLiteral("AUG"), false);
        QCOMPARE(selectionStart(), 6);
        find(w->ReplaceDialog1, QStringLiteral("AUG"), false);
        QCOMPARE(selectionStart(), 0);
        QCOMPARE(w->lastFoundPosition, 0);
        QVERIFY(w->ReplaceDialog1->lbStatus->text().isEmpty());
        find(w->ReplaceDialog1, QStringLiteral("AUG"), false);
        QCOMPARE(w->lastFoundPosition, -1);
        QCOMPARE(w->ReplaceDialog1->lbStatus->text(), QStringLiteral("No more matches above"));
        QVERIFY(f->seam.questions.isEmpty());
        // A new search clears it.
        w->ReplaceDialog1->rbDown->setChecked(true);
        // Changing the direction is enough to clear the status; no search has been run yet at this
        // point.
        QVERIFY(w->ReplaceDialog1->lbStatus->text().isEmpty());
    }

    // Parsing leaves the model tab in front, and a search may switch to the text only when it has
    // something to show there. The match at 16 is the "GCU" right after the first "AUG".
    void aMatchFoundOnTheModelTabBringsTheTextForward() {
        loadParsed();
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        find(w->FindDialog1, QStringLiteral("xyz"));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo); // nothing found: nothing happens
        find(w->FindDialog1, QStringLiteral("GCU"));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsAlineacion);
        QCOMPARE(selected(), QStringLiteral("GCU"));
        QCOMPARE(selectionStart(), 16);
        QVERIFY(!wasReset()); // finding changes nothing
    }

    // ------------------------------------------------------------ Replace

    void replaceRightAfterAMatchAtPositionZero() {
        loadParsed();
        w->ReplaceDialog1->edReplace->setText(QStringLiteral("Start CODE"));
        // Matches at position 0, the edge case for Replace, which relies on the position that Find
        // Next left behind.
        find(w->ReplaceDialog1, QStringLiteral("Begin CODE"));
        QCOMPARE(w->lastFoundPosition, 0);
        QTest::mouseClick(w->ReplaceDialog1->btReplace, Qt::LeftButton);
        QVERIFY(text().startsWith(QStringLiteral("Start CODE\nA AUG")));
        QVERIFY(wasReset());
        QVERIFY(f->seam.questions.isEmpty());
        // Replace does not search on: a second one needs a Find Next.
        QTest::mouseClick(w->ReplaceDialog1->btReplace, Qt::LeftButton);
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].message, QStringLiteral("Can't find the text."));
        QVERIFY(text().startsWith(QStringLiteral("Start CODE\nA AUG")));
    }

    void replaceWithoutAMatch_data() {
        QTest::addColumn<int>("how");
        // The number chooses the preparation in the test: 0 does nothing more, 1 lets a match be
        // followed by a failed search, 2 edits the text after a match.
        QTest::newRow("no Find Next before") << 0;
        QTest::newRow("the last Find Next found nothing") << 1;
        QTest::newRow("the text changed under the match") << 2;
    }
    void replaceWithoutAMatch() {
        QFETCH(int, how);
        AppFixture::setText(w, Text);
        w->ReplaceDialog1->edReplace->setText(QStringLiteral("X"));
        w->ReplaceDialog1->edFind->setText(QStringLiteral("AUG"));
        if (how == 1) {
            find(w->ReplaceDialog1, QStringLiteral("AUG"));
            find(w->ReplaceDialog1, QStringLiteral("CCC"));
        } else if (how == 2) {
            find(w->ReplaceDialog1, QStringLiteral("AUG"));
            select(0, 14);
            editor()->insertPlainText(QStringLiteral("Begin CODE\nAUGG"));
            w->ReplaceDialog1->edFind->setText(QStringLiteral("AUG"));
        }
        const QString before = text();
        QTest::mouseClick(w->ReplaceDialog1->btReplace, Qt::LeftButton);
        QCOMPARE(text(), before);
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].title, QStringLiteral("Atention"));
        QCOMPARE(f->seam.questions[0].message, QStringLiteral("Can't find the text."));
        // Only the yes flag is set, so the message offers a single answer and leaves nothing to
        // decide.
        QVERIFY(f->seam.questions[0].yes && !f->seam.questions[0].no &&
                !f->seam.questions[0].cancel);
    }

    void replaceAllIsBoundedAndOneStep() {
        AppFixture::setText(w, Text);
        const QString before = text();
        w->ReplaceDialog1->edFind->setText(QStringLiteral("AUG"));
        // The replacement contains the find text. Replace All must go on behind what it has
        // inserted; searching the inserted "xAUGx" again would never end.
        w->ReplaceDialog1->edReplace->setText(QStringLiteral("xAUGx"));
        w->ReplaceDialog1->cbMatchCase->setChecked(false); // not used by Replace All
        QTest::mouseClick(w->ReplaceDialog1->btReplaceAll, Qt::LeftButton);
        QCOMPARE(text(), QStringLiteral("Begin CODE\nA xAUGxGCUxAUGx\nB GCUxAUGxAAA\nEnd\n"));
        QCOMPARE(f->seam.questions.size(), 1);
        QCOMPARE(f->seam.questions[0].title, QStringLiteral("Atention"));
        QCOMPARE(f->seam.questions[0].message, QStringLiteral("End of data."));
        // The caret stands after the last replacement.
        QCOMPARE(editor()->textCursor().position(), 37);
        // A single undo has to take back all three replacements together.
        QTest::mouseClick(w->sbUndo, Qt::LeftButton);
        QCOMPARE(text(), before);
        // Letter case counts; nothing to replace still ends with the message.
        w->ReplaceDialog1->edFind->setText(QStringLiteral("aug"));
        QTest::mouseClick(w->ReplaceDialog1->btReplaceAll, Qt::LeftButton);
        QCOMPARE(text(), before);
        QCOMPARE(f->seam.questions.size(), 2);
        QCOMPARE(f->seam.questions[1].message, QStringLiteral("End of data."));
        // An empty find text replaces nothing.
        w->ReplaceDialog1->edFind->clear();
        // The handler is called directly, so the empty find text reaches it whatever state the
        // button is in. The message still comes, which makes it the third.
        w->ReplaceDialog1Replace(true);
        QCOMPARE(text(), before);
        QCOMPARE(f->seam.questions.size(), 3);
    }

    // An opened file stays bytes until the editor is needed: each command
    // first puts the text into the editor and then works on it.
    void theCommandsWorkOnATextStillHeldAsBytes() {
        const QByteArray bytes = Text.toUtf8();
        w->loadTextBytes(bytes);
        QCOMPARE(w->pcCubo->currentWidget(), w->tsCubo);
        find(w->FindDialog1, QStringLiteral("GCU"));
        QCOMPARE(w->pcCubo->currentWidget(), w->tsAlineacion);
        QCOMPARE(selectionStart(), 16);
        QCOMPARE(selected(), QStringLiteral("GCU"));
        // text() reads the editor itself, so this shows that the search filled it with the whole
        // text and not just the part around the match.
        QCOMPARE(text(), Text);

        // Loaded again before each command, because the command before has already moved the text
        // into the editor.
        w->loadTextBytes(bytes);
        w->ReplaceDialog1->edFind->setText(QStringLiteral("AUG"));
        w->ReplaceDialog1->edReplace->setText(QStringLiteral("x"));
        QTest::mouseClick(w->ReplaceDialog1->btReplaceAll, Qt::LeftButton);
        QCOMPARE(text(), QStringLiteral("Begin CODE\nA xGCUx\nB GCUxAAA\nEnd\n"));
        QVERIFY(w->isTextModified());
        QTest::mouseClick(w->sbUndo, Qt::LeftButton);
        // One undo takes back the replacement only. Filling the editor from the bytes must not be
        // undone with it, or the text would vanish.
        QCOMPARE(text(), Text);

        w->loadTextBytes(bytes);
        QTest::mouseClick(w->sbSelAll, Qt::LeftButton);
        QTest::mouseClick(w->sbCopy, Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), Text);
    }

    // A text larger than the editor can hold stays bytes: the commands leave
    // it and the parsed alignment alone, ask nothing and print nothing (the
    // text tab says why the text is not shown).
    void theCommandsLeaveATextTooLargeForTheEditor_data() {
        // The row names are also the keys of the map in the test, so a new command has to be added
        // in both places.
        QTest::addColumn<QString>("command");
        for (const char* c : {"cut", "paste", "clear", "select all", "undo", "search", "replace",
                              "find next", "replace once", "replace all", "print"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void theCommandsLeaveATextTooLargeForTheEditor() {
        QFETCH(QString, command);
        const QByteArray bytes = Text.toUtf8();
        // One below the size of the text: its 39 characters are 39 bytes, as all are ASCII, so the
        // limit of 38 is exceeded by the smallest amount.
        EditorText::setCharacterLimit(bytes.size() - 1);
        w->loadTextBytes(bytes);
        // The alignment is parsed even though the editor cannot take the text, so the commands
        // have something to leave alone.
        QCOMPARE(w->alignment.alignmentKind(), 1);
        w->FindDialog1->edFind->setText(QStringLiteral("AUG"));
        w->ReplaceDialog1->edFind->setText(QStringLiteral("AUG"));
        w->ReplaceDialog1->edReplace->setText(QStringLiteral("x"));
        // The handlers are called directly, so the check does not depend on whether a button can
        // be clicked in this state.
        const std::map<QString, std::function<void()>> commands = {
            {"cut", [&] { w->sbCutClick(); }},
            {"paste", [&] { w->sbPasteClick(); }},
            {"clear", [&] { w->sbClearClick(); }},
            {"select all", [&] { w->sbSelAllClick(); }},
            {"undo", [&] { w->sbUndoClick(); }},
            {"search", [&] { w->sbSearchClick(); }},
            {"replace", [&] { w->sbReplaceClick(); }},
            {"find next", [&] { w->FindDialog1Find(); }},
            {"replace once", [&] { w->ReplaceDialog1Replace(false); }},
            {"replace all", [&] { w->ReplaceDialog1Replace(true); }},
            {"print", [&] { w->sbPrintClick(); }}};
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        // at() throws for a name without an entry, where operator[] would add an empty function to
        // a map that is not const.
        commands.at(command)();
        // Set back at once, before any check can leave the function, and before the text is read
        // again below.
        EditorText::setCharacterLimit(0);
        QCOMPARE(w->alignment.alignmentKind(), 1);
        QVERIFY(!w->isTextModified());
        QVERIFY(f->seam.questions.isEmpty());
        QCOMPARE(f->seam.printRequests, 0);
        QVERIFY(!w->FindDialog1->isVisible() && !w->ReplaceDialog1->isVisible());
        QCOMPARE(AppFixture::text(w), Text);
    }

    // ------------------------------------------------------------ positions

    // The document's lines against the same text held as a string, read in
    // turn, backwards and at random, copied line by line or from the whole.
    void documentPositionsAreThoseOfTheSavedText_data() {
        QTest::addColumn<bool>("wholeText");
        QTest::newRow("line by line") << false;
        QTest::newRow("whole text") << true;
    }
    void documentPositionsAreThoseOfTheSavedText() {
        QFETCH(bool, wholeText);
        // A fixed seed gives the same texts in every run, so a failure can be repeated.
        QRandomGenerator random(5);
        for (int round = 0; round < 100; ++round) {
            QStringList lines;
            const int count = 1 + random.bounded(6);
            for (int i = 0; i < count; ++i) {
                QString line;
                // Lines of 0 to 4 letters make empty lines frequent, including empty first and
                // last ones, where an error of one in the starts shows most easily.
                for (int k = random.bounded(5); k > 0; --k) line += QChar(u'a' + random.bounded(3));
                lines << line;
            }
            QTextDocument doc;
            doc.setPlainText(lines.join(u'\n'));
            const QString saved = lines.join(QStringLiteral("\r\n"));
            DocumentSearchLines d(doc, wholeText ? DocumentSearchLines::Reading::WholeText
                                                 : DocumentSearchLines::Reading::LineByLine);
            StringSearchLines s(saved);
            QCOMPARE(d.lineCount(), s.lineCount());
            QCOMPARE(d.length(), s.length());
            // A failed comparison leaves only this lambda; the loops go on, but the test is
            // already marked as failed.
            auto sameLine = [&](qsizetype i) {
                QCOMPARE(d.line(i), s.line(i));
                QCOMPARE(d.lineStart(i), s.lineStart(i));
            };
            for (qsizetype i = 0; i < s.lineCount(); ++i) sameLine(i);
            // Backwards and random reading matter because a reader that goes line by line may keep
            // its last place, and that place must stay right when the next line asked for is not
            // the following one.
            for (qsizetype i = s.lineCount() - 1; i >= 0; --i) sameLine(i);
            for (int k = 0; k < 10; ++k) sameLine(random.bounded(int(s.lineCount())));
            // Runs up to and including the length, so it also covers the end of the text and the
            // place between the two characters of a break.
            for (qsizetype p = 0; p <= s.length(); ++p) QCOMPARE(d.lineAt(p), s.lineAt(p));
            // characterCount() counts the final paragraph separator too, so for "ab\nc" it is 5
            // and p runs from 0 to 4, the caret's last place included. Each position must survive
            // the way there and back.
            for (int p = 0; p < doc.characterCount(); ++p) {
                const qsizetype at = d.positionOf(p);
                QCOMPARE(d.documentPosition(at), p);
            }
        }
    }

    // ------------------------------------------------------------ printing

    void printTheText() {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("text.pdf"));
        AppFixture::setText(w, Text);
        // One queued answer serves one print. The second click further down finds none left and
        // counts as cancelled, though the request itself is still counted.
        f->seam.printAnswers.push_back(pdf);
        QTest::mouseClick(w->sbPrint, Qt::LeftButton);
        QCOMPARE(f->seam.printRequests, 1);
        QVERIFY(QFile::exists(pdf));
        // The multiline option lets ^ and $ match at each line of pdfinfo's output, so the title
        // has to be exactly this and not merely begin with it.
        static const QRegularExpression title(QStringLiteral("^Title:\\s+Tessaron file$"),
                                              QRegularExpression::MultilineOption);
        QVERIFY(output(QStringLiteral("pdfinfo"), {pdf}).contains(title));
        const QString printed = output(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        for (const char* line : {"Begin CODE", "A AUGGCUAUG", "B GCUAUGAAA", "End"})
            QVERIFY2(printed.contains(QLatin1String(line)), qPrintable(printed));
        QVERIFY(f->seam.messages.isEmpty());
        // Cancelled: nothing.
        QTest::mouseClick(w->sbPrint, Qt::LeftButton);
        QCOMPARE(f->seam.printRequests, 2);
        QVERIFY(f->seam.messages.isEmpty());
    }

    // A print into a file that cannot be written whole is reported, where
    // the printer's own PDF output left a cut file and said nothing: an older
    // file stays as it was, and a full device stays a device. The file-size
    // limit and /dev/full hold for root too.
    void aPrintThatCannotBeWrittenWholeIsReported_data() {
        QTest::addColumn<bool>("device");
        QTest::newRow("the file-size limit") << false;
        QTest::newRow("a full device") << true;
    }
    void aPrintThatCannotBeWrittenWholeIsReported() {
        QFETCH(bool, device);
        QTemporaryDir dir;
        const QString pdf = device ? QStringLiteral("/dev/full") : dir.filePath(QStringLiteral("text.pdf"));
        // The old content is written in a block of its own: the QFile closes at its end, so "old"
        // is on the disk before the print begins.
        if (!device) {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        AppFixture::setText(w, Text);
        f->seam.printAnswers.push_back(pdf);
        {
            // Optional because the device needs no limit: /dev/full refuses each write by itself.
            // The block ends the limit right after the click, before the checks run.
            std::optional<FileSizeLimit> limit;
            if (!device) {
                limit.emplace(1024);
                QVERIFY(limit->ok());
            }
            QTest::mouseClick(w->sbPrint, Qt::LeftButton);
        }
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages[0].icon, QMessageBox::Critical);
        const QString text = f->seam.messages[0].text;
        QVERIFY2(text.startsWith(QStringLiteral("Printing failed: cannot create file ") + pdf + QStringLiteral(": ")),
                 qPrintable(text));
        if (device) {
            QVERIFY(text.contains(qt_error_string(ENOSPC))); // the reason as Qt's files give it
            // The device must still be there and not have become a regular file, as would happen
            // if a finished file were moved over its name.
            QVERIFY(QFileInfo(pdf).exists() && !QFileInfo(pdf).isFile());
        } else {
            QFile old(pdf);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
            // The older file must be the only one in the folder, so no partly written file may
            // stay beside it.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("text.pdf")});
        }
    }

    void aPrintThatCannotStartIsReported() {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("file"));
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        AppFixture::setText(w, Text);
        // A path below a regular file cannot be opened by any user, so this fails before anything
        // is written. Only the beginning of the message is compared, as the rest gives the reason.
        f->seam.printAnswers.push_back(file + QStringLiteral("/text.pdf")); // its folder is a file
        QTest::mouseClick(w->sbPrint, Qt::LeftButton);
        QCOMPARE(f->seam.messages.size(), 1);
        QCOMPARE(f->seam.messages[0].icon, QMessageBox::Critical);
        QVERIFY(f->seam.messages[0].text.startsWith(QStringLiteral("Printing failed")));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestTextCommands)
#include "tst_text_commands.moc"
