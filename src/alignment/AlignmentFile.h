#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Alignment files are plain text: UTF-8 when the bytes are valid UTF-8,
// otherwise Windows-1252. They are saved back in the encoding they were read
// in, with CR LF line ends.
enum class TextEncoding { Utf8, Utf8WithBom, Windows1252 };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

namespace AlignmentFile {

DecodedText decode(const QByteArray& bytes);

// The encoding decode() would choose, without decoding.
TextEncoding detectEncoding(const QByteArray& bytes);

// Decodes in pieces of about `pieceSize` bytes that end at line breaks, so
// a large file never has to stand whole as text next to its bytes.
void decodeInPieces(const QByteArray& bytes, TextEncoding encoding, qsizetype pieceSize,
                    const std::function<void(const QString& piece)>& take);

// Reads a file in two passes, a piece at a time: the first finds its
// encoding, the second hands over decoded pieces of about `pieceSize` bytes
// that end at line breaks. Neither the whole file nor its whole text is ever
// held here. Raises "Cannot open file <path>" when the file cannot be read;
// nothing is handed over then unless the second pass fails midway.
TextEncoding readInPieces(const QString& path, qsizetype pieceSize,
                          const std::function<void(const QString& piece)>& take);

// Encodes text whose lines end in LF (or CR LF, CR, U+2028, U+2029) with CR LF
// line ends. Text that Windows-1252 cannot hold is written as UTF-8 instead,
// so nothing is lost; `used` tells which encoding was written.
QByteArray encode(QStringView text, TextEncoding encoding, TextEncoding* used = nullptr);

// Reads a whole file; raises "Cannot open file <path>" when it cannot.
DecodedText read(const QString& path);

// Writes a whole file through a temporary file in the same folder, so a
// failed save leaves the old file as it was; raises "Cannot create file <path>".
void write(const QString& path, const QByteArray& bytes);

// Windows-1252 byte of a character; -1 when the code page has none.
int windows1252Byte(char16_t c);
char16_t windows1252Char(unsigned char b);

} // namespace AlignmentFile
