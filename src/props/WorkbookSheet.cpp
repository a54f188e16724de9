/*
 * Turns workbook cells into the texts a spreadsheet shows, and converts a sheet between its sparse
 * map of cells and a grid of texts. The map is ordered by row, then by column; rowCount and texts
 * rely on that order.
 */
#include "props/WorkbookSheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>

QString shortestNumber(double v) {
    // As XML writes them.
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    char buffer[64];
    // Without a precision, to_chars gives the shortest digits that read back the same. It adds no
    // terminating zero, so r.ptr marks the end.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    for (char* p = buffer; p != r.ptr; ++p)
        if (*p == 'e') *p = 'E';
    return QString::fromLatin1(buffer, int(r.ptr - buffer));
}

QString WorkbookCell::asText() const {
    if (isFormula() && !hasResult) return QString();
    switch (kind) {
    case Kind::Number:
        return shortestNumber(number);
    case Kind::Boolean:
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Kind::Text:
    case Kind::Error:
    case Kind::Date:
        return text;
    }
    return text;
}

int WorkbookSheet::rowCount() const {
    return cells.empty() ? 0 : cells.rbegin()->first.first + 1;
}

int WorkbookSheet::columnCount() const {
    int columns = 0;
    // The largest column can stand in any row, so the whole map is scanned.
    for (const auto& entry : cells) columns = std::max(columns, entry.first.second + 1);
    return columns;
}

std::vector<QStringList> WorkbookSheet::texts() const {
    std::vector<QStringList> rows(static_cast<size_t>(rowCount()));
    for (const auto& [at, cell] : cells) {
        // A row with cells at columns 0 and 3 gets empty texts for 1 and 2; a row without cells
        // stays an empty list.
        QStringList& row = rows[size_t(at.first)];
        while (row.size() < at.second) row.append(QString());
        row.append(cell.asText());
    }
    return rows;
}

WorkbookSheet WorkbookSheet::fromTexts(const QString& name, const std::vector<QStringList>& rows) {
    WorkbookSheet sheet;
    sheet.name = name;
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty()) {
                // Empty texts make no cell, so texts() does not give trailing ones back.
                WorkbookCell cell;
                cell.text = rows[r][c];
                sheet.cells.emplace(std::pair<int, int>(int(r), int(c)), std::move(cell));
            }
    return sheet;
}
