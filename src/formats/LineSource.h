#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>

class QFile;

// The lines of a file's bytes, one at a time, split at LF, CR LF or CR. A
// trailing empty line after the last line break is not a line. A line's view
// stays valid until the next call of next().
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its line end; false at the end of the bytes.
    virtual bool next(QByteArrayView* line) = 0;
    // 1-based number of the line next() gave last; 0 before the first.
    qint64 lineNumber() const { return m_lineNumber; }

protected:
    // Counts the line handed out; the first loses a UTF-8 byte-order mark.
    QByteArrayView withoutByteOrderMark(QByteArrayView line);
    qint64 m_lineNumber = 0;
};

// Finds lines in a piece of bytes. The LF and CR found last are kept, so
// each byte is searched once even where a file uses only one of the two.
class LineSplitter {
public:
    void reset(const char* begin, const char* end);
    // The next complete line; false when the rest holds no line end (the
    // rest is then [position(), end)).
    bool next(const char** lineBegin, const char** lineEnd);
    const char* position() const { return m_pos; }

private:
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    const char* m_lf = nullptr; // next LF at or after m_pos, or m_end
    const char* m_cr = nullptr; // next CR at or after m_pos, or m_end
};

// Lines of bytes in memory.
class MemoryLines : public LineSource {
public:
    explicit MemoryLines(QByteArrayView bytes);
    bool next(QByteArrayView* line) override;

private:
    QByteArrayView m_bytes;
    LineSplitter m_split;
    bool m_done = false;
};

// Lines of a file, read in large pieces, so a file of any size is read with
// a buffer of a few megabytes (more only for a longer line).
class FileLines : public LineSource {
public:
    // Opens the file; raises "Cannot open file <path>" when it cannot, and
    // "Cannot read file <path>: the file changed while it was read" when it
    // ends before the size it had when it was opened.
    explicit FileLines(const QString& path, qsizetype pieceSize = 8 << 20);
    ~FileLines() override;
    bool next(QByteArrayView* line) override;
    // Up to the first `n` bytes of the file, without moving on.
    QByteArrayView head(qsizetype n);
    qint64 fileSize() const { return m_size; }

private:
    bool fill(); // reads more; false at the end of the file
    [[noreturn]] void failRead() const;

    QString m_path;
    std::unique_ptr<QFile> m_file;
    qint64 m_size = 0;
    qint64 m_read = 0; // bytes read so far
    qsizetype m_pieceSize;
    QByteArray m_buffer;
    qsizetype m_begin = 0;  // first byte not yet handed out
    qsizetype m_filled = 0; // bytes of the buffer in use
    bool m_eof = false;
    bool m_crPending = false; // the last line ended in CR at the end of a piece
    LineSplitter m_split;
};
