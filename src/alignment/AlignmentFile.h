#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Alignment files are plain text: UTF-16 when they begin with its byte-order
// mark, UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252. They
// are saved back in the encoding they were read in, with CR LF line ends.
enum class TextEncoding { Utf8, Utf8WithBom, Windows1252, Utf16Le, Utf16Be };

inline bool isUtf16(TextEncoding e) { return e == TextEncoding::Utf16Le || e == TextEncoding::Utf16Be; }

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

namespace AlignmentFile {

DecodedText decode(QByteArrayView bytes);

// The encoding decode() would choose, without decoding.
TextEncoding detectEncoding(QByteArrayView bytes);

// Checks UTF-8 well-formedness (no overlong forms, no surrogates, nothing
// above U+10FFFF), many ASCII bytes at a time. Returns the length of the
// checked prefix: all of it, or less when the bytes end inside a character
// (when `complete` is false, that is not counted as an error); -1 when the
// bytes are not UTF-8.
qsizetype checkUtf8(QByteArrayView bytes, bool complete);

// Encodes text whose lines end in LF, CR LF or CR with CR LF line ends; every
// other character is kept. UTF-16 is written with its byte-order mark. Text that Windows-1252 cannot hold is written as
// UTF-8 instead, so nothing is lost; `used` tells which encoding was written.
QByteArray encode(QStringView text, TextEncoding encoding, TextEncoding* used = nullptr);

// Reads a whole file; raises "Cannot open file <path>" when it cannot.
DecodedText read(const QString& path);

// Writes a whole file so that a failed save leaves the old file as it was
// (see OutputFile); raises "Cannot create file <path>".
void write(const QString& path, QByteArrayView bytes);

// UTF-8 bytes as UTF-16 in the byte order of `encoding`, without a mark.
QByteArray utf16FromUtf8(QByteArrayView utf8, TextEncoding encoding);

// Windows-1252 byte of a character; -1 when the code page has none.
int windows1252Byte(char16_t c);
char16_t windows1252Char(unsigned char b);

} // namespace AlignmentFile
