#pragma once

class QComboBox;
class QString;

// The line selector of a work window's panel: as wide as its longest name up
// to a cap (the names of real sequences run long), the current name in full
// as its tool tip, and a dropped-down list of at most its maximum visible
// items, scrolling beyond, whatever the style's habit for such lists.
namespace LineSelector {

// The widest the selector grows, in pixels, for its font.
int widthCap(const QComboBox& box);

// Sets the box up as the line selector.
void setUp(QComboBox& box);

// The tool tip: the current line's name, or `hint` when no line is selected.
void showCurrentName(QComboBox& box, const QString& hint);

} // namespace LineSelector
