#pragma once

#include "props/WorkbookSheet.h"

#include <QByteArray>
#include <vector>

// Writes sheets as an Office Open XML workbook (.xlsx) that spreadsheet
// programs open: texts as shared strings, numbers, truth values, error
// values, dates, and formulas with the results they were read with.
// Whatever XlsxReader reads, this writes; what it would refuse to read back
// (a text longer than 1 MB, a character XML cannot hold in a sheet name)
// raises a TessaronError whose message says where.
namespace XlsxWriter {

QByteArray write(const std::vector<WorkbookSheet>& sheets);

} // namespace XlsxWriter
