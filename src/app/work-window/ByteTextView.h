#pragma once

#include "alignment/ByteTextLines.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QTextOption>
#include <compare>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class ByteText;
class QPlainTextEdit;
class QTextLayout;

// Shows a byte text as the work window's editor shows its document, without
// making the document: only the lines in view are decoded and laid out.
// It scrolls, moves a caret, selects, copies and selects all; anything that
// changes the text first asks for the editor (see setHandOver), which then
// takes the event. Lines are laid out as the editor lays out a line of its
// own, so the two look the same.
class ByteTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A place in the text: a line and a character (UTF-16 unit) in it.
    struct Place {
        qsizetype line = 0;
        qsizetype column = 0;
        auto operator<=>(const Place&) const = default;
    };

    explicit ByteTextView(QWidget* parent = nullptr);
    ~ByteTextView() override;

    // The editor's text option (tab stops) and margin, taken before the text.
    void setLayoutOptions(const QTextOption& option, qreal documentMargin);

    // Shows the text from its top, the caret at its start.
    void setText(const ByteText& text);
    // The same text with lines appended: caret, selection and scrolling stay.
    void textGrew(const ByteText& text);
    // Shows nothing and lets the bytes go.
    void clear();
    bool hasText() const { return m_hasText; }

    qsizetype lineCount() const { return m_lines.count(); }
    QString lineText(qsizetype line) const { return m_lines.line(line); }

    Place anchor() const { return m_anchor; }
    Place caret() const { return m_caret; }
    bool hasSelection() const { return m_anchor != m_caret; }
    void setSelection(Place anchor, Place caret);
    // The selected text as the editor's Copy gives it.
    QString selectedText() const;
    void copy() const;
    void selectAll();
    // The first line in view, and the horizontal scroll in pixels.
    int topLine() const;
    int horizontalOffset() const;

    // Gives the editor with the text in it, the caret, selection and scrolling
    // handed over; nullptr when it cannot take the text (the view stays).
    void setHandOver(std::function<QPlainTextEdit*()> handOver) { m_handOver = std::move(handOver); }

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Laid {
        std::unique_ptr<QTextLayout> layout;
        qsizetype length = 0; // characters laid out: the whole line or its start
        qsizetype size = 0;   // characters of the whole line
        bool whole = false;
        qreal height = 0;
    };

    QString text(qsizetype line) const;
    // The line laid out at least up to `x` (layout pixels) and `column`.
    Laid& laid(qsizetype line, qreal x, qsizetype column = 0);
    std::unique_ptr<QTextLayout> layOut(const QString& text, qsizetype length, qreal* height) const;
    // Measures a line as the editor measures a block, for the sideways range:
    // from a table of advances when the table gives the laid-out start of
    // the line to the bit, else by laying the line out whole.
    void measure(qsizetype line, const Laid& start);
    void knowAdvances(); // the table of ASCII advances, made once per font
    qreal tableWidth(qsizetype line); // -1 when the line is not all printable ASCII
    qreal layoutWidth(qsizetype line);
    qreal lineHeight();
    int visibleLines();
    void adjustScrollBars();
    qreal topY() const;
    Place placeAt(QPoint viewportPos);
    qreal caretX(Place p);
    void moveCaret(Place to, bool keepAnchor);
    // Turns a page up or down; gives the caret's new line.
    qsizetype pageTurn(bool down);
    void ensureCaretVisible();
    void blink(bool on);
    void dropLayouts(bool all);
    QPlainTextEdit* handOver();
    Place endOfText() const;

    ByteTextLines m_lines;
    bool m_hasText = false;
    QTextOption m_option;
    qreal m_margin = 4;
    Place m_anchor, m_caret;
    qreal m_goalX = -1; // where Up and Down keep the caret
    qreal m_pageY = 0;  // the caret's height in the view over a series of page turns
    bool m_pageYKnown = false;
    std::unordered_map<qsizetype, Laid> m_laid;
    std::vector<bool> m_measured;
    qreal m_maximumWidth = 0;
    qreal m_advance[128] = {};
    bool m_advancesKnown = false;
    qreal m_lineHeight = -1;
    QBasicTimer m_blink;
    bool m_caretOn = false;
    bool m_selecting = false;
    std::function<QPlainTextEdit*()> m_handOver;
};
