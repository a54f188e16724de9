#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace FastaExport {

// The lines as FASTA: ">name", then the letters in lines of `width`
// (all on one line when `width` is 0); UTF-8, lines ending in LF.
QByteArray fasta(const QStringList& names, const std::vector<QByteArray>& sequences,
                 qsizetype width = 60);

// Writes them to `path` through a temporary file in the same folder, so a
// failed export leaves an old file as it was; raises "Cannot create file <path>".
void write(const QString& path, const QStringList& names, const std::vector<QByteArray>& sequences);

} // namespace FastaExport
