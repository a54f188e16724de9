#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <vector>

class nxCodon;

// The application-wide table of codon properties: 65 rows (headings, then one
// codon per row) by N text columns. Column 0 holds the codon, column 1 the
// amino-acid letter; every other cell is free text, read as a number only for
// edge values. Rows are always found by codon name, so any row order works.
class PropertyTable {
public:
    static constexpr int RowCount = 65;

    // 65 rows and no columns.
    PropertyTable();
    // The built-in contents: 14 columns.
    static PropertyTable builtIn();

    int columnCount() const { return m_columns; }
    void setColumnCount(int columns);

    // Out-of-range cells read as an empty text.
    const QString& cell(int column, int row) const;
    void setCell(int column, int row, const QString& text);

    QStringList headings() const;

    // Same columns and cells. Rows one table copied from the other compare by
    // their shared data, so checking an unchanged copy costs next to nothing.
    bool operator==(const PropertyTable& other) const = default;

    // Moves row `from` to position `to`, shifting the rows between.
    void moveRow(int from, int to);
    // Moves column `from` to position `to` in every row, shifting the columns between.
    void moveColumn(int from, int to);

    // First row 1..64 whose codon (column 0) equals the name exactly; -1 if none.
    int findRow(QStringView codon) const;

    // The cell of the codon's row in the column; " " when the column is
    // negative or past the last one, or no row carries the name.
    QString LookupProperty(QStringView codon, int column) const;
    QString LookupProperty(const nxCodon& codon, int column) const;

    // The edge value from the codon towards its neighbour in link slot k,
    // under an edge specification other than " "; "Error" when it cannot be had.
    QString EdgeValue(const nxCodon& codon, int k, const QString& edgeSpec) const;

    // Codons (column 0) of rows 1..64, in row order, whose column 1 begins with the letter.
    QStringList codonsStartingWithAmino(QChar letter) const;
    // Codons of rows 1..64, in row order, whose whole column 1 equals the text.
    QStringList codonsOfAmino(QStringView amino) const;
    // First letter of column 1 of the codon's row (exact match); '*' when none.
    QChar aminoOfCodon(QStringView codon) const;

    // Text i of the Gray-code label list: 0 "Gray Code", 1..64 the six-digit binary of i - 1.
    static QString grayLabel(int i);

private:
    int m_columns = 0;
    std::vector<QStringList> m_rows; // m_rows[row][column]
};

// The edge specification: column, 'º', operation digit, 'ª', absolute digit.
namespace EdgeSpec {
inline constexpr QChar Masculine = QChar(0x00BA);
inline constexpr QChar Feminine = QChar(0x00AA);

QString build(int column, int operation, bool absolute);

struct Parts {
    bool valid = false;
    int column = -1;
    int operation = -1;
    int absolute = 0;
};
Parts parse(const QString& spec);
} // namespace EdgeSpec
