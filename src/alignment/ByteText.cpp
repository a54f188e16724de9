/*
 * Handles a text as the file's bytes plus a tail of appended lines, and measures, decodes and
 * saves it piece by piece instead of as one large string. The methods take the two parts in order:
 * the file in its own text encoding, then the tail, held as UTF-8, with a line break between them
 * if the file does not end in one. Saving turns the file's line ends into CR LF and gathers small
 * pieces in a StagedWriter, whose last bytes go out only with flush().
 */
#include "alignment/ByteText.h"

#include "alignment/EditorCharacters.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

bool isBreak(char c) { return c == '\r' || c == '\n'; }

// Collects small pieces into larger ones before they are written.
class StagedWriter {
public:
    // Only a reference to the function is kept, so it must outlive the writer.
    explicit StagedWriter(const std::function<bool(QByteArrayView)>& write) : m_write(write) {
        m_buffer.reserve(Size);
    }
    bool put(QByteArrayView b) {
        if (!m_ok)
            return false;
        // Pieces of 1 MiB or more skip the buffer. What is buffered must go out first to keep the
        // order.
        if (b.size() >= Size / 4) {
            return flush() && (m_ok = m_write(b));
        }
        m_buffer.append(b);
        if (m_buffer.size() >= Size)
            return flush();
        return true;
    }
    bool flush() {
        // After a failed write nothing more is written, and every later put() or flush() returns
        // false.
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_write(m_buffer);
        m_buffer.clear();
        return m_ok;
    }

private:
    static constexpr qsizetype Size = qsizetype(4) << 20;
    const std::function<bool(QByteArrayView)>& m_write;
    QByteArray m_buffer;
    bool m_ok = true;
};

// Puts the bytes with every line end made CR LF.
bool putWithCrLf(QByteArrayView b, StagedWriter& out) {
    const qsizetype n = b.size();
    qsizetype from = 0, i = 0;
    while (true) {
        i = findLineEnd(b.data(), i, n);
        if (i >= n)
            break;
        // A pair that is already right stays in the run from `from`, so such text goes out in long
        // runs: "a\nb\r\nc" is put as "a", a CR LF, then "b\r\nc" whole.
        if (b[i] == '\r' && i + 1 < n && b[i + 1] == '\n') {
            i += 2; // already CR LF
            continue;
        }
        if (!out.put(b.sliced(from, i - from)) || !out.put("\r\n"))
            return false;
        from = ++i;
    }
    return out.put(b.sliced(from, n - from));
}

// The same for Windows-1252 bytes, written as UTF-8.
bool putWindows1252AsUtf8(QByteArrayView b, StagedWriter& out) {
    QByteArray piece;
    constexpr qsizetype Step = qsizetype(1) << 20;
    for (qsizetype from = 0, to = 0; from < b.size(); from = to) {
        to = std::min(b.size(), from + Step);
        // Cut between the two, each half would look like a line end of its own and one break would
        // become two.
        if (to < b.size() && b[to - 1] == '\r' && b[to] == '\n')
            ++to; // CR LF stays in one piece
        const QByteArrayView part = b.sliced(from, to - from);
        piece.clear();
        for (char c : part) {
            if (uchar(c) < 0x80) {
                piece.append(c);
            } else {
                const char16_t u = AlignmentFile::windows1252Char(uchar(c));
                // U+00E9 becomes the two bytes C3 A9, U+20AC the three bytes E2 82 AC. The last
                // byte is appended below for both lengths.
                if (u < 0x800) {
                    piece.append(char(0xC0 | (u >> 6)));
                } else {
                    piece.append(char(0xE0 | (u >> 12)));
                    piece.append(char(0x80 | ((u >> 6) & 0x3F)));
                }
                piece.append(char(0x80 | (u & 0x3F)));
            }
        }
        if (!putWithCrLf(piece, out))
            return false;
    }
    return true;
}

QString decodeUtf8(QByteArrayView b) {
    // A U+FEFF that begins a piece is a character of the text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(b);
}

void decodeInto(QByteArrayView b, TextEncoding encoding, QString& piece) {
    if (encoding == TextEncoding::Windows1252) {
        // Each byte of this code page gives one UTF-16 unit, so the size is known beforehand.
        piece.resize(b.size());
        auto* d = reinterpret_cast<char16_t*>(piece.data());
        for (qsizetype i = 0; i < b.size(); ++i) d[i] = AlignmentFile::windows1252Char(uchar(b[i]));
        return; // the code page has none of the characters the editor writes otherwise
    }
    piece = decodeUtf8(b);
    // The second copy is made only when the piece holds such characters.
    if (EditorCharacters::anySpecial(piece)) {
        QString escaped;
        escaped.reserve(piece.size() + 16);
        EditorCharacters::appendForEditor(piece, escaped);
        piece = std::move(escaped);
    }
}

// Keeps the bytes that in-place sequences point into: the file's and the
// appended lines as they were when the lines were taken.
struct LineBytes {
    std::shared_ptr<const TextBytes> file;
    QByteArray tail;
};

} // namespace

ByteText::ByteText(std::shared_ptr<const TextBytes> bytes) : m_bytes(std::move(bytes)) {}

void ByteText::appendLines(const QStringList& lines) {
    if (lines.isEmpty())
        return;
    // The kept length may be too small now; -1 makes longestLine() measure again.
    m_longest = -1;
    // Settled at the first append only, since from then on the tail itself ends in CR LF. An empty
    // file needs no break.
    if (m_tail.isEmpty()) {
        const QByteArrayView t = m_bytes->text();
        m_breakBeforeTail = !t.isEmpty() && !isBreak(t.back());
    }
    for (const QString& line : lines) {
        m_tail += line.toUtf8();
        m_tail += "\r\n";
    }
    m_modified = true;
}

ByteLines ByteText::lines() const {
    // The views below must point into this owner's tail, not m_tail, which a later appendLines()
    // changes while the lines may still be in use.
    auto owner = std::make_shared<const LineBytes>(LineBytes{m_bytes, m_tail});
    std::vector<ByteLines::Piece> pieces;
    pieces.push_back({m_bytes->text(), m_bytes->textEncoding()});
    if (!owner->tail.isEmpty())
        pieces.push_back({QByteArrayView(owner->tail), TextEncoding::Utf8});
    return ByteLines(std::move(pieces), std::move(owner));
}

qint64 ByteText::editorLength() const {
    qint64 units = 0;
    // Counts UTF-16 units without decoding: in UTF-8 each byte that is not a continuation byte
    // starts a character, so C3 A9 counts as 1.
    const auto count = [&](QByteArrayView b, bool utf8) {
        const qsizetype n = b.size();
        for (qsizetype i = 0; i < n; ++i) {
            const uchar c = uchar(b[i]);
            // The CR is skipped and the LF counted on the next round; a lone CR or LF counts by
            // itself.
            if (c == '\r' && i + 1 < n && b[i + 1] == '\n')
                continue; // CR LF is one break
            if (!utf8 || (c & 0xC0) != 0x80)
                ++units;
            if (utf8 && c >= 0xF0)
                ++units; // a surrogate pair
            // U+FDD2 to U+FDD6 are written with a second character.
            if (utf8 && c == 0xEF && i + 2 < n && uchar(b[i + 1]) == 0xB7 &&
                uchar(b[i + 2]) >= 0x92 && uchar(b[i + 2]) <= 0x96)
                ++units;
        }
    };
    count(m_bytes->text(), m_bytes->textEncoding() != TextEncoding::Windows1252);
    if (m_breakBeforeTail)
        ++units;
    // The tail is UTF-8 whatever the file's encoding is.
    count(m_tail, true);
    return units;
}

qint64 ByteText::longestLine() const {
    if (m_longest >= 0)
        return m_longest;
    ByteLines l = lines();
    qint64 longest = 0;
    for (qsizetype i = 0; l.has(i); ++i) {
        const QByteArrayView b = l.line(i);
        // A line never has more characters than bytes.
        if (b.size() <= longest)
            continue;
        // In an ASCII line, bytes and characters are equal in number, so only other lines that
        // could set a new maximum are decoded.
        const bool ascii = std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
        longest = std::max<qint64>(longest, ascii ? b.size() : l.decode(i, b).size());
    }
    m_longest = longest;
    return longest;
}

QString ByteText::editorLine(QByteArrayView bytes, TextEncoding encoding) {
    QString line;
    decodeInto(bytes, encoding, line);
    return line;
}

bool ByteText::decodeForEditor(qsizetype pieceSize, const std::function<void(const QString&)>& take,
                               const ProgressStep& progress) const {
    const QByteArrayView text = m_bytes->text();
    const TextEncoding encoding = m_bytes->textEncoding();
    const qsizetype n = text.size();
    const qint64 total = qint64(n) + m_tail.size();
    // A character takes at most 4 bytes in UTF-8, so with 16 or more the step back below still
    // leaves a piece that moves forward.
    pieceSize = std::max<qsizetype>(pieceSize, 16);
    QString piece;
    for (qsizetype start = 0; start < n;) {
        qsizetype end = std::min(n, start + pieceSize);
        // Moves the cut back to the start of a character: if it falls after E2 82 of E2 82 AC, it
        // goes back two bytes and the next piece begins with E2.
        if (end < n && encoding != TextEncoding::Windows1252)
            while (end > start + 1 && (uchar(text[end]) & 0xC0) == 0x80) --end;
        // Keeps CR LF together, so a piece can be one byte longer than asked for.
        if (end < n && text[end - 1] == '\r' && text[end] == '\n')
            ++end;
        decodeInto(text.sliced(start, end - start), encoding, piece);
        take(piece);
        start = end;
        // Stopping here leaves the pieces already handed over with the caller, and the tail is not
        // sent.
        if (progress && !progress(start, total))
            return false;
    }
    if (!m_tail.isEmpty()) {
        decodeInto(m_tail, TextEncoding::Utf8, piece);
        if (m_breakBeforeTail)
            piece.prepend(QLatin1Char('\n'));
        take(piece);
    }
    return true;
}

bool ByteText::save(const std::function<bool(QByteArrayView)>& write, TextEncoding* used) const {
    if (isUtf16(m_bytes->encoding())) {
        // The text is held as UTF-8: written as UTF-8 would be, each piece
        // then turned into UTF-16 (the pieces end at line ends, so no
        // character is cut).
        const TextEncoding utf16 = m_bytes->encoding();
        // Needs a name of its own: StagedWriter keeps a reference, and a temporary function would
        // be gone before the first put().
        const std::function<bool(QByteArrayView)> asUtf16 = [&](QByteArrayView b) {
            return write(AlignmentFile::utf16FromUtf8(b, utf16));
        };
        // The byte order mark is already UTF-16, so it goes straight to write, ahead of anything
        // staged.
        if (!write(utf16 == TextEncoding::Utf16Le ? "\xFF\xFE" : "\xFE\xFF"))
            return false;
        StagedWriter out(asUtf16);
        bool ok = putWithCrLf(m_bytes->text(), out);
        if (ok && !m_tail.isEmpty()) {
            if (m_breakBeforeTail)
                ok = out.put("\r\n");
            ok = ok && out.put(m_tail);
        }
        ok = ok && out.flush();
        if (used)
            *used = utf16;
        return ok;
    }
    const TextEncoding fileEncoding = m_bytes->encoding();
    TextEncoding encoding = fileEncoding;
    QByteArray tail;
    // The tail is encoded before anything is written, because its letters can change the encoding
    // of the whole file.
    if (!m_tail.isEmpty()) {
        const QString lines = decodeUtf8(m_tail);
        if (fileEncoding == TextEncoding::Windows1252) {
            TextEncoding fits = fileEncoding;
            tail = AlignmentFile::encode(lines, fileEncoding, &fits);
            encoding = fits; // UTF-8 for all when the code page cannot hold the lines
        } else {
            // Plain UTF-8 even when the file has a byte order mark, which belongs only at the very
            // start.
            tail = AlignmentFile::encode(lines, TextEncoding::Utf8);
        }
    }
    StagedWriter out(write);
    bool ok = true;
    if (encoding == TextEncoding::Utf8WithBom)
        ok = out.put("\xEF\xBB\xBF");
    // The one case where the file's own bytes are converted: the appended lines did not fit the
    // code page.
    if (ok && fileEncoding == TextEncoding::Windows1252 && encoding == TextEncoding::Utf8)
        ok = putWindows1252AsUtf8(m_bytes->text(), out);
    else if (ok)
        ok = putWithCrLf(m_bytes->text(), out);
    if (ok && !tail.isEmpty()) {
        if (m_breakBeforeTail)
            ok = out.put("\r\n");
        ok = ok && out.put(tail);
    }
    // Up to 4 MiB may still be waiting, so success is known only after this.
    ok = ok && out.flush();
    if (used)
        *used = encoding;
    return ok;
}

QByteArray ByteText::savedBytes(TextEncoding* used) const {
    QByteArray all;
    // Appending never reports failure, so the result of save() is not looked at.
    save(
        [&](QByteArrayView b) {
            all.append(b);
            return true;
        },
        used);
    return all;
}
