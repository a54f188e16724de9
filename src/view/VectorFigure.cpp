/*
 * Writes one drawing callback to an SVG or PDF file, chosen by the file name's ending. The
 * callback paints through a surface wrapped around a painter on the chosen device, which in turn
 * writes into the output file. Only after the painter has ended and the device is gone is the file
 * committed.
 */
#include "view/VectorFigure.h"

#include "model/OutputFile.h"
#include "model/TessaronError.h"
#include "view/ModelSurface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace VectorFigure {

Kind kindOf(const QString& path) {
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return Kind::Svg;
    if (path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return Kind::Pdf;
    return Kind::None;
}

namespace {

const QString title = QStringLiteral("Tessaron model");

// False when the painter cannot start or cannot end properly; in the first case the callback is
// never run.
bool paint(QPaintDevice& device, QSize size, const std::function<void(ModelSurface&)>& draw) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    PainterSurface surface(painter, size);
    draw(surface);
    return painter.end();
}

} // namespace

void write(const QString& path, QSize size, const std::function<void(ModelSurface&)>& draw) {
    const Kind kind = kindOf(path);
    const QString cannot = QStringLiteral("Cannot create file ") + path;
    // Checked before the file is opened, so a wrong ending or a size without area touches nothing
    // on disk.
    if (kind == Kind::None || size.isEmpty())
        throw TessaronError(cannot);
    OutputFile file(path);
    if (!file.open())
        throw FileError(cannot + QStringLiteral(": ") + file.errorString(), path, file.errorString());
    bool painted = false;
    if (kind == Kind::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(file.device());
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        // CSS pixels: the figure shows at the picture's size in browsers and editors.
        svg.setResolution(96);
        svg.setTitle(title);
        painted = paint(svg, size, draw);
    } else {
        QPdfWriter pdf(file.device());
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Tessaron " TESSARON_VERSION));
        // At 72 dots an inch one device unit is one point, so a 400 x 300 picture fills a page of
        // 400 x 300 points.
        pdf.setResolution(72);
        // ExactMatch keeps a size close to a standard paper from being taken for that paper.
        pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        painted = paint(pdf, size, draw);
    }
    // A figure that was not painted whole leaves an older file as it was.
    if (!painted || !file.commit())
        throw FileError(file.errorString().isEmpty() ? cannot : cannot + QStringLiteral(": ") + file.errorString(),
                        path, file.errorString());
}

} // namespace VectorFigure
