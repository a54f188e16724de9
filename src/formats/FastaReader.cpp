/*
 * Splits FASTA text into sequences and passes them to a SequenceSink, either line by line from a
 * LineSource or in long stretches from bytes already in memory. The in-memory reader looks for
 * header and comment lines with memchr and hands over what lies between them, line ends included.
 * It does so only when the bytes start with ">"; otherwise it wraps them in MemoryLines and uses
 * the line reader, which copes with a byte-order mark, leading text and input without a header.
 */
#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

#include <cstring>

namespace FormatReaders {

namespace {

// The header's first word.
QByteArrayView firstWord(QByteArrayView header) {
    const QByteArrayView rest = Bytes::trimmedStart(header);
    return rest.first(Bytes::wordEnd(rest, 0));
}

} // namespace

void appendResidues(std::string& to, QByteArrayView from) {
    for (const char c : from)
        if (!Bytes::blank(c) && !Bytes::digit(c))
            to.push_back(c);
}

void readFasta(LineSource& lines, SequenceSink& sink) {
    QByteArrayView line;
    bool open = false;
    while (lines.next(&line)) {
        if (line.startsWith('>')) {
            // A header also closes the sequence before it; nothing is open yet at the first one.
            if (open)
                sink.endSequence();
            sink.beginSequence(firstWord(line.sliced(1)));
            open = true;
        } else if (open && !line.startsWith(';')) {
            sink.appendResidues(line);
        }
    }
    if (open)
        sink.endSequence();
    else
        throw FormatError(0, QStringLiteral("there is no \">\" header line"));
}

void readFastaBytes(QByteArrayView b, SequenceSink& sink) {
    if (!b.startsWith('>')) {
        MemoryLines lines(b);
        readFasta(lines, sink);
        return;
    }
    const char* const begin = b.data();
    const char* const end = begin + b.size();
    const auto lineEnd = [end](const char* p) {
        while (p < end && *p != '\n' && *p != '\r') ++p;
        return p;
    };
    // Steps over one line end, be it LF, CR or CR LF; at the end of the bytes it stays put.
    const auto afterLineEnd = [end](const char* p) {
        if (p < end && *p == '\r') ++p;
        else if (p < end) return p + 1;
        return p < end && *p == '\n' ? p + 1 : p;
    };
    // The first `c` at a line start in [p, to), or `to`.
    const auto atLineStart = [begin](const char* p, const char* to, char c) {
        for (const char* from = p; from < to;) {
            const void* q = std::memchr(from, c, size_t(to - from));
            if (!q) break;
            const char* at = static_cast<const char*>(q);
            // The test for the first byte has to come before at[-1], which would otherwise lie
            // outside the bytes. A match in the middle of a line is passed over.
            if (at == begin || at[-1] == '\n' || at[-1] == '\r') return at;
            from = at + 1;
        }
        return to;
    };
    const char* p = begin; // at a header line
    while (p < end) {
        const char* const nameEnd = lineEnd(p);
        sink.beginSequence(firstWord(QByteArrayView(p + 1, nameEnd - p - 1)));
        const char* const body = afterLineEnd(nameEnd);
        const char* const next = atLineStart(body, end, '>');
        // The lines go over together, without the ";" comment lines among them.
        const char* from = body;
        // With the lines AC, ;x and GT the sink gets AC with its line end, then GT with its own.
        for (const char* c = atLineStart(body, next, ';'); c < next;
             c = atLineStart(from, next, ';')) {
            sink.appendResidues(QByteArrayView(from, c - from));
            from = afterLineEnd(lineEnd(c));
        }
        if (from < next)
            sink.appendResidues(QByteArrayView(from, next - from));
        p = next;
    }
    sink.endSequence();
}

} // namespace FormatReaders
