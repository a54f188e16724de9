#pragma once

#include "alignment/AlignmentFile.h"
#include "alignment/TextBytes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <vector>

class ByteText;

// The lines of a byte text as the editor would hold them, found once: a
// line ends at CR, LF or CR LF, the appended lines follow the file's last
// line, and a text ending in a line break has an empty last line. Each line
// is decoded only when asked for. Holds the bytes it was made from, so it
// stays valid while the text grows; a new one sees the appended lines.
class ByteTextLines {
public:
    ByteTextLines() = default;
    explicit ByteTextLines(const ByteText& text);

    // At least one line: an empty text has one empty line.
    qsizetype count() const { return qsizetype(m_starts.size()); }
    // The line's bytes, without its line break.
    QByteArrayView bytes(qsizetype line) const;
    // The line as the editor holds it.
    QString line(qsizetype line) const;
    // Whether the line's bytes are all ASCII, so that each is one character.
    bool isAscii(qsizetype line) const;

private:
    std::shared_ptr<const TextBytes> m_file;
    QByteArray m_tail;
    TextEncoding m_encoding = TextEncoding::Utf8;
    std::vector<qsizetype> m_starts{0}; // where each line starts in its part
    qsizetype m_firstTailLine = 1;      // the lines from here are appended ones
};
