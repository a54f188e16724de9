#include "alignment/AlignmentFile.h"

#include "model/TessaronError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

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

bool isLineBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

} // namespace

char16_t windows1252Char(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? High[b - 0x80] : char16_t(b);
}

int windows1252Byte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (High[i] == c)
            return 0x80 + i;
    return -1;
}

DecodedText decode(const QByteArray& bytes) {
    DecodedText out;
    QByteArrayView data(bytes);
    const bool bom = data.startsWith("\xEF\xBB\xBF");
    if (bom)
        data = data.sliced(3);
    // The mark is taken off above; the decoder must not eat a second one.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(data);
    if (!utf8.hasError()) {
        out.text = std::move(text);
        out.encoding = bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
        return out;
    }
    text = QString(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = windows1252Char(uchar(bytes[i]));
    out.text = std::move(text);
    out.encoding = TextEncoding::Windows1252;
    return out;
}

QByteArray encode(QStringView text, TextEncoding encoding, TextEncoding* used) {
    if (encoding == TextEncoding::Windows1252) {
        QByteArray out;
        out.reserve(text.size() + text.size() / 32);
        bool representable = true;
        for (qsizetype i = 0; i < text.size() && representable; ++i) {
            const char16_t c = text[i].unicode();
            if (isLineBreak(c)) {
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
    if (encoding == TextEncoding::Utf8WithBom)
        out = "\xEF\xBB\xBF";
    out += crlf.toUtf8();
    if (used)
        *used = encoding;
    return out;
}

DecodedText read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TessaronError(QStringLiteral("Cannot open file ") + path);
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw TessaronError(QStringLiteral("Cannot open file ") + path);
    return decode(bytes);
}

void write(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // commit() does not notice when the last buffered bytes fail to reach the
    // disk and would put the cut file in place of the old one: flush first.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() ||
        !f.commit())
        throw TessaronError(QStringLiteral("Cannot create file ") + path);
}

} // namespace AlignmentFile
