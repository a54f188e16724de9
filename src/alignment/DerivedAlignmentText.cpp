/*
 * Lays out a whole alignment text in one block of memory. build() first works out where every
 * line's letters go, then lets the writers fill their own stretches on several threads, and only
 * then asks for the note, whose counts are not known earlier. The header is put directly in front
 * of the finished lines. When the names allow it, a parse result is built over the same bytes from
 * the positions already worked out.
 */
#include "alignment/DerivedAlignmentText.h"

#include "alignment/HugePages.h"
#include "alignment/LineParts.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace DerivedAlignmentText {

namespace {

// Room before the lines for the note and the start line, so that the lines
// stay where they were written.
constexpr qsizetype HeaderRoom = 4096;

} // namespace

QString counted(qint64 n, const char* one, const char* many) {
    // Only exactly 1 takes the singular, so 0 gives "0 codons".
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

QString shownInNote(QString text) {
    for (QChar& c : text)
        if (c.unicode() < 32 || c.unicode() == 127 || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    return text;
}

Built build(int kind, const QStringList& names, const std::vector<qsizetype>& lengths,
            const LineWriter& write,
            const std::function<QString(qint64 total, qint64 leftOut)>& note) {
    Built built;
    // The shorter of the two lists decides, so a name without a length, or a length without a
    // name, makes no line.
    const int lines = int(std::min<qsizetype>(names.size(), qsizetype(lengths.size())));
    std::vector<QByteArray> utf8Names(static_cast<size_t>(lines));
    // -1 marks a line left out; the writing loop and the parse below both skip it.
    std::vector<qsizetype> letterAt(static_cast<size_t>(lines), -1);
    qsizetype size = HeaderRoom;
    for (int i = 0; i < lines; ++i) {
        if (lengths[size_t(i)] <= 0) {
            ++built.leftOut;
            continue;
        }
        utf8Names[size_t(i)] = names[i].toUtf8();
        // With size at 4096, the name "ab" and 6 letters: the name takes 4096 and 4097, the space
        // 4098, the letters 4099 to 4104 and the line end 4105, so letterAt is 4099 and size
        // becomes 4106.
        size += utf8Names[size_t(i)].size() + 1;
        letterAt[size_t(i)] = size;
        size += lengths[size_t(i)] + 1;
    }
    static const char End[] = "End\n";
    size += qsizetype(sizeof End - 1);

    QByteArray text(size, Qt::Uninitialized);
    char* data = text.data();
    adviseHugePages(data, size);
    std::memcpy(data + size - qsizetype(sizeof End - 1), End, sizeof End - 1);

    // Each line whole, name and letters, by the thread of its stretch: the
    // block's pages are first touched (and cleared) by all threads at once.
    // What each line's writer returned is summed once all are written.
    std::vector<qint64> totals(static_cast<size_t>(lines), 0);
    runInParts(std::vector<qsizetype>(lengths.begin(), lengths.begin() + lines),
               [&](int first, int end) {
                   for (int i = first; i < end; ++i) {
                       const qsizetype at = letterAt[size_t(i)];
                       if (at < 0) continue;
                       const QByteArray& name = utf8Names[size_t(i)];
                       std::memcpy(data + at - name.size() - 1, name.constData(),
                                   size_t(name.size()));
                       data[at - 1] = ' ';
                       data[at + lengths[size_t(i)]] = '\n';
                       // The line end is already in place, so a writer that goes past its length
                       // would overwrite it and then the next line's name. Each line has its own
                       // element of totals, which is why the threads need no lock.
                       totals[size_t(i)] = write(i, data + at);
                   }
               });
    for (qint64 t : totals) built.total += t;

    const QByteArray header = note(built.total, built.leftOut).toUtf8() +
                              (kind == 2 ? "\nBegin AMINO\n" : "\nBegin CODE\n");
    // The header is set against the end of its room: one of 30 bytes goes to 4066 to 4095 and the
    // 4066 bytes before it are dropped. A longer one is prepended instead, which may move the
    // block, so `data` must not be used after this.
    if (header.size() <= HeaderRoom) {
        std::memcpy(data + HeaderRoom - header.size(), header.constData(), size_t(header.size()));
        text.remove(0, HeaderRoom - header.size()); // moves the start, not the lines
    } else {
        text.remove(0, HeaderRoom);
        text.prepend(header);
    }
    // The lines as the parser would take them: the letters where they stand.
    const qsizetype shift = header.size() - HeaderRoom;
    // The shift takes positions in the first layout to the final text: with a header of 30 bytes
    // it is -4066, and letters at 4099 now start at 33. Left-out lines have an empty entry in
    // utf8Names, so their names cannot make this false.
    bool plain = lines > built.leftOut;
    for (int i = 0; i < lines && plain; ++i)
        for (char c : utf8Names[size_t(i)]) plain = plain && c > 32 && c < 127;
    if (plain) {
        ParsedAlignment p;
        p.alignmentKind = kind;
        p.linesBuilt = true;
        // The copy shares its bytes with `text`, and the table's views point into them. Both the
        // table and p.source hold the owner, so the views outlive the caller's Built::text.
        auto owner = std::make_shared<const QByteArray>(text);
        const char* base = owner->constData();
        auto table = std::make_shared<LineTable>();
        table->reserve(lines);
        for (int i = 0; i < lines; ++i) {
            const qsizetype at = letterAt[size_t(i)];
            if (at < 0) continue;
            const qsizetype n = lengths[size_t(i)];
            table->addNamed(names[i], QByteArrayView(base + at + shift, n));
            // Ends as the shortest written length: 9, 6 and 12 give 6. Zero can mean "not set yet"
            // because written lines have at least one letter.
            if (p.positionCount == 0 || n < p.positionCount)
                p.positionCount = int(std::min<qsizetype>(n, INT_MAX));
        }
        table->keep(owner, {});
        p.lineNames = LineNames(table);
        p.lineSequences = LineSequences(table);
        p.source = std::move(owner);
        built.parsed = std::move(p);
    }
    built.text = std::move(text);
    return built;
}

} // namespace DerivedAlignmentText
