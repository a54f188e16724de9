/*
 * Shows and selects a large text straight from its bytes, and gives way to a real QPlainTextEdit
 * as soon as the text is to be changed. setText() stores the lines; painting, hit testing and
 * caret moves then ask laid() for a line's layout, which is made on demand, often for the line's
 * start alone, and cached. A line's first layout also measures its width, which may widen the
 * horizontal scroll range. Anchor and caret are line and column places, and the text between them
 * is the selection. Typing, pasting, dropping and composing go through handOver(), and the same
 * event or action is then applied to the editor it returns.
 */
#include "app/work-window/ByteTextView.h"

#include "alignment/ByteText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Characters from here on may be laid out right to left or shaped with
// their neighbours far along the line: such a line is laid out whole.
constexpr char16_t FirstCharacterLaidOutWhole = 0x0590;

// One such character anywhere in the line is enough for a no, so the whole text is looked through.
// Latin, Greek and Cyrillic lines pass.
bool startCanBeLaidOut(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < FirstCharacterLaidOutWhole; });
}

// Keys that move the caret, with the selection kept or not.
struct Move {
    QKeySequence::StandardKey move, select;
};
// keyPressEvent() switches on the move member alone, so both forms of a key share one case, and
// the select form merely keeps the anchor. isOwnKey() reads the same table, so a row added here is
// claimed from the window's shortcuts too.
constexpr Move Moves[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine},
    {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage},
    {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument},
};

// The two overloads let tableSum() read bytes and UTF-16 text alike. The cast keeps the byte 0xE9
// at 233 where char is signed.
unsigned code(char c) { return uchar(c); }
unsigned code(QChar c) { return c.unicode(); }

// The width of a text of printable ASCII by the table of advances, trailing
// blanks left out (they are not part of a line's width); -1 when it holds
// any other character.
template <typename Text> qreal tableSum(const Text& text, const qreal (&advance)[128]) {
    // "AC GT" followed by two blanks is summed over five characters, the inner blank included. A
    // text that is empty or all blanks gives 0, not -1.
    qsizetype end = text.size();
    while (end > 0 && code(text[end - 1]) == ' ') --end;
    qreal w = 0;
    for (qsizetype i = 0; i < end; ++i) {
        const unsigned c = code(text[i]);
        // A tab is refused as well: its width depends on where it stands, so no table can hold it.
        if (c < 0x20 || c >= 0x7F)
            return -1;
        w += advance[c];
    }
    return w;
}

// Keys the editor takes to change the text.
bool isEdit(const QKeyEvent* e) {
    for (QKeySequence::StandardKey k :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Delete, QKeySequence::Backspace, QKeySequence::DeleteEndOfWord,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfLine,
          QKeySequence::DeleteCompleteLine, QKeySequence::InsertParagraphSeparator,
          QKeySequence::InsertLineSeparator})
        if (e->matches(k))
            return true;
    // The standard keys above depend on the platform, so the plain keys are named here too. Shift
    // is let through, while Control, Alt or Meta leaves the key to others.
    switch (e->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    default:
        break;
    }
    // What remains is typing, told by the text the key produces. Bare modifier keys and function
    // keys produce none.
    const QString t = e->text();
    if (t.isEmpty() || !(t.front().isPrint() || t.front() == u'\t'))
        return false;
    // Control and Alt make shortcuts, but both together may type a character.
    const Qt::KeyboardModifiers m = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    return m == Qt::NoModifier || m == (Qt::ControlModifier | Qt::AltModifier);
}

// The keys keyPressEvent() handles without the editor. event() claims them before the window's
// shortcuts can, so a key handled there but missing here could be lost to a menu.
bool isOwnKey(const QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll) ||
        e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return true;
    for (const Move& m : Moves)
        if (e->matches(m.move) || e->matches(m.select))
            return true;
    return false;
}

} // namespace

ByteTextView::ByteTextView(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setCursor(Qt::IBeamCursor);
    // The units differ: the horizontal bar counts pixels, the vertical one whole lines.
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(1);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_InputMethodEnabled);
    setInputMethodHints(Qt::ImhMultiLine);
    setAcceptDrops(true);
    m_option.setWrapMode(QTextOption::NoWrap);
}

ByteTextView::~ByteTextView() = default;

// Options and margin enter into each layout and measured width, so nothing cached survives. The
// scroll ranges follow at the next adjustScrollBars().
void ByteTextView::setLayoutOptions(const QTextOption& option, qreal documentMargin) {
    m_option = option;
    m_margin = documentMargin;
    dropLayouts(true);
}

// The new lines must be in place before dropLayouts(), which sizes m_measured by their count, and
// the old layouts gone before adjustScrollBars(), which lays out lines again. A goal of -1 means
// that no column is being held for vertical moves.
void ByteTextView::setText(const ByteText& text) {
    m_lines = ByteTextLines(text);
    m_hasText = true;
    m_anchor = m_caret = {};
    m_goalX = -1;
    dropLayouts(true);
    adjustScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

// The new text must begin with the old one, since layouts and widths of the earlier lines are
// kept.
void ByteTextView::textGrew(const ByteText& text) {
    if (!m_hasText)
        return;
    // Lines only come after the last one, which may grow: it alone is laid
    // out and measured again, and the widest line so far stays the widest.
    const qsizetype last = m_lines.count() - 1;
    m_lines = ByteTextLines(text);
    m_laid.erase(last);
    m_measured.resize(size_t(m_lines.count()), false);
    m_measured[size_t(last)] = false;
    const Place end = endOfText();
    m_anchor = std::min(m_anchor, end);
    m_caret = std::min(m_caret, end);
    adjustScrollBars();
    viewport()->update();
}

void ByteTextView::clear() {
    m_lines = ByteTextLines();
    m_hasText = false;
    m_anchor = m_caret = {};
    dropLayouts(true);
    // With no text there is no caret to draw, so its timer need not wake the view.
    m_blink.stop();
    viewport()->update();
}

// With `all`, forgets whatever depends on the font, the options or the text. Without it, trims the
// cache to what is in view, which paintEvent() does after each drawing so that scrolling through a
// long text does not pile up layouts. A Laid reference obtained earlier may dangle afterwards.
void ByteTextView::dropLayouts(bool all) {
    if (all) {
        m_laid.clear();
        m_measured.assign(size_t(m_lines.count()), false);
        m_maximumWidth = 0;
        m_advancesKnown = false;
        m_lineHeight = -1;
        return;
    }
    // Keeps the lines in view and the caret's.
    const qsizetype top = topLine();
    const qsizetype last = top + visibleLines() + 1;
    std::erase_if(m_laid, [&](const auto& e) {
        return (e.first < top || e.first > last) && e.first != m_caret.line;
    });
}

// Needs at least one line, the last index being count() - 1. The column is the line's length in
// UTF-16 units, the place after its last character.
ByteTextView::Place ByteTextView::endOfText() const {
    const qsizetype last = m_lines.count() - 1;
    return {last, m_lines.line(last).size()};
}

// ------------------------------------------------------------ laying out

std::unique_ptr<QTextLayout> ByteTextView::layOut(const QString& text, qsizetype length,
                                                  qreal* height) const {
    // Lays out the first `length` characters as a single line. `height` is written only when a
    // line could be made, so callers set it beforehand.
    auto layout = std::make_unique<QTextLayout>(length < text.size() ? text.left(length) : text,
                                                font(), viewport());
    layout->setTextOption(m_option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLeadingIncluded(true);
        // Practically without end, so that one QTextLine takes the whole text. The other methods
        // rely on this when they read lineAt(0) alone.
        line.setLineWidth(qreal(INT_MAX) - 2 * m_margin);
        line.setPosition(QPointF(m_margin, 0));
        *height = line.height() + (line.leading() < 0 ? std::ceil(line.leading()) : 0);
    }
    layout->endLayout();
    return layout;
}

// The layout of a line, reaching at least to `x` (in pixels from the text's left edge, scrolling
// not taken off) and to `column`. A long line is laid out just as far as that, and further when a
// later call asks for more, so a line of millions of characters costs little until someone scrolls
// along it.
ByteTextView::Laid& ByteTextView::laid(qsizetype line, qreal x, qsizetype column) {
    Laid& l = m_laid[line];
    // The 64 spare characters and pixels keep the cut away from what is drawn or hit: near the cut
    // a letter would lack the neighbours that may shape it.
    const auto enough = [&] {
        return l.layout && (l.whole || (l.length >= column + 64 &&
                                        l.layout->lineAt(0).naturalTextWidth() + m_margin >= x + 64));
    };
    if (enough())
        return l;
    const bool fresh = !l.layout;
    const QString t = m_lines.line(line);
    l.size = t.size();
    if (startCanBeLaidOut(t)) {
        const qreal average =
            std::max<qreal>(1, QFontMetricsF(font(), viewport()).averageCharWidth());
        // A first guess from the average letter, a quarter added. For x = 1000 and an average of 8
        // it is 1064 / 8 * 1.25 = 166, plus 64, so 230 characters. Doubling the old length keeps
        // small steps to the right from laying out the line anew each time.
        qsizetype length =
            std::max({qsizetype((x + 64) / average * 1.25) + 64, column + 128, l.length * 2});
        while (true) {
            // From three quarters on the whole line is taken, as a cut would save little: 230
            // characters asked of a line of 300 become 300. Otherwise a cut between the halves of
            // a surrogate pair moves one on.
            if (length >= t.size() * 3 / 4)
                length = t.size();
            else if (t[length - 1].isHighSurrogate())
                ++length;
            l.layout = layOut(t, length, &l.height);
            l.length = length;
            l.whole = length >= t.size();
            // Narrow letters can leave the guess short of x, and then the length doubles. The loop
            // ends at the latest with the whole line, which counts as enough whatever x is.
            if (enough())
                break;
            length *= 2;
        }
    } else {
        l.layout = layOut(t, t.size(), &l.height);
        l.length = t.size();
        l.whole = true;
    }
    // Longer layouts of the same line are not measured again, since the first measuring already
    // gave the width of the whole line.
    if (fresh)
        measure(line, l);
    return l;
}

// Fills the table once per font; dropLayouts(true) makes it stale. Entries outside the printable
// ASCII range stay unset, and tableSum() returns before it would read them.
void ByteTextView::knowAdvances() {
    if (m_advancesKnown)
        return;
    const QFontMetricsF fm(font(), viewport());
    for (int c = 0x20; c < 0x7F; ++c) m_advance[c] = fm.horizontalAdvance(QChar(c));
    m_advancesKnown = true;
}

// Sums bytes without decoding the line, so it suits lines that are ASCII. A control character
// still gives -1.
qreal ByteTextView::tableWidth(qsizetype line) {
    knowAdvances();
    return tableSum(m_lines.bytes(line), m_advance);
}

// The costly way: the whole line is decoded and laid out, and the layout is thrown away after its
// width is read.
qreal ByteTextView::layoutWidth(qsizetype line) {
    qreal height = 0;
    const QString t = m_lines.line(line);
    return layOut(t, t.size(), &height)->lineAt(0).naturalTextWidth();
}

// Finds the width of the whole line once, by the cheapest way that is exact: from the layout at
// hand if it is whole, else from the table of advances, else from a layout made for the purpose.
void ByteTextView::measure(qsizetype line, const Laid& start) {
    if (size_t(line) >= m_measured.size() || m_measured[size_t(line)])
        return;
    m_measured[size_t(line)] = true;
    qreal width = -1;
    if (start.whole) {
        width = start.layout->lineAt(0).naturalTextWidth();
    } else if (m_lines.isAscii(line)) {
        // The table holds when it gives the laid-out start's width to the bit.
        knowAdvances();
        // Kerning or ligatures make the two differ, and then the table cannot be used for the rest
        // of the line either. A start the table refuses gives -1, which equals no width.
        if (tableSum(start.layout->text(), m_advance) == start.layout->lineAt(0).naturalTextWidth())
            width = tableWidth(line);
    }
    if (width < 0)
        width = layoutWidth(line);
    // The maximum only grows here, so the range widens as longer lines come into view. A width of
    // 900 with margins of 4 makes 908, and in a viewport of 800 the bar runs from 0 to 108.
    if (width + 2 * m_margin > m_maximumWidth) {
        m_maximumWidth = width + 2 * m_margin;
        horizontalScrollBar()->setRange(0, std::max(0, int(m_maximumWidth) - viewport()->width()));
    }
}

// Taken from an empty line and kept until the layouts are dropped. It is never 0, as
// visibleLines() and placeAt() divide by it. placeAt() and pageTurn() count with this one height
// for all lines.
qreal ByteTextView::lineHeight() {
    if (m_lineHeight < 0) {
        qreal h = 0;
        layOut(QString(), 0, &h);
        m_lineHeight = h > 0 ? h : 1;
    }
    return m_lineHeight;
}

int ByteTextView::visibleLines() {
    // A viewport of 100 with lines of 16 gives ceil(6.25) + 1 = 8: the line cut at the bottom and
    // one to spare.
    return int(std::ceil(viewport()->height() / lineHeight())) + 1;
}

// The top margin scrolls away with the first line, so it counts only while that line is at the
// top.
qreal ByteTextView::topY() const { return topLine() == 0 ? m_margin : 0; }

int ByteTextView::topLine() const { return verticalScrollBar()->value(); }

int ByteTextView::horizontalOffset() const { return horizontalScrollBar()->value(); }

void ByteTextView::adjustScrollBars() {
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const qsizetype count = m_lines.count();
    int vmax = 0, page = 0;
    // A hidden view may not have its final size, so nothing is laid out for it and a rough page
    // does. showEvent() calls again with the real one.
    if (isVisible() && m_hasText) {
        // The last lines that fit in whole, the margins above and below them
        // kept; they are laid out as the editor lays them out.
        const qreal visible = viewport()->height() - m_margin - 1;
        qreal y = m_margin;
        int fit = 0;
        for (qsizetype line = count - 1; line >= 0; --line) {
            y += laid(line, horizontalOffset() + viewport()->width()).height;
            if (y > visible)
                break;
            ++fit;
        }
        vmax = int(std::max<qsizetype>(0, count - fit));
        page = fit;
    } else {
        vmax = int(std::max<qsizetype>(0, count - 1));
        const int spacing = fontMetrics().lineSpacing();
        page = spacing ? viewport()->height() / spacing : 0;
    }
    v->setRange(0, vmax);
    v->setPageStep(page);
    // Last, because laying out the lines above may have raised m_maximumWidth.
    h->setRange(0, std::max(0, int(m_maximumWidth) - viewport()->width()));
    h->setPageStep(viewport()->width());
}

// ------------------------------------------------------------ drawing

void ByteTextView::paintEvent(QPaintEvent* e) {
    if (!m_hasText)
        return;
    QPainter painter(viewport());
    const qreal dx = horizontalOffset();
    QPointF offset(-dx, topY());
    QRect er = e->rect();
    // Drawing stops at the right margin, which matters to a selection painted over the full width:
    // unscrolled, 800 wide and with a margin of 4, it ends at 0 + 800 - 4 + 1 = 797.
    const int maxX = int(offset.x() + std::max<qreal>(viewport()->width(), m_maximumWidth) - m_margin + 1);
    er.setRight(std::min(er.right(), maxX));
    painter.setBrushOrigin(offset);
    painter.setClipRect(er);
    painter.setPen(palette().text().color());

    QTextCharFormat selected;
    // Without the focus the selection takes the palette's inactive colours, which is why both
    // focus events repaint the view.
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    {
        QStyleOption opt;
        opt.initFrom(this);
        if (style()->styleHint(QStyle::SH_RichText_FullWidthSelection, &opt, this))
            selected.setProperty(QTextFormat::FullWidthSelection, true);
    }
    const Place from = std::min(m_anchor, m_caret), to = std::max(m_anchor, m_caret);
    const bool caret = hasFocus() && m_caretOn && isEnabled();

    // In the text's own coordinates, as laid() expects, hence with the scrolled distance added.
    const qreal right = dx + viewport()->width();
    const qsizetype count = m_lines.count();
    for (qsizetype line = topLine(); line < count; ++line) {
        // The caret's line must be laid out as far as the caret even when that lies right of the
        // view, since drawCursor() is given its column.
        Laid& l = laid(line, right, line == m_caret.line ? m_caret.column : 0);
        const qreal height = l.height + (line == count - 1 ? m_margin : 0);
        // Lines outside the area to repaint are still laid out and counted, as their heights place
        // the lines below them.
        if (offset.y() + height >= er.top() && offset.y() <= er.bottom()) {
            QList<QTextLayout::FormatRange> selections;
            if (from != to && line >= from.line && line <= to.line) {
                // Past the line's end the selection takes its line break.
                const qsizetype start = line == from.line ? from.column : -1;
                const qsizetype end = line == to.line ? to.column : l.size + 2;
                // A selection ending at column 0 takes nothing of its last line and is left out
                // there. A line of 5 characters in the middle of a selection gets start -1 and end
                // 7, and one selected from its end on, start 5, still shows its line break.
                if (end > 0 && end > start && start < l.size + 1) {
                    QTextLayout::FormatRange r;
                    r.start = int(start);
                    r.length = int(end - start);
                    r.format = selected;
                    selections.append(r);
                }
            }
            l.layout->draw(&painter, offset, selections, er);
            if (caret && line == m_caret.line)
                l.layout->drawCursor(&painter, offset, int(m_caret.column), 1);
        }
        offset.ry() += height;
        if (offset.y() > viewport()->height())
            break;
    }
    dropLayouts(false);
}

// ------------------------------------------------------------ scrolling

void ByteTextView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    adjustScrollBars();
}

void ByteTextView::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    adjustScrollBars();
}

// Repaints instead of shifting the old pixels: the vertical distance is in lines, not pixels.
void ByteTextView::scrollContentsBy(int, int) { viewport()->update(); }

void ByteTextView::ensureCaretVisible() {
    QScrollBar* v = verticalScrollBar();
    const int fit = std::max(1, v->pageStep());
    if (m_caret.line < v->value())
        v->setValue(int(m_caret.line));
    else if (m_caret.line >= v->value() + fit)
        v->setValue(int(m_caret.line - fit + 1));
    QScrollBar* h = horizontalScrollBar();
    const qreal x = caretX(m_caret);
    const int left = h->value(), width = viewport()->width();
    // Five pixels are kept free on either side of the caret.
    if (x - 5 < left)
        h->setValue(std::max(0, int(std::floor(x - 5))));
    else if (x + 5 > left + width) {
        // The caret can stand beyond the widest line, as blanks at a line's end are not in its
        // width. For x = 1200 in a view of 800 the bar must reach 1205 - 800 = 405, so its range
        // is extended first, or setValue() would stop short.
        if (h->maximum() < int(std::ceil(x + 5)) - width)
            h->setRange(0, int(std::ceil(x + 5)) - width);
        h->setValue(int(std::ceil(x + 5)) - width);
    }
}

// ------------------------------------------------------------ the caret

qreal ByteTextView::caretX(Place p) {
    // Measured from the text's left edge. Passing the column makes laid() reach it, even far along
    // the line.
    return laid(p.line, 0, p.column).layout->lineAt(0).cursorToX(int(p.column));
}

ByteTextView::Place ByteTextView::placeAt(QPoint pos) {
    const qreal y = pos.y() - topY();
    qsizetype line = topLine() + qsizetype(std::floor(y / lineHeight()));
    line = std::clamp<qsizetype>(line, 0, m_lines.count() - 1);
    const qreal x = pos.x() + horizontalOffset();
    const Laid& l = laid(line, x);
    return {line, l.layout->lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters)};
}

qsizetype ByteTextView::pageTurn(bool down) {
    // As the editor turns a page: the view moves by the lines it shows in
    // whole, and the caret keeps its height in the view, or goes to the
    // text's first or last line when the view cannot move further.
    ensureCaretVisible();
    const qreal h = lineHeight();
    const qsizetype last = m_lines.count() - 1;
    const auto offset = [this](qsizetype top) { return top == 0 ? -m_margin : 0; };
    const auto height = [&](qsizetype line) { return h + (line == last ? m_margin : 0); };
    const qsizetype top = topLine();
    // Taken at the first of a series of page turns and reused by the next ones, so that rounding
    // to whole lines does not make the caret drift.
    if (!m_pageYKnown)
        m_pageY = (m_caret.line - top) * h - offset(top);
    qreal goal = m_pageY;
    qsizetype newTop = top;
    if (down) {
        const qreal bottom = offset(top) + viewport()->height();
        qsizetype line = top;
        qreal y = 0;
        bool atEnd = false;
        while (y + height(line) <= bottom) {
            // The last line is already in full view: the view stays, and a goal at its bottom
            // sends the caret to the last line.
            if (line == last) {
                atEnd = true;
                goal = bottom;
                break;
            }
            y += height(line);
            ++line;
        }
        if (!atEnd)
            newTop = std::min<qsizetype>(line, verticalScrollBar()->maximum());
    } else {
        const qreal upper = offset(top) - viewport()->height();
        qsizetype line = top;
        qreal y = 0;
        while (y >= upper) {
            if (line == 0) {
                if (top == 0)
                    goal = 0;
                break;
            }
            --line;
            y -= height(line);
        }
        if (0 < upper - y && line + 1 <= last && line + 1 != top)
            ++line; // the line above did not fit in whole
        newTop = line;
    }
    verticalScrollBar()->setValue(int(newTop));
    // Read back, because the bar limits the value to its range, and the goal must refer to the
    // line really at the top.
    newTop = topLine();
    goal += offset(newTop);
    qsizetype line = m_caret.line;
    // Steps before it tests, so a page turn moves the caret by at least one line; the clamp below
    // catches the step past either end.
    if (down)
        do
            ++line;
        while (line < last && (line - newTop) * h < goal);
    else
        do
            --line;
        while (line > 0 && (line - newTop) * h > goal);
    return std::clamp<qsizetype>(line, 0, last);
}

// Where key and mouse moves end. Keeping the anchor extends the selection, moving it along drops
// the selection. m_goalX is left to the callers, because vertical moves must keep it.
void ByteTextView::moveCaret(Place to, bool keepAnchor) {
    m_pageYKnown = false;
    m_caret = to;
    if (!keepAnchor)
        m_anchor = to;
    // Starts the blinking afresh, so the caret is visible right after a move.
    blink(hasFocus());
    ensureCaretVisible();
    viewport()->update();
}

void ByteTextView::setSelection(Place anchor, Place caret) {
    // The line is limited first, since the column's limit is the length of the line finally
    // chosen.
    const auto within = [this](Place p) {
        p.line = std::clamp<qsizetype>(p.line, 0, m_lines.count() - 1);
        p.column = std::clamp<qsizetype>(p.column, 0, m_lines.line(p.line).size());
        return p;
    };
    m_anchor = within(anchor);
    m_caret = within(caret);
    m_goalX = -1;
    viewport()->update();
}

void ByteTextView::blink(bool on) {
    m_caretOn = on;
    const int flash = QApplication::cursorFlashTime();
    // A flash time of 1000 ms toggles the caret each 500 ms. With one below 2, as when blinking is
    // switched off, the caret stays on.
    if (on && flash >= 2)
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void ByteTextView::timerEvent(QTimerEvent* e) {
    if (e->timerId() != m_blink.timerId())
        return QAbstractScrollArea::timerEvent(e);
    m_caretOn = !m_caretOn;
    viewport()->update();
}

void ByteTextView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    blink(true);
    viewport()->update();
}

void ByteTextView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    blink(false);
    viewport()->update();
}

void ByteTextView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::ApplicationFontChange) {
        // Heights, advances and widths all belong to the old font. They must go before the scroll
        // bars are worked out, which lays lines out in the new one.
        dropLayouts(true);
        adjustScrollBars();
    }
}

// ------------------------------------------------------------ keys

void ByteTextView::keyPressEvent(QKeyEvent* e) {
    if (!m_hasText) {
        e->ignore();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    // The editor would hold the text with nothing done to undo or redo yet.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return;
    for (const Move& m : Moves) {
        const bool select = e->matches(m.select);
        if (!select && !e->matches(m.move))
            continue;
        Place to = m_caret;
        const QString t = m_lines.line(to.line);
        const bool vertical = m.move == QKeySequence::MoveToNextLine ||
                              m.move == QKeySequence::MoveToPreviousLine ||
                              m.move == QKeySequence::MoveToNextPage ||
                              m.move == QKeySequence::MoveToPreviousPage;
        // The first of a series of vertical moves notes the caret's x, and the following ones aim
        // at it. A caret at x = 300 that passes a line only 80 wide returns to 300 on the next
        // long line.
        if (vertical && m_goalX < 0)
            m_goalX = caretX(m_caret);
        const qsizetype last = m_lines.count() - 1;
        switch (m.move) {
        case QKeySequence::MoveToNextChar:
        case QKeySequence::MoveToNextWord:
            // Within a line the layout finds the next stop, so a surrogate pair or a letter with
            // its marks is passed in one step. At the line's end the caret goes to the start of
            // the next line, and at the text's end it stays.
            if (to.column < t.size())
                to.column = laid(to.line, 0, to.column).layout->nextCursorPosition(
                    int(to.column), m.move == QKeySequence::MoveToNextWord ? QTextLayout::SkipWords
                                                                           : QTextLayout::SkipCharacters);
            else if (to.line < last)
                to = {to.line + 1, 0};
            break;
        case QKeySequence::MoveToPreviousChar:
        case QKeySequence::MoveToPreviousWord:
            if (to.column > 0)
                to.column = laid(to.line, 0, to.column).layout->previousCursorPosition(
                    int(to.column), m.move == QKeySequence::MoveToPreviousWord
                                        ? QTextLayout::SkipWords
                                        : QTextLayout::SkipCharacters);
            else if (to.line > 0)
                to = {to.line - 1, m_lines.line(to.line - 1).size()};
            break;
        case QKeySequence::MoveToNextLine:
        case QKeySequence::MoveToPreviousLine:
        case QKeySequence::MoveToNextPage:
        case QKeySequence::MoveToPreviousPage: {
            const bool down = m.move == QKeySequence::MoveToNextLine ||
                              m.move == QKeySequence::MoveToNextPage;
            qsizetype line = to.line;
            if (m.move == QKeySequence::MoveToNextPage || m.move == QKeySequence::MoveToPreviousPage)
                line = pageTurn(down);
            else
                line = std::clamp<qsizetype>(to.line + (down ? 1 : -1), 0, last);
            // On the first or last line the caret keeps its column, though without Shift the
            // selection is still dropped below.
            if (line == to.line)
                break;
            // Laid out as far as the goal, so xToCursor() finds the column there and not the end
            // of a shorter start.
            const Laid& l = laid(line, m_goalX);
            to = {line, l.layout->lineAt(0).xToCursor(m_goalX, QTextLine::CursorBetweenCharacters)};
            break;
        }
        case QKeySequence::MoveToStartOfLine:
            to.column = 0;
            break;
        case QKeySequence::MoveToEndOfLine:
            to.column = t.size();
            break;
        case QKeySequence::MoveToStartOfDocument:
            to = {};
            break;
        case QKeySequence::MoveToEndOfDocument:
            to = endOfText();
            break;
        default:
            break;
        }
        // Without Shift a selection gives way to the caret.
        if (!select && hasSelection() && !vertical &&
            (m.move == QKeySequence::MoveToNextChar || m.move == QKeySequence::MoveToPreviousChar))
            to = m.move == QKeySequence::MoveToNextChar ? std::max(m_anchor, m_caret)
                                                        : std::min(m_anchor, m_caret);
        if (!vertical)
            m_goalX = -1;
        const bool page = m.move == QKeySequence::MoveToNextPage ||
                          m.move == QKeySequence::MoveToPreviousPage;
        // moveCaret() ends any series of page turns, so the flag has to be set after it.
        moveCaret(to, select);
        m_pageYKnown = page; // a series of page turns keeps the caret's height
        return;
    }
    // The editor receives the very key event that called for it, so the first character typed is
    // not lost. When no editor is returned the key has no effect.
    if (isEdit(e)) {
        if (QPlainTextEdit* editor = handOver())
            QCoreApplication::sendEvent(editor, e);
        return;
    }
    // Left to the parent widget, Escape for instance.
    e->ignore();
}

bool ByteTextView::focusNextPrevChild(bool next) {
    // Tab is typed into the text, as in the editor.
    return m_hasText ? false : QAbstractScrollArea::focusNextPrevChild(next);
}

bool ByteTextView::event(QEvent* e) {
    // The keys the editor would take are not shortcuts of the window here either.
    if (e->type() == QEvent::ShortcutOverride && m_hasText) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (isOwnKey(k) || isEdit(k)) {
            e->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void ByteTextView::inputMethodEvent(QInputMethodEvent* e) {
    // An event with neither composed nor committed text inserts nothing, so it is no reason to
    // bring in the editor.
    if (e->commitString().isEmpty() && e->preeditString().isEmpty()) {
        e->accept();
        return;
    }
    if (QPlainTextEdit* editor = handOver())
        QCoreApplication::sendEvent(editor, e);
}

QVariant ByteTextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    // Lets composing begin in this view; the first composed text then reaches inputMethodEvent(),
    // which passes it to the editor.
    case Qt::ImEnabled:
        return isEnabled();
    case Qt::ImHints:
        return QWidget::inputMethodQuery(query);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ------------------------------------------------------------ the mouse

void ByteTextView::mousePressEvent(QMouseEvent* e) {
    if (!m_hasText)
        return;
    if (e->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
        // Pastes the system's selection where it is clicked.
        if (QPlainTextEdit* editor = handOver())
            QCoreApplication::sendEvent(editor->viewport(), e);
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    m_goalX = -1;
    // Marks a drag begun by a press in the text. Moves and the release are ignored without it, so
    // they do nothing after a double click.
    m_selecting = true;
    moveCaret(placeAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
}

void ByteTextView::mouseMoveEvent(QMouseEvent* e) {
    if (!m_selecting || !(e->buttons() & Qt::LeftButton))
        return;
    moveCaret(placeAt(e->position().toPoint()), true);
}

void ByteTextView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Done at the release and not during the drag, which would build the selected text at each
    // mouse move.
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void ByteTextView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!m_hasText || e->button() != Qt::LeftButton)
        return;
    // The word under the mouse.
    const Place at = placeAt(e->position().toPoint());
    const QString t = m_lines.line(at.line);
    const auto inWord = [&](qsizetype i) {
        const QChar c = t[i];
        return c.isLetterOrNumber() || c == u'_' || c.isMark();
    };
    // In "ab_c-d" a double click at column 1 selects columns 0 to 4. Where neither neighbour
    // belongs to a word, as between the hyphens of "a--b", the one character after the place is
    // taken.
    qsizetype start = at.column, end = at.column;
    while (start > 0 && inWord(start - 1)) --start;
    while (end < t.size() && inWord(end)) ++end;
    if (start == end && end < t.size())
        ++end;
    // The anchor is set directly and the caret through moveCaret() with the anchor kept, which
    // also scrolls to the word's end.
    m_anchor = {at.line, start};
    m_selecting = false;
    moveCaret({at.line, end}, true);
}

void ByteTextView::contextMenuEvent(QContextMenuEvent* e) {
    if (!m_hasText)
        return;
    // The editor's own menu: a new document has nothing to undo or redo yet.
    QMenu menu(this);
    const auto shortcut = [](QKeySequence::StandardKey k) {
        const QKeySequence s(k);
        return s.isEmpty() ? QString() : QLatin1Char('\t') + s.toString(QKeySequence::NativeText);
    };
    // Wraps an editor action so that the editor is brought in when the item is chosen, not when
    // the menu opens. `act` is captured by value, since the wrapper's argument is gone by then.
    const auto inEditor = [this](const std::function<void(QPlainTextEdit&)>& act) {
        return [this, act] {
            if (QPlainTextEdit* editor = handOver())
                act(*editor);
        };
    };
    menu.addAction(tr("&Undo") + shortcut(QKeySequence::Undo))->setEnabled(false);
    menu.addAction(tr("&Redo") + shortcut(QKeySequence::Redo))->setEnabled(false);
    menu.addSeparator();
    QAction* cut = menu.addAction(tr("Cu&t") + shortcut(QKeySequence::Cut), this,
                                  inEditor([](QPlainTextEdit& ed) { ed.cut(); }));
    cut->setEnabled(hasSelection());
    QAction* copyAction =
        menu.addAction(tr("&Copy") + shortcut(QKeySequence::Copy), this, [this] { copy(); });
    copyAction->setEnabled(hasSelection());
    // The clipboard may hold no data at all, hence the test for null as well as for text.
    const QMimeData* pasted = QGuiApplication::clipboard()->mimeData();
    menu.addAction(tr("&Paste") + shortcut(QKeySequence::Paste), this,
                   inEditor([](QPlainTextEdit& ed) { ed.paste(); }))
        ->setEnabled(pasted && pasted->hasText());
    menu.addAction(tr("Delete"), this, inEditor([](QPlainTextEdit& ed) {
                       ed.textCursor().removeSelectedText();
                   }))->setEnabled(hasSelection());
    menu.addSeparator();
    menu.addAction(tr("Select All") + shortcut(QKeySequence::SelectAll), this,
                   [this] { selectAll(); });
    menu.exec(e->globalPos());
}

void ByteTextView::dragEnterEvent(QDragEnterEvent* e) {
    if (m_hasText && e->mimeData()->hasText())
        e->acceptProposedAction();
}

void ByteTextView::dragMoveEvent(QDragMoveEvent* e) {
    if (m_hasText && e->mimeData()->hasText())
        e->acceptProposedAction();
}

void ByteTextView::dropEvent(QDropEvent* e) {
    // A drop changes the text: the editor takes it where it fell.
    if (!m_hasText || !e->mimeData()->hasText())
        return;
    if (QPlainTextEdit* editor = handOver()) {
        // The drag entered this view and not the editor, so the editor is sent an enter event
        // first and then the drop itself. The position is passed on unchanged and is read in the
        // editor's viewport.
        QDragEnterEvent enter(e->position().toPoint(), e->possibleActions(), e->mimeData(),
                              e->buttons(), e->modifiers());
        QCoreApplication::sendEvent(editor->viewport(), &enter);
        QCoreApplication::sendEvent(editor->viewport(), e);
    }
}

// ------------------------------------------------------------ the selection

QString ByteTextView::selectedText() const {
    const Place from = std::min(m_anchor, m_caret), to = std::max(m_anchor, m_caret);
    QString out;
    for (qsizetype line = from.line; line <= to.line; ++line) {
        const QString t = m_lines.line(line);
        const qsizetype start = line == from.line ? std::min(from.column, t.size()) : 0;
        const qsizetype end = line == to.line ? std::min(to.column, t.size()) : t.size();
        out += QStringView(t).sliced(start, end - start);
        if (line != to.line)
            out += QLatin1Char('\n');
    }
    // As the editor's plain text has them.
    for (QChar& c : out) {
        switch (c.unicode()) {
        case 0xFDD0:
        case 0xFDD1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        case QChar::Nbsp:
            c = QLatin1Char(' ');
            break;
        default:
            break;
        }
    }
    return out;
}

void ByteTextView::copy() const {
    // With nothing selected the clipboard keeps what it holds.
    if (hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void ByteTextView::selectAll() {
    if (!m_hasText)
        return;
    m_anchor = {};
    // Set directly, not through moveCaret(), so the view does not jump to the end of the text.
    m_caret = endOfText();
    m_goalX = -1;
    viewport()->update();
}

// Null when no function is set or when it returns no editor, so callers test the result before
// they use it.
QPlainTextEdit* ByteTextView::handOver() { return m_handOver ? m_handOver() : nullptr; }
