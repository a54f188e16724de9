/*
 * Turns the bytes of an alignment file into text and back. On the way in, decode() takes a UTF-16
 * mark at its word; for other bytes detectEncoding() picks UTF-8 if checkUtf8() passes them whole,
 * else Windows-1252, which accepts any byte. On the way out, encode() unifies the line ends and
 * reports the encoding it really used, which can differ from the one asked for. The functions
 * share only a constant code table, so they can be called in any order.
 */
#include "alignment/AlignmentFile.h"

#include "alignment/TextBytes.h"
#include "model/OutputFile.h"

#include <QStringDecoder>
#include <cstring>

namespace AlignmentFile {

namespace {

// 0x80..0x9F of Windows-1252; the five bytes the code page leaves undefined
// map to the C1 controls of the same value, so they survive a round trip.
const char16_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The line ends of a file; U+2028 and U+2029 are characters like any other.
bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

} // namespace

char16_t windows1252Char(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t(b);
}

// The inverse of windows1252Char(): ASCII and 0xA0..0xFF stand for themselves, the rest is
// searched in High. U+20AC is found at index 0 and gives 0x80; U+0100 is not found and gives -1.
int windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (High[i] == c)
            return 0x80 + i;
    return -1;
}

QByteArray utf16FromUtf8(QByteArrayView utf8, TextEncoding encoding) {
    const QString text = QString::fromUtf8(utf8);
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    const bool little = encoding == TextEncoding::Utf16Le;
    // Bytes are placed by shifting, so the result does not depend on the machine's own byte order:
    // U+20AC becomes AC 20 in little-endian and 20 AC in big-endian.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out[2 * i + (little ? 0 : 1)] = char(c & 0xFF);
        out[2 * i + (little ? 1 : 0)] = char(c >> 8);
    }
    return out;
}

DecodedText decode(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The mark is not part of the text.
        const bool little = bytes.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        return {utf16.decode(bytes.sliced(2)), little ? TextEncoding::Utf16Le : TextEncoding::Utf16Be};
    }
    DecodedText out;
    out.encoding = detectEncoding(bytes);
    const qsizetype skip = out.encoding == TextEncoding::Utf8WithBom ? 3 : 0;
    const QByteArrayView text(bytes.constData() + skip, bytes.size() - skip);
    if (out.encoding == TextEncoding::Windows1252) {
        // Each Windows-1252 byte gives exactly one UTF-16 unit, so the text has its final size
        // before the loop fills it.
        out.text.resize(text.size());
        auto* d = reinterpret_cast<char16_t*>(out.text.data());
        for (qsizetype i = 0; i < text.size(); ++i) d[i] = windows1252Char(uchar(text[i]));
    } else {
        // A second mark after the first is a character of the text.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                      QStringDecoder::Flag::ConvertInitialBom);
        out.text = utf8.decode(text);
    }
    return out;
}

QByteArray encode(QStringView text, TextEncoding encoding, TextEncoding* used) {
    if (encoding == TextEncoding::Windows1252) {
        QByteArray out;
        out.reserve(text.size() + text.size() / 32);
        bool representable = true;
        // Stops at the first character without a byte; what was gathered so far is then dropped
        // and the whole text is encoded again below.
        for (qsizetype i = 0; i < text.size() && representable; ++i) {
            const char16_t c = text[i].unicode();
            if (isLineBreak(c)) {
                // CR LF is taken as one break, so "a\r\nb\rc" gets two line ends, not three.
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
                out.append("\r\n", 2);
                continue;
            }
            const int b = windows1252Byte(c);
            if (b < 0)
                representable = false;
            else
                out.append(char(b));
        }
        if (representable) {
            if (used)
                *used = TextEncoding::Windows1252;
            return out;
        }
        encoding = TextEncoding::Utf8;
    }
    QString crlf;
    crlf.reserve(text.size() + text.size() / 32);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isLineBreak(c)) {
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            crlf.append(QLatin1String("\r\n"));
        } else {
            crlf.append(QChar(c));
        }
    }
    QByteArray out;
    if (isUtf16(encoding)) {
        out = encoding == TextEncoding::Utf16Le ? "\xFF\xFE" : "\xFE\xFF";
        out += utf16FromUtf8(crlf.toUtf8(), encoding);
        if (used)
            *used = encoding;
        return out;
    }
    if (encoding == TextEncoding::Utf8WithBom)
        out = "\xEF\xBB\xBF";
    out += crlf.toUtf8();
    if (used)
        *used = encoding;
    return out;
}

DecodedText read(const QString& path) {
    const auto bytes = TextBytes::read(path);
    // For a UTF-16 file decode() sees the converted bytes and would report UTF-8, and a save based
    // on that would change the file's encoding.
    DecodedText d = decode(bytes->all());
    d.encoding = bytes->encoding(); // UTF-16 is held as UTF-8
    return d;
}

qsizetype checkUtf8(QByteArrayView bytes, bool complete) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (i + 32 <= n) {
            quint64 w[4];
            std::memcpy(w, s + i, 32);
            // A byte outside ASCII has its top bit set, so one test of the four words joined by OR
            // covers all 32 bytes.
            if (((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ULL) == 0) {
                i += 32;
                continue;
            }
        }
        if (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        // Bounds for the second byte only; later bytes may be anything in 0x80..0xBF.
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            // E0 80..9F would be an overlong form, and ED A0..BF a surrogate (ED A0 80 is U+D800).
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            // F0 80..8F would be overlong, and F4 90 80 80 would be U+110000, past the last code
            // point.
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            // A stray continuation byte, C0 or C1 (overlong), or F5 and above.
            return -1;
        }
        for (int k = 1; k <= extra; ++k) {
            // Returns where the cut character starts, so that a caller can join its bytes to the
            // next piece: 61 E2 82 gives 1.
            if (i + k >= n)
                return complete ? -1 : i;
            const unsigned char t = s[i + k];
            if (k == 1 ? (t < lo || t > hi) : (t < 0x80 || t > 0xBF))
                return -1;
        }
        i += extra + 1;
    }
    return n;
}

TextEncoding detectEncoding(QByteArrayView bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16Be;
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    // The UTF-8 mark is itself valid UTF-8 and is checked with the rest. One bad byte anywhere, or
    // a character cut off at the end, makes the file Windows-1252 even when it has the mark. An
    // empty file counts as UTF-8.
    if (checkUtf8(bytes, true) != bytes.size())
        return TextEncoding::Windows1252;
    return bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
}

void write(const QString& path, QByteArrayView bytes) { OutputFile::writeWhole(path, bytes); }

} // namespace AlignmentFile
