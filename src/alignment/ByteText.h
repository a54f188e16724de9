#pragma once

#include "alignment/AlignmentFile.h"
#include "alignment/Progress.h"
#include "alignment/TextBytes.h"
#include "alignment/TextLines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// A work window's text while it is still the bytes it was opened from: the
// file's bytes, report lines appended after them, and whether the text
// differs from what was last opened or saved. Lines, saving and filling the
// editor read it the way they read the editor's text, so the two agree.
class ByteText {
public:
    explicit ByteText(std::shared_ptr<const TextBytes> bytes);

    TextEncoding encoding() const { return m_bytes->encoding(); }
    const std::shared_ptr<const TextBytes>& bytes() const { return m_bytes; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = modified; }

    // Appends each line as a line of its own after the last line of the
    // text, which then ends with a line break; marks the text modified.
    void appendLines(const QStringList& lines);

    // The text's lines, for the parser.
    ByteLines lines() const;

    // How many characters the editor would hold: UTF-16 code units, a line
    // break counting one.
    qint64 editorLength() const;
    // The characters (UTF-16 code units) of the longest line.
    qint64 longestLine() const;

    // The text decoded in pieces of about `pieceSize` bytes, as the editor
    // holds it (see EditorCharacters); a piece never ends between CR and LF.
    // Stops early when `progress` answers false; returns whether it got to
    // the end.
    bool decodeForEditor(qsizetype pieceSize, const std::function<void(const QString&)>& take,
                         const ProgressStep& progress = {}) const;

    // The appended lines (UTF-8, each ending CR LF), and whether a line break
    // stands between the file's last line and them.
    const QByteArray& tailBytes() const { return m_tail; }
    bool breakBeforeTail() const { return m_breakBeforeTail; }
    // One line's bytes (in `encoding`, UTF-8 for the appended lines) as the
    // editor holds them; the same characters decodeForEditor gives.
    static QString editorLine(QByteArrayView bytes, TextEncoding encoding);

    // Writes the text as Save does: every line end CR LF, everything else
    // byte for byte in the text's own encoding, or all of it in UTF-8 when an
    // appended line holds a character Windows-1252 has not. `write` gets the
    // bytes in pieces and answers false when it fails; returns false then.
    // `used` tells the encoding written.
    bool save(const std::function<bool(QByteArrayView)>& write, TextEncoding* used = nullptr) const;
    // The same bytes in one buffer.
    QByteArray savedBytes(TextEncoding* used = nullptr) const;

private:
    std::shared_ptr<const TextBytes> m_bytes;
    QByteArray m_tail; // appended lines in UTF-8, each ending CR LF
    bool m_breakBeforeTail = false;
    bool m_modified = false;
    mutable qint64 m_longest = -1; // longestLine(), once found
};
