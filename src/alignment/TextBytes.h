#pragma once

#include "alignment/AlignmentFile.h"
#include "alignment/Compression.h"
#include "alignment/Progress.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

// The bytes of a text file, read once, and the encoding they are in: UTF-8
// when they are valid UTF-8 (with or without a byte order mark), otherwise
// Windows-1252. The alignment letters are ASCII in both, so the parser reads
// them straight from here; only names and notes need decoding. A file
// compressed with gzip, bzip2, xz or Zstandard (known by its first bytes) is
// its unpacked content; a UTF-16 file (known by its byte-order mark) is held
// as UTF-8, and saved back as UTF-16.
class TextBytes {
public:
    // Which files read() takes: regular files only, or pipes and sockets as
    // well, which are read once to their end (as the command line is given
    // them: a FIFO, /dev/stdin, a shell's <(...)).
    enum class Sources { RegularFiles, AlsoPipes };

    // Reads a file whole. Raises FileError "Cannot open file <path>" (with
    // the system's reason) when it cannot be read, and a message of its own
    // for folders, devices and pipes that are not read, for a file that
    // shrinks while it is read, for damaged compressed data and for more
    // than is read (4 GiB, or 16 times a compressed file). `progress` is
    // asked between pieces; when it answers false nothing is kept and the
    // result is empty.
    static std::shared_ptr<TextBytes> read(const QString& path, const ProgressStep& progress = {},
                                           Sources sources = Sources::RegularFiles);
    // Standard input, read once to its end (or as a regular file when it is
    // one); named `name` in messages.
    static std::shared_ptr<const TextBytes> readStandardInput(const QString& name);
    // Bytes already in memory, in any encoding, compressed or not (found as
    // for a file).
    static std::shared_ptr<const TextBytes> fromBytes(QByteArray bytes);
    // Bytes the program wrote itself in UTF-8, without a byte order mark:
    // taken as they are, unchecked.
    static std::shared_ptr<const TextBytes> fromUtf8(QByteArray bytes);

    ~TextBytes();
    TextBytes(const TextBytes&) = delete;
    TextBytes& operator=(const TextBytes&) = delete;

    // The encoding the file is in, and is saved in.
    TextEncoding encoding() const { return m_encoding; }
    // The encoding of text(): that of the file, but UTF-8 for UTF-16.
    TextEncoding textEncoding() const {
        return isUtf16(m_encoding) ? TextEncoding::Utf8 : m_encoding;
    }
    // How the file was compressed; Compression::Kind::None for most.
    Compression::Kind compression() const { return m_compression; }
    // Whether the bytes came from a pipe (or standard input), which cannot be
    // written back to.
    bool fromPipe() const { return m_fromPipe; }
    // The text, without the byte order mark.
    QByteArrayView text() const;
    // All bytes, the mark included (of the file unpacked; as UTF-8 for UTF-16).
    QByteArrayView all() const { return m_all; }

    // For the one reader of bytes read once, front to back (an import): gives
    // the memory of the whole pages within [from, to) of all() back to the
    // system as the reader goes past them. They read as zeros from then on.
    void giveBack(qsizetype from, qsizetype to);
    // For the one holder of bytes read into a block of their own (a file's),
    // who rewrites them as it reads them, front to back: all(), writable.
    // Null for bytes handed over in memory, which may be shared.
    char* writableAll() { return m_block ? const_cast<char*>(m_all.data()) : nullptr; }

private:
    TextBytes() = default;
    static std::shared_ptr<TextBytes> readDescriptor(int fd, const QString& path,
                                                     const ProgressStep& progress, Sources sources);
    // Unpacks, and turns UTF-16 into UTF-8; then finds the encoding.
    void settle(const QString& path, bool utf8Checked, bool utf8);

    QByteArray m_array; // bytes handed over in memory
    char* m_block = nullptr; // or a file's bytes, read into a block of our own
    QByteArrayView m_all;
    TextEncoding m_encoding = TextEncoding::Utf8;
    Compression::Kind m_compression = Compression::Kind::None;
    bool m_fromPipe = false;
};
