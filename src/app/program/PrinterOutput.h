#pragma once

#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace PrinterOutput {

// Runs `paint` on the printer the user chose and raises an error when the
// pages did not get there. A printer that writes a PDF file paints through a
// PDF writer of its own on an OutputFile: every write is checked, a failed
// print leaves an older file as it was, and a device or pipe is written to,
// never replaced. `paint` returns false when it could not paint.
void print(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint);

} // namespace PrinterOutput
