/*
 * Carries out the command line's bit-order options by driving the same handlers and grids a user
 * would. While the arguments are read, checkValue() judges a value by its form alone; run() later
 * parses it again with columns() and compares it with the alignment's real column count, which is
 * not known until then. A failure comes back as false with a message that starts with the option's
 * name.
 */
#include "app/command-line/CommandLineBitOrder.h"

#include "app/command-line/CommandLine.h"
#include "app/work-window/TfmHyperCubo.h"
#include "bitorder/BitOrderGrid.h"
#include "bitorder/TfmOrdenPorBits.h"

#include <QToolButton>

namespace CommandLineBitOrder {

namespace {

// Column numbers as written: "3" or "3,7,12", each a whole number from 1.
std::optional<QList<int>> columns(const QString& value) {
    // Spaces around a number are allowed, but one bad part rejects the whole list: "3, 7" gives 3
    // and 7, while "3,,7", "0" and an empty value give nothing. Order and duplicates are kept.
    QList<int> out;
    for (const QString& part : value.split(QLatin1Char(','))) {
        bool ok = false;
        const int c = part.trimmed().toInt(&ok);
        if (!ok || c < 1) return std::nullopt;
        out.append(c);
    }
    return out;
}

// Reads the count from the bit-order window's analysis, so run() calls it after that window has
// been opened.
bool inRange(const QString& option, int column, QString* error) {
    const int m = fmOrdenPorBits->analysis.columnCount();
    if (column >= 1 && column <= m) return true;
    *error =
        m == 0 ? QStringLiteral("%1: the alignment has no columns").arg(option)
               : QStringLiteral("%1: column %2 is out of range (the alignment has columns 1 to %3)")
                     .arg(option)
                     .arg(column)
                     .arg(m);
    return false;
}

} // namespace

bool handles(const QString& option) {
    return option == QLatin1String("--bit-order") || option == QLatin1String("--sequences") ||
           option == QLatin1String("--copy-order") || option == QLatin1String("--copy-sequences");
}

QString checkValue(const QString& option, const QString& value) {
    // The list parser would accept "3,7", so the comma is refused separately for the option that
    // takes one column.
    if (option == QLatin1String("--bit-order"))
        return columns(value) && !value.contains(QLatin1Char(','))
                   ? QString()
                   : QStringLiteral("a column number from 1");
    if (option == QLatin1String("--sequences"))
        return columns(value) ? QString()
                              : QStringLiteral("column numbers from 1, separated by commas");
    return QString();
}

// Tests the button with isHidden() and not isVisible(), because a button inside a window that is
// not shown counts as invisible without being hidden itself.
bool run(const CommandLineAction& action, TfmHyperCubo& w, QString* error) {
    const QString& a = action.option;
    if (!fmOrdenPorBits.get()) {
        *error = QStringLiteral("%1: there is no bit-order window").arg(a);
        return false;
    }
    // The buttons are there only for an amino-acid alignment.
    if (w.sbBitOrder->isHidden()) {
        *error = w.alignment.alignmentKind() == 1
                     ? QStringLiteral("%1: the bit-order analysis needs an amino-acid alignment "
                                      "(\"Begin AMINO\"); this one is of nucleotides")
                           .arg(a)
                     : QStringLiteral("%1: the window holds no amino-acid alignment").arg(a);
        return false;
    }
    if (a == QLatin1String("--copy-order")) {
        w.sbCopyBitOrderClick();
        return true;
    }
    if (a == QLatin1String("--copy-sequences")) {
        w.sbCopySequencesClick();
        return true;
    }
    const std::optional<QList<int>> wanted = columns(action.value);
    if (!wanted) {
        *error = QStringLiteral("%1: bad column '%2'").arg(a, action.value);
        return false;
    }
    if (!fmOrdenPorBits->isVisible()) w.sbBitOrderClick();
    // All columns are checked before the first is selected: with 50 columns, "3,99" fails and
    // leaves the selection as it was.
    for (int c : *wanted)
        if (!inRange(a, c, error)) return false;
    BitOrderGrid* grid = a == QLatin1String("--bit-order") ? fmOrdenPorBits->sgAlineacion
                                                           : fmOrdenPorBits->sgPosibles;
    for (int c : *wanted) grid->selectCell(c, 1);
    return true;
}

} // namespace CommandLineBitOrder
