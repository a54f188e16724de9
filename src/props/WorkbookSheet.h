#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <vector>

// One cell of a workbook sheet as read. Our own sheets hold only texts;
// sheets a person added in a spreadsheet program may hold numbers, truth
// values, error values, dates and formulas, which are written back as they
// were read.
struct WorkbookCell {
    // The value, or for a formula the result the file keeps for it.
    enum class Kind : std::uint8_t { Text, Number, Boolean, Error, Date };
    // A shared formula names its expression in its first cell, with the
    // range it covers; the other cells give only its index. An array
    // formula stands in the first cell of its range.
    enum class Formula : std::uint8_t { None, Normal, Shared, Array };

    Kind kind = Kind::Text;
    Formula formulaKind = Formula::None;
    // A formula saved without its result shows nothing.
    bool hasResult = true;
    int sharedIndex = -1;
    double number = 0; // Number, Boolean (0 or 1)
    QString text;      // Text; Error ("#N/A"); Date as the file writes it
    QString formula;   // the expression, without "="
    QString formulaRange;

    bool isFormula() const { return formulaKind != Formula::None; }
    // What a spreadsheet shows: the text, a number in its shortest form,
    // TRUE or FALSE, the error, or a formula's result.
    QString asText() const;
    bool operator==(const WorkbookCell&) const = default;
};

// A number in the shortest form that reads back as the same number, with a
// capital E as spreadsheets show it ("21.4", "1E+21").
QString shortestNumber(double v);

// A sheet: its name and its cells by position (row, column), from 0.
struct WorkbookSheet {
    QString name;
    std::map<std::pair<int, int>, WorkbookCell> cells;

    // One past the last row and the last column that hold a cell.
    int rowCount() const;
    int columnCount() const;
    // The cells as texts, row by row; each row runs to its own last cell.
    std::vector<QStringList> texts() const;
    // A sheet of text cells, every non-empty text of the grid.
    static WorkbookSheet fromTexts(const QString& name, const std::vector<QStringList>& rows);
};
