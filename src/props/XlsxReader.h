#pragma once

#include "props/WorkbookSheet.h"

#include <QByteArrayView>
#include <vector>

// Reads an Office Open XML workbook (.xlsx) from its bytes: the package
// through ZipArchive, each part through QXmlStreamReader. Cells hold shared
// strings, strings of their own (inline strings), numbers, truth values,
// error values, dates and formulas with the results the file keeps.
// Whatever cannot be read raises a TessaronError whose message is the
// reason ("its sheet "Data" holds a text longer than 1 MB at B7"), so a file
// is read whole and as its writer meant it, or not at all.
namespace XlsxReader {

// A text of one cell, and the cells of the whole workbook, at most.
inline constexpr qsizetype MaxText = 1024 * 1024;
inline constexpr size_t MaxCells = 1000000; // "a million" in the message

std::vector<WorkbookSheet> read(QByteArrayView bytes);

// "A1" for row 0, column 0.
QString cellName(int row, int column);

} // namespace XlsxReader
