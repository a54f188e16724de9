#include "app/program/EarlyOpen.h"

#include "alignment/TextBytes.h"
#include "formats/CodingSequenceFile.h"

#include <QFileInfo>
#include <future>
#include <system_error>

namespace EarlyOpen {

namespace {

// More messages than this are not kept: such a text is parsed again by the
// window, which tells them as they come.
constexpr size_t KeptErrors = 100000;

// A reading begun for a path, on a thread of its own.
template <typename T>
struct Begun {
    QString path;
    std::future<T> result;

    // What was begun for `path`, once; raises what the reading raised.
    std::optional<T> take(const QString& asked) {
        if (!result.valid() || path != asked)
            return std::nullopt;
        path.clear();
        return result.get();
    }
};

Begun<Opened>& begun() {
    static Begun<Opened> b;
    return b;
}

Begun<CodingSequencesRead>& begunSequences() {
    static Begun<CodingSequencesRead> b;
    return b;
}

} // namespace

Opened read(const QString& path) {
    Opened o;
    o.text = std::make_unique<ByteText>(TextBytes::read(path, {}, TextBytes::Sources::AlsoPipes));
    bool overflow = false;
    ByteLines lines = o.text->lines();
    ParsedAlignment parsed = AlignmentParser::parse(lines, [&](const DataError& e) {
        if (o.errors.size() < KeptErrors)
            o.errors.push_back(e);
        else
            overflow = true;
    });
    if (overflow)
        o.errors.clear();
    else
        o.parsed = std::move(parsed);
    return o;
}

void begin(const QString& path) {
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return;
    Begun<Opened>& b = begun();
    try {
        b.result = std::async(std::launch::async, [path] { return read(path); });
        b.path = path;
    } catch (const std::system_error&) {
        // No thread to be had: the window reads the file itself.
    }
}

std::optional<Opened> take(const QString& path) {
    return begun().take(path); // raises what the read raised
}

void beginCodingSequences(const QString& path) {
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isFile())
        return;
    Begun<CodingSequencesRead>& b = begunSequences();
    try {
        b.result = std::async(std::launch::async, [path] {
            CodingSequencesRead r;
            r.sequences = CodingSequenceFile::read(path, &r.name);
            return r;
        });
        b.path = path;
    } catch (const std::system_error&) {
        // No thread to be had: the command reads the file itself.
    }
}

std::optional<CodingSequencesRead> takeCodingSequences(const QString& path) {
    return begunSequences().take(path);
}

} // namespace EarlyOpen
