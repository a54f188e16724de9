#include "alignment/DerivedAlignmentText.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace DerivedAlignmentText {

namespace {

// Room before the lines for the note and the start line, so that the lines
// stay where they were written.
constexpr qsizetype HeaderRoom = 4096;
// Letters a stretch of lines is worth a thread for.
constexpr qint64 LettersPerPart = 1 << 20;
constexpr int MostParts = 8;

struct Part {
    int first = 0;
    int end = 0;
    qint64 total = 0;
    std::exception_ptr failure;
};

// The lines cut into stretches of about equal letters.
std::vector<Part> partsOf(const std::vector<qsizetype>& lengths) {
    qint64 letters = 0;
    for (qsizetype n : lengths) letters += n;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const int count = int(std::clamp<qint64>(letters / LettersPerPart, 1, std::min(cores, MostParts)));
    std::vector<Part> parts;
    const int lines = int(lengths.size());
    int line = 0;
    qint64 done = 0;
    for (int k = 1; k <= count; ++k) {
        Part p;
        p.first = line;
        const qint64 until = letters * k / count;
        while (line < lines && (k == count || done < until)) done += lengths[size_t(line++)];
        p.end = line;
        parts.push_back(p);
    }
    return parts;
}

} // namespace

QString counted(qint64 n, const char* one, const char* many) {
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
    const int lines = int(std::min<qsizetype>(names.size(), qsizetype(lengths.size())));
    std::vector<QByteArray> utf8Names(static_cast<size_t>(lines));
    std::vector<qsizetype> letterAt(static_cast<size_t>(lines), -1);
    qsizetype size = HeaderRoom;
    for (int i = 0; i < lines; ++i) {
        if (lengths[size_t(i)] <= 0) {
            ++built.leftOut;
            continue;
        }
        utf8Names[size_t(i)] = names[i].toUtf8();
        size += utf8Names[size_t(i)].size() + 1;
        letterAt[size_t(i)] = size;
        size += lengths[size_t(i)] + 1;
    }
    static const char End[] = "End\n";
    size += qsizetype(sizeof End - 1);

    QByteArray text(size, Qt::Uninitialized);
    char* data = text.data();
    for (int i = 0; i < lines; ++i) {
        const qsizetype at = letterAt[size_t(i)];
        if (at < 0)
            continue;
        const QByteArray& name = utf8Names[size_t(i)];
        std::memcpy(data + at - name.size() - 1, name.constData(), size_t(name.size()));
        data[at - 1] = ' ';
        data[at + lengths[size_t(i)]] = '\n';
    }
    std::memcpy(data + size - qsizetype(sizeof End - 1), End, sizeof End - 1);

    std::vector<Part> parts = partsOf(std::vector<qsizetype>(lengths.begin(), lengths.begin() + lines));
    const auto run = [&](Part& p) {
        try {
            for (int i = p.first; i < p.end; ++i)
                if (letterAt[size_t(i)] >= 0)
                    p.total += write(i, data + letterAt[size_t(i)]);
        } catch (...) {
            p.failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts.size());
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        try {
            threads.emplace_back(run, std::ref(parts[k]));
        } catch (const std::system_error&) {
            run(parts[k]); // no thread to be had: the stretch is written here
        }
    }
    run(parts.back());
    for (std::thread& t : threads) t.join();
    for (const Part& p : parts) {
        if (p.failure)
            std::rethrow_exception(p.failure);
        built.total += p.total;
    }

    const QByteArray header = note(built.total, built.leftOut).toUtf8() +
                              (kind == 2 ? "\nBegin AMINO\n" : "\nBegin CODE\n");
    if (header.size() <= HeaderRoom) {
        std::memcpy(data + HeaderRoom - header.size(), header.constData(), size_t(header.size()));
        text.remove(0, HeaderRoom - header.size()); // moves the start, not the lines
    } else {
        text.remove(0, HeaderRoom);
        text.prepend(header);
    }
    built.text = std::move(text);
    return built;
}

} // namespace DerivedAlignmentText
