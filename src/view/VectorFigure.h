#pragma once

#include <QSize>
#include <QString>
#include <functional>

class ModelSurface;

// The model picture as a vector figure: SVG when the name ends in .svg, PDF
// when it ends in .pdf. The drawing runs on a painter surface of the given
// size in pixels (one PDF point per pixel), so the figure has the bitmap's
// size and places. The file is replaced only when the whole figure is written;
// a device or a pipe is written to, never replaced.
namespace VectorFigure {

enum class Kind { None, Svg, Pdf };

// The kind the file name asks for; None for any other ending.
Kind kindOf(const QString& path);

// Writes the figure; raises a TessaronError naming the file when it cannot.
void write(const QString& path, QSize size, const std::function<void(ModelSurface&)>& draw);

} // namespace VectorFigure
