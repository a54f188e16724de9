#pragma once

#include "alignment/AlignmentFile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

// The alignment text as a list of lines, for the parser: split at CR LF, LF
// or CR, the line ends a file has. A trailing empty line after the last line
// break is not a line.
class TextLines {
public:
    virtual ~TextLines() = default;
    virtual qsizetype count() const = 0;
    // Whether line i exists; cheaper than count() where lines are found as read.
    virtual bool has(qsizetype i) const { return i < count(); }
    // Line i (it must exist); the view stays valid until the next call.
    virtual QStringView line(qsizetype i) = 0;
};

// Lines of a text in memory. Lines are found as they are asked for, so a
// parse reads each line while it is still in the cache.
class StringLines : public TextLines {
public:
    explicit StringLines(QStringView text);
    qsizetype count() const override;
    bool has(qsizetype i) const override;
    QStringView line(qsizetype i) override;

private:
    bool findNext() const;

    QStringView m_text;
    mutable qsizetype m_scan = 0; // where the next line starts
    mutable std::vector<qsizetype> m_starts;
    mutable std::vector<qsizetype> m_ends;
};

// Lines of a text that is still bytes: one or more pieces one after the
// other (a file, then report lines appended to it), each in its own encoding,
// each ending at a line end except perhaps the last. Lines are found as they
// are asked for; going back further than a few lines scans from the start again.
class ByteLines {
public:
    struct Piece {
        QByteArrayView bytes;
        TextEncoding encoding = TextEncoding::Utf8;
    };
    // `owner` keeps the bytes alive; sequences the parser takes straight from
    // them hold it.
    ByteLines(std::vector<Piece> pieces, std::shared_ptr<const void> owner);

    qsizetype count() const;
    bool has(qsizetype i) const;
    // Line i (it must exist), without its line end.
    QByteArrayView line(qsizetype i) const;
    // Decodes part of line i as the editor would show it.
    QString decode(qsizetype i, QByteArrayView part) const;
    // The encoding line i is in.
    TextEncoding encodingOf(qsizetype i) const;
    // The bytes of all pieces together.
    qsizetype byteCount() const;
    const std::shared_ptr<const void>& owner() const { return m_owner; }

private:
    struct Found {
        qsizetype index;
        qsizetype piece;
        qsizetype start;
        qsizetype end;
    };
    bool findNext() const;
    const Found* find(qsizetype i) const;
    void restart() const;

    std::vector<Piece> m_pieces;
    std::shared_ptr<const void> m_owner;
    // The scan: where the next line starts, and the last lines found.
    mutable qsizetype m_piece = 0;
    mutable qsizetype m_scan = 0;
    mutable qsizetype m_next = 0; // index of the next line to be found
    mutable std::array<Found, 8> m_recent{};
};

// Position of the first CR or LF in s[from, n), or n.
qsizetype findLineEnd(const char* s, qsizetype from, qsizetype n);
qsizetype findLineEnd(const char16_t* s, qsizetype from, qsizetype n);
