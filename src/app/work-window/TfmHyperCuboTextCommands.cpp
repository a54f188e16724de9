// The work window's text commands: the editing buttons of the "Alignment
// Data" tab, Find Next and Replace through the find and replace dialogs,
// and printing the text. Each works on the editor's document and first has
// the window put its text there.

#include "app/dialogs/FindReplaceDialog.h"
#include "app/dialogs/TfmPregunta.h"
#include "app/program/ErrorReport.h"
#include "app/program/PrinterOutput.h"
#include "app/program/UserSeam.h"
#include "app/program/WaitCursor.h"
#include "app/widgets/Icons.h"
#include "app/widgets/WindowPlacement.h"
#include "app/work-window/ByteTextView.h"
#include "app/work-window/EditorText.h"
#include "app/work-window/DocumentSearchLines.h"
#include "app/work-window/TfmHyperCubo.h"
#include "model/TessaronError.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

// Connects the editing, search and print buttons to their handlers and runs those handlers on the
// document of reAlineacionUsuario. A handler that needs the editor's text calls ensureEditorText()
// first and stops when it returns false; copy, select all and undo ask showTextView() before that,
// because the byte view may be the one showing the text. Find Next keeps the position of its match
// in lastFoundPosition, and a single Replace acts on that position only after checking that the
// text there still matches. The two dialogs are made once here, and placeTextDialog() positions
// them at each opening.
void TfmHyperCubo::buildTextCommands() {
    // One row per button, so that icon, size, style and connection are set in the same way for all
    // of them. A new button needs a row here and a handler without arguments.
    const std::pair<QToolButton*, void (TfmHyperCubo::*)()> commands[] = {
        {sbCut, &TfmHyperCubo::sbCutClick},       {sbCopy, &TfmHyperCubo::sbCopyClick},
        {sbPaste, &TfmHyperCubo::sbPasteClick},   {sbClear, &TfmHyperCubo::sbClearClick},
        {sbSelAll, &TfmHyperCubo::sbSelAllClick}, {sbUndo, &TfmHyperCubo::sbUndoClick},
        {sbSearch, &TfmHyperCubo::sbSearchClick}, {sbReplace, &TfmHyperCubo::sbReplaceClick},
        {sbPrint, &TfmHyperCubo::sbPrintClick}};
    for (const auto& [button, handler] : commands) {
        button->setIcon(Icons::forButton(button->objectName()));
        button->setIconSize(QSize(20, 20));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The member pointer is copied into the lambda, because handler refers to an element of
        // the local array, which is gone when this method returns while the connection lives on.
        connect(button, &QToolButton::clicked, this,
                ErrorReport::guarded([this, h = handler] { (this->*h)(); }));
    }
    FindDialog1 = new FindReplaceDialog(FindReplaceDialog::Find, this);
    ReplaceDialog1 = new FindReplaceDialog(FindReplaceDialog::Replace, this);
    connect(FindDialog1, &FindReplaceDialog::findNext, this,
            ErrorReport::guarded([this] { FindDialog1Find(); }));
    connect(ReplaceDialog1, &FindReplaceDialog::findNext, this,
            ErrorReport::guarded([this] { ReplaceDialog1Find(); }));
    // Replace and Replace All share one handler: false stands for the single match found last,
    // true for the whole document.
    connect(ReplaceDialog1, &FindReplaceDialog::replace, this,
            ErrorReport::guarded([this] { ReplaceDialog1Replace(false); }));
    connect(ReplaceDialog1, &FindReplaceDialog::replaceAll, this,
            ErrorReport::guarded([this] { ReplaceDialog1Replace(true); }));
}

// ------------------------------------------------------------ editing

void TfmHyperCubo::sbCutClick() {
    if (ensureEditorText()) reAlineacionUsuario->cut();
}

void TfmHyperCubo::sbCopyClick() {
    // Copying changes nothing: the view does it while it shows the text.
    if (showTextView())
        textView->copy();
    else if (ensureEditorText())
        reAlineacionUsuario->copy();
}

void TfmHyperCubo::sbPasteClick() {
    if (ensureEditorText()) reAlineacionUsuario->paste();
}

// Deletes the selection without touching the clipboard, unlike Cut. textCursor() returns a copy,
// so the cursor has to be set back for the editor to take over its new place. With nothing
// selected the text stays as it is.
void TfmHyperCubo::sbClearClick() {
    if (!ensureEditorText()) return;
    QTextCursor c = reAlineacionUsuario->textCursor();
    c.removeSelectedText();
    reAlineacionUsuario->setTextCursor(c);
}

void TfmHyperCubo::sbSelAllClick() {
    if (showTextView())
        textView->selectAll();
    else if (ensureEditorText())
        reAlineacionUsuario->selectAll();
}

void TfmHyperCubo::sbUndoClick() {
    // Filled from the bytes, the editor would have nothing to undo yet.
    if (showTextView())
        return;
    if (ensureEditorText()) reAlineacionUsuario->undo();
}

// ------------------------------------------------------------ find and replace

void TfmHyperCubo::placeTextDialog(FindReplaceDialog& dialog) {
    // A find text can be as long as the longest line the editor holds.
    dialog.setLongestText(EditorText::lineLimit());
    // The top-left corner at the middle of the text, level with its top.
    const QRect r = reAlineacionUsuario->geometry();
    const QPoint at((r.left() + r.width()) / 2, r.top());
    // geometry() is in the parent's coordinates, so the parent has to map the point to the screen;
    // mapping it through the editor would add the editor's own offset a second time.
    QWidget* parent = reAlineacionUsuario->parentWidget();
    QPoint place = parent ? parent->mapToGlobal(at) : at;
    // Not over the other dialog when both are open (the places are those of the frames).
    FindReplaceDialog* other = &dialog == FindDialog1 ? ReplaceDialog1 : FindDialog1;
    if (other && other->isVisible()) {
        // Until a size has been set on the dialog, size() may be no more than Qt's default, so the
        // size hint is used instead.
        const QSize size = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
        // The other dialog is measured with its frame, so this one is grown by frame margins too.
        // They come from the top-level window, since a dialog that was never shown has no frame to
        // measure yet.
        const QRect wanted(place, size.grownBy(WindowPlacement::frameMargins(*window())));
        const QScreen* s = screen();
        // With no screen to ask, the smallest rectangle around both dialogs serves as the
        // available area.
        const QRect available = s ? s->availableGeometry() : wanted.united(other->frameGeometry());
        place = WindowPlacement::clearOf(wanted, other->frameGeometry(), available).topLeft();
    }
    dialog.move(place);
    dialog.show();
    // show() changes nothing for a dialog that is already open, perhaps behind another window, so
    // it is also raised and activated.
    dialog.raise();
    dialog.activateWindow();
}

void TfmHyperCubo::sbSearchClick() {
    if (ensureEditorText()) placeTextDialog(*FindDialog1);
}

void TfmHyperCubo::sbReplaceClick() {
    if (ensureEditorText()) placeTextDialog(*ReplaceDialog1);
}

void TfmHyperCubo::FindDialog1Find() {
    findNextFrom(*FindDialog1);
}

void TfmHyperCubo::ReplaceDialog1Find() {
    findNextFrom(*ReplaceDialog1);
}

// Searches on from the editor's selection and selects the match. A miss leaves the selection as it
// was and resets lastFoundPosition, so that a following Replace has nothing to act on.
void TfmHyperCubo::findNextFrom(FindReplaceDialog& dialog) {
    if (!ensureEditorText()) return;
    const WaitCursor wait;
    const QString what = dialog.findText();
    QTextDocument* doc = reAlineacionUsuario->document();
    DocumentSearchLines lines(*doc, DocumentSearchLines::readingForSearch(*doc));
    const QTextCursor selection = reAlineacionUsuario->textCursor();
    // Both ends of the selection are converted before subtracting, so the length is counted in the
    // positions of the search lines, as the start is.
    const qsizetype start = lines.positionOf(selection.selectionStart());
    const qsizetype length = lines.positionOf(selection.selectionEnd()) - start;
    const TextMatch m = TextSearch::findNext(lines, what, dialog.options(), start, length);
    // The dialog says when the search reached the end; no message waits for an answer.
    dialog.searchEnded(m.found());
    if (!m.found()) {
        lastFoundPosition = -1;
        return;
    }
    lastFoundPosition = m.position;
    pcCubo->setFocus();
    // The editor's page has to be in front before the editor can take the focus, so the tab is
    // switched first.
    pcCubo->setCurrentWidget(tsAlineacion);
    reAlineacionUsuario->setFocus();
    // The match's line is used as a block number and its column as an offset in that block. A
    // match at column 4 of a block that begins at 120 starts at 124, and a find text of 3
    // characters ends the selection at 127.
    const int at = doc->findBlockByNumber(int(m.line)).position() + int(m.column);
    QTextCursor c(doc);
    c.setPosition(at);
    c.setPosition(at + int(what.size()), QTextCursor::KeepAnchor);
    reAlineacionUsuario->setTextCursor(c);
}

void TfmHyperCubo::ReplaceDialog1Replace(bool all) {
    if (!ensureEditorText()) return;
    const QString what = ReplaceDialog1->findText();
    const QString with = ReplaceDialog1->replaceText();
    if (all) {
        {
            // The inner scope ends the wait cursor before the message opens and waits for an
            // answer.
            const WaitCursor wait;
            replaceEveryOccurrence(what, with);
        }
        askQuestion(QStringLiteral("Atention"), QStringLiteral("End of data."), false, true, false);
        return;
    }
    // The match the last Find Next selected, if it is still there.
    QTextDocument* doc = reAlineacionUsuario->document();
    DocumentSearchLines lines(*doc);
    // lastFoundPosition is -1 when no match is pending. The comparison with the length comes
    // before any lookup, because the text may have become shorter since the search.
    bool there = lastFoundPosition >= 0 && !what.isEmpty() && lastFoundPosition < lines.length();
    qsizetype line = 0, column = 0;
    if (there) {
        line = lines.lineAt(lastFoundPosition);
        column = lastFoundPosition - lines.lineStart(line);
        const QStringView text = lines.line(line);
        const Qt::CaseSensitivity cs =
            ReplaceDialog1->options().matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // The bound is tested first, because sliced() needs a range that lies inside the line:
        // column 8 with a find text of 3 characters needs a line of at least 11. The comparison
        // then catches a text or a find text that was changed after Find Next.
        there = column + what.size() <= text.size() &&
                text.sliced(column, what.size()).compare(what, cs) == 0;
    }
    if (!there) {
        lastFoundPosition = -1;
        askQuestion(QStringLiteral("Atention"), QStringLiteral("Can't find the text."), false, true,
                    false);
        return;
    }
    const int at = doc->findBlockByNumber(int(line)).position() + int(column);
    QTextCursor c(doc);
    c.setPosition(at);
    c.setPosition(at + int(what.size()), QTextCursor::KeepAnchor);
    // insertText() replaces the selected match and leaves the caret behind the new text, so the
    // next search starts from there.
    c.insertText(with);
    reAlineacionUsuario->setTextCursor(c);
    // Replaced once: a second Replace needs a new Find Next.
    lastFoundPosition = -1;
}

// Works block by block, so an occurrence cannot span two lines. An empty find text changes nothing
// and returns 0.
qsizetype TfmHyperCubo::replaceEveryOccurrence(const QString& what, const QString& with) {
    QTextDocument* doc = reAlineacionUsuario->document();
    qsizetype count = 0;
    if (what.isEmpty())
        return 0;
    QTextCursor c(doc);
    int caret = -1;
    // The edit block joins all the replacements into one undo step.
    c.beginEditBlock();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        if (!text.contains(what, Qt::CaseSensitive))
            continue;
        qsizetype end = 0;
        const QString changed = TextSearch::replaceAll(text, what, with, &count, &end);
        // Only the part of the line that changed is written.
        qsizetype head = 0;
        // head and tail count the characters that both versions share at their ends. When "AAGTCC"
        // becomes "AATGTCC", head is 2 and tail is 4, so the selection is empty and only "T" is
        // inserted at offset 2.
        const qsizetype shorter = std::min(text.size(), changed.size());
        while (head < shorter && text[head] == changed[head]) ++head;
        // The tail may use only what head left of the shorter text, so the two never overlap. For
        // "AA" becoming "AAA", head is 2, tail stays 0 and one "A" is added at the end.
        qsizetype tail = 0;
        while (tail < shorter - head &&
               text[text.size() - 1 - tail] == changed[changed.size() - 1 - tail])
            ++tail;
        // Read after the earlier blocks were rewritten, so their changes in length are already in
        // it.
        const int at = b.position();
        c.setPosition(at + int(head));
        c.setPosition(at + int(text.size() - tail), QTextCursor::KeepAnchor);
        c.insertText(changed.sliced(head, changed.size() - head - tail));
        caret = at + int(end);
    }
    c.endEditBlock();
    // Each changed block overwrites caret, so it ends up in the last one. It is still -1 when
    // nothing was replaced, and the editor's cursor then stays where it was.
    if (caret >= 0) {
        c.setPosition(caret);
        reAlineacionUsuario->setTextCursor(c);
    }
    return count;
}

// ------------------------------------------------------------ printing

void TfmHyperCubo::sbPrintClick() {
    if (!ensureEditorText()) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Tessaron file"));
    if (!userSeam().choosePrinter(this, printer)) return;
    // Created after the printer has been chosen, so the choice is not made under a wait cursor.
    const WaitCursor wait;
    PrinterOutput::print(printer, [this](QPagedPaintDevice& page) {
        reAlineacionUsuario->print(&page);
        return true;
    });
}
