/*
 * Lays out named sequences as FASTA text in one block of memory and writes that text to disk,
 * packed when the file name asks for it. The text is made in two passes: the first encodes the
 * headers and adds up the exact size, the second copies everything through a raw pointer without
 * further checks, so the two must agree byte for byte. The overloads taking a QStringList turn it
 * into LineNames and call their counterparts.
 */
#include "formats/FastaExport.h"

#include "alignment/AlignmentFile.h"
#include "alignment/Compression.h"

#include <algorithm>
#include <cstring>

namespace FastaExport {

QByteArray fasta(const LineNames& names, const std::vector<QByteArray>& sequences, int kind,
                 qsizetype width) {
    qsizetype size = 0;
    std::vector<QByteArray> headers;
    headers.reserve(sequences.size());
    for (size_t i = 0; i < sequences.size(); ++i) {
        // A name in UTF-8 (or in ASCII) is written as it stands.
        const qsizetype k = qsizetype(i);
        // A sequence beyond the last name still gets a header line, a bare ">".
        if (k >= names.size())
            headers.emplace_back();
        else if (names.encoding(k) != TextEncoding::Windows1252)
            headers.push_back(names.bytes(k).toByteArray());
        else
            headers.push_back(names.at(k).toUtf8());
        const qsizetype n = sequences[i].size();
        // The minimum of 1 keeps an empty sequence from causing a division by zero below.
        const qsizetype step = width > 0 ? width : std::max<qsizetype>(n, 1);
        // With 130 letters and a width of 60, the body takes 130 bytes plus (130 + 59) / 60 = 3
        // line ends; the 2 are for ">" and the header's LF.
        size += 2 + headers.back().size() + n + (n + step - 1) / step;
    }
    QByteArray out;
    out.resize(size);
    char* p = out.data();
    for (size_t i = 0; i < sequences.size(); ++i) {
        *p++ = '>';
        std::memcpy(p, headers[i].constData(), size_t(headers[i].size()));
        p += headers[i].size();
        *p++ = '\n';
        const QByteArray& s = sequences[i];
        const qsizetype step = width > 0 ? width : std::max<qsizetype>(s.size(), 1);
        for (qsizetype k = 0; k < s.size(); k += step) {
            const qsizetype n = std::min(step, s.size() - k);
            std::memcpy(p, s.constData() + k, size_t(n));
            // Only the copy is changed; the caller's sequences keep their "t".
            if (kind == 2)
                std::replace(p, p + n, 't', '*');
            p += n;
            *p++ = '\n';
        }
    }
    out.resize(p - out.constData());
    return out;
}

QByteArray fasta(const QStringList& names, const std::vector<QByteArray>& sequences, int kind,
                 qsizetype width) {
    return fasta(LineNames::fromList(names), sequences, kind, width);
}

void write(const QString& path, const LineNames& names, const std::vector<QByteArray>& sequences,
           int kind) {
    // A name ending .gz, .bz2, .xz or .zst is written packed so, as Save does.
    const Compression::Kind packed = Compression::fromName(path);
    const QByteArray text = fasta(names, sequences, kind);
    AlignmentFile::write(path, packed == Compression::Kind::None ? text
                                                                 : Compression::pack(text, packed));
}

void write(const QString& path, const QStringList& names, const std::vector<QByteArray>& sequences,
           int kind) {
    write(path, LineNames::fromList(names), sequences, kind);
}

} // namespace FastaExport
