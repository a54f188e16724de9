#pragma once

#include "alignment/LineNames.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace FastaExport {

// The lines as FASTA: ">name", then the letters as the parser read them,
// in lines of `width` (all on one line when `width` is 0); UTF-8, lines
// ending in LF. In an amino-acid alignment (kind 2) the terminator "t" is
// written "*", as other programs read it ("t" would be threonine to them).
QByteArray fasta(const LineNames& names, const std::vector<QByteArray>& sequences, int kind,
                 qsizetype width = 60);
QByteArray fasta(const QStringList& names, const std::vector<QByteArray>& sequences, int kind,
                 qsizetype width = 60);

// Writes them to `path` through a temporary file in the same folder, so a
// failed export leaves an old file as it was; raises "Cannot create file <path>".
// A name ending .gz, .bz2, .xz or .zst is written packed that way.
void write(const QString& path, const LineNames& names, const std::vector<QByteArray>& sequences,
           int kind);
void write(const QString& path, const QStringList& names, const std::vector<QByteArray>& sequences,
           int kind);

} // namespace FastaExport
