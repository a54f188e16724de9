#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

// An embossed caption: a light copy one pixel off under a dark, transparent copy.
struct EmbossedLabel {
    QLabel* light = nullptr;
    QLabel* dark = nullptr;

    void setText(const QString& text);
};

// Creates both labels on the parent: the light copy at `lightAt`, the dark at `darkAt`.
EmbossedLabel makeEmbossedLabel(QWidget* parent, const QString& text, const QFont& font,
                                QPoint lightAt, QPoint darkAt, const QColor& lightColor,
                                const QColor& darkColor);

// An Arial font of a character height in pixels.
QFont arialFont(int pixelHeight, bool bold = false, bool italic = false);
