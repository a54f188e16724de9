/*
 * Paints straight on the printer or, for PDF output with a file name, through a QPdfWriter on an
 * OutputFile committed only after painting succeeds; either path throws on failure.
 */
#include "app/program/PrinterOutput.h"

#include "model/OutputFile.h"
#include "model/TessaronError.h"

#include <QPdfWriter>
#include <QPrinter>

namespace PrinterOutput {

void print(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint) {
    const QString path = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || path.isEmpty()) {
        if (!paint(printer) || printer.printerState() == QPrinter::Error)
            throw TessaronError(QStringLiteral("Printing failed"));
        return;
    }
    // QPrinter's own PDF output ignores failed writes: on a full disk it
    // leaves a cut file and reports success.
    OutputFile out(path);
    bool painted = out.open();
    // This block ends the writer's life before commit, so it cannot touch the device afterwards.
    if (painted) {
        QPdfWriter pdf(out.device());
        // The callback gets this writer, not the printer, so a setting not copied here would not
        // reach the PDF.
        pdf.setPdfVersion(printer.pdfVersion());
        pdf.setResolution(printer.resolution());
        pdf.setPageLayout(printer.pageLayout());
        pdf.setPageRanges(printer.pageRanges());
        pdf.setTitle(printer.docName());
        pdf.setCreator(printer.creator());
        painted = paint(pdf);
    }
    // A failed open or paint skips commit.
    if (!painted || !out.commit()) {
        const QString reason = out.errorString();
        throw FileError(QStringLiteral("Printing failed: cannot create file ") + path +
                            (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason),
                        path, reason);
    }
}

} // namespace PrinterOutput
