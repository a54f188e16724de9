/*
 * Builds a raised-looking caption from two labels with the same text and font but different
 * colours and positions. makeEmbossedLabel() creates and stacks them, and EmbossedLabel::setText()
 * keeps their texts and sizes in step.
 */
#include "app/widgets/Emboss.h"

#include <QLabel>
#include <QPalette>

QFont arialFont(int pixelHeight, bool bold, bool italic) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelHeight);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void EmbossedLabel::setText(const QString& text) {
    for (QLabel* l : {light, dark}) {
        l->setText(text);
        l->adjustSize(); // each label is as wide as its text
    }
}

EmbossedLabel makeEmbossedLabel(QWidget* parent, const QString& text, const QFont& font,
                                QPoint lightAt, QPoint darkAt, const QColor& lightColor,
                                const QColor& darkColor) {
    EmbossedLabel e;
    auto make = [&](const QColor& color, QPoint at) {
        // The parent owns the label; EmbossedLabel just points to it and must not be used after
        // the parent is gone.
        auto* l = new QLabel(parent);
        l->setFont(font);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setTextFormat(Qt::PlainText);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, color);
        l->setPalette(p);
        l->move(at);
        return l;
    };
    e.light = make(lightColor, lightAt);
    e.dark = make(darkColor, darkAt);
    // The dark copy must lie on top; its see-through background lets the light one show around the
    // letters.
    e.dark->raise();
    e.setText(text);
    return e;
}
