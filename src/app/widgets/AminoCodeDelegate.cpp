/*
 * Draws a cell in two layers, a background fill and then a text taken from a cache of prepared
 * layouts. paint() asks laidOut() for the layout, which is made on the first request for a text
 * and reused until the font changes or the cache grows too large.
 */
#include "app/widgets/AminoCodeDelegate.h"

#include <QPainter>

const QStaticText& AminoCodeDelegate::laidOut(const QString& text, const QFont& font) const {
    // The layouts fit one font only, so another font empties the cache. The returned reference
    // points into the hash and is good until the next call.
    if (font != m_font || m_texts.size() > 512) {
        m_texts.clear();
        m_font = font;
    }
    auto it = m_texts.find(text);
    if (it == m_texts.end()) {
        QStaticText s(text);
        s.setTextFormat(Qt::PlainText);
        s.setPerformanceHint(QStaticText::AggressiveCaching);
        s.prepare(QTransform(), font);
        it = m_texts.insert(text, s);
    }
    return *it;
}

void AminoCodeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    // Selection wins over the model's own background colour.
    if (selected)
        painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
    else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    else
        painter->fillRect(option.rect, palette.brush(QPalette::Base));
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty()) return;
    const QStaticText& s = laidOut(text, option.font);
    painter->save();
    painter->setFont(option.font);
    painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setClipRect(option.rect);
    // Centres the text vertically: 14 pixels of text in a 20-pixel cell start 3 below its top.
    const int y = option.rect.top() + (option.rect.height() - int(s.size().height())) / 2;
    painter->drawStaticText(QPoint(option.rect.left() + 2, y), s);
    painter->restore();
}
