/*
 * Cuts bytes into lines, from memory or from a file read piece by piece. LineSplitter finds the
 * line ends in one piece, and both sources drive it. When it finds no more, MemoryLines gives out
 * the rest as the last line, while FileLines moves the rest to the front of its buffer, reads on
 * and points the splitter at the buffer anew. The lines are views into those bytes, so a refill of
 * the buffer invalidates them. A CR LF that falls across two pieces is joined by a flag kept
 * between calls.
 */
#include "formats/LineSource.h"

#include "model/TessaronError.h"

#include <QFile>
#include <cstring>

QByteArrayView LineSource::withoutByteOrderMark(QByteArrayView line) {
    // The count is compared before it goes up, so only the first line handed out is tested for the
    // mark.
    if (m_lineNumber++ == 0 && line.startsWith("\xEF\xBB\xBF"))
        return line.sliced(3);
    return line;
}

void LineSplitter::reset(const char* begin, const char* end) {
    m_pos = begin;
    m_end = end;
    m_lf = m_cr = nullptr; // searched when first needed
}

bool LineSplitter::next(const char** lineBegin, const char** lineEnd) {
    if (m_pos >= m_end)
        return false;
    const auto find = [this](char c, const char*& cached) {
        // A position still ahead of m_pos is used again. m_end stands for "none found" and stays
        // valid too, so a file with LF alone is searched for CR just once per piece.
        if (!cached || cached < m_pos) {
            const void* p = std::memchr(m_pos, c, size_t(m_end - m_pos));
            cached = p ? static_cast<const char*>(p) : m_end;
        }
        return cached;
    };
    const char* lf = find('\n', m_lf);
    const char* cr = find('\r', m_cr);
    if (lf == m_end && cr == m_end)
        return false;
    *lineBegin = m_pos;
    if (cr < lf) {
        *lineEnd = cr;
        // At the end of the piece a CR LF may be split; FileLines looks at that.
        m_pos = cr + 1 == m_end ? m_end : cr + 1 + (cr[1] == '\n');
    } else {
        *lineEnd = lf;
        m_pos = lf + 1;
    }
    return true;
}

MemoryLines::MemoryLines(QByteArrayView bytes) : m_bytes(bytes) {
    m_split.reset(bytes.data(), bytes.data() + bytes.size());
}

bool MemoryLines::next(QByteArrayView* line) {
    if (m_done)
        return false;
    const char *b = nullptr, *e = nullptr;
    if (!m_split.next(&b, &e)) {
        m_done = true;
        const char* rest = m_split.position();
        const char* end = m_bytes.data() + m_bytes.size();
        // No rest means that the bytes were empty or ended in a line end, so there is no further
        // line.
        if (!rest || rest >= end)
            return false;
        b = rest;
        e = end;
    }
    *line = withoutByteOrderMark(QByteArrayView(b, e - b));
    return true;
}

FileLines::FileLines(const QString& path, qsizetype pieceSize)
    : m_path(path), m_file(std::make_unique<QFile>(path)), m_pieceSize(pieceSize) {
    if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw TessaronError(QStringLiteral("Cannot open file ") + path);
    m_size = m_file->size();
    m_split.reset(nullptr, nullptr);
}

FileLines::~FileLines() = default;

void FileLines::failRead() const {
    throw TessaronError(QStringLiteral("Cannot read file ") + m_path + QStringLiteral(": ") +
                        m_file->errorString());
}

bool FileLines::fill() {
    if (m_eof)
        return false;
    // Keep the unfinished line at the front and read behind it.
    const qsizetype rest = m_filled - m_begin;
    if (m_begin > 0 && rest > 0)
        std::memmove(m_buffer.data(), m_buffer.constData() + m_begin, size_t(rest));
    m_filled = rest;
    m_begin = 0;
    qsizetype room = qsizetype(m_buffer.size()) - m_filled;
    // With less than half a piece of room the reads would become small, so the buffer grows first.
    // It grows to at least three times the bytes kept, which holds down the number of reads and
    // moves when one line is very long.
    if (room < std::max<qsizetype>(m_pieceSize / 2, 1)) {
        const qsizetype want = std::max<qsizetype>(m_pieceSize, 2 * m_filled);
        m_buffer.resize(m_filled + want);
        room = want;
    }
    const qint64 got = m_file->read(m_buffer.data() + m_filled, room);
    if (got < 0)
        failRead();
    if (got == 0) {
        m_eof = true;
        // A file cut while it is read (a program writing it anew) would come
        // in as its first part, without a word.
        if (m_read < m_size)
            throw TessaronError(QStringLiteral("Cannot read file ") + m_path +
                                QStringLiteral(": the file changed while it was read"));
        return false;
    }
    m_read += got;
    m_filled += got;
    return true;
}

QByteArrayView FileLines::head(qsizetype n) {
    while (m_filled - m_begin < n && fill()) {
    }
    // fill() may have moved or reallocated the bytes, so the splitter needs fresh pointers.
    // m_begin still marks the first byte not handed out, and next() gives these same bytes again.
    m_split.reset(m_buffer.constData() + m_begin, m_buffer.constData() + m_filled);
    return QByteArrayView(m_buffer.constData() + m_begin, std::min(n, m_filled - m_begin));
}

bool FileLines::next(QByteArrayView* line) {
    for (;;) {
        const char *b = nullptr, *e = nullptr;
        if (m_split.next(&b, &e)) {
            const char* base = m_buffer.constData();
            m_begin = m_split.position() - base;
            if (m_crPending && b == e && e == base + (m_begin - 1) && *e == '\n') {
                // The LF of a CR LF whose CR ended the last piece.
                m_crPending = false;
                continue;
            }
            m_crPending = false;
            if (*e == '\r' && m_begin == m_filled)
                m_crPending = true; // an LF may start the next piece
            *line = withoutByteOrderMark(QByteArrayView(b, e - b));
            return true;
        }
        // fill() keeps the bytes from m_begin on, so m_begin has to catch up with the splitter
        // first. While the splitter has no piece its position is null and m_begin stands.
        m_begin = m_split.position() ? m_split.position() - m_buffer.constData() : m_begin;
        if (!fill()) {
            if (m_begin >= m_filled)
                return false;
            // The last line has no line end.
            *line = withoutByteOrderMark(QByteArrayView(m_buffer.constData() + m_begin, m_filled - m_begin));
            // Marks the rest as handed out, so the next call returns false.
            m_begin = m_filled;
            m_split.reset(nullptr, nullptr);
            m_crPending = false;
            return true;
        }
        m_split.reset(m_buffer.constData() + m_begin, m_buffer.constData() + m_filled);
    }
}
