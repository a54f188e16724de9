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

    ~TextBytes();
    TextBytes(const TextBytes&) = delete;
    TextBytes& operator=(const TextBytes&) = delete;

    TextEncoding encoding() const { return m_encoding; }
    // The text, without the byte order mark.
    QByteArrayView text() const;
    // All bytes, the mark included.
    QByteArrayView all() const { return m_all; }

private:
    TextBytes() = default;

    QByteArray m_array; // bytes handed over in memory
    char* m_block = nullptr; // or a file's bytes, read into a block of our own
    QByteArrayView m_all;
    TextEncoding m_encoding = TextEncoding::Utf8;
};
