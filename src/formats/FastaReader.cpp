#include "formats/Bytes.h"
#include "formats/FormatReaders.h"
#include "formats/LineSource.h"
#include "formats/SequenceSink.h"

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

} // namespace FormatReaders
