#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The pictures of the tool buttons, drawn when first shown.
namespace Icons {

// The picture of a main-window button, by the button's name.
QIcon forButton(const QString& buttonName);
// The same picture drawn at once (what forButton's icon shows).
QIcon forButtonDrawnNow(const QString& buttonName);

// The three pictures of the More button: 0 None (a plus sign), 1 Codon
// (three letter strokes), 2 Amino (one letter stroke). Each is a 32 x 16
// strip: the normal image, then the one for the disabled button.
QImage moreStrip(int kind);

// The program's own picture, the launcher's icon: the emblem of the about
// box, the hypercube layout's links.
QIcon application();
QIcon more(int kind);

} // namespace Icons
