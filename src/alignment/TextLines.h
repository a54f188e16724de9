#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The alignment text as a list of lines, for the parser. A trailing empty
// line after the last line break is not a line.
class TextLines {
public:
    virtual ~TextLines() = default;
    virtual qsizetype count() const = 0;
    // Whether line i exists; cheaper than count() where lines are found as read.
    virtual bool has(qsizetype i) const { return i < count(); }
    // Line i (it must exist); the view stays valid until the next call.
    virtual QStringView line(qsizetype i) = 0;
};

// Lines of a text in memory, split at CR LF, LF or CR (and the paragraph
// separator), as the editor splits them. Lines are found as they are asked
// for, so a parse reads each line while it is still in the cache.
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
