#include "alignment/CodonTally.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>

namespace {

// Letter tables: a codon's symbol is l0[a] | l1[b] | l2[c]; any letter that
// is no base sets bit 6, so every symbol from 64 on is a codon not counted.
struct CodonTables {
    std::array<quint8, 256> l0, l1, l2;
};

const CodonTables& codonTables() {
    static const CodonTables t = [] {
        CodonTables t;
        t.l0.fill(64);
        t.l1.fill(64);
        t.l2.fill(64);
        // T reads as U, as the genetic codes read it.
        const char* bases[4] = {"UuTt", "Cc", "Aa", "Gg"};
        for (int b = 0; b < 4; ++b)
            for (const char* c = bases[b]; *c; ++c) {
                const auto i = size_t(quint8(*c));
                t.l0[i] = quint8(b << 4);
                t.l1[i] = quint8(b << 2);
                t.l2[i] = quint8(b);
            }
        return t;
    }();
    return t;
}

// A letter's symbol, AminoSymbols for the gap and anything else.
const std::array<quint8, 256>& aminoTable() {
    static const std::array<quint8, 256> t = [] {
        std::array<quint8, 256> t;
        t.fill(quint8(CodonTally::AminoSymbols));
        for (int s = 0; s < CodonTally::AminoSymbols; ++s)
            t[size_t(quint8(CodonTally::AminoLetters[s]))] = quint8(s);
        return t;
    }();
    return t;
}

// One tile of the count: a block of columns over a run of lines.
struct Tile {
    int firstColumn = 0;
    int columns = 0;
    int firstLine = 0;
    int lines = 0;
    // Per column of the block, its symbols in first-line order with counts.
    std::vector<quint8> sizes;
    std::vector<CodonTally::Entry> entries;
};

template <bool Codons> void countTile(Tile& tile, const std::vector<QByteArray>& lines, int frame) {
    constexpr int Symbols = Codons ? 64 : CodonTally::AminoSymbols;
    constexpr int Slots = Symbols + 1; // the last: not counted
    constexpr int Width = Codons ? 3 : 1;
    const int B = tile.columns;
    std::vector<quint32> hist(size_t(B) * Slots, 0);
    std::vector<quint8> order(size_t(B) * Symbols);
    std::vector<quint8> distinct(size_t(B), 0);
    const CodonTables& ct = codonTables();
    const std::array<quint8, 256>& at = aminoTable();
    const size_t start = size_t(Codons ? frame - 1 : 0) + size_t(Width) * size_t(tile.firstColumn);
    for (int i = tile.firstLine; i < tile.firstLine + tile.lines; ++i) {
        const auto* d = reinterpret_cast<const quint8*>(lines[size_t(i)].constData()) + start;
        quint32* h = hist.data();
        for (int c = 0; c < B; ++c, d += Width, h += Slots) {
            unsigned k;
            if constexpr (Codons)
                k = std::min<unsigned>(ct.l0[d[0]] | ct.l1[d[1]] | ct.l2[d[2]], Symbols);
            else
                k = at[d[0]];
            if (h[k]++ == 0 && k < unsigned(Symbols))
                order[size_t(c) * Symbols + distinct[size_t(c)]++] = quint8(k);
        }
    }
    tile.sizes.assign(distinct.begin(), distinct.end());
    size_t n = 0;
    for (quint8 s : distinct) n += s;
    tile.entries.reserve(n);
    for (int c = 0; c < B; ++c)
        for (int j = 0; j < distinct[size_t(c)]; ++j) {
            const quint8 s = order[size_t(c) * Symbols + size_t(j)];
            tile.entries.push_back({s, hist[size_t(c) * Slots + s]});
        }
}

// Runs the tasks on up to `threads` threads (this one among them), taking
// them in turn; a task that finds `cancel` set does nothing.
void runTasks(int count, int threads, const std::function<void(int)>& task) {
    std::atomic<int> next{0};
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    auto worker = [&] {
        for (int t; (t = next.fetch_add(1)) < count;) {
            if (failed.load()) return;
            try {
                task(t);
            } catch (...) {
                if (!failed.exchange(true)) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) {
        try {
            pool.emplace_back(worker);
        } catch (const std::system_error&) {
            break; // no more threads to be had: the others do the work
        }
    }
    worker();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace

CodonTally CodonTally::count(const std::vector<QByteArray>& lines, int kind, int frame,
                             int positionCount, Control* control) {
    CodonTally t;
    t.m_kind = kind == 2 ? 2 : 1;
    t.m_frame = t.m_kind == 2 ? 1 : std::clamp(frame, 1, 3);
    t.m_lines = int(lines.size());
    const bool codons = t.m_kind == 1;
    const int width = codons ? 3 : 1;
    const int offset = codons ? t.m_frame - 1 : 0;
    // Every line must hold the letters of every column, whatever the caller says.
    for (const QByteArray& line : lines)
        positionCount = int(std::min<qsizetype>(positionCount, line.size()));
    int columns = 0;
    if (!lines.empty() && positionCount - offset >= width)
        columns = (positionCount - offset - width) / width + 1;

    // Tiles of at most 512 columns keep a tile's counts in the cache; runs of
    // lines give the threads work when the columns are few.
    constexpr int BlockColumns = 512;
    const qint64 work = qint64(columns) * t.m_lines;
    const int threads =
        work < (1 << 19) ? 1 : int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4));
    const int blocks = (columns + BlockColumns - 1) / BlockColumns;
    int chunks = 1;
    if (blocks > 0 && blocks < 4 * threads)
        chunks = std::clamp((4 * threads + blocks - 1) / blocks, 1, std::max(1, t.m_lines / 256));
    std::vector<Tile> tiles(size_t(blocks) * size_t(chunks));
    for (int b = 0; b < blocks; ++b)
        for (int k = 0; k < chunks; ++k) {
            Tile& tile = tiles[size_t(b) * size_t(chunks) + size_t(k)];
            tile.firstColumn = b * BlockColumns;
            tile.columns = std::min(BlockColumns, columns - tile.firstColumn);
            tile.firstLine = int(qint64(t.m_lines) * k / chunks);
            tile.lines = int(qint64(t.m_lines) * (k + 1) / chunks) - tile.firstLine;
        }
    if (control) control->total.store(work);
    runTasks(int(tiles.size()), threads, [&](int i) {
        if (control && control->cancel.load(std::memory_order_relaxed)) return;
        Tile& tile = tiles[size_t(i)];
        if (codons)
            countTile<true>(tile, lines, t.m_frame);
        else
            countTile<false>(tile, lines, t.m_frame);
        if (control)
            control->done.fetch_add(qint64(tile.columns) * tile.lines, std::memory_order_relaxed);
    });
    if (control && control->cancel.load()) {
        t.m_cancelled = true;
        return t;
    }

    // The runs of lines of a block, in line order: counts add up, and a
    // symbol first met in a later run comes after those of the earlier ones.
    t.m_offsets.assign(1, 0);
    t.m_offsets.reserve(size_t(columns) + 1);
    const int symbols = t.symbolCount();
    for (int b = 0; b < blocks; ++b) {
        std::vector<size_t> at(size_t(chunks), 0);
        const int B = tiles[size_t(b) * size_t(chunks)].columns;
        for (int c = 0; c < B; ++c) {
            const size_t first = t.m_entries.size();
            std::array<int, 64> where;
            where.fill(-1);
            for (int k = 0; k < chunks; ++k) {
                const Tile& tile = tiles[size_t(b) * size_t(chunks) + size_t(k)];
                for (int j = 0; j < tile.sizes[size_t(c)]; ++j) {
                    const Entry& e = tile.entries[at[size_t(k)]++];
                    int& w = where[e.symbol];
                    if (w < 0) {
                        w = int(t.m_entries.size() - first);
                        t.m_entries.push_back(e);
                    } else {
                        t.m_entries[first + size_t(w)].count += e.count;
                    }
                }
            }
            for (size_t e = first; e < t.m_entries.size(); ++e)
                t.m_usage[t.m_entries[e].symbol] += t.m_entries[e].count;
            t.m_offsets.push_back(qint64(t.m_entries.size()));
        }
        for (int k = 0; k < chunks; ++k) {
            Tile& tile = tiles[size_t(b) * size_t(chunks) + size_t(k)];
            std::vector<Entry>().swap(tile.entries); // done with: give the memory back
        }
    }

    // The letters of longer lines past the shortest one's end.
    const CodonTables& ct = codonTables();
    const std::array<quint8, 256>& at = aminoTable();
    const qsizetype tailStart = qsizetype(offset) + qsizetype(width) * columns;
    for (const QByteArray& line : lines) {
        const auto* d = reinterpret_cast<const quint8*>(line.constData());
        for (qsizetype p = std::max<qsizetype>(tailStart, offset); p + width <= line.size();
             p += width) {
            const unsigned k = codons ? unsigned(ct.l0[d[p]] | ct.l1[d[p + 1]] | ct.l2[d[p + 2]])
                                      : unsigned(at[d[p]]);
            if (k < unsigned(symbols)) ++t.m_usage[k];
        }
    }
    return t;
}

qint64 CodonTally::totalUsage() const {
    qint64 n = 0;
    for (int s = 0; s < symbolCount(); ++s) n += m_usage[size_t(s)];
    return n;
}

int CodonTally::columnOfPosition(int position) const {
    const int width = m_kind == 2 ? 1 : 3;
    const int first = m_kind == 2 ? 1 : m_frame;
    if (position < first) return -1;
    const int c = (position - first) / width;
    return c < columnCount() ? c : -1;
}

QString CodonTally::codonText(int codon) {
    static const char bases[] = "UCAG";
    if (codon < 0 || codon >= 64) return QString();
    const char text[3] = {bases[(codon >> 4) & 3], bases[(codon >> 2) & 3], bases[codon & 3]};
    return QString::fromLatin1(text, 3);
}

QString CodonTally::symbolText(int symbol) const {
    if (m_kind == 2)
        return symbol >= 0 && symbol < AminoSymbols ? QString(QChar(AminoLetters[symbol]))
                                                    : QString();
    return codonText(symbol);
}

int CodonTally::codonSymbol(QStringView codon) {
    if (codon.size() != 3) return -1;
    const CodonTables& ct = codonTables();
    unsigned k = 0;
    const std::array<quint8, 256>* tables[3] = {&ct.l0, &ct.l1, &ct.l2};
    for (int i = 0; i < 3; ++i) {
        const char16_t c = codon[i].unicode();
        k |= c < 256 ? (*tables[i])[c] : 64u;
    }
    return k < 64 ? int(k) : -1;
}

int CodonTally::aminoSymbol(QChar letter) {
    const char16_t c = letter.unicode();
    if (c >= 256) return -1;
    const int s = aminoTable()[c];
    return s < AminoSymbols ? s : -1;
}
