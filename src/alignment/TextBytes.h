#pragma once

#include "alignment/AlignmentFile.h"
#include "alignment/Progress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

// The bytes of a text file, read once, and the encoding they are in: UTF-8
// when they are valid UTF-8 (with or without a byte order mark), otherwise
// Windows-1252. The alignment letters are ASCII in both, so the parser reads
// them straight from here; only names and notes need decoding.
class TextBytes {
public:
    // Reads a regular file whole. Raises FileError "Cannot open file <path>"
    // (with the system's reason) when it cannot be read, and a message of its
    // own for folders, devices and pipes, which are never read. `progress` is
    // asked between pieces; when it answers false nothing is kept and the
    // result is empty.
    static std::shared_ptr<const TextBytes> read(const QString& path,
                                                 const ProgressStep& progress = {});
    // Bytes already in memory, in either encoding (found as for a file).
    static std::shared_ptr<const TextBytes> fromBytes(QByteArray bytes);

    TextEncoding encoding() const { return m_encoding; }
    // The text, without the byte order mark.
    QByteArrayView text() const;
    // All bytes, the mark included.
    const QByteArray& bytes() const { return m_bytes; }

    TextBytes(QByteArray bytes, TextEncoding encoding)
        : m_bytes(std::move(bytes)), m_encoding(encoding) {}

private:
    QByteArray m_bytes;
    TextEncoding m_encoding;
};
