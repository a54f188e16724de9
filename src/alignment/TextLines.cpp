#include "alignment/TextLines.h"

StringLines::StringLines(QStringView text) : m_text(text) {
    const QChar* d = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c == u'\n' || c == u'\r' || c == u'\u2029') {
            m_starts.push_back(start);
            m_ends.push_back(i);
            if (c == u'\r' && i + 1 < n && d[i + 1].unicode() == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n) {
        m_starts.push_back(start);
        m_ends.push_back(n);
    }
}

QStringView StringLines::line(qsizetype i) {
    return m_text.mid(m_starts[size_t(i)], m_ends[size_t(i)] - m_starts[size_t(i)]);
}
