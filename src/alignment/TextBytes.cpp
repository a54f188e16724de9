#include "alignment/TextBytes.h"

#include "model/TessaronError.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

[[noreturn]] void cannotOpen(const QString& path, const QString& reason) {
    throw FileError(QStringLiteral("Cannot open file ") + path, path, reason);
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// Reads up to n bytes at offset; the count read (less only at the end of the
// file), or -1 with errno set.
qint64 readAt(int fd, char* to, qint64 n, qint64 offset) {
    qint64 done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, to + done, size_t(n - done), off_t(offset + done));
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        done += r;
    }
    return done;
}

// Room for n bytes. Large blocks are aligned to and advised for huge pages:
// the pages are then mapped and cleared 2 MB at a time instead of 4 KB.
char* allocate(qint64 n) {
    constexpr qint64 Huge = qint64(2) << 20;
    char* block = nullptr;
    if (n >= Huge) {
        const qint64 size = (n + Huge - 1) / Huge * Huge;
        block = static_cast<char*>(std::aligned_alloc(size_t(Huge), size_t(size)));
#if defined(MADV_HUGEPAGE)
        if (block)
            ::madvise(block, size_t(size), MADV_HUGEPAGE);
#endif
    } else {
        block = static_cast<char*>(std::malloc(size_t(std::max<qint64>(n, 1))));
    }
    if (!block)
        throw std::bad_alloc();
    return block;
}

// What the readers found in one piece of the file.
struct Piece {
    qint64 start = 0;
    qint64 end = 0;  // as asked
    qint64 got = 0;  // as read
    // UTF-8: the piece's own characters run from `head` (after the ends of a
    // character begun in the piece before) to `tail` (where a character
    // begins that ends in the next piece).
    qint64 head = 0;
    qint64 tail = 0;
    bool utf8 = true;
};

// The file read in pieces by a few threads, each checking the UTF-8 of the
// pieces it read while they are still in its cache; the calling thread
// reports progress, the last report being the whole file. Returns false when
// cancelled.
bool readPieces(int fd, char* to, qint64 size, std::vector<Piece>& pieces, bool* utf8,
                int* error, const ProgressStep& progress) {
    constexpr qint64 PieceSize = qint64(8) << 20;
    for (qint64 s = 0; s < size; s += PieceSize)
        pieces.push_back({s, std::min(size, s + PieceSize), 0, 0, 0, true});
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false}, anyInvalid{false};
    std::atomic<int> firstError{0};
    std::mutex m;
    std::condition_variable changed;
    qint64 done = 0; // under m
    size_t finished = 0;
    const auto readOne = [&](Piece& p) {
        const qint64 got = readAt(fd, to + p.start, p.end - p.start, p.start);
        if (got < 0) {
            int expected = 0;
            firstError.compare_exchange_strong(expected, errno ? errno : EIO);
            stop = true;
        } else {
            p.got = got;
            if (!anyInvalid) {
                const qint64 e = p.start + got;
                qint64 h = p.start;
                while (h < e && h < p.start + 4 && (uchar(to[h]) & 0xC0) == 0x80) ++h;
                const qsizetype checked =
                    AlignmentFile::checkUtf8(QByteArrayView(to + h, e - h), false);
                p.head = h;
                p.tail = checked < 0 ? e : h + checked;
                // No character has more than three bytes after its first.
                p.utf8 = checked >= 0 && (h - p.start < 4 || h == e);
                if (!p.utf8)
                    anyInvalid = true;
            }
        }
        const std::lock_guard<std::mutex> lock(m);
        done += std::max<qint64>(got, 0);
        ++finished;
    };
    const size_t threads = std::min<size_t>(
        pieces.size(), std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4));
    bool cancelled = false;
    if (threads <= 1) {
        for (Piece& p : pieces) {
            readOne(p);
            if (stop)
                break;
            if (progress && !progress(p.end, size)) {
                cancelled = true;
                break;
            }
        }
    } else {
        const auto work = [&] {
            while (!stop) {
                const size_t k = next++;
                if (k >= pieces.size())
                    break;
                readOne(pieces[k]);
                changed.notify_one();
            }
        };
        std::vector<std::thread> readers;
        for (size_t t = 0; t < threads; ++t) readers.emplace_back(work);
        {
            std::unique_lock<std::mutex> lock(m);
            while (finished < pieces.size() && !stop) {
                changed.wait(lock);
                if (progress && !stop) {
                    const qint64 now = done;
                    lock.unlock();
                    if (!progress(now, size)) {
                        cancelled = true;
                        stop = true;
                    }
                    lock.lock();
                }
            }
        }
        for (std::thread& t : readers) t.join();
        // The readers may all have finished before this thread first waited,
        // so the whole read is reported here too (and may still be cancelled).
        if (progress && !stop && !progress(done, size))
            cancelled = true;
    }
    *error = firstError;
    *utf8 = !anyInvalid;
    return !cancelled;
}

} // namespace

TextBytes::~TextBytes() { std::free(m_block); }

void TextBytes::giveBack(qsizetype from, qsizetype to) {
#if defined(MADV_DONTNEED)
    if (!m_block || from >= to)
        return;
    // Whole pages only (a huge page the stretch covers in part is split).
    const qsizetype page = 4096;
    const auto at = [&](qsizetype offset) { return quintptr(m_all.data() + offset); };
    const quintptr begin = (at(std::max<qsizetype>(from, 0)) + page - 1) / page * page;
    const quintptr end = at(std::min(to, m_all.size())) / page * page;
    if (begin < end)
        ::madvise(reinterpret_cast<void*>(begin), size_t(end - begin), MADV_DONTNEED);
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
#endif
}

std::shared_ptr<TextBytes> TextBytes::read(const QString& path, const ProgressStep& progress,
                                           Sources sources) {
    const QByteArray name = QFile::encodeName(path);
    // Without blocking: opening a pipe for reading would wait for a writer.
    Descriptor file(::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.fd() < 0)
        cannotOpen(path, systemReason(errno));
    return readDescriptor(file.fd(), path, progress, sources);
}

std::shared_ptr<const TextBytes> TextBytes::readStandardInput(const QString& name) {
    return readDescriptor(STDIN_FILENO, name, {}, Sources::AlsoPipes);
}

namespace {

// Waits until a pipe has bytes or its writers are gone (a FIFO without a
// writer yet waits for one), asking `progress` now and then; false when it
// answers false.
bool waitForBytes(int fd, const ProgressStep& progress, qint64 done) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, progress ? 100 : -1);
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return true; // the read that follows says why
        if (progress && !progress(done, 0))
            return false;
    }
}

} // namespace

std::shared_ptr<TextBytes> TextBytes::readDescriptor(int fd, const QString& path,
                                                     const ProgressStep& progress,
                                                     Sources sources) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        cannotOpen(path, systemReason(errno));
    if (S_ISDIR(st.st_mode))
        throw FileError(QStringLiteral("Cannot open file ") + path + QStringLiteral(": it is a folder"),
                        path, QStringLiteral("it is a folder"));
    const bool pipe = S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) ||
                      (fd == STDIN_FILENO && !S_ISREG(st.st_mode));
    if (!S_ISREG(st.st_mode) && !(pipe && sources == Sources::AlsoPipes))
        throw FileError(QStringLiteral("Cannot open file ") + path +
                            QStringLiteral(": it is not a regular file"),
                        path, QStringLiteral("it is not a regular file"));

    std::shared_ptr<TextBytes> t(new TextBytes);
    if (pipe) {
        // Read once, to its end, in doubling room: a pipe cannot be read again.
        t->m_fromPipe = true;
        constexpr qint64 Most = qint64(4) << 30;
        qint64 room = qint64(1) << 20, size = 0;
        t->m_block = allocate(room);
        for (;;) {
            if (size == room) {
                if (room >= Most)
                    throw FileError(QStringLiteral("Cannot open file %1: it holds more than %2 bytes, "
                                                   "more than is read from a pipe")
                                        .arg(path)
                                        .arg(Most),
                                    path, QStringLiteral("it is too large"));
                const qint64 bigger = std::min(Most, 2 * room);
                char* b = allocate(bigger);
                std::memcpy(b, t->m_block, size_t(size));
                std::free(t->m_block);
                t->m_block = b;
                room = bigger;
            }
            // A FIFO without a writer reads as ended: wait for bytes or the
            // writer's end first.
            if (!waitForBytes(fd, progress, size))
                return nullptr;
            const ssize_t got = ::read(fd, t->m_block + size, size_t(room - size));
            if (got > 0) {
                size += got;
                if (progress && !progress(size, 0))
                    return nullptr;
                continue;
            }
            if (got == 0)
                break;
            if (errno != EINTR && errno != EAGAIN)
                cannotOpen(path, systemReason(errno));
        }
        t->m_all = QByteArrayView(t->m_block, size);
        t->settle(path, false, false);
        return t;
    }

    qint64 size = qint64(st.st_size);
    t->m_block = allocate(size);
    std::vector<Piece> pieces;
    bool utf8 = true;
    int error = 0;
    if (!readPieces(fd, t->m_block, size, pieces, &utf8, &error, progress))
        return nullptr;
    if (error)
        cannotOpen(path, systemReason(error));
    // A file cut while it is read (a program writing it anew) would come in
    // as its first part, without a word.
    const auto changed = [&path] {
        throw FileError(QStringLiteral("Cannot open file ") + path +
                            QStringLiteral(": the file changed while it was read"),
                        path, QStringLiteral("the file changed while it was read"));
    };
    for (const Piece& p : pieces)
        if (p.got < p.end - p.start)
            changed();
    bool changedSize = false;
    // It may also have grown since it was measured (a file that is being
    // written, or one of those that say they are empty). The room grows by
    // doubling, so a file that grew a lot costs no more than reading it, and
    // the person can still cancel one that keeps on growing.
    char probe[65536];
    const qint64 more = readAt(fd, probe, sizeof probe, size);
    if (more < 0)
        cannotOpen(path, systemReason(errno));
    if (more > 0) {
        qint64 room = std::max<qint64>(2 * size, size + qint64(sizeof probe));
        char* bigger = allocate(room);
        std::memcpy(bigger, t->m_block, size_t(size));
        std::memcpy(bigger + size, probe, size_t(more));
        std::free(t->m_block);
        t->m_block = bigger;
        size += more;
        changedSize = true;
        for (;;) {
            if (room - size < qint64(sizeof probe)) {
                room *= 2;
                bigger = allocate(room);
                std::memcpy(bigger, t->m_block, size_t(size));
                std::free(t->m_block);
                t->m_block = bigger;
            }
            const qint64 got = readAt(fd, t->m_block + size, room - size, size);
            if (got < 0)
                cannotOpen(path, systemReason(errno));
            if (got == 0)
                break;
            size += got;
            if (progress && !progress(size, size))
                return nullptr;
        }
    }
    struct stat after {};
    if (::fstat(fd, &after) == 0 && qint64(after.st_size) < size && qint64(st.st_size) > 0)
        changed();
    t->m_all = QByteArrayView(t->m_block, size);
    if (!changedSize) {
        // Each piece was checked on its own; the characters across their
        // borders are checked here.
        for (size_t k = 0; utf8 && k < pieces.size(); ++k) {
            const qint64 from = pieces[k].tail;
            const qint64 to = k + 1 < pieces.size() ? pieces[k + 1].head : size;
            utf8 = AlignmentFile::checkUtf8(t->m_all.sliced(from, to - from), true) == to - from;
        }
    }
    t->settle(path, !changedSize, utf8);
    return t;
}

void TextBytes::settle(const QString& path, bool utf8Checked, bool utf8) {
    m_compression = Compression::detect(m_all);
    if (m_compression != Compression::Kind::None) {
        Compression::Unpacked u;
        try {
            u = Compression::unpack(m_all, m_compression, allocate);
        } catch (const FileError&) {
            throw;
        } catch (const TessaronError& e) {
            throw FileError(QStringLiteral("Cannot open file %1: %2").arg(path, e.message()), path,
                            e.message());
        }
        std::free(m_block);
        m_array = QByteArray();
        m_block = u.data;
        m_all = QByteArrayView(m_block, u.size);
        utf8Checked = false;
    }
    if (m_all.startsWith("\xFF\xFE") || m_all.startsWith("\xFE\xFF")) {
        // Held as UTF-8, which the parser and the editor read like any text.
        const bool little = m_all.startsWith("\xFF\xFE");
        QStringDecoder utf16(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                             QStringDecoder::Flag::Stateless);
        const QString text = utf16.decode(m_all.sliced(2));
        const auto lone = [&text] {
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                    ++i;
                else if (text[i].isSurrogate())
                    return true;
            }
            return false;
        };
        // An odd byte or a lone surrogate would not come back as it was.
        if (utf16.hasError() || m_all.size() % 2 != 0 || lone())
            throw FileError(QStringLiteral("Cannot open file %1: it begins as UTF-16 but is no "
                                           "UTF-16 text")
                                .arg(path),
                            path, QStringLiteral("it begins as UTF-16 but is no UTF-16 text"));
        m_array = text.toUtf8();
        std::free(m_block);
        m_block = nullptr;
        m_all = QByteArrayView(m_array);
        m_encoding = little ? TextEncoding::Utf16Le : TextEncoding::Utf16Be;
        return;
    }
    if (!utf8Checked) {
        m_encoding = AlignmentFile::detectEncoding(m_all);
        return;
    }
    const bool bom = m_all.startsWith("\xEF\xBB\xBF");
    m_encoding = !utf8 ? TextEncoding::Windows1252 : bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8;
}

std::shared_ptr<const TextBytes> TextBytes::fromBytes(QByteArray bytes) {
    std::shared_ptr<TextBytes> t(new TextBytes);
    t->m_array = std::move(bytes);
    t->m_all = QByteArrayView(t->m_array);
    t->settle(QStringLiteral("the text"), false, false);
    return t;
}

std::shared_ptr<const TextBytes> TextBytes::fromUtf8(QByteArray bytes) {
    std::shared_ptr<TextBytes> t(new TextBytes);
    t->m_array = std::move(bytes);
    t->m_all = QByteArrayView(t->m_array);
    t->m_encoding = TextEncoding::Utf8;
    return t;
}

QByteArrayView TextBytes::text() const {
    const qsizetype skip = m_encoding == TextEncoding::Utf8WithBom ? 3 : 0;
    return m_all.sliced(skip);
}
