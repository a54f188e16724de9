#pragma once

#include "alignment/LineNames.h"

#include <QComboBox>

// The line selector of a work window's panel: as wide as its longest name up
// to a cap (the names of real sequences run long), the current name in full
// as its tool tip, and a dropped-down list of at most its maximum visible
// items, scrolling beyond, whatever the style's habit for such lists.
class LineSelector : public QComboBox {
public:
    explicit LineSelector(QWidget* parent = nullptr);

    // The widest the selector grows, in pixels.
    int widthCap() const;
    // The names become the items, and the selector as wide as the widest of
    // them needs (fitToNames). The names are shared and each decoded when it
    // is shown, not an item object or a string each, so a million names take
    // little time and memory.
    void setNames(const LineNames& names);
    void setNames(const QStringList& names);
    // Makes the selector as wide as the widest of the names needs, up to the
    // cap; call it whenever the items change.
    void fitToNames(const LineNames& names);
    // The tool tip: the current line's name, or `hint` when no line is selected.
    void showCurrentName(const QString& hint);

    QSize sizeHint() const override;

    // The width of the widest name, or of the first found at least `enough`
    // wide. Sums the advances of the letters, which is never narrower than
    // the shaped text of Latin letters and takes no shaping, so that an
    // alignment of a hundred thousand lines is measured in a few milliseconds.
    static int widestName(const QFont& font, const LineNames& names, int enough);
    static int widestName(const QFont& font, const QStringList& names, int enough);

private:
    class NamesModel;
    int textWidthForCap() const;

    int m_textWidth = 0; // of the widest name, at most the cap's
    NamesModel* m_names = nullptr;
};
