#include "alignment/EditorCharacters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace EditorCharacters {

namespace {

// The order matters: First to First + 3 stand for U+2028, U+2029, U+FDD0 and U+FDD1 in turn, and
// Escape follows them. FrameStart to Escape is thus one unbroken range of seven, which the tests
// below rely on.
constexpr char16_t LineSeparator = 0x2028, ParagraphSeparator = 0x2029, FrameStart = 0xFDD0,
                   FrameEnd = 0xFDD1, First = 0xFDD2, Escape = 0xFDD6;

bool special(char16_t c) { return c == LineSeparator || c == ParagraphSeparator || (c >= FrameStart && c <= Escape); }

// The first position at or after i that may hold a special character.
qsizetype scan(const char16_t* s, qsizetype i, qsizetype n) {
#if defined(__SSE2__)
    // c - 0x2028 <= 1 or c - 0xFDD0 <= 6, unsigned, eight characters at a time.
    const __m128i a = _mm_set1_epi16(short(LineSeparator)), b = _mm_set1_epi16(short(FrameStart));
    const __m128i one = _mm_set1_epi16(1), six = _mm_set1_epi16(6), zero = _mm_setzero_si128();
    // Runs only while eight characters remain, so the load never reads past the end.
    while (i + 8 <= n) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // The first subtraction wraps and the second stops at zero, so only differences of 0 or 1
        // become zero. U+2029 gives 1, then 0, a match; U+2027 wraps to 0xFFFF and leaves 0xFFFE.
        const __m128i inA = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(x, a), one), zero);
        const __m128i inB = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(x, b), six), zero);
        // Leaves i at the start of the block; the plain loop below finds the exact place in it,
        // and also covers the last characters that do not fill a block.
        if (_mm_movemask_epi8(_mm_or_si128(inA, inB)) != 0)
            break;
        i += 8;
    }
#endif
    while (i < n && !special(s[i])) ++i;
    return i;
}

} // namespace

bool anySpecial(QStringView text) {
    const auto* s = reinterpret_cast<const char16_t*>(text.data());
    return scan(s, 0, text.size()) < text.size();
}

// For example "A", U+2028, U+FDD3 becomes "A", U+FDD2, U+FDD6, U+FDD3: the result can be longer
// than the text.
void appendForEditor(QStringView text, QString& out) {
    const auto* s = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype i = scan(s, from, n);
        out.append(text.mid(from, i - from));
        if (i >= n)
            return;
        const char16_t c = s[i];
        switch (c) {
        case LineSeparator: out.append(QChar(First)); break;
        case ParagraphSeparator: out.append(QChar(char16_t(First + 1))); break;
        case FrameStart: out.append(QChar(char16_t(First + 2))); break;
        case FrameEnd: out.append(QChar(char16_t(First + 3))); break;
        default: // U+FDD2 to U+FDD6 themselves
            out.append(QChar(Escape));
            out.append(QChar(c));
        }
        from = i + 1;
    }
}

void appendFromEditor(QStringView text, QString& out) {
    const auto* s = reinterpret_cast<const char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype from = 0;
    while (true) {
        const qsizetype i = scan(s, from, n);
        out.append(text.mid(from, i - from));
        if (i >= n)
            return;
        const char16_t c = s[i];
        from = i + 1;
        if (c == Escape && i + 1 < n && s[i + 1] >= First && s[i + 1] <= Escape) {
            out.append(QChar(s[i + 1]));
            from = i + 2;
        } else if (c == First) {
            out.append(QChar(LineSeparator));
        } else if (c == First + 1) {
            out.append(QChar(ParagraphSeparator));
        } else if (c == First + 2) {
            out.append(QChar(FrameStart));
        } else if (c == First + 3) {
            out.append(QChar(FrameEnd));
        } else {
            // A separator typed or pasted into the editor, or a stand-in
            // left alone: it is what it is.
            out.append(QChar(c));
        }
    }
}

QString fromEditor(const QString& text) {
    if (!anySpecial(text))
        return text;
    QString out;
    // Enough for the whole result, since no step gives more characters than it takes.
    out.reserve(text.size());
    appendFromEditor(text, out);
    return out;
}

} // namespace EditorCharacters
