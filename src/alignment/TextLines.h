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
    // Line i; the view stays valid until the next call.
    virtual QStringView line(qsizetype i) = 0;
};

// Lines of a text in memory, split at CR LF, LF or CR, as the editor splits them.
class StringLines : public TextLines {
public:
    explicit StringLines(QStringView text);
    qsizetype count() const override { return qsizetype(m_starts.size()); }
    QStringView line(qsizetype i) override;

private:
    QStringView m_text;
    std::vector<qsizetype> m_starts;
    std::vector<qsizetype> m_ends;
};
